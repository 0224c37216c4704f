// The city scene on the demo cases: picking abilities and solving with a block, the judgement and its
// achievements, the city actions on the running scene, the hints table's rows and texts, the hint bubble, and
// the objective text.
#include <gtest/gtest.h>

#include "engine/core/CCTouch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CCScene.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/minigames/city/CityHintInfoFrame.h"
#include "game/minigames/city/CityHintsTable.h"
#include "game/minigames/city/CityMap.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/CityPick.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/city/HintDescriptionNode.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/SuspectCityActions.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/RVKLabelTTF.h"
#include "CityContentTest.h"

using namespace engine;

namespace {

// Event ids in the order they were posted. The order matters as well as the counts, because one
// test compares the positions of two ids. SetUp() clears the list, and open() clears it again once
// the start dialogue is read.
std::vector<int> g_ids;

// Keeps the id and not the event, so nothing here depends on how long the bus keeps an event
// alive.
void observe(const MinigameEvent& event)
{
    g_ids.push_back(event.getId());
}

// Counts since the last clear of g_ids, so a test that wants the effect of a single tap clears the
// list just before it.
int countPosted(int id)
{
    return static_cast<int>(std::count(g_ids.begin(), g_ids.end(), id));
}

constexpr int kSolveAbility = 33;

// Runs a real city scene on a stage and drives it through the event bus, the way the ability bar
// and the map would. A test calls open(), posts events or calls the scene, lets time pass with
// frames(), then reads the scene, the shared Case and the recorded ids. Cases, tasks and the
// managers are shared between tests, so whatever a test changes there has to be put back.
class CitySceneTest : public CityContentTest {
protected:
    // The height of 768 is used again further down: the bubble tests take it as the top edge of
    // the screen and the tutorial test flips touch coordinates with it.
    static void SetUpTestSuite() { openContent(1024, 768); }

    void SetUp() override
    {
        CityContentTest::SetUp();
        stageScene = stage();
        g_ids.clear();
        // Installed last, after the base set-up and the clear, so the events of setting up are not
        // counted.
        MinigameEventBus::setPostObserver(observe);
    }
    void TearDown() override
    {
        // Taken off before the rest of the clean-up, so events posted while things are being reset
        // are not recorded.
        MinigameEventBus::setPostObserver(nullptr);
        ActionManager::getInstance()->cancelQueue();
        TutorialManager::sharedManager()->reset();
        // The cases are looked up by id and outlive the test, so solved and failed flags would
        // leak into the next one. Case 6 is not opened here; its solved flag decides whether the
        // buyback is offered. A test that alters another case must add it to this list or restore
        // it itself.
        for (int id : {6, 10, 61, 92}) {
            Case* c = Case::getCase(id);
            c->solved = false;
            c->setFailed(false);
            // A case may have no city map, and then there is no run to reset.
            if (c->getCityMapDefinition())
                c->getCityMapDefinition()->resetRun();
        }
        CityContentTest::TearDown();
    }

