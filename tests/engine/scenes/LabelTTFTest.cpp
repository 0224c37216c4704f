// System-font labels: rendered once per real change of text, font or size, sized by the
// rendered texture, drawn as white glyphs tinted by the label's colour, and placed inside their
// dimensions by the alignments. Pixels are checked against DejaVu Sans (what "Helvetica" is pinned
// to), mostly with the full block U+2588, which draws a solid rectangle.
#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCImage.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCFileUtils.h"
#include "host/font/FontRenderer.h"
#include "support/TestFiles.h"

using namespace engine;
using det::test::Rgba;

namespace {

const char* const kBlock = "\xE2\x96\x88"; // U+2588 FULL BLOCK

struct ScaleAccess : CCDirector {
    static void set(CCDirector* d, float factor) { d->*(&ScaleAccess::m_contentScaleFactor) = factor; }
};

class LabelTTFTest : public det::test::SceneTest {
protected:
    // Bounding box of pixels that differ from black in the last presented frame (GL coordinates).
    bool inkBox(int& minX, int& maxX, int& minY, int& maxY)
    {
        minX = minY = 1 << 30;
        maxX = maxY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgba c = view.presentedAt(x, y);
                if (c.r > 40 || c.g > 40 || c.b > 40) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        return maxX >= 0;
    }
};

TEST_F(LabelTTFTest, EmptyLabelsRenderNothingUntilTextArrives)
{
    CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 12);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSize2D()));
    EXPECT_EQ(label->getRenderCount(), 0u);
    // A new size on an empty label is only stored.
    label->setFontSize(20);
    label->setFontName("Arial");
    EXPECT_EQ(label->getRenderCount(), 0u);

    label->setString("0");
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getRenderCount(), 1u);
    EXPECT_GT(label->getContentSize().width, 5.0f);
    EXPECT_GE(label->getContentSize().height, 20.0f);
    EXPECT_STREQ(label->getString(), "0");

    // Equal values are free; real changes render again.
    CCTexture2D* first = label->getTexture();
    label->setString("0");
    label->setFontSize(20);
    label->setFontName("Arial");
    EXPECT_EQ(label->getRenderCount(), 1u);
    EXPECT_EQ(label->getTexture(), first);
    label->setFontSize(30);
    EXPECT_EQ(label->getRenderCount(), 2u);
    label->setFontName("HelveticaNeue-Bold");
    EXPECT_EQ(label->getRenderCount(), 3u);

    CCLabelTTF* plain = CCLabelTTF::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getFontSize(), 12.0f);
    EXPECT_EQ(plain->getHorizontalAlignment(), CCLabelTTF::kAlignLeft);
}

TEST_F(LabelTTFTest, SizeFollowsTheTextAndItsChanges)
{
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 20);
    CCSize2D one = label->getContentSize();
    CCSize2D measured = CCImage::measureText("Hi", "Helvetica", 20, CCSize2D());
    EXPECT_TRUE(one.equals(measured));
    // Two lines, the second longer: as wide as it, as high as both.
    label->setString("Hi\nHello there");
    CCSize2D two = label->getContentSize();
    CCSize2D second = CCImage::measureText("Hello there", "Helvetica", 20, CCSize2D());
    EXPECT_TRUE(two.equals(CCSize2D(second.width, 2 * one.height)));
    // Dimensions larger than the text give the whole box.
    CCLabelTTF* boxed = CCLabelTTF::create("Hi", "Helvetica", CCSize2D(100, 50), 1, 1, 20);
    EXPECT_TRUE(boxed->getContentSize().equals(CCSize2D(100, 50)));
}

// Sizes from layout data can be NaN or far beyond an int: they render nothing, like any box too
// large for a bitmap, and the label renders again once given sane values (the sanitizer build
// catches an unchecked float-to-int conversion; without the check a box beyond an int rendered
// at the text's size).
TEST_F(LabelTTFTest, SizesNoBitmapCanHoldRenderNothingAndTheLabelRecovers)
{
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        CCSize2D dimensions;
        float fontSize;
    } cases[] = {
        {"box wider than any bitmap", CCSize2D(70000, 10), 12},
        {"box beyond an int", CCSize2D(1e12f, 10), 12},
        {"box height beyond an int", CCSize2D(10, 1e12f), 12},
        {"NaN font size", CCSize2D(), nan},
        {"font size beyond an int", CCSize2D(), 1e12f},
        {"font size below any int", CCSize2D(), -1e12f},
    };
    for (const Case& c : cases) {
        CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", c.dimensions, 0, 0, c.fontSize);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_TRUE(label->getContentSize().equals(CCSize2D())) << c.name;
    }
    // A NaN box counts as no box: the label is as large as its text.
    const CCSize2D text = CCImage::measureText("Hi", "Helvetica", 20, CCSize2D());
    EXPECT_TRUE(CCLabelTTF::create("Hi", "Helvetica", CCSize2D(nan, nan), 0, 0, 20)->getContentSize().equals(text));
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", CCSize2D(), 0, 0, nan);
    label->setFontSize(20);
    EXPECT_TRUE(label->getContentSize().equals(text));
}

