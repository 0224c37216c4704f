// The popup bases: the frame rounds its size down to whole pieces, the standard popup's pop-in and shrink with
// their sound and timing, and a popup closing itself reports to its screen once and is gone 0.1 s later.
#include "tests/game/ui/ScreenFixture.h"

#include "engine/core/CCLayer.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TapClosingPopup.h"

using namespace screen_test;
using namespace engine;

namespace {

class PopupBasesTest : public ScreenTest {};

struct FrameCase {
    float width, height;
    float expectedWidth, expectedHeight;
};

} // namespace

TEST_F(PopupBasesTest, TheFrameRoundsDownToWholePiecesAndLaysItsPiecesOut)
{
    // Corners are 48 x 48, the edges 16 along their run.
    const FrameCase cases[] = {
        {480, 320, 480, 320},
        {487, 335, 480, 320},  // a part of a piece is dropped
        {60, 60, 96, 96},      // narrower than two corners: no edge pieces, still both corners
        {0, 0, 96, 96},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        PopupBackgroundNode* frame = PopupBackgroundNode::create("GF_TAP_TO_CONTINUE", c.width, c.height);
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getContentSize().width, c.expectedWidth);
        EXPECT_FLOAT_EQ(frame->getContentSize().height, c.expectedHeight);
        EXPECT_FLOAT_EQ(frame->getInnerSize().width, c.expectedWidth - 34);
        EXPECT_FLOAT_EQ(frame->getInnerSize().height, c.expectedHeight - 79);
        EXPECT_FLOAT_EQ(frame->getInnerCentre().x, c.expectedWidth / 2);
        EXPECT_FLOAT_EQ(frame->getInnerCentre().y, (c.expectedHeight - 79) / 2 + 17);
        // The top-right corner closes the frame; the centre never mirrors.
        EXPECT_FLOAT_EQ(frame->getPiece(3)->getPositionX(), c.expectedWidth - 24);
        EXPECT_FLOAT_EQ(frame->getPiece(3)->getPositionY(), c.expectedHeight - 24);
        EXPECT_GE(frame->getPiece(5)->getScaleX(), 0.0f);
        EXPECT_GE(frame->getPiece(5)->getScaleY(), 0.0f);
        const bool edges = c.expectedWidth > 96;
        EXPECT_EQ(frame->getPiece(2) != nullptr, edges);
        EXPECT_EQ(frame->getPiece(8) != nullptr, edges);
        EXPECT_EQ(frame->getTitle()->getKey(), "GF_TAP_TO_CONTINUE");
        EXPECT_FLOAT_EQ(frame->getTitleShadow()->getPositionX(), frame->getTitle()->getPositionX() + 1);
    }
}

TEST_F(PopupBasesTest, FramePiecesDrawThroughTheGuiBatchAndAMissingPieceFallsBackBesideIt)
{
    PopupBackgroundNode* frame = PopupBackgroundNode::create("", 480, 320);
    auto* batch = dynamic_cast<CCSpriteBatchNode*>(frame->getPiece(1)->getParent());
    ASSERT_NE(batch, nullptr) << "the pieces share one batch over gfx_gui.png";
    EXPECT_EQ(frame->getPiece(9)->getParent(), batch);

    // Without the frames the error texture cannot join that batch: the pieces sit in the node itself.
    TestScreen* screen = show(TestScreen::create(0));
    CCSpriteFrameCache::instance()->removeFramesFromFile("ipad/gfx_gui.plist");
    PopupBackgroundNode* fallback = PopupBackgroundNode::create("", 480, 320);
    ASSERT_NE(fallback->getPiece(1), nullptr);
    EXPECT_EQ(fallback->getPiece(1)->getParent(), fallback);
    screen->addChild(fallback);
    ScreenTest::frame();  // draws without a mixed-texture batch
}

