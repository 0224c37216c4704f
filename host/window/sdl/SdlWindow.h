// The SDL2 window with a GLES 2.0 context (RGBA8, depth 24, stencil 8) that carries the game.
// Maps SDL's window, finger, mouse, key and text events to host events.
#pragma once
#include <deque>
#include <memory>

#include "host/window/Window.h"
#include "host/window/sdl/FrameFence.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class SdlWindow : public Window {
public:
    // Null (with a log line) when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<SdlWindow> create(const WindowConfig& config);
    ~SdlWindow() override;

    bool hasGL() const override { return context_ != nullptr; }
    // False when SDL fell back to a video driver that shows nothing (offscreen, dummy).
    bool onScreen() const;
    int pixelWidth() const override;
    int pixelHeight() const override;
    bool makeCurrent() override;
    void present() override;
    bool pollEvent(HostEvent& out) override;
    void waitForEvents(int timeoutMs) override;
    void resize(int width, int height) override;

    // Hidden windows keep at most one presented frame's GL work in flight.
    const FrameFence& frameFence() const { return frameFence_; }

    // The mouse's left button acts as this finger.
    static constexpr int64_t kMouseTouchId = -1;

    // Turns one SDL event into host events (appended to out); public for tests.
    void translate(const SDL_Event& e, std::deque<HostEvent>& out);

protected:
    void setTextInputActive(bool active) override;

private:
    SdlWindow() = default;
    float toPixelsX(float windowX) const;
    float toPixelsY(float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::deque<HostEvent> translated_;
    bool hidden_ = false;
    FrameFence frameFence_;
    bool textInput_ = false;
    bool mouseDown_ = false;
    // Life-cycle state as last reported, so repeated or out-of-order SDL events report once.
    bool active_ = true;
    bool background_ = false;
};

} // namespace host
