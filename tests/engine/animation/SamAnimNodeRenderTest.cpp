// A generated animation drawn by the node through real GLES2 on headless Mesa, read back and
// probed: placement from the file's top-left, higher object ids on top, images that failed to load
// skipped, colours, flip X, interpolation between frames, rotation, and what each state draws.
#include "SamFixture.h"

#include "engine/animation/DetSamAnimNodeListener.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/animation/SamAnimNodeListener.h"

using namespace SamAnim;
using namespace det::test;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 255};  // the director clears to opaque black

struct DrawRecorder : DetSamAnimNodeListener {
    void onImagesDrawn(SamAnimNode*, const std::vector<DrawnImage>& images) override
    {
        ++calls;
        last = images;
    }
    int calls = 0;
    std::vector<DrawnImage> last;
};

} // namespace

// The animation is 64x64 px; the node sits with its content box on the view's (0, 0) to (64, 64).
class SamAnimNodeRenderTest : public SamTest {
protected:
    void SetUp() override
    {
        SamTest::SetUp();
        writeImage("Anims/red.png", 16, 16, kRed);
        writeImage("Anims/green.png", 16, 16, kGreen);
        writeImage("Anims/white.png", 8, 8, Rgba{255, 255, 255, 255});
        writeImage("Anims/long.png", 16, 8, kRed);
        scene = stage();
    }
    SamAnimNode* show(const sam::File& file, const std::string& section)
    {
        writeSam("Anims/test.sam", file);
        SamAnimNode* node = SamAnimNode::create("Anims/test.sam", 1, nullptr);
        if (!node) return nullptr;
        node->setPosition(engine::CCPoint2D(32, 32));
        scene->addChild(node);
        if (!section.empty()) node->playSection(section, false);
        return node;
    }
    // Draws one frame without moving the animation.
    void draw() { frameAfterMicros(0); }
    Rgba at(int x, int y) const { return view.at(x, y); }

    static sam::File base()
    {
        sam::File f;
        f.frameRate = 20;
        f.sizePixels(64, 64).image("red", 16, 16).image("green", 16, 16).image("white", 8, 8).image("missing", 16, 16);
        return f;
    }
    engine::CCScene* scene = nullptr;
};

TEST_F(SamAnimNodeRenderTest, ObjectsSitFromTheTopLeftAndHigherIdsCover)
{
    sam::File f = base();
    // red at (8, 8) px from the top left, green at (16, 8) over it, the missing image at (40, 40).
    f.frame().add(2, 1).add(1, 0).add(3, 3).at(1, 8, 8).at(2, 16, 8).at(3, 40, 40).labelled("still");
    SamAnimNode* node = show(f, "still");
    ASSERT_NE(node, nullptr);
    draw();
    // y from the bottom: 64 - 8 = 56 down to 40.
    EXPECT_EQ(at(12, 48), kRed);
    EXPECT_EQ(at(20, 48), kGreen);
    EXPECT_EQ(at(30, 48), kGreen);
    EXPECT_EQ(at(12, 38), kClear);
    EXPECT_EQ(at(12, 58), kClear);
    EXPECT_EQ(at(34, 48), kClear);
    EXPECT_EQ(at(48, 16), kClear);  // the image that failed to load is skipped
    EXPECT_EQ(at(100, 100), kClear);

    node->setFlipX(true);  // x -> 64 - x
    draw();
    EXPECT_EQ(at(52, 48), kRed);
    EXPECT_EQ(at(44, 48), kGreen);
    EXPECT_EQ(at(12, 48), kClear);
}

TEST_F(SamAnimNodeRenderTest, ObjectColourTintsTheImage)
{
    sam::File f = base();
    sam::Move blue = sam::Move::toPixels(1, 0, 0);
    blue.colour = sam::Colour{0, 0, 255, 255};
    f.frame().add(1, 2).move(blue).labelled("tint");
    ASSERT_NE(show(f, "tint"), nullptr);
    draw();
    EXPECT_EQ(at(4, 60), kBlue);
    EXPECT_EQ(at(4, 54), kClear);
}

TEST_F(SamAnimNodeRenderTest, DrawsHalfWayBetweenFrames)
{
    sam::File f = base();
    f.frame().add(1, 0).at(1, 0, 24).labelled("slide");
    f.frame().at(1, 32, 24);
    f.padFrames(4);
    SamAnimNode* node = show(f, "slide");
    ASSERT_NE(node, nullptr);
    frameAfterMicros(25000);  // half a frame at 20 fps: x 16
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 0.5f);
    EXPECT_EQ(at(14, 32), kClear);
    EXPECT_EQ(at(18, 32), kRed);
    EXPECT_EQ(at(30, 32), kRed);
    EXPECT_EQ(at(34, 32), kClear);
}

TEST_F(SamAnimNodeRenderTest, RotatedImageTurnsAboutItsTopLeftCorner)
{
    sam::File f = base();
    f.image("long", 16, 8);  // index 4
    sam::Move turned = sam::Move::toPixels(1, 32, 16);
    turned.angle = 1571;  // a quarter turn clockwise on screen
    f.frame().add(1, 4).move(turned).labelled("turn");
    ASSERT_NE(show(f, "turn"), nullptr);
    draw();
    // File frame: x 24..32, y 16..32 -> GL y 32..48.
    EXPECT_EQ(at(28, 40), kRed);
    EXPECT_EQ(at(36, 40), kClear);
    EXPECT_EQ(at(28, 52), kClear);
    EXPECT_EQ(at(28, 28), kClear);
}

