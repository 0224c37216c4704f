/*
 * Shows a title label over a stretchable background and picks both by control state. Four tables
 * keyed by state hold titles, colours, labels and backgrounds, and a state without an entry
 * borrows the normal one. Touches and the flag setters change m_state, and needsLayout then looks
 * up the entries for it, shows that pair of nodes and sizes the button around them. The per-state
 * setters register the nodes as hidden children and lay out when they touch the current state.
 * Init has to create the tables first, because those setters do nothing without them.
 */
#include "engine/extensions/CCControlButton.h"

#include <algorithm>

#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLabelProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCLabelBMFont.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrame.h"

namespace engine::extension {

using engine::CCDictionary;
using engine::CCNode;
using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;
using engine::CCString;

namespace {
// Retains the new value before releasing the old one, so a value kept alive through the old one
// survives. Null is accepted and clears the field.
template <class T> void assignRetained(T*& field, T* value)
{
    if (field == value) return;
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(field);
    field = value;
}

// Smallest box around both: 40 by 10 at (0, 0) and 50 by 20 at (-5, -5) give 50 by 20 at (-5, -5).
CCRect2D rectUnion(const CCRect2D& a, const CCRect2D& b)
{
    const float minX = std::min(a.getMinX(), b.getMinX()), minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX()), maxY = std::max(a.getMaxY(), b.getMaxY());
    return CCRect2D(minX, minY, maxX - minX, maxY - minY);
}

// The next entry is read after fn returns, so fn must not remove entries from the table.
template <class Fn> void forEachValue(CCDictionary* table, Fn fn)
{
    if (!table) return;
    for (engine::CCDictionaryEntry* e = table->firstEntry(); e; e = e->next()) fn(e->getObject());
}

// Shared body of the create overloads: runs the given init on a new button and returns it
// autoreleased. When init fails, the button has not been autoreleased yet, so it is deleted
// directly and the result is null.
template <class T, class... Args> CCControlButton* createVia(bool (CCControlButton::*initFn)(Args...), Args... args)
{
    CCControlButton* button = new CCControlButton();
    if ((button->*initFn)(args...)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}
} // namespace

// Balances the references taken through assignRetained; labels and backgrounds that are children
// are also held by the child list.
CCControlButton::~CCControlButton()
{
    CC_SAFE_RELEASE(m_currentTitle);
    CC_SAFE_RELEASE(m_titleLabel);
    CC_SAFE_RELEASE(m_backgroundSprite);
    CC_SAFE_RELEASE(m_titleTable);
    CC_SAFE_RELEASE(m_titleColorTable);
    CC_SAFE_RELEASE(m_titleLabelTable);
    CC_SAFE_RELEASE(m_backgroundTable);
}

CCControlButton* CCControlButton::create() { return createVia<CCControlButton>(&CCControlButton::init); }

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* background)
{
    return createVia<CCControlButton, CCNode*, CCScale9Sprite*>(&CCControlButton::initWithLabelAndBackground, label,
                                                                background);
}

CCControlButton* CCControlButton::create(const std::string& title, const std::string& fontName, float fontSize)
{
    return createVia<CCControlButton, const std::string&, const std::string&, float>(
        &CCControlButton::initWithTitleAndFont, title, fontName, fontSize);
}

CCControlButton* CCControlButton::create(CCScale9Sprite* background)
{
    return createVia<CCControlButton, CCScale9Sprite*>(&CCControlButton::initWithBackground, background);
}

