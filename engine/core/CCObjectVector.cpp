/*
 * Holds one reference for each stored object, taken on insertion, in a zeroed block that doubles
 * when full. Growth goes through growToFit() and doubleCapacity(), and running out of memory
 * aborts the process. Slots from count up to capacity are kept null by clearing new space and
 * vacated slots. Removal updates count and items before it releases, because a release can run a
 * destructor that reads the vector.
 */
#include "engine/core/CCObjectVector.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/CCLog.h"
#include "engine/core/CCObject.h"

namespace engine {

namespace {
CCObject** allocateItems(uint32_t capacity)
{
    auto* items = static_cast<CCObject**>(std::calloc(capacity, sizeof(CCObject*)));
    if (!items)
        std::abort();
    return items;
}
} // namespace

CCObjectVector* CCObjectVector::make(uint32_t capacity)
{
    auto* vector = new CCObjectVector();
    // Zero would never grow by doubling, and growToFit() would loop for ever.
    vector->capacity = capacity == 0 ? 1 : capacity;
    vector->count = 0;
    vector->items = allocateItems(vector->capacity);
    return vector;
}

void CCObjectVector::destroy(CCObjectVector* vector)
{
    if (!vector)
        return;
    vector->removeAll();
    std::free(vector->items);
    delete vector;
}

void CCObjectVector::doubleCapacity()
{
    uint32_t newCapacity = capacity * 2;
    auto* grown = static_cast<CCObject**>(std::realloc(items, sizeof(CCObject*) * newCapacity));
    if (!grown)
        std::abort();
    // realloc leaves the added space undefined, so it is cleared here.
    std::memset(grown + capacity, 0, sizeof(CCObject*) * (newCapacity - capacity));
    items = grown;
    capacity = newCapacity;
}

void CCObjectVector::growToFit(uint32_t n)
{
    // With capacity 3, count 3 and n 4, room for 7 is needed: 3 becomes 6, then 12.
    while (capacity < count + n)
        doubleCapacity();
}

uint32_t CCObjectVector::indexOf(const CCObject* object) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i] == object)
            return i;
    }
    return kNotFound;
}

void CCObjectVector::append(CCObject* object)
{
    ENGINE_CHECK(object, "null object refused by array append");
    if (count >= capacity)
        growToFit(1); // the caller should have made room; never write past the items
    object->retain();
    items[count++] = object;
}

void CCObjectVector::appendWithGrowth(CCObject* object)
{
    ENGINE_CHECK(object, "null object refused by array append");
    growToFit(1);
    append(object);
}

void CCObjectVector::insertAt(CCObject* object, uint32_t index)
{
    ENGINE_CHECK(object, "null object refused by array insert");
    ENGINE_CHECK(index <= count, "array insert index beyond the count; nothing inserted");
    growToFit(1);
    // The ranges overlap, so memmove is required; an index equal to count moves nothing and
    // appends.
    std::memmove(items + index + 1, items + index, sizeof(CCObject*) * (count - index));
    object->retain();
    items[index] = object;
    ++count;
}

void CCObjectVector::removeAt(uint32_t index, bool releaseObject)
{
    ENGINE_CHECK(index < count, "array remove index beyond the count; nothing removed");
    CCObject* object = items[index];
    // Move the tail first so the array is consistent if the release destroys something that looks at it.
    --count;
    std::memmove(items + index, items + index + 1, sizeof(CCObject*) * (count - index));
    items[count] = nullptr;
    // With releaseObject false the vector's reference stays outstanding, and the caller takes it
    // over.
    if (releaseObject && object)
        object->release();
}

void CCObjectVector::removeObject(CCObject* object, bool releaseObject)
{
    uint32_t index = indexOf(object);
    if (index != kNotFound)
        removeAt(index, releaseObject);
}

void CCObjectVector::removeAll()
{
    while (count > 0) {
        CCObject* object = items[--count];
        items[count] = nullptr;
        if (object)
            object->release();
    }
}

} // namespace engine
