// An object that records its destruction in a shared log by id.
#pragma once
#include <vector>

#include "engine/core/CCObject.h"

namespace det::test {

class DestructionProbe : public engine::CCObject {
public:
    DestructionProbe(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
    ~DestructionProbe() override
    {
        if (m_log)
            m_log->push_back(m_id);
    }
    int m_id;
    std::vector<int>* m_log;
};

} // namespace det::test