bool CCControlButton::init()
{
    return initWithLabelAndBackground(engine::CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithTitleAndFont(const std::string& title, const std::string& fontName, float fontSize)
{
    return initWithLabelAndBackground(engine::CCLabelTTF::create(title.c_str(), fontName.c_str(), fontSize),
                                      CCScale9Sprite::create());
}

bool CCControlButton::initWithBackground(CCScale9Sprite* background)
{
    // The empty label has size 30 here, against 12 in init().
    return initWithLabelAndBackground(engine::CCLabelTTF::create("", "Arial", 30), background);
}

bool CCControlButton::initWithLabelAndBackground(CCNode* label, CCScale9Sprite* background)
{
    // The layout needs both interfaces, one to set the text and one to set the colour. A null
    // label fails both casts and is rejected by the same check.
    auto* text = dynamic_cast<engine::CCLabelProtocol*>(label);
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(label);
    ENGINE_CHECK_RET(text && rgba, false, "a button's title must be a label node with a colour");
    ENGINE_CHECK_RET(background != nullptr, false, "a button needs a background sprite");
    if (!CCControl::init()) return false;
    // Opens needsLayout. CCControl::init has just called the overridden setters, and their layouts
    // had to be held back until the base was ready.
    m_parentInited = true;
    setTitleTable(CCDictionary::create());
    setTitleColorTable(CCDictionary::create());
    setTitleLabelTable(CCDictionary::create());
    setBackgroundTable(CCDictionary::create());
    setTouchEnabled(true);
    m_pushed = false;
    m_zoomOnTouchDown = true;
    CC_SAFE_RELEASE_NULL(m_currentTitle);
    m_adjustBackgroundImage = true;
    needsLayout();
    setPreferredSize(CCSize2D(0, 0));
    setPositionIgnoresAnchor(false);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    setTitleLabel(label);
    setBackgroundSprite(background);
    setColor(engine::kColorWhite);
    setOpacity(255);
    setOpacityModifiesRGB(true);

    // The state is normal here, so each of these setters lays out at once. The first layouts find
    // no label or background in the tables and clear the two current pointers; registering the
    // nodes below brings them back.
    setTitleForState(CCString::create(text->getString() ? text->getString() : ""), kCCControlStateNormal);
    setTitleColorForState(rgba->getColor(), kCCControlStateNormal);
    setTitleLabelForState(label, kCCControlStateNormal);
    setBackgroundSpriteForState(background, kCCControlStateNormal);
    setLabelAnchorPoint(CCPoint2D(0.5f, 0.5f));
    needsLayout();
    return true;
}

CCString* CCControlButton::getCurrentTitle() const { return m_currentTitle; }
engine::CCColorRGB8 CCControlButton::getCurrentTitleColor() const { return m_currentTitleColor; }
CCNode* CCControlButton::getTitleLabel() const { return m_titleLabel; }
void CCControlButton::setTitleLabel(CCNode* label) { assignRetained(m_titleLabel, label); }
CCScale9Sprite* CCControlButton::getBackgroundSprite() const { return m_backgroundSprite; }
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) { assignRetained(m_backgroundSprite, sprite); }
CCSize2D CCControlButton::getPreferredSize() const { return m_preferredSize; }

void CCControlButton::setPreferredSize(const CCSize2D& size)
{
    // 0 by 0 means that the background follows the title. Other sizes, even with one side 0 such
    // as 100 by 0, turn that off and go to the stored backgrounds; needsLayout fills in a missing
    // side.
    if (size.width == 0.0f && size.height == 0.0f) {
        m_adjustBackgroundImage = true;
    } else {
        m_adjustBackgroundImage = false;
        forEachValue(m_backgroundTable,
                     [&](engine::CCObject* o) { static_cast<CCScale9Sprite*>(o)->setPreferredSize(size); });
    }
    m_preferredSize = size;
    needsLayout();
}

bool CCControlButton::getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
void CCControlButton::setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
CCPoint2D CCControlButton::getLabelAnchorPoint() const { return m_labelAnchorPoint; }

// Keeps the value for later layouts and applies it at once to the label currently shown, if there
// is one.
void CCControlButton::setLabelAnchorPoint(const CCPoint2D& anchor)
{
    m_labelAnchorPoint = anchor;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(anchor);
}

CCDictionary* CCControlButton::getTitleTable() const { return m_titleTable; }
void CCControlButton::setTitleTable(CCDictionary* table) { assignRetained(m_titleTable, table); }
CCDictionary* CCControlButton::getTitleColorTable() const { return m_titleColorTable; }
void CCControlButton::setTitleColorTable(CCDictionary* table) { assignRetained(m_titleColorTable, table); }
CCDictionary* CCControlButton::getTitleLabelTable() const { return m_titleLabelTable; }
void CCControlButton::setTitleLabelTable(CCDictionary* table) { assignRetained(m_titleLabelTable, table); }
CCDictionary* CCControlButton::getBackgroundTable() const { return m_backgroundTable; }
void CCControlButton::setBackgroundTable(CCDictionary* table) { assignRetained(m_backgroundTable, table); }
int32_t CCControlButton::getVerticalMargin() const { return m_verticalMargin; }
int32_t CCControlButton::getHorizontalMargin() const { return m_horizontalMargin; }

// The margins count only while the background follows the title; with a preferred size set,
// needsLayout does not read them.
void CCControlButton::setMargins(int32_t horizontal, int32_t vertical)
{
    m_horizontalMargin = horizontal;
    m_verticalMargin = vertical;
    needsLayout();
}

// Null when neither the state nor normal has a title, so callers test the result. Without a table
// it is an empty string.
CCString* CCControlButton::titleForState(int32_t state)
{
    if (!m_titleTable) return CCString::create("");
    if (auto* title = static_cast<CCString*>(m_titleTable->objectForKey(static_cast<int64_t>(state)))) return title;
    return static_cast<CCString*>(m_titleTable->objectForKey(static_cast<int64_t>(kCCControlStateNormal)));
}

void CCControlButton::setTitleForState(CCString* title, int32_t state)
{
    if (!m_titleTable) return;
    // A null title just removes the entry, and the state then borrows the normal title again.
    m_titleTable->removeObjectForKey(static_cast<int64_t>(state));
    if (title) m_titleTable->setObject(title, static_cast<int64_t>(state));
    // A change to another state's entry waits until needsLayout next looks it up.
    if (getState() == state) needsLayout();
}

engine::CCColorRGB8 CCControlButton::titleColorForState(int32_t state)
{
    if (!m_titleColorTable) return engine::kColorWhite;
    auto* c = static_cast<CCColor3bObject*>(m_titleColorTable->objectForKey(static_cast<int64_t>(state)));
    if (!c) c = static_cast<CCColor3bObject*>(m_titleColorTable->objectForKey(static_cast<int64_t>(kCCControlStateNormal)));
    // White is the last resort when the normal state has no colour either.
    return c ? c->value : engine::kColorWhite;
}

void CCControlButton::setTitleColorForState(const engine::CCColorRGB8& color, int32_t state)
{
    if (!m_titleColorTable) return;
    // The dictionary holds objects, so the colour is wrapped in one. The release below gives up
    // the creation reference and leaves the table as owner.
    auto* value = new CCColor3bObject(color);
    m_titleColorTable->setObject(value, static_cast<int64_t>(state));
    value->release();
    if (getState() == state) needsLayout();
}

CCNode* CCControlButton::titleLabelForState(int32_t state)
{
    if (!m_titleLabelTable) return nullptr;
    if (auto* label = static_cast<CCNode*>(m_titleLabelTable->objectForKey(static_cast<int64_t>(state)))) return label;
    return static_cast<CCNode*>(m_titleLabelTable->objectForKey(static_cast<int64_t>(kCCControlStateNormal)));
}

// Replaces the state's label and makes the new one a hidden child; null removes the entry, so the
// state borrows the normal label.
void CCControlButton::setTitleLabelForState(CCNode* label, int32_t state)
{
    if (!m_titleLabelTable) return;
    // The same label may be set again: keep it alive while its old entry goes.
    CC_SAFE_RETAIN(label);
    if (auto* old = static_cast<CCNode*>(m_titleLabelTable->objectForKey(static_cast<int64_t>(state)))) {
        removeChild(old, true);
        m_titleLabelTable->removeObjectForKey(static_cast<int64_t>(state));
    }
    if (label) {
        m_titleLabelTable->setObject(label, static_cast<int64_t>(state));
        // Hidden until needsLayout picks it, otherwise labels of several states would show on top
        // of each other.
        label->setVisible(false);
        label->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // A label shared by several states is one child.
        if (label->getParent() != this) addChild(label, 1);
        label->release();
    }
    if (getState() == state) needsLayout();
}

// Builds a new label of size 12 with the state's current title, whatever size the old label had. A
// different size must therefore be set after the font name.
void CCControlButton::setTitleFontNameForState(const std::string& fontName, int32_t state)
{
    CCString* title = titleForState(state);
    setTitleLabelForState(engine::CCLabelTTF::create(title ? title->getCString() : "", fontName.c_str(), 12), state);
}

std::string CCControlButton::getTitleFontNameForState(int32_t state)
{
    // The cast fails for a bitmap font label as well as for a missing one, and both give an empty
    // name.
    auto* label = dynamic_cast<engine::CCLabelTTF*>(titleLabelForState(state));
    return label ? label->getFontName() : "";
}

void CCControlButton::setTitleFontSizeForState(float size, int32_t state)
{
    // The lookup falls back to the normal label, so for a state without a label of its own this
    // resizes the normal one.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(titleLabelForState(state))) label->setFontSize(size);
}

float CCControlButton::getTitleFontSizeForState(int32_t state)
{
    auto* label = dynamic_cast<engine::CCLabelTTF*>(titleLabelForState(state));
    return label ? label->getFontSize() : 0.0f;
}

// Puts a bitmap font label in place of the state's label; from then on the font name and size
// getters for that state return an empty name and 0.
void CCControlButton::setTitleBitmapFontForState(const std::string& fontFile, int32_t state)
{
    CCString* title = titleForState(state);
    setTitleLabelForState(engine::CCLabelBMFont::createFromFont(title ? title->getCString() : "", fontFile), state);
}

std::string CCControlButton::getTitleBitmapFontForState(int32_t state)
{
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(titleLabelForState(state));
    return label ? label->getFontFile() : "";
}

CCScale9Sprite* CCControlButton::backgroundSpriteForState(int32_t state)
{
    if (!m_backgroundTable) return nullptr;
    if (auto* s = static_cast<CCScale9Sprite*>(m_backgroundTable->objectForKey(static_cast<int64_t>(state)))) return s;
    return static_cast<CCScale9Sprite*>(m_backgroundTable->objectForKey(static_cast<int64_t>(kCCControlStateNormal)));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, int32_t state)
{
    if (!m_backgroundTable) return;
    // Keeps the sprite alive when it is set again for the same state, since its old entry is
    // removed first.
    CC_SAFE_RETAIN(sprite);
    if (auto* old = static_cast<CCScale9Sprite*>(m_backgroundTable->objectForKey(static_cast<int64_t>(state)))) {
        removeChild(old, true);
        m_backgroundTable->removeObjectForKey(static_cast<int64_t>(state));
    }
    if (sprite) {
        m_backgroundTable->setObject(sprite, static_cast<int64_t>(state));
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // Added at the default order, while labels go in at 1 and so are drawn above the
        // backgrounds.
        if (sprite->getParent() != this) addChild(sprite);
        // setPreferredSize reaches the sprites that are in the table at that time; one registered
        // later gets the size here.
        if (m_preferredSize.width != 0.0f || m_preferredSize.height != 0.0f) {
            // A different size first, so the parts are laid out anew even when the size is unchanged.
            sprite->setPreferredSize(CCSize2D(m_preferredSize.width + 1, m_preferredSize.height + 1));
            sprite->setPreferredSize(m_preferredSize);
        }
        sprite->release();
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setBackgroundFrameForState(engine::CCSpriteFrame* frame, int32_t state)
{
    setBackgroundSpriteForState(CCScale9Sprite::createFromFrame(frame), state);
}

bool CCControlButton::touchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    // isVisible covers only the button itself, so the ancestors are tested separately. Returning
    // false leaves the touch unclaimed for other receivers.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    // Set before the event goes out, so an action already sees a pressed button.
    m_pushed = true;
    setHighlighted(true);
    sendControlEvents(kCCControlEventTouchDown);
    return true;
}

void CCControlButton::touchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    // An action can disable or select the button during the press. The highlight is then dropped
    // and no drag events are sent.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight serves as the memory of whether the last position was inside. Dragging out
    // sends one exit and then outside for further moves; coming back sends one enter and then
    // inside.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendControlEvents(kCCControlEventTouchDragEnter);
    } else if (inside) {
        sendControlEvents(kCCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendControlEvents(kCCControlEventTouchDragExit);
    } else {
        sendControlEvents(kCCControlEventTouchDragOutside);
    }
}

void CCControlButton::touchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    m_pushed = false;
    setHighlighted(false);
    // The hit test runs after the highlight is dropped, so it uses the box as laid out for the
    // released state.
    sendControlEvents(isTouchInside(touch) ? kCCControlEventTouchUpInside : kCCControlEventTouchUpOutside);
}

