// The line-up's widgets on a real headless context of the suite's size, with the demo content's definitions and
// the suspects' sheet loaded and a fresh scene on stage.
#pragma once
#include "engine/core/CCScene.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "support/DirectorFixture.h"
#include "tests/game/DemoContent.h"

namespace suspects_test {

class SuspectsWidgetTest : public det::test::HeadlessDirectorTest {
protected:
    static void openSuite(int width, int height)
    {
        openContext(width, height);
        det::test::loadDemoContentDefinitions();
    }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        engine::CCFileUtils::instance()->appendSearchPath("ipad");
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("gfx_suspects.plist");
        scene = stage();
    }

    engine::CCScene* scene = nullptr;
};

} // namespace suspects_test
