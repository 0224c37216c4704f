// Arrays kept in ascending object id: the table view keeps its shown cells in one, by index.
// Elements must implement CCSortableObject; ids compare as unsigned numbers.
#pragma once
#include <cstdint>

#include "engine/core/CCArray.h"
#include "engine/core/CCObject.h"

namespace engine::extension {

class CCSortableObject {
public:
    virtual ~CCSortableObject() = default;
    virtual void setObjectId(uint32_t id) = 0;
    virtual uint32_t getObjectId() const = 0;
};

// A bare id, used as a search key.
class CCSortedObject : public CCObject, public CCSortableObject {
public:
    void setObjectId(uint32_t id) override { m_objectId = id; }
    uint32_t getObjectId() const override { return m_objectId; }

private:
    uint32_t m_objectId = 0;
};

class CCArrayForObjectSorting : public CCArray {
public:
    static constexpr uint32_t kInvalidIndex = 0xFFFFFFFFu;

    // Autoreleased.
    static CCArrayForObjectSorting* create();

    // Where an object of that id belongs: before the first larger id, or at the first equal one.
    // kInvalidIndex for a null object (or one that is not sortable).
    uint32_t insertionIndex(CCObject* object) const;
    void insertSorted(CCObject* object);
    // Removes (and releases) the element with the object's id, when there is one.
    void removeSorted(CCObject* object);
    // The element with that id, or null.
    CCObject* findById(uint32_t id) const;

private:
    uint32_t insertionIndexForId(uint32_t id) const;
};

} // namespace engine::extension
