// Base of the city tests that play the demo content: a window of the suite's size with the content's
// definitions and sound table, the interface sheets, the sound effects played (in order) and no profile.
#pragma once
#include <string>
#include <vector>

#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/PlayerProfile.h"
#include "support/DirectorFixture.h"
#include "tests/game/DemoContent.h"

class CityContentTest : public det::test::HeadlessDirectorTest {
protected:
    // From SetUpTestSuite.
    static void openContent(int width, int height)
    {
        openContext(width, height);
        det::test::loadDemoContentDefinitions();
        AudioManager::getInstance()->loadSoundTable();
    }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        engine::CCFileUtils::instance()->appendSearchPath("ipad");
        for (const char* sheet : {"gfx_gui.plist", "gfx_suspects.plist", "gfx_icons.plist", "gfx_gui2.plist"})
            engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        sounds.clear();
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            if (std::string(action) == "effect")
                sounds.push_back(id);
        });
        setCurrentProfileProvider(nullptr);
    }
    void TearDown() override
    {
        AudioManager::getInstance()->setSoundTrace(nullptr);
        setCurrentProfileProvider(nullptr);
        HeadlessDirectorTest::TearDown();
    }

    std::vector<int> sounds;
};