    // Puts the footprints into resource 3 before the scene is created, so the scene starts with
    // that amount. The checks are EXPECT and not ASSERT because ASSERT needs a function returning
    // void; callers therefore test the returned pointer themselves.
    CityScene* open(int caseId, int footprints = 10)
    {
        Case* c = Case::getCase(caseId);
        EXPECT_NE(c, nullptr);
        c->setResource(3, footprints);
        CityScene* city = CityScene::create(c);
        EXPECT_NE(city, nullptr);
        if (city)
            stageScene->addChild(city);
        frames(2);
        readDialogues(city);  // the start dialogue ends
        // From here the recorded ids and sounds cover only what the test does, not the opening of
        // the scene or its dialogue.
        g_ids.clear();
        sounds.clear();
        return city;
    }
    // Taps through every dialogue the scene opens, one after another, until none is open.
    void readDialogues(CityScene* city)
    {
        // The limit of 20 taps stops a dialogue that keeps reopening from hanging the test. A null
        // city skips the loop.
        for (int taps = 0; city && city->getDialogFrame() && taps < 20; ++taps) {
            city->advanceDialogue();
            frames(2);
        }
    }
    // Scans column by column and returns the first target, or null if the map has none. Repeated
    // calls give the same block while the flags stay as they are, so tests call it again instead
    // of keeping the pointer.
    static CityBlock* target(CityScene* city)
    {
        CityMap* map = city->getMap();
        for (int x = 0; x < map->getMapWidth(); ++x)
            for (int y = 0; y < map->getMapHeight(); ++y)
                if (map->blockAt(x, y)->isTarget)
                    return map->blockAt(x, y);
        return nullptr;
    }
    // Falls back to the neighbour when the corner is the target, which needs a map where the two
    // blocks are not both targets.
    static CityBlock* notTarget(CityScene* city) { return city->getMap()->blockAt(0, 0)->isTarget ? city->getMap()->blockAt(1, 0) : city->getMap()->blockAt(0, 0); }
    // Selects the solve ability, picks the block and lets the solution, the judgement and a dialogue play.
    void solveWith(CityScene* city, CityBlock* block)
    {
        Ability* solve = Ability::findById(kSolveAbility);
        ASSERT_NE(solve, nullptr);
        MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(solve)));
        // The mode and the kind are checked before the block is sent, because a block selected
        // outside a pick is ignored and the failure would otherwise show up only later, as a
        // missing card. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_EQ(city->getMap()->getMode(), CityMapModeSolvePick);
        ASSERT_EQ(city->getPickTargetKind(), 12);
        MinigameEventBus::post(new MinigameEventCityBlockSelected(new EventData<CityBlock*>(block)));
        frames(30);
        // The verdict card comes up after the focus, turns, and closes on a tap.
        auto* verdict = dynamic_cast<FinalSolutionPopup*>(city->getCurrentPopup());
        ASSERT_NE(verdict, nullptr);
        // Compared with the block's own flag, so the same helper serves right and wrong blocks.
        EXPECT_EQ(verdict->isCorrect(), block->isTarget);
        EXPECT_EQ(countPosted(kAchievementCitySolved), 0) << "nothing before the card is read";
        // Long enough for the card to finish turning. The tap is sent only once isTurned() holds,
        // since that is the state in which it closes the card.
        frames(120);
        ASSERT_TRUE(verdict->isTurned());
        verdict->touchBegan(nullptr, nullptr);
        frames(2);
        // Asks only that this card is gone and not that no popup is open, because another one may
        // follow it.
        EXPECT_NE(city->getCurrentPopup(), verdict);
        readDialogues(city);
    }

    CCScene* stageScene = nullptr;
};

} // namespace

// ---- solving ----

TEST_F(CitySceneTest, TheTargetSolvesTheStepAndWithoutABoughtHintEarnsBothAchievements)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    ASSERT_FALSE(city->getTasks().empty());
    CityBlock* block = target(city);
    ASSERT_NE(block, nullptr);
    solveWith(city, block);
    EXPECT_EQ(city->getSolvedBlock(), block);
    EXPECT_TRUE(city->getTasks().front()->done);
    EXPECT_TRUE(Case::getCase(92)->isMinigameCompleted(1));
    EXPECT_EQ(countPosted(kAchievementCitySolved), 1);
    EXPECT_EQ(countPosted(kAchievementCitySolvedWithoutHint), 1);
    const auto solved = std::find(g_ids.begin(), g_ids.end(), kAchievementCitySolved);
    // Both iterators point into the same list, so the smaller one was posted first. Had the first
    // achievement been missing, find would return the end and the check would fail. The 92 in the
    // message belongs to the second achievement, not to case 92.
    EXPECT_LT(solved, std::find(g_ids.begin(), g_ids.end(), kAchievementCitySolvedWithoutHint)) << "86 before 92";
    EXPECT_EQ(city->getLastDialogSection(), "CitySuccess");
    // Step 8 is also where a wrong block and a newspaper case end, so it shows only that the
    // judgement ran to its end. The dialogue section and the case's flags tell the outcomes apart.
    EXPECT_EQ(city->getCurrentEndStep(), 8);
    EXPECT_FALSE(Case::getCase(92)->failed);
    EXPECT_EQ(city->getPickState(), 0) << "the pick is over";
    EXPECT_EQ(city->getMap()->getMode(), CityMapModeNone);
}

TEST_F(CitySceneTest, ABoughtHintLeavesOnlyTheSolvedAchievement)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    Hint* hint = Case::getCase(92)->getCityMapDefinition()->getHints().front();
    city->getHintsTable()->buyOrActivate(hint);
    // Makes sure the purchase went through. Without it, a hint that could not be paid for would
    // make the achievement count below fail for an unrelated reason.
    ASSERT_TRUE(hint->boughtThisRun);
    solveWith(city, target(city));
    EXPECT_EQ(countPosted(kAchievementCitySolved), 1);
    EXPECT_EQ(countPosted(kAchievementCitySolvedWithoutHint), 0);
}