TEST_F(PopupBasesTest, ContainsTouchCoversTheWholeFrameRectangle)
{
    TestScreen* screen = show(TestScreen::create(0));
    PopupBackgroundNode* frame = PopupBackgroundNode::create("", 480, 320);
    frame->setPosition(CCPoint2D(100, 100));
    screen->addChild(frame);
    auto touchAt = [](float x, float y) {
        auto* touch = new CCTouch();
        touch->setTouchPoint(0, x, 768 - y);
        touch->autorelease();
        return touch;
    };
    EXPECT_TRUE(frame->containsTouch(touchAt(101, 101)));   // inside the rim, outside the inner area
    EXPECT_TRUE(frame->containsTouch(touchAt(579, 419)));
    EXPECT_FALSE(frame->containsTouch(touchAt(99, 200)));
    EXPECT_FALSE(frame->containsTouch(touchAt(300, 421)));
    EXPECT_FALSE(frame->containsTouch(nullptr));
}

TEST_F(PopupBasesTest, OpenPopsTheFrameInWithSound114AndAnOptionalDelay)
{
    TestScreen* screen = show(TestScreen::create(0));
    auto* popup = new TapClosingPopup(screen, OfficePopupUnlock);
    popup->initPopup("");
    popup->autorelease();
    screen->addChild(popup, 2);

    popup->open(0.0f);
    EXPECT_EQ(countSound(114), 1);
    EXPECT_TRUE(popup->getFrame()->isVisible());
    EXPECT_FLOAT_EQ(popup->getFrame()->getScale(), 0.5f);
    EXPECT_TRUE(popup->getDimmer()->isVisible());
    EXPECT_EQ(popup->getDimmer()->getOpacity(), 125);
    // Actions take their first step on the frame after they start.
    frames(4);  // 0.1 s: the swell
    EXPECT_NEAR(popup->getFrame()->getScale(), 1.05f, 0.01f);
    frames(4);
    EXPECT_FLOAT_EQ(popup->getFrame()->getScale(), 1.0f);

    popup->open(0.5f);
    EXPECT_EQ(countSound(114), 2) << "every open plays the sound";
    EXPECT_FALSE(popup->getFrame()->isVisible());
    frames(14);
    EXPECT_FALSE(popup->getFrame()->isVisible());
    frames(3);
    EXPECT_TRUE(popup->getFrame()->isVisible());
    frames(9);
    EXPECT_FLOAT_EQ(popup->getFrame()->getScale(), 1.0f);
}

TEST_F(PopupBasesTest, ATappedPopupClosesIn01SecondsAndTellsItsOwnerOnce)
{
    TestScreen* screen = show(TestScreen::create());
    auto* popup = new TapClosingPopup(screen, OfficePopupShop);
    popup->initPopup("");
    popup->autorelease();
    screen->showPopup(popup);
    frames(10);
    EXPECT_EQ(screen->getCurrentPopup(), popup);
    EXPECT_FALSE(screen->isTouchEnabled());

    tap(512, 384);
    EXPECT_TRUE(popup->isClosing());
    tap(512, 384);  // a second tap while closing changes nothing
    EXPECT_FALSE(popup->getDimmer()->isVisible());
    frames(3);
    EXPECT_TRUE(screen->closedReports.empty());
    frames(2);  // 0.1 s
    ASSERT_EQ(screen->closedReports.size(), 1u);
    EXPECT_EQ(screen->closedReports[0], popup);
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    EXPECT_TRUE(screen->isTouchEnabled());
    popup->retain();
    frames(5);
    EXPECT_EQ(screen->closedReports.size(), 1u);
    EXPECT_EQ(popup->getParent(), nullptr) << "removed by its screen 0.1 s later";
    popup->release();
}

TEST_F(PopupBasesTest, TheTapToContinueLabelPulsesForEver)
{
    TestScreen* screen = show(TestScreen::create(0));
    CCNode* label = OfficePopup::createTapToContinueLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dynamic_cast<DetLocalizedLabelTTF*>(label)->getString(), std::string("Tap to continue"));
    screen->addChild(label);
    frames(15);
    EXPECT_LT(dynamic_cast<DetLocalizedLabelTTF*>(label)->getOpacity(), 30);
    frames(15);
    EXPECT_GT(dynamic_cast<DetLocalizedLabelTTF*>(label)->getOpacity(), 225);
}
