// Render-to-texture for a node's grid effect: while grabbing, draws land in a texture instead of the
// screen. Nothing in the game creates a grid effect, so this only runs in tests.
#pragma once
#include <GLES2/gl2.h>

#include "engine/core/CCObject.h"

namespace engine {

class CCFrameGrabber : public CCObject {
public:
    CCFrameGrabber();
    ~CCFrameGrabber() override;

    // Attaches a GL texture (already sized) as the colour target; false when GL rejects it.
    bool grab(GLuint texture);
    // Remembers the bound frame buffer and clear colour, binds ours, clears to transparent black.
    void begin();
    // Binds the remembered frame buffer and restores the clear colour.
    void end();

    GLuint getFramebuffer() const { return m_framebuffer; }

private:
    GLuint m_framebuffer = 0;
    GLint m_previousFramebuffer = 0;
    GLfloat m_previousClearColor[4] = {0, 0, 0, 0};
};

} // namespace engine
