// Process-wide cache of GL state that skips redundant GL calls: current program, 2D texture per
// unit, blend pair, the three vertex attribute arrays and the bound vertex array object. Also the
// draw-call counter the director shows. Main thread only (the GL context's thread).
#pragma once
#include <GLES2/gl2.h>
#include <cstdint>

namespace engine {

// Vertex attribute locations, the same in every program.
constexpr GLuint kVertexAttribPosition = 0;
constexpr GLuint kVertexAttribColor = 1;
constexpr GLuint kVertexAttribTexCoords = 2;

// Flags of glStateEnableVertexAttribs.
constexpr uint32_t kVertexAttribFlagPosition = 1;
constexpr uint32_t kVertexAttribFlagColor = 2;
constexpr uint32_t kVertexAttribFlagTexCoords = 4;
constexpr uint32_t kVertexAttribFlagPosColorTex = 7;

constexpr int kGLStateTextureUnits = 16;

void glStateUseProgram(GLuint program);
// Forgets the cached program when it is this one, then deletes it.
void glStateDeleteProgram(GLuint program);
// GL_ONE, GL_ZERO disables blending; any other pair enables it.
void glStateBlendFunc(GLenum source, GLenum destination);
// Unconditionally applies a pair (used by glStateBlendFunc after a change).
void glStateApplyBlend(GLenum source, GLenum destination);
void glStateBindTexture(GLuint texture);
void glStateBindTextureUnit(GLuint unit, GLuint texture);
// Forgets unit 0's cached name when it is this one, then deletes the texture.
void glStateDeleteTexture(GLuint texture);
// Binds a vertex array object when it differs from the cached one (no-op without the extension).
void glStateBindVertexArray(GLuint vao);
// Unbinds any vertex array object, then enables or disables the three attribute arrays.
void glStateEnableVertexAttribs(uint32_t flags);
// No effect; drawing code passes its node's server-state flags.
void glStateEnableServerFlags(uint32_t flags);
// No effect; called after the projection changes.
void glStateMarkProjectionDirty();
// Frees the matrix stacks and forgets every cached value.
void glStateInvalidate();

// The draw-call counter: every GL draw adds 1; the director shows it and resets it each frame.
void glStateAddDrawCalls(uint32_t count = 1);
uint32_t glStateDrawCalls();
void glStateResetDrawCalls();

// Cached values, for inspection (-1 = unknown, as stored).
struct GLStateSnapshot {
    int64_t program;
    int64_t textures[kGLStateTextureUnits];
    int64_t blendSource, blendDestination;
    bool position, color, texCoords;
    GLuint vertexArray;
};
GLStateSnapshot glStateSnapshot();

} // namespace engine
