// The keyboard stand-in seen from the engine: notices in design points, the caret, touches
// while the keyboard is up, and where typed text goes.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/platform/CCPlatformCommon.h"

namespace {

using host::HostEvent;
using T = HostEvent::Type;

class KeyboardTest : public det::test::PlatformTest {
protected:
    // Delivers pending window events (the notices) to the EAGL view.
    void pump() {
        HostEvent e;
        while (window->pollEvent(e)) {
            if (e.isTouch())
                eagl->handleTouches(e);
            else if (e.type >= T::KeyboardWillShow)
                eagl->onUIKeyboardNotification(e);
            else if (e.type == T::Text)
                eagl->insertText(e.text);
            else if (e.type == T::DeleteBackward)
                eagl->deleteBackward();
        }
    }
};

class FakeField : public engine::EAGLTextField {
public:
    bool isFirstResponder() const override { return responder; }
    bool resignFirstResponder() override {
        responder = false;
        ++resigns;
        return true;
    }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    bool responder = true;
    int resigns = 0;
    std::string text;
};

TEST_F(KeyboardTest, NoticesReachReceiversInDesignPointsAndSetTheCaret) {
    openWindow(512, 384);
    attachGLView(1024, 768, engine::kCCResolutionNoBorder);  // scale 0.5
    det::test::TextRecorder receiver;
    glView->setKeyboardShown(true);
    EXPECT_TRUE(eagl->isFirstResponder());
    EXPECT_TRUE(window->isKeyboardShown());
    EXPECT_FALSE(eagl->isKeyboardShown());  // only after did-show
    pump();
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"willShow", "didShow"}));
    EXPECT_TRUE(eagl->isKeyboardShown());
    EXPECT_TRUE(eagl->hasKeyboardShowNotification());
    // The keyboard covers the lower 45% of the view: in design points (origin bottom left) it
    // rises from below the view to the band from 0 to 345.6.
    const engine::CCIMEKeyboardNotificationInfo& did = receiver.infos[1];
    EXPECT_NEAR(did.end.origin.x, 0, 1e-3);
    EXPECT_NEAR(did.end.origin.y, 0, 1e-3);
    EXPECT_NEAR(did.end.size.width, 1024, 1e-3);
    EXPECT_NEAR(did.end.size.height, 345.6, 1e-2);
    EXPECT_NEAR(did.begin.origin.y, -345.6, 1e-2);
    EXPECT_FLOAT_EQ(did.duration, 0.25f);
    // Caret: the end rectangle moved to view height - (end top + small font size), no height.
    EXPECT_NEAR(eagl->caretRect().origin.y, 384 - (345.6 + 12), 1e-2);
    EXPECT_FLOAT_EQ(eagl->caretRect().size.height, 0);

    glView->setKeyboardShown(false);
    pump();
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FALSE(window->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->caretRect().size.width, 0);
}

TEST_F(KeyboardTest, TypedTextGoesToTheAttachedReceiverOnlyWhileTheViewHasFocus) {
    openWindow(200, 100);
    attachGLView();
    det::test::TextRecorder receiver;
    ASSERT_TRUE(receiver.attachWithIME());
    window->inject(HostEvent::typed("dropped"));
    pump();
    EXPECT_TRUE(receiver.log.empty());  // the view is not first responder

    glView->setKeyboardShown(true);
    window->inject(HostEvent::typed("zaż"));
    window->inject(HostEvent::simple(T::DeleteBackward));
    window->inject(HostEvent::typed("\n"));
    pump();
    EXPECT_EQ(receiver.log,
              (std::vector<std::string>{"willShow", "didShow", "insert:zaż", "delete", "insert:\n"}));
    glView->setKeyboardShown(false);
    pump();
    receiver.detachWithIME();
}

