// Entry points of the GL ES extensions the engine uses (vertex array objects, buffer mapping).
// They are looked up once through a loader the host sets (SDL_GL_GetProcAddress or the like);
// without one, EGL's lookup is found in the process. A missing entry point stays null and the
// callers fall back to plain ES 2.0 calls.
#pragma once
#include <GLES2/gl2.h>

namespace engine {

using GLProcLoader = void* (*)(const char* name);
void glExtSetLoader(GLProcLoader loader);

struct GLExtFunctions {
    void (*genVertexArrays)(GLsizei, GLuint*) = nullptr;
    void (*bindVertexArray)(GLuint) = nullptr;
    void (*deleteVertexArrays)(GLsizei, const GLuint*) = nullptr;
    void* (*mapBuffer)(GLenum, GLenum) = nullptr;
    GLboolean (*unmapBuffer)(GLenum) = nullptr;
    bool elementIndexUint = false;  // GL_OES_element_index_uint
};

// Resolves the entry points on first use (needs a current context); later calls return the same.
const GLExtFunctions& glExt();
// Forgets the entry points so the next glExt() looks them up again (new context, tests).
void glExtReset();
// Test hook: behave as if the context lacked vertex array objects, buffer mapping or 32-bit indices.
void glExtDisable(bool vertexArrays, bool mapBuffer, bool elementIndexUint = false);

} // namespace engine
