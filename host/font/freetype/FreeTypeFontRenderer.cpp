/*
 * Turns a font name into a file through fontconfig, opens it with FreeType, and lays out text for
 * both measuring and drawing. Measure and draw each start with faceFor, which resolves, opens and
 * sizes the face, then pass it to layout, so both break lines the same way. Name lookups and
 * opened faces are cached for the renderer's lifetime. Widths and pen positions are in 26.6 fixed
 * point, 64 units to a pixel, while rows are in whole pixels.
 */
#include "host/font/freetype/FreeTypeFontRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

// Used for an empty name, which is also how faceFor asks for the fallback.
constexpr const char* kSystemFamily = "DejaVu Sans";

bool isReadableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lower(std::string s)
{
    // The cast matters because std::tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& haystack, const char* needle) { return haystack.find(needle) != std::string::npos; }

// The last path component without its extension.
std::string baseName(const std::string& name)
{
    // "fonts/Arial-Bold.ttf" becomes "Arial-Bold"; a dot in first place is kept as part of the
    // name.
    std::string base = name;
    size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    return base;
}

struct Pinned {
    const char* prefix; // lower case
    const char* family;
};
// Matched against the start of the lower-case name, so "helveticaneue-bold" is caught by
// "helvetica"; its weight is read separately from the full name.
constexpr Pinned kPinned[] = {
    {"helvetica", "DejaVu Sans"},   {"arial", "DejaVu Sans"},        {"verdana", "DejaVu Sans"},
    {"americantypewriter", "DejaVu Serif"}, {"times", "DejaVu Serif"}, {"georgia", "DejaVu Serif"},
    {"courier", "DejaVu Sans Mono"}, {"menlo", "DejaVu Sans Mono"},
};

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on at the next byte.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        uint32_t cp;
        size_t len;
        // The lead byte gives the length and the top bits, and each continuation byte adds six
        // more. For C3 A9, 3 shifted by six is 192, plus 41 gives 233, U+00E9.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // A sequence cut off by the end of the text is treated as malformed, which also keeps the
        // loop below from reading past it.
        if (i + len > n) { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Returns the advance in 26.6 units, or 0 if the glyph cannot be loaded; draw likewise leaves the
// pen where it is for such a glyph.
long advanceOf(FT_Face face, uint32_t cp, FT_UInt* glyphOut)
{
    FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (glyphOut) *glyphOut = glyph;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return 0;
    return face->glyph->advance.x;
}

long kerning(FT_Face face, FT_UInt left, FT_UInt right)
{
    // Index 0 means either the start of a line or a character the font lacks; neither is kerned.
    if (!left || !right || !FT_HAS_KERNING(face)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return k.x;
}

// Rounds up to whole pixels: a height of 1190 units is 18.6 pixels and becomes 19.
long lineHeightOf(FT_Face face) { return static_cast<long>(std::ceil(face->size->metrics.height / 64.0)); }

} // namespace

// Neither failure is fatal: without FreeType faceFor returns null, and without fontconfig only
// fonts given by path can be resolved.
FreeTypeFontRenderer::FreeTypeFontRenderer()
{
    if (FT_Init_FreeType(&m_library) != 0) {
        std::fprintf(stderr, "font: FreeType could not be initialised; text will not be drawn\n");
        m_library = nullptr;
    }
    m_fontconfigReady = FcInit() == FcTrue;
}

FreeTypeFontRenderer::~FreeTypeFontRenderer()
{
    // Faces belong to the library and must be released before it. Null entries are remembered
    // failures.
    for (auto& entry : m_faces)
        if (entry.second) FT_Done_Face(entry.second);
    if (m_library) FT_Done_FreeType(m_library);
    if (m_fontconfigReady) FcFini();
}

// Returns the file path and sets the face index within that file. An empty path means nothing was
// found, and that answer is cached as well.
std::string FreeTypeFontRenderer::resolve(const std::string& fontName, int* index)
{
    *index = 0;
    auto cached = m_resolved.find(fontName);
    if (cached != m_resolved.end()) {
        *index = cached->second.second;
        return cached->second.first;
    }
    std::string path;
    // A path that cannot be read is not an error: its base name is looked up as a family instead.
    if (fontName.find('/') != std::string::npos && isReadableFile(fontName)) {
        path = fontName; // a font file given by path is used as it is
    } else if (m_fontconfigReady) {
        std::string base = baseName(fontName);
        std::string key = lower(base);
        std::string family = base.empty() ? kSystemFamily : base;
        for (const Pinned& p : kPinned)
            if (key.compare(0, std::char_traits<char>::length(p.prefix), p.prefix) == 0) family = p.family;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (contains(key, "bold")) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
        if (contains(key, "italic") || contains(key, "oblique")) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
        if (contains(key, "condensed")) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
        // Fontconfig needs both substitutions before matching; they apply the configured aliases
        // and fill in unset properties.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to the match, so it is copied into path before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            int faceIndex = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) == FcResultMatch) *index = faceIndex;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    m_resolved[fontName] = {path, *index};
    return path;
}

FT_Face FreeTypeFontRenderer::openFile(const std::string& path, int index)
{
    auto key = std::make_pair(path, index);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path.c_str(), index, &face) != 0) {
        std::fprintf(stderr, "font: '%s' is not a font FreeType can read\n", path.c_str());
        face = nullptr;
    }
    // Failures are stored as null, so an unreadable file is tried and logged only once.
    m_faces[key] = face;
    return face;
}

// Returns a face set to the asked size, or null. Faces are shared between sizes, so the size is
// set on each call, and a later call for the same file changes the size of a face obtained
// earlier.
FT_Face FreeTypeFontRenderer::faceFor(const std::string& fontName, float pixelSize)
{
    // The negated comparison also rejects NaN.
    if (!m_library || !(pixelSize > 0.0f) || pixelSize > 4096.0f) return nullptr;
    int index = 0;
    std::string path = resolve(fontName, &index);
    FT_Face face = path.empty() ? nullptr : openFile(path, index);
    if (!face && !fontName.empty()) {
        // The named font is unusable: the system font of that size instead.
        path = resolve("", &index);
        face = path.empty() ? nullptr : openFile(path, index);
    }
    if (!face) return nullptr;
    // At 72 dpi a point equals a pixel, so 12.5 pixels is passed as 800 units. The width of 0
    // means the same as the height.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * 64.0f), 72, 72) != 0) return nullptr;
    return face;
}

std::string FreeTypeFontRenderer::fontFileFor(const std::string& fontName)
{
    int index = 0;
    return resolve(fontName, &index);
}

bool FreeTypeFontRenderer::hasFont(const std::string& fontName) { return faceFor(fontName, 12.0f) != nullptr; }

// Returns one list of rows per paragraph, with maxWidth in 26.6 units and 0 for no limit. Each
// paragraph has at least one row, so empty text gives one empty row and "a\n" gives two
// paragraphs. The face must already have its size set.
std::vector<std::vector<FreeTypeFontRenderer::Line>> FreeTypeFontRenderer::layout(FT_Face face, const std::string& text,
                                                                                  long maxWidth)
{
    std::vector<std::vector<Line>> paragraphs;
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<uint32_t> paragraph;
    auto wrap = [&](const std::vector<uint32_t>& para, std::vector<Line>& lines) {
        Line line;
        FT_UInt previous = 0;
        long lastSpace = -1;      // index in line.codepoints of the last space
        long widthAtSpace = 0;    // line width before that space
        for (uint32_t cp : para) {
            FT_UInt glyph = 0;
            long adv = advanceOf(face, cp, &glyph);
            long add = adv + kerning(face, previous, glyph);
            // A space never causes a break, so trailing spaces may run past the limit. A row that
            // is still empty takes its glyph however wide, since breaking there would only add
            // empty rows.
            if (maxWidth > 0 && line.width + add > maxWidth && !line.codepoints.empty() && cp != ' ') {
                Line next;
                // With 10-pixel glyphs and a limit of 45, "ab cd" overflows at "d": the row is cut
                // to "ab", width 20, and "c" moves to the next row, where "d" joins it.
                if (lastSpace >= 0) {
                    // Break at the last space: the space itself is dropped.
                    next.codepoints.assign(line.codepoints.begin() + lastSpace + 1, line.codepoints.end());
                    line.codepoints.resize(static_cast<size_t>(lastSpace));
                    line.width = widthAtSpace;
                    FT_UInt prev = 0;
                    // The moved part is measured anew because its first glyph no longer has a left
                    // neighbour to kern with.
                    for (uint32_t c : next.codepoints) {
                        FT_UInt g = 0;
                        long a = advanceOf(face, c, &g);
                        next.width += a + kerning(face, prev, g);
                        prev = g;
                    }
                    previous = prev;
                } else {
                    // With no space to break at, the word is split before the current glyph, which
                    // starts the next row unkerned.
                    previous = 0;
                }
                lines.push_back(std::move(line));
                line = std::move(next);
                lastSpace = -1;
                // The glyph's left neighbour may have changed, so its kerning is worked out again.
                add = adv + kerning(face, previous, glyph);
            }
            if (cp == ' ') {
                // In a run of spaces the last one wins; the earlier ones stay on the row and count
                // in its width.
                lastSpace = static_cast<long>(line.codepoints.size());
                widthAtSpace = line.width;
            }
            line.codepoints.push_back(cp);
            line.width += add;
            previous = glyph;
        }
        lines.push_back(std::move(line));
    };
    for (uint32_t cp : cps) {
        // Carriage returns are dropped, so "\r\n" makes a single break.
        if (cp == '\n') {
            paragraphs.emplace_back();
            wrap(paragraph, paragraphs.back());
            paragraph.clear();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    paragraphs.emplace_back();
    wrap(paragraph, paragraphs.back());
    return paragraphs;
}

bool FreeTypeFontRenderer::measure(const std::string& text, const std::string& fontName, float pixelSize,
                                   uint32_t maxWidth, uint32_t maxHeight, TextSize& out)
{
    // Cleared first, so a failed call leaves a zero size.
    out = TextSize();
    FT_Face face = faceFor(fontName, pixelSize);
    if (!face) return false;
    const long lineHeight = lineHeightOf(face);
    long widest = 0;
    uint64_t height = 0;
    for (const auto& para : layout(face, text, static_cast<long>(maxWidth) * 64)) {
        uint64_t rows = para.size();
        // The limit applies to each paragraph separately and leaves at least one row. With
        // 19-pixel rows, a maxHeight of 50 keeps 2 rows and one of 10 still keeps 1.
        if (maxHeight > 0 && lineHeight > 0)
            rows = std::max<uint64_t>(1, std::min<uint64_t>(rows, maxHeight / static_cast<uint64_t>(lineHeight)));
        for (size_t i = 0; i < rows; ++i) widest = std::max(widest, para[i].width);
        height += rows * static_cast<uint64_t>(lineHeight);
    }
    // Rounds up so that a partly covered pixel is included: 641 units become 11 pixels.
    out.width = static_cast<uint32_t>((widest + 63) / 64);
    out.height = static_cast<uint32_t>(std::min<uint64_t>(height, 0xFFFFFFFFu));
    return true;
}

bool FreeTypeFontRenderer::draw(const std::string& text, const std::string& fontName, float pixelSize, TextAlign align,
                                int yOffset, uint8_t* rgba, uint32_t width, uint32_t height)
{
    FT_Face face = faceFor(fontName, pixelSize);
    if (!face) return false;
    // Having no pixels to fill counts as success, because a font was found.
    if (!rgba || width == 0 || height == 0) return true;
    const long lineHeight = lineHeightOf(face);
    const long ascender = static_cast<long>(std::ceil(face->size->metrics.ascender / 64.0));
    long top = yOffset;
    for (const auto& para : layout(face, text, static_cast<long>(width) * 64)) {
        for (const Line& line : para) {
            // Later rows lie lower still, so drawing can end here. Rows above the bitmap, from a
            // negative yOffset, are walked through and clipped pixel by pixel.
            if (top >= static_cast<long>(height)) return true;
            long pen; // 26.6
            long room = static_cast<long>(width) * 64 - line.width;
            switch (align) {
            case TextAlign::Left: pen = 0; break;
            case TextAlign::Right: pen = room; break;
            default: pen = room / 2; break;
            }
            // A row wider than the bitmap has negative room and starts at the left edge. Centring
            // 2144 units in 100 pixels leaves 4256, half is 2128, and the mask lowers that to
            // 2112, pixel 33.
            pen = std::max(0L, pen) & ~63L; // whole pixels keep glyphs crisp
            const long baseline = top + ascender;
            FT_UInt previous = 0;
            for (uint32_t cp : line.codepoints) {
                FT_UInt glyph = FT_Get_Char_Index(face, cp);
                pen += kerning(face, previous, glyph);
                previous = glyph;
                if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
                FT_GlyphSlot slot = face->glyph;
                const FT_Bitmap& bm = slot->bitmap;
                // bitmap_left and bitmap_top place the bitmap relative to the pen and the
                // baseline; the top is measured upwards, hence the subtraction.
                const long x0 = (pen >> 6) + slot->bitmap_left;
                const long y0 = baseline - slot->bitmap_top;
                // Only 8-bit coverage bitmaps are drawn; a glyph in another format leaves a gap of
                // its advance.
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    for (unsigned row = 0; row < bm.rows; ++row) {
                        long y = y0 + static_cast<long>(row);
                        if (y < 0 || y >= static_cast<long>(height)) continue;
                        // Rows are stepped by pitch because they may be padded beyond the visible
                        // width.
                        const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
                        for (unsigned col = 0; col < bm.width; ++col) {
                            long x = x0 + static_cast<long>(col);
                            if (x < 0 || x >= static_cast<long>(width)) continue;
                            uint8_t* px = rgba + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
                            // White, premultiplied: every byte is the coverage; overlaps keep the stronger.
                            uint8_t a = std::max(px[3], src[col]);
                            px[0] = px[1] = px[2] = px[3] = a;
                        }
                    }
                }
                pen += slot->advance.x;
            }
            // The same row height as in measure, so a bitmap of the measured height has room for
            // the rows counted there.
            top += lineHeight;
        }
    }
    return true;
}

} // namespace host
