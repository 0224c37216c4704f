/*
 * Fills one shared table of optional GL entry points on the first glExt() call, and again after a
 * new loader, a reset or a change of the disable switches. A group of functions is looked up only
 * when the context advertises its extension and no switch hides it. Each group is kept whole or
 * dropped whole, so testing one pointer of a group is enough. The setters only clear the resolved
 * flag; the GL query waits for the next glExt().
 */
#include "engine/render/CCGLExtensions.h"

#include <GLES2/gl2ext.h>
#include <cstring>
#include <dlfcn.h>

namespace engine {

namespace {

GLProcLoader g_loader = nullptr;
GLExtFunctions g_functions;
bool g_resolved = false;
bool g_disableVao = false;
bool g_disableMap = false;
bool g_disableUint = false;

// EGL's lookup, whether EGL was linked in or loaded privately (as SDL does).
void* defaultLoader(const char* name) {
    using EglLookup = void* (*)(const char*);
    // Found once, on the first call, and kept for the process, even when the result is null.
    static EglLookup lookup = [] {
        void* f = dlsym(RTLD_DEFAULT, "eglGetProcAddress");
        if (!f) {
            // RTLD_NOLOAD gives a handle only for a library already in the process, so no second
            // EGL gets loaded.
            if (void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD)) f = dlsym(egl, "eglGetProcAddress");
        }
        return reinterpret_cast<EglLookup>(f);
    }();
    return lookup ? lookup(name) : nullptr;
}

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

template <class F>
void load(F& f, const char* name) {
    f = reinterpret_cast<F>((g_loader ? g_loader : defaultLoader)(name));
}

} // namespace

void glExtSetLoader(GLProcLoader loader) {
    g_loader = loader;
    g_resolved = false;
}

const GLExtFunctions& glExt() {
    if (!g_resolved) {
        // Starting from an empty table drops pointers of an earlier context when the new one lacks
        // the extension.
        g_functions = GLExtFunctions();
        if (!g_disableVao && hasExtension("GL_OES_vertex_array_object")) {
            load(g_functions.genVertexArrays, "glGenVertexArraysOES");
            load(g_functions.bindVertexArray, "glBindVertexArrayOES");
            load(g_functions.deleteVertexArrays, "glDeleteVertexArraysOES");
            if (!g_functions.genVertexArrays || !g_functions.bindVertexArray || !g_functions.deleteVertexArrays) {
                g_functions.genVertexArrays = nullptr;
                g_functions.bindVertexArray = nullptr;
                g_functions.deleteVertexArrays = nullptr;
            }
        }
        if (!g_disableMap && hasExtension("GL_OES_mapbuffer")) {
            load(g_functions.mapBuffer, "glMapBufferOES");
            load(g_functions.unmapBuffer, "glUnmapBufferOES");
            if (!g_functions.mapBuffer || !g_functions.unmapBuffer) {
                g_functions.mapBuffer = nullptr;
                g_functions.unmapBuffer = nullptr;
            }
        }
        g_functions.elementIndexUint = !g_disableUint && hasExtension("GL_OES_element_index_uint");
        g_resolved = true;
    }
    return g_functions;
}

void glExtReset() { g_resolved = false; }

void glExtDisable(bool vertexArrays, bool mapBuffer, bool elementIndexUint) {
    g_disableVao = vertexArrays;
    g_disableMap = mapBuffer;
    g_disableUint = elementIndexUint;
    g_resolved = false;
}

} // namespace engine
