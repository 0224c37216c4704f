// A label in a system font: the text is rendered once into a texture (white glyphs, tinted by the
// sprite's colour and opacity) and shown as a sprite of that whole texture. Each real change of
// text, font or size renders a new texture; setting an equal value is free. Main thread only.
#pragma once
#include <string>

#include "engine/core/CCLabelProtocol.h"
#include "engine/render/CCSprite.h"

namespace engine {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    enum HorizontalAlignment { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
    enum VerticalAlignment { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };

    CCLabelTTF() = default;
    ~CCLabelTTF() override = default;

    // Zero dimensions, centred, top.
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize);
    // Null when the sprite cannot initialise.
    static CCLabelTTF* create(const char* text, const char* fontName, const CCSize2D& dimensions,
                              int horizontalAlignment, int verticalAlignment, float fontSize);
    static CCLabelTTF* create();

    // An empty "Helvetica" label of size 12, left and top.
    bool init() override;
    // Dimensions are the box in points the text is laid out in; zero means as large as the text.
    // An empty text renders nothing: the label has no texture and a zero size until text is set.
    bool initWithText(const char* text, const char* fontName, const CCSize2D& dimensions, int horizontalAlignment,
                      int verticalAlignment, float fontSize);

    void setString(const char* text) override;
    const char* getString() const override;
    float getFontSize() const { return m_fontSize; }
    void setFontSize(float size);
    const char* getFontName() const { return m_fontName.c_str(); }
    void setFontName(const char* name);
    const CCSize2D& getDimensions() const { return m_dimensions; }
    int getHorizontalAlignment() const { return m_horizontalAlignment; }
    int getVerticalAlignment() const { return m_verticalAlignment; }
    // How many textures the label has rendered (for tests and tools).
    unsigned getRenderCount() const { return m_renderCount; }

    // Makes the director's statistics labels system-font labels.
    static void installStatisticsLabels();

protected:
    // A new texture from the text at the content scale; a failed rendering leaves an empty one.
    void renderText();

    CCSize2D m_dimensions;
    int m_horizontalAlignment = kAlignCenter;
    int m_verticalAlignment = kAlignTop;
    std::string m_fontName;
    float m_fontSize = 0.0f;
    std::string m_text;
    unsigned m_renderCount = 0;
};

} // namespace engine
