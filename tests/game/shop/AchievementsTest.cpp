// Achievements over the demo content: the counting by event, the level gate and its recounts, the unlocked
// level in the save, the screen's cards and claims, the office notice, the top bar's star counter, the case
// category plate, the star reminder and the level-up popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/core/CCRandom.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseWithClothesOnData.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "game/office/AchievementUnlockedPopup.h"
#include "game/office/CaseCategoryDescNode.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/DetectiveBody.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/Office.h"
#include "game/office/StarReminder.h"
#include "game/office/StarsOnTopBarCounter.h"
#include "game/rules/Ability.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/AchievementsScreen.h"
#include "game/shop/LevelUpPopup.h"
#include "game/shop/RewardCandyFlight.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using engine::extension::CCTableViewCell;

namespace {

// Pixels of a top-down RGBA picture near a colour, inside a box given as the nodes give it (x right, y up).
int countNear(const std::vector<uint8_t>& rgba, int width, int height, const CCRect2D& box,
              const det::test::Rgba& colour, int tolerance)
{
    int n = 0;
    // Box edges are truncated to whole pixels and clamped to the picture, so a box that reaches
    // outside is cut and one wholly outside counts 0. The upper bounds are exclusive: x 10 with
    // width 5 covers columns 10 to 14.
    const int x0 = std::max(0, static_cast<int>(box.origin.x)), x1 = std::min(width, static_cast<int>(box.origin.x + box.size.width));
    const int y0 = std::max(0, static_cast<int>(box.origin.y)), y1 = std::min(height, static_cast<int>(box.origin.y + box.size.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Node coordinates count rows from the bottom while the buffer starts with the top
            // row, so y is flipped: with a height of 768, y 0 reads row 767. Each pixel takes four
            // bytes.
            const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            n += det::test::near(det::test::Rgba{p[0], p[1], p[2], p[3]}, colour, tolerance) ? 1 : 0;
        }
    return n;
}

// A node's box in window points.
CCRect2D worldBox(CCNode* node, float scale = 0.0f)
{
    // getBoundingBox is in the parent's coordinates, so both corners go through the parent's
    // localToWorld; the node must therefore be attached to a parent.
    const CCRect2D box = node->getBoundingBox();
    const CCPoint2D low = node->getParent()->localToWorld(box.origin);
    const CCPoint2D high = node->getParent()->localToWorld(CCPoint2D(box.origin.x + box.size.width, box.origin.y + box.size.height));
    CCRect2D world(low.x, low.y, high.x - low.x, high.y - low.y);
    if (scale > 0) {
        // Grown about its middle, for a node that pulses up to that scale.
        const CCSize2D size = node->getContentSize();
        // Only the middle comes from the current box. The size is the unscaled content size times
        // the given scale, so the result does not depend on where the pulse stands. It is taken as
        // window points, which holds while the ancestors are unscaled.
        const CCPoint2D c(world.origin.x + world.size.width / 2, world.origin.y + world.size.height / 2);
        world = CCRect2D(c.x - size.width * scale / 2, c.y - size.height * scale / 2, size.width * scale, size.height * scale);
    }
    return world;
}

// The observer is a plain function with no fixture to write to, so the records gather here. The
// vector outlives a single test, which is why SetUp empties it.
std::vector<SentAnalyticsRecord> sentRecords;
void keepRecord(const SentAnalyticsRecord& record)
{
    sentRecords.push_back(record);
}

// Common ground for the tests below: a fresh analytics session recorded into sentRecords, an empty
// notice queue and the shared achievement manager. Tests change the loaded cases and definitions
// in place and rely on the base fixture to unload them.
class AchievementsTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        TutorialManager::sharedManager()->skip = true;
        // The office's sheets and the detective's layers, as the office has them.
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist", "ipad/gfx_suspects.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // Badges tilt and pulse by the seeded generator: the pictures replay.
        ccRandomSeed(52);
        // Old records go and the session is reset before the observer is attached, so what a test
        // reads comes from its own session. Starting the session adds no record of its own; a test
        // below expects exactly one record after one gain.
        sentRecords.clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::setAnalyticsObserver(keepRecord);
        IOSWrapper::beginAnalyticsSession();
        manager = AchievementManager::sharedManager();
        // Popping from an empty queue returns null, which ends the loop. A notice left over here
        // would be popped first by a test that expects its own.
        while (ProfileManager::getInstance()->popQueuedAchievement()) {
        }
    }
    void TearDown() override
    {
        // Detached first, so nothing that the rest of the teardown does is recorded.
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }

    // A definition of the manager's for this test only (the world's unload forgets it).
    AchievementDefinition* define(int id, int type, int target, int parameter, int level = 0, bool recount = false)
    {
        // The id closes the dotted identifier: id 950 gives org.example.demo.ach.950, and that
        // last part is what a gain's record carries.
        auto* definition = new AchievementDefinition(id, "ACH_1_NAME", "ACH_1_DESC", 0, type, target, parameter, 3,
                                                     false, level, "org.example.demo.ach." + std::to_string(id),
                                                     recount, 1000 + id);
        manager->addAchievement(definition);
        return definition;
    }
    // Counts since the last time sentRecords was cleared, which the table test does for each row.
    // Other records may be present and are passed over by name.
    int gainsLogged() const
    {
        int n = 0;
        for (const SentAnalyticsRecord& record : sentRecords)
            n += record.name == "Achievement gained";
        return n;
    }
    // Gains stay queued until something pops them, so tests compare this before and after an event
    // instead of expecting a fixed size.
    size_t queued() const { return ProfileManager::getInstance()->countQueuedAchievements(); }
    // The demo's own achievements out of the counting.
    void setDemoAside()
    {
        // Level 1000 lies far above the levels these tests unlock, so the level gate keeps the
        // definitions still. The loop covers whatever the manager holds at that moment, so it has
        // to run before define(), or the test's own definitions would be locked as well.
        for (int i = 0; i < manager->countAchievements(true); ++i)
            manager->getAchievementAt(i)->requiredLevel = 1000;
    }
    std::string compare(const std::string& name)
    {
        // A frame is drawn first so that the pixels read back include the latest changes to the
        // nodes. An empty result means that the picture matches the stored one.
        frame();
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/shop/" + name, kWidth, kHeight,
                                            s_gl->readPixels());
    }

    // The shared instance, set in SetUp and not owned by the fixture.
    AchievementManager* manager = nullptr;
};

