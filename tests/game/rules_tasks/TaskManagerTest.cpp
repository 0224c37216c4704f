// Tasks and challenges: the "tasks" worksheet, task progress and restarts, the challenge pool and its offers,
// the bus events and the save element.
#include "tests/game/rules_tasks/RulesFixture.h"

#include "engine/core/CCRandom.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/rules/TaskManager.h"
#include "tests/game/foundation/WorkbookFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <numeric>

using namespace rules_test;

namespace {

// Defaults describe a task with neither challenge level nor case, so a test names only the leading
// fields it cares about: row({9, 1}) is a level 1 challenge with type 1, target 1 and count 5.
struct TaskRow {
    int id;
    int level = -1;  // challenge level
    int type = 1;
    int target = 1;
    int count = 5;
    int minigame = 0;
    int caseId = -1;
    int taskLevel = -1;
};

// The cell order is the column order the loader expects: id, text key, challenge level, type,
// target id, target count, minigame type, case id, task level, reward amount, reward currency. The
// reward is fixed at 5 of currency 1.
RowSpec row(const TaskRow& t)
{
    const std::string key = "TASK_" + std::to_string(t.id);
    // The key may go out of scope here because CellSpec copies the text into its own string.
    return {t.id, key.c_str(), t.level, t.type, t.target, t.count, t.minigame, t.caseId, t.taskLevel, 5, 1};
}

std::vector<int> ids(const std::vector<Task*>& tasks)
{
    std::vector<int> out;
    for (const Task* task : tasks)
        out.push_back(task->id);
    return out;
}

// The manager is a singleton, and the completed-task counter, profile provider, workbook text and
// random generator are shared as well. Each test therefore starts by resetting what an earlier one
// could have left, and the fixed seed makes the shuffles repeatable.
class TaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentProfileProvider(nullptr);
        manager->clearDefinitions();
        completedCaseTaskCount = 0;
        engine::ccRandomSeed(7);
    }
    // A provider set by a test can capture a profile local to that test's body, so it must be
    // removed before another test runs.
    void TearDown() override
    {
        manager->clearDefinitions();
        setCurrentProfileProvider(nullptr);
        resetDefinitionsWorkbook();
    }

    // The text has to be set first, since loadDefinitions reads the current workbook. Nothing is
    // cleared here: a test that loads a second time calls clearDefinitions itself.
    void load(const std::vector<RowSpec>& rows)
    {
        setDefinitionsWorkbookText(sheetXml("tasks", rows));
        manager->loadDefinitions();
    }
    // Challenges 1..n of level 1 on the board, then the same number of level 2 from 101.
    void loadChallenges(int perLevel)
    {
        // With perLevel 4 the ids are 1 to 4 and 101 to 104. Up to 100 per level the two ranges
        // cannot overlap.
        std::vector<RowSpec> rows;
        for (int level = 1; level <= 2; ++level)
            for (int i = 1; i <= perLevel; ++i)
                rows.push_back(row({(level - 1) * 100 + i, level}));
        load(rows);
    }
    // Gives null for an id that was not loaded, so tests dereference it only for rows they know
    // were accepted.
    Task* task(int id) { return manager->findTask(id); }

    TaskManager* manager = TaskManager::getInstance();
};