TEST_F(LabelTTFTest, ContentScaleRendersMorePixelsAtTheSameSizeInPoints)
{
    CCLabelTTF* atOne = CCLabelTTF::create(kBlock, "Helvetica", 12);
    ScaleAccess::set(director, 2.0f);
    CCLabelTTF* atTwo = CCLabelTTF::create(kBlock, "Helvetica", 12);
    ScaleAccess::set(director, 1.0f);
    ASSERT_TRUE(atOne->getTexture() && atTwo->getTexture());
    CCSize2D pixelsOne = atOne->getTexture()->sizeInPixels();
    CCSize2D pixelsTwo = atTwo->getTexture()->sizeInPixels();
    CCSize2D at24 = CCImage::measureText(kBlock, "Helvetica", 24, CCSize2D());
    EXPECT_TRUE(pixelsTwo.equals(at24));
    EXPECT_GT(pixelsTwo.width, pixelsOne.width * 1.7f);
    EXPECT_TRUE(atTwo->getContentSize().equals(CCSize2D(pixelsTwo.width / 2, pixelsTwo.height / 2)));
}

TEST_F(LabelTTFTest, DrawsTheTextInTheLabelsColour)
{
    CCScene* scene = stage();
    CCLabelTTF* label = CCLabelTTF::create(kBlock, "Helvetica", 40);
    ASSERT_NE(label, nullptr);
    label->setColor(CCColorRGB8(255, 128, 0));
    label->setPosition(CCPoint2D(80, 60));
    scene->addChild(label);
    frame();
    int minX, maxX, minY, maxY;
    ASSERT_TRUE(inkBox(minX, maxX, minY, maxY));
    // The block lies inside the label's box and covers most of it.
    CCRect2D box = label->getBoundingBox();
    EXPECT_GE(minX, int(box.origin.x) - 1);
    EXPECT_LE(maxX, int(box.origin.x + box.size.width) + 1);
    EXPECT_GE(minY, int(box.origin.y) - 1);
    EXPECT_LE(maxY, int(box.origin.y + box.size.height) + 1);
    EXPECT_GT(maxY - minY, int(box.size.height * 0.8f));
    EXPECT_GT(maxX - minX, int(box.size.width * 0.6f));
    Rgba centre = view.presentedAt((minX + maxX) / 2, (minY + maxY) / 2);
    EXPECT_TRUE(det::test::near(centre, Rgba{255, 128, 0, 255}, 1)) << det::test::toString(centre);

    // Half opacity: premultiplied glyphs blend to half the colour over black.
    label->setOpacity(128);
    frame();
    Rgba half = view.presentedAt((minX + maxX) / 2, (minY + maxY) / 2);
    EXPECT_TRUE(det::test::near(half, Rgba{128, 64, 0, 255}, 2)) << det::test::toString(half);

    // New text re-renders: two blocks are twice as wide.
    label->setOpacity(255);
    label->setString((std::string(kBlock) + kBlock).c_str());
    frame();
    int minX2, maxX2, minY2, maxY2;
    ASSERT_TRUE(inkBox(minX2, maxX2, minY2, maxY2));
    EXPECT_NEAR(maxX2 - minX2 + 1, 2 * (maxX - minX + 1), 3);
    EXPECT_EQ(maxY2 - minY2, maxY - minY);
}

