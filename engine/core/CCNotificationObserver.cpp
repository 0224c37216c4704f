/*
 * Copies the name into a string the observer owns, storing null as empty, so getName() never
 * returns null.
 */
#include "engine/core/CCNotificationObserver.h"

namespace engine {

CCNotificationObserver::CCNotificationObserver(CCObject* target, CCMenuCallback callback, const char* name,
                                               CCObject* object)
    : m_target(target), m_callback(callback), m_name(name ? name : ""), m_object(object)
{
}

} // namespace engine
