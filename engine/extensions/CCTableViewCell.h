// Base of table cells: a node whose object id is its index in the table. The index is
// kInvalidIndex (-1 as a signed value) while the cell is not shown.
#pragma once
#include <cstdint>

#include "engine/core/CCNode.h"
#include "engine/extensions/CCArrayForObjectSorting.h"

namespace engine::extension {

class CCTableViewCell : public CCNode, public CCSortableObject {
public:
    static constexpr uint32_t kInvalidIndex = 0xFFFFFFFFu;

    CCTableViewCell() = default;
    // Autoreleased.
    static CCTableViewCell* create();

    uint32_t getIndex() const { return m_index; }
    void setIndex(uint32_t index) { m_index = index; }
    void reset() { m_index = kInvalidIndex; }
    void setObjectId(uint32_t id) override { m_index = id; }
    uint32_t getObjectId() const override { return m_index; }

private:
    uint32_t m_index = kInvalidIndex;
};

} // namespace engine::extension
