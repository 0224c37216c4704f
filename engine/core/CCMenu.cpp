/*
 * Builds a window-sized touch layer and turns one touch at a time into a press on a child item.
 * touchBegan claims the touch if it lands on a usable item, touchMoved repeats the hit test to
 * shift the highlight, and touchEnded activates what is highlighted. These handlers share m_state,
 * which blocks a second touch, and m_selectedItem, which may be null while tracking. Leaving the
 * stage in mid-touch resets both.
 */
#include "engine/core/CCMenu.h"

#include <cstdarg>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"

namespace engine {

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    CCArray* items = nullptr;
    if (item) {
        items = CCArray::create();
        items->addObject(item);
        va_list args;
        va_start(args, item);
        while (CCMenuItem* next = va_arg(args, CCMenuItem*)) items->addObject(next);
        va_end(args);
    }
    return createWithArray(items);
}

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    auto* menu = new CCMenu();
    return finishCreate(menu, menu->initWithArray(items));
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items)
{
    if (!CCLayer::init()) return false;
    // Priority and mode are set while the base init still has touch switched off, so neither
    // setter finds a registration to redo.
    setTouchPriority(kDefaultTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_enabled = true;
    setPositionIgnoresAnchor(true);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    CCSize2D size = CCDirector::instance()->getWinSize();
    setContentSize(size);
    setPosition(CCPoint2D(size.width / 2, size.height / 2));
    if (items) {
        for (uint32_t i = 0; i < items->count(); ++i) {
            auto* item = dynamic_cast<CCNode*>(items->objectAtIndex(i));
            // The first entry that is not a node ends the loop, so entries after it are not added.
            if (!item) break;
            addChild(item, static_cast<int32_t>(i), item->getTag());
        }
    }
    m_selectedItem = nullptr;
    m_state = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool CCMenu::isEnabled() const { return m_enabled; }
void CCMenu::setEnabled(bool enabled) { m_enabled = enabled; }

void CCMenu::addChild(CCNode* child) { CCLayerRGBA::addChild(child); }
void CCMenu::addChild(CCNode* child, int32_t zOrder) { CCLayerRGBA::addChild(child, zOrder); }
void CCMenu::addChild(CCNode* child, int32_t zOrder, int32_t tag) { CCLayerRGBA::addChild(child, zOrder, tag); }

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // Without this, the next touchMoved would call unselected() on an item that may be gone. The
    // state stays tracking, so the finger can still move on to another item.
    if (child && child == m_selectedItem) m_selectedItem = nullptr;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::onExit()
{
    // A state left at tracking would make touchBegan refuse touches after the menu returns to the
    // stage.
    if (m_state == kCCMenuStateTrackingTouch) {
        if (m_selectedItem) m_selectedItem->unselected();
        m_selectedItem = nullptr;
        m_state = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

void CCMenu::registerForTouches()
{
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

CCMenuItem* CCMenu::findItemAt(CCTouch* touch)
{
    if (!touch || !m_children) return nullptr;
    const CCPoint2D location = touch->getLocation();
    for (uint32_t i = 0; i < m_children->count(); ++i) {
        auto* item = dynamic_cast<CCMenuItem*>(m_children->objectAtIndex(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space the test is a plain rectangle at the origin: for a 100 x 40
        // item, (30, 10) hits and (30, 50) misses.
        const CCPoint2D local = item->worldToLocal(location);
        const CCSize2D& size = item->getContentSize();
        if (CCRect2D(0.0f, 0.0f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool CCMenu::touchBegan(CCTouch* touch, CCEvent*)
{
    if (m_state != kCCMenuStateWaiting || !m_visible || !m_enabled) return false;
    // A node's own visible flag says nothing of its ancestors, so a menu inside a hidden parent
    // has to look up the chain.
    for (CCNode* ancestor = m_parent; ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    m_selectedItem = findItemAt(touch);
    if (!m_selectedItem) return false;
    m_state = kCCMenuStateTrackingTouch;
    m_selectedItem->selected();
    return true;
}

void CCMenu::touchMoved(CCTouch* touch, CCEvent*)
{
    // Null here means the finger is off the items: the old one loses its highlight, and tracking
    // goes on so a later move can select again.
    CCMenuItem* item = findItemAt(touch);
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void CCMenu::touchEnded(CCTouch*, CCEvent*)
{
    if (m_selectedItem) {
        // The callback may remove the menu or the item: keep both alive through it.
        CCMenuItem* item = m_selectedItem;
        item->retain();
        retain();
        item->unselected();
        item->activate();
        // Written before release(), which may destroy this menu; no member may be used after that
        // call.
        m_state = kCCMenuStateWaiting;
        item->release();
        release();
        return;
    }
    m_state = kCCMenuStateWaiting;
}

void CCMenu::touchCancelled(CCTouch*, CCEvent*)
{
    if (m_selectedItem) m_selectedItem->unselected();
    m_state = kCCMenuStateWaiting;
}

} // namespace engine
