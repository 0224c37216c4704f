// A fresh director, display-link caller and EAGL view over a hidden SDL window (offscreen
// driver) per test, with a manual clock; and recorders for touch sets and text-input calls.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTextInputDispatcher.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDelegate.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "host/window/sdl/SdlWindow.h"
#include "support/ManualClock.h"

namespace det::test {

// Records every touch set the GL view hands over: phase, then (id, x, y) per touch.
class TouchRecorder : public engine::EGLTouchDelegate {
public:
    // Plain copies of what the touch held at delivery; id is the slot number the view assigned.
    struct Touch {
        int id;
        float x, y;
    };
    struct Call {
        std::string phase;
        std::vector<Touch> touches;
    };
    void touchesBegan(engine::CCSet* s, engine::CCEvent*) override { record("began", s); }
    void touchesMoved(engine::CCSet* s, engine::CCEvent*) override { record("moved", s); }
    void touchesEnded(engine::CCSet* s, engine::CCEvent*) override { record("ended", s); }
    void touchesCancelled(engine::CCSet* s, engine::CCEvent*) override { record("cancelled", s); }

    // Sorted, so tests can compare slots without relying on the order of the set. A call index out
    // of range throws from at() instead of reading past the list.
    std::vector<int> ids(size_t call) const {
        std::vector<int> out;
        for (const Touch& t : calls.at(call).touches) out.push_back(t.id);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Call> calls;

private:
    // Values are copied out during the call, so later changes to the touch objects cannot alter
    // what was recorded. An empty set is recorded too, as a call without touches.
    void record(const char* phase, engine::CCSet* s) {
        Call c{phase, {}};
        for (engine::CCObject* o : *s) {
            // The cast is unchecked, so the set must hold nothing but touches.
            auto* t = static_cast<engine::CCTouch*>(o);
            c.touches.push_back({t->getID(), t->getLocationInView().x, t->getLocationInView().y});
        }
        calls.push_back(c);
    }
};

// A text receiver that can attach and logs what reaches it.
class TextRecorder : public engine::CCIMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    // The length counts bytes, not characters: the three letters of "zaż" arrive as 4 bytes in
    // UTF-8.
    void insertText(const char* text, int32_t length) override { log.push_back("insert:" + std::string(text, length)); }
    void deleteBackward() override { log.push_back("delete"); }
    void keyboardWillShow(engine::CCIMEKeyboardNotificationInfo& i) override { notice("willShow", i); }
    void keyboardDidShow(engine::CCIMEKeyboardNotificationInfo& i) override { notice("didShow", i); }
    void keyboardWillHide(engine::CCIMEKeyboardNotificationInfo& i) override { notice("willHide", i); }
    void keyboardDidHide(engine::CCIMEKeyboardNotificationInfo& i) override { notice("didHide", i); }
    std::vector<std::string> log;
    std::vector<engine::CCIMEKeyboardNotificationInfo> infos;

private:
    // Notices go into both lists, typed text only into log. The indexes therefore match only until
    // the first insert or delete.
    void notice(const char* what, engine::CCIMEKeyboardNotificationInfo& i) {
        log.push_back(what);
        infos.push_back(i);
    }
};

class PlatformTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    void openWindow(int width, int height) {
        host::WindowConfig config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        window = host::SdlWindow::create(config);
        ASSERT_NE(window, nullptr);
        host::HostEvent e;
        // Drops the events queued by opening the window, so a test sees only those it causes
        // itself.
        while (window->pollEvent(e)) {}
        // The view is given a plain pointer, so the window has to outlive it.
        eagl = engine::EAGLView::create(window.get());
        ASSERT_NE(eagl, nullptr);
    }
    void SetUp() override {
        // The director is a singleton and may survive from an earlier test. Asking hasInstance
        // first avoids creating one merely to release it.
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        engine::CCDirectorCaller::destroy();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
    }
    // Users go before what they use: the director was handed a raw pointer to the GL view, and the
    // EAGL view one to the window.
    void TearDown() override {
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        engine::CCDirectorCaller::destroy();
        glView.reset();
        eagl.reset();
        window.reset();
    }
    // A GL view over the EAGL view, handed to the director; touches go to the recorder.
    void attachGLView(float designW = 0, float designH = 0, engine::CCResolutionPolicy policy = engine::kCCResolutionNoBorder) {
        glView = std::make_unique<engine::CCEGLView>();
        // The director gets the view before the design size is set. Its window size follows the
        // design, as the size tests check.
        director->setGLView(glView.get());
        // With the default width of 0 the policy argument is ignored and the view keeps its frame
        // size as the design.
        if (designW > 0) glView->setDesignResolution(designW, designH, policy);
        glView->setTouchDelegate(&touches);
    }

    ManualClock clock;
    engine::CCDirector* director = nullptr;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<engine::EAGLView> eagl;
    std::unique_ptr<engine::CCEGLView> glView;
    TouchRecorder touches;
};

} // namespace det::test
