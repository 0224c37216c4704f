// The demo game's definitions loaded through the real loaders, a documents folder of the test's own, the save
// participants created in a fixed order, and helpers to make a profile current and to watch the bus.
#pragma once
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GlobalTimer.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/rules/ActionManager.h"
#include "game/rules/TaskManager.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/SkillStars.h"
#include "game/ui/MinigameScene.h"
#include "platform/IOSWrapper.h"
#include "tests/game/DemoContent.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace profile_test {

// Records the ids (and integer payloads) of the events it subscribed to, in delivery order.
class EventRecorder : public MinigameEventListener {
public:
    explicit EventRecorder(std::vector<MinigameEventId> ids) : ids_(std::move(ids)) { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        int value = 0;
        if (auto* data = event->payloadAs<EventData<int>>())
            value = data->getValue();
        events.emplace_back(event->getId(), value);
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : ids_)
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<std::pair<int, int>> events;  // id, integer payload (0 when none)

private:
    std::vector<MinigameEventId> ids_;
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save listeners exist before the cases, as at start-up.
        GlobalTimer::sharedTimer();
        ActionManager::getInstance();
        TaskManager::getInstance();
        TutorialManager::sharedManager();
        AchievementManager::sharedManager();
        setGameDocumentsPath(documents.path() + "/");
        loadWorld();
        setProfileClock([this] { return now; });
        setCurrentProfileProvider([this] { return current; });
        setCurrentProfileSaver(nullptr);
    }

    void TearDown() override
    {
        setCurrentProfileProvider(nullptr);
        setCurrentProfileSaver(nullptr);
        setProfileClock(nullptr);
        profiles.clear();
        unloadWorld();
        setGameResourceResolver(nullptr);
        setGameDocumentsPath("");
    }

    // Every definition table from the demo content, and every save participant at its start state.
    void loadWorld()
    {
        det::test::loadDemoContentDefinitions(workbookFile);
        ProfileManager::getInstance()->loadDefinitions();
        NewspaperManager::sharedManager()->reset();
        CandiesInOfficeManager::sharedManager()->reset();
        CountdownTimerManager::purge();
        FurnitureDeliveryManager::purge();
        TutorialManager::sharedManager()->reset();
        GlobalTimer::sharedTimer()->reset();
        TaskManager::getInstance()->clearForTests();
        setSpentStars(0);
        for (const auto& entry : ProfileManager::getInstance()->getOfficeCategories())
            entry.second->clearChoice();
    }

    void unloadWorld()
    {
        ProfileManager::getInstance()->resetDefinitionsForTests();
        resetGameDefinitions();
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
    }

    // Frees every profile, then loads the world again from scratch, as a new process would.
    void restartWorld()
    {
        current = nullptr;
        profiles.clear();
        unloadWorld();
        loadWorld();
    }

    PlayerProfile* makeProfile(const std::string& name)
    {
        profiles.emplace_back(new PlayerProfile(name));
        return profiles.back().get();
    }

    PlayerProfile* adopt(PlayerProfile* profile)
    {
        profiles.emplace_back(profile);
        return profile;
    }

    std::string savePath(const std::string& fileName) const { return documents.path() + "/" + fileName; }

    det::test::TempDir documents;
    std::string workbookFile;  // the definitions workbook in place of the content's, when set
    std::vector<std::unique_ptr<PlayerProfile>> profiles;
    PlayerProfile* current = nullptr;
    int64_t now = 1700000000;  // 14 November 2023, 22:13 UTC
};

} // namespace profile_test