TEST_F(TaskManagerTest, TheContentsTasksReadTheSameFromASpreadsheetApplicationsSave)
{
    // One line per entry of the id map, with the loaded fields joined by bars, so that a mismatch
    // prints as readable text. Progress and flags are left out because they do not come from the
    // sheet.
    auto describe = [this] {
        std::vector<std::string> lines;
        for (const auto& entry : manager->getTasksById()) {
            const Task& t = *entry.second;
            lines.push_back(std::to_string(t.id) + "|" + t.textKey + "|" + std::to_string(t.challengeLevel) + "|" +
                            std::to_string(t.type) + "|" + std::to_string(t.targetId) + "|" +
                            std::to_string(t.targetCount) + "|" + std::to_string(t.minigameType) + "|" +
                            std::to_string(t.caseId) + "|" + std::to_string(t.level) + "|" +
                            std::to_string(t.rewardAmount) + "|" + std::to_string(t.rewardCurrency));
        }
        return lines;
    };
    const std::string content = det::test::readFile(det::test::sourceDir() + "/content/configs.xml");
    setDefinitionsWorkbookText(content);
    manager->loadDefinitions();
    const std::vector<std::string> fromGenerator = describe();
    // Without a minimum size, two loads that both read nothing would compare equal and the test
    // would pass.
    ASSERT_GT(fromGenerator.size(), 10u);
    // The first load must be gone, or its tasks could stand in for ones the second load failed to
    // read.
    manager->clearDefinitions();
    setDefinitionsWorkbookText(foundation_test::appWorkbookXml(foundation_test::sheetsOf(content)));
    manager->loadDefinitions();
    EXPECT_EQ(describe(), fromGenerator);
}

TEST_F(TaskManagerTest, WorksheetRowsAreReadByColumnAndFiledByCaseOrLevel)
{
    // Both rows belong to case 2 and differ in task level, 0 and 2, which is the second key
    // getCaseTasks looks up.
    load({row({1, -1, 1, 3, 20, 0, 2, 0}),
          row({2, -1, 4, 104, 1, 2, 2, 2}),
          row({1001, 1, 1, 1, 15, -1}),          // type 1 on any minigame: the board
          row({1002, 1, 0, -1, 1, -1}),          // type 0 keeps -1
          row({1001, 2, 3, -1, 1, 0}),           // a second row of id 1001
          {7, "TASK_7", 1, 1},                   // short: skipped, the rows after it are still read
          {8, "TASK_8", 1, 3, {"5", "ss:Index=\"6\""}, 0, -1, 0, 2, 1},  // its target id cleared
          {CellSpec(nullptr)},                   // the first cell without data ends the sheet
          row({9, 1})});

    // An assertion rather than an expectation, because task(1) is dereferenced just below.
    ASSERT_EQ(ids(manager->getCaseTasks(2, 0)), (std::vector<int>{1}));
    EXPECT_EQ(ids(manager->getCaseTasks(2, 2)), (std::vector<int>{2}));
    EXPECT_TRUE(manager->getCaseTasks(99, 0).empty());
    const Task* first = task(1);
    EXPECT_EQ(first->textKey, "TASK_1");
    EXPECT_EQ(first->kind, kTaskKindCase);
    EXPECT_EQ(first->challengeLevel, -1);
    EXPECT_EQ(first->targetId, 3);
    // Before any progress the shown remainder equals the target count.
    EXPECT_EQ(first->shownRemaining, 20);
    EXPECT_FALSE(first->done);
    EXPECT_EQ(first->countedKind, -1);
    EXPECT_TRUE(task(2)->done);  // "do not use" holds from the start
    EXPECT_EQ(task(2)->level, 2);

    // The sheet holds -1 here; for a type 1 task it is turned into 0 on loading, whereas the type
    // 0 task below keeps its -1.
    EXPECT_EQ(task(1001)->minigameType, 0);
    EXPECT_EQ(task(1001)->type, 1);  // the first row of an id is the one found
    EXPECT_EQ(task(1002)->minigameType, -1);
    EXPECT_EQ(task(1001)->kind, kTaskKindChallenge);
    EXPECT_EQ(task(1001)->rewardAmount, 5);
    EXPECT_EQ(task(1001)->rewardCurrency, 1);
    EXPECT_EQ(task(7), nullptr);
    // A cell with "ss:Index" takes the column it names; the skipped one reads 0.
    ASSERT_NE(task(8), nullptr);
    // The text "5" names column 6, so column 5, the target id, stays 0 and 5 becomes the target
    // count. The cells after it continue from column 7, which is why the rewards still land in
    // columns 10 and 11.
    EXPECT_EQ(task(8)->targetId, 0);
    EXPECT_EQ(task(8)->targetCount, 5);
    EXPECT_EQ(task(8)->kind, kTaskKindChallenge);
    EXPECT_EQ(task(8)->rewardAmount, 2);
    EXPECT_EQ(task(8)->rewardCurrency, 1);
    EXPECT_EQ(task(9), nullptr);

    // Both rows of 1001 are filed under their levels; only the first is in the id map.
    manager->addChallengeLevel(2);
    // Level 2 holds just the second row of 1001, so the pooled task is a different object from the
    // one findTask returns, recognisable by its type 3.
    ASSERT_EQ(manager->getChallengePool().size(), 1u);
    EXPECT_NE(manager->getChallengePool()[0], task(1001));
    EXPECT_EQ(manager->getChallengePool()[0]->type, 3);
}

