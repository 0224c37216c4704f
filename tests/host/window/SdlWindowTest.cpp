// The SDL window under the offscreen driver: its GL surface, and how SDL events become host
// events (touches, life cycle, keys, text).
#include "host/window/sdl/SdlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using host::HostEvent;
using T = HostEvent::Type;

// Each test gets its own hidden 320x240 window, and the sizes checked later depend on those
// numbers. The push helpers put raw SDL events in SDL's queue; drain then reads back what the
// window made of them.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::WindowConfig config;
        config.width = 320;
        config.height = 240;
        config.hidden = true;
        window = host::SdlWindow::create(config);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // without checking it for null.
        ASSERT_NE(window, nullptr);
        // Drop what SDL queued while the window opened.
        HostEvent e;
        // The tests compare exact event counts and positions, so one leftover start-up event would
        // shift their indexes.
        while (window->pollEvent(e)) {}
    }

    // Polls until the window reports nothing more and keeps the order. The result counts host
    // events, not pushed SDL events: one push may give none, as an ignored button does, or two, as
    // a minimise does.
    std::vector<HostEvent> drain() {
        std::vector<HostEvent> out;
        HostEvent e;
        while (window->pollEvent(e)) out.push_back(e);
        return out;
    }

    // SDL_PushEvent copies the event into its queue and returns 1 only when it was added, so a
    // filtered event (0) fails here too. The assertion leaves just this helper; the calling test
    // carries on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void pushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // SDL_Event is a union, so the type decides which member may be filled: motion has its own x
    // and y, and button is unused for it.
    static void pushMouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // Only the key-down half is sent, with the key code alone; the scancode and modifiers stay
    // zero.
    static void pushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    static void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed array, so the copy is cut to its size and is still
        // null-terminated.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        push(e);
    }

    std::unique_ptr<host::SdlWindow> window;
};

// The GL queries read the current context, so this also relies on create leaving the new window's
// context current.
TEST_F(SdlWindowTest, SurfaceHasTheRequestedSizeDepthAndStencil) {
    EXPECT_TRUE(window->hasGL());
    EXPECT_EQ(window->pixelWidth(), 320);
    EXPECT_EQ(window->pixelHeight(), 240);
    GLint depth = 0, stencil = 0, red = 0, alpha = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    // A driver may give more depth than requested, for example 32 bits, so this is a lower bound
    // while the others are exact.
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(alpha, 8);
}

// Seven mouse events go in and three touches come out. The window has to remember whether the left
// button is down, since motion counts only between its press and its release.
TEST_F(SdlWindowTest, LeftMouseButtonIsOneFingerAndOtherButtonsAreIgnored) {
    pushMouse(SDL_MOUSEMOTION, 0, 5, 5);  // no button held: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 11, 21);  // already down
    pushMouse(SDL_MOUSEMOTION, 0, 30, 40);
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41);
    pushMouse(SDL_MOUSEMOTION, 0, 50, 50);  // released: not a touch
    std::vector<HostEvent> got = drain();
    ASSERT_EQ(got.size(), 3u);
    // The three arrays run in parallel: entry i holds the type and position of the i-th surviving
    // event. The second press at 11,21 must leave no trace in them.
    const T types[] = {T::TouchesBegan, T::TouchesMoved, T::TouchesEnded};
    const float xs[] = {10, 30, 31}, ys[] = {20, 40, 41};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].type, types[i]) << i;
        ASSERT_EQ(got[i].count, 1);
        EXPECT_EQ(got[i].ids[0], host::SdlWindow::kMouseTouchId);
        EXPECT_FLOAT_EQ(got[i].xs[0], xs[i]);
        EXPECT_FLOAT_EQ(got[i].ys[0], ys[i]);
    }
}

TEST_F(SdlWindowTest, FingersKeepTheirIdsAndArriveInSurfacePixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    // The same struct is reused, so the finger id 7 and y 0.25 carry over from the press.
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 1.0f;
    push(e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    push(e);
    std::vector<HostEvent> got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, T::TouchesBegan);
    EXPECT_EQ(got[1].type, T::TouchesMoved);
    EXPECT_EQ(got[2].type, T::TouchesEnded);
    EXPECT_EQ(got[0].ids[0], 7);
    EXPECT_FLOAT_EQ(got[0].xs[0], 160);
    EXPECT_FLOAT_EQ(got[0].ys[0], 60);
    // The right edge, 1.0, becomes 320, one past the last pixel column 319: the value is not
    // clamped.
    EXPECT_FLOAT_EQ(got[1].xs[0], 320);
}

