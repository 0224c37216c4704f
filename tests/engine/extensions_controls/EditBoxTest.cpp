// The edit box without a window: idle labels (drawn and read back), editing through its text
// field, the length limit in UTF-16 units, delegate calls and their order, the keyboard's reach,
// and tear-down while editing.
#include "engine/extensions/CCEditBox.h"

#include "ControlsFixture.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/extensions/CCEditBoxImplHost.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCLabelTTF.h"

namespace {

using det::test::Rgba;
using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;
using namespace engine::extension;

class RecordingDelegate : public CCEditBoxDelegate {
public:
    void editingBegan(CCEditBox*) override { log.push_back("began"); }
    void editingEnded(CCEditBox* box) override { log.push_back(std::string("ended:") + box->getText()); }
    void textChanged(CCEditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void returnPressed(CCEditBox* box) override
    {
        log.push_back("return");
        // Like a popup that closes when its name is entered.
        if (closeOnReturn) box->removeFromParent(true);
    }
    std::vector<std::string> log;
    bool closeOnReturn = false;
};

class EditBoxTest : public det::test::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        box = CCEditBox::create(CCSize2D(100, 30), solidBackground(det::test::kBlue));
        ASSERT_NE(box, nullptr);
        box->setPosition(CCPoint2D(80, 60));  // x 30 to 130, y 45 to 75
        box->setDelegate(&delegate);
        box->setPlaceholder("Name");
        scene->addChild(box);
        frame();
    }
    CCEditBoxImplHost* impl() const { return static_cast<CCEditBoxImplHost*>(box->getImpl()); }
    EditBoxTextField* field() const { return impl()->textField(); }
    // Pixels of the box's text area in the last frame that match a test.
    template <class Pred> int countPixels(Pred pred) const
    {
        int n = 0;
        for (int y = 47; y < 74; ++y)
            for (int x = 32; x < 128; ++x)
                if (pred(view.at(x, y))) ++n;
        return n;
    }

    CCEditBox* box = nullptr;
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, IdleBoxShowsTheGreyPlaceholderOrTheTextInItsColour)
{
    EXPECT_TRUE(box->getContentSize().equals(CCSize2D(100, 30)));
    EXPECT_TRUE(impl()->placeholderLabel()->isVisible());
    EXPECT_FALSE(impl()->inactiveLabel()->isVisible());
    EXPECT_FALSE(field()->getLabel()->isVisible());
    EXPECT_STREQ(impl()->placeholderLabel()->getString(), "Name");
    EXPECT_EQ(impl()->placeholderLabel()->getColor(), engine::CCColorRGB8(166, 166, 166));
    EXPECT_NEAR(impl()->placeholderLabel()->getPosition().x, 5, 1e-4);
    EXPECT_NEAR(impl()->placeholderLabel()->getPosition().y, 15, 1e-4);
    EXPECT_FLOAT_EQ(impl()->placeholderLabel()->getFontSize(), 20);  // two thirds of the height
    const int grey = countPixels([](Rgba c) { return c.r == c.g && c.g == c.b && c.r > 100; });
    EXPECT_GT(grey, 20);

    box->setFontColor(engine::CCColorRGB8(255, 0, 0));
    box->setText("Bob");
    EXPECT_STREQ(box->getText(), "Bob");
    EXPECT_TRUE(impl()->inactiveLabel()->isVisible());
    EXPECT_FALSE(impl()->placeholderLabel()->isVisible());
    EXPECT_STREQ(impl()->inactiveLabel()->getString(), "Bob");
    frame();
    EXPECT_GT(countPixels([](Rgba c) { return c.r > 150 && c.g < 60 && c.b < 120; }), 20);
    EXPECT_EQ(countPixels([](Rgba c) { return c.r == c.g && c.g == c.b && c.r > 100; }), 0);

    // Null changes nothing.
    box->setText(nullptr);
    box->setPlaceholder(nullptr);
    EXPECT_STREQ(box->getText(), "Bob");
    EXPECT_STREQ(box->getPlaceholder(), "Name");

    // Long text is clipped at the box width less the two insets.
    box->setText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_FLOAT_EQ(impl()->inactiveLabel()->getContentSize().width, 90);
    box->setText("");
    EXPECT_TRUE(impl()->placeholderLabel()->isVisible());
    EXPECT_FALSE(impl()->inactiveLabel()->isVisible());
}

