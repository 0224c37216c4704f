// Playback state: choosing a section, advancing by time, and the walk over the current frame's
// objects with interpolation towards the next frame and the final matrix.
#include "SamFixture.h"

#include <cmath>
#include <limits>

#include "engine/animation/AnimationHandler.h"

using namespace SamAnim;
using namespace det::test;

namespace {

// 25 frames, labels at 0 and 10; object 1 (image 0, 10x6) moves right by 4 px per frame from frame 3.
sam::File strip()
{
    sam::File f;
    f.frameRate = 20;
    f.sizePixels(100, 50).image("strip_a", 10, 6).image("strip_b", 2, 2);
    f.frame().add(1, 0).add(2, 1).labelled("first");
    f.padFrames(25);
    for (int i = 3; i < 25; ++i) f.frames[static_cast<size_t>(i)].at(1, (i - 3) * 4, 0);
    f.frames[10].labelled("second");
    return f;
}

std::vector<FrameObject> walk(const AnimationHandler& h)
{
    std::vector<FrameObject> out;
    FrameObject o;
    beginFrameObjects(h);
    while (nextFrameObject(h, &o)) out.push_back(o);
    return out;
}

} // namespace

class SamHandlerTest : public SamTest {
protected:
    void SetUp() override
    {
        SamTest::SetUp();
        writeSam("strip.sam", strip());
        handler = makeHandler(getAnimationInfo("strip.sam"));
        ASSERT_TRUE(handler.valid);
    }
    AnimationHandler handler;
};

TEST_F(SamHandlerTest, ChoosingASection)
{
    EXPECT_EQ(handler.key, "strip.sam");
    EXPECT_EQ(handler.sectionFirstFrame, 0);
    EXPECT_EQ(handler.sectionLastFrame, 0);
    EXPECT_FLOAT_EQ(handler.frameRate, 20);
    EXPECT_FLOAT_EQ(handler.width, 100);

    ASSERT_TRUE(playSectionByLabel(handler, "second"));
    EXPECT_EQ(handler.label, "second");
    EXPECT_EQ(handler.sectionFirstFrame, 10);
    EXPECT_EQ(handler.sectionLastFrame, 24);
    EXPECT_FLOAT_EQ(handler.currentFrame, 10);

    EXPECT_FALSE(playSectionByLabel(handler, "third"));
    EXPECT_FALSE(handler.valid);
    EXPECT_TRUE(walk(handler).empty());
    EXPECT_FALSE(advanceFrame(handler, 1.0f));
    ASSERT_TRUE(playSectionByLabel(handler, "first"));
    EXPECT_TRUE(handler.valid);
    EXPECT_EQ(handler.sectionLastFrame, 9);

    AnimationHandler nowhere = makeHandler(getAnimationInfo("nowhere.sam"));
    EXPECT_FALSE(nowhere.valid);
    EXPECT_FALSE(playSectionByLabel(nowhere, "first"));
}