std::vector<CCNode*> childrenOf(CCNode* node)
{
    // A null node, or one without a child array, gives an empty vector, so callers can loop over
    // the result directly. Calling front() on it needs at least one child.
    std::vector<CCNode*> out;
    if (CCArray* children = node ? node->getChildren() : nullptr)
        for (uint32_t i = 0; i < children->count(); ++i)
            out.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
    return out;
}

// A piece of case 6's board of the n-th kind that case has (n from 0).
Puzzle* piece(int n)
{
    // Kinds 0 to 63 are probed and those without a definition are skipped, so n counts existing
    // kinds only. If kinds 2, 5 and 9 had definitions, piece(1) would be of kind 5. With too few
    // kinds the result is null.
    Case* c = Case::getCase(6);
    int seen = 0;
    for (int kind = 0; kind < 64; ++kind)
        if (PuzzleDefinition* definition = c->findPuzzleDefinition(kind))
            if (seen++ == n)
                return Puzzle::create(definition);
    return nullptr;
}

int kindOf(int n)
{
    // A missing piece gives -2 and not -1, because -1 is the parameter that matches mixed kinds in
    // the table below; a missing kind must not pass for it.
    Puzzle* p = piece(n);
    return p ? p->getKind() : -2;
}

// ---- counting ----

TEST_F(AchievementsTest, EachEventAdvancesOnlyTheCandidatesItNames)
{
    // Read from the content, so the row for type 71 holds whatever type case 6 has there.
    const int caseType = Case::getCase(6)->getCaseType().id;
    Case* failing = Case::getCase(6);
    // One event against one definition: the definition's type, target, parameter and required
    // level, then the progress expected after a single post and whether that post completes it.
    struct Row {
        const char* name;
        int type, target, parameter, level;
        // A factory rather than an event, because a gained row posts twice and each post gets a
        // newly built event.
        std::function<MinigameEvent*()> event;
        int progress;
        bool gained;
    };
    // Type 84 takes its target as the chain's length: three pieces give 3 against target 3, but 0
    // against target 4. Types 83 and 89 add the amount and may pass the target, as 6 of 5 and 12
    // of 10. Type 100 stays at 0 for 999 of 1000 and takes the value once it is reached. The
    // struct for type 80 is static because the event carries only its address, which must outlive
    // the lambda.
    const std::vector<Row> rows = {
        // A finished case completes its achievements at once, whatever the target; and counts for its type.
        {"72 jumps", 72, 5, 6, 0, [] { return new AchievementEventCaseFinished(new EventData<int>(6)); }, 1073741823, true},
        {"72 other case", 72, 1, 7, 0, [] { return new AchievementEventCaseFinished(new EventData<int>(6)); }, 0, false},
        {"71 by the case's type", 71, 2, caseType, 0, [] { return new AchievementEventCaseFinished(new EventData<int>(6)); }, 1, false},
        {"73 its type", 73, 1, 3, 0, [] { return new AchievementEventCaseMaxed(new EventData<int>(3)); }, 1, true},
        {"73 another type", 73, 1, 4, 0, [] { return new AchievementEventCaseMaxed(new EventData<int>(3)); }, 0, false},
        {"74 at most the failures", 74, 1, 3, 0, [failing] { return new AchievementEventCaseFailed(new EventData<Case*>(failing)); }, 1, true},
        {"74 more than the failures", 74, 1, 4, 0, [failing] { return new AchievementEventCaseFailed(new EventData<Case*>(failing)); }, 0, false},
        {"80 by the minigame", 80, 1, 2, 0, [] { static AchievementIntIntStruct s{7, 2}; return new AchievementEventToolUsedOfTypeInMinigame(new EventData<AchievementIntIntStruct*>(&s)); }, 1, true},
        {"82 by the tool", 82, 2, 7, 0, [] { return new AchievementEventToolUsedOfType(new EventData<int>(7)); }, 1, false},
        {"83 adds the amount and reports", 83, 5, 2, 0, [] { return new AchievementEventResourceGathered(new PuzzleGatheredData(2, 6)); }, 6, true},
        {"84 one kind, exact length", 84, 3, kindOf(0), 0, [] { return new AchievementEventPuzzlesCollectedByFinger(new EventData<std::vector<Puzzle*>>({piece(0), piece(0), piece(0)})); }, 3, true},
        {"84 one kind, other length", 84, 4, kindOf(0), 0, [] { return new AchievementEventPuzzlesCollectedByFinger(new EventData<std::vector<Puzzle*>>({piece(0), piece(0), piece(0)})); }, 0, false},
        {"84 mixed kinds match -1", 84, 2, -1, 0, [] { return new AchievementEventPuzzlesCollectedByFinger(new EventData<std::vector<Puzzle*>>({piece(0), piece(1)})); }, 2, true},
        {"84 mixed kinds miss a kind", 84, 2, kindOf(0), 0, [] { return new AchievementEventPuzzlesCollectedByFinger(new EventData<std::vector<Puzzle*>>({piece(0), piece(1)})); }, 0, false},
        {"89 adds the value and reports", 89, 10, 0, 0, [] { return new AchievementEventSweetsFound(new EventData<int>(12)); }, 12, true},
        {"91 parameter at least the value", 91, 1, 30, 0, [] { return new AchievementEventRoomsSolvedWithTime(new EventData<int>(20)); }, 1, true},
        {"91 parameter below the value", 91, 1, 10, 0, [] { return new AchievementEventRoomsSolvedWithTime(new EventData<int>(20)); }, 0, false},
        {"100 below the target", 100, 1000, 0, 0, [] { return new AchievementEventGatherMoney(new EventData<int>(999)); }, 0, false},
        {"100 at the target", 100, 1000, 0, 0, [] { return new AchievementEventGatherMoney(new EventData<int>(1000)); }, 1000, true},
        {"101 target 0 completes", 101, 0, 0, 0, [] { return new AchievementEventGatherSweets(new EventData<int>(0)); }, 1, true},
        {"75 plain counter", 75, 2, 0, 0, [] { return new AchievementEventCaseSolved(); }, 1, false},
        {"110 counts as 133", 133, 1, 0, 0, [] { return new MinigameEvent("110", 110, nullptr); }, 1, true},
        {"a locked level does not move", 75, 1, 0, 1, [] { return new AchievementEventCaseSolved(); }, 0, false},
        {"the outfit of case 148", 139, 1, 0, 0, [] { return new EventCaseCompletedWithClothesOn(new CaseWithClothesOnData(148, {452})); }, 1, true},
        {"an outfit id naming no item", 139, 1, 0, 0, [] { return new EventCaseCompletedWithClothesOn(new CaseWithClothesOnData(148, {999999})); }, 0, false},
    };
    // With the demo's achievements counting too, one event could complete several, and the notices
    // and records of a row would no longer add up to 0 or 1.
    setDemoAside();
    // The outfit row expects a gain, which needs item 452 in the content; without the item the row
    // is skipped further down. It is recognised there by its name, so the two strings must stay
    // equal.
    const bool hasItem452 = ProfileManager::getInstance()->getConfiguratorItem(452) != nullptr;
    // The rows hold a pointer to this case, so the value is seen when their event is posted. With
    // 3 failures, parameter 3 counts and parameter 4 does not.
    failing->timesFailed = 3;
    int id = 900;
    for (const Row& row : rows) {
        if (std::string(row.name) == "the outfit of case 148" && !hasItem452)
            continue;
        // The id is raised before use, so the rows get 901, 902 and so on, and each definition has
        // an id of its own.
        AchievementDefinition* definition = define(++id, row.type, row.target, row.parameter, row.level);
        sentRecords.clear();
        // The queue is not emptied between rows, so only the difference from this size belongs to
        // the row.
        const size_t before = queued();
        MinigameEventBus::post(row.event());
        EXPECT_EQ(definition->progress, row.progress) << row.name;
        EXPECT_EQ(queued() - before, row.gained ? 1u : 0u) << row.name;
        EXPECT_EQ(gainsLogged(), row.gained ? 1 : 0) << row.name;
        // Completed, it is never advanced or reported again.
        if (row.gained) {
            // The same base size is kept for the second post: a difference that is still 1 shows
            // that no further notice was queued.
            MinigameEventBus::post(row.event());
            EXPECT_EQ(definition->progress, row.progress) << row.name << " again";
            EXPECT_EQ(queued() - before, 1u) << row.name << " again";
        }
        // Out of the way of the next rows.
        definition->eventType = -1;
    }
}

