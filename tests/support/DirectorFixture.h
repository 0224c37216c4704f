// Director fixtures shared by the engine and game tests.
// ClockedDirectorTest: a fresh director per test on a manual clock; frame() advances exactly
// 1/30 s and runs one main loop; tear-down ends the director, which breaks the node <-> scheduler
// and node <-> action-manager reference cycles a test leaves behind.
// HeadlessDirectorTest adds a real headless GLES2 context per suite (the suite opens it with
// openContext), a view of the context's size at scale 1 with the 2D projection that keeps every
// presented frame, and touches fed to the touch dispatcher in GL coordinates.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCTouch.h"
#include "support/HeadlessGL.h"
#include "support/ManualClock.h"

namespace engine {
class CCDirector;
class CCScene;
} // namespace engine

namespace det::test {

class ClockedDirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { endDirector(); }

    // The director's purge: clears the actions, ends it and runs the main loop that releases it.
    static void endDirector();

    // One display-link call after exactly 1/30 s.
    void frame();
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    // One display-link call after the given microseconds.
    void frameAfterMicros(int64_t us);

    ManualClock clock;
    engine::CCDirector* director = nullptr;
};

// A view on a headless context that keeps a copy of each frame it presents.
class PresentingView : public engine::CCEGLViewProtocol {
public:
    void shutDown() override {}
    bool isReady() override { return gl && gl->ok(); }
    void swapBuffers() override;
    void setKeyboardShown(bool) override {}
    // The last presented frame at GL coordinates (y from the bottom); transparent black outside.
    Rgba presentedAt(int x, int y) const;
    Rgba at(int x, int y) const { return presentedAt(x, y); }

    GLContext* gl = nullptr;
    int swaps = 0;
    std::vector<uint8_t> pixels;
};

// A view of a whole headless context: frame and design size are the context's; presenting swaps.
class ContextView : public engine::CCEGLViewProtocol {
public:
    explicit ContextView(GLContext& gl) : m_gl(gl)
    {
        resizeFrame(static_cast<float>(gl.width()), static_cast<float>(gl.height()));
    }
    void shutDown() override {}
    bool isReady() override { return m_gl.ok(); }
    void swapBuffers() override { m_gl.swap(); }
    void setKeyboardShown(bool) override {}

protected:
    GLContext& m_gl;
};

class HeadlessDirectorTest : public ClockedDirectorTest {
public:
    using View = PresentingView;

protected:
    // Called from a suite's SetUpTestSuite / TearDownTestSuite.
    static void openContext(int width, int height) { s_gl = new GLContext(width, height); }
    static void closeContext();

    void SetUp() override;
    void TearDown() override;

    // Runs a new scene and draws one frame so that it is on stage.
    engine::CCScene* stage();

    // Touch phases at GL coordinates (origin bottom left) for finger id.
    void touchBegin(int id, float x, float y) { send(engine::kCCTouchBegan, id, x, y); }
    void touchMove(int id, float x, float y) { send(engine::kCCTouchMoved, id, x, y); }
    void touchEnd(int id, float x, float y) { send(engine::kCCTouchEnded, id, x, y); }
    void touchCancel(int id, float x, float y) { send(engine::kCCTouchCancelled, id, x, y); }
    void tap(float x, float y)
    {
        touchBegin(0, x, y);
        touchEnd(0, x, y);
    }
    // Down at (x, y), then one move per point of the path, then up at the last point.
    void drag(float x, float y, std::initializer_list<engine::CCPoint2D> path);
    void send(engine::CCTouchKind kind, int id, float x, float y);

    static inline GLContext* s_gl = nullptr;
    View view;
    engine::CCTouch* touches[5] = {};
};

// At the default screen traits (scale 1, 132 dpi) with a fresh scene on stage before each test.
class StagedSceneTest : public HeadlessDirectorTest {
protected:
    void SetUp() override;

    engine::CCScene* scene = nullptr;
};

} // namespace det::test
