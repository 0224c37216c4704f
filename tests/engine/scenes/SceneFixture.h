// A fresh director per test on a real headless GLES2 context: a view of kWidth x kHeight design
// points, the 2D projection, a manual clock (frame() advances exactly 1/30 s and runs one main
// loop), and touches fed to the touch dispatcher in GL coordinates.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "support/DirectorFixture.h"

namespace det::test {

// A one-by-one touch layer that claims every touch and counts the touches that began on it.
class TouchCountingLayer : public engine::CCLayer {
public:
    static TouchCountingLayer* create()
    {
        auto* layer = new TouchCountingLayer();
        layer->init();
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class SceneTest : public HeadlessDirectorTest {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    static void SetUpTestSuite() { openContext(kWidth, kHeight); }
    static void TearDownTestSuite() { closeContext(); }
};

} // namespace det::test
