// Text drawn with a bitmap font: a sprite batch node over the font's page image with one sprite
// per visible character (tag = the character's index in the laid-out text). Lines break at line
// feeds and, with a maximum width, between words (or inside words when asked); each line is then
// aligned left, centred or right. Glyph sprites are kept and reused across text changes.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCLabelProtocol.h"
#include "engine/core/CCRGBAProtocol.h"
#include "engine/render/CCSpriteBatchNode.h"

namespace engine {

class CCBMFontConfiguration;
class CCSprite;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    enum Alignment { kAlignmentLeft = 0, kAlignmentCenter = 1, kAlignmentRight = 2 };

    // Left-aligned, no line width.
    static CCLabelBMFont* createFromFont(const char* text, const std::string& fontFile);
    // Null when the font file cannot be read.
    static CCLabelBMFont* create(const char* text, const std::string& fontFile, float maxWidth, int alignment,
                                 const CCPoint2D& imageOffset);

    CCLabelBMFont() = default;
    ~CCLabelBMFont() override;

    bool init() override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;
    void setScale(float s) override;
    void setAnchorPoint(const CCPoint2D& anchor) override;

    void setString(const char* text) override;
    virtual void setString(const char* text, bool relayout);
    const char* getString() const override;
    void setCString(const char* text);
    virtual void relayout();
    virtual void setAlignment(int alignment);
    virtual void setMaxWidth(float width);
    virtual void setBreakWithoutSpaces(bool breakWithoutSpaces);

    bool opacityModifiesRGB() const override { return m_opacityModifiesRGB; }
    void setOpacityModifiesRGB(bool modifies) override;
    uint8_t getOpacity() const override { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const override { return m_displayedOpacity; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return false; }
    void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacity = enabled; }
    CCColorRGB8 getColor() const override { return m_realColor; }
    CCColorRGB8 getDisplayedColor() const override { return m_displayedColor; }
    void setColor(const CCColorRGB8& color) override;
    void updateDisplayedColor(const CCColorRGB8& parentColor) override;
    bool isCascadeColorEnabled() const override { return false; }
    void setCascadeColorEnabled(bool enabled) override { m_cascadeColor = enabled; }
    // Units without their terminating zero.
    virtual void setUnits(const std::vector<uint16_t>& units, bool relayout);

    bool initWithText(const char* text, const std::string& fontFile, float maxWidth, int alignment,
                      const CCPoint2D& imageOffset);
    const std::string& getFontFile() const { return m_fontFile; }
    int32_t kerningBetween(uint16_t first, uint16_t second) const;
    CCBMFontConfiguration* configuration() const { return m_configuration; }
    // The text as laid out (line breaks added).
    const std::vector<uint16_t>& units() const { return m_units; }
    // The glyph sprite of the character at that index of the laid-out text, or null.
    CCSprite* glyphSprite(uint32_t index) const;

    // Builds the glyph sprites of the laid-out text and the label's size.
    void buildGlyphs();

private:
    void breakLines();
    void alignLines();

    std::vector<uint16_t> m_units;
    std::string m_fontFile;
    std::vector<uint16_t> m_initialUnits;
    std::string m_initialText;
    int32_t m_alignment = kAlignmentCenter;
    float m_maxWidth = -1.0f;
    CCBMFontConfiguration* m_configuration = nullptr;
    bool m_breakWithoutSpaces = false;
    CCPoint2D m_imageOffset;
    uint8_t m_displayedOpacity = 255, m_realOpacity = 255;
    CCColorRGB8 m_displayedColor = kColorWhite, m_realColor = kColorWhite;
    bool m_cascadeColor = true, m_cascadeOpacity = true;
    bool m_opacityModifiesRGB = false;
};

} // namespace engine