TEST_F(TaskManagerTest, ProgressClampsCarriesTheSurplusAndCountsCaseTasks)
{
    // 4 of 5 is not complete; 3 more would make 7, which is clamped to 5. The call that reaches
    // the target returns true and raises the global case counter.
    Task caseTask;
    caseTask.kind = kTaskKindCase;
    caseTask.targetCount = 5;
    EXPECT_FALSE(caseTask.addProgress(4));
    EXPECT_EQ(completedCaseTaskCount, 0);
    EXPECT_TRUE(caseTask.addProgress(3));
    EXPECT_EQ(caseTask.currentCount, 5);
    EXPECT_EQ(completedCaseTaskCount, 1);

    Task carry;
    carry.kind = kTaskKindCase;
    carry.targetCount = 5;
    carry.currentCount = 3;
    // From 3 of 5 the task takes 2 of the 7 offered and leaves 5 in n for the caller to spend
    // elsewhere.
    int n = 7;
    EXPECT_TRUE(carry.addProgressCarry(n));
    EXPECT_EQ(carry.currentCount, 5);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(completedCaseTaskCount, 2);
    // Below the target everything is used up: n drops to 0 and the result is false.
    n = 1;
    carry.currentCount = 0;
    EXPECT_FALSE(carry.addProgressCarry(n));
    EXPECT_EQ(carry.currentCount, 1);
    EXPECT_EQ(n, 0);

    Task challenge;  // completing a challenge is not a case task
    challenge.targetCount = 1;
    EXPECT_TRUE(challenge.addProgress(1));
    EXPECT_EQ(completedCaseTaskCount, 2);
    // For a challenge, setDone(true) also sets finished, and setDone(false) clears only done, so
    // finished records that it was once completed. A case task never gets the finished mark this
    // way, as the last check shows.
    challenge.setDone(true);
    EXPECT_TRUE(challenge.finished);
    challenge.setDone(false);
    EXPECT_FALSE(challenge.done);
    EXPECT_TRUE(challenge.finished);
    caseTask.setDone(true);
    EXPECT_FALSE(caseTask.finished);
}

TEST_F(TaskManagerTest, RestartStartsCaseTasksOverAndKeepsAChallengesProgress)
{
    struct Expect {
        int kind;
        int type;
        bool doneAfter;
        int countAfter;
        bool activeAfter;
    };
    const Expect cases[] = {
        {kTaskKindChallenge, 1, false, 3, true},  // ordinary challenge: keeps everything
        {kTaskKindChallenge, 4, true, 0, true},
        {kTaskKindChallenge, 5, true, 0, true},
        {kTaskKindCase, 1, false, 0, false},
        {kTaskKindCase, 4, true, 0, false},        // done again, or a required "do not use" always fails
        {kTaskKindCase, 5, true, 0, false},
    };
    for (const Expect& c : cases) {
        // Every case starts from the same half-way state, 3 of 9 with 6 shown. done is set to
        // false by hand so that a true afterwards can only come from restart.
        Task t;
        t.kind = c.kind;
        t.type = c.type;
        t.targetCount = 9;
        t.currentCount = 3;
        t.shownRemaining = 6;
        t.active = true;
        t.done = false;
        t.restart();
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
        EXPECT_TRUE(t.inPlay);
        EXPECT_EQ(t.done, c.doneAfter);
        EXPECT_EQ(t.currentCount, c.countAfter);
        EXPECT_EQ(t.active, c.activeAfter);
        // A kept count of 3 goes with the old remainder of 6; a count back at 0 must show the full
        // target of 9.
        EXPECT_EQ(t.shownRemaining, c.countAfter == 3 ? 6 : 9);
    }
}

