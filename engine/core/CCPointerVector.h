// Growable C array of raw pointers that retains nothing: bookkeeping lists. It always keeps one free
// slot at the end. Indexes beyond the count are refused with a log line.
#pragma once
#include <cstdint>

namespace engine {

struct CCPointerVector {
    static constexpr uint32_t kNotFound = 4294967295u;

    uint32_t count = 0;
    uint32_t capacity = 1;
    void** items = nullptr;

    // Capacity 0 is taken as 1.
    static CCPointerVector* make(uint32_t capacity);
    static void destroy(CCPointerVector* vector);

    void removeAll() { count = 0; }
    uint32_t indexOf(const void* value) const;
    bool contains(const void* value) const { return indexOf(value) != kNotFound; }
    // Stores at the end, then doubles the capacity when the count has reached it.
    void append(void* value);
    // Doubles first when count + 1 equals the capacity, then moves the tail up.
    void insertAt(void* value, uint32_t index);
    void removeAt(uint32_t index);
    // Removes the first occurrence, if any.
    void removeValue(void* value);
};

} // namespace engine
