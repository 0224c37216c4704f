#include "host/window/Window.h"

#include <GLES2/gl2.h>

#include "host/window/Screenshot.h"

namespace host {

const char* eventTypeName(HostEvent::Type type) {
    switch (type) {
    case HostEvent::Type::TouchesBegan: return "touches began";
    case HostEvent::Type::TouchesMoved: return "touches moved";
    case HostEvent::Type::TouchesEnded: return "touches ended";
    case HostEvent::Type::TouchesCancelled: return "touches cancelled";
    case HostEvent::Type::BackKey: return "back key";
    case HostEvent::Type::MenuKey: return "menu key";
    case HostEvent::Type::Text: return "text";
    case HostEvent::Type::DeleteBackward: return "delete backward";
    case HostEvent::Type::ResignActive: return "resign active";
    case HostEvent::Type::BecomeActive: return "become active";
    case HostEvent::Type::EnterBackground: return "enter background";
    case HostEvent::Type::EnterForeground: return "enter foreground";
    case HostEvent::Type::Quit: return "quit";
    case HostEvent::Type::KeyboardWillShow: return "keyboard will show";
    case HostEvent::Type::KeyboardDidShow: return "keyboard did show";
    case HostEvent::Type::KeyboardWillHide: return "keyboard will hide";
    case HostEvent::Type::KeyboardDidHide: return "keyboard did hide";
    case HostEvent::Type::Resized: return "resized";
    case HostEvent::Type::MarkedText: return "marked text";
    }
    return "unknown";
}

// Leaves out untouched when nothing is queued, so a backend can go on to its own events.
bool Window::takeInjected(HostEvent& out) {
    if (injected_.empty()) return false;
    out = std::move(injected_.front());
    injected_.pop_front();
    return true;
}

void Window::setKeyboardShown(bool shown) {
    // Asking for the state already in force queues nothing, so show and hide notices strictly
    // alternate.
    if (shown == keyboardShown_) return;
    keyboardShown_ = shown;
    // Text input switches at once, while the notices wait in the queue until they are polled.
    setTextInputActive(shown);

    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    // For a view 1000 pixels high the keyboard is 450 high: shown it starts at y = 550, hidden at
    // y = 1000.
    const float kh = h * kKeyboardHeightShare;
    const PixelRect hiddenRect{0, h, w, kh};       // just below the view
    const PixelRect shownRect{0, h - kh, w, kh};   // over the lower part of the view

    HostEvent will, did;
    will.type = shown ? HostEvent::Type::KeyboardWillShow : HostEvent::Type::KeyboardWillHide;
    did.type = shown ? HostEvent::Type::KeyboardDidShow : HostEvent::Type::KeyboardDidHide;
    for (HostEvent* e : {&will, &did}) {
        e->keyboardBegin = shown ? hiddenRect : shownRect;
        e->keyboardEnd = shown ? shownRect : hiddenRect;
        e->keyboardDuration = kKeyboardAnimationSeconds;
    }
    // Order matters: the queue is first in, first out, so the will notice is polled before the did
    // notice. Both carry the same rectangles and duration, and no time passes between them here.
    inject(will);
    inject(did);
}

bool Window::readPixels(std::vector<uint8_t>& rgbaTopDown) {
    if (!hasGL()) return false;
    const int w = pixelWidth(), h = pixelHeight();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // On an error the caller's buffer keeps its old contents, since the pixels were read into
    // bottomUp.
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows come bottom-up.
    rgbaTopDown = flipRows(bottomUp, w, h);
    return true;
}

} // namespace host
