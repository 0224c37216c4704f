// The renderer behind the EAGL view stand-in: owns nothing but the window's GLES 2.0 context.
// On this host the window's own framebuffer (name 0), created by SDL with the requested colour,
// depth and stencil sizes, takes the place of the renderbuffers the device's layer needed.
#pragma once
#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "engine/core/CCGeometry.h"

namespace host {
class Window;
}

namespace engine {

// GL_DEPTH24_STENCIL8_OES
constexpr GLenum kCCDepth24Stencil8 = 0x88F0;
// GL_RGBA8_OES
constexpr GLenum kCCPixelFormatRGBA8 = 0x8058;

class CCES2Renderer {
public:
    // Null when the window has no GLES 2.0 context that can be made current.
    static std::unique_ptr<CCES2Renderer> create(host::Window* window, GLenum depthFormat, GLenum pixelFormat,
                                                 bool multiSampling, unsigned requestedSamples);
    ~CCES2Renderer();

    // Takes the surface size from the window and checks the framebuffer; false when incomplete.
    bool resizeFromLayer();
    CCSize2D backingSize() const;
    int backingWidth() const { return m_backingWidth; }
    int backingHeight() const { return m_backingHeight; }
    void present();
    std::string description() const;

    GLuint defaultFrameBuffer() const { return 0; }
    GLuint colorRenderBuffer() const { return 0; }
    GLuint msaaFrameBuffer() const { return 0; }
    GLuint msaaColorBuffer() const { return 0; }
    GLenum depthFormat() const { return m_depthFormat; }
    GLenum pixelFormat() const { return m_pixelFormat; }
    bool multiSampling() const { return false; }

private:
    CCES2Renderer() = default;
    host::Window* m_window = nullptr;
    int m_backingWidth = 0, m_backingHeight = 0;
    GLenum m_depthFormat = 0, m_pixelFormat = 0;
};

} // namespace engine
