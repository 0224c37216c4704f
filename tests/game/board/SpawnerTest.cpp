/*
 * Checks how the spawner chooses kinds and fills its queue. Weights from the case, with the
 * profile's and the case's bonuses added, become percentages, and a draw picks the kind at which
 * their running sum reaches the number drawn. The first tests need no pieces, while the later ones
 * share a fixture with one spawner on case 9. Random results come from the shared generator, so a
 * test that needs an exact replay sets the seed right before it.
 */
#include "BoardFixture.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/TunableValues.h"
#include "game/rules/TaskManager.h"
#include "tests/game/foundation/WorkbookFixture.h"

using namespace board_test;

namespace {

std::vector<std::pair<int, float>> weights(std::initializer_list<std::pair<int, float>> list) { return list; }

} // namespace

TEST(BoardWeightedDraw, FirstRunningSumReachingRWins)
{
    // The running sums are 10, 40 and 100. Reaching the sum is enough, so 10 still gives kind 1
    // and 40 gives kind 2, while 40.01 goes on to kind 3.
    const auto w = weights({{1, 10.0f}, {2, 30.0f}, {3, 60.0f}});
    const struct {
        float r;
        int kind;
    } cases[] = {{1.0f, 1}, {10.0f, 1}, {35.5f, 2}, {40.0f, 2}, {40.01f, 3}, {100.0f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardSpawner::pickWeighted(w, c.r, true), c.kind) << "r = " << c.r;
}

TEST(BoardWeightedDraw, ZeroWeightsAreSkippedAndAShortfallStillGivesAKind)
{
    EXPECT_EQ(BoardSpawner::pickWeighted(weights({{1, 0.0f}, {2, 100.0f}}), 1.0f, true), 2);
    // Float shortfall at r = 100: the last kind weighted above 0.
    EXPECT_EQ(BoardSpawner::pickWeighted(weights({{1, 50.0f}, {2, 49.99f}, {3, 0.0f}}), 100.0f, true), 2);
    // Nothing weighted at all (percentages of a zero sum): a basic kind.
    engine::ccRandomSeed(3);
    const int kind = BoardSpawner::pickWeighted(weights({{7, 0.0f}, {8, 0.0f}}), 50.0f, false);
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 5);
}

TEST(BoardWeightedDraw, PercentIsDrawnFromTheSeededGenerator)
{
    // The same seed has to give exactly the same floats, hence the plain comparison. Draws lie
    // between 1 and 100, so a running sum still at 0 cannot be reached by one.
    engine::ccRandomSeed(42);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(BoardSpawner::drawPercent());
    engine::ccRandomSeed(42);
    for (int i = 0; i < 20; ++i) {
        const float r = BoardSpawner::drawPercent();
        EXPECT_EQ(r, first[i]);
        EXPECT_GE(r, 1.0f);
        EXPECT_LE(r, 100.0f);
    }
}

TEST(BoardSpawnerWeights, BonusesAreAddedToTheBaseWeightsOnEveryBoardOnce)
{
    auto c = std::make_unique<Case>(9, "CASE", 12, 1, "x");
    // The base weights add up to 100. The profile adds 10 to kind 1 and the case adds 10 to kind
    // 2, which makes 20, 40 and 60 out of 120, or about 16.7, 33.3 and 50 percent.
    for (auto [kind, weight] : {std::pair{1, 10.0f}, std::pair{2, 30.0f}, std::pair{3, 60.0f}})
        c->puzzleDefinitions[kind] = definition(kind, 3, -1, 0, 1, {}, weight);
    PlayerProfile profile("Tester");
    profile.addBonusProbability(1, 10.0f);
    setCurrentProfileProvider([&profile] { return &profile; });
    c->addSpawnBonus(2, 10.0f);
    // Two spawners in turn read the same case. If the first wrote its bonuses into the
    // definitions, the second would add them again and get other percentages.
    for (int board = 0; board < 2; ++board) {
        BoardSpawner spawner;
        spawner.setCase(c.get());
        EXPECT_FLOAT_EQ(spawner.getWeight(1), 20.0f / 120.0f * 100.0f);
        EXPECT_FLOAT_EQ(spawner.getWeight(2), 40.0f / 120.0f * 100.0f);
        EXPECT_FLOAT_EQ(spawner.getWeight(3), 60.0f / 120.0f * 100.0f);
    }
    EXPECT_FLOAT_EQ(c->findPuzzleDefinition(1)->spawnWeight, 10.0f);
    // The provider holds a reference to the local profile, so it has to be unset before the
    // profile goes out of scope.
    setCurrentProfileProvider(nullptr);
}

