/*
 * Implements the pressable items that a menu drives through selected(), unselected() and
 * activate(). The base keeps the two state flags and makes the callback; the label variant adds a
 * zoom and a colour change, the sprite variant switches the visibility of up to three child
 * images. On a normal release the menu calls unselected() and then activate(), so an item is
 * already back in its resting look, or on its way there, when the callback runs.
 */
#include "engine/core/CCMenuItem.h"

#include "engine/core/CCLog.h"
#include "engine/core/CCRGBAProtocol.h"
#include "engine/core/CCActionProperty.h"

namespace engine {

// ---- CCMenuItem ----

CCMenuItem::~CCMenuItem() { unregisterScriptTapHandler(); }

CCMenuItem* CCMenuItem::create(CCObject* object, CCMenuCallback callback)
{
    auto* item = new CCMenuItem();
    return finishCreate(item, item->initWithCallback(object, callback));
}

bool CCMenuItem::initWithCallback(CCObject* object, CCMenuCallback callback)
{
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    setCallback(object, callback);
    m_enabled = true;
    m_selected = false;
    return true;
}

void CCMenuItem::setCallback(CCObject* object, CCMenuCallback callback)
{
    m_callbackObject = object;
    m_callback = callback;
}

void CCMenuItem::activate()
{
    if (!m_enabled) return;
    // Both parts are needed, since calling through a null object or a null member pointer is
    // undefined.
    if (m_callbackObject && m_callback) (m_callbackObject->*m_callback)(this);
}

void CCMenuItem::selected() { m_selected = true; }
void CCMenuItem::unselected() { m_selected = false; }

void CCMenuItem::registerScriptTapHandler(int32_t handler)
{
    unregisterScriptTapHandler();
    m_scriptTapHandler = handler;
}

void CCMenuItem::unregisterScriptTapHandler() { m_scriptTapHandler = 0; }
bool CCMenuItem::isEnabled() const { return m_enabled; }
void CCMenuItem::setEnabled(bool enabled) { m_enabled = enabled; }
bool CCMenuItem::isSelected() const { return m_selected; }

CCRect2D CCMenuItem::boundingRect() const
{
    // The anchor is a fraction of the size: a 100 x 40 item at (200, 100) with anchor (0.5, 0.5)
    // starts at (150, 80). Scale and rotation do not enter into it.
    return CCRect2D(m_position.x - m_contentSize.width * m_anchor.x, m_position.y - m_contentSize.height * m_anchor.y,
                    m_contentSize.width, m_contentSize.height);
}

// ---- CCMenuItemLabel ----

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* object, CCMenuCallback callback)
{
    auto* item = new CCMenuItemLabel();
    return finishCreate(item, item->initWithLabel(label, object, callback));
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* object, CCMenuCallback callback)
{
    initWithCallback(object, callback);
    m_restingScale = 1.0f;
    m_colorBackup = kColorWhite;
    m_disabledColor = CCColorRGB8(126, 126, 126);
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

CCColorRGB8 CCMenuItemLabel::getDisabledColor() const { return m_disabledColor; }
void CCMenuItemLabel::setDisabledColor(const CCColorRGB8& color) { m_disabledColor = color; }
CCNode* CCMenuItemLabel::getLabel() const { return m_label; }

void CCMenuItemLabel::setLabel(CCNode* label)
{
    if (label == m_label) return;
    if (label) {
        // This check comes before any change, so a refused label leaves the current one and the
        // item's size as they were.
        ENGINE_CHECK(label->getParent() == nullptr, "menu label already has a parent; remove it first");
        addChild(label);
        label->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        setContentSize(label->getContentSize());
    }
    // The old label goes once the new one is in place. A null label also gets here: it removes the
    // old one and leaves the content size alone.
    if (m_label) removeChild(m_label, true);
    m_label = label;
}

void CCMenuItemLabel::activate()
{
    if (!m_enabled) return;
    // The menu has just called unselected(), so a zoom back is normally under way. It is cut short
    // here, along with other actions on the item, so the callback sees the item at its resting
    // scale.
    stopAllActions();
    setScale(m_restingScale);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected()
{
    if (!m_enabled) return;
    CCMenuItem::selected();
    // A zoom still running means the present scale is a passing value, so the recorded resting
    // scale is kept. Pressed again at 1.1 on the way back to 1.0, the item heads for 1.2; taking
    // 1.1 as the rest would give 1.32 and let it grow with quick taps.
    if (CCAction* zoom = findActionByTag(kZoomActionTag))
        stopAction(zoom);
    else
        m_restingScale = getScale();
    CCAction* zoomIn = CCScaleTo::create(0.1f, m_restingScale * 1.2f);
    zoomIn->setTag(kZoomActionTag);
    startAction(zoomIn);
}

void CCMenuItemLabel::unselected()
{
    if (!m_enabled) return;
    CCMenuItem::unselected();
    // The zoom in may still be running, and two scale actions at once would both set the scale.
    stopActionByTag(kZoomActionTag);
    CCAction* zoomOut = CCScaleTo::create(0.1f, m_restingScale);
    zoomOut->setTag(kZoomActionTag);
    startAction(zoomOut);
}

void CCMenuItemLabel::setEnabled(bool enabled)
{
    // Acting on a real change alone protects the backup: disabling twice would otherwise save the
    // disabled colour as the label's own. A missing label, or one without CCRGBAProtocol, skips
    // the colour step.
    if (m_enabled != enabled) {
        if (auto* colour = dynamic_cast<CCRGBAProtocol*>(m_label)) {
            if (enabled) {
                colour->setColor(m_colorBackup);
            } else {
                m_colorBackup = colour->getColor();
                colour->setColor(m_disabledColor);
            }
        }
    }
    CCMenuItem::setEnabled(enabled);
}

// ---- CCMenuItemSprite ----

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* object,
                                           CCMenuCallback callback)
{
    auto* item = new CCMenuItemSprite();
    return finishCreate(item, item->initWithImages(normal, selected, disabled, object, callback));
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* object, CCMenuCallback callback)
{
    return create(normal, selected, nullptr, object, callback);
}

bool CCMenuItemSprite::initWithImages(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* object,
                                      CCMenuCallback callback)
{
    initWithCallback(object, callback);
    // initWithCallback has already set the enabled flag, so the refresh in each setter leaves the
    // normal image showing and the others hidden.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_normal) setContentSize(m_normal->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The slot is a reference to one of the three image pointers, so the setters share these checks.
// They run before anything is altered, and true is returned just when the slot has changed, which
// tells the setter to refresh.
bool CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int32_t tag, const char* role)
{
    if (image == slot) return false;
    if (!image) {
        // Only an empty role stays quietly empty (creation without that image).
        if (slot) CCLog("Engine: menu item refuses a null %s image; it keeps the one it has", role);
        return false;
    }
    // Such a node is already a child of this item and would fail the parent check too; testing it
    // first gives a more exact message.
    if (image == m_normal || image == m_selectedImage || image == m_disabled) {
        CCLog("Engine: menu item refuses a %s image that already serves in another role", role);
        return false;
    }
    if (image->getParent()) {
        CCLog("Engine: menu item refuses a %s image that already has a parent; remove it first", role);
        return false;
    }
    addChild(image, 0, tag);
    // A zero anchor puts the image's corner on the item's origin, so the image covers the
    // rectangle that the menu tests for touches.
    image->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    if (slot) removeChild(slot, true);
    slot = image;
    return true;
}

CCNode* CCMenuItemSprite::getNormalImage() const { return m_normal; }

void CCMenuItemSprite::setNormalImage(CCNode* image)
{
    if (!replaceImage(m_normal, image, kNormalTag, "normal")) return;
    // The normal image alone sets the size, and so the touch area, even while another image is
    // shown.
    setContentSize(m_normal->getContentSize());
    refreshImages();
}

CCNode* CCMenuItemSprite::getSelectedImage() const { return m_selectedImage; }

void CCMenuItemSprite::setSelectedImage(CCNode* image)
{
    if (replaceImage(m_selectedImage, image, kSelectedTag, "selected")) refreshImages();
}

CCNode* CCMenuItemSprite::getDisabledImage() const { return m_disabled; }

void CCMenuItemSprite::setDisabledImage(CCNode* image)
{
    if (replaceImage(m_disabled, image, kDisabledTag, "disabled")) refreshImages();
}

void CCMenuItemSprite::refreshImages()
{
    // The selected flag is not consulted: a refresh during a press goes back to the normal image.
    // A disabled item without a disabled image also shows the normal one.
    if (m_enabled || !m_disabled) {
        if (m_normal) m_normal->setVisible(true);
        if (m_selectedImage) m_selectedImage->setVisible(false);
        if (m_disabled) m_disabled->setVisible(false);
    } else {
        if (m_normal) m_normal->setVisible(false);
        if (m_selectedImage) m_selectedImage->setVisible(false);
        m_disabled->setVisible(true);
    }
}

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    // With no normal image to return to, the visibility of the other images is left alone.
    if (!m_normal) return;
    if (m_disabled) m_disabled->setVisible(false);
    if (m_selectedImage) {
        m_normal->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        // Without a selected image the normal one stays up, so a press does not change the look.
        m_normal->setVisible(true);
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    if (!m_normal) return;
    m_normal->setVisible(true);
    if (m_selectedImage) m_selectedImage->setVisible(false);
    if (m_disabled) m_disabled->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool enabled)
{
    // Setting the same value again must not refresh, or it would hide the selected image during a
    // press.
    if (m_enabled == enabled) return;
    // The flag has to change first, because refreshImages() reads it to choose the image.
    CCMenuItem::setEnabled(enabled);
    refreshImages();
}

} // namespace engine