TEST_F(TaskManagerTest, EnemyMappingsAndPuzzleKinds)
{
    // The puzzle kinds jump from 12 to 18, so they cannot be computed from the index by an offset.
    // Task types and street slots can: enemy 3 has kind 18, task type 8 and slot 4.
    const int kinds[] = {11, 12, 18, 19, 20, 21};
    for (int enemy = 1; enemy <= 6; ++enemy) {
        const int kind = kinds[enemy - 1];
        EXPECT_EQ(enemyIndexToPuzzleKind(enemy), kind);
        EXPECT_EQ(puzzleKindToEnemyIndex(kind), enemy);
        EXPECT_EQ(puzzleKindToTaskType(kind), enemy + 5);
        Task t;
        t.type = enemy + 5;
        EXPECT_TRUE(t.isEnemyTask());
        EXPECT_EQ(t.getEnemyIndex(), enemy);
        EXPECT_EQ(t.getPuzzleKind(), kind);
        EXPECT_EQ(t.getStreetSlotKind(), enemy + 1);
    }
    // Kinds beside and between the enemy ones have no index and give -1. The opposite direction
    // reports an index outside 1 to 6 with 0 instead, so callers must test for different values.
    for (int kind : {0, 1, 13, 14, 15, 16, 17, 22})
        EXPECT_EQ(puzzleKindToEnemyIndex(kind), -1) << kind;
    EXPECT_EQ(puzzleKindToTaskType(13), -1);
    EXPECT_EQ(enemyIndexToPuzzleKind(0), 0);
    EXPECT_EQ(enemyIndexToPuzzleKind(7), 0);

    // For type 2 the puzzle kind is the target id itself, and the street slot depends on the task
    // level: 1 at level 3, 0 at level 1. Types 4 and 12 ignore the target id, which is still 9
    // here.
    Task pieces;
    pieces.type = 2;
    pieces.targetId = 9;
    pieces.level = 3;
    EXPECT_EQ(pieces.getPuzzleKind(), 9);
    EXPECT_EQ(pieces.getEnemyIndex(), -1);
    EXPECT_EQ(pieces.getStreetSlotKind(), 1);
    pieces.level = 1;
    EXPECT_EQ(pieces.getStreetSlotKind(), 0);
    pieces.type = 4;
    EXPECT_EQ(pieces.getPuzzleKind(), 11);
    pieces.type = 12;
    EXPECT_EQ(pieces.getPuzzleKind(), 0);
}

