/*
 * Joins the host window to the engine: it shows and captures frames, turns host touches into GL
 * view calls, and feeds keyboard and text events to the text dispatcher. Touch handling depends on
 * the keyboard flag, which the DidShow and DidHide notifications change, and on whether a message
 * box is up. Text goes first to a text field that is first responder, and otherwise to the
 * dispatcher if this view holds that role. A resize is only marked, then carried out by
 * layoutIfNeeded().
 */
#include "engine/platform/EAGLView.h"

#include <algorithm>

#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCPlatformCommon.h"
#include "host/window/Window.h"

namespace engine {

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {
EAGLView* g_sharedView = nullptr;

// The system's small font size, by which the caret sits above the keyboard.
constexpr float kSmallSystemFontSize = 12.0f;

// Prefers the view the director holds and falls back to the process-wide CCEGLView, which is built
// if need be, so the result is never null.
CCEGLViewProtocol* glView() {
    if (CCDirector::hasInstance())
        if (CCEGLViewProtocol* v = CCDirector::instance()->getGLView()) return v;
    return CCEGLView::instance();
}
} // namespace

std::unique_ptr<EAGLView> EAGLView::create(host::Window* window, const std::string& pixelFormat, GLenum depthFormat,
                                           bool preserveBackbuffer, bool multiSampling, unsigned samples) {
    std::unique_ptr<EAGLView> view(new EAGLView());
    view->m_window = window;
    view->m_pixelFormat = pixelFormat;
    view->m_depthFormat = depthFormat;
    view->m_preserveBackbuffer = preserveBackbuffer;
    view->m_multiSampling = multiSampling;
    view->m_requestedSamples = samples;
    // The view is registered only after set-up succeeds, so a failed attempt leaves an earlier
    // shared view in place.
    if (!view->setupSurface()) return nullptr;
    g_sharedView = view.get();
    view->m_size = view->m_renderer->backingSize();
    return view;
}

EAGLView* EAGLView::sharedEGLView() { return g_sharedView; }

EAGLView::~EAGLView() {
    // A newer view may have taken the shared slot; destroying the older one must not clear it.
    if (g_sharedView == this) g_sharedView = nullptr;
}

bool EAGLView::setupSurface() {
    if (!m_window) return false;
    m_renderer = CCES2Renderer::create(m_window, m_depthFormat, convertPixelFormat(m_pixelFormat), m_multiSampling,
                                       m_requestedSamples);
    if (!m_renderer) return false;
    if (!m_renderer->resizeFromLayer()) return false;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) CCLog("OpenGL error 0x%04X in %s %d", error, __func__, __LINE__);
    return true;
}

GLenum EAGLView::convertPixelFormat(const std::string& format) {
    return format == kEAGLColorFormatRGB565 ? GL_RGB565 : kCCPixelFormatRGBA8;
}

// The window reports its drawable in pixels already (a content scale factor of 1).
int EAGLView::getWidth() const { return m_window->pixelWidth(); }
int EAGLView::getHeight() const { return m_window->pixelHeight(); }

void EAGLView::layoutSubviews() {
    // Cleared first, so a layout requested while this one runs stays pending for the next
    // layoutIfNeeded().
    m_needsLayout = false;
    m_renderer->resizeFromLayer();
    m_size = m_renderer->backingSize();
    if (CCDirector::hasInstance())
        if (CCEGLViewProtocol* view = CCDirector::instance()->getGLView())
            if (!view->frameSize().equals(m_size)) view->frameSizeChanged(m_size.width, m_size.height);
    // Redraw at once so the picture is never stale after a resize.
    if (CCDirector::hasInstance() && CCDirector::instance()->getGLView()) CCDirector::instance()->drawFrame();
}

void EAGLView::layoutIfNeeded() {
    if (m_needsLayout) layoutSubviews();
}

void EAGLView::swapBuffers() {
    if (!m_inSuperview) return;
    // The read comes before present() because a swap may leave the back buffer undefined. The
    // one-shot flag is dropped before the read, so each request covers one swap.
    if (m_captureNext || m_captureEvery) {
        m_captureNext = false;
        if (m_window->readPixels(m_capture)) {
            m_captureWidth = m_window->pixelWidth();
            m_captureHeight = m_window->pixelHeight();
            // The window shows colour only; blending leaves alpha values in the buffer that the
            // picture on screen does not have.
            for (size_t i = 3; i < m_capture.size(); i += 4) m_capture[i] = 255;
        }
    }
    m_renderer->present();
    ++m_presented;
}