TEST_F(CitySceneTest, AWrongBlockFailsTheCaseOrOffersTheBuybackOnceCaseSixIsSolved)
{
    // One pass with case 6 unsolved and one with it solved. TearDown() sets the flag back.
    for (const bool sixSolved : {false, true}) {
        SCOPED_TRACE(sixSolved);
        Case::getCase(6)->solved = sixSolved;
        CityScene* city = open(92);
        ASSERT_NE(city, nullptr);
        solveWith(city, notTarget(city));
        EXPECT_FALSE(city->getTasks().front()->done) << "the first task stays open";
        EXPECT_FALSE(Case::getCase(92)->isMinigameCompleted(1));
        EXPECT_EQ(countPosted(kAchievementCitySolved), 0) << "no achievement for a wrong block";
        EXPECT_EQ(countPosted(kAchievementCitySolvedWithoutHint), 0);
        EXPECT_TRUE(Case::getCase(92)->failed);
        if (sixSolved) {
            EXPECT_NE(city->findChildByTag(MinigameScene::kBuybackPopupTag), nullptr);
        } else {
            EXPECT_EQ(city->getLastDialogSection(), "CityFail");
            EXPECT_EQ(city->getCurrentEndStep(), 8);
            // With case 6 unsolved no buyback is offered, so the failure is final. The other
            // branch checks only for the popup, found by its tag.
            EXPECT_TRUE(city->doesFailureStand());
        }
        // Takes the scene off the stage so the next pass opens its own without this one beside it.
        city->removeFromParent(true);
    }
}

TEST_F(CitySceneTest, ANewspaperCaseSkipsTheSuccessDialogue)
{
    CityScene* city = open(61);
    ASSERT_NE(city, nullptr);
    solveWith(city, target(city));
    EXPECT_EQ(city->getLastDialogSection(), "");
    EXPECT_EQ(city->getCurrentEndStep(), 8);
    EXPECT_TRUE(Case::getCase(61)->isMinigameCompleted(1));
}

TEST_F(CitySceneTest, AStepWithoutATaskEndsFailedInsteadOfStickingOnTheMap)
{
    // The step's tasks moved to another minigame for the test.
    std::vector<Task*> moved = TaskManager::getInstance()->getCaseTasks(92, MinigameTypeCity);
    // The tasks are the manager's own objects, so the change is visible to whoever asks for the
    // case's tasks. It must happen before open(), where the scene collects them.
    for (Task* task : moved)
        task->minigameType = MinigameTypeBoard;
    CityScene* city = open(92);
    // Restored at once, before the first ASSERT can leave the test, or later tests would find case
    // 92 without city tasks. The scene keeps its empty list, as the check below shows, so
    // restoring here does not spoil the test.
    for (Task* task : moved)
        task->minigameType = MinigameTypeCity;
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(city->getTasks().empty());
    // Goes straight to the solution, without a pick. The right block is passed on purpose: with no
    // task to complete, even that has to end as a failure.
    city->showFinalSolution(target(city));
    frames(2);
    readDialogues(city);
    EXPECT_TRUE(Case::getCase(92)->failed);
    EXPECT_EQ(city->getLastDialogSection(), "CityFail");
    EXPECT_EQ(city->getCurrentEndStep(), 8);
    EXPECT_EQ(countPosted(kAchievementCitySolved), 0);
}

TEST_F(CitySceneTest, ThePhotoTerrainShowsThePhotoCellAndOtherwiseTheBuildingsTile)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    CityBlock* block = city->getMap()->blockAt(2, 2);
    CCSprite* plain = city->makeSolutionPhoto(block);
    ASSERT_NE(plain, nullptr);
    // Without the photo terrain the solution uses the same texture as the map's own picture of
    // that block.
    EXPECT_EQ(plain->getTexture(), city->getMap()->makeBlockPhoto(2, 2)->getTexture());
    block->addTerrain(CityScene::kPhotoTerrain);
    CCSprite* photo = city->makeSolutionPhoto(block);
    ASSERT_NE(photo, nullptr);
    const CCRect2D rect = photo->getTextureRect();
    // Photo 126 on a sheet 1024 wide with cells of 128 by 96, so eight to a row. 126 * 128 is
    // 16128; the remainder by 1024 gives x = 768, column 6. The whole division gives row 15, so y
    // = 15 * 96 = 1440. The division must stay an integer one, or y would fall between two rows.
    EXPECT_EQ(rect.origin.x, (126 * 128) % 1024);
    EXPECT_EQ(rect.origin.y, (126 * 128 / 1024) * 96);

    // Takes the terrain added above off again, so the block is not left showing the photo.
    block->terrainIds.pop_back();
}