TEST_F(AchievementsTest, AGainLogsTheLastPartOfItsGameCenterIdAndQueuesItsNotice)
{
    setDemoAside();
    AchievementDefinition* definition = define(950, 105, 1, -1);
    MinigameEventBus::post(new AchievementEventBuyFurniture());
    // Exactly one record in total: the purchase sends nothing besides the gain.
    ASSERT_EQ(sentRecords.size(), 1u);
    EXPECT_EQ(sentRecords[0].name, "Achievement gained");
    // The parameter values are searched without regard to their keys, so this holds whatever key
    // the id is sent under.
    bool named = false;
    for (const auto& parameter : sentRecords[0].parameters)
        named = named || parameter.second == "950";
    EXPECT_TRUE(named);
    // SetUp drained the queue and the demo's definitions are set aside, so the first notice popped
    // has to be this one.
    EXPECT_EQ(ProfileManager::getInstance()->popQueuedAchievement(), definition);
    EXPECT_TRUE(manager->hasUnclaimedReward());
}

TEST_F(AchievementsTest, RaisingTheLevelRecountsIntoTheOneDefinitionAndOpensTheNextEvents)
{
    // The cases are shared objects, changed in place. Clearing the whole type first makes the
    // counts below come only from the two cases set afterwards.
    for (Case* c : getCasesOfType(3)) {
        c->solved = false;
        c->starCount = 0;
    }
    std::vector<Case*> chapter = getCasesOfType(3);
    ASSERT_GE(chapter.size(), 2u);
    chapter[0]->solved = chapter[1]->solved = true;
    chapter[0]->starCount = 3;
    // Both need level 1 and ask for a recount. When the level opens, the first should find the two
    // solved cases and the second the one case with three stars.
    AchievementDefinition* byType = define(960, 71, 5, 3, 1, true);
    AchievementDefinition* maxed = define(961, 73, 5, 3, 1, true);
    // Not reset: the recount of the others must not advance it.
    AchievementDefinition* caseDone = define(962, 72, 1, chapter[0]->id, 0, false);
    // Needs level 1 but asks for no recount, so the event posted while it is locked is lost to it:
    // progress is 0 after the unlock and 1 after the next event.
    AchievementDefinition* locked = define(963, 75, 9, 0, 1, false);
    MinigameEventBus::post(new AchievementEventCaseSolved());
    EXPECT_EQ(locked->progress, 0);

    manager->unlockLevel(1);
    EXPECT_EQ(byType->progress, 2);
    EXPECT_EQ(maxed->progress, 1);
    EXPECT_EQ(caseDone->progress, 0);
    EXPECT_EQ(locked->progress, 0);  // not recounted: only what comes next counts
    MinigameEventBus::post(new AchievementEventCaseSolved());
    EXPECT_EQ(locked->progress, 1);

    const size_t before = queued();
    // Neither the same level again nor a lower one has an effect. The level stays at 1, the
    // progress stays at 2 where a repeated count that added up would give 4, and no notice is
    // queued.
    manager->unlockLevel(1);
    manager->unlockLevel(0);
    EXPECT_EQ(manager->getLevelUnlocked(), 1);
    EXPECT_EQ(byType->progress, 2);
    EXPECT_EQ(queued(), before);
}

