/*
 * Keeps a copy of the current GL state and returns early when a request matches it; otherwise it
 * updates the copy and calls GL. The copy holds only while changes to that state go through these
 * functions. Code that sets the program, textures or blending directly must call
 * glStateInvalidate() afterwards, or a later request may be skipped wrongly.
 */
#include "engine/render/CCGLStateCache.h"

#include "engine/render/CCGLExtensions.h"
#include "engine/render/CCMatrixStack.h"

namespace engine {

namespace {

// -1 stands for "unknown": the next call reaches GL whatever it asks for.
int64_t g_program = -1;
// The signed 64-bit type holds every GLuint, so -1 cannot collide with a real name, and 0 remains
// a valid binding.
int64_t g_textures[kGLStateTextureUnits] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int64_t g_blendSource = -1;
int64_t g_blendDestination = -1;
// These have no unknown state; false matches a new context, where attribute arrays start disabled.
bool g_position = false;
bool g_color = false;
bool g_texCoords = false;
GLuint g_vertexArray = 0;
uint32_t g_drawCalls = 0;

void setAttrib(bool wanted, bool& cached, GLuint location) {
    if (wanted == cached) return;
    cached = wanted;
    if (wanted) glEnableVertexAttribArray(location);
    else glDisableVertexAttribArray(location);
}

} // namespace

void glStateUseProgram(GLuint program) {
    if (static_cast<int64_t>(program) == g_program) return;
    g_program = program;
    glUseProgram(program);
}

void glStateDeleteProgram(GLuint program) {
    // GL may hand the freed name to a new program. If the old name stayed cached, the first use of
    // that program would be skipped.
    if (static_cast<int64_t>(program) == g_program) g_program = -1;
    glDeleteProgram(program);
}

// Neither reads nor updates the cached pair; glStateBlendFunc stores it before calling here.
void glStateApplyBlend(GLenum source, GLenum destination) {
    // Source times one plus destination times zero is just the source, so switching blending off
    // gives the same pixels.
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
}

void glStateBlendFunc(GLenum source, GLenum destination) {
    if (static_cast<int64_t>(source) == g_blendSource && static_cast<int64_t>(destination) == g_blendDestination)
        return;
    g_blendSource = source;
    g_blendDestination = destination;
    glStateApplyBlend(source, destination);
}

void glStateBindTexture(GLuint texture) { glStateBindTextureUnit(0, texture); }

void glStateBindTextureUnit(GLuint unit, GLuint texture) {
    // Units from 16 up have no cache slot, so they go to GL on every call.
    if (unit >= static_cast<GLuint>(kGLStateTextureUnits)) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    // A match returns before glActiveTexture, so the active unit is not necessarily this one
    // afterwards.
    if (g_textures[unit] == static_cast<int64_t>(texture)) return;
    g_textures[unit] = texture;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void glStateDeleteTexture(GLuint texture) {
    if (g_textures[0] == static_cast<int64_t>(texture)) g_textures[0] = -1;
    glDeleteTextures(1, &texture);
}

void glStateBindVertexArray(GLuint vao) {
    if (vao == g_vertexArray) return;
    const GLExtFunctions& ext = glExt();
    // Without the extension the cached name stays 0, the default object.
    if (!ext.bindVertexArray) return;
    g_vertexArray = vao;
    ext.bindVertexArray(vao);
}

void glStateEnableVertexAttribs(uint32_t flags) {
    // Attribute enables belong to the bound vertex array object; work on the default one.
    if (g_vertexArray != 0) {
        const GLExtFunctions& ext = glExt();
        if (ext.bindVertexArray) ext.bindVertexArray(0);
        g_vertexArray = 0;
    }
    // The three cached flags describe the default object, hence the unbinding first. With flags 5,
    // position and texture coordinates end up enabled and colour disabled; only those that differ
    // reach GL.
    setAttrib((flags & kVertexAttribFlagPosition) != 0, g_position, kVertexAttribPosition);
    setAttrib((flags & kVertexAttribFlagColor) != 0, g_color, kVertexAttribColor);
    setAttrib((flags & kVertexAttribFlagTexCoords) != 0, g_texCoords, kVertexAttribTexCoords);
}

void glStateEnableServerFlags(uint32_t) {}

void glStateMarkProjectionDirty() {}

void glStateInvalidate() {
    matrixStackFreeAll();
    g_program = -1;
    for (int64_t& t : g_textures) t = -1;
    g_blendSource = -1;
    g_blendDestination = -1;
    g_position = g_color = g_texCoords = false;
}

void glStateAddDrawCalls(uint32_t count) { g_drawCalls += count; }
uint32_t glStateDrawCalls() { return g_drawCalls; }
void glStateResetDrawCalls() { g_drawCalls = 0; }

GLStateSnapshot glStateSnapshot() {
    GLStateSnapshot s;
    s.program = g_program;
    for (int i = 0; i < kGLStateTextureUnits; ++i) s.textures[i] = g_textures[i];
    s.blendSource = g_blendSource;
    s.blendDestination = g_blendDestination;
    s.position = g_position;
    s.color = g_color;
    s.texCoords = g_texCoords;
    s.vertexArray = g_vertexArray;
    return s;
}

} // namespace engine