// ---- picking ----

TEST_F(CitySceneTest, PickModesFollowTheTargetKindAndANewAbilityReplacesTheWaitingOne)
{
    CityScene* city = open(10);
    ASSERT_NE(city, nullptr);
    struct Row { int ability, kind, mode; };
    // 127: search a block (kind 6), 147: check a place (kind 11), 33: solve (kind 12).
    const Row rows[] = {{127, 6, CityMapModeSearchPick}, {147, 11, CityMapModePlacePick},
                        {kSolveAbility, 12, CityMapModeSolvePick}};
    std::vector<Hint*> hints = Case::getCase(10)->getCityMapDefinition()->getHints();
    // Nothing is cancelled between the rows, so from the second row on, each ability arrives while
    // the one before it is still waiting and has to replace it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ability);
        Ability* ability = Ability::findById(row.ability);
        ASSERT_NE(ability, nullptr);
        ASSERT_EQ(ability->getAction(0)->getTargetKind(), row.kind);
        hints[7]->owned = true;
        // Activating a hint that is already active turns it off. The same event can be sent in
        // each pass only because selecting the ability has emptied the active hints in the pass
        // before.
        MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hints[7])));
        // Guards the last check of the loop, which would prove nothing if no hint had been active.
        ASSERT_FALSE(city->getActiveHints().empty());
        MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(ability)));
        EXPECT_EQ(city->getSelectedAbility(), ability);
        EXPECT_EQ(city->getPickState(), 1);
        EXPECT_EQ(city->getPickTargetKind(), row.kind);
        EXPECT_EQ(city->getMap()->getMode(), row.mode);
        EXPECT_TRUE(city->getActiveHints().empty()) << "selecting clears the active hints";
    }
    city->cancelAbilitySelection();
    EXPECT_EQ(city->getSelectedAbility(), nullptr);
    EXPECT_EQ(city->getPickState(), 0);
    EXPECT_EQ(city->getMap()->getMode(), CityMapModeNone);
    MinigameEventBus::post(new MinigameEventCityBlockSelected(new EventData<CityBlock*>(city->getMap()->blockAt(1, 1))));
    EXPECT_EQ(countPosted(kEventAbilityActivated), 0) << "a block outside a pick is ignored";
}

TEST_F(CitySceneTest, ASearchPickRevealsThePickedBlockForFree)
{
    // Opened with no footprints, so the reveal can only come from the ability. The resource still
    // being 0 afterwards shows that nothing was charged.
    CityScene* city = open(92, 0);
    ASSERT_NE(city, nullptr);
    Ability* search = Ability::findById(127);
    ASSERT_NE(search, nullptr);
    search->setQuantity(1);
    CityBlock* block = city->getMap()->blockAt(5, 5);
    ASSERT_FALSE(block->revealed);
    MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(search)));
    MinigameEventBus::post(new MinigameEventCityBlockSelected(new EventData<CityBlock*>(block)));
    // Gives the activated ability time to carry out its search before the block is looked at.
    frames(40);
    EXPECT_TRUE(block->revealed);
    EXPECT_EQ(Case::getCase(92)->getResource(3), 0);
    EXPECT_EQ(countPosted(kEventAbilityActivated), 1);
}

TEST_F(CitySceneTest, AnAbilityWaitingForAHintTakesATapOnAUsableHintRow)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    Ability* icons = Ability::findById(126);
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->getAction(0)->getTargetKind(), 5);
    icons->setQuantity(1);
    CityHintsTable* table = city->getHintsTable();
    // Row 0 is the objective, so row 1 is the first hint.
    Hint* hint = table->hintAtRow(1);
    MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(icons)));
    // The hint is not bought yet, so this tap buys it and leaves the ability waiting. The second
    // tap finds a usable hint and completes the pick.
    table->onCellTouched(1);
    EXPECT_TRUE(hint->boughtThisRun) << "an unusable hint is bought as usual, not picked";
    EXPECT_EQ(countPosted(kEventAbilityActivated), 0);
    EXPECT_EQ(city->getSelectedAbility(), icons);
    // Cleared between the taps so that the counts below belong to the second one alone.
    g_ids.clear();
    table->onCellTouched(1);
    EXPECT_EQ(countPosted(kEventAbilityActivated), 1);
    EXPECT_EQ(countPosted(kEventHintActivated), 0) << "the pick does not activate the hint";
    EXPECT_EQ(city->getSelectedAbility(), nullptr);
}

// ---- the city actions ----

