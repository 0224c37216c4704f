// Back/menu key receivers and the text-input attach protocol.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCTextInputDispatcher.h"

using namespace engine;
using det::test::CallLog;

namespace {

// Is a CCObject as well as a delegate, so the dispatcher can hold references to it. Setting
// dispatcherToLeave makes it unregister from inside its own back-key callback.
class KeyReceiver : public CCObject, public CCKeypadDelegate {
public:
    KeyReceiver(std::string name, CallLog* log) : m_name(std::move(name)), m_log(log) {}
    void onBackKey() override
    {
        m_log->push_back(m_name + ".back");
        // Comes after the log entry because the removal may give up the last reference; no member
        // is touched afterwards.
        if (dispatcherToLeave) dispatcherToLeave->removeDelegate(this);
    }
    void onMenuKey() override { m_log->push_back(m_name + ".menu"); }
    CCKeypadDispatcher* dispatcherToLeave = nullptr;

private:
    std::string m_name;
    CallLog* m_log;
};

using KeypadTest = det::test::FrameTest;

TEST_F(KeypadTest, BackKeyReachesReceiversInOrderAndOneMayLeaveDuringIt)
{
    CallLog log;
    CCKeypadDispatcher* keypad = director->getKeypadDispatcher();
    auto* a = new KeyReceiver("A", &log);
    auto* b = new KeyReceiver("B", &log);
    keypad->addDelegate(a);
    keypad->addDelegate(b);
    keypad->addDelegate(b); // twice: two handlers
    keypad->addDelegate(nullptr);
    // From here on a and b live by the references their handlers hold, although the test goes on
    // using both pointers.
    a->release();
    b->release();
    // A once and B twice; the null delegate was refused.
    EXPECT_EQ(keypad->handlerCount(), 3u);
    a->dispatcherToLeave = keypad;
    EXPECT_TRUE(keypad->dispatchBackKey());
    // A's leaving in the middle of the walk must not make it skip or repeat one of the handlers
    // behind it.
    EXPECT_EQ(log, (CallLog{"A.back", "B.back", "B.back"}));
    EXPECT_EQ(keypad->handlerCount(), 2u);
    // Takes away one registration per call, so B, added twice, needs two removals.
    keypad->removeDelegate(b);
    EXPECT_EQ(keypad->handlerCount(), 1u);
    keypad->removeDelegate(b);
    // With no handler left the dispatch reports false, which tells the caller that the key went
    // unhandled.
    EXPECT_FALSE(keypad->dispatchMenuKey());
}

// Its two flags are the answers to the dispatcher's questions before attaching and detaching. It
// is no CCObject and lives on the stack, so nothing retains it and its destructor has to take it
// out of the dispatcher.
class TextReceiver : public CCIMEDelegate {
public:
    TextReceiver(std::string name, CallLog* log, bool canAttach = true, bool canDetach = true)
        : m_name(std::move(name)), m_log(log), m_canAttach(canAttach), m_canDetach(canDetach)
    {
    }
    bool canAttachWithIME() override { return m_canAttach; }
    bool canDetachWithIME() override { return m_canDetach; }
    void didAttachWithIME() override { m_log->push_back(m_name + ".attached"); }
    void didDetachWithIME() override { m_log->push_back(m_name + ".detached"); }
    // Builds the string from pointer and length, which is undefined for a null pointer; the
    // dispatcher has to filter such calls out first.
    void insertText(const char* text, int32_t length) override { m_log->push_back(m_name + ".text:" + std::string(text, length)); }
    void deleteBackward() override { m_log->push_back(m_name + ".backspace"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { m_log->push_back(m_name + ".willShow"); }

private:
    std::string m_name;
    CallLog* m_log;
    bool m_canAttach, m_canDetach;
};

TEST(TextInput, AttachDetachProtocolAndDelivery)
{
    CallLog log;
    // One instance serves the whole process, so whatever a test leaves registered or attached
    // would be met by the next one.
    CCTextInputDispatcher* ime = CCTextInputDispatcher::instance();
    {
        struct Base : CCIMEDelegate {} plain;
        EXPECT_FALSE(plain.attachWithIME()); // the base never opts in
    }
    TextReceiver a("A", &log);
    TextReceiver b("B", &log);
    TextReceiver stubborn("S", &log, true, false);

    ime->dispatchInsertText("lost", 4); // nothing attached
    EXPECT_TRUE(a.attachWithIME());
    ime->dispatchInsertText("hi", 2);
    ime->dispatchInsertText("", 0);
    ime->dispatchInsertText(nullptr, 3);
    ime->dispatchDeleteBackward();
    EXPECT_TRUE(a.attachWithIME()); // re-attach passes through its own detach
    EXPECT_TRUE(b.attachWithIME());
    // Neither the text sent before the first attach nor the empty and null ones left an entry.
    // Attaching b detaches a first, so the old receiver hears its end before the new one its
    // start.
    EXPECT_EQ(log, (CallLog{"A.attached", "A.text:hi", "A.backspace", "A.detached", "A.attached", "A.detached", "B.attached"}));

    log.clear();
    EXPECT_TRUE(stubborn.attachWithIME());
    // The attach fails as a whole: a is not attached and S stays where it was.
    EXPECT_FALSE(a.attachWithIME()); // S refuses to let go
    EXPECT_FALSE(stubborn.detachWithIME());
    EXPECT_EQ(ime->getAttachedDelegate(), &stubborn);

    // Keyboard notices go to every receiver, newest first.
    log.clear();
    CCIMEKeyboardNotificationInfo info;
    ime->dispatchKeyboardWillShow(info);
    // Being registered is enough for these notices: B and A receive them although S holds the
    // attachment.
    EXPECT_EQ(log, (CallLog{"S.willShow", "B.willShow", "A.willShow"}));
}

TEST(TextInput, DestroyedAttachedReceiverLeavesNothingAttached)
{
    CallLog log;
    CCTextInputDispatcher* ime = CCTextInputDispatcher::instance();
    {
        TextReceiver a("A", &log);
        // A second entry for the same receiver would outlive the single removal and leave a
        // pointer to a dead stack object.
        ime->addDelegate(&a); // registered once already
        ASSERT_TRUE(a.attachWithIME());
    }
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    ime->dispatchInsertText("x", 1);
    // No A.detached here: when the base destructor runs, the TextReceiver part is already gone, so
    // a virtual call from there cannot reach its override.
    EXPECT_EQ(log, (CallLog{"A.attached"}));
}

} // namespace
