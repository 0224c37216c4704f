// Bitmap fonts: the description reader, and labels laid out with kerning, line feeds, line
// widths (between words or inside them) and alignment, drawn through the batch node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCLabelBMFont.h"
#include "engine/render/CCSprite.h"
#include "TilesFixtures.h"

using namespace engine;
using det::test::Rgba;
using det::test::TempDir;

namespace {

// A 10 px wide, advance 12; B the same, drawn 1 px right; C wider (16) than its advance (10);
// space advances 6. A then B kern by -2.
const char* kFont =
    "info face=\"Test\" size=16 bold=0 padding=1,2,3,4 spacing=0,0\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=16 pages=1\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0\n"
    "char id=32 x=20 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
    "char id=67 x=30 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

std::u16string text16(const CCLabelBMFont* label) {
    return std::u16string(label->units().begin(), label->units().end());
}

class BMFontTest : public det::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir.write("fonts/page.png", det::test::pngBytes(dir, 64, 16, [](int x, int) {
                      if (x < 10) return Rgba{255, 0, 0, 255};
                      if (x < 20) return Rgba{0, 255, 0, 255};
                      return Rgba{0, 0, 255, 255};
                  }));
        font = dir.write("fonts/test.fnt", kFont);
    }
    void TearDown() override {
        purgeBitmapFontCache();
        RenderTest::TearDown();
    }
    CCLabelBMFont* label(const char* text, float maxWidth = -1, int alignment = 0) {
        return CCLabelBMFont::create(text, font, maxWidth, alignment, kPointZero);
    }
    TempDir dir;
    std::string font;
};

} // namespace

TEST_F(BMFontTest, DescriptionIsRead) {
    CCBMFontConfiguration* c = loadFontConfiguration(font);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(loadFontConfiguration(font), c);  // cached by name
    EXPECT_EQ(c->lineHeight(), 20);
    EXPECT_EQ(c->padding().top, 1);
    EXPECT_EQ(c->padding().right, 2);
    EXPECT_EQ(c->padding().bottom, 3);
    EXPECT_EQ(c->padding().left, 4);
    EXPECT_EQ(c->pageFile(), dir.path() + "/fonts/page.png");
    EXPECT_EQ(c->characterSet().size(), 4u);
    const CCBMFontGlyph* b = c->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->rect.equals(CCRect2D(10, 0, 10, 16)));
    EXPECT_EQ(b->xOffset, 1);
    EXPECT_EQ(b->yOffset, 2);
    EXPECT_EQ(b->xAdvance, 12);
    EXPECT_EQ(c->kerningAmount('A', 'B'), -2);
    EXPECT_EQ(c->kerningAmount('B', 'A'), 0);
    EXPECT_EQ(loadFontConfiguration(dir.path() + "/fonts/none.fnt"), nullptr);
}

TEST_F(BMFontTest, LinesMissingTheirKeysKeepZeros) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& l) { log.push_back(l); });
    const std::string broken = "common lineHeight\npage id=0 file=page.png\nchar id=68 width=4\n"
                               "char\nkerning first=1\ninfo face padding=\nchar x=3 y=4 xadvance=99999\r\n";
    CCBMFontConfiguration* c = loadFontConfiguration(dir.write("fonts/broken.fnt", broken));
    setLogSink({});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lineHeight(), 0);
    EXPECT_EQ(c->pageFile(), "");
    const CCBMFontGlyph* d = c->glyph('D');
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->rect.equals(CCRect2D(0, 0, 4, 0)));
    const CCBMFontGlyph* zero = c->glyph(0);  // the last "char" line without an id
    ASSERT_NE(zero, nullptr);
    EXPECT_FLOAT_EQ(zero->rect.origin.y, 4);
    EXPECT_EQ(zero->xAdvance, static_cast<int16_t>(99999 & 0xFFFF));
    // a label over such a font (no page image, no line height) lays out without trouble
    CCLabelBMFont* l = CCLabelBMFont::create("DD\nD", dir.path() + "/fonts/broken.fnt", 3, 2, kPointZero);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(CCLabelBMFont::create("x", dir.path() + "/fonts/none.fnt", -1, 0, kPointZero), nullptr);
}

TEST_F(BMFontTest, KerningMovesTheSecondGlyphCloser) {
    CCLabelBMFont* ab = label("AB");
    ASSERT_NE(ab, nullptr);
    // A centred at 0 + 0 + 5; B at 12 + 1 + 5 - 2
    EXPECT_FLOAT_EQ(ab->glyphSprite(0)->getPositionX(), 5);
    EXPECT_FLOAT_EQ(ab->glyphSprite(1)->getPositionX(), 16);
    EXPECT_FLOAT_EQ(ab->getContentSize().width, 22);
    CCLabelBMFont* ba = label("BA");
    EXPECT_FLOAT_EQ(ba->glyphSprite(1)->getPositionX(), 17);
}

