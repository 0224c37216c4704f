// A label whose text can carry an outline: the text drawn over copies of itself in the outline colour,
// shifted by the outline width in eight directions. Centred text; a width of 0 keeps the text on one line.
#pragma once
#include "engine/core/CCNodeRGBA.h"
#include "platform/terms/TermsHTML.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class CCLabelTTF;
}

namespace terms {

class TermsStrokedLabel : public engine::CCNodeRGBA {
public:
    // A label in that frame (its content size; a zero width lays the text out on one line) and font.
    static TermsStrokedLabel* create(const engine::CCSize2D& frame, const std::string& font, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float size);
    float fontSize() const { return m_fontSize; }
    const std::string& fontName() const { return m_font; }
    void setTextColor(const engine::CCColorRGB8& colour, uint8_t opacity = 255);
    engine::CCColorRGB8 textColor() const { return m_textColour; }
    // An outline appears only with a colour and a width above 0.
    void setOutline(const std::optional<TermsColour>& colour, int width);
    const std::optional<TermsColour>& outlineColor() const { return m_outlineColour; }
    int outlineWidth() const { return m_outlineWidth; }
    // The text's size laid out within the bounds' width (no limit when it is 0), outline included.
    engine::CCSize2D sizeThatFits(const engine::CCSize2D& bounds) const;
    // True when the text, laid out at the frame's width, is taller than the frame.
    bool isTruncated() const { return isTruncatedAt(m_fontSize); }
    bool isTruncatedAt(float fontSize) const;
    // Shrinks the font until the text fits (see autoShrinkSize).
    void autoShrink();
    void setContentSize(const engine::CCSize2D& size) override;
    // Redraws after changes.
    void setNeedsDisplay();

private:
    engine::CCSize2D sizeAt(float fontSize, float width) const;
    bool initWithFrame(const engine::CCSize2D& frame, const std::string& font, float fontSize);

    std::string m_text;
    std::string m_font;
    float m_fontSize = 12;
    engine::CCColorRGB8 m_textColour{255, 255, 255};
    uint8_t m_textOpacity = 255;
    std::optional<TermsColour> m_outlineColour;
    int m_outlineWidth = 0;
    engine::CCLabelTTF* m_label = nullptr;
    std::vector<engine::CCLabelTTF*> m_outline;
};

} // namespace terms