// Repeated SDL events must not repeat a life cycle step, and minimising an active window must
// resign it before it enters the background.
TEST_F(SdlWindowTest, WindowEventsMapToTheLifeCycleOnceEach) {
    struct Case {
        const char* name;
        std::vector<Uint8> sdl;
        std::vector<T> expected;
    };
    // The cases share one window, so each sequence has to end with the window active and in the
    // foreground again, or the next one starts from the wrong state. The two minimise cases swap
    // the order of restore and focus, yet expect the same four steps.
    const Case cases[] = {
        {"focus lost then gained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                                    SDL_WINDOWEVENT_FOCUS_GAINED},
         {T::ResignActive, T::BecomeActive}},
        {"minimise resigns first, restore reactivates",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {T::ResignActive, T::EnterBackground, T::EnterForeground, T::BecomeActive}},
        {"focus lost before minimise", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED,
                                        SDL_WINDOWEVENT_RESTORED},
         {T::ResignActive, T::EnterBackground, T::EnterForeground, T::BecomeActive}},
        {"close", {SDL_WINDOWEVENT_CLOSE}, {T::Quit}},
        {"drawable resized", {SDL_WINDOWEVENT_SIZE_CHANGED}, {T::Resized}},
    };
    for (const Case& c : cases) {
        // The whole sequence is queued before it is drained, so the window sees the events back to
        // back.
        for (Uint8 w : c.sdl) pushWindow(w);
        std::vector<HostEvent> got = drain();
        std::vector<T> types;
        for (const HostEvent& h : got) types.push_back(h.type);
        EXPECT_EQ(types, c.expected) << c.name;
    }
    // SDL's application-wide quit is a different event from a window close, but must give the same
    // single Quit.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    std::vector<HostEvent> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, T::Quit);
}

// Whether text, Return and Backspace produce events depends on the keyboard state set by
// setKeyboardShown; the back key is checked with the keyboard closed.
TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndTextFlowsOnlyWhileTheKeyboardIsOpen) {
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_ESCAPE, true);  // auto-repeat is not a second press
    pushKey(SDLK_AC_BACK);
    pushKey(SDLK_BACKSPACE);  // keyboard closed: no text editing
    pushKey(SDLK_RETURN);
    pushText("abc");
    std::vector<HostEvent> got = drain();
    // Of the six events pushed, only the first Escape and the AC_BACK key get through.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, T::BackKey);
    EXPECT_EQ(got[1].type, T::BackKey);

    window->setKeyboardShown(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    drain();  // keyboard notices, checked elsewhere
    // The last letter takes two bytes in UTF-8, so the text has to pass through as a byte string,
    // not character by character.
    pushText("zaż");
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_RETURN);
    got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, T::Text);
    EXPECT_EQ(got[0].text, "zaż");
    EXPECT_EQ(got[1].type, T::DeleteBackward);
    EXPECT_EQ(got[2].type, T::Text);
    // Return has no event type of its own here; it arrives as a newline in a Text event.
    EXPECT_EQ(got[2].text, "\n");

    // An input method's composition arrives as marked text.
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "ni", sizeof editing.edit.text);
    push(editing);
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, T::MarkedText);
    EXPECT_EQ(got[0].text, "ni");

    window->setKeyboardShown(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Discards whatever closing the keyboard queued, so the check below sees only the composition
    // pushed after it.
    drain();
    push(editing);
    EXPECT_TRUE(drain().empty());
}

// The injected touch is added second but read first: pollEvent serves injected events ahead of
// SDL's queue.
TEST_F(SdlWindowTest, InjectedEventsComeBeforePlatformEvents) {
    pushKey(SDLK_ESCAPE);
    window->inject(HostEvent::touch(T::TouchesBegan, 3, 1, 2));
    std::vector<HostEvent> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, T::TouchesBegan);
    EXPECT_EQ(got[1].type, T::BackKey);
}

// GL counts rows from the bottom while readPixels returns them from the top, so a red corner drawn
// at GL row 0 must turn up in row 239.
TEST_F(SdlWindowTest, ReadPixelsReturnsRowsFromTheTop) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Red in the bottom-left GL corner (rows 0-9 from the bottom).
    glEnable(GL_SCISSOR_TEST);
    // The scissor box also limits glClear, so the second clear paints only this 10x10 corner and
    // the rest stays blue.
    glScissor(0, 0, 10, 10);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> px;
    ASSERT_TRUE(window->readPixels(px));
    ASSERT_EQ(px.size(), 320u * 240u * 4u);
    // Four bytes per pixel and 320 pixels per row: at(0, 239) starts at byte 239 * 320 * 4 =
    // 305920.
    auto at = [&](int x, int yFromTop) { return &px[(static_cast<size_t>(yFromTop) * 320 + x) * 4]; };
    EXPECT_EQ(at(0, 239)[0], 255);  // bottom-left is red
    EXPECT_EQ(at(0, 239)[2], 0);
    EXPECT_EQ(at(0, 0)[0], 0);  // top-left is blue
    EXPECT_EQ(at(0, 0)[2], 255);
}

TEST_F(SdlWindowTest, HiddenWindowFencesEachPresentedFrameAndAShownOneDoesNot) {
    // Hidden: the offscreen swap paces nothing, so presenting waits on an EGL fence of the frame before.
    for (int i = 0; i < 3; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        window->present();
    }
    EXPECT_TRUE(window->frameFence().usesFences());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The hidden window goes first, so the clear and present below can only concern the second
    // one.
    window.reset();

    // The hidden flag is left at its default here, which is what makes this window a shown one.
    host::WindowConfig config;
    config.width = 64;
    config.height = 48;
    std::unique_ptr<host::SdlWindow> shown = host::SdlWindow::create(config);
    ASSERT_NE(shown, nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    shown->present();
    EXPECT_FALSE(shown->frameFence().usesFences());
}

} // namespace
