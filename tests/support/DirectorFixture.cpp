/*
 * Drives the singleton director through a test: a manual clock decides the time, each frame is one
 * mainLoop call, and touches go through send to the touch dispatcher. Each SetUp builds on its
 * parent's: a clocked director, then a view on the context, then a scene on stage. The director is
 * meant for one test, while the GL context is static and shared, so a suite must open it before
 * its first SetUp and close it after its last test.
 */
#include "support/DirectorFixture.h"

#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCScreenDensity.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"

namespace det::test {

void ClockedDirectorTest::SetUp()
{
    // A director left by an earlier test is released first, so that this test gets its own.
    if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
    director = engine::CCDirector::instance();
    director->setClock(&clock);
}

void ClockedDirectorTest::endDirector()
{
    if (!engine::CCDirector::hasInstance()) return;
    engine::CCDirector* d = engine::CCDirector::instance();
    d->getActionManager()->clearAll();
    d->end();
    d->mainLoop();
    // Should a director remain, it must let go of the view, which is a member of the fixture and
    // dies with the test.
    if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->setGLView(nullptr);
}

void ClockedDirectorTest::frame()
{
    clock.advanceFrame();
    engine::CCDirector::instance()->mainLoop();
}

void ClockedDirectorTest::frameAfterMicros(int64_t us)
{
    clock.advanceMicros(us);
    engine::CCDirector::instance()->mainLoop();
}

void PresentingView::swapBuffers()
{
    ++swaps;
    // Read before presenting: the back buffer is undefined afterwards.
    if (gl) pixels = gl->readPixels();
    if (gl) gl->swap();
}

Rgba PresentingView::presentedAt(int x, int y) const
{
    if (!gl || x < 0 || y < 0 || x >= gl->width() || y >= gl->height()) return Rgba{};
    // Stored rows run from the top, GL's y from the bottom: on a 10 x 4 context (2, 0) is in row
    // 3, so i = (3 * 10 + 2) * 4 = 128.
    const size_t i = (size_t(gl->height() - 1 - y) * size_t(gl->width()) + size_t(x)) * 4;
    // Before the first swap pixels is empty, so the answer is transparent black.
    if (i + 3 >= pixels.size()) return Rgba{};
    return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void HeadlessDirectorTest::closeContext()
{
    engine::CCShaderCache::purge();
    delete s_gl;
    s_gl = nullptr;
}

void HeadlessDirectorTest::SetUp()
{
    ASSERT_TRUE(s_gl && s_gl->ok());
    s_gl->makeCurrent();
    ClockedDirectorTest::SetUp();
    view.gl = s_gl;
    view.resizeFrame(static_cast<float>(s_gl->width()), static_cast<float>(s_gl->height()));
    view.setDesignResolution(static_cast<float>(s_gl->width()), static_cast<float>(s_gl->height()),
                             engine::kCCResolutionExactFit);
    director->setGLView(&view);
    director->setProjection(engine::kCCProjection2D);
}

void HeadlessDirectorTest::TearDown()
{
    for (engine::CCTouch*& t : touches)
        if (t) {
            t->release();
            t = nullptr;
        }
    endDirector();
    engine::CCTextureCache::purge();
}

engine::CCScene* HeadlessDirectorTest::stage()
{
    engine::CCScene* scene = engine::CCScene::create();
    director->runWithScene(scene);
    frame();
    return scene;
}

void HeadlessDirectorTest::drag(float x, float y, std::initializer_list<engine::CCPoint2D> path)
{
    touchBegin(0, x, y);
    engine::CCPoint2D last(x, y);
    for (const engine::CCPoint2D& p : path) {
        touchMove(0, p.x, p.y);
        last = p;
    }
    touchEnd(0, last.x, last.y);
}

void HeadlessDirectorTest::send(engine::CCTouchKind kind, int id, float x, float y)
{
    // One object serves a finger from down to up; id indexes touches, so it must be 0 to 4.
    if (!touches[id]) touches[id] = new engine::CCTouch();
    // With height 100, GL y 10 is passed on as 90.
    touches[id]->setTouchPoint(id, x, static_cast<float>(s_gl->height()) - y);
    engine::CCSet* set = engine::CCSet::create();
    set->addObject(touches[id]);
    engine::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    switch (kind) {
    case engine::kCCTouchBegan: dispatcher->touchesBegan(set, nullptr); break;
    case engine::kCCTouchMoved: dispatcher->touchesMoved(set, nullptr); break;
    case engine::kCCTouchEnded: dispatcher->touchesEnded(set, nullptr); break;
    default: dispatcher->touchesCancelled(set, nullptr); break;
    }
    if (kind == engine::kCCTouchEnded || kind == engine::kCCTouchCancelled) {
        touches[id]->release();
        touches[id] = nullptr;
    }
}

void StagedSceneTest::SetUp()
{
    engine::setScreenTraits(engine::CCScreenTraits{});
    HeadlessDirectorTest::SetUp();
    // A failed ASSERT leaves only the parent's SetUp, so this one has to stop by itself.
    if (HasFatalFailure()) return;
    scene = stage();
}

} // namespace det::test
