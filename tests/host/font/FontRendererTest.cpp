// The FreeType stand-in for system-font text: name lookup pinned to DejaVu, measuring with line
// breaks and wrapping, and white premultiplied glyphs placed by alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/font/FontRenderer.h"

using host::FontRenderer;
using host::TextAlign;
using host::TextSize;

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

struct Bitmap {
    uint32_t width, height;
    std::vector<uint8_t> rgba;
    Bitmap(uint32_t w, uint32_t h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t alpha(uint32_t x, uint32_t y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
    // Columns and rows that hold any ink: [minX, maxX] x [minY, maxY]; false when empty.
    bool inkBox(int& minX, int& maxX, int& minY, int& maxY) const
    {
        minX = minY = 1 << 30;
        maxX = maxY = -1;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                if (alpha(x, y) > 0) {
                    minX = std::min(minX, int(x));
                    maxX = std::max(maxX, int(x));
                    minY = std::min(minY, int(y));
                    maxY = std::max(maxY, int(y));
                }
        return maxX >= 0;
    }
};

TEST(FontRenderer, GameFontNamesMapToPinnedDejaVuFaces)
{
    FontRenderer& fonts = FontRenderer::platform();
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Helvetica", "DejaVuSans.ttf"},
        {"Arial", "DejaVuSans.ttf"},
        {"HelveticaNeue", "DejaVuSans.ttf"},
        {"HelveticaNeue-Bold", "DejaVuSans-Bold.ttf"},
        {"AmericanTypewriter", "DejaVuSerif.ttf"},
        {"fonts/Helvetica.ttf", "DejaVuSans.ttf"}, // by the last component without its extension
        {"", "DejaVuSans.ttf"},                    // the system font
    };
    for (const Case& c : cases) EXPECT_EQ(fileName(fonts.fontFileFor(c.name)), c.file) << c.name;
    // A font file given by path is used as it is.
    EXPECT_EQ(fonts.fontFileFor("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    // A name no installed font carries falls back to some installed font.
    EXPECT_TRUE(fonts.hasFont("NoSuchFontAnywhere-Regular"));
}

TEST(FontRenderer, MeasuresLinesAndWraps)
{
    FontRenderer& fonts = FontRenderer::platform();
    TextSize one, two, wide;
    ASSERT_TRUE(fonts.measure("Hi", kDejaVuSans, 20, 0, 0, one));
    EXPECT_GT(one.width, 10u);
    EXPECT_GE(one.height, 20u);
    EXPECT_LE(one.height, 26u);

    // Two lines, the second longer: as wide as the second and as high as both.
    ASSERT_TRUE(fonts.measure("Hi\nHello there", kDejaVuSans, 20, 0, 0, two));
    ASSERT_TRUE(fonts.measure("Hello there", kDejaVuSans, 20, 0, 0, wide));
    EXPECT_EQ(two.width, wide.width);
    EXPECT_EQ(two.height, 2 * one.height);

    // Wrapped at a word break within a narrow box; the height limit keeps whole rows.
    TextSize wrapped, limited;
    ASSERT_TRUE(fonts.measure("Hello there", kDejaVuSans, 20, wide.width - 5, 0, wrapped));
    EXPECT_EQ(wrapped.height, 2 * one.height);
    EXPECT_LT(wrapped.width, wide.width);
    ASSERT_TRUE(fonts.measure("Hello there", kDejaVuSans, 20, wide.width - 5, one.height + 3, limited));
    EXPECT_EQ(limited.height, one.height);

    // A word longer than the box is broken between letters rather than overflowing.
    TextSize broken;
    ASSERT_TRUE(fonts.measure("WWWWWWWW", kDejaVuSans, 20, 40, 0, broken));
    EXPECT_LE(broken.width, 40u);
    EXPECT_GE(broken.height, 3 * one.height);

    // Sizes outside what can be drawn are refused.
    TextSize none;
    EXPECT_FALSE(fonts.measure("x", kDejaVuSans, 0, 0, 0, none));
    EXPECT_FALSE(fonts.measure("x", kDejaVuSans, -3, 0, 0, none));
}

TEST(FontRenderer, DrawsWhitePremultipliedGlyphsByAlignment)
{
    FontRenderer& fonts = FontRenderer::platform();
    TextSize size;
    ASSERT_TRUE(fonts.measure("I", kDejaVuSans, 24, 0, 0, size));
    struct Case {
        TextAlign align;
        int expectLeft, expectRight; // where the ink must lie in a 100 pixel row
    } cases[] = {
        {TextAlign::Left, 0, 20},
        {TextAlign::Center, 35, 65},
        {TextAlign::Right, 80, 99},
    };
    for (const Case& c : cases) {
        Bitmap bm(100, size.height);
        ASSERT_TRUE(fonts.draw("I", kDejaVuSans, 24, c.align, 0, bm.rgba.data(), bm.width, bm.height));
        int minX, maxX, minY, maxY;
        ASSERT_TRUE(bm.inkBox(minX, maxX, minY, maxY));
        EXPECT_GE(minX, c.expectLeft) << int(c.align);
        EXPECT_LE(maxX, c.expectRight) << int(c.align);
        // Every pixel is white premultiplied by its coverage; the stem of an I is fully covered.
        bool opaque = false;
        for (size_t i = 0; i < bm.rgba.size(); i += 4) {
            EXPECT_TRUE(bm.rgba[i] == bm.rgba[i + 3] && bm.rgba[i + 1] == bm.rgba[i + 3] && bm.rgba[i + 2] == bm.rgba[i + 3]);
            opaque |= bm.rgba[i + 3] == 255;
        }
        EXPECT_TRUE(opaque);
    }
}

TEST(FontRenderer, LinesStackFromTheOffsetAndClipAtTheEdges)
{
    FontRenderer& fonts = FontRenderer::platform();
    TextSize line;
    ASSERT_TRUE(fonts.measure("I", kDejaVuSans, 16, 0, 0, line));
    Bitmap bm(40, 3 * line.height + 10);
    ASSERT_TRUE(fonts.draw("I\nI", kDejaVuSans, 16, TextAlign::Left, 10, bm.rgba.data(), bm.width, bm.height));
    int minX, maxX, minY, maxY;
    ASSERT_TRUE(bm.inkBox(minX, maxX, minY, maxY));
    EXPECT_GE(minY, 10);
    EXPECT_GT(maxY, 10 + int(line.height)); // the second line lies below the first
    EXPECT_LT(maxY, 10 + 2 * int(line.height));

    // An offset beyond the bitmap, a negative one, and a tiny bitmap draw nothing out of bounds.
    Bitmap tiny(2, 2);
    EXPECT_TRUE(fonts.draw("Wide text here", kDejaVuSans, 40, TextAlign::Center, -30, tiny.rgba.data(), 2, 2));
    EXPECT_TRUE(fonts.draw("Wide text here", kDejaVuSans, 40, TextAlign::Right, 500, tiny.rgba.data(), 2, 2));
}

TEST(FontRenderer, MalformedUtf8IsDrawnWithoutCrashing)
{
    FontRenderer& fonts = FontRenderer::platform();
    const std::string bad = std::string("ok\xC3", 3) + std::string("\xE2\x82", 2) + "\xFF" + "\xF0\x9F\x98\x80";
    TextSize size;
    ASSERT_TRUE(fonts.measure(bad, kDejaVuSans, 12, 0, 0, size));
    EXPECT_GT(size.width, 0u);
    Bitmap bm(size.width, size.height);
    EXPECT_TRUE(fonts.draw(bad, kDejaVuSans, 12, TextAlign::Left, 0, bm.rgba.data(), bm.width, bm.height));
    // UTF-8 text of other scripts measures too.
    ASSERT_TRUE(fonts.measure("Zażółć gęślą", "Helvetica", 12, 0, 0, size));
    EXPECT_GT(size.width, 40u);
}

} // namespace
