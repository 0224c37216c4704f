// The save document: a fully populated profile written, the world reloaded from scratch as in a new process,
// the file read back and written again element by element the same; the order of the listeners' sections;
// versions; files that cannot be read are moved aside and never overwritten.
#include "tests/game/profile/ProfileFixture.h"

#include "game/foundation/AtomicFile.h"
#include "game/foundation/Case.h"
#include "game/foundation/SkillTree.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/ActionCondition.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/SlotsRewardDefinition.h"

#include <algorithm>
#include <dirent.h>
#include <sstream>
#include <tinyxml2.h>

using namespace profile_test;

namespace {

// Walks two documents together; empty when equal, else the path of the first difference.
std::string firstDifference(const tinyxml2::XMLElement* a, const tinyxml2::XMLElement* b, const std::string& path)
{
    // Two nulls count as equal, which ends the walk below the last children. With one null, the
    // message names the side that lacks the element. Only element names, attributes and child
    // elements are compared; text nodes and XML comments are passed over.
    if (!a || !b)
        return a == b ? std::string() : path + (a ? " missing on the right" : " missing on the left");
    // The path grows by name and child index, so a differing amount of money reads like
    // /DetectiveSave[0]/Profile@Money="1234" vs Money="56", with Profile as child 0 of the root.
    const std::string here = path + "/" + a->Name();
    if (std::string(a->Name()) != b->Name())
        return here + " vs " + b->Name();
    const tinyxml2::XMLAttribute* x = a->FirstAttribute();
    const tinyxml2::XMLAttribute* y = b->FirstAttribute();
    // Attributes are paired by position, so the same set written in another order counts as a
    // difference.
    for (; x && y; x = x->Next(), y = y->Next()) {
        if (std::string(x->Name()) != y->Name() || std::string(x->Value()) != y->Value())
            return here + "@" + x->Name() + "=\"" + x->Value() + "\" vs " + y->Name() + "=\"" + y->Value() + "\"";
    }
    // The loop above stops as soon as one list runs out; whatever pointer is left names the first
    // surplus attribute.
    if (x || y)
        return here + ": attribute count differs at " + (x ? x->Name() : y->Name());
    const tinyxml2::XMLElement* ca = a->FirstChildElement();
    const tinyxml2::XMLElement* cb = b->FirstChildElement();
    // The loop goes on while either side has a child. If only one has, the recursive call returns
    // a "missing" message and the loop ends there, so the two lines that advance both pointers are
    // reached only when neither is null.
    for (int n = 0; ca || cb; ++n) {
        std::string d = firstDifference(ca, cb, here + "[" + std::to_string(n) + "]");
        if (!d.empty())
            return d;
        ca = ca->NextSiblingElement();
        cb = cb->NextSiblingElement();
    }
    return std::string();
}

// Names the direct children of the root in document order. The parse result is not looked at: a
// text without a DetectiveSave root leaves the root pointer null and gives an empty list, which
// then fails the caller's comparison.
std::vector<std::string> rootChildren(const std::string& text)
{
    tinyxml2::XMLDocument document;
    document.Parse(text.c_str(), text.size());
    std::vector<std::string> names;
    const tinyxml2::XMLElement* root = document.FirstChildElement("DetectiveSave");
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        names.push_back(e->Name());
    return names;
}

std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives the same empty list as a folder with nothing in it.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir promises no order, so the names are sorted before a test compares them with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns plain document text into the bytes a save has on disk. The scrambling works in place, so
// the parameter is taken by value and the caller's text stays as it was.
std::string scrambled(std::string text)
{
    scrambleSaveText(text);
    return text;
}

// Fixture for the save document tests. The restart test and the section order test start from
// populate(); the others build a small profile with makeProfile() and set only what they check.
class SaveFile : public ProfileTest {
protected:
    // A player well into the game: something set in every section of the document.
    PlayerProfile* populate()
    {
        ProfileManager* manager = ProfileManager::getInstance();
        // The name holds &, < and >, which XML has to escape, so the round trip also covers
        // escaping on writing and its reversal on reading.
        PlayerProfile* p = makeProfile("Sam Spade & <Co>");
        current = p;
        p->setInt(ProfileValueMoney, 1234);
        p->setInt(ProfileValueSugar, 56);
        p->setInt(ProfileValueLastCaseCategoryID, 4);
        p->setInt(ProfileValueCheatedStarsCount, 3);
        p->setInt(ProfileValueSexID, 2);
        p->setInt(ProfileValueVentilationState, 0);
        p->setInt(ProfileValueFanState, 2);
        // Consecutive keys get consecutive values, so no two in this range are alike and two
        // attributes swapped by the writer or the reader would show.
        for (int key = ProfileValueShowEndGamePopup; key <= ProfileValueSecretPassageState; ++key)
            p->setInt(key, key - 13);
        p->setBool(ProfileValueSound, false);
        p->setBool(ProfileValueMusic, true);
        // Loading takes sound and music from the platform switches, not from the file. They are
        // set to match the two profile values above; otherwise the document written after the
        // reload would differ from the first one.
        IOSWrapper::setSoundEnabled(false);
        IOSWrapper::setMusicEnabled(true);
        IOSWrapper::setSkipTransitions(false);

        p->solvedCases = 2;
        p->newspapers = 4;
        p->seenPointerAchievements = p->seenPointerSavedEvidence = p->seenPointerPoster = true;
        p->chineseCheck = p->coppaMet = p->hasBoughtPromo = p->resetActive = p->rateDone = true;
        p->challengesActive = p->cashIn = p->rotateNewspapers = p->noName = p->hadSecondPromo = true;
        p->watchedAdsToday = 2;
        p->adDay = 19675;
        p->lastSeenPromo = 2;
        p->storyFailed = 1;
        // Larger than a 32-bit integer can hold, so a narrowing anywhere between writing and
        // reading would change it.
        p->checkTime = 5000000000LL;
        p->nextRateDayIn = 3;
        p->currentDay = 45;
        p->currentYear = 2024;
        p->playDay = 4;
        p->updatePopup = 4;
        p->toolsCountChange = 1;
        p->policeBuybackChange = -2;
        p->thiefBuybackChange = 3;
        // The fractions used in this method, such as 0.25, 0.125 and 2.5, are exact in binary, so
        // printing and parsing them again brings no rounding difference into the comparison.
        p->redoDiscount = 0.25f;
        p->setBonusCaseReward(15);
        p->addBonusProbability(2, 0.5f);
        p->addBonusProbability(3, 0.125f);

        // Much of what follows is set on shared managers and definition tables, not on the
        // profile. The restart test puts them back to their start state before loading, so the
        // values it finds afterwards must have come from the file.
        CountdownTimerManager::sharedManager()->setSpeedFactor(2.5f);
        setSpentStars(2);
        NewspaperManager* news = NewspaperManager::sharedManager();
        news->stackSize = 3;
        news->setMaxNewspapers(7);
        news->topNewspaperCaseId = 60;
        news->previouslyDoneNewspaperCaseId = 61;
        news->setTierUnlocked(1, true);
        news->setTierUnlocked(2, false);
        news->setSpawnInterval(120);
        // Two entries, so that the order of the list and the pairing of each time with its
        // duration are covered, which a single entry would not show.
        news->restoreWaitingNewspaper(1700000100, 600);
        news->restoreWaitingNewspaper(1700000700, 300);
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(2);
        CandiesInOfficeManager::sharedManager()->enabled = true;
        CandiesInOfficeManager::sharedManager()->requestTime = 1700000200;

        getPuzzleDefinition(1)->spawnWeight = 3.5f;
        p->setChainUnlocked(5, true);
        // Chain 9 is recorded as locked between two unlocked ones, so a stored false has to
        // survive as well as a stored true.
        p->setChainUnlocked(9, false);
        p->setChainUnlocked(17, true);
        p->setChallengeUnlocked(1, true);
        p->setChallengeUnlocked(2, false);
        // Category 4 goes in before 1, so a reader or writer that sorted the list would be
        // noticed.
        p->addRecentlyUnlockedCaseCategory(4);
        p->addRecentlyUnlockedCaseCategory(1);
        // Reward 2 is queued twice with 3 between: the queue must keep both its order and its
        // repeated entry, which a set would lose.
        p->queueSlotsReward(2);
        p->queueSlotsReward(3);
        p->queueSlotsReward(2);
        SlotsRewardDefinition* reward = manager->getSlotsReward(3);
        // The probability is changed on the definition that the manager hands out, and the same
        // definition is then listed in the profile as modified.
        reward->setProbability(0.75f);
        p->addModifiedSlotsReward(reward);

        AchievementManager::sharedManager()->findAchievement(1)->progress = 1;
        AchievementManager::sharedManager()->findAchievement(1)->rewardTaken = true;
        AchievementManager::sharedManager()->findAchievement(5)->progress = 640;
        AchievementManager::sharedManager()->setLevelUnlocked(2);
        manager->getInAppProduct(4)->available = false;

        // Office: a paint on the walls, a bought paint, a better desk delivered and in use with its effects,
        // a shelf decoration, a fan on order.
        p->setWallsPaint(manager->getPaint(1));
        OfficePaint* blue = manager->getPaint(2);
        p->unlockPaint(blue);
        blue->setOwned(true);
        blue->setSeen(true);
        SingleFurnitureItemDescription* desk = manager->getOfficeItem(6);
        desk->setOwned(true);
        desk->setSeen(true);
        desk->delivered = true;
        desk->slot->select(desk);
        // The effects of the desk are added to the profile by hand here. After the reload, the
        // restart test expects the profile to hold as many action lists as the desk has, neither
        // lost nor doubled.
        for (ActionList* list : desk->getActionLists())
            p->addActionList(list);
        SingleFurnitureItemDescription* vase = manager->getOfficeItem(30);
        vase->setOwned(true);
        vase->slot->select(vase);
        SingleFurnitureItemDescription* trophy = manager->getOfficeItem(11);
        p->unlockFurniture(trophy);
        FurnitureDeliveryManager::sharedManager()->addOrder(manager->getOfficeItem(71), 1700000300);

        // Body: a woman with a bought body and glasses, the hair moved on the figure.
        p->resetActiveBodyParts(2);
        CustomizationItem* body = manager->getConfiguratorItem(703);
        body->setOwned(1);
        // The slot index is derived from the item itself, so the part cannot land in a slot of
        // another kind. This comes after the reset of the active parts, which would otherwise
        // replace the choice.
        p->setActiveBodyPart(PlayerProfile::bodySlotIndex(body), body);
        CustomizationItem* glasses = manager->getConfiguratorItem(602);
        glasses->setOwned(1);
        p->setActiveBodyPart(PlayerProfile::bodySlotIndex(glasses), glasses);
        p->unlockBodyPart(manager->getConfiguratorItem(803));
        // The position belongs to the item's category object, so item 105 serves here only as a
        // way to reach that category.
        manager->getConfiguratorItem(105)->category->layerX = 2.5f;
        manager->getConfiguratorItem(105)->category->layerY = -1.5f;

        // Looks up the first level 2 puzzle with an id from 1 to 21 instead of naming one, and
        // stops there. The maximum of 5 is set before the quantity of 2, so the quantity lies
        // within it.
        for (const auto& entry : getPuzzleDefinitions()) {
            if (entry.first >= 1 && entry.first <= 21 && entry.second->level == 2) {
                p->addHigherResourceMax(entry.first, 5);
                p->setHigherResource(entry.first, 2);
                break;
            }
        }

        // Cases: 2 and 3 solved with stars, replays and room loot; 6 is being played.
        Case* tutorial = Case::getCase(2);
        // Cases 2 and 3 are the solved ones. The restart test expects exactly these two in the
        // list of thief cases and an empty list of police cases.
        tutorial->finished = tutorial->solved = true;
        tutorial->starCount = 0;
        tutorial->propagateSolution();
        Case* first = Case::getCase(3);
        first->finished = first->solved = true;
        // Case 3 has stars, attempts and flags where case 2 has a star count of zero, so a solved
        // case with and one without stars both pass through the document.
        first->starCount = 3;
        first->attempts = 2;
        first->timesFailed = 1;
        first->gotCandyOnSuspects = true;
        first->hadCashIn = true;
        first->unlockedWithCandies = true;
        // Called once the solved flags and the star count are in place, as it works on a case that
        // is already solved.
        first->propagateSolution();
        Case* room = Case::getCase(5);
        room->roomRewards.push_back({4, 14, 50, 2, 0});
        p->setThiefEnabled(false);
        p->setPoliceEnabled(true);

        Case* played = Case::getCase(6);
        played->unlocked = true;
        p->setCurrentCase(played);
        // Two minigames are recorded and only the first is completed. After the reload the current
        // step is expected to be 2, while the later document with a single Minigame element gives
        // 1.
        played->setMinigameCompleted(0, true);
        played->setMinigameCompleted(1, false);
        played->setResource(7, 12);
        // Set after the quantity of 12 above. The restart test wants exactly 2 back, so restoring
        // the quantity must not move this count.
        played->toBeSpawned[1] = 2;
        played->addedOneTimeBonuses = true;
        played->casinoTokens = 3;
        played->secretCaseFoundThisPass = true;
        played->copBuybacks = 1;
        played->hadBuyback = true;
        played->started = true;
        played->puzzlesEntered = true;
        played->skillsUseHistory = "20";
        played->toolsUseHistory = "104;104";
        played->minigameTime = 42.5f;

        p->socialFriends = {"friend-1", "friend-2"};
        p->socialInvites = {"invite-1"};

        TutorialManager* tutorialSteps = TutorialManager::sharedManager();
        // Two steps with different statuses, 1 and 2, so the status has to be stored as a number
        // and not just as done or not done.
        tutorialSteps->setStepStatus(100, 1);
        tutorialSteps->setStepStatus(131, 2);
        tutorialSteps->skip = 1;
        tutorialSteps->firstEntry = 0;
        GlobalTimer::sharedTimer()->setTotalTime(321.5f);
        ActionManager::getInstance()->findCondition(1)->completed = true;
        Ability* tool = Ability::findById(104);
        tool->setQuantity(2);
        tool->purchased = true;
        tool->visible = true;
        TaskManager::getInstance()->findTask(1002)->currentCount = 4;
        TaskManager::getInstance()->findTask(1003)->finished = true;
        // If no skill 44 is found nothing is marked, and the tests that use this profile still
        // hold.
        if (SkillRecord* skill = findSkill(44))
            skill->bought = true;

        // The total has to be up to date before the level is worked out from it, so this follows
        // the solved cases and the cheated stars set above.
        updateTotalStars();
        // The level rises step by step, so the call is repeated until it reports that nothing
        // changed.
        while (p->updateLevel()) {
        }
        return p;
    }
};

} // namespace

