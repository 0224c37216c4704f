// What the host window reports to the engine between frames: touches in surface pixels
// (origin top left), life-cycle changes, the back and menu keys, typed text and keyboard notices.
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct HostEvent {
    enum class Type {
        TouchesBegan,
        TouchesMoved,
        TouchesEnded,
        TouchesCancelled,
        BackKey,
        MenuKey,
        Text,            // typed text (UTF-8); Return arrives as "\n"
        DeleteBackward,  // Backspace
        ResignActive,
        BecomeActive,
        EnterBackground,
        EnterForeground,
        Quit,
        KeyboardWillShow,
        KeyboardDidShow,
        KeyboardWillHide,
        KeyboardDidHide,
        Resized,     // the drawable changed size
        MarkedText,  // text being composed by an input method (UTF-8; empty: composition ended)
    };
    // The platform hands over at most this many touches per call.
    static constexpr int kMaxTouches = 10;

    Type type = Type::Quit;

    // Touch phases: platform touch ids and positions in surface pixels, origin top left.
    int count = 0;
    int64_t ids[kMaxTouches] = {};
    float xs[kMaxTouches] = {};
    float ys[kMaxTouches] = {};

    // Text.
    std::string text;

    // Keyboard notices: the keyboard's rectangle before and after its animation, in surface
    // pixels with the origin at the top left, and the animation's duration.
    PixelRect keyboardBegin, keyboardEnd;
    float keyboardDuration = 0;

    static HostEvent simple(Type t) {
        HostEvent e;
        e.type = t;
        return e;
    }
    static HostEvent touch(Type t, int64_t id, float x, float y) {
        HostEvent e;
        e.type = t;
        e.count = 1;
        e.ids[0] = id;
        e.xs[0] = x;
        e.ys[0] = y;
        return e;
    }
    static HostEvent typed(const std::string& utf8) {
        HostEvent e;
        e.type = Type::Text;
        e.text = utf8;
        return e;
    }
    bool isTouch() const { return type <= Type::TouchesCancelled; }
};

const char* eventTypeName(HostEvent::Type type);

} // namespace host
