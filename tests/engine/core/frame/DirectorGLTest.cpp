// One real frame on a headless GLES2 context: the director clears, draws the scene and presents.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "support/HeadlessGL.h"

using namespace engine;
using det::test::GLContext;
using det::test::Rgba;

namespace {

class HeadlessView : public det::test::ContextView {
public:
    using ContextView::ContextView;
    void swapBuffers() override
    {
        ++swaps;
        // Read before presenting: the back buffer is undefined afterwards.
        presented = m_gl.pixelAt(4, 4);
        presentedInBox = m_gl.glPixelAt(20, 20);
        m_gl.swap();
    }
    int swaps = 0;
    Rgba presented, presentedInBox;
};

// Paints a blue box at GL (10..30, 10..30) when drawn.
class BoxNode : public CCNode {
public:
    void draw() override
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 10, 20, 20);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        ++draws;
    }
    int draws = 0;
};

using DirectorGLTest = det::test::FrameTest;

TEST_F(DirectorGLTest, FrameClearsDrawsTheSceneAndPresents)
{
    GLContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    HeadlessView view(gl);
    view.setDesignResolution(64, 64, kCCResolutionExactFit);
    director->setGLView(&view);
    director->setProjection(kCCProjection2D);

    // Leftovers that the frame must clear away.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    CCScene* scene = CCScene::create();
    auto* box = new BoxNode();
    box->autorelease();
    scene->addChild(box);
    director->runWithScene(scene);
    frame();

    EXPECT_EQ(view.swaps, 1);
    EXPECT_EQ(box->draws, 1);
    EXPECT_EQ(view.presented, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(view.presentedInBox, (Rgba{0, 0, 255, 255}));
    director->setGLView(nullptr);
}

} // namespace
