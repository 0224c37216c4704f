// The control button: per-state titles, colours, labels and backgrounds with the normal state's
// as fallback (drawn and read back), layout around the title, the zoom on press, and the control
// events a touch sends as it moves in and out.
#include "engine/extensions/CCControlButton.h"

#include "ControlsFixture.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCString.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCLabelBMFont.h"
#include "engine/render/CCLabelTTF.h"
#include "support/TestFiles.h"

namespace {

using det::test::Rgba;
using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;
using namespace engine::extension;

// Builds a fresh button around a 12-point title and a solid red background, then checks what it
// shows and which events it sends. Settings for a state are written through the per-state setters
// and read back through the current title, label and background. Touches come from the stage
// helpers, so a test that sends them must first put the button in the scene. The recorder appends
// what it receives to the log, and comparing whole logs checks the order and the absence of extra
// events together.
class ControlButtonTest : public det::test::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        label = engine::CCLabelTTF::create("Go", "Helvetica", 12);
        button = CCControlButton::create(label, solidBackground(det::test::kRed));
        ASSERT_NE(button, nullptr);
        recorder = new det::test::EventRecorder(&log, "A");
        // The mask 0x1FF sets bits 0 to 8, so the recorder hears all nine control events. An
        // unexpected event therefore shows up in the log and breaks the exact comparisons.
        button->addTarget(recorder, cccontrol_selector(det::test::EventRecorder::onEvent), 0x1FF);
    }
    void TearDown() override
    {
        recorder->release();
        ControlsTest::TearDown();
    }
    // A 40 x 20 button centred at (50, 50): x 30 to 70, y 40 to 60.
    void placeOnStage()
    {
        // A fixed size keeps the edges independent of font metrics, which the touch points and
        // pixel checks below rely on.
        button->setPreferredSize(CCSize2D(40, 20));
        button->setPosition(CCPoint2D(50, 50));
        scene->addChild(button);
    }
    std::string title() const { return button->getCurrentTitle() ? button->getCurrentTitle()->getString() : "(null)"; }

    engine::CCLabelTTF* label = nullptr;
    CCControlButton* button = nullptr;
    det::test::EventRecorder* recorder = nullptr;
    std::vector<std::string> log;
};

TEST_F(ControlButtonTest, StatesWithoutTheirOwnSettingsShowTheNormalStates)
{
    // Fetched before the other settings are made, so that the later checks compare against the
    // very sprite the button was created with.
    CCScale9Sprite* red = button->getBackgroundSprite();
    CCScale9Sprite* green = solidBackground(det::test::kGreen);
    button->setBackgroundSpriteForState(green, kCCControlStateHighlighted);
    button->setTitleForState(engine::CCString::create("Down"), kCCControlStateHighlighted);
    button->setTitleColorForState(engine::CCColorRGB8(0, 0, 255), kCCControlStateHighlighted);

    EXPECT_EQ(title(), "Go");
    EXPECT_EQ(button->getCurrentTitleColor(), engine::kColorWhite);
    EXPECT_EQ(button->getBackgroundSprite(), red);
    EXPECT_TRUE(red->isVisible());
    EXPECT_FALSE(green->isVisible());

    button->setHighlighted(true);
    EXPECT_EQ(button->getState(), kCCControlStateHighlighted);
    EXPECT_EQ(title(), "Down");
    // No label was set for the highlighted state, so the button writes the new text and colour
    // into the label it was created with.
    EXPECT_STREQ(label->getString(), "Down");
    EXPECT_EQ(label->getColor(), engine::CCColorRGB8(0, 0, 255));
    EXPECT_EQ(button->getBackgroundSprite(), green);
    EXPECT_TRUE(green->isVisible());
    EXPECT_FALSE(red->isVisible());

    // The highlight is dropped before disabling. The disabled state has no settings of its own and
    // must fall back to the normal ones, not to the highlighted ones used just before.
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), kCCControlStateDisabled);
    EXPECT_EQ(title(), "Go");
    EXPECT_EQ(button->getCurrentTitleColor(), engine::kColorWhite);
    EXPECT_EQ(button->getBackgroundSprite(), red);
    for (int32_t state : {kCCControlStateDisabled, kCCControlStateSelected}) {
        // The fallback hands out the same object rather than a copy, hence the pointer comparison.
        EXPECT_EQ(button->titleLabelForState(state), label);
        EXPECT_EQ(button->backgroundSpriteForState(state), red);
    }
    // Removing a state's title brings the normal one back.
    button->setTitleForState(nullptr, kCCControlStateHighlighted);
    EXPECT_EQ(button->titleForState(kCCControlStateHighlighted)->getString(), "Go");
}

