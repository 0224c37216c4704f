/*
 * Turns UTF-8 text into positioned glyph sprites. The source text is kept apart from the laid-out
 * text: setString stores the former, then relayout copies it into m_units, builds the sprites,
 * measures them to insert line feeds, builds again and shifts lines for alignment. Layout setters
 * store their value and start over from the source text, so breaks made for an earlier width do
 * not pile up. Colour and opacity skip the layout and go straight to the child sprites.
 */
#include "engine/render/CCLabelBMFont.h"

#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "engine/render/CCUnicode.h"

namespace engine {

namespace {

constexpr uint16_t kLineFeed = 10;

// Null text counts as empty. The array from utf8ToUtf16 belongs to this function, which copies it
// up to its terminator and deletes it.
std::vector<uint16_t> unitsOf(const char* text) {
    int count = 0;
    uint16_t* units = utf8ToUtf16(text ? text : "", &count);
    std::vector<uint16_t> out;
    if (units) out.assign(units, units + utf16Length(units));
    delete[] units;
    return out;
}

} // namespace

CCLabelBMFont* CCLabelBMFont::createFromFont(const char* text, const std::string& fontFile) {
    return create(text, fontFile, -1.0f, kAlignmentLeft, kPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const std::string& fontFile, float maxWidth, int alignment,
                                     const CCPoint2D& imageOffset) {
    auto* label = new CCLabelBMFont();
    if (label->initWithText(text, fontFile, maxWidth, alignment, imageOffset)) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}

CCLabelBMFont::~CCLabelBMFont() { CC_SAFE_RELEASE(m_configuration); }

bool CCLabelBMFont::init() { return initWithText(nullptr, std::string(), -1.0f, kAlignmentLeft, kPointZero); }

// Fails when the font configuration does not load or the batch node cannot initialise. A page
// image that does not load is only logged: an empty texture takes its place and the text is still
// laid out.
bool CCLabelBMFont::initWithText(const char* text, const std::string& fontFile, float maxWidth, int alignment,
                                 const CCPoint2D& imageOffset) {
    CCTexture2D* texture = nullptr;
    bool ownTexture = false;
    if (!fontFile.empty()) {
        CCBMFontConfiguration* configuration = loadFontConfiguration(fontFile);
        if (!configuration) return false;
        // Retaining before releasing keeps the configuration alive when the label is initialised
        // again with the same one.
        CC_SAFE_RETAIN(configuration);
        CC_SAFE_RELEASE(m_configuration);
        m_configuration = configuration;
        m_fontFile = fontFile;
        texture = CCTextureCache::instance()->loadTexture(configuration->pageFile());
        if (!texture) CCLog("Engine: page image %s of bitmap font %s does not load", configuration->pageFile().c_str(),
                            fontFile.c_str());
    }
    if (!texture) {
        texture = new CCTexture2D();
        ownTexture = true;
    }
    if (!text) text = "";
    const bool ok = initWithTexture(texture, static_cast<unsigned>(std::char_traits<char>::length(text)));
    if (ownTexture) texture->release();
    if (!ok) return false;

    m_maxWidth = maxWidth;
    m_alignment = alignment;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kColorWhite;
    m_cascadeOpacity = m_cascadeColor = true;
    setContentSize(kSizeZero);
    m_opacityModifiesRGB = getTexture() && getTexture()->isPremultiplied();
    // Calls the base version because the override would run relayout before the text is set.
    CCNode::setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    m_imageOffset = imageOffset;
    setString(text, true);
    return true;
}

void CCLabelBMFont::setString(const char* text) { setString(text, true); }

// With relayout false the units go to m_units alone: getString still returns the earlier text, and
// the next relayout brings that text back.
void CCLabelBMFont::setString(const char* text, bool relayout) {
    if (!text) text = "";
    if (relayout) m_initialText = text;
    setUnits(unitsOf(text), relayout);
}

const char* CCLabelBMFont::getString() const { return m_initialText.c_str(); }

void CCLabelBMFont::setCString(const char* text) { setString(text); }

// With relayout true only the source units change here; m_units follows when relayout calls back
// with false, which also ends the recursion. Children are hidden first because buildGlyphs shows
// again just those it uses, so leftovers of a longer text stay out of sight.
void CCLabelBMFont::setUnits(const std::vector<uint16_t>& units, bool relayout) {
    if (relayout) m_initialUnits = units;
    else m_units = units;
    if (CCArray* children = getChildren())
        for (CCObject* child : *children) static_cast<CCNode*>(child)->setVisible(false);
    buildGlyphs();
    if (relayout) this->relayout();
}

int32_t CCLabelBMFont::kerningBetween(uint16_t first, uint16_t second) const {
    return m_configuration ? m_configuration->kerningAmount(first, second) : 0;
}

// Tags are signed 32-bit, so a larger index has no sprite. The result can be a hidden leftover, so
// code that measures also checks isVisible.
CCSprite* CCLabelBMFont::glyphSprite(uint32_t index) const {
    if (index > 0x7FFFFFFFu) return nullptr;
    return dynamic_cast<CCSprite*>(findChildByTag(static_cast<int32_t>(index)));
}

// Works in font pixels with y pointing up and divides by the content scale to store points. A
// character without a glyph gets no sprite and no advance but still uses up its index, so tags
// match positions in m_units.
void CCLabelBMFont::buildGlyphs() {
    const size_t n = m_units.size();
    if (n == 0 || !m_configuration) return;
    const float scale = contentScaleFactor();
    const int32_t lineHeight = m_configuration->lineHeight();
    int lines = 1;
    // The last unit is left out, so a trailing line feed adds no line to the height.
    for (size_t i = 0; i + 1 < n; ++i)
        if (m_units[i] == kLineFeed) ++lines;
    const float totalHeight = static_cast<float>(lineHeight) * lines;
    // Bottom of the top line: three lines of 20 pixels total 60 and start at 40.
    float y = static_cast<float>(lineHeight) * lines - static_cast<float>(lineHeight);
    float x = 0.0f, longest = 0.0f;
    uint16_t previous = 0xFFFF;
    const CCBMFontGlyph* last = nullptr;

    for (size_t i = 0; i < n; ++i) {
        const uint16_t c = m_units[i];
        if (c == kLineFeed) {
            x = 0.0f;
            y -= static_cast<float>(lineHeight);
            continue;
        }
        const CCBMFontGlyph* g = m_configuration->glyph(c);
        if (!g) continue;
        const int32_t kern = kerningBetween(previous, c);
        CCRect2D rect(g->rect.origin.x / scale + m_imageOffset.x, g->rect.origin.y / scale + m_imageOffset.y,
                      g->rect.size.width / scale, g->rect.size.height / scale);
        // A sprite is reused by index whatever character it showed before; the texture rect and
        // position are set again below for old and new sprites alike.
        CCSprite* sprite = glyphSprite(static_cast<uint32_t>(i));
        if (sprite) {
            sprite->setVisible(true);
        } else {
            sprite = new CCSprite();
            sprite->initFromTexture(getTexture(), rect);
            addChild(sprite, static_cast<int32_t>(i), static_cast<int32_t>(i));
            sprite->release();
            sprite->setOpacityModifiesRGB(m_opacityModifiesRGB);
            sprite->updateDisplayedColor(m_displayedColor);
            sprite->updateDisplayedOpacity(m_displayedOpacity);
        }
        sprite->setTextureRect(rect, false, rect.size);
        // Positions are sprite centres. With x 0, xOffset 1, width 10 and no kerning, px is 6.
        // With y 20, lineHeight 20, yOffset 4 and height 12 at scale 1, py is 30, so the glyph's
        // top edge at 36 lies 4 below the line's top at 40.
        const float px = x + g->xOffset + g->rect.size.width * 0.5f + static_cast<float>(kern);
        const float py = y + static_cast<float>(lineHeight - g->yOffset) - rect.size.height * 0.5f * scale;
        sprite->setPosition(CCPoint2D(px / scale, py / scale));
        x += static_cast<float>(g->xAdvance + kern);
        previous = c;
        longest = std::max(longest, x);
        last = g;
    }
    float width = longest;
    // A final glyph wider than its advance would stick out, so the excess is added: width 10 and
    // advance 8 add 2 pixels.
    if (last && last->xAdvance < last->rect.size.width) width += last->rect.size.width - last->xAdvance;
    setContentSize(CCSize2D(width / scale, totalHeight / scale));
}

// The order matters: breakLines measures sprites placed by the unbroken layout, and alignLines
// needs the final positions and content size. Left alignment needs no pass because lines already
// start at x 0.
void CCLabelBMFont::relayout() {
    setUnits(m_initialUnits, false);
    if (m_maxWidth > 0.0f) breakLines();
    if (m_alignment != kAlignmentLeft) alignLines();
}

// Reads positions from the unbroken layout and collects the new text in result, holding the
// current word back until it is known where it goes. Widths include the label's x scale, so
// m_maxWidth limits the scaled text. With a maximum of 50 and glyphs 10 wide, "aaa bbb" overflows
// at the second b, whose right edge is 60, and becomes the lines "aaa" and "bbb".
void CCLabelBMFont::breakLines() {
    const float sx = getScaleX();
    auto left = [sx](CCSprite* s) {
        return s->getPositionX() * sx - s->getContentSize().width * sx * s->getAnchorPoint().x;
    };
    auto right = [sx](CCSprite* s) {
        return s->getPositionX() * sx + s->getContentSize().width * sx * s->getAnchorPoint().x;
    };
    std::vector<uint16_t> result, word;
    bool wordOpen = false, lineOpen = false;
    float startOfWord = -1.0f, startOfLine = -1.0f;
    size_t lineOpenedAt = 0;  // the glyph that opened the current line
    const size_t n = m_units.size();
    for (size_t i = 0; i < n; ++i) {
        const uint16_t c = m_units[i];
        if (c == kLineFeed) {
            trimTrailingSpace(word);
            word.push_back(kLineFeed);
            result.insert(result.end(), word.begin(), word.end());
            word.clear();
            wordOpen = lineOpen = false;
            continue;
        }
        CCSprite* s = glyphSprite(static_cast<uint32_t>(i));
        const bool drawn = s && s->isVisible();
        if (isUnicodeSpace(c)) {
            word.push_back(c);
            result.insert(result.end(), word.begin(), word.end());
            word.clear();
            wordOpen = false;
            continue;
        }
        if (!drawn) {
            // A character the font lacks takes no room; it stays in the text.
            word.push_back(c);
            continue;
        }
        if (!wordOpen) {
            startOfWord = left(s);
            wordOpen = true;
        }
        if (!lineOpen) {
            startOfLine = startOfWord;
            lineOpen = true;
            lineOpenedAt = i;
        }
        if (right(s) - startOfLine > m_maxWidth) {
            if (!m_breakWithoutSpaces) {
                word.push_back(c);
                if (lastIndexNotEqual(result, 0x20) >= 0) trimTrailingSpace(result);
                else result.clear();
                if (!result.empty()) result.push_back(kLineFeed);
                // The word stays open, so the next glyph measures the new line from the start of
                // the moved word, not from itself.
                lineOpen = false;
            } else if (lineOpenedAt == i) {
                // A glyph wider than the whole line cannot move to a line of its own any
                // better: breaking before it again and again would never end.
                word.push_back(c);
            } else {
                trimTrailingSpace(word);
                word.push_back(kLineFeed);
                result.insert(result.end(), word.begin(), word.end());
                word.clear();
                wordOpen = lineOpen = false;
                // The line was opened by an earlier glyph, so i is at least 1 and the decrement
                // cannot wrap.
                --i;  // this glyph starts the new line
            }
            continue;
        }
        word.push_back(c);
    }
    result.insert(result.end(), word.begin(), word.end());
    setUnits(result, false);
}

void CCLabelBMFont::alignLines() {
    const float labelWidth = getContentSize().width;
    const size_t n = m_units.size();
    size_t lineStart = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && m_units[i] != kLineFeed) continue;
        // The line's last drawn glyph; trailing characters the font lacks have none.
        CCSprite* last = nullptr;
        for (size_t j = i; j > lineStart && !last; --j) {
            CCSprite* s = glyphSprite(static_cast<uint32_t>(j - 1));
            if (s && s->isVisible()) last = s;
        }
        if (last) {
            const float lineWidth = last->getPositionX() + last->getContentSize().width / 2.0f;
            float shift = 0.0f;
            if (m_alignment == kAlignmentRight) shift = labelWidth - lineWidth;
            else if (m_alignment == kAlignmentCenter) shift = labelWidth / 2.0f - lineWidth / 2.0f;
            if (shift != 0.0f) {
                for (size_t j = lineStart; j < i; ++j) {
                    CCSprite* s = glyphSprite(static_cast<uint32_t>(j));
                    if (s) s->setPosition(CCPoint2D(s->getPositionX() + shift, s->getPositionY()));
                }
            }
        }
        lineStart = i + 1;
    }
}