TEST_F(AchievementsTest, TheUnlockedLevelIsSavedAndANewProfileStartsFromLevelZero)
{
    manager->unlockLevel(2);
    ProfileManager* profiles = ProfileManager::getInstance();
    // Saved while profile 0 is current and level 2 is open; the text built from the profile must
    // then carry the level as an attribute.
    ASSERT_TRUE(profiles->saveCurrentProfile(false));
    EXPECT_NE(profile->buildSaveText().find("LevelUnlocked=\"2\""), std::string::npos);

    // The manager is shared by the profiles, so its level has to follow the current one: 2 in
    // profile 0, 0 after the switch to the new profile 1, and 2 again on return.
    profiles->newProfile(1);
    profiles->switchProfile(1);
    EXPECT_EQ(manager->getLevelUnlocked(), 0);
    profiles->switchProfile(0);
    EXPECT_EQ(manager->getLevelUnlocked(), 2);
}

TEST_F(AchievementsTest, AnUnknownIdInTheSaveIsSkippedAndTheOthersKeepTheirProgress)
{
    // The unknown id 9999 stands first, so the two entries after it show that reading goes on past
    // it and does not shift their values.
    const std::string text =
        "<DetectiveSave Version=\"60\"><Profile ProfileName=\"A\" Level=\"1\"/>"
        "<Achievements LevelUnlocked=\"1\"><Achievement ID=\"9999\" CurrentProgress=\"7\" RewardTaken=\"1\"/>"
        "<Achievement ID=\"5\" CurrentProgress=\"640\" RewardTaken=\"0\"/>"
        "<Achievement ID=\"1\" CurrentProgress=\"1\" RewardTaken=\"1\"/></Achievements></DetectiveSave>";
    ASSERT_EQ(profile->parse(text), 1);
    EXPECT_EQ(manager->findAchievement(5)->progress, 640);
    EXPECT_EQ(manager->findAchievement(1)->progress, 1);
    EXPECT_TRUE(manager->findAchievement(1)->rewardTaken);
    EXPECT_EQ(manager->getLevelUnlocked(), 1);
}

// ---- the screen ----

class AchievementsScreenTest : public AchievementsTest {
protected:
    // To be called before card() or any use of screen. Checks in here are EXPECT because the fatal
    // ASSERT forms need a function that returns void.
    AchievementsScreen* open()
    {
        screen = AchievementsScreen::create(CCColorRGB8(200, 190, 170));
        EXPECT_NE(screen, nullptr);
        show(screen);
        frames(3);
        return screen;
    }
    // The card of an achievement's list position, from a cell the table builds.
    AchievementCell* card(int position)
    {
        // Row 0 is the header and each further row holds two cards, so a position lies in row
        // position / 2 + 1, even ones on the left. Position 0 is row 1 left, position 5 is row 3
        // right.
        AchievementList* list = screen->getList();
        CCTableViewCell* cell = list->cellAtIndex(list->getTable(), static_cast<uint32_t>(position / 2 + 1));
        // The card is a child of the cell and lives as long as it does. The extra reference, given
        // back in TearDown, keeps earlier cards usable while the test builds more of them.
        cells.push_back(cell);
        cell->retain();
        // Null when the row has no card on that side.
        return dynamic_cast<AchievementCell*>(
            cell->findChildByTag(position % 2 == 0 ? AchievementList::kLeftTag : AchievementList::kRightTag));
    }
    // Cards are addressed by place in the manager's list, which need not follow the ids. The
    // result -1 means that the id is not there and is no position for card().
    int positionOf(int id) const
    {
        for (int i = 0; i < manager->countAchievements(true); ++i)
            if (manager->getAchievementAt(i)->id == id)
                return i;
        return -1;
    }
    void TearDown() override
    {
        // The references taken in card() are given back before the base teardown takes the world
        // down.
        for (CCTableViewCell* cell : cells)
            cell->release();
        AchievementsTest::TearDown();
    }
    // The demo's states: one claimable, one claimed, one half way, one locked by level.
    void setStates()
    {
        // Definitions are read when a card is built, so tests set these states before open().
        // Achievement 9 is the locked one and needs no change here, as its level is not open yet.
        manager->findAchievement(1)->progress = 1;
        manager->findAchievement(2)->progress = 1;
        manager->findAchievement(2)->rewardTaken = true;
        // Half of the target; the screen test expects a bar at 50 percent from it.
        manager->findAchievement(5)->progress = 500;
    }

    // Null until open() has run.
    AchievementsScreen* screen = nullptr;
    // Each entry holds one reference that TearDown releases.
    std::vector<CCTableViewCell*> cells;
};

TEST_F(AchievementsScreenTest, CardsShowTheirStateAndTheScreenLooksAsStored)
{
    setStates();
    open();
    const int count = manager->countAchievements(true);
    // Cards are paired with an odd one rounded up, plus the header row: 9 achievements would give
    // (9 + 1) / 2 + 1 = 6 rows.
    EXPECT_EQ(screen->getList()->numberOfCells(nullptr), static_cast<uint32_t>((count + 1) / 2 + 1));

    // A complete, unclaimed card has a badge and a trophy but no bar. A claimed one has lost its
    // badge, and an unfinished one has a bar and a hidden trophy.
    AchievementCell* claimable = card(positionOf(1));
    ASSERT_NE(claimable, nullptr);
    ASSERT_NE(claimable->getRewardButton(), nullptr);
    EXPECT_EQ(claimable->getProgressBar(), nullptr);
    EXPECT_TRUE(claimable->getTrophy()->isVisible());
    EXPECT_EQ(card(positionOf(2))->getRewardButton(), nullptr);
    AchievementCell* halfWay = card(positionOf(5));
    ASSERT_NE(halfWay->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<CCProgressTimer*>(halfWay->getProgressBar())->getPercentage(), 50.0f);
    EXPECT_FALSE(halfWay->getTrophy()->isVisible());
    AchievementCell* locked = card(positionOf(9));
    EXPECT_NE(locked->getLockedLabel(), nullptr);
    EXPECT_EQ(locked->getTitle(), nullptr);
    EXPECT_EQ(locked->getRewardButton(), nullptr);
    EXPECT_EQ(compare("achievements_screen.png"), "");

    // A level up turns the locked card into the secret one.
    manager->unlockLevel(1);
    // Built anew, because a card keeps the parts it was created with. The one held in locked would
    // not show the new level.
    AchievementCell* secret = card(positionOf(9));
    EXPECT_EQ(secret->getLockedLabel(), nullptr);
    EXPECT_NE(secret->getSecretFrame(), nullptr);
    EXPECT_EQ(secret->getTitle(), nullptr);
    // With this progress the achievement is no longer secret: the next card built has its title in
    // place of the secret frame.
    manager->findAchievement(9)->progress = 20;
    AchievementCell* revealed = card(positionOf(9));
    EXPECT_EQ(revealed->getSecretFrame(), nullptr);
    EXPECT_NE(revealed->getTitle(), nullptr);
    // The rows on screen were built before the states changed, so the table is reloaded before the
    // picture is taken. Offset 0, 0 then brings the end of the list into view.
    screen->getList()->reloadTable();
    screen->getList()->getTable()->setContentOffset(CCPoint2D(0, 0), false);
    frames(2);
    EXPECT_EQ(compare("achievements_screen_end.png"), "");
}

