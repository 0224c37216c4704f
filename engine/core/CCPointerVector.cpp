/*
 * Stores raw addresses in order and never follows or frees them, so what they point to must be
 * kept valid elsewhere. Appending grows after the store and inserting grows before the move, and
 * both end with at least one slot free. Removal shifts the tail down and leaves the capacity
 * alone. Running out of memory aborts the process.
 */
#include "engine/core/CCPointerVector.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/CCLog.h"

namespace engine {

namespace {
void resize(CCPointerVector* vector, uint32_t newCapacity)
{
    auto* grown = static_cast<void**>(std::realloc(vector->items, sizeof(void*) * newCapacity));
    if (!grown)
        std::abort();
    vector->items = grown;
    vector->capacity = newCapacity;
}
} // namespace

CCPointerVector* CCPointerVector::make(uint32_t capacity)
{
    auto* vector = new CCPointerVector();
    vector->capacity = capacity == 0 ? 1 : capacity;
    vector->items = static_cast<void**>(std::malloc(sizeof(void*) * vector->capacity));
    if (!vector->items)
        std::abort();
    return vector;
}

void CCPointerVector::destroy(CCPointerVector* vector)
{
    if (!vector)
        return;
    std::free(vector->items);
    delete vector;
}

uint32_t CCPointerVector::indexOf(const void* value) const
{
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i] == value)
            return i;
    }
    return kNotFound;
}

void CCPointerVector::append(void* value)
{
    // Capacity 1 with nothing in it has room; afterwards one slot is always kept free.
    if (count >= capacity)
        resize(this, capacity * 2);
    items[count++] = value;
    // With capacity 4, the fourth append fills the block and grows it to 8 at once.
    if (count == capacity)
        resize(this, capacity * 2);
}

void CCPointerVector::insertAt(void* value, uint32_t index)
{
    ENGINE_CHECK(index <= count, "pointer list insert index beyond the count; nothing inserted");
    // A count of 3 in capacity 4 grows to 8 here, so a free slot remains after the insert.
    if (count + 1 >= capacity)
        resize(this, capacity * 2);
    std::memmove(items + index + 1, items + index, sizeof(void*) * (count - index));
    items[index] = value;
    ++count;
}

void CCPointerVector::removeAt(uint32_t index)
{
    ENGINE_CHECK(index < count, "pointer list remove index beyond the count; nothing removed");
    --count;
    std::memmove(items + index, items + index + 1, sizeof(void*) * (count - index));
}

void CCPointerVector::removeValue(void* value)
{
    uint32_t index = indexOf(value);
    if (index != kNotFound)
        removeAt(index);
}

} // namespace engine
