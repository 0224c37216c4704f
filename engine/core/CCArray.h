// Array of retained objects over a CCObjectVector. Null objects and indexes beyond the count are
// refused with a log line.
#pragma once
#include "engine/core/CCObject.h"
#include "engine/core/CCObjectVector.h"

namespace engine {

class CCArray : public CCObject {
public:
    static constexpr uint32_t kNotFound = CCObjectVector::kNotFound;

    // Autoreleased, capacity 1.
    static CCArray* create();
    // Autoreleased, capacity n (0 taken as 1).
    static CCArray* createWithCapacity(uint32_t capacity);
    // Autoreleased array of the objects up to the terminating null; null when the first is null.
    static CCArray* createWithObjects(CCObject* first, ...);

    CCArray();
    explicit CCArray(uint32_t capacity);
    ~CCArray() override;

    // Replace the storage by a fresh one (old elements released); return true.
    bool init();
    bool initWithCapacity(uint32_t capacity);

    uint32_t count() const { return m_data->count; }
    uint32_t capacity() const { return m_data->capacity; }
    uint32_t indexOfObject(const CCObject* object) const { return m_data->indexOf(object); }
    // Null (and a log line) for an index at or beyond the count.
    CCObject* objectAtIndex(uint32_t index) const;
    // Null when empty.
    CCObject* lastObject() const;
    bool containsObject(const CCObject* object) const { return m_data->contains(object); }

    void addObject(CCObject* object);
    void insertObject(CCObject* object, uint32_t index);
    // First occurrence only.
    void removeObject(CCObject* object, bool releaseObject = true);
    void removeObjectAtIndex(uint32_t index, bool releaseObject = true);
    void removeAllObjects();
    void replaceObjectAtIndex(uint32_t index, CCObject* object);

    // A new array (reference count 1) holding a copy of each element, stopping at the first null.
    CCObject* copyIntoZone(CCCopyZone* zone) override;

    CCObjectVector* data() const { return m_data; }
    // Range-for over the elements; do not add or remove while iterating.
    CCObject** begin() const { return m_data->items; }
    CCObject** end() const { return m_data->items + m_data->count; }

private:
    CCObjectVector* m_data;
};

} // namespace engine
