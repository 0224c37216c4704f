// A board case built in the test (kinds 1-21 after the demo content's definitions), a current profile, and a
// director on a headless GL context with the demo content's sheets, so pieces and lines draw real frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "support/DirectorFixture.h"
#include "support/TestFiles.h"

namespace board_test {

// One definition row as the demo content writes it.
inline std::unique_ptr<PuzzleDefinition> definition(int kind, int minChain, int rewardKind, int perReward, int level,
                                                    std::vector<int> connects, float weight)
{
    auto d = std::make_unique<PuzzleDefinition>();
    d->kind = kind;
    // Pads the number to three digits: kind 7 gives puzzle_ico_gui_007.png and kind 12 gives
    // puzzle_ico_gui_012.png.
    d->imageName = "puzzle_ico_gui_0" + std::string(kind < 10 ? "0" : "") + std::to_string(kind) + ".png";
    d->minChainLength = minChain;
    d->rewardKind = rewardKind;
    d->piecesPerReward = perReward;
    d->level = level;
    d->connectableKinds = std::move(connects);
    d->spawnWeight = weight;
    // Follows from the kind alone and is no parameter, so a row for 15 or 17 is a free move
    // whatever else it is given.
    d->freeMove = kind == 15 || kind == 17;
    return d;
}

// Kinds 1-21: 1-5 basic (reward 7 per 3), 6 wildcard, 7-10 and 13 tools, 11/12/18-21 enemies; set 1's weights.
inline std::unique_ptr<Case> makeBoardCase(int id)
{
    auto c = std::make_unique<Case>(id, "CASE", 12, 1, "Dialogues/case.csv");
    // Kinds that no earlier branch claims, such as 14 to 17, get the last row. Only kinds 1 to 6
    // have a weight above zero (five times 20 and once 3), which lets the reward tests treat any
    // kind above 6 as earned and not drawn.
    for (int kind = 1; kind <= 21; ++kind) {
        std::unique_ptr<PuzzleDefinition> d;
        if (kind <= 5)
            d = definition(kind, 3, 7, 3, 1, {6}, 20.0f);
        else if (kind == 6)
            d = definition(kind, 3, -1, 0, 1, {1, 2, 3, 4, 5, 7, 8, 9, 10, 13, 14}, 3.0f);
        else if (kind == 7 || kind == 8 || kind == 9 || kind == 10 || kind == 13)
            d = definition(kind, 1, -1, 0, 2, {6}, 0.0f);
        else if (PuzzleDefinition::isEnemyKind(kind))
            d = definition(kind, 3, -1, 0, 1, {}, 0.0f);
        else
            d = definition(kind, 1, -1, 0, 2, {}, 0.0f);
        c->puzzleDefinitions[kind] = std::move(d);
    }
    return c;
}

// Records the ids of the board's events in order.
class EventLog : public MinigameEventListener {
public:
    // Recording starts with construction, so a test chooses where to declare the log to leave out
    // the events of its preparation.
    EventLog() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        ids.push_back(event->getId());
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : {kEventPuzzleSelected, kEventPuzzleChained, kEventChainCollected,
                                   kEventCollectCancelled, kAchievementPuzzlesCollectedByFinger})
            MinigameEventBus::subscribe(this, id);
    }
    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
};

// A scene's answers the tests set.
class TestLink : public PrototypeBoardLink {
public:
    // Compares with one number, so at most one enemy index counts as active at a time. The default
    // of 0 leaves index 1, which blocks rewards, inactive.
    bool isEnemyActive(int index) const override { return index == activeEnemy; }
    bool isFeverOn() const override { return fever; }
    void onFreeMove() override { ++freeMoves; }
    void spendMove() override { ++spentMoves; }
    std::vector<int> getWantedKinds() const override { return wanted; }
    int activeEnemy = 0;
    bool fever = false;
    int freeMoves = 0;
    int spentMoves = 0;
    std::vector<int> wanted;
};