TEST_F(ControlButtonTest, PressingShowsTheHighlightedBackgroundOnScreen)
{
    button->setBackgroundSpriteForState(solidBackground(det::test::kGreen), kCCControlStateHighlighted);
    // With the zoom on, the edges would move past x 30 to 70 and the points sampled near them
    // would no longer tell inside from outside.
    button->setZoomOnTouchDown(false);
    placeOnStage();
    frame();
    // A point of the background away from the title, and one outside the button.
    EXPECT_TRUE(det::test::near(view.at(33, 42), det::test::kRed)) << det::test::toString(view.at(33, 42));
    EXPECT_FALSE(det::test::near(view.at(27, 42), det::test::kRed));
    touchBegin(0, 35, 45);
    // The pixels change when the scene is drawn again, so a frame has to run between the touch and
    // the reading.
    frame();
    // The green sprite is made from a 12 x 12 image. Left at that size and centred at (50, 50) it
    // would span x 44 to 56 and miss x = 33, so this point also shows that it was stretched.
    EXPECT_TRUE(det::test::near(view.at(33, 42), det::test::kGreen)) << det::test::toString(view.at(33, 42));
    // The preferred size holds for the highlighted background too.
    EXPECT_TRUE(det::test::near(view.at(68, 58), det::test::kGreen));
    EXPECT_FALSE(det::test::near(view.at(72, 58), det::test::kGreen));
    touchEnd(0, 35, 45);
    frame();
    EXPECT_TRUE(det::test::near(view.at(33, 42), det::test::kRed));
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:32"}));
}

TEST_F(ControlButtonTest, TheBackgroundWrapsTheTitleWithMarginsOrTakesThePreferredSize)
{
    // The title is measured instead of written as a number, because its size depends on the font
    // that was loaded.
    const CCSize2D t = label->getBoundingBox().size;
    ASSERT_GT(t.width, 0);
    CCScale9Sprite* background = button->getBackgroundSprite();
    EXPECT_TRUE(button->adjustsBackgroundImage());
    // The default margins count on both sides: 2 * 8 = 16 in width and 2 * 2 = 4 in height.
    EXPECT_TRUE(background->getContentSize().equals(CCSize2D(t.width + 16, t.height + 4)));
    EXPECT_TRUE(button->getContentSize().equals(CCSize2D(t.width + 16, t.height + 4)));
    // Title and background sit at the centre of the button.
    EXPECT_NEAR(label->getPosition().x, (t.width + 16) / 2, 1e-4);
    EXPECT_NEAR(background->getPosition().y, (t.height + 4) / 2, 1e-4);

    button->setMargins(3, 1);
    // Margins of 3 and 1 replace the defaults and again count twice, giving 6 and 2. The
    // background is laid out at once, without a frame.
    EXPECT_TRUE(background->getContentSize().equals(CCSize2D(t.width + 6, t.height + 2)));

    // A non-positive dimension of the preferred size takes the title's.
    button->setPreferredSize(CCSize2D(100, 0));
    EXPECT_FALSE(button->adjustsBackgroundImage());
    EXPECT_TRUE(background->getContentSize().equals(CCSize2D(100, t.height)));
    EXPECT_TRUE(button->getContentSize().equals(CCSize2D(100, t.height)));
    // With both dimensions zero the button wraps its title again. The margins 3 and 1 set earlier
    // survive the time spent with a preferred size.
    button->setPreferredSize(CCSize2D(0, 0));
    EXPECT_TRUE(button->adjustsBackgroundImage());
    EXPECT_TRUE(background->getContentSize().equals(CCSize2D(t.width + 6, t.height + 2)));
}