// The header's detective stands above the profile's name: no part of the figure under it, and the name's
// pixels on the card's paper.
TEST_F(AchievementsScreenTest, TheHeaderNameSitsBelowTheDetectiveOnThePaper)
{
    open();
    AchievementList* list = screen->getList();
    // Row 0 is not reachable through card(), so the cell is fetched and kept here in the same way,
    // to be released in TearDown.
    CCTableViewCell* top = list->cellAtIndex(list->getTable(), 0);
    cells.push_back(top);
    top->retain();
    auto* header = dynamic_cast<AchievementCell*>(top->findChildByTag(AchievementList::kHeaderTag));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->getTitle(), nullptr);
    DetectiveBody* body = nullptr;
    for (CCNode* child : childrenOf(header))
        if (auto* figure = dynamic_cast<DetectiveBody*>(child))
            body = figure;
    ASSERT_NE(body, nullptr);
    const CCRect2D name = worldBox(header->getTitle());
    // Counted so that the loop cannot pass by finding no visible part at all.
    int parts = 0;
    for (const auto& entry : body->getLayers())
        for (CCNode* part : childrenOf(entry.second))
            if (entry.second->isVisible() && part->isVisible()) {
                // With y running upwards, the lowest edge of each visible part must be at or above
                // the top edge of the name.
                EXPECT_GE(worldBox(part).origin.y, name.origin.y + name.size.height) << "category " << entry.first;
                ++parts;
            }
    EXPECT_GT(parts, 3);

    // On screen the header is the table's first cell, at the window's top.
    frame();
    const std::vector<uint8_t> rgba = s_gl->readPixels();
    const CCPoint2D cellOrigin(0, kHeight - AchievementList::kHeaderHeight);
    // The cell built here does not stand where the table shows its first row. The name's box is
    // therefore taken relative to this cell and moved to the row's place, whose lower left corner
    // is one header height below the window's top.
    const CCRect2D shown(name.origin.x - top->getPositionX() + cellOrigin.x,
                         name.origin.y - top->getPositionY() + cellOrigin.y, name.size.width, name.size.height);
    EXPECT_GT(countNear(rgba, kWidth, kHeight, shown, det::test::Rgba{115, 80, 19, 255}, 40), 150) << "the name";
    // The name's anti-aliased edges blend towards the coat's colour; the coat itself would fill the box.
    EXPECT_LT(countNear(rgba, kWidth, kHeight, shown, det::test::Rgba{176, 150, 104, 255}, 12),
              static_cast<int>(shown.size.width * shown.size.height / 10))
        << "the coat";
}

TEST_F(AchievementsScreenTest, AClaimPaysOnceFliesTheCandyAndSaves)
{
    setStates();
    open();
    // Read before the claim, so that the later checks can tell one payment from two.
    const int candies = profile->getInt(ProfileValueSugar);
    AchievementDefinition* first = manager->findAchievement(1);
    AchievementCell* cell = card(positionOf(1));
    CCNode* badge = cell->getRewardButton();
    ASSERT_NE(badge, nullptr);
    // Kept now because the claim removes the badge, and the same spot is tapped again afterwards.
    // The position is in the card's own coordinates, as hitTest takes it.
    const CCPoint2D onBadge = badge->getPosition();
    ASSERT_EQ(cell->hitTest(onBadge), AchievementCell::kHitReward);
    screen->playRewardFlight(cell);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + first->reward);
    EXPECT_TRUE(first->rewardTaken);
    EXPECT_EQ(countSound(AchievementsScreen::kClaimSound), 1);
    EXPECT_EQ(cell->getRewardButton(), nullptr);
    // Looks into the stored save rather than the profile in memory: the claim has to write itself
    // out without a separate save call from the test.
    EXPECT_NE(readCurrentSaveText().find("ID=\"1\" CurrentProgress=\"1\" RewardTaken=\"1\""), std::string::npos);
    EXPECT_EQ(cell->hitTest(onBadge), AchievementCell::kHitNothing);

    // A card built before the claim keeps its badge on screen: it pays nothing more.
    first->rewardTaken = false;
    // Building the card while the reward counts as untaken gives it a badge; the flag is then put
    // back. The card now shows a badge for a reward already paid, and its hit test must go by the
    // definition and not by the badge.
    AchievementCell* stale = card(positionOf(1));
    first->rewardTaken = true;
    EXPECT_EQ(stale->hitTest(stale->getRewardButton()->getPosition()), AchievementCell::kHitNothing);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + first->reward);

    // An incomplete achievement's badge takes no tap.
    AchievementCell* halfWay = card(positionOf(5));
    // The badge is shown on an unfinished card too, so its presence alone does not mean that it
    // can be claimed.
    ASSERT_NE(halfWay->getRewardButton(), nullptr);
    EXPECT_EQ(halfWay->hitTest(halfWay->getRewardButton()->getPosition()), AchievementCell::kHitNothing);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + first->reward);
    frames(40);  // the candy lands
}

