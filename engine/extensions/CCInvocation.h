// One target-action pair of a control, registered for one control event. The target is not
// retained: whoever registers it removes it before the target goes away.
#pragma once
#include <cstdint>

#include "engine/core/CCObject.h"

namespace engine::extension {

// A member function of the target's class, taking the sender and the event that fired.
typedef void (engine::CCObject::*ControlCallback)(engine::CCObject* sender, uint32_t controlEvent);

class CCInvocation : public engine::CCObject {
public:
    CCInvocation(engine::CCObject* target, ControlCallback action, uint32_t controlEvent);
    // Autoreleased.
    static CCInvocation* create(engine::CCObject* target, ControlCallback action, uint32_t controlEvent);

    // Calls the action on the target with (sender, event); nothing when either is missing.
    void invoke(engine::CCObject* sender);

    ControlCallback getAction() const { return m_action; }
    engine::CCObject* getTarget() const { return m_target; }
    uint32_t getControlEvent() const { return m_controlEvent; }

private:
    ControlCallback m_action;
    engine::CCObject* m_target;
    uint32_t m_controlEvent;
};

} // namespace engine::extension

// Turn a subclass's member function into a control action: cccontrol_selector(MyScreen::onTap).
#define cccontrol_selector(member) static_cast<::engine::extension::ControlCallback>(&member)
