/*
 * Draws through the window's own OpenGL ES context and default framebuffer, without creating any
 * GL object. create() checks that the context can be made current and notes the formats asked for,
 * resizeFromLayer() must follow to read the pixel size, and present() shows the finished frame.
 * The window is held by a bare pointer and must outlive the renderer.
 */
#include "engine/platform/CCES2Renderer.h"

#include <cstdio>

#include "engine/core/CCLog.h"
#include "host/window/Window.h"

namespace engine {

std::unique_ptr<CCES2Renderer> CCES2Renderer::create(host::Window* window, GLenum depthFormat, GLenum pixelFormat,
                                                     bool multiSampling, unsigned requestedSamples) {
    if (!window || !window->hasGL() || !window->makeCurrent()) {
        CCLog("engine: no OpenGL ES 2.0 context can be made current");
        return nullptr;
    }
    std::unique_ptr<CCES2Renderer> r(new CCES2Renderer());
    r->m_window = window;
    r->m_depthFormat = depthFormat;
    r->m_pixelFormat = pixelFormat;
    if (multiSampling)
        CCLog("engine: multisampling (%u samples) is not available on this host; drawing without it",
              requestedSamples);
    // The bit counts describe the framebuffer bound at this moment. Too few bits are only logged
    // and creation goes on.
    if (depthFormat == kCCDepth24Stencil8) {
        GLint depth = 0, stencil = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        glGetIntegerv(GL_STENCIL_BITS, &stencil);
        if (depth < 24 || stencil < 8)
            CCLog("engine: surface has %d depth and %d stencil bits, asked for 24 and 8", depth, stencil);
    }
    return r;
}

CCES2Renderer::~CCES2Renderer() { CCLog("engine: deallocing %s", description().c_str()); }

bool CCES2Renderer::resizeFromLayer() {
    m_window->makeCurrent();
    m_backingWidth = m_window->pixelWidth();
    m_backingHeight = m_window->pixelHeight();
    CCLog("engine: surface size: %dx%d", m_backingWidth, m_backingHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFrameBuffer());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The new size is already stored at this point, so a false result still changes what
    // backingSize() reports.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

CCSize2D CCES2Renderer::backingSize() const {
    return CCSize2D(static_cast<float>(m_backingWidth), static_cast<float>(m_backingHeight));
}

void CCES2Renderer::present() { m_window->present(); }

std::string CCES2Renderer::description() const {
    char text[96];
    // The mask keeps the low 32 bits of the address, which fit the eight hex digits; the longest
    // text is 59 characters, well inside the buffer.
    std::snprintf(text, sizeof text, "<CCES2Renderer = %08lX | size = %ix%i>",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu), m_backingWidth,
                  m_backingHeight);
    return text;
}

} // namespace engine