TEST_F(CitySceneTest, CityActionsActOnTheRunningSceneAndRefuseWithoutOne)
{
    SetCountHintsVisibleAction visible;
    visible.setNumericParam(1);
    CitySearchDiscount discount;
    discount.setNumericParam(1);
    IncreaseMaxSelectableHints more;
    more.setNumericParam(2);
    SearchRandomCityBlockAction random;
    random.setNumericParam(3);
    CityHintDiscountAction hintDiscount;
    hintDiscount.setNumericParam(2);
    hintDiscount.setNumericParam(1);
    EXPECT_FALSE(random.canExecute()) << "no city runs";
    // Has no result to check; the point is that the action returns quietly when no city is
    // running.
    visible.execute();  // nothing to act on

    CityScene* city = open(10);
    ASSERT_NE(city, nullptr);
    visible.execute();
    discount.execute();
    more.execute();
    hintDiscount.execute();
    EnableShowingIconsForHiddenCityHintsAction icons;
    icons.execute();
    EXPECT_TRUE(city->areExtraHintsVisible());
    EXPECT_EQ(city->getSearchDiscount(), 1);
    // The parameter was 2 and the limit ends at 3, so the action adds to the limit instead of
    // replacing it.
    EXPECT_EQ(city->getMaxActiveHints(), 3);
    EXPECT_TRUE(city->areHiddenHintIconsShown());
    // Read just before the random search, because the check compares with this number less the 3
    // blocks asked for. The map must have at least 3 unsearched blocks left.
    const int hidden = city->countUnsearchedBlocks();
    ASSERT_TRUE(random.canExecute());
    random.execute();
    frames(40);
    EXPECT_EQ(city->countUnsearchedBlocks(), hidden - 3);

    RevealIconsNextToTerrainAction unset;
    // A city is running by now, so the refusal comes from the missing terrain and not from the
    // missing scene.
    EXPECT_FALSE(unset.canExecute()) << "a terrain must be given";
}

TEST_F(CitySceneTest, CheckingAPlaceMarksItWithTheVerdictAndTheDetectivesVoice)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    CityHintCheckIfPlace check;
    // The target is handed to the action directly, so no ability is selected and no pick event is
    // needed.
    check.setPickedTarget(CityPick::create(target(city)));
    check.execute();
    EXPECT_TRUE(target(city)->checkedAsPlace);
    ASSERT_FALSE(sounds.empty());
    // The last sound is the verdict: 126 for the target and 128 for another block. These are sound
    // ids and have nothing to do with ability 126.
    EXPECT_EQ(sounds.back(), 126) << "no profile: the female voice";
    check.setPickedTarget(CityPick::create(notTarget(city)));
    check.execute();
    EXPECT_EQ(sounds.back(), 128);
    EXPECT_TRUE(notTarget(city)->checkedAsPlace);
}

// ---- the hints table and the bubble ----

TEST_F(CitySceneTest, CountRowsAndThePlaceholderSwapWithTheExtraHintsFlag)
{
    CityScene* city = open(10);
    ASSERT_NE(city, nullptr);
    CityHintsTable* table = city->getHintsTable();
    ASSERT_NE(table, nullptr);
    const std::vector<Hint*> hints = Case::getCase(10)->getCityMapDefinition()->getHints();
    // The extra row is the objective in row 0, so hint i stands in row i + 1.
    EXPECT_EQ(table->numberOfCells(table->getTable()), hints.size() + 1);
    // Stays -1 when the kind is not found. Real hint rows start at 1, so the checks for more than
    // 0 catch a missing kind.
    int countRow = -1, placeholderRow = -1;
    for (size_t i = 0; i < hints.size(); ++i) {
        if (hints[i]->kind == HintKindCount)
            countRow = static_cast<int>(i) + 1;
        if (hints[i]->kind == HintKindPlaceholder)
            placeholderRow = static_cast<int>(i) + 1;
    }
    ASSERT_GT(countRow, 0);
    ASSERT_GT(placeholderRow, 0);
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        city->setExtraHintsVisible(extra);
        // A hidden row keeps its place and gets height 0, so row numbers do not shift when the
        // flag changes. One of the two rows is 64 high while the other is 0.
        EXPECT_EQ(table->cellSizeAt(table->getTable(), countRow).height, extra ? 64 : 0);
        EXPECT_EQ(table->cellSizeAt(table->getTable(), placeholderRow).height, extra ? 0 : 64);
        EXPECT_EQ(table->cellSizeAt(table->getTable(), 1).height, 64);
        auto* cell = dynamic_cast<CityHintsTableCell*>(table->cellAtIndex(table->getTable(), placeholderRow));
        ASSERT_NE(cell, nullptr);
        // The hidden placeholder still gets a cell, but one without a description, so code reading
        // a cell must be ready for null.
        EXPECT_EQ(cell->getDescription() != nullptr, !extra);
        if (!extra) {
            EXPECT_EQ(cell->getDescription()->getLabel()->getString(),
                      StringDatabase::getInstance()->getText("CITY_COND_MORE"));
        }
    }
    // Map 2 has no count hint: one row more than hints, none hidden.
    CityScene* plain = open(92);
    ASSERT_NE(plain, nullptr);
    CityHintsTable* other = plain->getHintsTable();
    const size_t count = Case::getCase(92)->getCityMapDefinition()->getHints().size();
    EXPECT_EQ(other->numberOfCells(other->getTable()), count + 1);
    for (uint32_t row = 0; row <= count; ++row)
        EXPECT_EQ(other->cellSizeAt(other->getTable(), row).height, 64);
}

