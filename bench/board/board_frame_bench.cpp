// One frame (update and draw) of the board screen: the backdrop, the wooden background, a full board whose upper
// half is falling in as a refill, and a chalk chain through all 36 cells; beside it the render benchmark's frame of
// 2,000 moving sprites in one batch, both through the director's main loop on a 1024x768 headless context in the
// same run. Prints both and their ratio (the target is at most 1).
// Run with SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SpriteField.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/ChalkLine.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/Task.h"
#include "support/DirectorFixture.h"
#include "support/ManualClock.h"

using namespace engine;

namespace {

// The five basic kinds and the wildcard, as the demo content draws them.
std::unique_ptr<Case> boardCase()
{
    // The definitions carry ids 1 to 6, the same numbers the map uses as keys.
    auto c = std::make_unique<Case>(4, "CASE", 12, 1, "Dialogues/case.csv");
    for (int kind = 1; kind <= 6; ++kind) {
        auto d = std::make_unique<PuzzleDefinition>();
        d->kind = kind;
        d->imageName = "puzzle_ico_gui_00" + std::to_string(kind) + ".png";
        d->minChainLength = 3;
        d->level = 1;
        // Five kinds at 20 and kind 6 at 3 add up to 103, so kind 6 holds about 3% of the total
        // weight.
        d->spawnWeight = kind == 6 ? 3.0f : 20.0f;
        c->puzzleDefinitions[kind] = std::move(d);
    }
    return c;
}

// Members are built in this order and destroyed in reverse: the view is made from the context, so
// gl has to stand before it. The director is given plain pointers to the view and the clock, so a
// World must outlive the director's use of them.
struct World {
    det::test::GLContext gl{bench::kWidth, bench::kHeight};
    det::test::ContextView view{gl};
    det::test::ManualClock clock;
    det::test::TempDir bundle;
    CCTexture2D* discs = nullptr;
    std::unique_ptr<Case> caseRecord = boardCase();

