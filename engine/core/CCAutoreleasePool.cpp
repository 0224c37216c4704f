#include "engine/core/CCAutoreleasePool.h"

#include "engine/core/CCObjectVector.h"

namespace engine {

CCAutoreleasePool::CCAutoreleasePool() : m_managed(CCObjectVector::make(1)) {}

CCAutoreleasePool::~CCAutoreleasePool()
{
    // Normally empty by now; objects that arrived late from destructors are drained too.
    for (int round = 0; round < 16 && m_managed->count > 0 && !m_draining; ++round)
        clear();
    for (uint32_t i = 0; i < m_managed->count; ++i)
        --m_managed->items[i]->m_autoreleaseCount;
    CCObjectVector::destroy(m_managed);
}

void CCAutoreleasePool::addObject(CCObject* object)
{
    if (!object)
        return;
    m_managed->appendWithGrowth(object);
    ++object->m_autoreleaseCount;
    object->release();
}

uint32_t CCAutoreleasePool::removeEntries(CCObject* object, uint32_t maxEntries)
{
    uint32_t removed = 0;
    // Entries waiting in the array being cleared are blanked; the clear skips blanks.
    if (m_draining) {
        for (uint32_t i = 0; i < m_draining->count && removed < maxEntries; ++i) {
            if (m_draining->items[i] == object) {
                m_draining->items[i] = nullptr;
                ++removed;
            }
        }
    }
    while (removed < maxEntries) {
        uint32_t index = m_managed->indexOf(object);
        if (index == CCObjectVector::kNotFound)
            break;
        m_managed->removeAt(index, false);
        ++removed;
    }
    return removed;
}

void CCAutoreleasePool::removeObject(CCObject* object)
{
    if (object)
        removeEntries(object, object->m_autoreleaseCount);
}

void CCAutoreleasePool::clear()
{
    if (m_managed->count == 0 || m_draining)
        return;
    // Detach the array first: destructors that run below may autorelease again, and those
    // objects must go to a live array (and wait for the next clear), not into the one being walked.
    m_draining = m_managed;
    m_managed = CCObjectVector::make(1);
    for (uint32_t i = m_draining->count; i-- > 0;) {
        CCObject* object = m_draining->items[i];
        if (!object)
            continue;
        m_draining->items[i] = nullptr;
        --object->m_autoreleaseCount;
        object->release();
    }
    CCObjectVector* drained = m_draining;
    m_draining = nullptr;
    drained->count = 0;
    CCObjectVector::destroy(drained);
}

uint32_t CCAutoreleasePool::count() const { return m_managed->count; }

bool CCAutoreleasePool::contains(const CCObject* object) const { return m_managed->contains(object); }

} // namespace engine
