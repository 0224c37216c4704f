// A parsed bitmap-font description (the text format with "info face", "common lineHeight",
// "page id", "char" and "kerning first" lines): one page image, a glyph per character and kerning
// pairs. Configurations are shared through a process-wide cache keyed by the file name.
// Main thread only.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

struct CCBMFontGlyph {
    uint32_t charId = 0;
    CCRect2D rect;  // in the page image, pixels, origin top-left
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct CCBMFontPadding {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CCBMFontConfiguration : public CCObject {
public:
    // Null when the file cannot be read.
    static CCBMFontConfiguration* create(const std::string& fontFile);

    // False when the file cannot be read; a line missing one of its keys keeps that value at 0.
    bool parseFile(const std::string& fontFile);
    // The same over text already in memory; the page image is named beside fontFile.
    void parseText(const std::string& text, const std::string& fontFile);

    // Null when the font has no such character.
    const CCBMFontGlyph* glyph(uint32_t charId) const;
    // 0 when there is no such pair.
    int32_t kerningAmount(uint32_t first, uint32_t second) const;
    static int32_t kerningKey(uint32_t first, uint32_t second);

    int32_t lineHeight() const { return m_lineHeight; }
    const CCBMFontPadding& padding() const { return m_padding; }
    const std::string& pageFile() const { return m_pageFile; }
    const std::set<uint32_t>& characterSet() const { return m_characterSet; }
    size_t kerningCount() const { return m_kerning.size(); }

private:
    std::unordered_map<uint32_t, CCBMFontGlyph> m_glyphs;
    int32_t m_lineHeight = 0;
    CCBMFontPadding m_padding;
    std::string m_pageFile;
    std::unordered_map<int32_t, int32_t> m_kerning;
    std::set<uint32_t> m_characterSet;
};

// The configuration cached under the name, or a new one stored there; null when it cannot be read.
CCBMFontConfiguration* loadFontConfiguration(const std::string& fontFile);
// Empties and releases the cache.
void purgeBitmapFontCache();

} // namespace engine
