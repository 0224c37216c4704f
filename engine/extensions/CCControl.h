// Base of the interactive widgets: a colour layer with a state (normal, highlighted, disabled,
// selected) that claims its own touches and delivers control events to target-action pairs.
// Targets are not retained; a control holds its invocations in a dispatch table keyed by event.
// Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCLayer.h"
#include "engine/extensions/CCInvocation.h"

namespace engine {
class CCArray;
class CCDictionary;
class CCTouch;
}

namespace engine::extension {

enum CCControlState : int32_t {
    kCCControlStateNormal = 1,
    kCCControlStateHighlighted = 2,
    kCCControlStateDisabled = 4,
    kCCControlStateSelected = 8,
};

// One bit each.
enum CCControlEvent : uint32_t {
    kCCControlEventTouchDown = 1 << 0,
    kCCControlEventTouchDragInside = 1 << 1,
    kCCControlEventTouchDragOutside = 1 << 2,
    kCCControlEventTouchDragEnter = 1 << 3,
    kCCControlEventTouchDragExit = 1 << 4,
    kCCControlEventTouchUpInside = 1 << 5,
    kCCControlEventTouchUpOutside = 1 << 6,
    kCCControlEventTouchCancel = 1 << 7,
    kCCControlEventValueChanged = 1 << 8,
};
constexpr int kCCControlEventTotalNumber = 9;

class CCControl : public engine::CCLayerRGBA {
public:
    CCControl() = default;
    // Releases the dispatch table.
    ~CCControl() override;
    static CCControl* create();

    // The layer's init, then state 1, enabled, not selected or highlighted, touch priority 1 and an
    // empty dispatch table.
    bool init() override;

    virtual int32_t getState() const;
    // Enabled: state 1; disabled: state 4.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // Store and lay out; the state value is the subclass's business.
    virtual void setSelected(bool selected);
    virtual bool isSelected() const;
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const;
    // Nothing here.
    virtual void needsLayout();
    // Every invocation of every event bit in the mask, bits in rising order, each list in
    // registration order.
    virtual void sendControlEvents(uint32_t events);
    // One invocation per bit set in the mask (bits 0 to 8).
    virtual void addTarget(engine::CCObject* target, ControlCallback action, uint32_t events);
    virtual void removeTarget(engine::CCObject* target, ControlCallback action, uint32_t events);
    // The touch's GL location in the control's space.
    virtual engine::CCPoint2D getTouchLocation(engine::CCTouch* touch);
    // Whether the touch lies in the control's bounding box (edges included).
    virtual bool isTouchInside(engine::CCTouch* touch);

    void addTargetForEvent(engine::CCObject* target, ControlCallback action, uint32_t event);
    // Null target and action: the event's whole list goes. Otherwise every invocation matching
    // the target (any when null) and the action (any when null).
    void removeTargetForEvent(engine::CCObject* target, ControlCallback action, uint32_t event);
    // The event's list, created empty on first use.
    engine::CCArray* targetsForEvent(uint32_t event);
    // False when any ancestor is hidden.
    bool hasVisibleParents() const;

    // Targeted at the touch priority, swallowing what it claims.
    void registerForTouches() override;
    // Passed on to every child with colour.
    void setOpacityModifiesRGB(bool modifies) override;
    bool opacityModifiesRGB() const override;
    void onEnter() override;
    void onExit() override;

protected:
    bool m_opacityModifiesRGB = false;
    int32_t m_state = kCCControlStateNormal;
    bool m_enabled = false;
    bool m_selected = false;
    bool m_highlighted = false;
    engine::CCDictionary* m_dispatchTable = nullptr;
};

} // namespace engine::extension
