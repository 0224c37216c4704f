/*
 * Redirects drawing into a texture through a framebuffer object it owns. grab attaches the
 * texture, begin binds and clears the framebuffer, and end restores the earlier binding and clear
 * colour. The saved state is a single set of members, so begin and end must pair up without
 * nesting on one grabber.
 */
#include "engine/render/CCFrameGrabber.h"

#include "engine/core/CCLog.h"

namespace engine {

// Needs a current GL context, as does the destructor.
CCFrameGrabber::CCFrameGrabber() { glGenFramebuffers(1, &m_framebuffer); }

CCFrameGrabber::~CCFrameGrabber()
{
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
}

bool CCFrameGrabber::grab(GLuint texture)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The attachment stays with the framebuffer after it is unbound, so a later begin draws into
    // this texture.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is judged, so failure leaves the caller's binding intact too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Engine: frame grabber: texture %u cannot be a render target (status 0x%x)", texture, status);
        return false;
    }
    return true;
}

void CCFrameGrabber::begin()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // Saved before the change to transparent black, so end can put it back.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_previousClearColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCFrameGrabber::end()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    glClearColor(m_previousClearColor[0], m_previousClearColor[1], m_previousClearColor[2], m_previousClearColor[3]);
}

} // namespace engine