TEST_F(KeyboardTest, ComposedTextIsKeptUntilTypedTextReplacesItOrItIsCommitted) {
    openWindow(200, 100);
    attachGLView();
    det::test::TextRecorder receiver;
    ASSERT_TRUE(receiver.attachWithIME());
    glView->setKeyboardShown(true);
    pump();
    eagl->setMarkedText("ni");
    eagl->insertText("你");  // the input method's result replaces the composition
    EXPECT_EQ(eagl->markedText(), "");
    eagl->setMarkedText("ha");
    eagl->unmarkText();  // committed as typed text
    EXPECT_EQ(eagl->markedText(), "");
    eagl->unmarkText();  // nothing left
    eagl->setMarkedText("x");
    eagl->deleteBackward();
    EXPECT_EQ(eagl->markedText(), "");
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"willShow", "didShow", "insert:你", "insert:ha", "delete"}));
    glView->setKeyboardShown(false);
    pump();
    receiver.detachWithIME();
}

TEST_F(KeyboardTest, ATouchWhileTheKeyboardIsUpOnlyClosesTheEditFieldsKeyboard) {
    openWindow(200, 100);
    attachGLView();
    FakeField field;
    eagl->addTextField(&field);
    eagl->setKeyboardOpen(true);
    window->inject(HostEvent::typed("ab"));
    window->inject(HostEvent::simple(T::DeleteBackward));
    window->inject(HostEvent::typed("c"));
    // A finger that was already down before the keyboard came up.
    eagl->handleTouches(HostEvent::touch(T::TouchesBegan, 1, 10, 10));
    pump();
    EXPECT_EQ(field.text, "ac");
    ASSERT_EQ(touches.calls.size(), 1u);

    eagl->handleTouches(HostEvent::touch(T::TouchesBegan, 2, 20, 20));
    eagl->handleTouches(HostEvent::touch(T::TouchesMoved, 1, 30, 30));
    EXPECT_EQ(touches.calls.size(), 1u);  // neither reached the dispatcher
    EXPECT_EQ(field.resigns, 1);
    // The early finger still ends, so its slot is not lost; the new one's end is dropped.
    eagl->handleTouches(HostEvent::touch(T::TouchesEnded, 2, 20, 20));
    eagl->handleTouches(HostEvent::touch(T::TouchesEnded, 1, 30, 30));
    ASSERT_EQ(touches.calls.size(), 2u);
    EXPECT_EQ(touches.calls[1].phase, "ended");
    EXPECT_EQ(touches.ids(1), (std::vector<int>{0}));
    eagl->removeTextField(&field);
    eagl->setKeyboardOpen(false);
    pump();
}

TEST_F(KeyboardTest, WhileAnAlertIsShownItsTapGoesThroughAndTheKeyboardStaysOpen) {
    openWindow(200, 100);
    attachGLView();
    FakeField field;
    eagl->addTextField(&field);
    eagl->setKeyboardOpen(true);
    pump();
    engine::setMessageBoxShowing(true);
    eagl->handleTouches(HostEvent::touch(T::TouchesBegan, 2, 20, 20));
    eagl->handleTouches(HostEvent::touch(T::TouchesEnded, 2, 20, 20));
    engine::setMessageBoxShowing(false);
    EXPECT_EQ(field.resigns, 0);
    ASSERT_EQ(touches.calls.size(), 2u) << "the alert's tap reaches the dispatcher";
    EXPECT_EQ(touches.calls[1].phase, "ended");
    // Closed, the next tap closes the keyboard again.
    eagl->handleTouches(HostEvent::touch(T::TouchesBegan, 3, 20, 20));
    EXPECT_EQ(field.resigns, 1);
    EXPECT_EQ(touches.calls.size(), 2u);
    eagl->removeTextField(&field);
    eagl->setKeyboardOpen(false);
    pump();
}

TEST_F(KeyboardTest, AnotherEditFieldGetsTheStoredShowNoticeAgain) {
    openWindow(200, 100);
    attachGLView();
    det::test::TextRecorder receiver;
    eagl->doAnimationWhenAnotherEditBeClicked();  // nothing stored yet
    pump();
    EXPECT_TRUE(receiver.log.empty());
    eagl->setKeyboardOpen(true);
    pump();
    eagl->doAnimationWhenAnotherEditBeClicked();
    pump();
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"willShow", "didShow", "willShow"}));
    eagl->doAnimationWhenKeyboardMoveWithDuration(0.25f, 40);
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 40);
    eagl->doAnimationWhenKeyboardMoveWithDuration(0.25f, -5);
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    eagl->setKeyboardOpen(false);
    pump();
}

} // namespace
