// Render-to-texture of the grid capture on a real headless GLES2 context.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCFrameGrabber.h"
#include "engine/render/CCGridEffect.h"
#include "engine/render/CCMatrixStack.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessGL.h"

using namespace engine;
using det::test::GLContext;

namespace {

using HeadlessView = det::test::ContextView;

// No pixels are passed, so the content is undefined until something draws into it. The default
// minifying filter needs mipmaps, which this texture lacks, so both filters are set. The texture
// stays bound on return.
GLuint makeTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Reading needs the framebuffer bound, so the previous binding is saved and put back. That lets a
// test look between begin and end without redirecting later draws.
std::vector<uint8_t> pixelOf(GLuint framebuffer, int x, int y)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> rgba(4);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return rgba;
}

TEST(FrameGrabberTest, DrawsLandInTheTextureAndTheScreenStateComesBack)
{
    GLContext gl(32, 32);
    ASSERT_TRUE(gl.ok());
    GLint screen = 0;
    // The screen's framebuffer is queried rather than taken to be 0, since a headless context may
    // draw into a framebuffer object of its own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    GLuint texture = makeTexture(16, 16);
    auto* grabber = new CCFrameGrabber();
    ASSERT_TRUE(grabber->grab(texture));

    // Red serves twice: it fills the screen, which the capture must not touch, and it is the clear
    // colour that end has to bring back.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    grabber->begin();
    EXPECT_EQ(pixelOf(grabber->getFramebuffer(), 3, 3), std::vector<uint8_t>({0, 0, 0, 0})); // cleared
    // The scissor limits glClear to the 4 x 4 corner. Pixel (1, 1) therefore turns green, while
    // (8, 8) keeps the transparent black from begin.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    // Left set on purpose, so that the red clear colour found after end can only come from a
    // restore.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    grabber->end();

    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, screen);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 1.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(pixelOf(grabber->getFramebuffer(), 1, 1), std::vector<uint8_t>({0, 255, 0, 255}));
    EXPECT_EQ(pixelOf(grabber->getFramebuffer(), 8, 8), std::vector<uint8_t>({0, 0, 0, 0}));
    EXPECT_EQ(gl.glPixelAt(1, 1), (det::test::Rgba{255, 0, 0, 255})); // the screen kept its red
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The texture belongs to the test and not to the grabber, so it is deleted separately.
    grabber->release();
    glDeleteTextures(1, &texture);
}

TEST(FrameGrabberTest, IncompleteTargetIsRefused)
{
    GLContext gl(8, 8);
    ASSERT_TRUE(gl.ok());
    GLuint texture = 0;
    // glGenTextures merely reserves a name. With no image behind it the framebuffer can't be
    // complete, so grab must report false. The grabber still has to be released after that.
    glGenTextures(1, &texture); // never given storage
    auto* grabber = new CCFrameGrabber();
    EXPECT_FALSE(grabber->grab(texture));
    grabber->release();
    glDeleteTextures(1, &texture);
}

TEST(GridEffectTest, CaptureUsesA2DPixelProjectionAndRestoresTheDirectorMode)
{
    GLContext gl(64, 48);
    ASSERT_TRUE(gl.ok());
    // A director left by an earlier test could bring its own view and projection, so it is dropped
    // before a new one is made.
    if (CCDirector::hasInstance())
        CCDirector::instance()->release();
    CCDirector* director = CCDirector::instance();
    HeadlessView view(gl);
    view.setDesignResolution(64, 48, kCCResolutionExactFit);
    director->setGLView(&view);
    // The capture uses a 2D projection, so starting from 3D makes a missing restore visible.
    director->setProjection(kCCProjection3D);

    GLuint texture = makeTexture(64, 48);
    auto* grid = new CCGridEffect(texture);
    grid->beginCapture();
    CCMat4 projection, modelView, expected;
    matrixStackGetTop(kMatrixModeProjection, &projection);
    matrixStackGetTop(kMatrixModeModelView, &modelView);
    // One unit equals one pixel of the 64 x 48 view, with the origin at the lower left. The
    // model-view must be identity, or the captured scene would be shifted.
    mat4Orthographic(&expected, 0, 64, 0, 48, -1, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection.mat[i], expected.mat[i]) << i;
    mat4Identity(&expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(modelView.mat[i], expected.mat[i]) << i;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), grid->getGrabber()->getFramebuffer());

    auto* node = new CCNode();
    node->init();
    // The projection mode and the framebuffer must both be back afterwards; otherwise later
    // drawing would go on into the texture.
    grid->endCapture(node);
    EXPECT_EQ(director->getProjection(), kCCProjection3D);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(static_cast<GLuint>(bound), grid->getGrabber()->getFramebuffer());

    node->release();
    grid->release();
    glDeleteTextures(1, &texture);
    // The director was given a pointer to view, so it is ended and run once more while view and gl
    // are still in scope. The autorelease pools go last.
    director->end();
    director->mainLoop();
    CCAutoreleasePoolStack::destroyInstance();
}

} // namespace
