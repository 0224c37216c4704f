/*
 * Checks the test helpers themselves: a GL context's buffer depths and pixel readback, and the
 * removal of a temporary folder with its contents.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

using det::test::GLContext;
using det::test::Rgba;

TEST(HeadlessGL, ClearsAndReadsBackWithStencilAndDepth) {
    GLContext gl(64, 32);
    ASSERT_TRUE(gl.ok());
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(stencil, 8);
    EXPECT_GE(depth, 24);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 1); // bottom row in GL terms
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, pixelAt from the top: the scissored row 0 of 32 is read at y
    // = 31, while y = 0 keeps the first clear's red.
    EXPECT_EQ(gl.pixelAt(10, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixelAt(10, 31), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(gl.readPixels().size(), 64u * 32u * 4u);
}

TEST(TestFiles, TempDirWritesAndCleansUp) {
    // Declared outside the inner block so that the path can still be checked after the folder's
    // destructor has run.
    std::string kept;
    {
        det::test::TempDir dir;
        kept = dir.write("a/b.txt", std::string("hello"));
        EXPECT_EQ(det::test::readFile(kept), "hello");
    }
    EXPECT_FALSE(det::test::fileExists(kept));
}