TEST_F(BMFontTest, LineFeedsWidthsAndMissingCharacters) {
    CCLabelBMFont* two = label("A\nB");
    EXPECT_FLOAT_EQ(two->getContentSize().height, 40);
    EXPECT_FLOAT_EQ(two->glyphSprite(0)->getPositionY(), 30);  // upper line: 20 + (20 - 2) - 8
    EXPECT_FLOAT_EQ(two->glyphSprite(2)->getPositionY(), 10);
    EXPECT_FLOAT_EQ(label("A\n")->getContentSize().height, 20);  // a trailing line feed adds no line
    // a glyph wider than its advance widens the label by the difference
    EXPECT_FLOAT_EQ(label("C")->getContentSize().width, 16);
    // characters the font lacks take no room
    CCLabelBMFont* gap = label("A?A");
    EXPECT_EQ(gap->glyphSprite(1), nullptr);
    EXPECT_FLOAT_EQ(gap->glyphSprite(2)->getPositionX(), 17);
    // a shorter text hides the glyphs of a longer one, and they come back when needed
    gap->setString("A");
    EXPECT_FALSE(gap->glyphSprite(2)->isVisible());
    EXPECT_STREQ(gap->getString(), "A");
    gap->setString("AAA");
    EXPECT_TRUE(gap->glyphSprite(2)->isVisible());
}

TEST_F(BMFontTest, MaximumWidthBreaksBetweenWordsOrInsideThem) {
    // "AAA " ends at 42; the second word would reach 42 + 34 = 76
    CCLabelBMFont* words = label("AAA AAA", 60);
    EXPECT_EQ(text16(words), u"AAA\nAAA");  // the first line's trailing space is gone
    EXPECT_FLOAT_EQ(words->getContentSize().height, 40);
    EXPECT_STREQ(words->getString(), "AAA AAA");

    CCLabelBMFont* longWord = label("AAAAAA", 30);
    EXPECT_EQ(text16(longWord), u"AAAAAA");  // without permission a word is not split
    longWord->setBreakWithoutSpaces(true);
    EXPECT_EQ(text16(longWord), u"AA\nAA\nAA");

    // a line narrower than any glyph: one glyph per line, and the loop ends
    CCLabelBMFont* narrow = label("AAA", 5);
    narrow->setBreakWithoutSpaces(true);
    EXPECT_EQ(text16(narrow), u"A\nA\nA");
    // an existing line feed starts the width count again
    EXPECT_EQ(text16(label("AA\nAA AA", 40)), u"AA\nAA\nAA");
}

TEST_F(BMFontTest, AlignmentMovesEachLineToTheLabelsEdgeOrCentre) {
    CCLabelBMFont* right = label("A\nAA", -1, CCLabelBMFont::kAlignmentRight);
    const float width = right->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 24);
    for (uint32_t last : {0u, 3u}) {
        CCSprite* s = right->glyphSprite(last);
        EXPECT_FLOAT_EQ(s->getPositionX() + s->getContentSize().width / 2, width) << last;
    }
    CCLabelBMFont* centre = label("A\nAA", -1, CCLabelBMFont::kAlignmentCenter);
    EXPECT_FLOAT_EQ(centre->glyphSprite(0)->getPositionX(), 5 + (24 - 10) / 2.0f);
    // a line that ends in a character the font lacks aligns by its last drawn glyph
    CCLabelBMFont* missing = label("A?\nAA", -1, CCLabelBMFont::kAlignmentRight);
    EXPECT_FLOAT_EQ(missing->glyphSprite(0)->getPositionX(), 19);
    // changing the alignment lays the text out again from scratch
    right->setAlignment(CCLabelBMFont::kAlignmentLeft);
    EXPECT_FLOAT_EQ(right->glyphSprite(0)->getPositionX(), 5);
}

TEST_F(BMFontTest, ColourAndOpacityReachTheGlyphs) {
    CCLabelBMFont* l = label("AB");
    l->setColor(CCColorRGB8(255, 128, 0));
    l->setOpacity(128);
    EXPECT_EQ(l->glyphSprite(1)->getDisplayedColor(), CCColorRGB8(255, 128, 0));
    EXPECT_EQ(l->glyphSprite(1)->getDisplayedOpacity(), 128);
    EXPECT_FALSE(l->isCascadeColorEnabled());
    l->setString("ABA");  // a new glyph takes the label's colour
    EXPECT_EQ(l->glyphSprite(2)->getDisplayedColor(), CCColorRGB8(255, 128, 0));
}

TEST_F(BMFontTest, LabelDrawsItsGlyphsFromThePage) {
    CCLabelBMFont* l = label("AB");
    ASSERT_NE(l, nullptr);
    l->setPosition(CCPoint2D(32, 32));  // anchor at the centre: the label spans 21..43 x 22..42
    glClear(GL_COLOR_BUFFER_BIT);
    glStateResetDrawCalls();
    l->visit();
    EXPECT_EQ(glStateDrawCalls(), 1u);
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(26, 32), Rgba{255, 0, 0, 255}))
        << det::test::toString(s_context->glPixelAt(26, 32));
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(37, 32), Rgba{0, 255, 0, 255}))
        << det::test::toString(s_context->glPixelAt(37, 32));
    EXPECT_EQ(s_context->glPixelAt(26, 20).a, 0);
    EXPECT_EQ(s_context->glPixelAt(50, 32).a, 0);
}

TEST_F(BMFontTest, FontsSeedTheFuzzer) {
    det::test::writeFuzzSeed("fuzz_bmfont", "font", std::string("AB A\nB\n") + kFont);
    det::test::writeFuzzSeed("fuzz_bmfont", "wrap", std::string("\x03" "AAA AAAA A\n") + kFont);
    SUCCEED();
}
