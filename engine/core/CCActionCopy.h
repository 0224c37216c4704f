// Internal helper of the actions' copy protocol: the object a copy fills is the zone's, or a new
// one of the copying class (then handed on in a local zone so base classes fill the same object).
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

template <class T>
T* actionCopyTarget(CCCopyZone*& zone, CCCopyZone& local)
{
    if (zone && zone->object) return static_cast<T*>(zone->object);
    T* object = new T();
    local.object = object;
    zone = &local;
    return object;
}

// A copy of an inner action, owned by the caller (reference count 1), or null when its class
// cannot copy.
template <class T>
T* actionCopyOf(T* action)
{
    return action ? dynamic_cast<T*>(action->copy()) : nullptr;
}

} // namespace engine