TEST_F(AchievementsScreenTest, TheLastRowsRightHalfTheHeaderIconsAndABadTierAreQuiet)
{
    open();
    const int count = manager->countAchievements(true);
    // The test needs an odd count, since only then does the last row have a left card and no right
    // one.
    ASSERT_EQ(count % 2, 1);
    AchievementList* list = screen->getList();
    CCTableViewCell* last = list->cellAtIndex(list->getTable(), static_cast<uint32_t>((count + 1) / 2));
    EXPECT_NE(last->findChildByTag(AchievementList::kLeftTag), nullptr);
    EXPECT_EQ(last->findChildByTag(AchievementList::kRightTag), nullptr);
    // Three quarters of the width lies in the right half, where this row has no card. The touch
    // must be taken without a card to pass it to.
    list->cellTouched(list->getTable(), last, CCPoint2D(kWidth * 0.75f, 100));

    // Signed out, a Game Center icon starts the sign-in instead of a view.
    CCTableViewCell* top = list->cellAtIndex(list->getTable(), 0);
    auto* header = dynamic_cast<AchievementCell*>(top->findChildByTag(AchievementList::kHeaderTag));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->getGameCenterIcon(0), nullptr);
    EXPECT_EQ(header->hitTest(header->getGameCenterIcon(0)->getPosition()), AchievementCell::kHitAchievementsView);
    EXPECT_EQ(header->hitTest(header->getGameCenterIcon(1)->getPosition()), AchievementCell::kHitLeaderboards);
    EXPECT_FALSE(IOSWrapper::isGameCenterLoggedIn());
    // cellTouched takes a point in the cell's coordinates, while the icon's position is relative
    // to the header, so the two positions are added.
    list->cellTouched(list->getTable(), top, header->getPosition() + header->getGameCenterIcon(0)->getPosition());

    // Tier 6 is outside what a card can show, so no card is created. The definition lives on the
    // stack and is not handed to the manager.
    AchievementDefinition odd(990, "ACH_1_NAME", "ACH_1_DESC", 6, 75, 1, 0, 1, false, 0, "", false, 0);
    EXPECT_EQ(AchievementCell::create(&odd), nullptr);
    // A target of 0 gives no ratio to draw: the card is still created, but without a progress bar.
    AchievementDefinition zero(991, "ACH_1_NAME", "ACH_1_DESC", 0, 75, 0, 0, 1, false, 0, "", false, 0);
    AchievementCell* noBar = AchievementCell::create(&zero);
    ASSERT_NE(noBar, nullptr);
    EXPECT_EQ(noBar->getProgressBar(), nullptr);
}

// ---- office pieces ----

TEST_F(AchievementsTest, TheNoticeIsAtLeast366WideAndGrowsWithItsName)
{
    AchievementDefinition shortName(970, "ACH_7_NAME", "ACH_1_DESC", 0, 75, 1, 0, 1, false, 0, "", false, 0);
    AchievementUnlockedPopup* notice = AchievementUnlockedPopup::create(&shortName);
    ASSERT_NE(notice, nullptr);
    // The short name does not fill the notice, so the minimum width holds. The icon is expected to
    // the left of the name.
    EXPECT_FLOAT_EQ(notice->getContentSize().width, AchievementUnlockedPopup::kMinWidth);
    EXPECT_FLOAT_EQ(notice->getContentSize().height, AchievementUnlockedPopup::kHeight);
    ASSERT_NE(notice->getIcon(), nullptr);
    EXPECT_LT(notice->getIcon()->getPositionX(), notice->getNameLabel()->getPositionX());

    AchievementDefinition longName(971, "ARTICLE_2_HEADLINE",
                                   "ACH_1_DESC", 7, 75, 1, 0, 1, false, 0, "", false, 0);
    AchievementUnlockedPopup* wide = AchievementUnlockedPopup::create(&longName);
    ASSERT_NE(wide, nullptr);
    // Unlike the card, which is refused for a bad tier, the notice is still created and only
    // leaves the icon out.
    EXPECT_EQ(wide->getIcon(), nullptr);  // no trophy for that tier
    // The width is the label's plus 68 and 17 points. As 68 + 17 + 281 = 366, a name has to be
    // wider than 281 points to push the notice past its minimum.
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 68.0f + 17.0f + wide->getNameLabel()->getContentSize().width);
}

TEST_F(AchievementsTest, TheStarsCounterShowsTheLevelsSpanAndNothingPastTheLastLevel)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    struct Row {
        int level;
        float fraction;
    } rows[] = {{1, 0.0f}, {3, 0.5f}, {6, 0.99f}};
    for (const Row& row : rows) {
        // The span is the distance between the level's own threshold and the next one, not the
        // total of stars so far.
        const int span = profiles->getLevelThreshold(row.level + 1) - profiles->getLevelThreshold(row.level);
        StarsOnTopBarCounter* counter = StarsOnTopBarCounter::create(row.level, 0.0f);
        ASSERT_NE(counter->getLabel(), nullptr);
        counter->update(row.fraction);
        // The cast cuts the fraction off: with a span of 10, 0.99 gives 9.9 and shows as 9/10, so
        // a level that is not finished does not read as full.
        const std::string expected =
            std::to_string(static_cast<int>(static_cast<float>(span) * row.fraction)) + "/" + std::to_string(span);
        EXPECT_EQ(std::string(counter->getLabel()->getString()), expected) << row.level;
        EXPECT_GT(counter->getStar()->getPositionX(), counter->getLabel()->getPositionX());
    }
    // The last level has no next threshold to count towards, so the label and the star are not
    // created, and update() has to cope with their absence.
    const int last = profiles->countLevels();
    StarsOnTopBarCounter* top = StarsOnTopBarCounter::create(last, 0.5f);
    top->update(0.7f);
    EXPECT_EQ(top->getLabel(), nullptr);
    EXPECT_EQ(top->getStar(), nullptr);
}

