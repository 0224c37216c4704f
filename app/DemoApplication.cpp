/*
 * Launches the demo in a set order, and stops or restarts the director's animation as the
 * application leaves and regains the foreground.
 */
#include "app/DemoApplication.h"

#include "app/DemoScene.h"
#include "app/DesignResolution.h"
#include "engine/core/CCDirector.h"
#include "engine/platform/CCEGLView.h"

namespace app {

bool DemoApplication::onLaunch() {
    engine::CCDirector* director = engine::CCDirector::instance();
    engine::CCEGLView* view = engine::CCEGLView::instance();
    director->setGLView(view);
    const engine::CCSize2D design = designResolutionForFrame(director->getWinSize());
    view->setDesignResolution(design.width, design.height, engine::kCCResolutionNoBorder);
    director->setAnimationInterval(1.0 / 30.0);
    director->setDepthTest(false);
    // Comes last because createDemoScene places its nodes by getWinSize, which the design
    // resolution set above may change.
    director->runWithScene(createDemoScene());
    return true;
}

void DemoApplication::onEnterBackground() { engine::CCDirector::instance()->stopAnimation(); }

void DemoApplication::onEnterForeground() { engine::CCDirector::instance()->startAnimation(); }

} // namespace app
