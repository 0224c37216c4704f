/*
 * Shows message boxes one at a time from a queue, drawn by a single overlay object that lives as
 * long as the presenter is installed. A box enters through the presenter callback, waits in the
 * queue, and is built into a panel when it reaches the front. A tap removes the front box and
 * either rebuilds the panel for the next one or takes the layer down.
 */
#include "app/MessageBoxOverlay.h"

#include "app/DemoScene.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCModalLayers.h"
#include "engine/render/CCLabelTTF.h"

namespace app {

using namespace engine;

namespace {
MessageBoxOverlay* g_overlay = nullptr;
}

MessageBoxOverlay* MessageBoxOverlay::create() {
    MessageBoxOverlay* o = new MessageBoxOverlay();
    if (!o->init()) {
        delete o;
        return nullptr;
    }
    o->autorelease();
    return o;
}

bool MessageBoxOverlay::init() {
    // A dimmed window under the panel.
    if (!initWithColor(CCColorRGBA8{0, 0, 0, 128})) return false;
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void MessageBoxOverlay::present(const CCMessageBoxRecord& box) {
    m_queue.push_back(box);
    // While a box is open the new one only waits; close() brings it up later.
    if (!m_showing) showFront();
}

void MessageBoxOverlay::showFront() {
    removeAllChildren(true);
    const CCMessageBoxRecord& box = m_queue.front();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    setContentSize(win);
    // The panel is centred: a 480 by 320 window gives 288 by 128 at (96, 96), with the title's top
    // edge at 112 and the message's at 72.
    const float w = win.width * 0.6f, h = win.height * 0.4f;
    CCLayerColor* panel = CCLayerColor::create(CCColorRGBA8{235, 235, 235, 255}, w, h);
    panel->setTag(kTagPanel);
    panel->setPosition(CCPoint2D((win.width - w) / 2, (win.height - h) / 2));
    addChild(panel);
    auto text = [&](const std::string& s, float size, float y, int tag) {
        CCLabelTTF* label = CCLabelTTF::create(s.c_str(), kDemoFont, CCSize2D(w - 40, 0), CCLabelTTF::kAlignCenter,
                                               CCLabelTTF::kAlignTop, size);
        if (!label) return;
        label->setTag(tag);
        label->setColor(CCColorRGB8{20, 20, 20});
        label->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        label->setPosition(CCPoint2D(w / 2, y));
        panel->addChild(label);
    };
    if (box.hasTitle) text(box.title, 24, h - 16, kTagTitle);
    if (box.hasMessage) text(box.message, 18, h - 56, kTagMessage);
    text("OK", 22, 48, kTagButton);
    // Skipped when close() moves on to the next box, since the layer is already in place and must
    // not be added twice.
    if (!m_showing) {
        m_showing = true;
        // Above the terms screens, which share the holder.
        setTag(kTagMessageBox);
        CCModalLayers::add(this, 1);
        setMessageBoxShowing(true);
    }
}

void MessageBoxOverlay::close() {
    // The open box stays at the front until here, so waiting() counts it too.
    m_queue.pop_front();
    if (!m_queue.empty()) {
        showFront();
        return;
    }
    m_showing = false;
    setMessageBoxShowing(false);
    removeAllChildren(true);
    // Leaving also unregisters the touch receiver (after the current dispatch).
    CCModalLayers::remove(this);
}

bool MessageBoxOverlay::touchBegan(CCTouch*, CCEvent*) {
    if (m_showing) close();
    // Returning true claims the touch, which keeps it from the receivers below.
    return true;
}

void installMessageBoxOverlay(bool install, std::function<void(const CCMessageBoxRecord&)> record) {
    if (install && !g_overlay) {
        g_overlay = MessageBoxOverlay::create();
        // Balances the autorelease in create(); the matching release is in the uninstall branch.
        g_overlay->retain();
        setMessageBoxPresenter([record = std::move(record)](const CCMessageBoxRecord& box) {
            // Runs before queueing, so a box that has to wait is recorded at once.
            if (record) record(box);
            if (g_overlay) g_overlay->present(box);
        });
    } else if (!install && g_overlay) {
        // Detached first, so no new box can reach the overlay while it is being taken down.
        setMessageBoxPresenter(nullptr);
        if (g_overlay->isShowing() && CCDirector::hasInstance()) CCModalLayers::remove(g_overlay);
        setMessageBoxShowing(false);
        g_overlay->release();
        g_overlay = nullptr;
    }
}

} // namespace app
