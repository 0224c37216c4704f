// The small widgets: the counter's plates by digits, the paper header's piece count, the digit number, the note
// button's sizes and captions, the text button on an empty text, the sprite button's hit test, the named
// sprite's effects and fallback, and the integer-list helpers.
#include "tests/game/ui/ScreenFixture.h"

#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/ui/Counter.h"
#include "game/ui/DetNumberNode.h"
#include "game/ui/DetSprite.h"
#include "game/ui/GUIHeader.h"
#include "game/ui/NoteButton.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/SimpleButton.h"
#include "game/ui/TextButton.h"

using namespace screen_test;
using namespace engine;

namespace {

// Builds each small widget directly, gives it values at the edges of its layout rules and checks
// the resulting nodes: displayed frames, positions, sizes and captions. Frames are compared by
// looking their names up in the shared frame cache, so the expected sizes depend on the loaded
// pictures. Widgets that are touched, animated or relocalised are first added to a TestScreen,
// while the rest are checked without a parent.
class WidgetsTest : public ScreenTest {
protected:
    static bool shows(CCSprite* sprite, const char* frameName)
    {
        return sprite->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame(frameName));
    }
    // Takes y from the bottom, as node positions do, and flips it, because touch points count from
    // the top. In a window 768 high, y = 300 becomes 468. The touch is autoreleased and is meant
    // for use at once.
    static CCTouch* touchAt(float x, float y)
    {
        auto* touch = new CCTouch();
        touch->setTouchPoint(0, x, kHeight - y);
        touch->autorelease();
        return touch;
    }
};

} // namespace

