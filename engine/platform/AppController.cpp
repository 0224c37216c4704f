/*
 * Brings the engine up over a host window and then feeds it from the host's loop. Launch makes the
 * EAGL view first, next runs the application, then sets the projection. After that pumpEvents
 * drains the window's queue through handleEvent and lays the view out, while onDisplayRefresh
 * separately lets the display-link caller decide whether a frame is due. Losing focus and going to
 * the background are tracked by two independent flags, one paired with the director and the other
 * with the application.
 */
#include "engine/platform/AppController.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCLog.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/EAGLView.h"
#include "host/window/Window.h"

namespace engine {

AppController::AppController(host::Window& window) : m_window(window) {}

// Defined here because the unique_ptr needs the full EAGLView type to delete it, and the header
// only declares that class.
AppController::~AppController() = default;

bool AppController::didFinishLaunching() {
    // Must come before run(): create() registers the shared EAGL view, and CCEGLView takes its
    // frame size from it when first built.
    m_view = EAGLView::create(&m_window, kEAGLColorFormatRGBA8, kCCDepth24Stencil8, false, false, 0);
    if (!m_view) {
        CCLog("Engine: cannot set up the drawing surface");
        return false;
    }
    CCApplication* app = CCApplication::instance();
    if (!app) {
        CCLog("Engine: no application object to run");
        return false;
    }
    app->run();
    CCDirector::instance()->setProjection(kCCProjection2D);
    return true;
}

bool AppController::handleEvent(const host::HostEvent& e) {
    using T = host::HostEvent::Type;
    switch (e.type) {
    case T::TouchesBegan:
    case T::TouchesMoved:
    case T::TouchesEnded:
    case T::TouchesCancelled:
        if (m_view) m_view->handleTouches(e);
        break;
    case T::BackKey: CCDirector::instance()->getKeypadDispatcher()->dispatchBackKey(); break;
    case T::MenuKey: CCDirector::instance()->getKeypadDispatcher()->dispatchMenuKey(); break;
    case T::Text:
        if (m_view) m_view->insertText(e.text);
        break;
    case T::DeleteBackward:
        if (m_view) m_view->deleteBackward();
        break;
    case T::ResignActive: applicationWillResignActive(); break;
    case T::BecomeActive: applicationDidBecomeActive(); break;
    case T::EnterBackground: applicationDidEnterBackground(); break;
    case T::EnterForeground: applicationWillEnterForeground(); break;
    case T::Quit:
        applicationWillTerminate();
        // pumpEvents ignores the false returned here and stops on m_quit, which leaves any later
        // events in the queue.
        m_quit = true;
        return false;
    case T::KeyboardWillShow:
    case T::KeyboardDidShow:
    case T::KeyboardWillHide:
    case T::KeyboardDidHide:
        if (m_view) m_view->onUIKeyboardNotification(e);
        break;
    case T::MarkedText:
        if (m_view) m_view->setMarkedText(e.text);
        break;
    case T::Resized:
        // Laid out (and redrawn) once the pending events are handled.
        if (m_view) m_view->setNeedsLayout();
        break;
    }
    return true;
}

bool AppController::pumpEvents() {
    host::HostEvent e;
    while (!m_quit && m_window.pollEvent(e)) handleEvent(e);
    // Runs once after the queue is drained, so several resize events in one pass cost a single
    // layout and redraw.
    if (m_view) m_view->layoutIfNeeded();
    return !m_quit;
}

bool AppController::onDisplayRefresh() { return CCDirectorCaller::sharedDirectorCaller()->onDisplayRefresh(); }

void AppController::applicationWillResignActive() {
    m_active = false;
    CCDirector::instance()->pause();
}

void AppController::applicationDidBecomeActive() {
    m_active = true;
    CCDirector::instance()->resume();
}

void AppController::applicationDidEnterBackground() {
    m_background = true;
    if (CCApplication* app = CCApplication::instance()) app->onEnterBackground();
}

void AppController::applicationWillEnterForeground() {
    m_background = false;
    if (CCApplication* app = CCApplication::instance()) app->onEnterForeground();
}

void AppController::applicationWillTerminate() {}

} // namespace engine