bool EAGLView::takeCapture(std::vector<uint8_t>& rgbaTopDown, int& width, int& height) {
    // Nothing is consumed: until the next capture, repeated calls return the same picture. While
    // no width is stored, the outputs stay untouched.
    if (m_captureWidth <= 0) return false;
    rgbaTopDown = m_capture;
    width = m_captureWidth;
    height = m_captureHeight;
    return true;
}

void EAGLView::handleTouches(const host::HostEvent& event) {
    using T = host::HostEvent::Type;
    if (!event.isTouch()) return;
    const bool began = event.type == T::TouchesBegan;
    const bool finishing = event.type == T::TouchesEnded || event.type == T::TouchesCancelled;
    // An alert stands above the keyboard: its tap reaches the alert and leaves the keyboard open.
    const bool keyboardTakes = m_isKeyboardShown && !isMessageBoxShowing();
    if (keyboardTakes && began) {
        // A tap on the view only closes the keyboard of the edit field that has it.
        for (EAGLTextField* field : m_textFields)
            if (field->isFirstResponder()) {
                field->resignFirstResponder();
                break;
            }
        // The finger is not entered in m_downIds, so while the keyboard stays up its moves and its
        // end are dropped too.
        return;
    }
    intptr_t ids[host::HostEvent::kMaxTouches];
    float xs[host::HostEvent::kMaxTouches], ys[host::HostEvent::kMaxTouches];
    int n = 0;
    const int count = std::min(event.count, static_cast<int>(host::HostEvent::kMaxTouches));
    for (int i = 0; i < count; ++i) {
        // The platform's touch identity, truncated to a 32-bit int.
        const int32_t id = static_cast<int32_t>(event.ids[i]);
        if (keyboardTakes) {
            // Moves are dropped while the keyboard is up, but fingers that were already down
            // still end, so their slots free.
            if (!finishing || !m_downIds.count(id)) continue;
        }
        if (began) m_downIds.insert(id);
        if (finishing) m_downIds.erase(id);
        ids[n] = id;
        xs[n] = event.xs[i] * m_contentScaleFactor;
        ys[n] = event.ys[i] * m_contentScaleFactor;
        ++n;
    }
    if (keyboardTakes && n == 0) return;
    CCEGLViewProtocol* view = glView();
    switch (event.type) {
    case T::TouchesBegan: view->onTouchesBegin(n, ids, xs, ys); break;
    case T::TouchesMoved: view->onTouchesMove(n, ids, xs, ys); break;
    case T::TouchesEnded: view->onTouchesEnd(n, ids, xs, ys); break;
    case T::TouchesCancelled: view->onTouchesCancel(n, ids, xs, ys); break;
    default: break;
    }
}

// Converts the host's keyboard frames, measured from the top left, into the game's design units
// with a bottom-left origin. The steps depend on their order: flip in points, go to pixels, allow
// for a cropped viewport, then divide by the view's scale.
CCIMEKeyboardNotificationInfo EAGLView::keyboardInfoFrom(const host::HostEvent& e) const {
    const float height = static_cast<float>(m_window->pixelHeight()) / m_contentScaleFactor;
    CCRect2D begin(e.keyboardBegin.x, e.keyboardBegin.y, e.keyboardBegin.width, e.keyboardBegin.height);
    CCRect2D end(e.keyboardEnd.x, e.keyboardEnd.y, e.keyboardEnd.width, e.keyboardEnd.height);
    // Flip into a bottom-left origin.
    begin.origin.y = height - begin.origin.y - begin.size.height;
    // With a height of 768, a keyboard 300 high at y 468 lands at 768 - 468 - 300 = 0, the bottom
    // edge.
    end.origin.y = height - end.origin.y - end.size.height;
    if (m_contentScaleFactor == 2.0f) {
        for (CCRect2D* r : {&begin, &end}) r->set(r->origin.x * 2, r->origin.y * 2, r->size.width * 2, r->size.height * 2);
    }
    CCEGLViewProtocol* view = glView();
    const float vy = view->viewportRect().origin.y;
    if (vy < 0.0f) {
        // No-border cropping.
        begin.origin.y += vy;
        begin.size.height -= vy;
        // With vy at -50, a keyboard 300 high at y 0 becomes 350 high: the distance from the
        // bottom of the cropped viewport, 50 below the screen, to the keyboard's top.
        end.size.height -= vy;
    }
    const float sx = view->getScaleX(), sy = view->getScaleY();
    for (CCRect2D* r : {&begin, &end})
        r->set(r->origin.x / sx, r->origin.y / sy, r->size.width / sx, r->size.height / sy);
    CCIMEKeyboardNotificationInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = e.keyboardDuration;
    return info;
}