TEST_F(AchievementsTest, TheCategoryPlateShowsItsDescriptionOrStatisticsAndNothingForAnUnknownCategory)
{
    CaseCategoryDescNode* comingSoon = CaseCategoryDescNode::create(CaseCategoryDescNode::kComingSoonCategory);
    EXPECT_TRUE(comingSoon->showsUpdateNote());
    EXPECT_EQ(comingSoon->getTextKey(), "CASES_UPDATE_DESC");
    // Both steps are needed to get the statistics: the cases are unlocked, and the category is
    // taken off the list of recently unlocked ones.
    for (Case* c : getCasesOfType(3))
        c->unlocked = true;
    profile->removeRecentlyUnlockedCaseCategory(3);
    CaseCategoryDescNode* statistics = CaseCategoryDescNode::create(3);
    EXPECT_FALSE(statistics->showsUpdateNote());
    // The plate is 120 points wider than its contents. The unknown category below gets no such
    // margin: it is a valid node of width 0 with an empty container.
    EXPECT_FLOAT_EQ(statistics->getContentSize().width, statistics->getContainer()->getContentSize().width + 120);
    EXPECT_EQ(statistics->getContainer()->childCount(), 8u);
    CaseCategoryDescNode* unknown = CaseCategoryDescNode::create(777);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FLOAT_EQ(unknown->getContentSize().width, 0.0f);
    EXPECT_EQ(unknown->getContainer()->childCount(), 0u);
}

TEST_F(AchievementsTest, TheStarReminderCountsAffordableSkillsAndGoesAtZero)
{
    // Star counts are changed on the cases, but the affordable skills follow the total, so
    // updateTotalStars() has to run after each change and before anything is counted.
    for (Case* c : getCasesOfType(3))
        c->starCount = 0;
    updateTotalStars();
    ASSERT_EQ(countAffordableSkills(), 0);
    Office* office = show(Office::create(Office::kModePlain, nullptr, false));
    office->refreshBadges();
    EXPECT_EQ(office->findChildByTag(Office::kStarReminderTag), nullptr);

    for (Case* c : getCasesOfType(3))
        c->starCount = 3;
    updateTotalStars();
    const int affordable = countAffordableSkills();
    ASSERT_GT(affordable, 0);
    // The reminder is looked up only after this call, since changing the stars does not by itself
    // add it to the office.
    office->refreshBadges();
    auto* reminder = dynamic_cast<StarReminder*>(office->findChildByTag(Office::kStarReminderTag));
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->getCount(), affordable);
    EXPECT_EQ(std::string(reminder->getLabel()->getString()), std::to_string(affordable));

    for (Case* c : getCasesOfType(3))
        c->starCount = 0;
    updateTotalStars();
    // At zero update() returns false and leaves the shown count as it was. The reminder does not
    // remove itself; the office takes it away at the next refresh.
    EXPECT_FALSE(reminder->update());
    EXPECT_EQ(reminder->getCount(), affordable);  // unchanged
    office->refreshBadges();
    EXPECT_EQ(office->findChildByTag(Office::kStarReminderTag), nullptr);
}

// ---- level up ----

class LevelUpTest : public AchievementsTest {
protected:
    // The level is set first because the popup works out and credits its reward while it is
    // created. The popup is then put on the screen before it is started.
    LevelUpPopup* openAt(int level)
    {
        profile->level = level;
        screen = show(screen_test::TestScreen::create());
        popup = LevelUpPopup::create(screen);
        EXPECT_NE(popup, nullptr);
        screen->showPopup(popup);
        popup->start();
        return popup;
    }
    void untilClosable()
    {
        // The wait is capped at 120 frames, so an animation that does not finish fails the test
        // instead of hanging it. The ASSERT leaves this helper only; the calling test goes on.
        for (int i = 0; i < 120 && !popup->isClosable(); ++i)
            frame();
        ASSERT_TRUE(popup->isClosable());
        frames(8);
    }
    int flights() const
    {
        // Candies fly as children of the screen and not of the popup, so they are counted there.
        int n = 0;
        for (CCNode* child : childrenOf(screen))
            n += dynamic_cast<RewardCandyFlight*>(child) != nullptr;
        return n;
    }

    screen_test::TestScreen* screen = nullptr;
    LevelUpPopup* popup = nullptr;
};

TEST_F(LevelUpTest, TheCandyIsCreditedAtCreationAndTheCloseButtonFliesItOnce)
{
    // Read before openAt(), because the credit is given when the popup is created and would
    // otherwise already be included.
    const int candies = profile->getInt(ProfileValueSugar);
    openAt(3);
    const int reward = ProfileManager::getInstance()->getLevelCandyReward(3);
    ASSERT_GT(reward, 0);
    EXPECT_EQ(popup->getReward(), reward);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + reward);
    popup->close();  // ignored before the close button shows
    EXPECT_FALSE(popup->isClosing());
    untilClosable();
    // By the time the popup can be closed, each of the opening sounds must have played exactly
    // once.
    for (int sound : {LevelUpPopup::kSpinSound, LevelUpPopup::kFlashSound, LevelUpPopup::kLettersSound})
        EXPECT_EQ(countSound(sound), 1) << sound;
    ASSERT_NE(popup->getBadge(), nullptr);
    ASSERT_NE(popup->getNumber(), nullptr);
    EXPECT_EQ(compare("level_up.png"), "");

    // The close button collects first: one candy flies, and the profile is not credited again.
    auto* item = dynamic_cast<CCMenuItem*>(childrenOf(popup->getCloseMenu()).front());
    ASSERT_NE(item, nullptr);
    // Runs the button's own action, which collects and then closes, whereas a direct close() would
    // test only the second half.
    item->activate();
    EXPECT_TRUE(popup->isCollected());
    EXPECT_EQ(flights(), 1);
    EXPECT_TRUE(popup->isClosing());
    // A second close during closing must not add anything: one report is expected after the frames
    // that follow.
    popup->close();
    frames(12);
    ASSERT_EQ(screen->closedReports.size(), 1u);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + reward);
    std::vector<std::string> names;
    for (const SentAnalyticsRecord& record : sentRecords)
        names.push_back(record.name);
    // The record names the level below the one reached: level 3 is logged as user level 2, and
    // level 7 in the next test as 6.
    EXPECT_EQ(names, (std::vector<std::string>{"Reach new level any", "Reach user level 2"}));
}

