// The nine-slice sprite: cutting by insets (thirds when none), stretching read back from GL for
// upright and rotated frames, edge insets, deferred layout, tint, and frames with no width.
#include "engine/extensions/CCScale9Sprite.h"

#include <cmath>

#include "ControlsFixture.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"

namespace {

using det::test::Rgba;
using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;
using engine::extension::CCScale9Sprite;

// The nine 4 x 4 blocks of a 12 x 12 image, rows from the top.
constexpr Rgba kTopLeft{255, 0, 0, 255}, kTop{0, 255, 0, 255}, kTopRight{0, 0, 255, 255};
// All nine colours differ, so one pixel read back tells which block it was drawn from. The closest
// pairs, such as orange and yellow, are still 127 apart in one channel, which leaves room for an
// inexact match.
constexpr Rgba kLeft{255, 255, 0, 255}, kCentre{255, 0, 255, 255}, kRight{0, 255, 255, 255};
constexpr Rgba kBottomLeft{255, 128, 0, 255}, kBottom{128, 0, 255, 255}, kBottomRight{255, 255, 255, 255};

det::test::Image nineBlocks()
{
    det::test::Image img(12, 12);
    const Rgba blocks[3][3] = {{kTopLeft, kTop, kTopRight}, {kLeft, kCentre, kRight}, {kBottomLeft, kBottom, kBottomRight}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) img.fill(col * 4, row * 4, 4, 4, blocks[row][col]);
    return img;
}

// The same picture stored a quarter turn round in its texture, as rotated sheet frames are: the
// upright image's x runs down the texture and its bottom row lies in the texture's first column.
det::test::Image rotatedInTexture(const det::test::Image& upright)
{
    // Width and height swap here, so the writes below stay inside the image for a picture that is
    // not square.
    det::test::Image img(upright.height, upright.width);
    // Here v counts upright rows from the bottom. For 12 x 12, the bottom-left pixel (0, 11) lands
    // at (0, 0) and the top-left pixel (0, 0) at (11, 0), which is a quarter turn clockwise.
    for (int u = 0; u < upright.width; ++u)
        for (int v = 0; v < upright.height; ++v) img.set(v, u, upright.get(u, upright.height - 1 - v));
    return img;
}

engine::CCSpriteFrame* frameOf(const det::test::Image& img, bool rotated)
{
    // The frame takes its upright size even when it is rotated: an image stored 8 wide and 20 high
    // gives a 20 x 8 frame. The rectangle and the original size are equal and the offset is zero,
    // so nothing counts as trimmed.
    const float w = static_cast<float>(rotated ? img.height : img.width);
    const float h = static_cast<float>(rotated ? img.width : img.height);
    return engine::CCSpriteFrame::create(img.texture(), CCRect2D(0, 0, w, h), rotated, CCPoint2D(), CCSize2D(w, h));
}

// Drawing and reading back are separate steps. The pixel checks look at the last frame drawn, so
// drawStretched, or another frame() with the same geometry, must come before expectNineRegions.
class Scale9SpriteTest : public det::test::ControlsTest {
protected:
    // The sprite's bottom-left at (10, 10), sized 60 x 45, drawn in one frame.
    CCScale9Sprite* drawStretched(engine::CCSpriteFrame* image)
    {
        CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(image);
        EXPECT_NE(sprite, nullptr);
        // ASSERT macros need a void function, so a failed creation is recorded above and null is
        // handed back. Callers assert on the result before they use it.
        if (!sprite) return nullptr;
        // With the anchor at the corner, the sprite covers x 10 to 70 and y 10 to 55. The probe
        // coordinates depend on exactly this rectangle.
        sprite->setAnchorPoint(CCPoint2D(0, 0));
        sprite->setPosition(CCPoint2D(10, 10));
        sprite->setPreferredSize(CCSize2D(60, 45));
        scene->addChild(sprite);
        frame();
        return sprite;
    }
    struct Probe {
        const char* where;
        int x, y;
        Rgba colour;
    };
    // Centres of the nine regions of the 60 x 45 sprite at (10, 10), corners 4 x 4.
    std::vector<Probe> probes() const
    {
        // Corner probes sit 2 pixels in from the edges: 12 = 10 + 2, 68 = 70 - 2, 53 = 55 - 2. The
        // last two lie off the middle of their edges. An unstretched left edge would cover only y
        // 14 to 18 and miss the probe at 22.
        return {{"bottom-left", 12, 12, kBottomLeft}, {"bottom", 40, 12, kBottom},  {"bottom-right", 68, 12, kBottomRight},
                {"left", 12, 32, kLeft},              {"centre", 40, 32, kCentre},  {"right", 68, 32, kRight},
                {"top-left", 12, 53, kTopLeft},       {"top", 40, 53, kTop},        {"top-right", 68, 53, kTopRight},
                {"left, above the corner", 12, 22, kLeft}, {"top, towards the right", 56, 53, kTop}};
    }
    void expectNineRegions(const char* what)
    {
        for (const Probe& p : probes())
            EXPECT_TRUE(det::test::near(view.at(p.x, p.y), p.colour))
                << what << ": " << p.where << " is " << det::test::toString(view.at(p.x, p.y));
        // Nothing outside the stretched rectangle.
        EXPECT_FALSE(det::test::near(view.at(8, 32), kLeft)) << what;
        // Each outside point is 2 pixels past an edge (8, 72 and 57 against 10, 70 and 55) and is
        // compared with the colour that would spill over there.
        EXPECT_FALSE(det::test::near(view.at(72, 32), kRight)) << what;
        EXPECT_FALSE(det::test::near(view.at(40, 57), kTop)) << what;
    }
};

TEST_F(Scale9SpriteTest, ZeroInsetsCutThirdsAndStretchEdgesAlongOneAxisAndTheCentreAlongBoth)
{
    CCScale9Sprite* sprite = drawStretched(frameOf(nineBlocks(), false));
    ASSERT_NE(sprite, nullptr);
    // Insets are the centre's rectangle, measured from the image's top-left, and not four margins.
    // Thirds of 12 give origin (4, 4) and size 4 x 4.
    EXPECT_TRUE(sprite->getEffectiveInsets().equals(CCRect2D(4, 4, 4, 4)));
    EXPECT_TRUE(sprite->getSourceSize().equals(CCSize2D(12, 12)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(CCSize2D(60, 45)));
    expectNineRegions("upright");
    // Corners keep their size: the bottom-left block ends after 4 pixels each way.
    EXPECT_TRUE(det::test::near(view.at(13, 13), kBottomLeft));
    // The corner covers x 10 to 14, so x = 15 already belongs to the stretched bottom edge. The
    // next check does the same upwards for the left edge.
    EXPECT_FALSE(det::test::near(view.at(15, 12), kBottomLeft));
    EXPECT_FALSE(det::test::near(view.at(12, 15), kBottomLeft));
}

TEST_F(Scale9SpriteTest, ARotatedFrameIsCutInItsUprightOrientation)
{
    CCScale9Sprite* sprite = drawStretched(frameOf(rotatedInTexture(nineBlocks()), true));
    ASSERT_NE(sprite, nullptr);
    // The parts carry the frame's rotation themselves. The probes are the same as for the upright
    // frame, so a cut made along the texture's axes would put blocks in the wrong places.
    EXPECT_TRUE(sprite->part(CCScale9Sprite::kTagCentre)->isTextureRectRotated());
    expectNineRegions("rotated");
}

TEST_F(Scale9SpriteTest, InsetsGiveThePartsTheirRectanglesAndTheLayoutFillsTheSize)
{
    // The centre starts 2 from the left and 3 from the top and measures 6 x 5, which leaves 12 - 2
    // - 6 = 4 on the right and 12 - 3 - 5 = 4 at the bottom.
    CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(frameOf(nineBlocks(), false), CCRect2D(2, 3, 6, 5));
    ASSERT_NE(sprite, nullptr);
    struct Case {
        CCScale9Sprite::PartTag tag;
        // The source rectangle counts y down from the image's top, while the position is the
        // part's bottom-left corner with y counted up from the sprite's bottom. The top row
        // therefore has rect y 0 but position y 4 + 23 = 27, and the right column starts at x 2 +
        // 34 = 36.
        CCRect2D rect;
        CCPoint2D position;
    };
    // Width 40: sx = (40 - 2 - 4) / 6; height 30: sy = (30 - 3 - 4) / 5; cw = 34, ch = 23.
    const Case cases[] = {
        {CCScale9Sprite::kTagTopLeft, {0, 0, 2, 3}, {0, 27}},     {CCScale9Sprite::kTagTop, {2, 0, 6, 3}, {2, 27}},
        {CCScale9Sprite::kTagTopRight, {8, 0, 4, 3}, {36, 27}},   {CCScale9Sprite::kTagLeft, {0, 3, 2, 5}, {0, 4}},
        {CCScale9Sprite::kTagCentre, {2, 3, 6, 5}, {2, 4}},       {CCScale9Sprite::kTagRight, {8, 3, 4, 5}, {36, 4}},
        {CCScale9Sprite::kTagBottomLeft, {0, 8, 2, 4}, {0, 0}},   {CCScale9Sprite::kTagBottom, {2, 8, 6, 4}, {2, 0}},
        {CCScale9Sprite::kTagBottomRight, {8, 8, 4, 4}, {36, 0}},
    };
    sprite->setPreferredSize(CCSize2D(40, 30));
    scene->addChild(sprite);
    frame();
    for (const Case& c : cases) {
        engine::CCSprite* part = sprite->part(c.tag);
        ASSERT_NE(part, nullptr) << c.tag;
        EXPECT_TRUE(part->getTextureRect().equals(c.rect)) << c.tag;
        // Tag 0 is at the lowest level, tags 1 to 4 are one above it and higher tags are at level
        // 2.
        EXPECT_EQ(part->getZOrder(), c.tag == 0 ? 0 : c.tag <= 4 ? 1 : 2) << c.tag;
        EXPECT_EQ(part->getTag(), c.tag);
        EXPECT_NEAR(part->getPosition().x, c.position.x, 1e-4) << c.tag;
        EXPECT_NEAR(part->getPosition().y, c.position.y, 1e-4) << c.tag;
    }
    // The top edge shares the centre's horizontal scale and the left edge its vertical one, so
    // their ends stay in line with the centre. Here the scales are about 5.67 and 4.6.
    EXPECT_NEAR(sprite->part(CCScale9Sprite::kTagCentre)->getScaleX(), 34.0f / 6, 1e-5);
    EXPECT_NEAR(sprite->part(CCScale9Sprite::kTagCentre)->getScaleY(), 23.0f / 5, 1e-5);
    EXPECT_NEAR(sprite->part(CCScale9Sprite::kTagTop)->getScaleX(), 34.0f / 6, 1e-5);
    EXPECT_NEAR(sprite->part(CCScale9Sprite::kTagLeft)->getScaleY(), 23.0f / 5, 1e-5);
}

TEST_F(Scale9SpriteTest, EdgeInsetsBecomeCapInsetsTheSameWayForRotatedFrames)
{
    for (bool rotated : {false, true}) {
        const det::test::Image img = rotated ? rotatedInTexture(nineBlocks()) : nineBlocks();
        CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(frameOf(img, rotated));
        ASSERT_NE(sprite, nullptr);
        sprite->setPreferredSize(CCSize2D(50, 20));
        // Four different values make a mix-up of sides or axes visible. The centre becomes 12 - 2
        // - 4 = 6 wide and 12 - 3 - 1 = 8 high.
        sprite->setLeftInset(2);
        sprite->setTopInset(3);
        sprite->setRightInset(4);
        sprite->setBottomInset(1);
        EXPECT_TRUE(sprite->getCapInsets().equals(CCRect2D(2, 3, 6, 8))) << rotated;
        // The content size survives the new cut.
        EXPECT_TRUE(sprite->getContentSize().equals(CCSize2D(50, 20))) << rotated;
        // No frame is drawn in this test, so the setters must cut the parts at once. A part's
        // content size is its unstretched source size in upright orientation, whatever the
        // preferred size is.
        EXPECT_TRUE(sprite->part(CCScale9Sprite::kTagTopLeft)->getContentSize().equals(CCSize2D(2, 3))) << rotated;
        EXPECT_TRUE(sprite->part(CCScale9Sprite::kTagBottomRight)->getContentSize().equals(CCSize2D(4, 1))) << rotated;
        for (auto set : {&CCScale9Sprite::setLeftInset, &CCScale9Sprite::setTopInset, &CCScale9Sprite::setRightInset,
                         &CCScale9Sprite::setBottomInset})
            (sprite->*set)(0);
        // With all four edges back at zero the sprite counts as having no insets and returns to
        // thirds, rather than to a centre that fills the image.
        EXPECT_TRUE(sprite->getEffectiveInsets().equals(CCRect2D(4, 4, 4, 4))) << rotated;
    }
}

TEST_F(Scale9SpriteTest, ChangingTheSizeLaysThePartsOutAtTheNextVisitOnly)
{
    CCScale9Sprite* sprite = drawStretched(frameOf(nineBlocks(), false));
    ASSERT_NE(sprite, nullptr);
    // The pointer is used again after the resize, which moves the existing part and does not cut a
    // new one.
    engine::CCSprite* topRight = sprite->part(CCScale9Sprite::kTagTopRight);
    EXPECT_NEAR(topRight->getPosition().x, 56, 1e-4);
    sprite->setContentSize(CCSize2D(80, 45));
    EXPECT_TRUE(sprite->arePartsDirty());
    // Until a visit lays the parts out, they keep their old places: 60 - 4 = 56 now, 80 - 4 = 76
    // after the frame.
    EXPECT_NEAR(topRight->getPosition().x, 56, 1e-4);
    frame();
    EXPECT_FALSE(sprite->arePartsDirty());
    EXPECT_NEAR(topRight->getPosition().x, 76, 1e-4);
}

TEST_F(Scale9SpriteTest, ASizeBelowTheCornersGivesTheCentreANegativeScale)
{
    CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(frameOf(nineBlocks(), false));
    // The corners need 4 + 4 = 8 each way, so the centre's scale is (6 - 8) / 4 = -0.5 across and
    // (10 - 8) / 4 = 0.5 up. The negative value is kept and not clamped to zero.
    sprite->setPreferredSize(CCSize2D(6, 10));
    scene->addChild(sprite);
    frame();
    EXPECT_FLOAT_EQ(sprite->part(CCScale9Sprite::kTagCentre)->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(sprite->part(CCScale9Sprite::kTagCentre)->getScaleY(), 0.5f);
}

TEST_F(Scale9SpriteTest, PartsWithoutWidthOrHeightKeepAFiniteLayout)
{
    const det::test::Image img = nineBlocks();
    // Each case has a centre with no extent along some axis, where the plain scale formula divides
    // by zero. In the last one the right inset is 12 - 4 - 0 = 8, giving (30 - 4 - 8) / 0.
    struct Case {
        const char* name;
        CCRect2D rect, insets;
    } cases[] = {
        {"frame without width", {0, 0, 0, 12}, {}},
        {"frame without height", {0, 0, 12, 0}, {}},
        {"insets without a centre", {0, 0, 12, 12}, {4, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* image = engine::CCSpriteFrame::create(img.texture(), c.rect, false, CCPoint2D(), c.rect.size);
        CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(image, c.insets);
        ASSERT_NE(sprite, nullptr) << c.name;
        sprite->setPreferredSize(CCSize2D(30, 20));
        scene->addChild(sprite);
        frame();
        for (int tag = 0; tag < 9; ++tag) {
            engine::CCSprite* part = sprite->part(static_cast<CCScale9Sprite::PartTag>(tag));
            ASSERT_NE(part, nullptr) << c.name;
            // isfinite rejects both infinity and NaN, so a zero divided by zero is caught as well.
            EXPECT_TRUE(std::isfinite(part->getScaleX()) && std::isfinite(part->getScaleY())) << c.name << " " << tag;
            EXPECT_TRUE(std::isfinite(part->getPosition().x) && std::isfinite(part->getPosition().y))
                << c.name << " " << tag;
        }
        // Each sprite leaves the scene before the next case, so every frame lays out one case
        // alone.
        sprite->removeFromParent(true);
    }
}

TEST_F(Scale9SpriteTest, ColourAndOpacityTintAllNinePartsAndSurviveANewCut)
{
    CCScale9Sprite* sprite = CCScale9Sprite::createFromFrame(frameOf(nineBlocks(), false));
    const engine::CCColorRGB8 tint(100, 150, 200);
    sprite->setColor(tint);
    sprite->setOpacity(128);
    // The parts are looked up afresh on each call, so the check does not rely on the same part
    // sprites outliving a new cut.
    auto expectTinted = [&](const char* when) {
        for (int tag = 0; tag < 9; ++tag) {
            engine::CCSprite* part = sprite->part(static_cast<CCScale9Sprite::PartTag>(tag));
            // The colour must come back as it was set, not scaled by the opacity of 128.
            EXPECT_EQ(part->getColor(), tint) << when << " " << tag;
            EXPECT_EQ(part->getOpacity(), 128) << when << " " << tag;
        }
    };
    expectTinted("set");
    sprite->setCapInsets(CCRect2D(1, 1, 10, 10));
    expectTinted("after a new cut");
    EXPECT_EQ(sprite->getColor(), tint);
    EXPECT_EQ(sprite->getOpacity(), 128);
}

TEST_F(Scale9SpriteTest, CreatorsFailQuietlyExceptForAMissingFile)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector and must be removed before the test returns.
    // The checks in between are EXPECTs, which do not leave the function, so the reset is always
    // reached.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(CCScale9Sprite::createFromFile("no_such_image.png"), nullptr);
    EXPECT_EQ(CCScale9Sprite::createFromFrame(nullptr), nullptr);
    EXPECT_EQ(CCScale9Sprite::createFromFrameName("no_such_frame"), nullptr);
    engine::setLogSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Could not allocate CCScale9Sprite()"), lines.end());

    // An empty sprite has no parts and draws nothing, at any size.
    CCScale9Sprite* empty = CCScale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBatchNode(), nullptr);
    empty->setPreferredSize(CCSize2D(20, 20));
    scene->addChild(empty);
    frame();
    // Laying out and drawing without parts must work, and part() answers null in that state, so
    // its result needs a check on a sprite that may be empty.
    EXPECT_EQ(empty->part(CCScale9Sprite::kTagCentre), nullptr);
    // Replacing its frame cuts the new image.
    empty->replaceFrame(frameOf(nineBlocks(), false));
    // The parts exist as soon as the frame is replaced, with no visit in between.
    EXPECT_NE(empty->part(CCScale9Sprite::kTagCentre), nullptr);
    EXPECT_TRUE(empty->getSourceSize().equals(CCSize2D(12, 12)));
}

} // namespace