// A cancelled touch has no inside or outside variant, so its position is not looked at.
void CCControlButton::touchCancelled(engine::CCTouch*, engine::CCEvent*)
{
    m_pushed = false;
    setHighlighted(false);
    sendControlEvents(kCCControlEventTouchCancel);
}

uint8_t CCControlButton::getOpacity() const { return CCControl::getOpacity(); }

void CCControlButton::setOpacity(uint8_t opacity)
{
    CCControl::setOpacity(opacity);
    // Goes to the backgrounds of all states, not just the visible one, so the opacity holds when
    // the state changes.
    forEachValue(m_backgroundTable, [&](engine::CCObject* o) { static_cast<CCScale9Sprite*>(o)->setOpacity(opacity); });
}

void CCControlButton::setEnabled(bool enabled)
{
    // The base sets m_state, which needsLayout uses as the key for its lookups.
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool selected)
{
    // Selection leaves m_state alone, so the same table entries stay in use. It matters in
    // touchMoved and for the zoom in setHighlighted.
    CCControl::setSelected(selected);
    needsLayout();
}

void CCControlButton::setHighlighted(bool highlighted)
{
    // A disabled button whose press ends keeps its disabled look.
    m_state = highlighted ? kCCControlStateHighlighted : (isEnabled() ? kCCControlStateNormal : kCCControlStateDisabled);
    // m_state has to be set before this call, because the base lays out from within it.
    CCControl::setHighlighted(highlighted);
    // Stops a zoom still under way, so a quick press and release does not leave two scale actions
    // working against each other.
    stopActionByTag(kZoomActionTag);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // Any other combination goes back to scale 1, which also undoes the zoom when the press
        // ends.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? kZoomScale : 1.0f;
        engine::CCAction* zoom = engine::CCScaleTo::create(kZoomDuration, scale);
        zoom->setTag(kZoomActionTag);
        startAction(zoom);
    }
}

