/*
 * Checks single pieces: what each kind shows, how the chain states look, what a change of kind
 * replaces, and the timers of the bomb and the changer. Every test starts from a board of case 2
 * and either takes a piece from a cell or makes a loose one with piece(). Timers move only through
 * tick(), whose results go from nothing to armed to fires, with counting steps in between for the
 * bomb. Arming is drawn from the shared random generator, so the timer tests seed it first.
 */
#include "BoardFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCSprite.h"

using namespace board_test;

class PieceTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        makeBoard(2);
    }
    // A piece of the case's kind, kept alive by the test.
    Puzzle* piece(int kind)
    {
        // May give null, which is passed on to the caller. A piece that was made goes on the
        // scene, and that keeps it alive after this call.
        Puzzle* p = Puzzle::create(boardCase->findPuzzleDefinition(kind));
        if (p) {
            scene->addChild(p);
            made.push_back(p);
        }
        return p;
    }
    std::vector<Puzzle*> made;
};

TEST_F(PieceTest, GlowsOverlayAndImageByKind)
{
    // A basic kind has just its image, centred in a content box one cell wide. The glows and the
    // wildcard overlay are null for it, so code that uses them has to check.
    Puzzle* basic = piece(1);
    EXPECT_EQ(basic->getGlow(), nullptr);
    EXPECT_EQ(basic->getToolGlow(), nullptr);
    EXPECT_EQ(basic->getWildcardOverlay(), nullptr);
    ASSERT_NE(basic->getImage(), nullptr);
    EXPECT_FLOAT_EQ(basic->getContentSize().width, PrototypeBoard::cellSize());
    EXPECT_FLOAT_EQ(basic->getImage()->getPosition().x, PrototypeBoard::cellSize() / 2.0f);

    Puzzle* tool = piece(7);
    ASSERT_NE(tool->getToolGlow(), nullptr);
    EXPECT_EQ(tool->getToolGlow()->getColor().r, 161);
    EXPECT_EQ(tool->getToolGlow()->getColor().g, 195);
    EXPECT_EQ(tool->getToolGlow()->getColor().b, 231);
    EXPECT_FLOAT_EQ(tool->getToolGlow()->getScale(), 2.0f);
    // A negative z order draws the glow behind the piece's own image.
    EXPECT_EQ(tool->getToolGlow()->getZOrder(), -1);
    tool->setGlowOpacity(100.0f);
    EXPECT_EQ(tool->getToolGlow()->getOpacity(), 100);

    Puzzle* wildcard = piece(6);
    ASSERT_NE(wildcard->getWildcardOverlay(), nullptr);
    ASSERT_NE(wildcard->getGlow(), nullptr);
    // The glow's size depends on the kind: 4 for the wildcard, 3.5 for kind 15 and 3 for kind 17.
    EXPECT_FLOAT_EQ(wildcard->getGlow()->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(piece(15)->getGlow()->getScale(), 3.5f);
    EXPECT_FLOAT_EQ(piece(17)->getGlow()->getScale(), 3.0f);
    EXPECT_TRUE(piece(17)->isFree());

    Puzzle* bomb = piece(21);
    EXPECT_TRUE(bomb->hasAnimatedImage());
    // The bomb's image is an animation player and not a plain sprite, so code that handles images
    // must not assume a sprite. It starts in section 01.
    auto* animation = dynamic_cast<SamAnim::SamAnimNode*>(bomb->getImage());
    ASSERT_NE(animation, nullptr) << "sweet_bomb.sam plays on the engine's player";
    EXPECT_EQ(animation->handler().label, "01");
}

TEST_F(PieceTest, MissingFrameShowsTheErrorTextureInsteadOfFailing)
{
    // Changes the definition in the test's own case, so each kind 14 piece made from here on asks
    // for a frame that does not exist.
    boardCase->findPuzzleDefinition(14)->imageName = "no_such_piece.png";
    Puzzle* p = piece(14);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getKind(), 14);
    ASSERT_NE(p->getImage(), nullptr);
    // The spawner takes the same path: both pieces are drawn as kind 14 and must come out despite
    // the missing frame.
    board->getSpawner()->setMode(kSpawnFixedOnce, 14);
    const std::vector<Puzzle*> queued = board->getSpawner()->spawn(2);
    EXPECT_EQ(queued.size(), 2u) << "the queue never holds null";
}

