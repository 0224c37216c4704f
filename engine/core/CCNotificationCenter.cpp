/*
 * Creates one shared centre on first use and keeps its observers in an array that is searched from
 * the front. Target and name together identify an observer; the callback and the object take no
 * part in the match. Adding looks for an existing match first, so adding a pair again keeps the
 * first callback.
 */
#include "engine/core/CCNotificationCenter.h"

#include <cstring>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNotificationObserver.h"

namespace engine {

namespace {
CCNotificationCenter* g_center = nullptr;

// Null counts as an empty name, which keeps null away from strcmp.
bool sameName(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }
} // namespace

CCNotificationCenter* CCNotificationCenter::instance()
{
    if (!g_center)
        g_center = new CCNotificationCenter();
    return g_center;
}

void CCNotificationCenter::purge()
{
    CCNotificationCenter* center = g_center;
    // Cleared before the release, so an instance() call made while the centre is being destroyed
    // cannot return the dying object.
    g_center = nullptr;
    if (center)
        center->release();
}

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray(3)) {}

CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

bool CCNotificationCenter::observerExists(CCObject* target, const char* name) const
{
    for (CCObject* object : *m_observers) {
        auto* observer = static_cast<CCNotificationObserver*>(object);
        if (observer->getTarget() == target && sameName(observer->getName(), name))
            return true;
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, CCMenuCallback callback, const char* name, CCObject* object)
{
    ENGINE_CHECK(name, "addObserver without a name; nothing added");
    if (observerExists(target, name))
        return;
    auto* observer = new CCNotificationObserver(target, callback, name, object);
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    for (uint32_t i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer->getName(), name)) {
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

} // namespace engine