// Swaps in the label and background of the current state, then works from the inside out: text,
// title size, background size, button size and last the final positions.
void CCControlButton::needsLayout()
{
    if (!m_parentInited) return;
    // The pointers are about to change, so the old pair is hidden while it can still be reached;
    // otherwise the previous state's nodes would stay visible.
    if (m_titleLabel) m_titleLabel->setVisible(false);
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    const int32_t state = getState();
    assignRetained(m_currentTitle, titleForState(state));
    m_currentTitleColor = titleColorForState(state);
    setTitleLabel(titleLabelForState(state));
    // Provisional, as it uses the old content size; the positions are set again once the new size
    // is known.
    const CCPoint2D centre(m_contentSize.width / 2, m_contentSize.height / 2);
    if (m_titleLabel) {
        auto* text = dynamic_cast<engine::CCLabelProtocol*>(m_titleLabel);
        // The text must be in place before the title is measured below. Without a title for the
        // state, the label keeps its own text.
        if (text && m_currentTitle) text->setString(m_currentTitle->getCString());
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);
        m_titleLabel->setPosition(centre);
    }
    setBackgroundSprite(backgroundSpriteForState(state));
    if (m_backgroundSprite) m_backgroundSprite->setPosition(centre);

    const CCSize2D title = m_titleLabel ? m_titleLabel->getBoundingBox().size : CCSize2D();
    if (m_backgroundSprite) {
        // With a title of 60 by 20, a horizontal margin of 8 and a vertical one of 4, the
        // background becomes 76 by 28.
        if (m_adjustBackgroundImage) {
            m_backgroundSprite->setContentSize(CCSize2D(title.width + 2.0f * static_cast<float>(m_horizontalMargin),
                                                        title.height + 2.0f * static_cast<float>(m_verticalMargin)));
        } else {
            // A side that is not above 0 is taken from the title: 100 by 0 with a 60 by 20 title
            // gives 100 by 20.
            CCSize2D preferred = m_backgroundSprite->getPreferredSize();
            if (preferred.width <= 0) preferred.width = title.width;
            if (preferred.height <= 0) preferred.height = title.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }
    const CCRect2D labelBox = m_titleLabel ? m_titleLabel->getBoundingBox() : CCRect2D();
    const CCRect2D backgroundBox = m_backgroundSprite ? m_backgroundSprite->getBoundingBox() : CCRect2D();
    // Only the size of the union is used. A 60 by 20 label and a 100 by 16 background with the
    // same middle give a button of 100 by 20.
    setContentSize(rectUnion(labelBox, backgroundBox).size);

    // The new content size has moved the centre, so both nodes are placed again before they are
    // shown.
    const CCPoint2D newCentre(m_contentSize.width / 2, m_contentSize.height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(newCentre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(newCentre);
        m_backgroundSprite->setVisible(true);
    }
}

} // namespace engine::extension
