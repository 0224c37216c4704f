// Screens over the demo content at the design size 1024 x 768: the world loaded, the two kept GUI sheets in the
// frame cache, profile 0 made current, and every sound effect played recorded by id. TestScreen is a bare
// screen of the base that counts what its hooks are asked.
#pragma once
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/CCScene.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/frontend/LoadingScene.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TopBar.h"
#include "tests/game/frontend/FrontEndFixture.h"

namespace screen_test {

// Counts the posts of the given events while it lives.
class EventCounter : public MinigameEventListener {
public:
    explicit EventCounter(std::initializer_list<int> ids)
    {
        for (int id : ids)
            MinigameEventBus::subscribe(this, id);
    }
    ~EventCounter() override { MinigameEventBus::unsubscribeAll(this); }
    bool handleEvent(MinigameEvent* event) override
    {
        ++counts[event->getId()];
        return false;
    }
    void registerEvents() override {}
    std::map<int, int> counts;
};

class TestScreen : public OfficeScene {
public:
    static TestScreen* create(int flags = kWithTopBar)
    {
        auto* screen = new TestScreen(flags);
        screen->autorelease();
        return screen;
    }
    void goBack() override
    {
        ++backs;
        menuEnabledAtBack = TopBar::isMenuEnabled();
    }
    void onPopupClosed(OfficePopup* popup) override
    {
        closedReports.push_back(popup);
        OfficeScene::onPopupClosed(popup);
    }
    void refresh() override { ++refreshes; }
    bool isIdle() override { return idle; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override
    {
        ++touchCalls;
        nullTouch = touch == nullptr;
        return OfficeScene::touchBegan(touch, event);
    }

    int backs = 0;
    bool menuEnabledAtBack = true;
    std::vector<OfficePopup*> closedReports;
    int refreshes = 0;
    bool idle = true;
    int touchCalls = 0;
    bool nullTouch = false;

private:
    explicit TestScreen(int flags) : OfficeScene(flags) {}
};

// Takes a minigame scene's own tab bar away, for tests that build their own tables or parts: two tool tables
// would both answer the bus.
inline void dropTabBar(MinigameScene* scene)
{
    if (TabbedGUI* bar = scene->getTabBar()) {
        bar->releaseTouch();
        scene->setTabBar(nullptr);
        bar->removeFromParent(true);
    }
}

class ScreenTest : public frontend_test::FrontEndTest {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

protected:
    static void SetUpTestSuite() { openContext(kWidth, kHeight); }

    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr);  // loads the world
        for (const char* sheet : {"ipad/gfx_gui.plist", "ipad/gfx_gui2.plist", "ipad/gfx_icons.plist"})
            engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        ProfileManager* profiles = ProfileManager::getInstance();
        profiles->newProfile(0);
        profiles->switchProfile(0);
        profile = profiles->getCurrentProfile();
        ASSERT_NE(profile, nullptr);
        OfficeScene::toolUnlockQueue().clear();
        OfficeScene::bonusCaseUnlockQueue().clear();
        OfficeScene::posterUnlockQueue().clear();
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            if (std::string(action) == "effect")
                sounds.push_back(id);
        });
    }

    void TearDown() override
    {
        AudioManager::getInstance()->setSoundTrace(nullptr);
        FrontEndTest::TearDown();
    }

    // Runs the screen as the director's scene and draws a frame so that it is on stage.
    template <class Screen>
    Screen* show(Screen* screen)
    {
        director->runWithScene(OfficeScene::sceneFor(screen));
        frame();
        return screen;
    }

    int countSound(int id) const
    {
        int n = 0;
        for (int s : sounds)
            n += s == id;
        return n;
    }

    PlayerProfile* profile = nullptr;
    std::vector<int> sounds;
};

} // namespace screen_test
