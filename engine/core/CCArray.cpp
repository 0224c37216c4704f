/*
 * Forwards array operations to a CCObjectVector that the array owns from construction to
 * destruction, adding null and range checks on the way in. The create functions return
 * autoreleased arrays, while copyIntoZone returns one the caller must release. Elements are held
 * by reference count, so several steps below are ordered around when a release may happen.
 */
#include "engine/core/CCArray.h"

#include <cstdarg>

#include "engine/core/CCLog.h"

namespace engine {

CCArray* CCArray::create() { return createWithCapacity(1); }

CCArray* CCArray::createWithCapacity(uint32_t capacity)
{
    auto* array = new CCArray(capacity);
    // The pool takes over the creation reference; a caller that keeps the array beyond the pool's
    // next clear must retain it.
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithObjects(CCObject* first, ...)
{
    if (!first)
        return nullptr;
    auto* array = new CCArray(1);
    array->addObject(first);
    va_list args;
    va_start(args, first);
    // The argument list has no count, so the walk ends only at a null; callers must pass one last.
    for (CCObject* object = va_arg(args, CCObject*); object; object = va_arg(args, CCObject*))
        array->addObject(object);
    va_end(args);
    array->autorelease();
    return array;
}

CCArray::CCArray() : m_data(CCObjectVector::make(1)) {}

CCArray::CCArray(uint32_t capacity) : m_data(CCObjectVector::make(capacity)) {}

CCArray::~CCArray() { CCObjectVector::destroy(m_data); }

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithCapacity(uint32_t capacity)
{
    // The new storage is in place before the old one is destroyed, so a destructor run by those
    // releases sees a valid, empty array.
    CCObjectVector* old = m_data;
    m_data = CCObjectVector::make(capacity);
    CCObjectVector::destroy(old);
    return true;
}

CCObject* CCArray::objectAtIndex(uint32_t index) const
{
    ENGINE_CHECK_RET(index < m_data->count, nullptr, "CCArray::objectAtIndex beyond the count");
    return m_data->items[index];
}

// The count is tested first because count - 1 would wrap around on an empty array.
CCObject* CCArray::lastObject() const { return m_data->count > 0 ? m_data->items[m_data->count - 1] : nullptr; }

void CCArray::addObject(CCObject* object)
{
    ENGINE_CHECK(object, "CCArray::addObject given null; nothing added");
    m_data->appendWithGrowth(object);
}

void CCArray::insertObject(CCObject* object, uint32_t index)
{
    ENGINE_CHECK(object, "CCArray::insertObject given null; nothing inserted");
    m_data->insertAt(object, index);
}

void CCArray::removeObject(CCObject* object, bool releaseObject) { m_data->removeObject(object, releaseObject); }

void CCArray::removeObjectAtIndex(uint32_t index, bool releaseObject) { m_data->removeAt(index, releaseObject); }

void CCArray::removeAllObjects() { m_data->removeAll(); }

void CCArray::replaceObjectAtIndex(uint32_t index, CCObject* object)
{
    ENGINE_CHECK(object, "CCArray::replaceObjectAtIndex given null; element kept");
    ENGINE_CHECK(index < m_data->count, "CCArray::replaceObjectAtIndex beyond the count; nothing replaced");
    // Inserting first pushes the old element to index + 1, where it is then removed. The array
    // holds the new object before the old one is released, so replacing an element with itself
    // cannot destroy it.
    m_data->insertAt(object, index);
    m_data->removeAt(index + 1, true);
}

CCObject* CCArray::copyIntoZone(CCCopyZone* zone)
{
    CCArray* copy;
    if (zone && zone->object) {
        copy = static_cast<CCArray*>(zone->object); // a subclass's copy, already created
        copy->initWithCapacity(m_data->count);
    } else {
        copy = new CCArray(m_data->count);
    }
    for (uint32_t i = 0; i < m_data->count; ++i) {
        CCObject* element = m_data->items[i];
        if (!element)
            break;
        CCObject* elementCopy = element->copy();
        if (!elementCopy) {
            CCLog("Engine: array copy: element %u cannot be copied; left out", i);
            continue;
        }
        copy->m_data->appendWithGrowth(elementCopy);
        // The vector holds its own reference after the append, so the one returned by copy() is
        // given up here.
        elementCopy->release();
    }
    return copy;
}

} // namespace engine