    World() {
        discs = bench::loadDiscSheet(bundle);
        // loadDiscSheet() has just pointed the bundle root at its temporary folder. The root moves
        // to the game's content only afterwards, so that the four sheets below are looked up
        // there.
        CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
        CCFileUtils::instance()->appendSearchPath("ipad");
        for (const char* sheet : {"gfx_gui.plist", "gfx_icons.plist", "gfx_suspects.plist", "gfx_animations.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        CCDirector* director = CCDirector::instance();
        director->setClock(&clock);
        // The design size equals the window size, so one scene unit is one pixel.
        view.setDesignResolution(bench::kWidth, bench::kHeight, kCCResolutionExactFit);
        director->setGLView(&view);
        director->setProjection(kCCProjection2D);
    }
    // Runs the scene and draws its first frame.
    void stage(CCScene* scene) {
        // The library calls a benchmark function several times, so a scene from an earlier call
        // may still be running: the first call starts the director, later ones replace the scene.
        // The frame drawn at the end keeps the switch out of the timed loop.
        CCDirector* director = CCDirector::instance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
    }
    // The clock is moved by hand, so a frame advances the scene by the same step however long it
    // took to draw. glFinish() waits for the queued GL work, which would otherwise fall outside
    // the measured time.
    void frame() {
        clock.advanceFrame();
        CCDirector::instance()->mainLoop();
        glFinish();
    }
};

// Benchmark functions receive only their state, so they reach the world through this pointer; main
// sets it before the run.
World* g_world = nullptr;

// sprites[i] shows movers[i]. The sprite pointers own nothing: the batch node holds the sprites,
// and the scene holds the batch node.
void BM_SpriteField(benchmark::State& state) {
    std::vector<bench::Mover> movers = bench::startingMovers();
    CCScene* scene = CCScene::create();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(g_world->discs, bench::kSprites);
    scene->addChild(batch);
    std::vector<CCSprite*> sprites;
    for (const bench::Mover& m : movers) {
        CCSprite* sprite = CCSprite::createFromFrameName("f" + std::to_string(m.frame) + ".png");
        sprite->setPosition(CCPoint2D(m.x, m.y));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    g_world->stage(scene);
    for (auto _ : state) {
        for (int i = 0; i < bench::kSprites; ++i) {
            movers[i].step();
            sprites[i]->setPosition(CCPoint2D(movers[i].x, movers[i].y));
        }
        g_world->frame();
    }
}

void BM_BoardFrame(benchmark::State& state) {
    // Seeded before the board is filled, so whatever draws on this generator repeats from one
    // repetition to the next.
    ccRandomSeed(1);
    const CCSize2D win(bench::kWidth, bench::kHeight);
    CCScene* scene = CCScene::create();
    if (CCSprite* backdrop = CCSprite::createFromFrameName("bg_01.png")) {
        backdrop->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        // Scales by width alone: a picture 2048 wide would get 0.5 to span the 1024 window.
        backdrop->setScale(win.width / backdrop->getContentSize().width);
        scene->addChild(backdrop);
    }
    if (BlackBoardBackground* background = BlackBoardBackground::create(win.height - 8)) {
        // Anchored by its lower right corner at (1020, 4). The 760 passed as height is the
        // window's 768 less 4 at the top and 4 at the bottom.
        background->setAnchorPoint(CCPoint2D(1, 0));
        background->setPosition(CCPoint2D(win.width - 4, 4));
        scene->addChild(background);
    }
    PrototypeBoard* board = PrototypeBoard::create(g_world->caseRecord.get());
    // Makes the anchor count when the board is placed, so that (1, 0) puts its lower right corner
    // in the window's lower right corner.
    board->setPositionIgnoresAnchor(false);
    board->setAnchorPoint(CCPoint2D(1, 0));
    board->setPosition(CCPoint2D(win.width, 0));
    scene->addChild(board, 1);
    // Has to come before the loop, which uses the piece of each cell without a null test.
    board->fillBoard();
    // The upper half falls in from above the board for the whole run; the chain runs through every cell.
    for (int c = 0; c < PrototypeBoard::kColumns; ++c)
        for (int r = 0; r < PrototypeBoard::kRows; ++r) {
            // The chain goes up even columns and down odd ones, so successive points are
            // neighbours: with 6 rows, column 0 ends at row 5 and column 1 starts there. Each
            // centre is also read before its piece is lifted: in an odd column rows 5, 4 and 3 are
            // added at r = 0 to 2, and lifting starts at r = 3.
            Puzzle* piece = board->pieceAtCell(c, r);
            const int row = c % 2 == 0 ? r : PrototypeBoard::kRows - 1 - r;
            board->getChalkLine()->addPoint(board->pieceAtCell(c, row)->centre(), false);
            if (r < 3)
                continue;
            // Lifted by 400 and sent home over 100,000 seconds, a piece falls 0.004 units a
            // second. It is therefore still moving, and its action still running, in every
            // measured frame.
            piece->setPositionY(piece->getPositionY() + 400);
            piece->startAction(CCMoveTo::create(100000.0f, PrototypeBoard::cellPosition(c, r)));
        }
    // The street above, clipped to its strip, with three task characters and the detective walking all along.
    Task tasks[3];
    std::vector<Task*> taskList;
    for (int i = 0; i < 3; ++i) {
        tasks[i].type = 1;
        tasks[i].targetId = i + 1;
        tasks[i].targetCount = 10;
        taskList.push_back(&tasks[i]);
    }
    StreetVisualNode* street = StreetVisualNode::create("story_bg.png");
    if (street) {
        street->setupLayout(30);
        street->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        // The anchor is the middle of the top edge, placed at x = 1024 - 4 - 306 = 714 and 4 below
        // the window's top.
        street->setPosition(CCPoint2D(win.width - 4 - 306, win.height - 4));
        scene->addChild(street, 3);
        street->setTasks(taskList, 30);
    }
    // Everything is built and drawn once before timing starts.
    g_world->stage(scene);
    // An empty section name means the street is playing nothing. The event then sets it going
    // again, so the walking does not run out during the measurement.
    for (auto _ : state) {
        if (street && street->getPlayingSection().empty())
            MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
        g_world->frame();
    }
}

// The reporter keeps only the median, an aggregate the library produces for repeated runs, so the
// repetitions are needed for the ratio. Both benchmarks use the same settings to stay comparable.
BENCHMARK(BM_SpriteField)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->Repetitions(5);


} // namespace

int main(int argc, char** argv) {
    bench::initialiseInterleaved(argc, argv);
    World world;
    if (!world.gl.ok() || !world.discs) {
        std::fprintf(stderr, "no GL context or sheet texture\n");
        return 1;
    }
    g_world = &world;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a command-line filter has no entry, so the lookup yields 0 and the
    // ratio is not printed.
    const double sprites = reporter.medians["BM_SpriteField"];
    const double board = reporter.medians["BM_BoardFrame"];
    if (sprites > 0 && board > 0)
        std::printf("frame of the board screen %.3f ms, frame of %d moving sprites %.3f ms, ratio %.3f (target <= 1)\n",
                    board, bench::kSprites, sprites, board / sprites);
    // The main loop gets one more pass after end(), while the world still holds the context, view
    // and clock that the director was given.
    CCDirector* director = CCDirector::instance();
    director->end();
    director->mainLoop();
    g_world = nullptr;
    return 0;
}