TEST_F(SamAnimNodeRenderTest, WhatEachStateDraws)
{
    sam::File f = base();
    f.frame().add(1, 0).at(1, 0, 0).labelled("a");
    f.frame().at(1, 20, 0);
    f.frame().at(1, 40, 0).labelled("b");
    SamAnimNode* node = show(f, "");
    ASSERT_NE(node, nullptr);
    draw();
    EXPECT_EQ(at(4, 60), kClear);  // not started: nothing

    ASSERT_TRUE(node->playSection("a", false));
    draw();
    EXPECT_EQ(at(4, 60), kRed);
    frameAfterMicros(50000);  // frame 1, the section's last: paused there, still drawn
    EXPECT_TRUE(node->isPaused());
    EXPECT_EQ(at(24, 60), kRed);
    EXPECT_EQ(at(4, 60), kClear);

    EXPECT_FALSE(node->playSection("c", false));  // unknown: hidden
    draw();
    EXPECT_EQ(at(24, 60), kClear);
    ASSERT_TRUE(node->playSection("b", true));
    draw();
    EXPECT_EQ(at(44, 60), kRed);
}

TEST_F(SamAnimNodeRenderTest, TurnedSheetFrameIsDrawnUpright)
{
    // An 8x4 image, left half red and right half green, stored in the sheet turned clockwise: a 4x8
    // region whose top half is red.
    std::vector<uint8_t> rgba(16 * 16 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 16 + x) * 4];
            p[y < 4 ? 0 : 1] = 255;
            p[3] = 255;
        }
    bundle.write("turned_sheet.png", encodePngRgba(16, 16, rgba));
    bundle.write("turned_sheet.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>frames</key><dict><key>turned.png</key><dict>"
                 "<key>frame</key><string>{{0,0},{8,4}}</string><key>offset</key><string>{0,0}</string>"
                 "<key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{8,4}}</string>"
                 "<key>sourceSize</key><string>{8,4}</string></dict></dict>"
                 "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>turned_sheet.png</string></dict></dict></plist>\n");
    engine::CCSpriteFrameCache::instance()->addFramesFromFile("turned_sheet.plist");
    sam::File f = base();
    f.image("turned.png", 8, 4);  // index 4
    f.frame().add(1, 4).at(1, 0, 0).labelled("s");
    ASSERT_NE(show(f, "s"), nullptr);
    draw();
    EXPECT_EQ(at(2, 62), kRed);
    EXPECT_EQ(at(6, 62), kGreen);
    EXPECT_EQ(at(2, 58), kClear);
}

TEST_F(SamAnimNodeRenderTest, TheDrawListenerHearsEachDrawnImageWithItsBoxFromTheTopLeft)
{
    sam::File f = base();
    f.image("long", 16, 8);  // index 4
    sam::Move turned = sam::Move::toPixels(4, 32, 16);
    turned.angle = 1571;  // a quarter turn: the 16x8 image covers x 24..32, y 16..32
    f.frame().add(2, 1).add(1, 0).add(3, 3).add(4, 4).at(1, 8, 8).at(2, 16, 8).at(3, 40, 40).move(turned)
        .labelled("still");
    SamAnimNode* node = show(f, "still");
    ASSERT_NE(node, nullptr);
    DrawRecorder recorder;
    node->setDrawListener(&recorder);
    draw();
    ASSERT_EQ(recorder.calls, 1);
    // In drawing order, named as the file names them beside it; the image that failed to load was not drawn.
    ASSERT_EQ(recorder.last.size(), 3u);
    const struct {
        const char* name;
        float x, y, w, h, imageW, imageH;
    } expected[] = {{"Anims/red", 8, 8, 16, 16, 16, 16}, {"Anims/green", 16, 8, 16, 16, 16, 16},
                    {"Anims/long", 24, 16, 8, 16, 16, 8}};
    for (size_t i = 0; i < 3; ++i) {
        const DrawnImage& image = recorder.last[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(image.path, expected[i].name);
        EXPECT_NEAR(image.rect.origin.x, expected[i].x, 0.01f);
        EXPECT_NEAR(image.rect.origin.y, expected[i].y, 0.01f);
        EXPECT_NEAR(image.rect.size.width, expected[i].w, 0.01f);
        EXPECT_NEAR(image.rect.size.height, expected[i].h, 0.01f);
        EXPECT_FLOAT_EQ(image.imageSize.width, expected[i].imageW);
        EXPECT_FLOAT_EQ(image.imageSize.height, expected[i].imageH);
    }

    // Mirrored, the box is where the image was drawn: x -> 64 - x.
    node->setFlipX(true);
    draw();
    ASSERT_EQ(recorder.calls, 2);
    EXPECT_NEAR(recorder.last[0].rect.origin.x, 40.0f, 0.01f);

    // A node that draws nothing says nothing.
    node->setDrawListener(nullptr);
    draw();
    EXPECT_EQ(recorder.calls, 2);
    node->setDrawListener(&recorder);
    node->playSection("missing section", false);
    draw();
    EXPECT_EQ(recorder.calls, 2);
}
