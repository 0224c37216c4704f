// Draws text in a system font into RGBA bitmaps, the way the platform's text drawing did for the
// engine's labels: white glyphs with antialiased, premultiplied alpha. A font is named by family
// or face ("Helvetica", "Arial", "HelveticaNeue-Bold") or given as a path to a font file; names the
// platform lacks fall back to the system font. One implementation is registered per process.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// Horizontal placement of each line inside the drawing rectangle.
enum class TextAlign { Left = 1, Right = 2, Center = 3 };

struct TextSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class FontRenderer {
public:
    virtual ~FontRenderer() = default;

    // True when a font for the name, or the system font in its place, can be used.
    virtual bool hasFont(const std::string& fontName) = 0;
    // Splits the UTF-8 text at "\n" and wraps each line at word breaks within maxWidth pixels
    // (0: no limit); each line's height is limited to maxHeight (0: no limit) as whole rows of
    // text. Width = the widest line, height = the sum of the lines, in whole pixels. False when
    // no font can be used.
    virtual bool measure(const std::string& text, const std::string& fontName, float pixelSize, uint32_t maxWidth,
                         uint32_t maxHeight, TextSize& out) = 0;
    // Draws the text wrapped at the bitmap width into the rows from yOffset down, each line placed
    // by the alignment; glyphs outside the bitmap are clipped. rgba holds width x height x 4
    // bytes, rows from the top, and is drawn over (not cleared). False when no font can be used.
    virtual bool draw(const std::string& text, const std::string& fontName, float pixelSize, TextAlign align,
                      int yOffset, uint8_t* rgba, uint32_t width, uint32_t height) = 0;
    // The font file a name stands for (empty when none), for logs and tests.
    virtual std::string fontFileFor(const std::string& fontName) = 0;

    // The process's renderer (FreeType with fontconfig unless replaced).
    static FontRenderer& platform();
    // Replaces the process's renderer; null restores the default. The caller keeps ownership.
    static void setPlatform(FontRenderer* renderer);
};

} // namespace host