TEST_F(WidgetsTest, TheCounterPicksItsPlateByTheNumberOfDigits)
{
    Counter* counter = Counter::create(5);
    ASSERT_NE(counter, nullptr);
    const CCSize2D size = counter->getContentSize();
    const struct {
        int value;
        const char* plate;
        const char* text;
    } cases[] = {{5, "th_counter_bg_01.png", "5"}, {42, "th_counter_bg_02.png", "42"},
                 {100, "th_counter_bg_03.png", "100"}, {-3, "th_counter_bg_01.png", "-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Setting the field changes nothing on screen; refresh picks the plate and writes the
        // label.
        counter->value = c.value;
        counter->refresh();
        EXPECT_TRUE(shows(counter->getBackground(), c.plate));
        EXPECT_STREQ(counter->getLabel()->getString(), c.text);
        EXPECT_FLOAT_EQ(counter->getContentSize().width, size.width) << "the first plate's size stays";
    }
    // Opacity set on the counter is passed on to both the plate and the label.
    counter->setOpacity(100);
    EXPECT_EQ(counter->getBackground()->getOpacity(), 100);
    EXPECT_EQ(counter->getLabel()->getOpacity(), 100);
}

TEST_F(WidgetsTest, ThePaperHeaderRoundsItsMiddlePieces)
{
    // Ends of 20 and middle pieces of 16.
    const struct {
        float room;  // in middle pieces
        int drawn;
        float width;
    } cases[] = {{3.05f, 3, 40 + 48}, {3.5f, 4, 40 + 64}, {0.05f, 1, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        GUIHeader* header = GUIHeader::create(40 + c.room * 16);
        EXPECT_EQ(header->getMiddleCount(), c.drawn);
        EXPECT_FLOAT_EQ(header->getContentSize().width, c.width);
        ASSERT_NE(header->getBatch(), nullptr);
        // The batch holds the two ends as well as the middle pieces.
        EXPECT_EQ(header->getBatch()->childCount(), static_cast<uint32_t>(2 + c.drawn));
    }
}

TEST_F(WidgetsTest, TheDigitNumberLaysItsDigitsOutFromTheLeftCentred)
{
    DetNumberNode* seven = DetNumberNode::create(7);
    ASSERT_EQ(seven->getDigits().size(), 1u);
    EXPECT_TRUE(shows(seven->getDigits()[0], "game_flow_7.png"));
    // Digits stand 28 apart and the row is centred on the origin, so digit i of n lies at -14 * n
    // + 28 * i. One digit gives -14; three give -42, -14 and 14.
    EXPECT_FLOAT_EQ(seven->getDigits()[0]->getPositionX(), -14);

    DetNumberNode* number = DetNumberNode::create(105);
    ASSERT_EQ(number->getDigits().size(), 3u);
    const char* frames[] = {"game_flow_1.png", "game_flow_0.png", "game_flow_5.png"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shows(number->getDigits()[i], frames[i]));
        EXPECT_FLOAT_EQ(number->getDigits()[i]->getPositionX(), -42 + 28 * i) << "overlapping by 30 %";
    }
    EXPECT_FLOAT_EQ(number->getContentSize().width, 84);
    EXPECT_FLOAT_EQ(number->getContentSize().height, 56);
    // Zero still needs one digit; splitting a number by dividing until nothing is left would give
    // none.
    EXPECT_EQ(DetNumberNode::create(0)->getDigits().size(), 1u);
}

TEST_F(WidgetsTest, TheNoteButtonKeepsOrStretchesTheNoteAndHasACaptionOrAnIcon)
{
    const CCMenuCallback callback = nullptr;
    // A size of 0 keeps the note's own size in that direction: here both, 64 by 32, and further
    // down only the height while the width is stretched to 200.
    NoteButton* natural = NoteButton::create(nullptr, callback, "th_counter_bg_03.png", "GF_TAP_TO_CONTINUE", "",
                                             CCSize2D(0, 0));
    ASSERT_NE(natural, nullptr);
    EXPECT_FLOAT_EQ(natural->getContentSize().width, 64);
    EXPECT_FLOAT_EQ(natural->getContentSize().height, 32);
    EXPECT_EQ(natural->getCaptionFontSize(), 20);
    EXPECT_STREQ(natural->getCaption()->getString(), "Tap to continue");
    EXPECT_FLOAT_EQ(natural->getSelectedImage()->getScale(), 0.9f);
    natural->setCaptionFontSize(24);
    EXPECT_EQ(natural->getCaptionFontSize(), 24);

    NoteButton* wide = NoteButton::create(nullptr, callback, "th_counter_bg_03.png", "", "plus.png", CCSize2D(200, 0));
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(wide->getContentSize().height, 32);
    EXPECT_NE(wide->getIcon(), nullptr);
    EXPECT_EQ(wide->getCaption(), nullptr);
    EXPECT_EQ(wide->getCaptionFontSize(), 0);
    // Without a caption both setters must do nothing, as there is no label to change.
    wide->setCaptionColor(CCColorRGB8{255, 0, 0});  // nothing to colour
    wide->setCaptionKey("MM_OPTIONS");

    // A caption key and an icon exclude each other: given both, the button is still created but
    // shows neither.
    NoteButton* both = NoteButton::create(nullptr, callback, "th_counter_bg_03.png", "MM_OPTIONS", "plus.png",
                                          CCSize2D(0, 0));
    EXPECT_EQ(both->getCaption(), nullptr);
    EXPECT_EQ(both->getIcon(), nullptr);
}

TEST_F(WidgetsTest, ATextButtonOnAnEmptyTextHasItsSidesTouchingAtTheOrigin)
{
    TestScreen* screen = show(TestScreen::create(0));
    TextButton* empty = TextButton::create("", 20, CCColorRGB8{0, 0, 0});
    // The middle shrinks to nothing, so the two sides, each 24 wide, meet at x = 0 with their
    // centres at -12 and 12. The width is then 2 * 24 = 48.
    EXPECT_FLOAT_EQ(empty->getMiddle()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(empty->getLeft()->getPositionX(), -12);
    EXPECT_FLOAT_EQ(empty->getRight()->getPositionX(), 12);
    EXPECT_TRUE(empty->getLeft()->isFlipX());
    EXPECT_FLOAT_EQ(empty->getContentSize().width, 48);

    TextButton* worded = TextButton::create("MM_OPTIONS", 20, CCColorRGB8{0, 0, 0});
    // The middle is a tenth wider than the label. A label 100 wide gives m = 110, a button 110 +
    // 48 = 158 wide and the right side's centre at 55 + 12 = 67.
    const float m = worded->getLabel()->getContentSize().width * 1.1f;
    EXPECT_FLOAT_EQ(worded->getContentSize().width, m + 48);
    EXPECT_FLOAT_EQ(worded->getRight()->getPositionX(), m / 2 + 12);

    screen->addChild(worded);
    worded->setPosition(CCPoint2D(300, 300));
    // The point where the middle ends and the right side begins still belongs to the button, so
    // the hit area is not just the label's part.
    EXPECT_TRUE(worded->containsTouch(touchAt(300 + m / 2, 300)));
    EXPECT_FALSE(worded->containsTouch(touchAt(300, 300 + 40)));
}

TEST_F(WidgetsTest, ADisabledSimpleButtonContainsNoTouch)
{
    TestScreen* screen = show(TestScreen::create(0));
    auto* button = new SimpleButton();
    button->init();
    button->autorelease();
    button->setContentSize(CCSize2D(100, 40));
    button->setPosition(CCPoint2D(200, 200));
    screen->addChild(button);
    // The button is centred on (200, 200), so it covers x from 150 to 250 and y from 180 to 220.
    // This touch is exactly on the corner, and the next one is a single unit outside.
    EXPECT_TRUE(button->containsTouch(touchAt(250, 220))) << "edges included";
    EXPECT_FALSE(button->containsTouch(touchAt(251, 200)));
    button->enabled = false;
    // Even a touch on the centre misses once the button is disabled.
    EXPECT_FALSE(button->containsTouch(touchAt(200, 200)));
}

TEST_F(WidgetsTest, TheNamedSpriteFallsBackToTheErrorTextureAndRunsOneEffectAtATime)
{
    TestScreen* screen = show(TestScreen::create(0));
    DetSprite* missing = DetSprite::createFromFrameName("no_such_frame.png");
    ASSERT_NE(missing, nullptr) << "never null";
    // An unknown frame name gives a usable sprite with the error texture. DetSprite::create with a
    // null frame differs: it returns null, so its callers have to check.
    EXPECT_EQ(missing->getTexture(), CCTextureCache::instance()->findTexture("error_texture.png"));
    EXPECT_EQ(missing->getName(), "empty name");

    std::string name = "evidence";
    DetSprite* named = DetSprite::create(CCSpriteFrameCache::instance()->getFrame("plus.png"), name.c_str());
    name = "changed";
    EXPECT_EQ(named->getName(), "evidence") << "the name is copied";
    EXPECT_EQ(DetSprite::create(nullptr), nullptr);

    screen->addChild(named);
    named->setScale(2.0f);
    // The peak of 3 is an absolute scale, not a multiple of the sprite's own 2, which would make
    // 6. Afterwards the sprite returns to the 2 it started from.
    named->pulse(0.3f, 3.0f, 1.0f);
    named->disappear(0.3f);  // ignored while the pulse runs
    EXPECT_TRUE(named->isBusy());
    frames(4);
    EXPECT_NEAR(named->getScale(), 3.0f, 0.01f);
    frames(8);
    EXPECT_FLOAT_EQ(named->getScale(), 2.0f);
    EXPECT_FALSE(named->isBusy());
    // Had the refused disappear merely been put off until the pulse ended, the sprite would have
    // left its parent.
    EXPECT_EQ(named->getParent(), screen);

    // Disappearing takes the sprite off its parent, which drops the parent's reference. This extra
    // one keeps it alive for the checks below and is given back by the release at the end.
    named->retain();
    named->disappear(0.3f);
    named->pulse(0.3f, 3.0f, 1.0f);  // ignored
    frames(12);
    EXPECT_EQ(named->getParent(), nullptr);
    EXPECT_FALSE(named->isBusy());
    EXPECT_EQ(named->getOpacity(), 0);
    named->release();
}

TEST_F(WidgetsTest, IntegerListHelpers)
{
    std::vector<int> list;
    addUniqueInt(list, 4);
    // The second 4 is dropped, and the order of first insertion is kept.
    addUniqueInt(list, 4);
    addUniqueInt(list, 9);
    EXPECT_EQ(list, std::vector<int>({4, 9}));
    EXPECT_TRUE(containsInt(list, 9));
    EXPECT_FALSE(containsInt(list, 5));
    // Copied before the clearing, to show that the copy shares nothing with the list it came from.
    std::vector<int> copy = copyIntList(list);
    clearIntList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(copy, std::vector<int>({4, 9}));
}

TEST_F(WidgetsTest, TheCodeSetLabelKeepsItsTextAcrossRelocalising)
{
    TestScreen* screen = show(TestScreen::create(0));
    RVKLabelTTF* label = RVKLabelTTF::createCentered("x 1.5", "HelveticaNeue", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), CCLabelTTF::kAlignCenter);
    screen->addChild(label);
    // Relocalising walks the whole tree under the screen, so the label has to be a child of it.
    // Its text was set by code and is not a key, so it must come through unchanged.
    relocalizeNodeTree(screen);
    EXPECT_STREQ(label->getString(), "x 1.5");
    RVKLabelTTF* boxed = RVKLabelTTF::createWithDimensions("12", "HelveticaNeue", CCSize2D(80, 30), CCLabelTTF::kAlignRight, 18);
    EXPECT_EQ(boxed->getVerticalAlignment(), CCLabelTTF::kAlignTop);
}