TEST_F(PieceTest, ChainStatesLookAndTouchRadius)
{
    Puzzle* p = board->pieceAtCell(2, 3);
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    p->setChainState(kPuzzleLastInChain);
    // The sink writes to a local vector by reference, so it is taken off before that vector goes.
    // This also keeps the later state changes out of the comparison.
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Engine: Set to LAST_IN_CHAIN: 2, 3, id:5"}));
    EXPECT_EQ(p->getZOrder(), 2);
    EXPECT_FLOAT_EQ(p->touchRadius(), 30.0f);
    // The shrink to 0.8 for the last piece and the growth back to 1 run over a few frames, unlike
    // the in-chain state further down, which sets its scale at once.
    frames(4);
    EXPECT_FLOAT_EQ(p->getImage()->getScale(), 0.8f);
    p->setChainState(kPuzzleNormal);
    frames(4);
    EXPECT_FLOAT_EQ(p->getImage()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(p->touchRadius(), 42.5f);
    p->setChainState(kPuzzleInChain);
    EXPECT_FLOAT_EQ(p->getImage()->getScale(), 0.8f) << "at once";
    p->setChainState(kPuzzleDimmed);
    EXPECT_EQ(p->getZOrder(), 0) << "under the dimmer";
    // A radius of 0 means no touch can hit a dimmed piece. The last piece in the chain has 30,
    // smaller than the normal 42.5.
    EXPECT_FLOAT_EQ(p->touchRadius(), 0.0f);
}

TEST_F(PieceTest, ChangingKindTakesTheNewDefinitionOnly)
{
    // The layout has kind 5 in this cell, so the first call asks for the kind already there and
    // the second for one the case does not define. Neither may change the piece.
    Puzzle* p = board->pieceAtCell(0, 0);
    p->changeKind(5);
    EXPECT_EQ(p->getKind(), 5) << "same kind: nothing";
    p->changeKind(40);
    EXPECT_EQ(p->getKind(), 5) << "no definition: kept";
    p->changeKind(8);
    EXPECT_EQ(p->getKind(), 8);
    EXPECT_EQ(p->getLevel(), 2);
    EXPECT_NE(p->getToolGlow(), nullptr);
    // The type of the image changes with the kind, from sprite to animation and back, so a pointer
    // to the old image must not be kept across a change.
    p->changeKind(21);
    EXPECT_NE(dynamic_cast<SamAnim::SamAnimNode*>(p->getImage()), nullptr);
    p->changeKind(3);
    EXPECT_NE(dynamic_cast<engine::CCSprite*>(p->getImage()), nullptr);
    p->changeKindAfter(1, 0.1f);
    // The delayed change leaves the kind alone until its 0.1 s have passed; ten frames are enough
    // for that.
    EXPECT_EQ(p->getKind(), 3);
    frames(10);
    EXPECT_EQ(p->getKind(), 1);
}

TEST_F(PieceTest, BurstIntoCoinBecomesAFreeFeverCoin)
{
    Puzzle* p = board->pieceAtCell(0, 0);
    // Starting from a tool gives the piece a tool glow, so the check below proves that the burst
    // removes it.
    p->changeKind(7);
    const engine::CCPoint2D at = p->getPosition();
    p->burstIntoCoin();
    EXPECT_EQ(p->getKind(), 17);
    EXPECT_TRUE(p->isFree());
    EXPECT_EQ(p->getToolGlow(), nullptr);
    ASSERT_NE(p->getGlow(), nullptr);
    EXPECT_FLOAT_EQ(p->getGlow()->getScale(), 3.0f);
    // The position must stay as it was even though the anchor's y ends at 0.
    EXPECT_FLOAT_EQ(p->getPosition().x, at.x);
    EXPECT_FLOAT_EQ(p->getPosition().y, at.y);
    EXPECT_FLOAT_EQ(p->getAnchorPoint().y, 0.0f);
}

TEST_F(PieceTest, EnemyRewardKinds)
{
    // Kind 18 draws its reward at random, so many pieces are asked and each answer must be in the
    // set. Kind 19 gives the wildcard, kind 6, and a piece that is no enemy gives 0.
    for (int i = 0; i < 40; ++i) {
        const int reward = piece(18)->getEnemyRewardKind();
        EXPECT_TRUE(reward == 7 || reward == 8 || reward == 9 || reward == 10 || reward == 13) << reward;
    }
    EXPECT_EQ(piece(19)->getEnemyRewardKind(), 6);
    EXPECT_EQ(piece(1)->getEnemyRewardKind(), 0);
}

TEST_F(PieceTest, BombNeverArmsOnItsFirstTickAndCountsDownThreeSections)
{
    // Thirty seeds cover both early and late arming. The first tick does nothing, the second arms
    // with chance 0.5, the third with 0.75 and the fourth with 1, so arming takes at most four
    // ticks.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        engine::ccRandomSeed(seed);
        Puzzle* bomb = piece(21);
        EXPECT_EQ(bomb->tick(), Puzzle::kTickNothing);
        int ticks = 1;
        float chance = 0.5f;
        int result = Puzzle::kTickNothing;
        // The limit of 10 ticks ends the loop even if the bomb fails to arm; the check after it
        // then reports the seed.
        while (result != Puzzle::kTickArmed && ticks < 10) {
            EXPECT_FLOAT_EQ(bomb->getArmChance(), chance);
            result = bomb->tick();
            ++ticks;
            // Only a miss raises the chance; the tick that arms leaves it alone.
            if (result == Puzzle::kTickNothing)
                chance += 0.25f;
        }
        EXPECT_EQ(result, Puzzle::kTickArmed) << "seed " << seed;
        EXPECT_LE(ticks, 4) << "the chance reaches 1 after two misses";
        auto* animation = dynamic_cast<SamAnim::SamAnimNode*>(bomb->getImage());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->handler().label, "02");
        // Once armed, the bomb counts through sections 03 and 05 and fires on the third tick, in
        // section 07. Arming on tick 4 thus means firing on tick 7.
        for (const char* section : {"03", "05"}) {
            EXPECT_EQ(bomb->tick(), Puzzle::kTickCounting);
            EXPECT_EQ(animation->handler().label, section);
        }
        EXPECT_EQ(bomb->tick(), Puzzle::kTickFires);
        EXPECT_EQ(animation->handler().label, "07");
    }
}