TEST_F(LevelUpTest, ATappedBadgeFliesOnceAndALevelPastTheTableGrantsNothing)
{
    openAt(7);
    untilClosable();
    CCNode* badge = popup->getBadge();
    ASSERT_NE(badge, nullptr);
    // tap() takes window points, while the badge's position is relative to its parent.
    const CCPoint2D at = badge->getParent()->localToWorld(badge->getPosition());
    tap(at.x, at.y);
    EXPECT_TRUE(popup->isCollected());
    EXPECT_EQ(countSound(LevelUpPopup::kCollectSound), 1);
    EXPECT_EQ(flights(), 1);
    // Two more ways to collect after the tap; the number of candies in flight must stay at one.
    popup->collect();
    popup->close();
    EXPECT_EQ(flights(), 1);
    ASSERT_EQ(sentRecords.size(), 2u);
    EXPECT_EQ(sentRecords[1].name, "Reach user level 6");
    frames(40);

    // Taken after the first popup's credit. Creating past at the same level pays once more, while
    // beyond, one level past the table, pays 0, so the final sum may contain the reward of past
    // alone.
    const int candies = profile->getInt(ProfileValueSugar);
    LevelUpPopup* past = LevelUpPopup::create(screen);
    ASSERT_NE(past, nullptr);
    profile->level = ProfileManager::getInstance()->countLevels() + 1;
    LevelUpPopup* beyond = LevelUpPopup::create(screen);
    EXPECT_EQ(beyond->getReward(), 0);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies + past->getReward());
}

// The page's headline is dark ink on the light paper; the reward's badge, at the largest scale it pulses to,
// keeps clear of the letters and the underline, and its "+N" stands on the badge's plain paper.
TEST_F(LevelUpTest, TheHeadlineReadsOnThePageAndTheBadgeKeepsClearOfIt)
{
    openAt(3);
    untilClosable();
    // The headline has no accessor, so its parts are picked out by layout: children anchored at
    // the top left with z-order 0 are letters, and a flat one below 20 points at z-order -2 is the
    // underline. A change to those values in the popup would break the search, which the two
    // ASSERTs below would report.
    std::vector<CCRect2D> letters;
    CCNode* underline = nullptr;
    for (CCNode* child : childrenOf(popup->getRoot()))
        if (child->getAnchorPoint().x == 0 && child->getAnchorPoint().y == 1) {
            if (child->getZOrder() == 0)
                letters.push_back(worldBox(child));
            else if (child->getZOrder() == -2 && child->getContentSize().height < 20)
                underline = child;
        }
    ASSERT_EQ(letters.size(), 5u);
    ASSERT_NE(underline, nullptr);
    // Spans from the first letter to the right end of the last, so it relies on the children being
    // in reading order. A first letter at 300 and a last one at 500 of width 40 give a width of
    // 240. Height and y are those of the first letter.
    CCRect2D headline = letters.front();
    headline.size.width = letters.back().origin.x + letters.back().size.width - headline.origin.x;
    CCNode* badge = popup->getBadge();
    ASSERT_NE(badge, nullptr);
    // The badge is a disc: its distance from each box, at the largest scale it pulses to.
    const CCRect2D largest = worldBox(badge, 1.0f + 1.0f / 5.5f);
    const CCPoint2D centre(largest.origin.x + largest.size.width / 2, largest.origin.y + largest.size.height / 2);
    // Distance from the disc's centre to the nearest point of the box, compared with the radius;
    // an axis on which the centre lies within the box adds 0. For a box from x 100 to 140 and a
    // centre at 200, dx is 60. With dy 80 the distance is 100, which clears a radius of 90.
    auto clearOf = [&](const CCRect2D& box) {
        const float dx = std::max({box.origin.x - centre.x, 0.0f, centre.x - box.origin.x - box.size.width});
        const float dy = std::max({box.origin.y - centre.y, 0.0f, centre.y - box.origin.y - box.size.height});
        return std::sqrt(dx * dx + dy * dy) > largest.size.width / 2;
    };
    for (const CCRect2D& letter : letters)
        EXPECT_TRUE(clearOf(letter)) << "the letter at " << letter.origin.x;
    EXPECT_TRUE(clearOf(worldBox(underline)));
    EXPECT_GT(headline.origin.y, worldBox(underline).origin.y) << "the letters stand on their underline";

    frame();
    const std::vector<uint8_t> rgba = s_gl->readPixels();
    const det::test::Rgba ink{40, 34, 30, 255};
    // The absolute count shows that the letters are drawn in dark ink. The comparison after it
    // allows fewer than half as many near-white pixels in the same box.
    EXPECT_GT(countNear(rgba, kWidth, kHeight, headline, ink, 40), 2500) << "dark letters";
    EXPECT_LT(countNear(rgba, kWidth, kHeight, headline, det::test::Rgba{255, 255, 255, 255}, 12),
              countNear(rgba, kWidth, kHeight, headline, ink, 40) / 2);
    CCNode* amount = nullptr;
    // The amount is found by its type, as the text label among the badge's children.
    for (CCNode* child : childrenOf(badge))
        if (dynamic_cast<CCLabelTTF*>(child))
            amount = child;
    ASSERT_NE(amount, nullptr);
    const CCRect2D label = worldBox(amount);
    EXPECT_GT(countNear(rgba, kWidth, kHeight, label, det::test::Rgba{63, 58, 57, 255}, 40), 25) << "the +N";
    // At least a quarter of the label's box must be paper: more than 300 pixels for a box of 60 by
    // 20.
    EXPECT_GT(countNear(rgba, kWidth, kHeight, label, det::test::Rgba{252, 246, 228, 255}, 16),
              static_cast<int>(label.size.width * label.size.height / 4))
        << "on plain paper";
}

TEST(LevelUpScale, OnlyAnIPadSizedWindowShowsThePageAtFullSize)
{
    // The size itself decides, not the shape: 1024 by 768 is unscaled in both orientations, while
    // 2048 by 1536 has the same proportions and is scaled.
    struct Row {
        float w, h;
        bool scaled;
    } rows[] = {{1024, 768, false}, {768, 1024, false}, {1136, 640, true}, {960, 640, true}, {2048, 1536, true}};
    for (const Row& row : rows)
        EXPECT_EQ(LevelUpPopup::isScaledFor(row.w, row.h), row.scaled) << row.w << "x" << row.h;
}

} // namespace