TEST_F(CitySceneTest, ConditionTextsByTypeAndDistance)
{
    auto text = [](const char* key) { return StringDatabase::getInstance()->getText(key); };
    struct Row { int type, n; std::string expected; };
    // Distance 0 is the special case: types 0, 1 and 5 switch to a single text of their own, while
    // 2, 4 and 6 print the 0 between their two parts. Type 0 at distance 2 gives its first part, "
    // 2 " and its second part. Type 7 has no texts and gets the fallback.
    const Row rows[] = {
        {0, 2, text("CITY_COND0_1") + " 2 " + text("CITY_COND0_2")}, {0, 0, text("CITY_COND0_1A")},
        {1, 1, text("CITY_COND1_1") + " 1 " + text("CITY_COND1_2")}, {1, 0, text("CITY_COND1_1A")},
        {2, 0, text("CITY_COND2_1") + " 0 " + text("CITY_COND2_2")}, {3, 2, text("CITY_COND3_1") + " 2 " + text("CITY_COND3_2")},
        {4, 0, text("CITY_COND4_1") + " 0 " + text("CITY_COND4_2")}, {5, 0, text("CITY_COND5_1A")},
        {5, 3, text("CITY_COND5_1") + " 3 " + text("CITY_COND5_2")}, {6, 0, text("CITY_COND6_1") + " 0 " + text("CITY_COND6_2")},
        {7, 1, "~no hint text~"}};
    for (const Row& row : rows) {
        // Puts type and distance in one number for the failure message: 53 is type 5 at distance
        // 3.
        SCOPED_TRACE(row.type * 10 + row.n);
        Hint hint;
        hint.conditionType = row.type;
        hint.distance = row.n;
        EXPECT_EQ(HintDescriptionNode::conditionText(hint), row.expected);
    }
    Hint more;
    // The kind is looked at before the condition type, so the placeholder's text needs neither a
    // type nor a distance.
    more.kind = HintKindPlaceholder;
    EXPECT_EQ(HintDescriptionNode::conditionText(more), text("CITY_COND_MORE"));
    Hint count;
    count.kind = HintKindCount;
    count.featureId = 502;
    EXPECT_EQ(HintDescriptionNode::conditionText(count), "~no hint text~") << "no city runs";
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    // The same hint as above now has a text, because the number of tiles is counted on the running
    // city's map.
    EXPECT_EQ(HintDescriptionNode::conditionText(count),
              text("CITY_COND99") + " " + std::to_string(city->countFeatureTiles(502)) + " x");
    Hint other;
    other.kind = 9;
    EXPECT_EQ(HintDescriptionNode::conditionText(other), "~no hint text~");
}

TEST_F(CitySceneTest, IconsComeFromTheSheetBelow500AndFromFramesAbove)
{
    float shift = 0;
    struct Row { int feature; float x, y; };
    // Eight cells of 128 by 96 to a row of the sheet: feature 7 is the last of the first row, 7 *
    // 128 = 896, and feature 9 is the second of the next row, at 128 and 96.
    for (const Row& row : {Row{7, 896, 0}, Row{9, 128, 96}}) {
        CCSprite* icon = HintDescriptionNode::makeIcon(row.feature, shift);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTextureRect().origin.x, row.x);
        EXPECT_EQ(icon->getTextureRect().origin.y, row.y);
        EXPECT_GT(shift, 0);
    }
    CCSprite* frameIcon = HintDescriptionNode::makeIcon(504, shift);
    ASSERT_NE(frameIcon, nullptr);
    EXPECT_TRUE(frameIcon->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame("504.png")));
    // The shift still held a positive value from the sheet icons, so 0 shows that makeIcon()
    // writes it for frame icons too.
    EXPECT_EQ(shift, 0);
}