TEST_F(LabelTTFTest, AlignmentsPlaceTheTextInsideTheDimensions)
{
    CCSize2D block = CCImage::measureText(kBlock, "Helvetica", 20, CCSize2D());
    struct Case {
        int horizontal, vertical;
        float expectX, expectY; // expected ink centre in the 120 x 80 box, from its bottom left
    } cases[] = {
        {0, 0, block.width / 2, 80 - block.height / 2},
        {1, 1, 60, 40},
        {2, 2, 120 - block.width / 2, block.height / 2},
        {7, 0, 120 - block.width / 2, 80 - block.height / 2}, // any other horizontal value is right
    };
    CCScene* scene = stage();
    for (const Case& c : cases) {
        CCLabelTTF* label = CCLabelTTF::create(kBlock, "Helvetica", CCSize2D(120, 80), c.horizontal, c.vertical, 20);
        label->setAnchorPoint(CCPoint2D(0, 0));
        label->setPosition(CCPoint2D(20, 20));
        scene->addChild(label);
        frame();
        int minX, maxX, minY, maxY;
        ASSERT_TRUE(inkBox(minX, maxX, minY, maxY));
        // The glyph box is a little larger than the block's ink, so allow a few pixels.
        EXPECT_NEAR((minX + maxX) / 2.0f - 20, c.expectX, 4) << c.horizontal << "/" << c.vertical;
        EXPECT_NEAR((minY + maxY) / 2.0f - 20, c.expectY, 5) << c.horizontal << "/" << c.vertical;
        scene->removeChild(label, true);
    }
    // A vertical alignment outside 0..2 fails the rendering: an empty texture and no size.
    CCLabelTTF* bad = CCLabelTTF::create(kBlock, "Helvetica", CCSize2D(), 1, 3, 20);
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->getContentSize().equals(CCSize2D()));
    ASSERT_NE(bad->getTexture(), nullptr);
    EXPECT_EQ(bad->getTexture()->glName(), 0u);
}

TEST_F(LabelTTFTest, TextBitmapsAreWhitePremultipliedAndBottomAligned)
{
    auto* image = new CCImage();
    CCSize2D measured = CCImage::measureText("ab\ncdef", "Helvetica", 16, CCSize2D());
    ASSERT_TRUE(image->initFromText("ab\ncdef", 0, int(measured.height) + 40, 0x20 | 1, "Helvetica", 16));
    EXPECT_EQ(image->width(), measured.width);
    EXPECT_EQ(image->height(), measured.height + 40);
    EXPECT_TRUE(image->isPremultiplied());
    // Nothing in the top 40 rows: the two lines sit at the bottom.
    int topInk = image->height();
    for (int y = 0; y < image->height() && topInk == image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const unsigned char* p = image->data() + (size_t(y) * image->width() + x) * 4;
            EXPECT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]);
            if (p[3]) {
                topInk = y;
                break;
            }
        }
    EXPECT_GE(topInk, 40);
    image->release();

    // No text, no font size: false without a bitmap.
    auto* none = new CCImage();
    EXPECT_FALSE(none->initFromText(nullptr, 0, 0, 0x11, "Helvetica", 12));
    EXPECT_FALSE(none->initFromText("x", 0, 0, 0x11, "Helvetica", 0));
    EXPECT_FALSE(none->initFromText("", 0, 0, 0x11, "Helvetica", 12)); // zero width
    none->release();
}

TEST_F(LabelTTFTest, FontFilesInTheBundleAreUsedAsTheyAre)
{
    // The bundle holds the monospaced face under a name of its own.
    det::test::TempDir bundle;
    bundle.write("fonts/GameMono.ttf", det::test::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    CCFileUtils::purge();
    CCFileUtils::setBundleRoot(bundle.path());
    const char* text = "iiii";
    CCSize2D byFile = CCLabelTTF::create(text, "fonts/GameMono.ttf", 20)->getContentSize();
    CCSize2D byName = CCLabelTTF::create(text, "Courier", 20)->getContentSize(); // pinned to the same face
    CCSize2D proportional = CCLabelTTF::create(text, "Helvetica", 20)->getContentSize();
    CCFileUtils::purge();
    CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
    EXPECT_TRUE(byFile.equals(byName));
    EXPECT_GT(byFile.width, proportional.width * 1.5f); // "i" is narrow only in the proportional face
}

TEST_F(LabelTTFTest, DirectorStatisticsUseSystemFontLabels)
{
    CCLabelTTF::installStatisticsLabels();
    director->createStatisticsLabels();
    auto* fps = dynamic_cast<CCLabelTTF*>(director->getFrameRateLabel());
    ASSERT_NE(fps, nullptr);
    EXPECT_STREQ(fps->getString(), "00.0");
    EXPECT_STREQ(fps->getFontName(), "Arial");
    EXPECT_GT(fps->getContentSize().width, 0.0f);
    director->setStatisticsShown(true);
    frames(3);
    director->setStatisticsShown(false);
}

} // namespace
