/*
 * Opens an SDL2 window with a GLES 2.0 context and turns SDL's events into host events. create()
 * hands the window out only once both window and context exist. pollEvent() serves injected events
 * first, then translated_, which translate() fills from SDL's queue. translate() also keeps the
 * mouse, focus, background and text input state that decides whether an SDL event is reported at
 * all. SDL gives mouse positions in window units and finger positions as fractions; both leave
 * here as drawable pixels.
 */
#include "host/window/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace host {

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowConfig& config) {
    if (config.width <= 0 || config.height <= 0) {
        std::printf("host: window size %dx%d is not usable\n", config.width, config.height);
        return nullptr;
    }
    // Touches come from finger events and the mouse separately; no synthesised duplicates.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::printf("host: SDL video start failed: %s\n", SDL_GetError());
        return nullptr;
    }
    // From here on each early return destroys w, and the destructor undoes whatever was set up so
    // far, including the subsystem start above.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL applies these attributes to windows and contexts created afterwards, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // With high-DPI allowed the drawable can have more pixels than the window has units, which is
    // why mouse positions go through toPixelsX() and toPixelsY().
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int width = config.width, height = config.height;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the screen's size from the start: a window that grows to it only after the GL surface
        // exists keeps a surface of the first size under Mesa's software X11 path (no window manager).
        SDL_DisplayMode desktop;
        // If the desktop mode cannot be read, the configured size stays in use.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) {
        std::printf("host: cannot create a %dx%d window: %s\n", config.width, config.height, SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        std::printf("host: cannot create a GLES 2.0 context: %s\n", SDL_GetError());
        return nullptr;
    }
    w->hidden_ = config.hidden;
    // The swap interval set next belongs to the current context, so the context must be current
    // first.
    w->makeCurrent();
    // The ticker paces the frames; waiting for vertical sync as well would halve the rate.
    SDL_GL_SetSwapInterval(0);
    // SDL starts text input on desktops; the keyboard stand-in opens it on request only.
    SDL_StopTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    // Tear-down runs in reverse order of dependence: the pending fence goes while the context
    // still exists, the context before its window, and SDL's subsystems last.
    frameFence_.release();
    if (textInput_) SDL_StopTextInput();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::onScreen() const {
    // The driver name is null when SDL video is not running, which counts as not on screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

int SdlWindow::pixelWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::pixelHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool SdlWindow::makeCurrent() {
    return context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void SdlWindow::present() {
    if (!window_) return;
    // The swap comes first: framePresented() places its fence behind the work of the frame just
    // presented.
    SDL_GL_SwapWindow(window_);
    // A shown window's swap waits for the frame; a hidden one's swaps pile up in the driver.
    if (hidden_) frameFence_.framePresented();
}

void SdlWindow::setTextInputActive(bool active) {
    // translate() checks this flag before reporting typed text, Backspace or Return, and the
    // destructor uses it to stop text input that is still open.
    textInput_ = active;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool SdlWindow::pollEvent(HostEvent& out) {
    // One SDL event can yield no host event or several, so SDL is read until something is
    // translated. Minimising an active window yields ResignActive and EnterBackground: this call
    // returns the first, and the second stays in translated_ for the next call.
    if (takeInjected(out)) return true;
    SDL_Event e;
    while (translated_.empty() && SDL_PollEvent(&e)) translate(e, translated_);
    if (translated_.empty()) return false;
    out = std::move(translated_.front());
    translated_.pop_front();
    return true;
}

void SdlWindow::waitForEvents(int timeoutMs) {
    // With a null event pointer SDL leaves the event in its queue, so pollEvent() still finds it.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void SdlWindow::resize(int width, int height) {
    // SDL reports the new size through its own size-changed event. (The offscreen driver keeps the
    // surface it was created with: sizes past it are drawn clipped.)
    if (window_ && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

// Scales by drawable size over window size: with a 1024 unit window and a 2048 pixel drawable, x =
// 100 becomes 200. A window of zero width returns the position unscaled, avoiding a division by
// zero.
float SdlWindow::toPixelsX(float windowX) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? windowX * static_cast<float>(pixelWidth()) / static_cast<float>(ww) : windowX;
}

float SdlWindow::toPixelsY(float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return wh > 0 ? windowY * static_cast<float>(pixelHeight()) / static_cast<float>(wh) : windowY;
}

void SdlWindow::translate(const SDL_Event& e, std::deque<HostEvent>& out) {
    using T = HostEvent::Type;
    auto resign = [&] {
        if (!active_) return;
        active_ = false;
        out.push_back(HostEvent::simple(T::ResignActive));
    };
    auto activate = [&] {
        // Gaining focus while in the background reports nothing; BecomeActive has to wait until
        // the window is restored.
        if (active_ || background_) return;
        active_ = true;
        out.push_back(HostEvent::simple(T::BecomeActive));
    };
    switch (e.type) {
    case SDL_QUIT:
        out.push_back(HostEvent::simple(T::Quit));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: resign(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: activate(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // An app leaving for the background first stops being active.
            resign();
            if (!background_) {
                background_ = true;
                out.push_back(HostEvent::simple(T::EnterBackground));
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // SDL also sends SHOWN for a window that never left, so this acts only after a
            // minimise. background_ is cleared before activate(), which would otherwise refuse,
            // and EnterForeground is queued ahead of BecomeActive. A focus event that follows
            // finds active_ already set and adds nothing.
            if (background_) {
                background_ = false;
                out.push_back(HostEvent::simple(T::EnterForeground));
                activate();
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: out.push_back(HostEvent::simple(T::Quit)); break;
        // The event carries no size; the receiver asks pixelWidth() and pixelHeight() for the new
        // one.
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back(HostEvent::simple(T::Resized)); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL derives from touches are dropped, as the finger events already
        // report them. A second press without a release is ignored too, so one mouse touch is open
        // at a time.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        out.push_back(HostEvent::touch(T::TouchesBegan, kMouseTouchId, toPixelsX(e.button.x), toPixelsY(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Pushed events do not update SDL's button state: follow the button through the events.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        out.push_back(HostEvent::touch(T::TouchesMoved, kMouseTouchId, toPixelsX(e.motion.x), toPixelsY(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a reported press, so TouchesEnded for the mouse id always
        // has its TouchesBegan.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        out.push_back(HostEvent::touch(T::TouchesEnded, kMouseTouchId, toPixelsX(e.button.x), toPixelsY(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers keep SDL's own ids, so several can be down at once, each event carrying one
        // touch. At x = 0.5 on a 1024 pixel drawable the touch lands at 512.
        const T type = e.type == SDL_FINGERDOWN ? T::TouchesBegan
                       : e.type == SDL_FINGERUP ? T::TouchesEnded
                                                : T::TouchesMoved;
        // Finger positions are normalised to the window.
        out.push_back(HostEvent::touch(type, static_cast<int64_t>(e.tfinger.fingerId),
                                       e.tfinger.x * static_cast<float>(pixelWidth()),
                                       e.tfinger.y * static_cast<float>(pixelHeight())));
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            // Holding the key down makes SDL repeat the key event; only the first press counts as
            // a back key.
            if (!e.key.repeat) out.push_back(HostEvent::simple(T::BackKey));
        } else if (key == SDLK_MENU || key == SDLK_APPLICATION) {
            if (!e.key.repeat) out.push_back(HostEvent::simple(T::MenuKey));
        } else if (textInput_ && key == SDLK_BACKSPACE) {
            // Repeats are let through here, so holding Backspace keeps deleting.
            out.push_back(HostEvent::simple(T::DeleteBackward));
        } else if (textInput_ && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
            // SDL sends no text event for Return, so the line break is made from the key press.
            out.push_back(HostEvent::typed("\n"));
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (textInput_ && e.text.text[0] != '\0') out.push_back(HostEvent::typed(e.text.text));
        break;
    case SDL_TEXTEDITING:
        if (textInput_) {
            // Unlike typed text, an empty string is passed on: it tells the receiver that the
            // composition ended.
            HostEvent marked = HostEvent::typed(e.edit.text);
            marked.type = T::MarkedText;
            out.push_back(marked);
        }
        break;
    default: break;
    }
}

} // namespace host
