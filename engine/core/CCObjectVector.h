// Growable C array of retained CCObject pointers: the storage of CCArray and of the action manager's
// lists. Indexes beyond the count and null objects are refused with a log line.
#pragma once
#include <cstdint>

namespace engine {

class CCObject;

struct CCObjectVector {
    static constexpr uint32_t kNotFound = 4294967295u;

    uint32_t count = 0;
    uint32_t capacity = 1; // never below 1
    CCObject** items = nullptr;

    // A new vector; capacity 0 is taken as 1; the items are zero-filled.
    static CCObjectVector* make(uint32_t capacity);
    // Releases every element from the last to the first, then frees the items and the record.
    static void destroy(CCObjectVector* vector);

    // Doubles the capacity until count + n elements fit.
    void growToFit(uint32_t n);
    void doubleCapacity();

    uint32_t indexOf(const CCObject* object) const;
    bool contains(const CCObject* object) const { return indexOf(object) != kNotFound; }

    // Retains and stores at the end; the caller made room. Null is refused.
    void append(CCObject* object);
    // The same, growing first.
    void appendWithGrowth(CCObject* object);
    // Grows, moves the tail up by one, retains and stores. Null is refused.
    void insertAt(CCObject* object, uint32_t index);
    // Releases the element when asked, then moves the tail down by one.
    void removeAt(uint32_t index, bool releaseObject = true);
    // Removes the first index holding the pointer, if any.
    void removeObject(CCObject* object, bool releaseObject = true);
    // Releases every element from the last to the first; count 0.
    void removeAll();
};

} // namespace engine
