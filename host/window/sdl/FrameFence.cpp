#include "host/window/sdl/FrameFence.h"

// No X11 types: the fence needs none, and Xlib's macros would leak into this file.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace host {

struct FrameFence::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
    EGLSyncKHR pending = EGL_NO_SYNC_KHR;
};

namespace {

bool hasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list ? std::strstr(list, name) : nullptr; p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

} // namespace

FrameFence::FrameFence() = default;

FrameFence::~FrameFence() { release(); }

bool FrameFence::usesFences() const { return m_egl != nullptr; }

void FrameFence::release() {
    if (m_egl && m_egl->pending != EGL_NO_SYNC_KHR) m_egl->destroy(m_egl->display, m_egl->pending);
    if (m_egl) m_egl->pending = EGL_NO_SYNC_KHR;
}

void FrameFence::framePresented() {
    if (!m_lookedUp) {
        // The context is only known to be current (and whether it is EGL's) once frames are drawn.
        m_lookedUp = true;
        const EGLDisplay display = eglGetCurrentDisplay();
        if (display != EGL_NO_DISPLAY && hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
            auto egl = std::make_unique<Egl>();
            egl->display = display;
            egl->create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
            egl->wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
            egl->destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
            if (egl->create && egl->wait && egl->destroy) m_egl = std::move(egl);
        }
    }
    const EGLSyncKHR fence = m_egl ? m_egl->create(m_egl->display, EGL_SYNC_FENCE_KHR, nullptr) : EGL_NO_SYNC_KHR;
    if (fence == EGL_NO_SYNC_KHR) {
        release();
        glFinish();
        return;
    }
    // Submitted now, this frame renders while the next one is drawn.
    glFlush();
    if (m_egl->pending != EGL_NO_SYNC_KHR) {
        m_egl->wait(m_egl->display, m_egl->pending, 0, EGL_FOREVER_KHR);
        m_egl->destroy(m_egl->display, m_egl->pending);
    }
    m_egl->pending = fence;
}

} // namespace host
