// The text half of CCImage: measuring and drawing text through the platform's font renderer
// (host/font). Text is drawn white with premultiplied alpha; labels tint it with their colour.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCImage.h"
#include "host/font/FontRenderer.h"

namespace engine {

namespace {

constexpr int kMaxSide = 65535; // the sides are 16-bit

// A font file named with its extension that the bundle holds is used as it is; any other name
// goes to the platform by name.
std::string platformFontName(const char* fontName)
{
    // A null name becomes an empty one and goes to the platform like any other name.
    std::string name = fontName ? fontName : "";
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return name;
    std::string ext = name.substr(dot + 1);
    // Lower case lets "Title.TTF" match too. The cast to unsigned char is needed because tolower
    // is undefined for negative values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "ttf" && ext != "otf" && ext != "ttc") return name;
    CCFileUtils* files = CCFileUtils::instance();
    std::string full = files->resolvePath(name);
    // When the path does not lead to an existing file, the plain name is returned and the platform
    // looks it up.
    if (files->isAbsolute(full) && files->fileExists(full)) return full;
    return name;
}

} // namespace

// Gives a zero size for null text and when the renderer cannot measure. The font name is resolved
// as in initFromText, so both use the same font.
CCSize2D CCImage::measureText(const char* text, const char* fontName, int fontSize, const CCSize2D& constraint)
{
    if (!text) return CCSize2D();
    host::TextSize size;
    // Keeps the float inside what uint32_t can hold, since converting a value out of range is
    // undefined. 120.7 becomes 120; anything below 1, from 4.0e9 up or not a number becomes 0.
    auto limit = [](float v) -> uint32_t { return v >= 1.0f && v < 4.0e9f ? static_cast<uint32_t>(v) : 0u; };
    if (!host::FontRenderer::platform().measure(text, platformFontName(fontName), static_cast<float>(fontSize),
                                                limit(constraint.width), limit(constraint.height), size))
        return CCSize2D();
    return CCSize2D(static_cast<float>(size.width), static_cast<float>(size.height));
}

// Measures the text, picks the bitmap size, draws into a cleared buffer and hands that to adopt().
// Each failure sets the reason and returns before adopt(), so an earlier picture stays.
bool CCImage::initFromText(const char* text, int width, int height, int alignment, const char* fontName, int fontSize)
{
    if (!text) {
        m_failure = "no text";
        return false;
    }
    host::FontRenderer& renderer = host::FontRenderer::platform();
    const std::string font = platformFontName(fontName);
    if (fontSize <= 0 || !renderer.hasFont(font)) {
        m_failure = "no font for the text";
        CCLog("Engine: no usable font '%s' at size %d for a text", fontName ? fontName : "", fontSize);
        return false;
    }
    // Negative sizes count as 0, which below means that no size was requested.
    const int requestedWidth = std::max(0, width);
    const int requestedHeight = std::max(0, height);
    host::TextSize measured;
    if (!renderer.measure(text, font, static_cast<float>(fontSize), static_cast<uint32_t>(requestedWidth),
                          static_cast<uint32_t>(requestedHeight), measured)) {
        m_failure = "text could not be measured";
        return false;
    }
    // The larger of the requested and measured width wins, so a request can widen the bitmap but
    // not cut the text: 200 requested with 150 measured gives 200, with 260 measured gives 260. A
    // request of 0 takes the measured width. The height follows the same rule.
    const long long bitmapWidth =
        requestedWidth != 0 && requestedWidth > static_cast<long long>(measured.width) ? requestedWidth : measured.width;
    const long long bitmapHeight =
        requestedHeight != 0 && requestedHeight > static_cast<long long>(measured.height) ? requestedHeight : measured.height;
    // Checked before the allocation and before the casts to 16 bits in the adopt() call.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || bitmapWidth > kMaxSide || bitmapHeight > kMaxSide) {
        m_failure = "text bitmap size out of range";
        return false;
    }
    int offset = 0;
    // The second hex digit of the alignment splits the spare height. With 100 requested and 60
    // measured the room is 40: digit 1 gives offset 0, digit 3 gives 20 and any other gives 40.
    // Without spare height the offset stays 0.
    if (requestedHeight > static_cast<long long>(measured.height)) {
        const int room = requestedHeight - static_cast<int>(measured.height);
        switch ((alignment >> 4) & 0xF) {
        case 1: offset = 0; break;
        case 3: offset = static_cast<int>(room * 0.5); break;
        default: offset = room; break;
        }
    }
    host::TextAlign align;
    // The lowest hex digit sets the horizontal side, so 0x31 means left with half of the spare
    // height as offset, and 0x33 is centred.
    switch (alignment & 0xF) {
    case 1: align = host::TextAlign::Left; break;
    case 2: align = host::TextAlign::Right; break;
    default: align = host::TextAlign::Center; break;
    }
    const size_t bytes = static_cast<size_t>(bitmapWidth) * static_cast<size_t>(bitmapHeight) * 4;
    unsigned char* data = new (std::nothrow) unsigned char[bytes];
    if (!data) {
        m_failure = "out of memory";
        return false;
    }
    // Zero bytes are transparent black, the right background for premultiplied text wherever no
    // glyph is drawn.
    std::memset(data, 0, bytes);
    if (!renderer.draw(text, font, static_cast<float>(fontSize), align, offset, data,
                       static_cast<uint32_t>(bitmapWidth), static_cast<uint32_t>(bitmapHeight))) {
        // The buffer is not adopted yet, so it has to be freed here.
        delete[] data;
        m_failure = "text could not be drawn";
        return false;
    }
    adopt(data, static_cast<uint16_t>(bitmapWidth), static_cast<uint16_t>(bitmapHeight), true);
    return true;
}

} // namespace engine
