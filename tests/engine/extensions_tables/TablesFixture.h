// A fresh director per test on a real headless GLES2 context: a view of kWidth x kHeight design
// points at scale 1, the 2D projection, a manual clock (frame() advances exactly 1/30 s and runs
// one main loop) and touches fed to the touch dispatcher in GL coordinates.
// At the default screen density (132 dpi, scale 1) a drag starts to scroll after 5.775 points.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCScreenDensity.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTextureCache.h"
#include "support/DirectorFixture.h"

namespace det::test {

class TablesTest : public StagedSceneTest {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    static void SetUpTestSuite() { openContext(kWidth, kHeight); }
    static void TearDownTestSuite() { closeContext(); }
};

} // namespace det::test
