// The demo world on a 1024 x 768 headless context: the loading scene has read the workbook, the string table and
// the sound table; the interface and animation sheets are loaded; sounds and events are recorded.
#pragma once
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/frontend/LoadingScene.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace caseflow_test {

// Every event of the ids it listens to, in order, never consumed.
class EventRecorder : public MinigameEventListener {
public:
    explicit EventRecorder(std::vector<int> ids) : ids_(std::move(ids)) { registerEvents(); }
    ~EventRecorder() override { MinigameEventBus::unsubscribeAll(this); }
    void registerEvents() override
    {
        for (int id : ids_)
            MinigameEventBus::subscribe(this, id);
    }
    bool handleEvent(MinigameEvent* event) override
    {
        seen.push_back(event->getId());
        if (onEvent)
            onEvent(event);
        return false;
    }
    int count(int id) const { return static_cast<int>(std::count(seen.begin(), seen.end(), id)); }

    std::vector<int> seen;
    std::function<void(MinigameEvent*)> onEvent;

private:
    std::vector<int> ids_;
};

class CaseflowTest : public frontend_test::FrontEndTest {
public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    static void SetUpTestSuite() { openContext(kScreenWidth, kScreenHeight); }
    static void TearDownTestSuite() { closeContext(); }

protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr); // loads the world
        for (const char* sheet : {"ipad/gfx_gui.plist", "ipad/gfx_animations.plist", "ipad/gfx_suspects.plist"})
            engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        IOSWrapper::setSkipTransitions(false);
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            sounds.push_back(std::string(action) + " " + std::to_string(id));
        });
    }

    void TearDown() override
    {
        AudioManager::getInstance()->setSoundTrace(nullptr);
        FrontEndTest::TearDown();
    }

    int soundCount(const std::string& entry) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), entry));
    }

    // Profile 0, new and current.
    PlayerProfile* makeProfile()
    {
        ProfileManager* profiles = ProfileManager::getInstance();
        profiles->newProfile(0);
        profiles->switchProfile(0);
        return profiles->getCurrentProfile();
    }

    std::vector<std::string> sounds;
};

} // namespace caseflow_test
