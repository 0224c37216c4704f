/*
 * Keeps a title, title colour and background per state and shows them through two children: a
 * stretchable picture below and an outlined label above. The setters store their value and end in
 * layoutSubviews, which swaps or resizes the picture and then has updateOverlayFromTitle fit the
 * label to the title. The state is derived from the enabled flag, and lookups for a state without
 * a value of its own fall back to the normal one. The overlay must exist before any of this runs,
 * so initFromNib creates it before the first layout.
 */
#include "platform/terms/TermsUIButton.h"

#include "engine/render/CCImage.h"
#include "platform/terms/TermsStretchableImage.h"

namespace terms {

using namespace engine;

namespace {
bool sameImage(const std::optional<TermsImage>& a, const std::optional<TermsImage>& b)
{
    // Two unset pictures count as the same, a set and an unset one do not. The caps are compared
    // too, because a TermsStretchableImage takes its picture only when it is created.
    if (!a || !b)
        return !a && !b;
    return a->file == b->file && a->stretchable == b->stretchable && a->top == b->top && a->left == b->left &&
           a->bottom == b->bottom && a->right == b->right;
}
} // namespace

TermsUIButton* TermsUIButton::createFromNib(const CCSize2D& size, const std::string& font, float fontSize)
{
    auto* button = new TermsUIButton();
    if (!button->initFromNib(size, font, fontSize)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

TermsStrokedLabel* TermsUIButton::createTextOverlayWithFrame(const CCSize2D& frame, const std::string& font,
                                                             float fontSize)
{
    TermsStrokedLabel* overlay = TermsStrokedLabel::create(frame, font, fontSize);
    if (overlay)
        overlay->setOutline(std::nullopt, 0);
    return overlay;
}

bool TermsUIButton::initFromNib(const CCSize2D& size, const std::string& font, float fontSize)
{
    if (!CCNodeRGBA::init())
        return false;
    m_font = font;
    m_fontSize = fontSize;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    // The base version is called because the overlay that layoutSubviews works on does not exist
    // yet.
    CCNodeRGBA::setContentSize(size);
    // The title itself is never drawn: the overlay shows it, with an outline when the look asks for one.
    m_textOverlay = createTextOverlayWithFrame(CCSize2D(0, 0), font, fontSize);
    if (!m_textOverlay)
        return false;
    m_textOverlay->setAnchorPoint(CCPoint2D(0, 0));
    // Order 1 keeps the title above the background, which is added at order 0 and often later.
    addChild(m_textOverlay, 1);
    layoutSubviews();
    return true;
}

void TermsUIButton::setTitle(const std::string& title, TermsControlState state)
{
    m_titles[state] = title;
    // Whatever the state: the overlay shows the last title set.
    m_textOverlay->setString(title);
    layoutSubviews();
}

std::string TermsUIButton::titleForState(TermsControlState state) const
{
    if (m_titles[state])
        return *m_titles[state];
    return m_titles[kTermsControlStateNormal].value_or(std::string());
}

void TermsUIButton::setTitleColor(const CCColorRGB8& colour, TermsControlState state)
{
    m_titleColours[state] = colour;
    layoutSubviews();
}

CCColorRGB8 TermsUIButton::titleColorForState(TermsControlState state) const
{
    if (m_titleColours[state])
        return *m_titleColours[state];
    return m_titleColours[kTermsControlStateNormal].value_or(CCColorRGB8{255, 255, 255});
}

void TermsUIButton::setBackgroundImage(const std::optional<TermsImage>& image, TermsControlState state)
{
    m_backgrounds[state] = image;
    layoutSubviews();
}

const std::optional<TermsImage>& TermsUIButton::backgroundImageForState(TermsControlState state) const
{
    // Both choices are members, so the reference outlives the call, but it follows later changes
    // to that slot.
    return m_backgrounds[state] ? m_backgrounds[state] : m_backgrounds[kTermsControlStateNormal];
}

void TermsUIButton::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Must come before the title lookup, since state() reads this flag.
    m_enabled = enabled;
    // The title follows the state; the overlay shows the state's title.
    m_textOverlay->setString(titleForState(state()));
    layoutSubviews();
}

void TermsUIButton::setContentSize(const CCSize2D& size)
{
    CCNodeRGBA::setContentSize(size);
    // updateOverlayFromTitle uses the overlay unchecked, so a size set before it exists is only
    // stored.
    if (m_textOverlay)
        layoutSubviews();
}

// Measures the text the overlay shows, wrapped at the button's width, and centres it. Text of 80
// by 20 in a button of 200 by 60 gives the origin (60, 20); an empty title gives a frame without
// size at (100, 30).
CCRect2D TermsUIButton::titleFrame() const
{
    const CCSize2D size = getContentSize();
    const std::string title = m_textOverlay->getString();
    CCSize2D text = title.empty() ? CCSize2D(0, 0)
                                  : CCImage::measureText(title.c_str(), m_font.c_str(), static_cast<int>(m_fontSize),
                                                         CCSize2D(size.width, 0));
    text.width = std::min(text.width, size.width);
    return CCRect2D((size.width - text.width) / 2, (size.height - text.height) / 2, text.width, text.height);
}

void TermsUIButton::layoutSubviews()
{
    const CCSize2D size = getContentSize();
    const std::optional<TermsImage>& image = backgroundImageForState(state());
    // The picture node is replaced only when the picture itself changes; a mere change of size
    // reuses it through setContentSize below.
    if (!sameImage(image, m_shownBackground)) {
        if (m_background) {
            m_background->removeFromParent(true);
            m_background = nullptr;
        }
        // Recorded even if the node cannot be created, so a picture that fails to load is not
        // tried again at every layout.
        m_shownBackground = image;
        if (image) {
            m_background = TermsStretchableImage::create(*image, size);
            if (m_background) {
                addChild(m_background, 0);
                // A new child starts at full opacity: give it the button's (half while disabled).
                m_background->updateDisplayedOpacity(getDisplayedOpacity());
            }
        }
    }
    if (m_background)
        m_background->setContentSize(size);
    updateOverlayFromTitle();
}

void TermsUIButton::updateOverlayFromTitle()
{
    const CCRect2D title = titleFrame();
    const CCSize2D fits = m_textOverlay->sizeThatFits(title.size);
    // The fitted size already includes the outline; 2 more points are added each way. Text of 80
    // by 20 without an outline gives an overlay of 82 by 22.
    const CCSize2D size(fits.width + 2, fits.height + 2);
    m_textOverlay->setContentSize(size);
    m_textOverlay->setPosition(title.origin);
    m_textOverlay->setTextColor(titleColorForState(state()));
    // An explicit redraw, because the label skips its own when its size has not changed.
    m_textOverlay->setNeedsDisplay();
}

} // namespace terms