TEST_F(SaveFile, FullyPopulatedProfileSurvivesARestart)
{
    PlayerProfile* written = populate();
    // Guards the setup: at level 1 the test would say nothing about a raised level and the
    // challenge pool that depends on it.
    ASSERT_GT(written->level, 1);
    const std::string original = written->buildSaveText();
    ASSERT_TRUE(written->save(profileSaveFileName(0)));
    // On disk: the scrambled document, then a comment with its checksum.
    const std::string stored = readSaveText(profileSaveFileName(0));
    // The stored text is longer than the document by the checksum comment, so only the leading
    // part is compared. The next check takes the 10 characters right after it, the length of
    // "<!--check:".
    EXPECT_EQ(stored.substr(0, original.size()), original);
    EXPECT_EQ(stored.substr(original.size(), 10), "<!--check:");
    det::test::writeFuzzSeed("fuzz_save", "full_profile", original);
    // Collects the ids of the active tasks in the challenge pool. They are sorted because only
    // which tasks are on offer matters here, not the order in which the pool was filled.
    auto offered = [] {
        std::vector<int> ids;
        for (const Task* task : TaskManager::getInstance()->getChallengePool())
            if (task->active)
                ids.push_back(task->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Taken before the restart, which puts the task table back to its start state. The check that
    // the list is not empty keeps the later comparison from passing on two empty lists.
    const std::vector<int> offeredBefore = offered();
    EXPECT_FALSE(offeredBefore.empty());

    // A new process: every table and participant back at its start state, no current profile while reading.
    restartWorld();
    PlayerProfile* read = adopt(PlayerProfile::loadFromFile("profilesave0.rvk"));
    ASSERT_NE(read, nullptr);
    current = read;

    // These direct checks are needed beside the comparison of the two documents: a value the
    // writer leaves out would be absent from both texts, and that comparison would still pass.
    EXPECT_EQ(read->getString(ProfileValueName), "Sam Spade & <Co>");
    EXPECT_EQ(read->getInt(ProfileValueMoney), 1234);
    EXPECT_EQ(read->getInt(ProfileValueSugar), 56);
    EXPECT_EQ(read->getCurrentCase(), Case::getCase(6));
    EXPECT_TRUE(read->getCurrentCase()->started);
    EXPECT_EQ(read->getCurrentCase()->getCurrentStep(), 2);
    EXPECT_EQ(read->getCurrentCase()->toBeSpawned[1], 2);  // not shifted by the stored quantity
    EXPECT_EQ(read->getThiefCases(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(read->getPoliceCases().empty());
    EXPECT_EQ(read->socialInvites, (std::vector<std::string>{"invite-1"}));
    // Compares with the list count of the desk in the reloaded tables, so effects applied twice
    // while reading would fail here.
    EXPECT_EQ(read->getActionLists().size(), ProfileManager::getInstance()->getOfficeItem(6)->getActionLists().size());
    EXPECT_EQ(TutorialManager::sharedManager()->stepStatus(131), 2);
    EXPECT_FLOAT_EQ(GlobalTimer::sharedTimer()->getTotalTime(), 321.5f);
    EXPECT_EQ(AchievementManager::sharedManager()->getLevelUnlocked(), 2);
    EXPECT_TRUE(ActionManager::getInstance()->findCondition(1)->completed);
    EXPECT_EQ(Ability::findById(104)->getQuantity(), 2);
    // The unlocked level fills the pool again; the saved flags then decide what is on offer.
    EXPECT_EQ(TaskManager::getInstance()->getChallengePool().size(), 4u);
    EXPECT_EQ(offered(), offeredBefore);
    EXPECT_EQ(TaskManager::getInstance()->findTask(1002)->currentCount, 4);
    EXPECT_TRUE(TaskManager::getInstance()->findTask(1003)->finished);

    // Everything else: the document written again is the same, element by element and attribute by attribute.
    const std::string again = read->buildSaveText();
    tinyxml2::XMLDocument a;
    tinyxml2::XMLDocument b;
    ASSERT_EQ(a.Parse(original.c_str()), tinyxml2::XML_SUCCESS);
    ASSERT_EQ(b.Parse(again.c_str()), tinyxml2::XML_SUCCESS);
    // The expected value is the empty string, so on failure the test prints the path of the first
    // element or attribute that differs.
    EXPECT_EQ(firstDifference(a.RootElement(), b.RootElement(), ""), "");
}

TEST_F(SaveFile, SectionsFollowTheProfileThenTheListenersInSubscriptionOrder)
{
    // Subscribes from its constructor, after the listeners that the fixture has already set up.
    // Its element is therefore expected behind "Cases", as the last of the listeners' sections.
    struct LateListener : MinigameEventListener {
        LateListener() { registerEvents(); }
        void registerEvents() override { MinigameEventBus::subscribe(this, kEventRequestSave); }
        bool handleEvent(MinigameEvent* event) override
        {
            // The event carries the root of the document and each listener appends to it, so the
            // order of the sections is the order in which the listeners are called.
            event->payloadAs<RequestSaveData>()->getRoot()->InsertNewChildElement("LateComer");
            return false;
        }
    } late;
    PlayerProfile* p = populate();
    // The full list of root sections in writing order. The comparison is exact, so a section that
    // is added, dropped or moved has to be changed here too.
    const std::vector<std::string> expected = {
        "Profile", "BonusStuff", "PuzzlesDefinitions", "UnlockedChains", "UnlockedChallenges",
        "UnlockedNewspaperTiers", "AwaitingNewspapers", "RecentlyUnlockedCaseCategories", "SlotsRewardsQueue",
        "ModifiedSlotsRewards", "Achievements", "InApps", "Office", "DetectiveBody", "HigherTypeResourcesInfo",
        // the save listeners: the singletons made before the cases, then the cases, then a late listener
        "Timer", "ActionConditions", "TaskList", "Tutorial", "Cases", "LateComer",
        "SkillList", "AbilitiesList", "ThiefInfo", "PoliceInfo", "CurrentCase", "FacebookInfo"};
    const std::string text = p->buildSaveText();
    EXPECT_EQ(rootChildren(text), expected);
    // The text starts its root with version 60 and carries no XML declaration; the next line
    // checks the latter.
    EXPECT_NE(text.find("<DetectiveSave Version=\"60\">"), std::string::npos);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);

    // Without a current case there is no "CurrentCase".
    p->setCurrentCase(nullptr);
    // Everything but the one section must stay in place, so the expectation is the same list with
    // that single name taken out.
    std::vector<std::string> withoutCase = expected;
    withoutCase.erase(std::find(withoutCase.begin(), withoutCase.end(), "CurrentCase"));
    EXPECT_EQ(rootChildren(p->buildSaveText()), withoutCase);
}

TEST_F(SaveFile, VersionDecidesWhetherADocumentIsRead)
{
    PlayerProfile* p = makeProfile("Reader");
    struct Row {
        const char* version;
        int result;
        int money;
    } rows[] = {
        {"", 1, 0},       // no "Version": not read, reported as read
        {"61", 0, 0},     // newer than this build: not read
        {"60", 1, 77},
        {"1", 1, 77},
    };
    for (const Row& row : rows) {
        // Clears the money of the row before. Without it the row for version 1 would pass on the
        // 77 that the row for version 60 had left.
        p->reset("Reader");
        // An empty version in the table leaves the attribute out altogether; it does not write
        // Version="".
        std::string text = std::string("<DetectiveSave") +
                           (row.version[0] ? std::string(" Version=\"") + row.version + "\"" : std::string()) +
                           "><Profile ProfileName=\"P\" Money=\"77\" Level=\"1\"/></DetectiveSave>";
        // For a document without a version, parse() returns 1 although it reads nothing. Callers
        // cannot take 1 as proof of content; loadFromFile() refuses such a file, as the next test
        // shows.
        EXPECT_EQ(p->parse(text), row.result) << row.version;
        EXPECT_EQ(p->getInt(ProfileValueMoney), row.money) << row.version;
        det::test::writeFuzzSeed("fuzz_save", std::string("version_") + (row.version[0] ? row.version : "none"), text);
    }
    EXPECT_EQ(p->parse("not a document"), 0);
}

TEST_F(SaveFile, UnreadableOrNewerFilesAreMovedAsideAndNeverOverwritten)
{
    const std::string name = profileSaveFileName(0);
    PlayerProfile* good = makeProfile("Good");
    current = good;
    good->setInt(ProfileValueMoney, 900);
    const std::string goodText = good->buildSaveText();
    // Half of the document leaves elements open, so it is no longer well-formed XML.
    std::string cut = goodText.substr(0, goodText.size() / 2);

    // The garbage row is given a length of 19: 18 characters and the closing zero byte, so a zero
    // inside the file is covered as well. The unscrambled row holds readable text that lacks the
    // scrambling and must still be refused. Only a newer version gets the name ending in ".newer".
    struct Row {
        const char* label;
        std::string bytes;      // as stored on disk
        const char* asideName;  // the name it is kept under
    } rows[] = {
        {"truncated", scrambled(cut), "profilesave0.rvk.unreadable"},
        {"garbage", std::string("\x01\x02\x03 not xml at all", 19), "profilesave0.rvk.unreadable"},
        {"empty", "", "profilesave0.rvk.unreadable"},
        {"unscrambled", goodText, "profilesave0.rvk.unreadable"},
        {"no root", scrambled("<Other Version=\"60\"/>"), "profilesave0.rvk.unreadable"},
        {"no version", scrambled("<DetectiveSave><Profile Money=\"5\"/></DetectiveSave>"), "profilesave0.rvk.unreadable"},
        {"newer", scrambled("<DetectiveSave Version=\"61\"><Profile Money=\"5\"/></DetectiveSave>"),
         "profilesave0.rvk.newer"},
    };
    for (const Row& row : rows) {
        // Each row has a folder of its own. In a shared one the name for the kept file would
        // already be taken from the second row on, and the file would get a numbered name.
        det::test::TempDir folder;
        setGameDocumentsPath(folder.path() + "/");
        folder.write(name, row.bytes);
        EXPECT_EQ(PlayerProfile::loadFromFile(name), nullptr) << row.label;
        // The damaged file must be gone from the normal name, since the next save writes to that
        // name, and its bytes must be found unchanged under the other one.
        EXPECT_FALSE(det::test::fileExists(folder.path() + "/" + name)) << row.label;
        EXPECT_EQ(det::test::readFile(folder.path() + "/" + row.asideName), row.bytes) << row.label;

        // A new game saved afterwards leaves the old file as it was.
        PlayerProfile* fresh = makeProfile("New game");
        EXPECT_TRUE(fresh->save(name));
        EXPECT_EQ(det::test::readFile(folder.path() + "/" + row.asideName), row.bytes) << row.label;
        PlayerProfile* reread = adopt(PlayerProfile::loadFromFile(name));
        ASSERT_NE(reread, nullptr) << row.label;
        EXPECT_EQ(reread->getString(ProfileValueName), "New game");
        // The folder must hold exactly these two files, so a temporary file left behind by save()
        // or a second copy of the old file would fail the test.
        std::vector<std::string> expected = {name, row.asideName};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listFolder(folder.path()), expected) << row.label;
    }

    // Damage that still parses: one digit of the money changed.
    {
        det::test::TempDir folder;
        setGameDocumentsPath(folder.path() + "/");
        ASSERT_TRUE(good->save(name));
        std::string text = readSaveText(name);
        const size_t money = text.find("Money=\"900\"");
        ASSERT_NE(money, std::string::npos);
        // Money=" is 7 characters long, so this is the 9, and 900 becomes 800. The length stays
        // the same and so does the checksum comment at the end.
        text[money + 7] = '8';
        tinyxml2::XMLDocument parsed;
        // Proves that the changed text is still well-formed, so the refusal below cannot come from
        // the XML parser and must come from the checksum.
        ASSERT_EQ(parsed.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
        folder.write(name, scrambled(text));
        EXPECT_EQ(PlayerProfile::loadFromFile(name), nullptr);
        EXPECT_EQ(det::test::readFile(folder.path() + "/profilesave0.rvk.unreadable"), scrambled(text));
    }

    // A second unreadable file does not replace the first one kept aside.
    det::test::TempDir folder;
    setGameDocumentsPath(folder.path() + "/");
    // The files are told apart by content: the first keeps the plain ".unreadable" name and the
    // second goes to the same name with ".1" added, in order of loading.
    folder.write(name, "first");
    EXPECT_EQ(PlayerProfile::loadFromFile(name), nullptr);
    folder.write(name, "second");
    EXPECT_EQ(PlayerProfile::loadFromFile(name), nullptr);
    EXPECT_EQ(det::test::readFile(folder.path() + "/profilesave0.rvk.unreadable"), "first");
    EXPECT_EQ(det::test::readFile(folder.path() + "/profilesave0.rvk.unreadable.1"), "second");
}

TEST_F(SaveFile, MissingFileLoadsNothingAndAFailedWriteKeepsThePreviousSave)
{
    EXPECT_EQ(PlayerProfile::loadFromFile("profilesave5.rvk"), nullptr);
    // A missing file is not treated as a damaged one: nothing is moved aside and the folder stays
    // empty.
    EXPECT_TRUE(listFolder(documents.path()).empty());

    PlayerProfile* p = makeProfile("Kept");
    current = p;
    // A first save that fails does not claim an earlier one is kept.
    documents.write("profilesave1.rvk.tmp/blocker", "");  // the temporary file cannot be created
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p->save("profilesave1.rvk"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not save 'profilesave1.rvk'; the game is not saved"), std::string::npos) << log;

    ASSERT_TRUE(p->save("profilesave0.rvk"));
    const std::string before = det::test::readFile(savePath("profilesave0.rvk"));
    // Puts a folder with a file in it where the temporary file would go. The write then fails
    // before the real save is touched.
    documents.write("profilesave0.rvk.tmp/blocker", "");
    // The money is changed so that a save which got through after all would not match the bytes
    // read before.
    p->setInt(ProfileValueMoney, 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p->save("profilesave0.rvk"));
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not save 'profilesave0.rvk'; the previous save is kept"), std::string::npos) << log;
    EXPECT_EQ(det::test::readFile(savePath("profilesave0.rvk")), before);
}

TEST_F(SaveFile, ReadingResetsTheProfileAndTakesThePlatformSwitches)
{
    PlayerProfile* p = makeProfile("Switches");
    current = p;
    p->setBool(ProfileValueSound, true);
    p->setBool(ProfileValueMusic, true);
    p->skipTransitions = false;
    ASSERT_TRUE(p->save("profilesave0.rvk"));
    // The platform switches are turned the other way after the save. Whatever the loaded profile
    // shows must then come from the platform, since the file holds the opposite.
    IOSWrapper::setSoundEnabled(false);
    IOSWrapper::setMusicEnabled(false);
    IOSWrapper::setSkipTransitions(true);
    current = nullptr;
    PlayerProfile* read = adopt(PlayerProfile::loadFromFile("profilesave0.rvk"));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->getBool(ProfileValueSound));
    EXPECT_FALSE(read->getBool(ProfileValueMusic));
    EXPECT_TRUE(read->skipTransitions);
    // This test never sets chain 17, so it is unlocked by the start state that loading begins
    // from.
    EXPECT_TRUE(read->isChainUnlocked(17));
    // The switches are shared by the whole process; without putting them back, later tests would
    // start with sound and music off.
    IOSWrapper::setSoundEnabled(true);
    IOSWrapper::setMusicEnabled(true);
    IOSWrapper::setSkipTransitions(false);
}

TEST_F(SaveFile, LoadingAtTheLastLevelNeverRaisesIt)
{
    PlayerProfile* p = makeProfile("Top");
    current = p;
    // Enough stars to climb through the whole level table; the check on the top level below fails
    // if the table ever outgrows this number.
    p->setInt(ProfileValueCheatedStarsCount, 100);
    while (p->updateLevel()) {
    }
    const int top = p->level;
    ASSERT_EQ(top, ProfileManager::getInstance()->countLevels());
    ASSERT_TRUE(p->save("profilesave0.rvk"));
    // Loads and saves the same file three times, so a rise of one level per load would add up and
    // show.
    for (int i = 0; i < 3; ++i) {
        current = nullptr;
        PlayerProfile* read = adopt(PlayerProfile::loadFromFile("profilesave0.rvk"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->level, top);
        // At the last level there is nothing left to reach, so the progress stands at full.
        EXPECT_FLOAT_EQ(read->levelProgress, 1.0f);
        current = read;
        ASSERT_TRUE(read->save("profilesave0.rvk"));
    }
}

TEST_F(SaveFile, UnknownIdsAreSkippedAndAnUnknownFirstItemKeepsTheStartOffice)
{
    PlayerProfile* p = makeProfile("Odd");
    current = p;
    // A copy taken before parsing, to compare with what the profile holds afterwards.
    const std::vector<SingleFurnitureItemDescription*> startItems = p->getUnlockedItems();
    // The first unlocked item, 9999, is unknown while the second, 6, exists. The paint, the slots
    // reward and the case use ids that no table holds.
    const std::string text =
        "<DetectiveSave Version=\"60\"><Profile ProfileName=\"Odd\" Level=\"1\"/>"
        "<Office><WallsPaint ID=\"99\"/><UnlockedItems><UnlockedItem ID=\"9999\"/><UnlockedItem ID=\"6\"/>"
        "</UnlockedItems><ActiveItems><ActiveItem ID=\"6\"/></ActiveItems></Office>"
        "<ModifiedSlotsRewards><SlotsReward ID=\"77\" ModifiedProbability=\"3\"/></ModifiedSlotsRewards>"
        "<Cases><Case ID=\"4242\" Solved=\"1\"/></Cases>"
        "<CurrentCase><CaseInfo ID=\"4242\"/></CurrentCase></DetectiveSave>";
    det::test::writeFuzzSeed("fuzz_save", "unknown_ids", text);
    EXPECT_EQ(p->parse(text), 1);
    // With an unknown first item the whole stored office is passed over: item 6 is known and still
    // neither unlocked nor selected, and the start items stay.
    EXPECT_EQ(p->getUnlockedItems(), startItems);
    EXPECT_FALSE(ProfileManager::getInstance()->getOfficeItem(6)->slot->isSelected(
        ProfileManager::getInstance()->getOfficeItem(6)));
    EXPECT_EQ(p->getWallsPaint(), nullptr);
    EXPECT_TRUE(p->getModifiedSlotsRewards().empty());
    EXPECT_EQ(p->getCurrentCase(), nullptr);
}

TEST_F(SaveFile, MissingNewspaperAttributesTakeTheirDefaultsAndCaseCountersPostOncePerResource)
{
    NewspaperManager* news = NewspaperManager::sharedManager();
    // Values other than the defaults are put in first, so the checks pass only if reading a
    // document without these attributes writes the defaults and does not just leave the fields
    // alone.
    news->setMaxNewspapers(99);
    news->topNewspaperCaseId = 60;
    PlayerProfile* p = makeProfile("Reader");
    current = p;
    // Created after the profile is made and listening to this one event type, so the record holds
    // only what parsing posts.
    EventRecorder recorder({kEventResourceChanged});
    const std::string text =
        "<DetectiveSave Version=\"60\"><Profile ProfileName=\"R\" Level=\"1\"/>"
        "<CurrentCase><CaseInfo ID=\"6\" Started=\"1\"><Minigame MinigameID=\"0\" Completed=\"1\"/>"
        "<Resources><Resource ID=\"7\" Quantity=\"4\"/><Resource ID=\"8\" Quantity=\"0\"/></Resources>"
        "</CaseInfo></CurrentCase></DetectiveSave>";
    det::test::writeFuzzSeed("fuzz_save", "newspaper_defaults", text);
    ASSERT_EQ(p->parse(text), 1);
    EXPECT_EQ(news->getMaxNewspapers(), news->getDefaultMaxNewspapers());
    EXPECT_EQ(p->newspapersMaxCount, news->getDefaultMaxNewspapers());
    EXPECT_EQ(news->topNewspaperCaseId, -1);
    EXPECT_EQ(news->previouslyDoneNewspaperCaseId, -1);
    // One event for each stored resource in document order. Resource 8 has a quantity of 0 and is
    // still announced.
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int, int>>{{kEventResourceChanged, 7}, {kEventResourceChanged, 8}}));
    ASSERT_EQ(p->getCurrentCase(), Case::getCase(6));
    EXPECT_TRUE(p->getCurrentCase()->started);
    EXPECT_EQ(p->getCurrentCase()->getCurrentStep(), 1);
}

TEST_F(SaveFile, ReadingIntoAProfileThatHoldsListsAppendsToThem)
{
    // The cloud copy is read into the current profile without a reset first.
    PlayerProfile* p = makeProfile("Cloud");
    current = p;
    p->addRecentlyUnlockedCaseCategory(4);
    p->socialFriends = {"a"};
    p->setPoliceEnabled(false);
    // The text already holds category 4 and friend "a". Reading it back into the same profile adds
    // them to the ones there, which gives {4, 4} and {"a", "a"}.
    const std::string text = p->buildSaveText();
    ASSERT_EQ(p->parse(text), 1);
    EXPECT_EQ(p->getRecentlyUnlockedCaseCategories(), (std::vector<int>{4, 4}));
    EXPECT_EQ(p->socialFriends, (std::vector<std::string>{"a", "a"}));
}

TEST_F(SaveFile, LevelsOutsideTheTableAreBroughtBackIntoIt)
{
    const int top = ProfileManager::getInstance()->countLevels();
    // Too high a level comes back as the top one, zero and negative levels as 1, and 3, which lies
    // in the table, stays as it is.
    struct Row {
        const char* level;
        int expected;
    } rows[] = {{"2147483647", top}, {"-5", 1}, {"0", 1}, {"3", 3}};
    for (const Row& row : rows) {
        PlayerProfile* p = makeProfile("Levels");
        current = nullptr;
        const std::string text = std::string("<DetectiveSave Version=\"60\"><Profile ProfileName=\"L\" Level=\"") +
                                 row.level + "\" Sugar=\"2147483647\"/></DetectiveSave>";
        ASSERT_EQ(p->parse(text), 1);
        EXPECT_EQ(p->level, row.expected) << row.level;
        current = p;
        // Once the level is back in the table, an update finds nothing to raise, even when the
        // stored value was the largest integer.
        EXPECT_FALSE(p->updateLevel()) << row.level;
        // The sugar is already at the largest 32-bit value; plain addition of 5 would overflow a
        // signed integer, so the amount has to be held.
        p->addSweets(5, true);  // held at the top of the range
        EXPECT_EQ(p->getInt(ProfileValueSugar), 2147483647);
    }
}
