// The host window: a drawing surface with a GLES 2.0 context, and the source of input and
// life-cycle events. One backend talks to SDL2 (sdl/), one is driven by tests (manual/).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/window/HostEvent.h"

namespace host {

struct WindowConfig {
    std::string title = "Detective";
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool hidden = false;  // headless runs: no window on screen
    bool resizable = true;
};

class Window {
public:
    virtual ~Window() = default;

    virtual bool hasGL() const = 0;
    // Drawable size in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual bool makeCurrent() = 0;
    // Shows the finished frame.
    virtual void present() = 0;

    // Takes the next pending event: injected ones first, then the platform's own.
    virtual bool pollEvent(HostEvent& out) = 0;
    // Asks for a new window size in window pixels (a scripted resize); the size-change event follows
    // as for a resize by the user or the window manager.
    virtual void resize(int width, int height) = 0;
    // Blocks until an event may be pending or the timeout passes (used while in the background).
    virtual void waitForEvents(int timeoutMs) = 0;
    // Queues an event as if the platform had sent it (scripted input, keyboard notices).
    void inject(const HostEvent& e) { injected_.push_back(e); }

    // Opens or closes the on-screen keyboard stand-in: starts or stops text input and queues the
    // will/did show or hide notices with a keyboard rectangle over the lower part of the view.
    void setKeyboardShown(bool shown);
    bool isKeyboardShown() const { return keyboardShown_; }
    // The keyboard covers this share of the view's height, across its full width.
    static constexpr float kKeyboardHeightShare = 0.45f;
    static constexpr float kKeyboardAnimationSeconds = 0.25f;

    // Reads the current colour buffer as RGBA rows from the top; false without GL.
    virtual bool readPixels(std::vector<uint8_t>& rgbaTopDown);

protected:
    virtual void setTextInputActive(bool active) = 0;
    bool takeInjected(HostEvent& out);

private:
    std::deque<HostEvent> injected_;
    bool keyboardShown_ = false;
};

} // namespace host
