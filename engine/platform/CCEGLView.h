// The platform GL view: presentation, readiness, keyboard focus and shut-down go to the shared
// EAGL view; the frame and touch handling come from CCEGLViewProtocol. One per process.
#pragma once
#include "engine/core/CCEGLViewProtocol.h"

namespace engine {

class CCEGLView : public CCEGLViewProtocol {
public:
    // Sized from the shared EAGL view (which must exist by then). Constructed on first use.
    static CCEGLView* instance();
    // A view sized from the shared EAGL view (zero without one); instance() is the one the game uses.
    CCEGLView();

    // Stops the display-link caller and detaches the EAGL view.
    void shutDown() override;
    bool isReady() override;
    void swapBuffers() override;
    // true: the EAGL view becomes first responder (keyboard opens); false: it resigns.
    void setKeyboardShown(bool shown) override;
    // Both scales become the factor until the next design resolution; marks the view for layout.
    bool setContentScale(float factor);
};

} // namespace engine
