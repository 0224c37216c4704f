// Sorted insertion, removal and lookup by object id.
#include "engine/extensions/CCArrayForObjectSorting.h"

#include "engine/core/CCLog.h"

namespace engine::extension {

namespace {

// A null object gives null as well, so callers need one test for both cases.
const CCSortableObject* sortable(const CCObject* object) { return dynamic_cast<const CCSortableObject*>(object); }

} // namespace

CCArrayForObjectSorting* CCArrayForObjectSorting::create()
{
    auto* array = new CCArrayForObjectSorting();
    array->autorelease();
    return array;
}

// Linear scan that returns count() when no element stops it. With ids 2, 5, 9, id 5 gives 1, id 6
// gives 2 and id 10 gives 3. An element that is not sortable ends the scan at its own index.
uint32_t CCArrayForObjectSorting::insertionIndexForId(uint32_t id) const
{
    uint32_t previous = 0;
    uint32_t i = 0;
    for (; i < count(); ++i) {
        const CCSortableObject* element = sortable(data()->items[i]);
        if (!element) break;
        uint32_t current = element->getObjectId();
        // Stopping at an equal id puts a new duplicate in front of the existing ones.
        if (current == id || (previous <= id && id < current)) break;
        previous = current;
    }
    return i;
}

uint32_t CCArrayForObjectSorting::insertionIndex(CCObject* object) const
{
    const CCSortableObject* key = sortable(object);
    if (!key) return kInvalidIndex;
    if (count() == 0) return 0;
    return insertionIndexForId(key->getObjectId());
}

void CCArrayForObjectSorting::insertSorted(CCObject* object)
{
    uint32_t index = insertionIndex(object);
    ENGINE_CHECK(index != kInvalidIndex, "insertSorted: null or unsortable object; nothing inserted");
    insertObject(object, index);
}

void CCArrayForObjectSorting::removeSorted(CCObject* object)
{
    if (count() == 0) return;
    const CCSortableObject* key = sortable(object);
    if (!key) return;
    uint32_t index = insertionIndexForId(key->getObjectId());
    // An id above all others belongs at the end, where there is no element to read.
    if (index >= count()) return;
    const CCSortableObject* found = sortable(data()->items[index]);
    // The index says where the id belongs, not that it is present, so the ids are compared. Of
    // several equal ids, the first one goes.
    if (found && found->getObjectId() == key->getObjectId()) removeObjectAtIndex(index);
}

CCObject* CCArrayForObjectSorting::findById(uint32_t id) const
{
    if (count() == 0) return nullptr;
    uint32_t index = insertionIndexForId(id);
    if (index >= count()) return nullptr;
    CCObject* element = data()->items[index];
    const CCSortableObject* found = sortable(element);
    return found && found->getObjectId() == id ? element : nullptr;
}

} // namespace engine::extension
