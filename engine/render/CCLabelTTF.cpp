/*
 * Renders a whole string into one texture and shows it as a sprite. The setters compare the new
 * value with the stored one first; a change leads to renderText, which builds a texture from the
 * stored text, font, size and box and swaps it in. A static object also registers these labels
 * with the director for its statistics.
 */
#include "engine/render/CCLabelTTF.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {

CCNode* makeStatisticsLabel(const char* text, const char* fontName, float fontSize)
{
    return CCLabelTTF::create(text, fontName, fontSize);
}

// The director shows its statistics with system-font labels wherever this label is linked in.
struct StatisticsLabelRegistrar {
    // Runs during static initialisation, so the program need not call installStatisticsLabels
    // itself.
    StatisticsLabelRegistrar() { CCLabelTTF::installStatisticsLabels(); }
} g_statisticsLabelRegistrar;

} // namespace

void CCLabelTTF::installStatisticsLabels() { CCDirector::setStatisticsLabelFactory(&makeStatisticsLabel); }

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize)
{
    return create(text, fontName, CCSize2D(), kAlignCenter, kAlignTop, fontSize);
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, const CCSize2D& dimensions,
                               int horizontalAlignment, int verticalAlignment, float fontSize)
{
    auto* label = new CCLabelTTF();
    bool ok = label->initWithText(text, fontName, dimensions, horizontalAlignment, verticalAlignment, fontSize);
    return finishCreate(label, ok);
}

CCLabelTTF* CCLabelTTF::create()
{
    auto* label = new CCLabelTTF();
    return finishCreate(label, label->init());
}

bool CCLabelTTF::init() { return initWithText("", "Helvetica", CCSize2D(), kAlignLeft, kAlignTop, 12.0f); }

bool CCLabelTTF::initWithText(const char* text, const char* fontName, const CCSize2D& dimensions,
                              int horizontalAlignment, int verticalAlignment, float fontSize)
{
    if (!CCSprite::init()) return false;
    setShaderProgram(CCShaderCache::instance()->getProgram(kShaderPositionTextureColor));
    m_dimensions = dimensions;
    m_horizontalAlignment = horizontalAlignment;
    m_verticalAlignment = verticalAlignment;
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    // Comes last because rendering reads the font, size, box and alignment stored above.
    setString(text);
    return true;
}

void CCLabelTTF::setString(const char* text)
{
    const char* value = text ? text : "";
    // A new label already holds empty text, so initialising it with null or "" stops here without
    // rendering.
    if (m_text == value) return;
    m_text = value;
    renderText();
}

const char* CCLabelTTF::getString() const { return m_text.c_str(); }

void CCLabelTTF::setFontSize(float size)
{
    if (size == m_fontSize) return;
    m_fontSize = size;
    // With empty text the size is just stored, and the next setString renders with it.
    if (!m_text.empty()) renderText();
}

void CCLabelTTF::setFontName(const char* name)
{
    const char* value = name ? name : "";
    if (m_fontName == value) return;
    m_fontName = value;
    if (!m_text.empty()) renderText();
}

// Renders at the content scale and shows the result in points: size 12 at scale 2 is drawn at 24,
// and sizeInPoints gives the sprite's size. The count goes up even when rendering fails.
void CCLabelTTF::renderText()
{
    const float scale = CCDirector::instance()->getContentScaleFactor();
    auto* texture = new CCTexture2D();
    // A failed rendering is not reported: the label shows the empty texture.
    texture->initFromText(m_text.c_str(), m_fontName.c_str(), m_dimensions * scale, m_horizontalAlignment,
                          m_verticalAlignment, m_fontSize * scale);
    const CCSize2D size = texture->sizeInPoints();
    setTexture(texture);
    texture->release();
    setTextureRect(CCRect2D(0.0f, 0.0f, size.width, size.height));
    ++m_renderCount;
}

} // namespace engine