// The screen size is a template argument because the GL context is opened once per suite, before
// any SetUp runs. Board geometry differs between the two sizes, so each gets its own fixture type.
template <int Width, int Height>
class BoardTestOn : public det::test::StagedSceneTest {
public:
    static void SetUpTestSuite() { openContext(Width, Height); }
    static void TearDownTestSuite() { closeContext(); }

protected:
    void SetUp() override
    {
        // Clears the shared file lookup first, so search paths do not pile up from test to test.
        // Root and search path must be set before the sheets are loaded by their bare names below.
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
        engine::CCFileUtils::instance()->appendSearchPath("ipad");
        StagedSceneTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the check is needed to
        // stop here as well.
        if (HasFatalFailure())
            return;
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("gfx_gui.plist");
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("gfx_icons.plist");
        profile = std::make_unique<PlayerProfile>("Tester");
        PlayerProfile* raw = profile.get();
        // The provider keeps a plain pointer to the fixture's profile, so TearDown has to unset it
        // before the profile is destroyed.
        setCurrentProfileProvider([raw] { return raw; });
        // The tutorial manager is shared by all tests, and some of them change step states.
        // Reloading and resetting gives each test unseen steps, on which the choice of layout
        // depends.
        TutorialManager::sharedManager()->unloadSteps();
        TutorialManager::sharedManager()->loadSteps();
        TutorialManager::sharedManager()->reset();
        // A fixed seed makes random fills and refills repeat from run to run.
        engine::ccRandomSeed(1);
    }

    void TearDown() override
    {
        // Pieces still leaving finish and hand back their references.
        frameAfterMicros(1000000);
        frame();
        // The pointer is null when the test never made a board or has already dropped it with its
        // scene.
        if (board)
            board->removeFromParent(true);
        board = nullptr;
        frames(2);
        engine::CCSpriteFrameCache::purge();
        StagedSceneTest::TearDown();
        setCurrentProfileProvider(nullptr);
        engine::CCFileUtils::purge();
    }

    // A board of the case on stage at the origin, filled.
    PrototypeBoard* makeBoard(int caseId, bool fill = true)
    {
        // The fixture owns the case and the board is created from a plain pointer to it, so the
        // case must outlive the board. The link is set before the fill.
        boardCase = makeBoardCase(caseId);
        board = PrototypeBoard::create(boardCase.get());
        board->setLink(&link);
        scene->addChild(board);
        if (fill)
            board->fillBoard();
        return board;
    }

    // Needs a piece in the cell, since it is used without a null check; kindAt accepts an empty
    // cell and returns 0.
    engine::CCPoint2D centreOf(int column, int row) const { return board->pieceAtCell(column, row)->centre(); }
    int kindAt(int column, int row) const
    {
        Puzzle* p = board->pieceAtCell(column, row);
        return p ? p->getKind() : 0;
    }
    // A drag through cell centres (board at the origin, view at scale 1).
    void dragCells(std::initializer_list<std::pair<int, int>> cells)
    {
        // All centres are read before the first touch, so the path does not depend on what the
        // gesture does to the grid. The list must not be empty, because front() is used.
        std::vector<engine::CCPoint2D> points;
        for (const auto& [c, r] : cells)
            points.push_back(centreOf(c, r));
        touchBegin(0, points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            touchMove(0, points[i].x, points[i].y);
        touchEnd(0, points.back().x, points.back().y);
    }
    // Leaves the touch down so that a test can look at the chain in progress. The caller ends it
    // with touchEnd or continues it with touchMove.
    void touchCells(std::initializer_list<std::pair<int, int>> cells)
    {
        bool first = true;
        for (const auto& [c, r] : cells) {
            const engine::CCPoint2D p = centreOf(c, r);
            if (first)
                touchBegin(0, p.x, p.y);
            else
                touchMove(0, p.x, p.y);
            first = false;
        }
    }
    void setKind(int column, int row, int kind) { board->pieceAtCell(column, row)->changeKind(kind); }

    std::unique_ptr<PlayerProfile> profile;
    std::unique_ptr<Case> boardCase;
    // A plain pointer that owns nothing: the board lives through the scene it was added to.
    PrototypeBoard* board = nullptr;
    TestLink link;
};

using BoardTest = BoardTestOn<1024, 768>;
using PhoneBoardTest = BoardTestOn<960, 640>;

} // namespace board_test