TEST(BoardPuzzleDefinition, EnemyKindsAndBasicKinds)
{
    // The enemy kinds are not one unbroken range: 13 to 17 lie between them and are no enemies, so
    // a simple comparison of bounds would be wrong.
    for (int kind : {11, 12, 18, 19, 20, 21})
        EXPECT_TRUE(PuzzleDefinition::isEnemyKind(kind)) << kind;
    for (int kind : {-1, 0, 1, 6, 10, 13, 14, 15, 16, 17, 22})
        EXPECT_FALSE(PuzzleDefinition::isEnemyKind(kind)) << kind;
    engine::ccRandomSeed(5);
    for (int i = 0; i < 50; ++i) {
        const int kind = randomBasicKind();
        EXPECT_TRUE(kind >= 1 && kind <= 5);
    }
}

// ---- with pieces ----

class SpawnerTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        boardCase = makeBoardCase(9);
        spawner.setCase(boardCase.get());
    }
    void TearDown() override
    {
        // Empties the spawner's queue of pieces before the base fixture takes down what it set up.
        spawner.init();
        BoardTest::TearDown();
    }
    std::vector<int> queuedKinds()
    {
        std::vector<int> kinds;
        for (Puzzle* p : spawner.getQueue())
            kinds.push_back(p->getKind());
        return kinds;
    }
    BoardSpawner spawner;
};

TEST_F(SpawnerTest, FixedModesAndTheirEnd)
{
    // "Once" means one call, not one piece: all four come out as kind 7, and only then does the
    // mode fall back to weighted with fixed kind 0.
    spawner.setMode(kSpawnFixedOnce, 7);
    const std::vector<Puzzle*> made = spawner.spawn(4);
    ASSERT_EQ(made.size(), 4u);
    for (Puzzle* p : made)
        EXPECT_EQ(p->getKind(), 7);
    EXPECT_EQ(spawner.getMode(), kSpawnWeighted);
    EXPECT_EQ(spawner.getFixedKind(), 0);

    // The plain fixed mode outlasts the call and keeps its kind.
    spawner.setMode(kSpawnFixed, 8);
    spawner.spawn(2);
    EXPECT_EQ(spawner.getMode(), kSpawnFixed);
    EXPECT_EQ(spawner.getFixedKind(), 8);

    // No fixed kind, or one the case lacks: nothing is made for the draw.
    spawner.setMode(kSpawnFixed, kUnsetInt);
    EXPECT_TRUE(spawner.spawn(3).empty());
    spawner.setMode(kSpawnFixedOnce, 40);
    EXPECT_TRUE(spawner.spawn(3).empty());
    // The 4 and 2 pieces from the calls that worked; the two empty calls added nothing.
    EXPECT_EQ(spawner.getQueue().size(), 6u);
}

