/*
 * Shows text as a stack of engine labels that is thrown away and rebuilt whenever the text, font
 * size, outline or frame changes. The setters store their value and call setNeedsDisplay, which
 * makes the labels from the stored state; a new text colour is instead applied to the label
 * already there. Measuring goes through sizeAt and touches no label, so sizes can be tried without
 * drawing.
 */
#include "platform/terms/TermsStrokedLabel.h"

#include "engine/render/CCImage.h"
#include "engine/render/CCLabelTTF.h"
#include "platform/terms/TermsUIConfig.h"

#include <cmath>

namespace terms {

using namespace engine;

TermsStrokedLabel* TermsStrokedLabel::create(const CCSize2D& frame, const std::string& font, float fontSize)
{
    auto* label = new TermsStrokedLabel();
    // A label that fails to initialise has not been autoreleased yet, so it is deleted directly.
    if (!label->initWithFrame(frame, font, fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool TermsStrokedLabel::initWithFrame(const CCSize2D& frame, const std::string& font, float fontSize)
{
    if (!CCNodeRGBA::init())
        return false;
    m_font = font;
    m_fontSize = fontSize;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    CCNodeRGBA::setContentSize(frame);
    setNeedsDisplay();
    return true;
}

void TermsStrokedLabel::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setNeedsDisplay();
}

void TermsStrokedLabel::setFontSize(float size)
{
    m_fontSize = size;
    setNeedsDisplay();
}

void TermsStrokedLabel::setTextColor(const CCColorRGB8& colour, uint8_t opacity)
{
    m_textColour = colour;
    m_textOpacity = opacity;
    // Colour does not alter the layout, so no rebuild is needed. With empty text there is no
    // label, and the stored values are used by the next setNeedsDisplay.
    if (m_label) {
        m_label->setColor(colour);
        m_label->setOpacity(opacity);
    }
}

void TermsStrokedLabel::setOutline(const std::optional<TermsColour>& colour, int width)
{
    m_outlineColour = colour;
    m_outlineWidth = width;
    setNeedsDisplay();
}

void TermsStrokedLabel::setContentSize(const CCSize2D& size)
{
    // An unchanged size returns early and spares the rebuild of up to nine labels.
    if (size.width == getContentSize().width && size.height == getContentSize().height)
        return;
    CCNodeRGBA::setContentSize(size);
    if (m_label)
        setNeedsDisplay();
}

CCSize2D TermsStrokedLabel::sizeThatFits(const CCSize2D& bounds) const
{
    return sizeAt(m_fontSize, bounds.width);
}

CCSize2D TermsStrokedLabel::sizeAt(float fontSize, float width) const
{
    if (m_text.empty())
        return CCSize2D(0, 0);
    const CCSize2D text =
        CCImage::measureText(m_text.c_str(), m_font.c_str(), static_cast<int>(fontSize), CCSize2D(width, 0));
    // The outline sticks out on both sides: text of 80 by 14 with an outline width of 2 needs 84
    // by 18.
    return CCSize2D(text.width + 2.0f * m_outlineWidth, text.height + 2.0f * m_outlineWidth);
}

bool TermsStrokedLabel::isTruncatedAt(float fontSize) const
{
    if (m_text.empty())
        return false;
    const CCSize2D frame = getContentSize();
    return sizeAt(fontSize, frame.width).height > frame.height;
}

namespace {
// The untyped pointer must be the label that autoShrink passes as its last argument; the cast
// relies on it.
bool truncatedAt(int size, const void* label)
{
    return static_cast<const TermsStrokedLabel*>(label)->isTruncatedAt(static_cast<float>(size));
}
} // namespace

void TermsStrokedLabel::autoShrink()
{
    // The sizes are tested through truncatedAt, which only measures, so the labels are rebuilt at
    // most once, when the resulting size differs.
    const int size = autoShrinkSize(static_cast<int>(m_fontSize), &truncatedAt, this);
    if (size != static_cast<int>(m_fontSize))
        setFontSize(static_cast<float>(size));
}

void TermsStrokedLabel::setNeedsDisplay()
{
    removeAllChildren(true);
    // The children are gone after removeAllChildren, so both members are reset before the early
    // return; otherwise setTextColor could reach a removed label.
    m_label = nullptr;
    m_outline.clear();
    if (m_text.empty())
        return;
    const CCSize2D frame = getContentSize();
    const CCSize2D box(frame.width, 0);
    auto make = [&](const CCColorRGB8& colour, uint8_t opacity, float dx, float dy) {
        CCLabelTTF* l = CCLabelTTF::create(m_text.c_str(), m_font.c_str(), box, CCLabelTTF::kAlignCenter,
                                           CCLabelTTF::kAlignMiddle, m_fontSize);
        if (!l)
            return l;
        l->setColor(colour);
        l->setOpacity(opacity);
        l->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // The box passes on only the width, so the vertical place comes from this centred anchor
        // and position.
        l->setPosition(CCPoint2D(frame.width / 2 + dx, frame.height / 2 + dy));
        addChild(l);
        // A label added while the node is faded has to take over the displayed opacity here, or it
        // would stand out at its own.
        l->updateDisplayedOpacity(getDisplayedOpacity());
        return l;
    };
    if (m_outlineColour && m_outlineWidth > 0) {
        const float w = static_cast<float>(m_outlineWidth);
        const float offsets[8][2] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
        for (const auto& o : offsets)
            if (CCLabelTTF* l = make(rgb8(*m_outlineColour), alpha8(*m_outlineColour), o[0], o[1]))
                m_outline.push_back(l);
    }
    // Added last so that it is drawn over the outline copies.
    m_label = make(m_textColour, m_textOpacity, 0, 0);
}

} // namespace terms