void EAGLView::onUIKeyboardNotification(const host::HostEvent& event) {
    using T = host::HostEvent::Type;
    // The range test needs the four keyboard types to be declared in a row, from KeyboardWillShow
    // to KeyboardDidHide.
    if (event.type < T::KeyboardWillShow || event.type > T::KeyboardDidHide) return;
    CCIMEKeyboardNotificationInfo info = keyboardInfoFrom(event);
    deliverKeyboardInfo(event.type, info);
    if (event.type == T::KeyboardWillShow) {
        // Keeps the raw event rather than the converted frames, so a replay by
        // doAnimationWhenAnotherEditBeClicked() can be converted afresh with the scale of that
        // moment.
        m_keyboardShowNotification = event;
        m_hasKeyboardShowNotification = true;
    }
}

void EAGLView::deliverKeyboardInfo(host::HostEvent::Type type, CCIMEKeyboardNotificationInfo& info) {
    using T = host::HostEvent::Type;
    CCTextInputDispatcher* d = CCTextInputDispatcher::instance();
    switch (type) {
    case T::KeyboardWillShow: d->dispatchKeyboardWillShow(info); break;
    case T::KeyboardDidShow: {
        d->dispatchKeyboardDidShow(info);
        const float viewHeight = static_cast<float>(m_window->pixelHeight()) / m_contentScaleFactor;
        // Turns the bottom-left frame back to a top-left origin. At scale 1, with a view 768 high
        // and a keyboard 300 high at y 0, the caret is at 768 - 312 = 456, which is 12 above the
        // keyboard.
        m_caretRect = CCRect2D(info.end.origin.x,
                               viewHeight - (info.end.origin.y + info.end.size.height + kSmallSystemFontSize),
                               info.end.size.width, 0.0f);
        // Set here rather than at WillShow, so touches still reach the game while the keyboard is
        // opening; likewise they stay held back until DidHide.
        m_isKeyboardShown = true;
        break;
    }
    case T::KeyboardWillHide: d->dispatchKeyboardWillHide(info); break;
    case T::KeyboardDidHide:
        m_caretRect = CCRect2D();
        d->dispatchKeyboardDidHide(info);
        m_isKeyboardShown = false;
        break;
    default: break;
    }
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float, float distance) {
    const CCEGLViewProtocol* view = glView();
    // A negative distance counts as 0. Design units become points: 100 at a vertical scale of 2
    // and a content scale factor of 1 gives 200.
    m_frameOffsetY = std::max(distance, 0.0f) * view->getScaleY() / m_contentScaleFactor;
}

void EAGLView::doAnimationWhenAnotherEditBeClicked() {
    if (m_hasKeyboardShowNotification) m_window->inject(m_keyboardShowNotification);
}

bool EAGLView::becomeFirstResponder() {
    m_isUseUITextField = false;
    if (!canBecomeFirstResponder()) return false;
    m_firstResponder = true;
    setKeyboardOpen(true);
    return true;
}

bool EAGLView::resignFirstResponder() {
    m_isUseUITextField = true;
    if (!m_firstResponder) return false;
    m_firstResponder = false;
    setKeyboardOpen(false);
    return true;
}

void EAGLView::setKeyboardOpen(bool open) { m_window->setKeyboardShown(open); }

void EAGLView::unmarkText() {
    if (m_markedText.empty()) return;
    // The copy is needed: insertText() takes a reference and clears m_markedText first, so passing
    // the member itself would insert an empty string.
    const std::string text = m_markedText;
    insertText(text);
}

void EAGLView::insertText(const std::string& utf8) {
    m_markedText.clear();
    for (EAGLTextField* field : m_textFields)
        if (field->isFirstResponder()) {
            field->insertText(utf8);
            return;
        }
    if (!m_firstResponder || utf8.empty()) return;
    // The length passed on is in bytes, not characters: "é" as one code point counts 2.
    CCTextInputDispatcher::instance()->dispatchInsertText(utf8.c_str(), static_cast<int32_t>(utf8.size()));
}

void EAGLView::deleteBackward() {
    m_markedText.clear();
    for (EAGLTextField* field : m_textFields)
        if (field->isFirstResponder()) {
            field->deleteBackward();
            return;
        }
    if (!m_firstResponder) return;
    CCTextInputDispatcher::instance()->dispatchDeleteBackward();
}

void EAGLView::addTextField(EAGLTextField* field) {
    // Null and repeated fields are ignored. The list holds bare pointers that the text and touch
    // paths call through, so a field must be removed before it is freed.
    if (field && std::find(m_textFields.begin(), m_textFields.end(), field) == m_textFields.end())
        m_textFields.push_back(field);
}

void EAGLView::removeTextField(EAGLTextField* field) {
    m_textFields.erase(std::remove(m_textFields.begin(), m_textFields.end(), field), m_textFields.end());
}

} // namespace engine