TEST_F(SamHandlerTest, AdvancingReportsTheLastFrameOnce)
{
    ASSERT_TRUE(playSectionByLabel(handler, "first"));  // frames 0 to 9
    EXPECT_FALSE(advanceFrame(handler, 0.025f));        // 0.5: same integer part
    EXPECT_FLOAT_EQ(handler.currentFrame, 0.5f);
    EXPECT_FALSE(advanceFrame(handler, 0.2f));          // 4.5
    EXPECT_FALSE(advanceFrame(handler, 0.2f));          // 8.5
    EXPECT_TRUE(advanceFrame(handler, 0.05f));          // 9.5 -> exactly 9
    EXPECT_FLOAT_EQ(handler.currentFrame, 9.0f);

    // A big step past the end also stops exactly at the last frame; a rate of 0 never moves.
    ASSERT_TRUE(playSectionByLabel(handler, "first"));
    EXPECT_TRUE(advanceFrame(handler, 100.0f));
    EXPECT_FLOAT_EQ(handler.currentFrame, 9.0f);
    ASSERT_TRUE(playSectionByLabel(handler, "first"));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(advanceFrame(handler, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(handler.currentFrame, 0.0f);
    // A step that is not a number leaves the frame alone.
    EXPECT_FALSE(advanceFrame(handler, 1.0f, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(advanceFrame(handler, 1.0f, std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(handler.currentFrame, 0.0f);
}

TEST_F(SamHandlerTest, InterpolatesTowardsTheNextFrame)
{
    ASSERT_TRUE(playSectionByLabel(handler, "first"));
    handler.currentFrame = 3.25f;  // object 1 at x 0 in frame 3 and x 4 in frame 4
    std::vector<FrameObject> objects = walk(handler);
    ASSERT_EQ(objects.size(), 2u);
    // x translation 1, then the half-size offset (5, 3) of the 10x6 image.
    EXPECT_FLOAT_EQ(objects[0].matrix.m[0][2], 1.0f + 5.0f);
    EXPECT_FLOAT_EQ(objects[0].matrix.m[1][2], 3.0f);
    EXPECT_FLOAT_EQ(objects[1].matrix.m[0][2], 1.0f);  // object 2: 2x2 image, never moved

    // The last frame of the file has nothing to interpolate towards.
    handler.currentFrame = 24.5f;
    objects = walk(handler);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FLOAT_EQ(objects[0].matrix.m[0][2], 21 * 4 + 5.0f);

    // Outside the file's frames nothing is walked.
    for (float outside : {-1.0f, 25.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        handler.currentFrame = outside;
        EXPECT_TRUE(walk(handler).empty()) << outside;
    }
}

TEST_F(SamHandlerTest, InterpolationNeedsTheSameImageAndMixesColours)
{
    sam::File f;
    f.frameRate = 10;
    f.sizePixels(50, 50).image("c_a", 0, 0).image("c_b", 0, 0);
    sam::Move faded = sam::Move::toPixels(1, 0, 0);
    faded.colour = sam::Colour{0, 100, 255, 0};
    sam::Move lit = sam::Move::toPixels(1, 10, 0);
    lit.colour = sam::Colour{255, 101, 0, 255};
    f.frame().add(1, 0).add(2, 0).move(faded).at(2, 0, 0).labelled("all");
    f.frame().move(lit).add(2, 1).at(2, 10, 0);  // object 2 changes image
    writeSam("colours.sam", f);
    AnimationHandler h = makeHandler(getAnimationInfo("colours.sam"));
    ASSERT_TRUE(playSectionByLabel(h, "all"));
    h.currentFrame = 0.5f;
    std::vector<FrameObject> objects = walk(h);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FLOAT_EQ(objects[0].matrix.m[0][2], 5.0f);
    EXPECT_EQ(objects[0].red, 127);    // 127.5 truncated
    EXPECT_EQ(objects[0].green, 100);  // 100.5 truncated
    EXPECT_EQ(objects[0].blue, 127);
    EXPECT_EQ(objects[0].alpha, 127);
    EXPECT_FLOAT_EQ(objects[1].matrix.m[0][2], 0.0f);  // a different image: no interpolation
}

TEST_F(SamHandlerTest, FinalMatrixIsObjectTimesImageTimesHalfSize)
{
    sam::File f;
    sam::Image image;
    image.name = "m_a";
    image.width = 8;
    image.height = 4;
    image.x = 20;  // image offset (1, 0)
    f.images.push_back(image);
    sam::Move scaled = sam::Move::toPixels(1, 10, 20);
    scaled.matrix = sam::Matrix{2 * 65536, 0, 0, 3 * 65536};
    f.frame().add(1, 0).move(scaled).labelled("s");
    writeSam("m.sam", f);
    AnimationHandler h = makeHandler(getAnimationInfo("m.sam"));
    ASSERT_TRUE(playSectionByLabel(h, "s"));
    std::vector<FrameObject> objects = walk(h);
    ASSERT_EQ(objects.size(), 1u);
    const Matrix3& m = objects[0].matrix;
    EXPECT_FLOAT_EQ(m.m[0][0], 2);
    EXPECT_FLOAT_EQ(m.m[1][1], 3);
    // x: 10 + 2 * (1 + 4) = 20; y: 20 + 3 * (0 + 2) = 26.
    EXPECT_FLOAT_EQ(m.m[0][2], 20);
    EXPECT_FLOAT_EQ(m.m[1][2], 26);
}

TEST_F(SamHandlerTest, RotatedObjectTurnsAboutItsRegistrationPoint)
{
    // A 16x8 image turned a quarter clockwise (y down) about its top-left corner at (32, 32) covers
    // x 24..32, y 32..48 in the file's frame: its centre is at (28, 40), not at the mirrored (36, 24).
    sam::File f;
    f.image("r_a", 16, 8);
    sam::Move turned = sam::Move::toPixels(1, 32, 32);
    turned.angle = 1571;
    f.frame().add(1, 0).move(turned).labelled("r");
    writeSam("r.sam", f);
    AnimationHandler h = makeHandler(getAnimationInfo("r.sam"));
    ASSERT_TRUE(playSectionByLabel(h, "r"));
    std::vector<FrameObject> objects = walk(h);
    ASSERT_EQ(objects.size(), 1u);
    const Matrix3& m = objects[0].matrix;
    EXPECT_NEAR(m.m[0][0], 0, 1e-3);
    EXPECT_NEAR(m.m[0][1], 1, 1e-3);
    EXPECT_NEAR(m.m[1][0], -1, 1e-3);
    EXPECT_NEAR(m.m[1][1], 0, 1e-3);
    EXPECT_NEAR(m.m[0][2], 28, 1e-2);
    EXPECT_NEAR(m.m[1][2], 40, 1e-2);
}
