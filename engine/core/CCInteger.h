// Reference-counted signed 32-bit value.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int32_t value) : m_value(value) {}
    // Autoreleased.
    static CCInteger* create(int32_t value);
    int32_t getValue() const { return m_value; }

private:
    int32_t m_value;
};

} // namespace engine