TEST_F(PieceTest, BombAndChangerTicksReplayFromTheSeed)
{
    // Seeds, makes a new piece and ticks it eight times, resetting it whenever it fires. A bomb
    // fires on tick 5 at the earliest, so eight ticks can reach into a second round. The same seed
    // must give the same list.
    auto run = [&](int kind) {
        engine::ccRandomSeed(11);
        Puzzle* p = piece(kind);
        std::vector<int> results;
        for (int i = 0; i < 8; ++i) {
            results.push_back(p->tick());
            if (results.back() == Puzzle::kTickFires)
                p->resetTimer();
        }
        return results;
    };
    EXPECT_EQ(run(21), run(21));
    const std::vector<int> changer = run(20);
    EXPECT_EQ(changer, run(20));
    EXPECT_EQ(changer.front(), Puzzle::kTickNothing);
    // A changer acts on the tick after it armed.
    for (size_t i = 0; i + 1 < changer.size(); ++i)
        if (changer[i] == Puzzle::kTickArmed) {
            // The changer has no counting steps, unlike the bomb with its two.
            EXPECT_EQ(changer[i + 1], Puzzle::kTickFires);
        }
    EXPECT_EQ(piece(1)->tick(), Puzzle::kTickNothing);
    EXPECT_EQ(piece(11)->tick(), Puzzle::kTickNothing) << "other enemies never arm";
    EXPECT_EQ(piece(11)->tick(), Puzzle::kTickNothing);
}

TEST_F(PieceTest, ArmedLooksStopWhenDisarmed)
{
    engine::ccRandomSeed(2);
    Puzzle* changer = piece(20);
    while (changer->tick() != Puzzle::kTickArmed) {}
    // The armed look is an animation, so it needs some frames before the image is turned.
    frames(3);
    EXPECT_NE(changer->getImage()->getRotation(), 0.0f);
    // No frame runs after the reset, so it has to set rotation and scale back itself and not leave
    // them halfway.
    changer->resetTimer();
    EXPECT_FALSE(changer->isArmed());
    EXPECT_FLOAT_EQ(changer->getImage()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(changer->getImage()->getScale(), 1.0f);
}

TEST_F(PieceTest, PieceDrawsItsImageOnTheBoard)
{
    // Pixels can be read only after a frame has been drawn.
    frame();
    const engine::CCPoint2D c = centreOf(2, 2);
    const det::test::Rgba inside = view.presentedAt(static_cast<int>(c.x), static_cast<int>(c.y));
    // Between the bottom row's pieces and the screen's bottom edge only the clear colour shows.
    const det::test::Rgba below = view.presentedAt(static_cast<int>(c.x), 2);
    EXPECT_TRUE(inside.r != below.r || inside.g != below.g || inside.b != below.b);
}
