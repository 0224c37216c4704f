/*
 * Keeps the state flags of a widget and routes its events to registered callbacks. Each event bit
 * has its own list of invocations in the dispatch table; the add and remove methods split a mask
 * into bits and edit those lists, and sendControlEvents walks them. The flag setters store their
 * value and call the virtual needsLayout, which is where a subclass redraws itself. Touch handling
 * proper is left to subclasses, which use the hit test and visibility helpers here.
 */
#include "engine/extensions/CCControl.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"

namespace engine::extension {

using engine::CCArray;
using engine::CCDictionary;
using engine::CCObject;

CCControl::~CCControl() { CC_SAFE_RELEASE(m_dispatchTable); }

CCControl* CCControl::create()
{
    CCControl* control = new CCControl();
    return finishCreate(control, control->init());
}

// The setters are virtual, so a subclass's overrides run from here before its own init has
// finished and must cope with members not yet set up. A repeated init drops the registered
// invocations along with the old table.
bool CCControl::init()
{
    if (!CCLayerRGBA::init()) return false;
    m_state = kCCControlStateNormal;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    CC_SAFE_RELEASE(m_dispatchTable);
    m_dispatchTable = new CCDictionary();
    return true;
}

int32_t CCControl::getState() const { return m_state; }

void CCControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // This overwrites a highlighted state value, while m_highlighted keeps what it had.
    m_state = enabled ? kCCControlStateNormal : kCCControlStateDisabled;
    needsLayout();
}

bool CCControl::isEnabled() const { return m_enabled; }

void CCControl::setSelected(bool selected)
{
    m_selected = selected;
    needsLayout();
}

bool CCControl::isSelected() const { return m_selected; }

void CCControl::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    needsLayout();
}

bool CCControl::isHighlighted() const { return m_highlighted; }

void CCControl::needsLayout() {}

void CCControl::sendControlEvents(uint32_t events)
{
    // An action may remove this control from the tree or change the lists: keep both alive and
    // walk a snapshot of each list.
    retain();
    for (int bit = 0; bit < kCCControlEventTotalNumber; ++bit) {
        // A mask of 0x21 sends bit 0 (touch down) first and then bit 5 (touch up inside).
        const uint32_t event = 1u << bit;
        if (!(events & event)) continue;
        CCArray* list = targetsForEvent(event);
        CCArray* snapshot = new CCArray(list->count());
        for (CCObject* o : *list) snapshot->addObject(o);
        // An invocation removed by an earlier action in this list still runs in this pass, and one
        // added to it waits for the next send. Lists of later bits are read when their turn comes,
        // so changes to those do count.
        for (CCObject* o : *snapshot) static_cast<CCInvocation*>(o)->invoke(this);
        snapshot->release();
    }
    release();
}

void CCControl::addTarget(CCObject* target, ControlCallback action, uint32_t events)
{
    for (int bit = 0; bit < kCCControlEventTotalNumber; ++bit)
        if (events & (1u << bit)) addTargetForEvent(target, action, 1u << bit);
}

void CCControl::addTargetForEvent(CCObject* target, ControlCallback action, uint32_t event)
{
    // There is no check for duplicates: a pair added twice is invoked twice.
    targetsForEvent(event)->addObject(CCInvocation::create(target, action, event));
}

void CCControl::removeTarget(CCObject* target, ControlCallback action, uint32_t events)
{
    for (int bit = 0; bit < kCCControlEventTotalNumber; ++bit)
        if (events & (1u << bit)) removeTargetForEvent(target, action, 1u << bit);
}

void CCControl::removeTargetForEvent(CCObject* target, ControlCallback action, uint32_t event)
{
    CCArray* list = targetsForEvent(event);
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Walking backwards keeps the indexes still to be visited valid after a removal.
    for (uint32_t i = list->count(); i-- > 0;) {
        auto* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
        const bool targetMatches = !target || invocation->getTarget() == target;
        const bool actionMatches = !action || invocation->getAction() == action;
        if (targetMatches && actionMatches) list->removeObjectAtIndex(i);
    }
}

// The event value itself is the key, so it must be a single bit. A list stored under 3 would not
// be reached by sendControlEvents, which looks up 1 and 2.
CCArray* CCControl::targetsForEvent(uint32_t event)
{
    if (!m_dispatchTable) m_dispatchTable = new CCDictionary();
    auto* list = static_cast<CCArray*>(m_dispatchTable->objectForKey(static_cast<int64_t>(event)));
    if (!list) {
        list = CCArray::createWithCapacity(1);
        m_dispatchTable->setObject(list, static_cast<int64_t>(event));
    }
    return list;
}

engine::CCPoint2D CCControl::getTouchLocation(engine::CCTouch* touch)
{
    return worldToLocal(touch->getLocation());
}

bool CCControl::isTouchInside(engine::CCTouch* touch)
{
    engine::CCPoint2D location = touch->getLocation();
    // The bounding box is in the parent's space, so the touch is converted to that space; without
    // a parent the world location is used as it is.
    if (m_parent) location = m_parent->worldToLocal(location);
    return getBoundingBox().containsPoint(location);
}

bool CCControl::hasVisibleParents() const
{
    // Starts at the parent, so the caller has to test the control's own visibility.
    for (engine::CCNode* p = m_parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void CCControl::registerForTouches()
{
    engine::CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCControl::setOpacityModifiesRGB(bool modifies)
{
    // Stored before the child test, so the value is kept even when there are no children yet.
    m_opacityModifiesRGB = modifies;
    if (!m_children) return;
    for (CCObject* o : *m_children)
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(o)) rgba->setOpacityModifiesRGB(modifies);
}

bool CCControl::opacityModifiesRGB() const { return m_opacityModifiesRGB; }

void CCControl::onEnter() { CCLayerRGBA::onEnter(); }

void CCControl::onExit() { CCLayerRGBA::onExit(); }

} // namespace engine::extension