TEST_F(TaskManagerTest, TheFirstLevelUnlockedOffersOneFewerThanItHoldsAtMostThree)
{
    // Pairs of challenges per level and offers expected, the smaller of one less than the level
    // holds and 3: a single challenge is not offered, four give 3, and ten still give 3.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 3}};
    for (const auto& c : cases) {
        // SetUp clears only once per test, so each round has to drop the tasks and pool of the
        // round before.
        manager->clearDefinitions();
        loadChallenges(c.first);
        manager->addChallengeLevel(1);
        // Held by reference, so the size checks further down see later unlocks without fetching
        // the pool again.
        const std::vector<Task*>& pool = manager->getChallengePool();
        ASSERT_EQ(pool.size(), static_cast<size_t>(c.first));
        const long active = std::count_if(pool.begin(), pool.end(), [](const Task* t) { return t->active; });
        EXPECT_EQ(active, c.second) << c.first << " challenges";
        // The offered ones lead the (shuffled) pool.
        for (int i = 0; i < c.second; ++i)
            EXPECT_TRUE(pool[static_cast<size_t>(i)]->active);

        // A second level joins a pool that is not empty: appended in sheet order, nothing offered.
        manager->addChallengeLevel(2);
        ASSERT_EQ(pool.size(), static_cast<size_t>(2 * c.first));
        for (int i = 0; i < c.first; ++i) {
            EXPECT_EQ(pool[static_cast<size_t>(c.first + i)]->id, 101 + i);
            EXPECT_FALSE(pool[static_cast<size_t>(c.first + i)]->active);
        }
        manager->addChallengeLevel(2);  // each once
        EXPECT_EQ(pool.size(), static_cast<size_t>(2 * c.first));
    }

    // Ten challenges shuffle differently for different seeds of the game's generator.
    std::vector<int> orders[2];
    for (int seed = 0; seed < 2; ++seed) {
        manager->clearDefinitions();
        loadChallenges(10);
        // Seeding comes after loading and directly before the unlock, so the shuffle draws from
        // the start of the seeded sequence.
        engine::ccRandomSeed(static_cast<uint32_t>(seed + 1));
        manager->addChallengeLevel(1);
        orders[seed] = ids(manager->getChallengePool());
    }
    EXPECT_NE(orders[0], orders[1]);
    // Sorted, the order must be exactly 1 to 10: shuffling may neither lose nor repeat a
    // challenge.
    std::vector<int> sorted = orders[0];
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(sorted, expected);
}