TEST_F(CitySceneTest, AnUnaffordableHintShowsAGreyPriceAndATapDoesNothing)
{
    CityScene* city = open(92, 0);
    ASSERT_NE(city, nullptr);
    CityHintsTable* table = city->getHintsTable();
    Hint* hint = table->hintAtRow(1);
    ASSERT_NE(hint, nullptr);
    // A free hint could be afforded with no footprints, and the grey price would then not be
    // tested.
    ASSERT_GT(hint->price, 0);
    auto* cell = dynamic_cast<CityHintsTableCell*>(table->cellAtIndex(table->getTable(), 1));
    ASSERT_NE(cell, nullptr);
    HintDescriptionNode* row = cell->getDescription();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isPriceGrey());
    EXPECT_EQ(row->getLabel()->getString(), StringDatabase::getInstance()->getText("CITY_HINT"));
    ASSERT_NE(row->getPriceLabel(), nullptr);
    EXPECT_EQ(row->getPriceLabel()->getString(), std::to_string(hint->price));
    ASSERT_NE(row->getPriceImage(), nullptr);
    const float figureRight = row->getPriceLabel()->getPositionX();
    // Takes both positions as right edges, which holds while label and picture are anchored on the
    // right. With the picture at 300, 40 wide and scaled by 0.5, its left edge is 280, so the
    // figure may reach 276 at most.
    const float pictureLeft = row->getPriceImage()->getPositionX() -
                              row->getPriceImage()->getContentSize().width * row->getPriceImage()->getScaleX();
    EXPECT_LE(figureRight + 4, pictureLeft) << "the price stands clear of its picture";
    table->onCellTouched(1);
    EXPECT_FALSE(hint->boughtThisRun);
    EXPECT_EQ(countPosted(kEventHintBought), 0);

    // The table stays open while the footprints change, so the next tap must look at the current
    // amount and not at the one it was drawn with.
    Case::getCase(92)->setResource(3, 10);
    table->onCellTouched(1);
    EXPECT_TRUE(hint->boughtThisRun);
    table->onCellTouched(0);  // the objective row
    // The hint is bought by now, so a tap on its row would normally activate it. With the row
    // locked, the count of 0 shows that the lock works.
    table->setCellTouchable(1, false);
    table->onCellTouched(1);
    EXPECT_EQ(countPosted(kEventHintActivated), 0) << "an untouchable row ignores the tap";
}

TEST_F(CitySceneTest, ALabelTooWideForItsRowShrinksButNeverToNothing)
{
    Hint hint;
    hint.owned = true;
    hint.conditionType = 3;
    hint.distance = 2;
    hint.featureId = 7;
    // 400 leaves ample room, while 30 leaves little or none beside the icon. A scale taken simply
    // from the remaining width could then drop to zero or below, which the checks rule out.
    for (const float width : {400.0f, 30.0f}) {
        SCOPED_TRACE(width);
        HintDescriptionNode* row = HintDescriptionNode::create(&hint, Case::getCase(92), 1, nullptr, width);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getIcon(), nullptr);
        EXPECT_GT(row->getLabel()->getScale(), 0.0f);
        EXPECT_LE(row->getLabel()->getScale(), 1.0f);
    }
}

TEST_F(CitySceneTest, ThePriceImageIsThePiecesMediumPicture)
{
    Case* c = Case::getCase(92);
    const std::string name = HintDescriptionNode::priceImageName(c, 3);
    // Ends the test on an empty name, where size() - 4 would wrap round and substr() would throw.
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.find("_medium"), std::string::npos);
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_EQ(HintDescriptionNode::priceImageName(c, 999), "") << "no piece: no image";
    EXPECT_EQ(HintDescriptionNode::priceImageName(nullptr, 3), "");
}