TEST_F(EditBoxTest, ATapBeginsEditingAndReturnEndsItBeforeReportingReturn)
{
    tap(80, 60);
    EXPECT_TRUE(impl()->isEditing());
    EXPECT_TRUE(field()->isFirstResponder());
    EXPECT_FALSE(field()->isHidden());
    EXPECT_TRUE(field()->getLabel()->isVisible());
    EXPECT_FALSE(impl()->placeholderLabel()->isVisible());
    EXPECT_FALSE(impl()->inactiveLabel()->isVisible());
    // The empty field shows its own placeholder.
    EXPECT_STREQ(field()->getLabel()->getString(), "Name");

    field()->insertText("Al");
    field()->insertText("x");
    field()->deleteBackward();
    EXPECT_STREQ(box->getText(), "Al");
    field()->insertText("\n");
    EXPECT_EQ(delegate.log,
              (std::vector<std::string>{"began", "changed:Al", "changed:Alx", "changed:Al", "ended:Al", "return"}));
    EXPECT_FALSE(impl()->isEditing());
    EXPECT_FALSE(field()->isFirstResponder());
    EXPECT_TRUE(field()->isHidden());
    EXPECT_TRUE(impl()->inactiveLabel()->isVisible());
    EXPECT_STREQ(impl()->inactiveLabel()->getString(), "Al");
    EXPECT_EQ(EditBoxTextField::currentFirstResponder(), nullptr);

    // A tap that ends outside the box does not open it.
    delegate.log.clear();
    touchBegin(0, 80, 60);
    touchEnd(0, 150, 110);
    EXPECT_FALSE(impl()->isEditing());
    EXPECT_TRUE(delegate.log.empty());
}

TEST_F(EditBoxTest, TheLengthLimitCountsUtf16UnitsForTypingPastingAndSelections)
{
    box->setMaxLength(3);
    EXPECT_EQ(impl()->getMaxLength(), 3);
    tap(80, 60);
    struct Step {
        const char* what;
        size_t location, length;
        const char* text;
        bool accepted;
        const char* after;
    };
    const Step steps[] = {
        {"a character outside the basic plane is two units", 0, 0, "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"an accented letter is one unit", 2, 0, "\xC3\xA9", true, "\xF0\x9F\x98\x80\xC3\xA9"},
        {"a fourth unit is refused", 3, 0, "x", false, "\xF0\x9F\x98\x80\xC3\xA9"},
        {"a selection counts as removed", 0, 2, "ab", true, "ab\xC3\xA9"},
        {"a paste beyond the limit is refused", 1, 0, "yz", false, "ab\xC3\xA9"},
        {"replacing everything with three fits", 0, 3, "xyz", true, "xyz"},
        {"a range beyond the text is refused", 2, 5, "", false, "xyz"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(field()->replaceCharacters(s.location, s.length, s.text), s.accepted) << s.what;
        EXPECT_EQ(field()->getText(), s.after) << s.what;
    }
    field()->insertText("w");
    EXPECT_STREQ(box->getText(), "xyz");
    // Backspace removes a surrogate pair whole.
    field()->replaceCharacters(0, 3, "\xF0\x9F\x98\x80");
    field()->deleteBackward();
    EXPECT_STREQ(box->getText(), "");
    EXPECT_FALSE(field()->replaceCharacters(1, 0, "a"));

    // A text set longer than the limit can still be shortened.
    box->setText("abcdef");
    field()->deleteBackward();
    EXPECT_STREQ(box->getText(), "abcde");
    field()->insertText("g");
    EXPECT_STREQ(box->getText(), "abcde");
    // No limit.
    box->setMaxLength(-1);
    field()->insertText("g");
    EXPECT_STREQ(box->getText(), "abcdeg");
}

TEST_F(EditBoxTest, TheKeyboardMovesTheViewOnlyWhenItReachesTheBox)
{
    engine::CCIMEKeyboardNotificationInfo info;
    info.end = CCRect2D(0, 0, 160, 40);
    info.duration = 0.25f;
    // The box's bottom is at 45, lowered by 4 to 41: the keyboard to 40 does not reach it.
    box->keyboardWillShow(info);
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 0);
    info.end = CCRect2D(0, 0, 160, 54);
    box->keyboardWillShow(info);
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 54 - 41);
    // Another notice that does not reach the box keeps the last value.
    info.end = CCRect2D(0, 0, 160, 10);
    box->keyboardWillShow(info);
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 13);
}