TEST_F(SpawnerTest, WeightedDrawsAndTheQueueShuffleReplayFromTheSeed)
{
    auto run = [&] {
        // init() empties the queue, so the second run ends with 30 pieces and not 60. The seed is
        // set after the setup, directly before the draws.
        spawner.init();
        spawner.setCase(boardCase.get());
        engine::ccRandomSeed(77);
        spawner.spawn(30);
        return queuedKinds();
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    for (int kind : first)
        EXPECT_TRUE(kind <= 6) << "kind " << kind << " has weight 0";
    EXPECT_EQ(spawner.getQueue().size(), 30u);
}

TEST_F(SpawnerTest, DropQueuedByKindTakesOnlyTheMatchingFrontRun)
{
    // With shuffling on, the order of the queue would not be the order of these calls.
    spawner.setShuffleQueue(false);
    for (int kind : {4, 4, 2, 4})
        spawner.spawn(1, kind);
    // Three are asked for, but only the first two match before kind 2 ends the run. The last 4
    // stays, because the search does not go past a piece of another kind.
    spawner.dropQueued(3, 4);
    EXPECT_EQ(queuedKinds(), (std::vector<int>{2, 4}));
    // Without a kind the last entries go, never past the queue's start.
    spawner.dropQueued(10, kUnsetInt);
    EXPECT_TRUE(spawner.getQueue().empty());
}

TEST_F(SpawnerTest, ScriptedRefillConsumesTheQueueThenDrawsByWeight)
{
    spawner.setShuffleQueue(false);
    for (int kind : {3, 1, 5})
        spawner.spawn(1, kind);
    // At this step refills take the queued kinds from the front, 3, 1 and 5. The fourth call finds
    // the queue empty and draws by weight, which gives one of the kinds 1 to 6.
    TutorialManager::sharedManager()->currentStep = 121;
    EXPECT_EQ(spawner.nextRefillKind({}), 3);
    EXPECT_EQ(spawner.nextRefillKind({}), 1);
    EXPECT_EQ(spawner.nextRefillKind({}), 5);
    const int drawn = spawner.nextRefillKind({});
    EXPECT_TRUE(drawn >= 1 && drawn <= 6) << drawn;
    // The manager is shared by the whole program, so the step is put back to keep later tests out
    // of the scripted refill.
    TutorialManager::sharedManager()->currentStep = 0;
}

TEST_F(SpawnerTest, WantedKindWithoutWeightStillComesUp)
{
    // General value 25 = 1: a wanted kind gets 100 on top of the percentages, so kind 14 (weight 0) takes half.
    std::vector<std::string> row(25, "0");
    // Values are counted from 1, so value 25 is at index 24.
    row[24] = "1";
    setDefinitionsWorkbookText(foundation_test::workbookXml({{"var_data", {{"h"}, row}}}));
    TunableValues::load();
    int fourteen = 0;
    for (int i = 0; i < 200; ++i)
        fourteen += spawner.nextRefillKind({14}) == 14;
    // Kind 14 has 100 of a total of 200, so about 100 of the 200 draws should give it. The bounds
    // leave 40 on either side for chance.
    EXPECT_GT(fourteen, 60);
    EXPECT_LT(fourteen, 140);
    // With the tuning gone, a wanted kind gets nothing extra and its weight of 0 keeps it from
    // being drawn.
    TunableValues::reset();
    resetDefinitionsWorkbook();
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(spawner.nextRefillKind({14}), 14);
}

TEST_F(SpawnerTest, EmptyCallStillShufflesTheWholeQueueAsTheGameShuffles)
{
    spawner.setShuffleQueue(false);
    for (int kind = 1; kind <= 6; ++kind)
        spawner.spawn(1, kind);
    // Copies the queue and shuffles the copy with the same seed as the real call below. The
    // pointers are compared, not the kinds, so each piece must end up in the same place.
    std::vector<Puzzle*> expected = spawner.getQueue();
    engine::ccRandomSeed(9);
    shufflePointers(expected);
    spawner.setShuffleQueue(true);
    // The seed is set again because the shuffle of the copy used up numbers. The orders match only
    // if spawn(0) draws nothing else before it shuffles.
    engine::ccRandomSeed(9);
    EXPECT_TRUE(spawner.spawn(0).empty());
    EXPECT_EQ(spawner.getQueue(), expected);
}
