// The application delegate of this host: creates the EAGL view over the host window, runs the
// application object, and relays the window's events between frames: touches and text to the
// EAGL view, the back and menu keys to the keypad dispatcher, and life-cycle changes to the
// director and the application (inactive: paused at 4 fps; background: animation stopped).
#pragma once
#include <memory>

#include "host/window/HostEvent.h"

namespace host {
class Window;
}

namespace engine {

class EAGLView;

class AppController {
public:
    explicit AppController(host::Window& window);
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The launch sequence: the EAGL view (RGBA8, depth 24 with stencil 8, no multisampling), the
    // application's run (its launch hook, then the display-link main loop), then the 2D
    // projection. False, with a log line, without a usable surface or an application object.
    bool didFinishLaunching();

    // Routes one event; false for quit.
    bool handleEvent(const host::HostEvent& event);
    // Routes every pending window event; false once quit was asked for.
    bool pumpEvents();
    // One display refresh of the host ticker; true when the director's main loop ran.
    bool onDisplayRefresh();

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();

    bool isActive() const { return m_active; }
    bool isInBackground() const { return m_background; }
    bool quitRequested() const { return m_quit; }
    EAGLView* view() const { return m_view.get(); }
    host::Window& window() const { return m_window; }

private:
    host::Window& m_window;
    std::unique_ptr<EAGLView> m_view;
    bool m_active = true;
    bool m_background = false;
    bool m_quit = false;
};

} // namespace engine
