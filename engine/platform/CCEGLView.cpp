/*
 * Serves as the engine's GL view by passing calls on to the shared EAGL view, which is looked up
 * afresh each time, so presenting and keyboard calls do nothing once that view is gone. The frame
 * and design sizes are copied at construction; later changes of size arrive from the EAGL view's
 * layout.
 */
#include "engine/platform/CCEGLView.h"

#include "engine/core/CCLog.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/EAGLView.h"

namespace engine {

CCEGLView* CCEGLView::instance() {
    static CCEGLView view;
    return &view;
}

CCEGLView::CCEGLView() {
    EAGLView* eagl = EAGLView::sharedEGLView();
    if (!eagl) {
        CCLog("Engine: GL view made before the EAGL view; its frame is empty");
        return;
    }
    const float w = static_cast<float>(eagl->getWidth()), h = static_cast<float>(eagl->getHeight());
    m_frameSize = CCSize2D(w, h);
    m_designSize = CCSize2D(w, h);
}

void CCEGLView::shutDown() {
    // The caller goes first, so no further tick draws for the detached view; a later
    // sharedDirectorCaller() makes a new one without a link.
    CCDirectorCaller::destroy();
    if (EAGLView* eagl = EAGLView::sharedEGLView()) eagl->removeFromSuperview();
}

bool CCEGLView::isReady() { return EAGLView::sharedEGLView() != nullptr; }

void CCEGLView::swapBuffers() {
    if (EAGLView* eagl = EAGLView::sharedEGLView()) eagl->swapBuffers();
}

void CCEGLView::setKeyboardShown(bool shown) {
    EAGLView* eagl = EAGLView::sharedEGLView();
    if (!eagl) return;
    if (shown)
        eagl->becomeFirstResponder();
    else
        eagl->resignFirstResponder();
}

bool CCEGLView::setContentScale(float factor) {
    m_scaleX = m_scaleY = factor;
    if (EAGLView* eagl = EAGLView::sharedEGLView()) eagl->setNeedsLayout();
    return true;
}

} // namespace engine
