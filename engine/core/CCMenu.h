// A full-screen layer that turns touches on its child items into presses: the item under the
// finger is selected while the finger stays on it, the selection follows the finger from item to
// item, and the item under the finger when it lifts is activated. One touch at a time; items are
// the menu's children. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCLayer.h"

namespace engine {

class CCArray;
class CCMenuItem;

enum CCMenuTouchState : int32_t {
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

class CCMenu : public CCLayerRGBA {
public:
    // Touches of a menu come before ordinary layers'.
    static constexpr int32_t kDefaultTouchPriority = -128;

    CCMenu() = default;
    static CCMenu* create();
    // A null-terminated list of items.
    static CCMenu* create(CCMenuItem* item, ...);
    // The array may be null.
    static CCMenu* createWithArray(CCArray* items);

    bool init() override;
    // Window-sized and centred; touch priority -128, one-by-one, touch enabled; items added with
    // z order = their index.
    virtual bool initWithArray(CCArray* items);
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int32_t zOrder) override;
    void addChild(CCNode* child, int32_t zOrder, int32_t tag) override;
    using CCLayerRGBA::removeChild;
    // Removing the selected item clears the selection.
    void removeChild(CCNode* child, bool cleanup) override;
    void onExit() override;
    // Targeted at the touch priority, swallowing, whatever the touch mode.
    void registerForTouches() override;
    bool touchBegan(CCTouch* touch, CCEvent* event) override;
    void touchMoved(CCTouch* touch, CCEvent* event) override;
    void touchEnded(CCTouch* touch, CCEvent* event) override;
    void touchCancelled(CCTouch* touch, CCEvent* event) override;

    // The first visible, enabled item (in child order) whose rectangle holds the touch.
    CCMenuItem* findItemAt(CCTouch* touch);
    CCMenuTouchState getState() const { return m_state; }
    CCMenuItem* getSelectedItem() const { return m_selectedItem; }

protected:
    bool m_enabled = false;
    CCMenuTouchState m_state = kCCMenuStateWaiting;
    CCMenuItem* m_selectedItem = nullptr;
};

} // namespace engine