TEST_F(TaskManagerTest, ChallengesSwitchedOffFillThePoolWithoutOffering)
{
    loadChallenges(4);
    PlayerProfile profile("Tester");
    setCurrentProfileProvider([&profile] { return &profile; });
    profile.challengesActive = false;
    manager->addChallengeLevel(1);
    // The ids are in sheet order, so with challenges off the unlock skips the shuffle as well as
    // the offers.
    EXPECT_EQ(ids(manager->getChallengePool()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(manager->getActiveTasks(0, true).empty());

    // Switched on later, the next unlock finds the pool filled: still nothing is offered by the unlock.
    profile.challengesActive = true;
    manager->addChallengeLevel(2);
    EXPECT_TRUE(manager->getActiveTasks(0, true).empty());

    // This empties the pool but keeps the definitions, so level 2 now counts as the first unlock
    // and three of its four challenges are offered.
    manager->clearForTests();
    manager->addChallengeLevel(2);
    EXPECT_EQ(manager->getActiveTasks(0, true).size(), 3u);
}

TEST_F(TaskManagerTest, LockingALevelTakesItsChallengesOutOfThePoolWithTheirFlags)
{
    loadChallenges(4);
    manager->addChallengeLevel(1);
    manager->addChallengeLevel(2);
    manager->removeChallengeLevel(1);
    // Level 2 was appended unshuffled, so what remains is in sheet order and can be compared
    // without sorting.
    EXPECT_EQ(ids(manager->getChallengePool()), (std::vector<int>{101, 102, 103, 104}));
    int stillActive = 0;
    for (int id = 1; id <= 4; ++id)
        stillActive += task(id)->active ? 1 : 0;
    EXPECT_EQ(stillActive, 3);  // flags untouched, but no longer offered
    EXPECT_TRUE(manager->getActiveTasks(0, true).empty());
    // Locking a level that has no challenges leaves the pool as it is.
    manager->removeChallengeLevel(77);
    EXPECT_EQ(manager->getChallengePool().size(), 4u);
}

TEST_F(TaskManagerTest, OffersPicksAndRecyclesFollowTheFlags)
{
    load({row({1, 1}), row({2, 1}), row({3, 1}), row({4, 1}), row({5, 1, 1, 1, 5, 3}), row({6, 1, 0, -1, 1, -1})});
    manager->addChallengeLevel(1);
    // The unlock has activated three challenges picked by the shuffle. Clearing them all lets the
    // test set up known states: 1 offered, 2 offered and finished, 3 finished, 4 fresh, 5 and 6
    // offered for other minigame types.
    for (const Task* t : manager->getChallengePool())
        const_cast<Task*>(t)->active = false;
    task(1)->active = true;
    task(2)->active = true;
    task(2)->finished = true;
    task(3)->finished = true;
    task(5)->active = true;
    task(6)->active = true;

    // Active ones of exactly this minigame type, in pool order.
    std::vector<int> board = ids(manager->getActiveTasks(0, false));
    EXPECT_EQ(board, (std::vector<int>{1}));
    // The second argument lets finished challenges in, which adds 2. The result follows the
    // shuffled pool, hence the sort.
    board = ids(manager->getActiveTasks(0, true));
    std::sort(board.begin(), board.end());
    EXPECT_EQ(board, (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(manager->getActiveTasks(3, false)), (std::vector<int>{5}));
    // -1 is matched like any other value, not as a wildcard: it finds 6 alone, and 6 did not
    // appear for minigame 0.
    EXPECT_EQ(ids(manager->getActiveTasks(-1, false)), (std::vector<int>{6}));

    // Fresh ones only, changing nothing.
    EXPECT_EQ(ids(manager->pickNewTasks(0, 3)), (std::vector<int>{4}));
    EXPECT_FALSE(task(4)->active);
    EXPECT_TRUE(manager->pickNewTasks(0, 0).empty());
    EXPECT_TRUE(manager->pickNewTasks(1, 3).empty());

    // Recycling clears every finished pool challenge, active or not.
    task(3)->currentCount = 4;
    task(3)->done = true;
    manager->resetFinishedTasks();
    for (int id : {2, 3}) {
        EXPECT_FALSE(task(id)->finished);
        EXPECT_FALSE(task(id)->active);
        EXPECT_FALSE(task(id)->done);
        EXPECT_EQ(task(id)->currentCount, 0);
        // Recycling sets the shown remainder to 0, not to the target count of 5 as a restart that
        // clears progress would.
        EXPECT_EQ(task(id)->shownRemaining, 0);
    }
    // 2 and 3 are fresh again and join 4, while 1 is still active and stays out. The next call
    // shows the count acting as an upper limit.
    std::vector<int> picked = ids(manager->pickNewTasks(0, 5));
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(manager->pickNewTasks(0, 2).size(), 2u);
}

TEST_F(TaskManagerTest, BusEventsMarkRestartAndReset)
{
    load({row({1, -1, 1, 3, 20, 0, 6, 0}), row({2, -1, 4, -1, 1, 0, 6, 0}), row({3, -1, 1, 3, 20, 0, 7, 0}),
          row({1001, 1, 1, 1, 10}), row({1002, 1, 1, 1, 10})});
    Task* challenge = task(1001);
    // Completion sets both flags, and the failure posted next takes back only done, so a challenge
    // once finished stays finished.
    MinigameEventBus::post(new MinigameEventTaskCompleted(new SpecialEventData<Task*>(challenge, 1001, 0)));
    EXPECT_TRUE(challenge->done);
    EXPECT_TRUE(challenge->finished);
    MinigameEventBus::post(new MinigameEventTaskFailed(new EventData<Task*>(challenge)));
    EXPECT_FALSE(challenge->done);
    EXPECT_TRUE(challenge->finished);
    // A null task and an event without any data must both be tolerated; the test passes this point
    // simply by getting through the two posts.
    MinigameEventBus::post(new MinigameEventTaskFailed(new EventData<Task*>(nullptr)));
    MinigameEventBus::post(new MinigameEventTaskCompleted());

    // "Start Case" restarts that case's tasks only.
    task(1)->currentCount = 7;
    // A type 4 task starts out done. Clearing the flag makes it visible that the restart sets it
    // again.
    task(2)->done = false;
    task(3)->currentCount = 7;
    ::Case six(6, "CASE_6", 10, 1, "");
    MinigameEventBus::post(new EventStartCase(new EventData<::Case*>(&six)));
    EXPECT_EQ(task(1)->currentCount, 0);
    EXPECT_TRUE(task(1)->inPlay);
    EXPECT_TRUE(task(2)->done);
    // Task 3 belongs to case 7, so its progress stays and it is not put in play by the start of
    // case 6.
    EXPECT_EQ(task(3)->currentCount, 7);
    EXPECT_FALSE(task(3)->inPlay);

    // A new profile resets every task (finished stays) and empties the pool.
    manager->addChallengeLevel(1);
    challenge->currentCount = 4;
    challenge->active = true;
    challenge->done = true;
    MinigameEventBus::post(new EventNewProfile());
    EXPECT_TRUE(manager->getChallengePool().empty());
    EXPECT_EQ(challenge->currentCount, 0);
    EXPECT_FALSE(challenge->active);
    EXPECT_FALSE(challenge->done);
    EXPECT_TRUE(challenge->finished);
    // Unlike the case start, the new profile reaches tasks of every case, so task 3 is now in play
    // too.
    EXPECT_TRUE(task(3)->inPlay);
}

TEST_F(TaskManagerTest, TaskListKeepsTheChallengesAndReadsOnlyWhatIsThere)
{
    load({row({1, -1, 1, 3, 20, 0, 6, 0}), row({1002, 1}), row({1001, 1, 4}), row({1001, 2})});
    task(1001)->finished = true;
    task(1001)->currentCount = 3;
    task(1002)->active = true;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("DetectiveSave");
    document.InsertEndChild(root);
    // The manager adds its element beneath the root passed in; the document goes along because
    // tinyxml2 nodes are created by their document.
    MinigameEventBus::post(new MinigameEventRequestSave(new RequestSaveData(root, &document)));
    // Compact mode writes no line breaks or indentation, so the output can be compared as one
    // exact string. 1001 comes before 1002 although the sheet lists it later, and the case task
    // and the second row of 1001 are absent.
    tinyxml2::XMLPrinter printer(nullptr, true);
    root->FirstChildElement("TaskList")->Accept(&printer);
    EXPECT_STREQ(printer.CStr(),
                 "<TaskList><Task ID=\"1001\" Finished=\"1\" CurrentCount=\"3\" Active=\"0\"/>"
                 "<Task ID=\"1002\" Finished=\"0\" CurrentCount=\"0\" Active=\"1\"/></TaskList>");

    // Loading sets what each element holds and restarts nothing.
    const char* saved = "<DetectiveSave><TaskList>"
                        "<Task ID=\"1001\" Finished=\"0\"/>"
                        "<Task Finished=\"1\" Active=\"1\"/>"
                        "<Task ID=\"55\" Active=\"1\"/>"
                        "<Other ID=\"1002\" CurrentCount=\"8\" Active=\"0\"/>"
                        "</TaskList></DetectiveSave>";
    tinyxml2::XMLDocument loaded;
    ASSERT_EQ(loaded.Parse(saved), tinyxml2::XML_SUCCESS);
    // Neither value is stored in the save, so both must survive. A restart would have put this
    // type 4 challenge in play and set its count to 0, so inPlay false and the count of 3 show
    // that none took place.
    task(1001)->done = true;
    task(1001)->inPlay = false;
    // The elements cover the partial cases: 1001 has only Finished, so its count stays; one has no
    // ID and one names an unknown task, and both are passed over.
    MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(loaded.RootElement(), &loaded)));
    EXPECT_FALSE(task(1001)->finished);
    EXPECT_EQ(task(1001)->currentCount, 3);
    EXPECT_TRUE(task(1001)->done);
    EXPECT_FALSE(task(1001)->inPlay);
    EXPECT_EQ(task(1002)->currentCount, 8);  // following siblings are read whatever their name
    EXPECT_FALSE(task(1002)->active);

    // A save without the element changes nothing.
    tinyxml2::XMLDocument empty;
    empty.Parse("<DetectiveSave/>");
    MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(empty.RootElement(), &empty)));
    // Still the 8 from the previous load, so a missing list is not treated as a list of zeros.
    EXPECT_EQ(task(1002)->currentCount, 8);
}

} // namespace
