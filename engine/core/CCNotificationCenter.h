// Process-wide registry of named observers, in registration order. Nothing posts notifications;
// observers are only added and removed.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

class CCArray;

class CCNotificationCenter : public CCObject {
public:
    static CCNotificationCenter* instance();
    // Releases the centre; the next instance() starts empty.
    static void purge();

    CCNotificationCenter();
    ~CCNotificationCenter() override;

    // Nothing when the target already observes that name.
    void addObserver(CCObject* target, CCMenuCallback callback, const char* name, CCObject* object);
    // The first observer of that name and target, if any.
    void removeObserver(CCObject* target, const char* name);
    bool observerExists(CCObject* target, const char* name) const;

    CCArray* getObservers() const { return m_observers; }

private:
    CCArray* m_observers;
};

} // namespace engine