TEST_F(ControlButtonTest, PressingZoomsTheButtonAndReleasingZoomsItBack)
{
    placeOnStage();
    EXPECT_TRUE(button->getZoomOnTouchDown());
    touchBegin(0, 50, 50);
    EXPECT_TRUE(button->isPushed());
    frame();  // the action starts
    // Two more frames advance the clock by 2/30 s, about 0.067 s, which is long enough for the
    // scaling to reach its end value.
    frames(2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    touchEnd(0, 50, 50);
    // One frame starts the action back and two let it finish, as for the press.
    frames(3);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    // A selected button does not grow.
    button->setSelected(true);
    touchBegin(0, 50, 50);
    frames(3);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    touchEnd(0, 50, 50);
}

TEST_F(ControlButtonTest, DraggingOutAndBackSendsExitAndEnterOnce)
{
    button->setZoomOnTouchDown(false);
    placeOnStage();
    touchBegin(0, 50, 50);
    touchMove(0, 55, 50);  // inside
    touchMove(0, 90, 50);  // leaves
    // The button spans x 30 to 70, so x = 90 lies outside. The highlight goes, but the touch stays
    // with the button and later moves still reach it.
    EXPECT_FALSE(button->isHighlighted());
    touchMove(0, 95, 50);  // still outside
    touchMove(0, 60, 55);  // back in
    EXPECT_TRUE(button->isHighlighted());
    touchMove(0, 61, 55);
    touchEnd(0, 61, 55);
    // In order: press 1, move inside 2, leaving 16, move outside 4, coming back 8, move inside 2,
    // release inside 32. A crossing sends its own event in place of the plain move.
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:2", "A:16", "A:4", "A:8", "A:2", "A:32"}));
    EXPECT_FALSE(button->isPushed());
    EXPECT_EQ(button->getState(), kCCControlStateNormal);

    log.clear();
    touchBegin(0, 50, 50);
    touchEnd(0, 100, 100);
    touchBegin(0, 50, 50);
    touchCancel(0, 50, 50);
    // A release outside with no move before it sends 64 directly, without the exit event 16. A
    // cancelled touch sends 128 even though it lies inside the button.
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:64", "A:1", "A:128"}));
}

TEST_F(ControlButtonTest, RefusesTouchesOutsideWhileDisabledOrHidden)
{
    button->setZoomOnTouchDown(false);
    placeOnStage();
    tap(10, 10);
    button->setEnabled(false);
    tap(50, 50);
    // Each obstacle is lifted before the next is tried, so that every tap is refused for one
    // reason alone.
    button->setEnabled(true);
    // The button itself stays visible here; a hidden ancestor is enough to refuse the touch.
    scene->setVisible(false);
    tap(50, 50);
    scene->setVisible(true);
    button->setVisible(false);
    tap(50, 50);
    EXPECT_TRUE(log.empty());
    button->setVisible(true);
    // The same tap is accepted once nothing stands in the way, which shows that the refusals came
    // from the conditions and not from a misplaced point.
    tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:32"}));
}

TEST_F(ControlButtonTest, AButtonDisabledWhilePressedKeepsItsDisabledLookWhenReleased)
{
    button->setZoomOnTouchDown(false);
    placeOnStage();
    touchBegin(0, 50, 50);
    // The touch was claimed while the button was enabled, so its move and release still arrive.
    // Neither may put the state back to normal.
    button->setEnabled(false);
    touchMove(0, 51, 50);  // only the highlight goes
    touchEnd(0, 51, 50);
    EXPECT_EQ(button->getState(), kCCControlStateDisabled);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlButtonTest, FontsOpacityAndLabelsPerState)
{
    // The highlighted state was sharing the normal label. It needs a label of its own now, or the
    // normal title would change font as well.
    button->setTitleFontNameForState("Arial", kCCControlStateHighlighted);
    EXPECT_EQ(button->getTitleFontNameForState(kCCControlStateHighlighted), "Arial");
    EXPECT_EQ(button->getTitleFontNameForState(kCCControlStateNormal), "Helvetica");
    button->setTitleFontSizeForState(20, kCCControlStateHighlighted);
    EXPECT_FLOAT_EQ(button->getTitleFontSizeForState(kCCControlStateHighlighted), 20);
    EXPECT_FLOAT_EQ(button->getTitleFontSizeForState(kCCControlStateNormal), 12);
    auto* highlightedLabel = static_cast<engine::CCLabelTTF*>(button->titleLabelForState(kCCControlStateHighlighted));
    // The new label takes its text from the normal title, since the highlighted state has none.
    EXPECT_STREQ(highlightedLabel->getString(), "Go");
    EXPECT_EQ(highlightedLabel->getParent(), button);
    EXPECT_FALSE(highlightedLabel->isVisible());
    // Replacing a state's label takes the old one out of the button.
    button->setTitleFontNameForState("Helvetica", kCCControlStateHighlighted);
    EXPECT_EQ(highlightedLabel->getParent(), nullptr);
    EXPECT_EQ(button->getTitleBitmapFontForState(kCCControlStateNormal), "");

    CCScale9Sprite* green = solidBackground(det::test::kGreen);
    button->setBackgroundSpriteForState(green, kCCControlStateDisabled);
    button->setOpacity(100);
    EXPECT_EQ(button->getOpacity(), 100);
    // Opacity also reaches the background of a state that is not showing, so a later change of
    // state does not bring back the old value.
    EXPECT_EQ(green->getOpacity(), 100);
    EXPECT_EQ(button->getBackgroundSprite()->getOpacity(), 100);
    // Setting a state's background again keeps it (it is not freed by its own removal).
    button->setBackgroundSpriteForState(green, kCCControlStateDisabled);
    EXPECT_EQ(button->backgroundSpriteForState(kCCControlStateDisabled), green);
    EXPECT_EQ(green->getParent(), button);
}

TEST_F(ControlButtonTest, AStateMayShowItsTitleInABitmapFont)
{
    det::test::TempDir dir;
    det::test::Image page(32, 16);
    page.fill(0, 0, 32, 16, det::test::kWhite);
    // The page is written first because the font description refers to it by name.
    ASSERT_TRUE(det::test::writePng(dir.path() + "/page.png", page.width, page.height, page.rgba));
    const std::string font = dir.write("title.fnt",
                                       "info face=\"T\" size=16\n"
                                       "common lineHeight=16 base=16 scaleW=32 scaleH=16 pages=1\n"
                                       "page id=0 file=\"page.png\"\n"
                                       "chars count=2\n"
                                       "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n"
                                       "char id=66 x=10 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n");
    // The font describes just two characters, codes 65 and 66, which are A and B. The fallback
    // title "Go" would have no glyphs in it.
    button->setTitleForState(engine::CCString::create("AB"), kCCControlStateHighlighted);
    button->setTitleBitmapFontForState(font, kCCControlStateHighlighted);
    // The cast yields null for a label of another type, so the assertion below proves that a
    // bitmap font label was made.
    auto* bitmap = dynamic_cast<engine::CCLabelBMFont*>(button->titleLabelForState(kCCControlStateHighlighted));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_STREQ(bitmap->getString(), "AB");
    EXPECT_EQ(button->getTitleBitmapFontForState(kCCControlStateHighlighted), font);
    // The font name and size belong to the other kind of label; for a bitmap font they read as
    // empty and 0.
    EXPECT_EQ(button->getTitleFontNameForState(kCCControlStateHighlighted), "");
    EXPECT_FLOAT_EQ(button->getTitleFontSizeForState(kCCControlStateHighlighted), 0);
    button->setHighlighted(true);
    EXPECT_EQ(button->getTitleLabel(), bitmap);
    EXPECT_TRUE(bitmap->isVisible());
    EXPECT_FALSE(label->isVisible());
    const CCSize2D t = bitmap->getBoundingBox().size;
    // Two characters advance 10 each, so the title is 20 wide. The default margins then make the
    // background 20 + 2 * 8 = 36.
    EXPECT_FLOAT_EQ(t.width, 20);
    EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(CCSize2D(36, t.height + 4)));
    // The font was loaded from a temporary directory, so its cached configuration is dropped
    // before other tests run.
    engine::purgeBitmapFontCache();
}

} // namespace
