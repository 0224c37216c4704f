/*
 * Builds a text-entry control from a button and a platform implementation that the box owns and
 * deletes. The setters here pass their values on to the implementation when there is one, while
 * the current text is read back from it. A tap raises the touch-up-inside event, which runs
 * openKeyboard. The keyboard notices then arrive at keyboardWillShow and keyboardWillHide, which
 * move the view by m_adjustHeight. Changes of geometry go to the button first and to the
 * implementation second.
 */
#include "engine/extensions/CCEditBox.h"

#include "engine/core/CCAffineTransform.h"
#include "engine/extensions/CCEditBoxImpl.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCLabelTTF.h"

namespace engine::extension {

using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox()
{
    // Null when the button's own initialisation failed, because the implementation is created
    // after it.
    if (m_impl) {
        // A box that goes while it is edited gives the view back its place first: no one else
        // knows how far it was moved.
        if (m_impl->isEditing() && m_adjustHeight > 0.0f) m_impl->moveForKeyboard(0.0f, -m_adjustHeight);
        delete m_impl;
        m_impl = nullptr;
    }
}

CCEditBox* CCEditBox::create(const CCSize2D& size, CCScale9Sprite* normal, CCScale9Sprite* highlighted,
                             CCScale9Sprite* disabled)
{
    CCEditBox* box = new CCEditBox();
    // A failed box is deleted directly, as it has not been autoreleased yet. Its destructor also
    // frees an implementation whose initWithSize failed.
    if (!box->initWithSizeAndBackground(size, normal)) {
        delete box;
        return nullptr;
    }
    if (highlighted) box->setBackgroundSpriteForState(highlighted, kCCControlStateHighlighted);
    if (disabled) box->setBackgroundSpriteForState(disabled, kCCControlStateDisabled);
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackground(const CCSize2D& size, CCScale9Sprite* background)
{
    if (!initWithLabelAndBackground(engine::CCLabelTTF::create("", "Arial", 30), background)) return false;
    // Must exist before the size and position are set below, since the overrides forward only when
    // m_impl is set.
    m_impl = createEditBoxImpl(this);
    if (!m_impl->initWithSize(size)) return false;
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    setPosition(CCPoint2D(0, 0));
    addTargetForEvent(this, cccontrol_selector(CCEditBox::openKeyboard), kCCControlEventTouchUpInside);
    return true;
}

void CCEditBox::setDelegate(CCEditBoxDelegate* delegate)
{
    m_delegate = delegate;
    if (m_impl) m_impl->setDelegate(delegate);
}

void CCEditBox::setText(const char* text)
{
    if (!text) return;
    m_text = text;
    if (m_impl) m_impl->setText(text);
}

const char* CCEditBox::getText()
{
    // Typed text lives in the implementation; m_text holds only what setText last received.
    if (!m_impl) return "";
    const char* text = m_impl->getText();
    return text ? text : "";
}

void CCEditBox::setPlaceholder(const char* text)
{
    if (!text) return;
    m_placeholder = text;
    if (m_impl) m_impl->setPlaceholder(text);
}

void CCEditBox::setFont(const char* name, int32_t size)
{
    // Null becomes an empty name, for which the host implementation gives its field the system
    // font.
    m_fontName = name ? name : "";
    m_fontSize = size;
    if (m_impl) m_impl->setFont(m_fontName.c_str(), size);
}

void CCEditBox::setPlaceholderFont(const char* name, int32_t size)
{
    m_placeholderFontName = name ? name : "";
    m_placeholderFontSize = size;
    if (m_impl) m_impl->setPlaceholderFont(m_placeholderFontName.c_str(), size);
}

void CCEditBox::setFontColor(const engine::CCColorRGB8& color)
{
    m_textColor = color;
    if (m_impl) m_impl->setFontColor(color);
}

void CCEditBox::setPlaceholderFontColor(const engine::CCColorRGB8& color)
{
    m_placeholderColor = color;
    if (m_impl) m_impl->setPlaceholderFontColor(color);
}

void CCEditBox::setReturnType(int32_t type)
{
    if (m_impl) m_impl->setReturnType(type);
}

void CCEditBox::setMaxLength(int32_t length)
{
    m_maxLength = length;
    if (m_impl) m_impl->setMaxLength(length);
}

void CCEditBox::openKeyboard(engine::CCObject*, uint32_t)
{
    if (m_impl) m_impl->openKeyboard();
}

void CCEditBox::setPosition(const CCPoint2D& position)
{
    // The button moves first: the host implementation places its field from the box's world
    // transform, which must already hold the new position.
    CCControlButton::setPosition(position);
    if (m_impl) m_impl->setPosition(position);
}

void CCEditBox::setVisible(bool visible)
{
    CCControlButton::setVisible(visible);
    if (m_impl) m_impl->setVisible(visible);
}

void CCEditBox::setContentSize(const CCSize2D& size)
{
    CCControlButton::setContentSize(size);
    if (m_impl) m_impl->setContentSize(size);
}

void CCEditBox::setAnchorPoint(const CCPoint2D& anchor)
{
    CCControlButton::setAnchorPoint(anchor);
    if (m_impl) m_impl->setAnchorPoint(anchor);
}

void CCEditBox::visit()
{
    CCControlButton::visit();
    if (m_impl) m_impl->visit();
}

void CCEditBox::onEnter()
{
    CCControlButton::onEnter();
    if (m_impl) m_impl->onEnter();
}

void CCEditBox::onExit()
{
    CCControlButton::onExit();
    if (m_impl) m_impl->closeKeyboard();
}

void CCEditBox::keyboardWillShow(engine::CCIMEKeyboardNotificationInfo& info)
{
    // The box in world coordinates, so that it can be compared with the keyboard's final
    // rectangle.
    CCRect2D rect = engine::affineApplyToRect(localToWorldTransform(), CCRect2D(CCPoint2D(), m_contentSize));
    rect.origin.y -= kKeyboardClearance;
    if (!rect.intersectsRect(info.end)) return;
    // The distance that brings the lowered bottom edge level with the keyboard's top. With the
    // box's bottom at 100 and the keyboard's top at 216, the edge is 100 - 4 = 96 and the view
    // moves by 216 - 96 = 120.
    m_adjustHeight = info.end.getMaxY() - rect.getMinY();
    if (m_impl) m_impl->moveForKeyboard(info.duration, m_adjustHeight);
}

void CCEditBox::keyboardDidShow(engine::CCIMEKeyboardNotificationInfo&) {}

void CCEditBox::keyboardWillHide(engine::CCIMEKeyboardNotificationInfo& info)
{
    if (m_impl) m_impl->moveForKeyboard(info.duration, -m_adjustHeight);
}

void CCEditBox::keyboardDidHide(engine::CCIMEKeyboardNotificationInfo&) {}

} // namespace engine::extension
