// The GL state cache: repeated state reaches GL once, invalidation forgets everything.
#include "RenderTestSupport.h"

using namespace engine;
using det::test::RenderTest;

namespace {

// Asks GL itself and not the cache, so a test can tell when the two differ. -1 is no valid name
// and would show that the query wrote nothing.
GLint currentProgram() {
    GLint p = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &p);
    return p;
}

GLint boundTexture() {
    GLint t = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
    return t;
}

GLint attribEnabled(GLuint index) {
    GLint on = -1;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    return on;
}

} // namespace

using GLStateTest = RenderTest;

TEST_F(GLStateTest, RepeatedProgramAndTextureSkipGLUntilInvalidated) {
    const GLuint p = program("ShaderPositionColor")->programName();
    glStateUseProgram(p);
    EXPECT_EQ(currentProgram(), static_cast<GLint>(p));
    // This makes the cache and GL disagree. If the next call reached GL, p would be current again;
    // a program of 0 proves that it was skipped.
    glUseProgram(0);  // behind the cache's back
    glStateUseProgram(p);
    EXPECT_EQ(currentProgram(), 0) << "a repeated program must not reach GL";
    glStateInvalidate();
    glStateUseProgram(p);
    EXPECT_EQ(currentProgram(), static_cast<GLint>(p));

    GLuint tex[2];
    glGenTextures(2, tex);
    glStateBindTexture(tex[0]);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(tex[0]));
    // The same trick for textures: the cache still believes in tex[0], so asking for it again
    // leaves tex[1] bound.
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glStateBindTexture(tex[0]);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(tex[1]));
    glStateBindTextureUnit(1, tex[1]);
    EXPECT_EQ(glStateSnapshot().textures[1], static_cast<int64_t>(tex[1]));
    glDeleteTextures(2, tex);
}

// Texture numbers can be reused. If the cache kept the deleted number, binding a new texture with
// that number would look like a repeat and be skipped, leaving the wrong texture bound.
TEST_F(GLStateTest, DeletingTheTextureOnUnitZeroLetsTheNextBindThrough) {
    GLuint name;
    glGenTextures(1, &name);
    glStateBindTexture(name);
    glStateDeleteTexture(name);
    EXPECT_EQ(glStateSnapshot().textures[0], -1);
    GLuint reused;
    glGenTextures(1, &reused);  // GL may hand out the same number again
    // Clears the real binding directly, so the check below passes only if the cached bind gets
    // through to GL.
    glBindTexture(GL_TEXTURE_2D, 0);
    glStateBindTexture(reused);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(reused));
    glStateDeleteTexture(reused);
}

TEST_F(GLStateTest, BlendPairOneZeroSwitchesBlendingOff) {
    glStateBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    // One and zero mean source x 1 + destination x 0, which is the plain source colour. Blending
    // can be off with the same picture.
    glStateBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Switched off directly, so that a repeated pair which still reached GL would be seen
    // switching it on again.
    glDisable(GL_BLEND);
    glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // same pair: no GL call
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GLStateTest, AttributeFlagsEnableExactlyTheirArrays) {
    // The flags describe the whole wanted set, not an addition: arrays left out are disabled.
    // Index 0 is position, 1 is colour and 2 is texture coordinates, as the next call shows by
    // swapping the set.
    glStateEnableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagTexCoords);
    EXPECT_EQ(attribEnabled(0), GL_TRUE);
    EXPECT_EQ(attribEnabled(1), GL_FALSE);
    EXPECT_EQ(attribEnabled(2), GL_TRUE);
    glStateEnableVertexAttribs(kVertexAttribFlagColor);
    EXPECT_EQ(attribEnabled(0), GL_FALSE);
    EXPECT_EQ(attribEnabled(1), GL_TRUE);
    EXPECT_EQ(attribEnabled(2), GL_FALSE);
    // Leaves no array enabled for whatever draws next.
    glStateEnableVertexAttribs(0);
}

TEST_F(GLStateTest, InvalidateRebuildsTheMatrixStacksAsIdentity) {
    CCMat4 t;
    matrixStackSelectMode(kMatrixModeModelView);
    // Makes the model-view top differ from identity, as the check after the invalidation would
    // otherwise prove nothing.
    matrixStackMultiply(mat4Translation(&t, 5, 6, 7));
    glStateInvalidate();
    CCMat4 top, id;
    matrixStackGetTop(kMatrixModeModelView, &top);
    EXPECT_TRUE(mat4AreEqual(&top, mat4Identity(&id)));
    const GLStateSnapshot s = glStateSnapshot();
    // -1 matches no real program or blend factor, so the next request differs from the cached
    // value and goes to GL.
    EXPECT_EQ(s.program, -1);
    EXPECT_EQ(s.blendSource, -1);
    EXPECT_FALSE(s.position || s.color || s.texCoords);
}

TEST_F(GLStateTest, DrawCallCounterAddsAndResets) {
    glStateResetDrawCalls();
    // Without an argument one call is added, so 1 + 2 gives the 3 below.
    glStateAddDrawCalls();
    glStateAddDrawCalls(2);
    EXPECT_EQ(glStateDrawCalls(), 3u);
    glStateResetDrawCalls();
    EXPECT_EQ(glStateDrawCalls(), 0u);
}