TEST_F(CitySceneTest, TheBubbleShowsTheObjectiveAndTheAppliedHint)
{
    CityScene* city = open(92);
    ASSERT_NE(city, nullptr);
    EXPECT_FALSE(city->getObjectiveText().empty());
    CityHintInfoFrame* bubble = city->getHintBubble();
    ASSERT_NE(bubble, nullptr);
    // The bubble shows the objective without its last character, so the two texts are not equal as
    // they stand.
    EXPECT_EQ(bubble->getTitleLabel()->getString(), dropLastCharacter(city->getObjectiveText()));
    EXPECT_GT(bubble->getPositionY(), 768) << "above the screen until a hint is applied";
    Hint* hint = Case::getCase(92)->getCityMapDefinition()->getHints()[1];
    // Marked as bought directly, which makes the hint usable without going through the table or
    // paying.
    hint->boughtThisRun = true;
    MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
    frames(20);
    EXPECT_EQ(bubble->getHint(), hint);
    EXPECT_LE(bubble->getPositionY(), 768);
    EXPECT_EQ(bubble->getDescription()->getLabel()->getString(), HintDescriptionNode::conditionText(*hint));
    // The same event a second time takes the hint off again.
    MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
    frames(20);
    EXPECT_GT(bubble->getPositionY(), 768) << "the last active hint gone, the bubble hides";
}

// ---- set-up and the tutorial ----

TEST_F(CitySceneTest, TheTutorialCaseWalksItsFirstStepsOnTheStepStatuses)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    // The manager is shared, so the steps are loaded afresh and the progress reset before the
    // scene opens; otherwise the first step would depend on which tests ran earlier.
    tutorial->unloadSteps();
    tutorial->loadSteps();
    tutorial->reset();
    CityScene* city = open(CityScene::kTutorialCaseId);
    ASSERT_NE(city, nullptr);
    // Step 301 waits for its note: the note, the arrow and the window over the hints table stand over the map.
    EXPECT_EQ(tutorial->currentStep, 301);
    auto* note = dynamic_cast<TutorialNote*>(city->findChildByTag(TutorialManager::kNoteTag));
    ASSERT_NE(note, nullptr);
    // The note lies above the arrow and the arrow above the window, so the order 31, 30, 29 has to
    // be kept.
    EXPECT_EQ(note->getZOrder(), 31);
    ASSERT_NE(city->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_EQ(city->findChildByTag(TutorialManager::kPointerTag)->getZOrder(), 30);
    ASSERT_NE(city->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    EXPECT_EQ(city->findChildByTag(TutorialManager::kWindowsTag)->getZOrder(), 29);
    frames(30);
    auto* touch = new CCTouch();
    const CCPoint2D centre = city->localToWorld(note->getPosition());
    // World y counts from the bottom and a touch point from the top, hence the flip: a note
    // centred at y 300 is touched at 468.
    touch->setTouchPoint(0, centre.x, 768 - centre.y);
    touch->autorelease();
    EXPECT_TRUE(note->touchBegan(touch, nullptr));
    EXPECT_EQ(tutorial->stepStatus(301), 2);
    EXPECT_EQ(tutorial->currentStep, 302) << "the start dialogue read, the first steps show";
    Case* c = Case::getCase(CityScene::kTutorialCaseId);
    c->setResource(3, 10);
    const std::vector<Hint*> hints = c->getCityMapDefinition()->getHints();
    ASSERT_GE(hints.size(), 3u);
    city->getHintsTable()->buyOrActivate(hints[1]);
    EXPECT_EQ(tutorial->currentStep, 302) << "both hints must be bought";
    // hints[1] stands in row 2. Once bought, its row is locked while the step still waits for
    // hints[2], so a second tap cannot activate it too early.
    EXPECT_FALSE(city->getHintsTable()->isCellTouchable(2));
    city->getHintsTable()->buyOrActivate(hints[2]);
    EXPECT_EQ(tutorial->stepStatus(302), 2);
    EXPECT_EQ(tutorial->currentStep, 303);
    // Already bought, so the same call now activates the hint, which is what step 303 waits for.
    city->getHintsTable()->buyOrActivate(hints[1]);  // activates
    EXPECT_EQ(tutorial->stepStatus(303), 2);
    EXPECT_EQ(tutorial->currentStep, 304);
    // The purchases were made on the case's shared map definition, so the run is reset here by the
    // test itself.
    c->getCityMapDefinition()->resetRun();
}

// The texts are UTF-8, where one character can take several bytes: ą has two and 探 three. Cutting
// a single byte would leave a broken character at the end. An empty text stays empty, and a space
// before the dropped character is kept.
TEST(CityText, DroppingTheLastCharacterTakesAWholeCharacter)
{
    EXPECT_EQ(dropLastCharacter(""), "");
    EXPECT_EQ(dropLastCharacter("."), "");
    EXPECT_EQ(dropLastCharacter("Find it."), "Find it");
    EXPECT_EQ(dropLastCharacter("Znajdź ą"), "Znajdź ");
    EXPECT_EQ(dropLastCharacter("侦探"), "侦");
}
