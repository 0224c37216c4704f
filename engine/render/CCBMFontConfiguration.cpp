/*
 * Turns the lines of a font description into glyph, kerning and metric values and keeps the
 * results for reuse. loadFontConfiguration tries the cache first and on a miss goes through
 * create, parseFile and parseText, which picks a branch by how a line starts and reads its fields
 * by key. Parsing does not clear the tables, so a second parse on the same object merges into the
 * first.
 */
#include "engine/render/CCBMFontConfiguration.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"

namespace engine {

namespace {

CCDictionary* g_fontCache = nullptr;

// The text after "key=" up to the next space, found where the key starts a word; null when the
// line does not have the key (the field then keeps its value).
const char* fieldValue(const std::string& line, const char* key, std::string& out) {
    const size_t keyLength = std::strlen(key);
    size_t at = 0;
    while ((at = line.find(key, at)) != std::string::npos) {
        // Requiring a word start keeps a short key from matching the tail of a longer one: "x=" is
        // passed over in "max=10" and the search goes on behind it.
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
            const size_t start = at + keyLength;
            const size_t end = line.find(' ', start);
            out = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            return out.c_str();
        }
        at += keyLength;
    }
    return nullptr;
}

long longField(const std::string& line, const char* key, long fallback) {
    std::string text;
    return fieldValue(line, key, text) ? std::strtol(text.c_str(), nullptr, 10) : fallback;
}

float floatField(const std::string& line, const char* key) {
    std::string text;
    return fieldValue(line, key, text) ? static_cast<float>(std::atof(text.c_str())) : 0.0f;
}

// "%hd": the low 16 bits of the number.
int16_t shortField(const std::string& line, const char* key) {
    // 65533 and -3 both end as 0xFFFD, which is -3; 70000 wraps to 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(longField(line, key, 0)) & 0xFFFFu));
}

int32_t intField(const std::string& line, const char* key) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(longField(line, key, 0))));
}

bool startsWith(const std::string& line, const char* prefix) { return line.compare(0, std::strlen(prefix), prefix) == 0; }

} // namespace

CCBMFontConfiguration* CCBMFontConfiguration::create(const std::string& fontFile) {
    auto* configuration = new CCBMFontConfiguration();
    // Only a parsed object enters the autorelease pool, so the failed one can be deleted directly
    // without a second release later.
    if (configuration->parseFile(fontFile)) {
        configuration->autorelease();
        return configuration;
    }
    delete configuration;
    return nullptr;
}

bool CCBMFontConfiguration::parseFile(const std::string& fontFile) {
    const std::string path = CCFileUtils::instance()->resolvePath(fontFile);
    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::instance()->readWholeFile(path, "rb", &size);
    if (!bytes) {
        CCLog("Engine: bitmap font %s cannot be read", fontFile.c_str());
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    // The resolved path goes in, not the name asked for, so the page image is named beside the
    // file actually read.
    parseText(text, path);
    return true;
}

void CCBMFontConfiguration::parseText(const std::string& text, const std::string& fontFile) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Moved on before any branch runs, so the continue below cannot repeat the same line. For
        // a last line without a newline this passes text.size() and ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        if (startsWith(line, "info face")) {
            std::string value;
            if (fieldValue(line, "padding=", value)) {
                // "1,2,3,4" gives top 1, right 2, bottom 3, left 4. Sides not reached stay 0:
                // "5,6" leaves bottom and left at 0.
                int v[4] = {0, 0, 0, 0};
                const char* p = value.c_str();
                for (int k = 0; k < 4 && *p; ++k) {
                    char* next = nullptr;
                    v[k] = static_cast<int>(std::strtol(p, &next, 10));
                    if (next == p) break;
                    p = *next == ',' ? next + 1 : next;
                }
                m_padding.top = v[0];
                m_padding.right = v[1];
                m_padding.bottom = v[2];
                m_padding.left = v[3];
            }
        } else if (startsWith(line, "common lineHeight")) {
            m_lineHeight = intField(line, "lineHeight=");
        } else if (startsWith(line, "page id")) {
            const size_t open = line.find('"');
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos) {
                CCLog("Engine: bitmap font %s names no page image", fontFile.c_str());
                continue;
            }
            m_pageFile = CCFileUtils::instance()->pathBesideFile(line.substr(open + 1, close - open - 1), fontFile);
        } else if (startsWith(line, "chars c")) {
            // the character count: not needed
        } else if (startsWith(line, "char")) {
            // The "chars c" test has to come before this one: "chars count=95" also starts with
            // "char" and would store a glyph 0 with an empty rectangle.
            CCBMFontGlyph g;
            g.charId = static_cast<uint32_t>(static_cast<unsigned long>(longField(line, "id=", 0)));
            g.rect = CCRect2D(floatField(line, "x="), floatField(line, "y="), floatField(line, "width="),
                              floatField(line, "height="));
            g.xOffset = shortField(line, "xoffset=");
            g.yOffset = shortField(line, "yoffset=");
            g.xAdvance = shortField(line, "xadvance=");
            m_glyphs[g.charId] = g;
            m_characterSet.insert(g.charId);
        } else if (startsWith(line, "kerning first")) {
            const uint32_t first = static_cast<uint32_t>(intField(line, "first="));
            const uint32_t second = static_cast<uint32_t>(intField(line, "second="));
            m_kerning[kerningKey(first, second)] = intField(line, "amount=");
        }
    }
}

const CCBMFontGlyph* CCBMFontConfiguration::glyph(uint32_t charId) const {
    auto it = m_glyphs.find(charId);
    // The pointer goes into the map's own storage: adding glyphs does not move it, but it lasts no
    // longer than the configuration.
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int32_t CCBMFontConfiguration::kerningKey(uint32_t first, uint32_t second) {
    // The pair 65, 86 packs to 65 * 65536 + 86 = 4259926. Each id has 16 bits, so pairs are told
    // apart only for ids up to 65535.
    return static_cast<int32_t>((first << 16) | (second & 0xFFFFu));
}

int32_t CCBMFontConfiguration::kerningAmount(uint32_t first, uint32_t second) const {
    if (m_kerning.empty()) return 0;
    auto it = m_kerning.find(kerningKey(first, second));
    return it == m_kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* loadFontConfiguration(const std::string& fontFile) {
    if (!g_fontCache) g_fontCache = new CCDictionary();
    // The key is the name as passed, before path resolution. Failed loads are not stored, so a
    // later call tries the file again. The caller gets no reference of its own and must retain the
    // result to keep it past a purge.
    if (auto* cached = dynamic_cast<CCBMFontConfiguration*>(g_fontCache->objectForKey(fontFile))) return cached;
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(fontFile);
    if (configuration) g_fontCache->setObject(configuration, fontFile);
    return configuration;
}

void purgeBitmapFontCache() {
    if (!g_fontCache) return;
    g_fontCache->removeAllObjects();
    g_fontCache->release();
    g_fontCache = nullptr;
}

} // namespace engine