TEST_F(EditBoxTest, LeavingTheSceneClosesTheKeyboard)
{
    tap(80, 60);
    field()->insertText("Jo");
    box->retain();
    box->removeFromParent(true);
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"began", "changed:Jo", "ended:Jo", "return"}));
    EXPECT_FALSE(field()->isFirstResponder());
    box->release();
}

TEST_F(EditBoxTest, ADelegateMayCloseTheBoxWhenReturnIsPressed)
{
    delegate.closeOnReturn = true;
    tap(80, 60);
    field()->insertText("Zed");
    field()->insertText("\n");
    // Ended once: leaving the scene inside the report does not end it again.
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"began", "changed:Zed", "ended:Zed", "return"}));
    EXPECT_EQ(box->getParent(), nullptr);
    frame();  // the box goes with the frame's pool
    EXPECT_EQ(EditBoxTextField::currentFirstResponder(), nullptr);
}

TEST_F(EditBoxTest, DestroyingABoxWhileEditingCallsNothingBack)
{
    CCEditBox* loose = CCEditBox::create(CCSize2D(50, 20), solidBackground(det::test::kBlue));
    loose->retain();
    RecordingDelegate looseDelegate;
    loose->setDelegate(&looseDelegate);
    loose->openKeyboard(nullptr, kCCControlEventTouchUpInside);
    ASSERT_EQ(looseDelegate.log, (std::vector<std::string>{"began"}));
    frame();  // drains the autorelease pool: only this test holds the box now
    looseDelegate.log.clear();
    loose->release();
    EXPECT_TRUE(looseDelegate.log.empty());
    EXPECT_EQ(EditBoxTextField::currentFirstResponder(), nullptr);
}

TEST_F(EditBoxTest, SettingsReachTheFieldAsItsPlatformValues)
{
    box->setInputMode(kEditBoxInputModeNumeric);
    box->setInputFlag(kEditBoxInputFlagPassword);
    // Kept by the box only.
    EXPECT_EQ(box->getInputMode(), kEditBoxInputModeNumeric);
    EXPECT_EQ(field()->getKeyboardType(), 0);
    EXPECT_FALSE(field()->isSecureTextEntry());
    const std::pair<int32_t, int32_t> returnKeys[] = {{1, 9}, {2, 7}, {3, 6}, {4, 1}, {0, 0}, {7, 0}};
    for (auto [type, key] : returnKeys) {
        box->setReturnType(type);
        EXPECT_EQ(field()->getReturnKeyType(), key) << type;
    }
    const std::pair<int32_t, int32_t> keyboards[] = {{1, 7}, {2, 2}, {3, 5}, {4, 3}, {5, 8}, {6, 0}, {0, 0}};
    for (auto [mode, type] : keyboards) {
        impl()->setInputMode(mode);
        EXPECT_EQ(field()->getKeyboardType(), type) << mode;
    }
    // Hidden text shows one bullet per byte while idle.
    impl()->setInputFlag(kEditBoxInputFlagPassword);
    box->setText("ab\xC3\xA9");
    EXPECT_EQ(std::string(impl()->inactiveLabel()->getString()), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    box->setPlaceholderFontColor(engine::CCColorRGB8(1, 2, 3));
    EXPECT_EQ(impl()->placeholderLabel()->getColor(), engine::CCColorRGB8(1, 2, 3));
}

} // namespace