void CCLabelBMFont::setAlignment(int alignment) {
    m_alignment = alignment;
    relayout();
}

// Zero or a negative width turns line breaking off.
void CCLabelBMFont::setMaxWidth(float width) {
    m_maxWidth = width;
    relayout();
}

void CCLabelBMFont::setBreakWithoutSpaces(bool breakWithoutSpaces) {
    m_breakWithoutSpaces = breakWithoutSpaces;
    relayout();
}

void CCLabelBMFont::setScaleX(float s) {
    CCNode::setScaleX(s);
    relayout();
}

void CCLabelBMFont::setScaleY(float s) {
    CCNode::setScaleY(s);
    relayout();
}

void CCLabelBMFont::setScale(float s) {
    CCNode::setScale(s);
    relayout();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint2D& anchor) {
    if (anchor.equals(getAnchorPoint())) return;
    CCNode::setAnchorPoint(anchor);
    relayout();
}

void CCLabelBMFont::setOpacityModifiesRGB(bool modifies) {
    m_opacityModifiesRGB = modifies;
    if (CCArray* children = getChildren())
        for (CCObject* child : *children)
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacityModifiesRGB(modifies);
}

void CCLabelBMFont::setColor(const CCColorRGB8& color) {
    m_realColor = m_displayedColor = color;
    if (m_cascadeColor) updateDisplayedColor(parentCascadeColor(getParent()));
}

// Starts from m_realColor, not from the last displayed colour, so repeated parent updates do not
// compound.
void CCLabelBMFont::updateDisplayedColor(const CCColorRGB8& p) {
    m_displayedColor = cascadeColor(m_realColor, p);
    passColorToChildren(getChildren(), m_displayedColor);
}

void CCLabelBMFont::setOpacity(uint8_t opacity) {
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacity) updateDisplayedOpacity(parentCascadeOpacity(getParent()));
}

void CCLabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = cascadeChannel(m_realOpacity, parentOpacity);
    passOpacityToChildren(getChildren(), m_displayedOpacity);
}

} // namespace engine
