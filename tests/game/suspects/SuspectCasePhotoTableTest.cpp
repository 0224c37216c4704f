// The line-up's photo cards on a real headless context: rows of three, portraits in the suspects' batch, tilt,
// flips with their sounds and event, rebuilt cards keeping tilt and side, picking, and the hidden candy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCRandom.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/minigames/suspects/SuspectCasePhotoTable.h"
#include "game/minigames/suspects/SuspectDefinitions.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/rules/Ability.h"
#include "game/ui/MinigameScene.h"
#include "tests/game/suspects/SuspectsFixture.h"

using namespace engine;

namespace {

// observe is a free function with no fixture to write to, so what it records lives at namespace
// scope. These variables outlast each test, which is why SetUp resets them.
std::vector<MinigameEventId> g_posted;
std::vector<bool> g_flips;
SuspectPhotoHelpStructure* g_picked = nullptr;

// The payload type depends on the event id, so each payloadAs is guarded by a check of the id it
// belongs to.
void observe(const MinigameEvent& event)
{
    g_posted.push_back(event.getId());
    if (event.getId() == kEventPhotoFlipped)
        g_flips.push_back(event.payloadAs<MinigameEventPhotoFlipped::Payload>()->getValue());
    if (event.getId() == kEventSuspectPhotoSelected)
        g_picked = event.payloadAs<MinigameEventPhotoSelected::Payload>()->getValue();
}

class PhotoTableTest : public suspects_test::SuspectsWidgetTest {
protected:
    // The same size openSuite is given below, so the table fills the view. The expected card
    // positions are worked out from kWidth, so the two must change together.
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 320;

    static void SetUpTestSuite()
    {
        openSuite(480, 320);
        AudioManager::getInstance()->loadSoundTable();
    }

    // A fatal assertion in here makes gtest skip the test body but still run TearDown, so the
    // tests can use lineup and culprit without checking them again.
    void SetUp() override
    {
        SuspectsWidgetTest::SetUp();
        g_posted.clear();
        g_flips.clear();
        g_picked = nullptr;
        MinigameEventBus::setPostObserver(observe);
        // The lambda writes to this fixture object through this, so TearDown has to detach it
        // before the object is destroyed.
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            if (std::string(action) == "effect")
                sounds.push_back(id);
        });
        // A fixed seed makes everything drawn from this generator repeat from run to run.
        ccRandomSeed(7);
        // The first demo line-up's suspects, read the way the scene reads them.
        const Case* lineupCase = nullptr;
        // At least four suspects are needed so that the cards spill into a second row, and so that
        // tests addressing cards 0, 1 and 2 still have another one left.
        for (const auto& entry : getCaseRegistry())
            if (entry.second->getLineup() && entry.second->getLineup()->size() >= 4) {
                lineupCase = entry.second.get();
                break;
            }
        ASSERT_NE(lineupCase, nullptr);
        // This copies the list but not the records. Reordering lineup leaves the case alone, while
        // a write to a record, such as isCulprit, also reaches the case.
        lineup = *lineupCase->getLineup();
        SuspectAnswerCatalogue catalogue;
        culprit = readLineupDefinitions(lineup, catalogue);
        ASSERT_NE(culprit, nullptr);
    }
    void TearDown() override
    {
        MinigameEventBus::setPostObserver(nullptr);
        AudioManager::getInstance()->setSoundTrace(nullptr);
        // The candy tests install a provider that refers to a profile local to the test body, so
        // it must not stay installed for the next test.
        setCurrentProfileProvider(nullptr);
        SuspectsWidgetTest::TearDown();
    }

    // The table gets the address of the fixture's lineup, not a copy, so with shuffle set it is
    // the fixture's own vector that ends up reordered.
    SuspectCasePhotoTable* open(bool shuffle = false)
    {
        SuspectCasePhotoTable* table = SuspectCasePhotoTable::create(&lineup, shuffle, kWidth, kHeight);
        EXPECT_NE(table, nullptr);
        scene->addChild(table);
        frame();
        g_posted.clear();
        return table;
    }
    // The centre of a shown card in GL coordinates.
    CCPoint2D centreOf(SuspectCasePhotoTable* table, int index)
    {
        PhotoNode* card = table->getPhoto(index)->card;
        // A photo without a card yields a point outside the 480 by 320 view.
        return card ? card->localToWorld(CCPoint2D(0, 0)) : CCPoint2D(-1, -1);
    }
    // The portrait batch exists only on the face-up side, so its absence marks the back. A null
    // card counts as not showing the back.
    static bool showsBack(PhotoNode* card) { return card && !card->findChildByTag(PhotoNode::kTagBatch); }

    std::vector<SuspectRecord*> lineup;
    SuspectRecord* culprit = nullptr;
    std::vector<int> sounds;
};

} // namespace

TEST_F(PhotoTableTest, CardsStandThreeToARowWithTheirPortraitsTiltedAndNamed)
{
    SuspectCasePhotoTable* table = open();
    const size_t n = lineup.size();
    // Rounds up to whole rows: 4 to 6 suspects give 2 rows, 7 give 3.
    EXPECT_EQ(table->numberOfCells(nullptr), static_cast<uint32_t>((n + 2) / 3));
    PhotoNode* first = table->getPhoto(0)->card;
    ASSERT_NE(first, nullptr);
    auto* batch = dynamic_cast<CCSpriteBatchNode*>(first->findChildByTag(PhotoNode::kTagBatch));
    ASSERT_NE(batch, nullptr);
    EXPECT_FLOAT_EQ(batch->getScale(), PhotoNode::kCardScale);
    // Every layer but the first and the last sits in the batch, by its depth.
    const auto& layers = lineup[0]->layers;
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(batch->childCount(), layers.size() - 2);
    // A layer's tag is kTagFirstLayer plus its index in the record, so layers[1] is found at
    // offset 1 although it is the first one in the batch.
    CCNode* second = batch->findChildByTag(PhotoNode::kTagFirstLayer + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getZOrder(), layers[1].depth);
    EXPECT_FLOAT_EQ(second->getPositionY(), layers[1].y);  // as the reader gives it, not negated again
    // Only the first row is checked, as the position formula below holds for columns 0 to 2: the
    // centres lie at 80, 240 and 400.
    for (size_t i = 0; i < std::min<size_t>(n, 3); ++i) {
        const SuspectPhotoHelpStructure& photo = table->getPhotos()[i];
        EXPECT_TRUE(photo.tiltSet);
        EXPECT_GE(photo.tilt, -3.0f);
        EXPECT_LT(photo.tilt, 3.0f);
        EXPECT_FLOAT_EQ(photo.card->getRotation(), photo.tilt);
        EXPECT_FLOAT_EQ(photo.card->getPositionX(), kWidth / 3 * static_cast<float>(i) + kWidth / 6);
        EXPECT_EQ(photo.isCulprit, lineup[i]->isCulprit);
    }
    // The card draws: its centre is not the cleared background.
    const CCPoint2D centre = centreOf(table, 0);
    const det::test::Rgba pixel = view.at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_NE(pixel.r + pixel.g + pixel.b, 0);
}

TEST_F(PhotoTableTest, ATapFlipsToTheStampedBackAndBackAgain)
{
    SuspectCasePhotoTable* table = open();
    const CCPoint2D centre = centreOf(table, 1);
    tap(centre.x, centre.y);
    // The rejected state, the event and the sound are all checked before the animation is run to
    // its end. Only the visible side changes later, after frames(20).
    EXPECT_TRUE(table->isRejected(1));
    EXPECT_EQ(g_flips, (std::vector<bool>{true}));
    EXPECT_EQ(sounds, (std::vector<int>{20}));
    // While the flip runs the row takes no touch.
    tap(centre.x, centre.y);
    EXPECT_EQ(g_flips.size(), 1u);
    frames(20);
    PhotoNode* card = table->getPhoto(1)->card;
    EXPECT_TRUE(showsBack(card));
    // A finished flip must leave the card at full width.
    EXPECT_FLOAT_EQ(card->getScaleX(), 1.0f);

    tap(centre.x, centre.y);
    frames(20);
    EXPECT_FALSE(table->isRejected(1));
    EXPECT_EQ(g_flips, (std::vector<bool>{true, false}));
    EXPECT_EQ(sounds, (std::vector<int>{20, 21}));
    EXPECT_FALSE(showsBack(table->getPhoto(1)->card));

    // Not flippable: the tap does nothing.
    table->setFlippable(1, false);
    tap(centre.x, centre.y);
    EXPECT_EQ(g_flips.size(), 2u);
}

TEST_F(PhotoTableTest, ARebuiltCardKeepsItsTiltAndSide)
{
    SuspectCasePhotoTable* table = open();
    table->flipPhoto(0, false, false);
    frames(20);
    const float tilt = table->getPhotos()[0].tilt;
    // Kept only to compare addresses and never dereferenced, since the reload replaces the card.
    // Tilt and side survive because they belong to the photo entry, not to the node.
    PhotoNode* before = table->getPhoto(0)->card;
    table->reloadTable();
    PhotoNode* after = table->getPhoto(0)->card;
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after->getRotation(), tilt);
    EXPECT_TRUE(showsBack(after));
    EXPECT_FALSE(showsBack(table->getPhoto(1)->card));
}

TEST_F(PhotoTableTest, PickingTakesOnlyCardsNotRejected)
{
    SuspectCasePhotoTable* table = open();
    table->flipPhoto(0, false, false);
    frames(20);
    table->setPickMode(1);
    // Drops the flip made during setup, so the empty check further down speaks only for the tap in
    // pick mode.
    g_flips.clear();
    EXPECT_FALSE(table->getPhotos()[0].wobble);
    EXPECT_TRUE(table->getPhotos()[1].wobble);
    EXPECT_NE(table->getPhoto(1)->card->findActionByTag(PhotoNode::kActionWobble), nullptr);

    const CCPoint2D rejected = centreOf(table, 0);
    tap(rejected.x, rejected.y);
    EXPECT_EQ(g_picked, nullptr);
    // A tap on a rejected card leaves pick mode on, so the player can still choose another; a
    // successful pick ends it.
    EXPECT_EQ(table->getPickMode(), 1);
    EXPECT_TRUE(g_flips.empty());

    const CCPoint2D open = centreOf(table, 1);
    tap(open.x, open.y);
    EXPECT_EQ(g_picked, table->getPhoto(1));
    EXPECT_EQ(table->getPickMode(), 0);
    EXPECT_NEAR(g_picked->worldPosition.x, open.x, 1.0f);
}

TEST_F(PhotoTableTest, RejectAllExceptFlipsEveryOtherFaceUpCardWithOneSound)
{
    SuspectCasePhotoTable* table = open();
    table->flipPhoto(2, false, false);
    frames(20);
    g_flips.clear();
    table->rejectAllExcept(0);
    EXPECT_FALSE(table->isRejected(0));
    for (size_t i = 1; i < lineup.size(); ++i)
        EXPECT_TRUE(table->isRejected(static_cast<int>(i))) << i;
    // The kept card 0 and the already rejected card 2 post nothing: a line-up of 6 gives 4 events.
    EXPECT_EQ(g_flips.size(), lineup.size() - 2);
    // sounds is not cleared in this test, so the single entry accounts for the setup flip as well.
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(PhotoTableTest, TheCandyHidesBehindAnInnocentShakesAndPaysOnlyOnAGuiltCheck)
{
    PlayerProfile profile("p");
    Case* running = nullptr;
    for (const auto& entry : getCaseRegistry())
        if (entry.second->getLineup() && entry.second->getLineup()->front() == lineup.front())
            running = entry.second.get();
    ASSERT_NE(running, nullptr);
    // The case comes from the shared registry, so its flag is saved here and put back at the end.
    const bool found = running->gotCandyOnSuspects;
    running->gotCandyOnSuspects = false;
    profile.setCurrentCase(running);
    setCurrentProfileProvider([&profile] { return &profile; });

    SuspectCasePhotoTable* table = open();
    // Without the candy tool among the usable abilities no candy hides.
    auto* host = new MinigameScene(MinigameTypeSuspects, running);
    table->placeCandy();
    EXPECT_FALSE(table->isCandyPlaced());
    ASSERT_NE(Ability::findById(58), nullptr);
    host->setActiveAbilities({Ability::findById(58)});
    // The hiding place is drawn at random, so one draw proves little. With one culprit among four,
    // a uniform draw that ignored guilt would pass 20 times in a row with a chance of only about
    // 0.3 percent.
    for (int draw = 0; draw < 20; ++draw) {
        table->placeCandy();
        ASSERT_TRUE(table->isCandyPlaced());
        EXPECT_FALSE(lineup[static_cast<size_t>(table->getCandyIndex())]->isCulprit);
    }
    const int index = table->getCandyIndex();
    PhotoNode* card = table->getPhoto(index)->card;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCandyTable(), table);

    // It shakes once its interval has run.
    frames(static_cast<int>(table->getShakeInterval() * 30) + 2);
    EXPECT_FALSE(table->isShakeDue());  // the card took the shake
    CCNode* batch = card->findChildByTag(PhotoNode::kTagBatch);
    EXPECT_NE(batch->getActionManager()->numberOfRunningActionsInTarget(batch), 0u);

    // A hand flip shows the back and pays nothing.
    const int sweets = profile.getInt(ProfileValueSugar);
    table->flipPhoto(index, true, false);
    frames(20);
    EXPECT_EQ(profile.getInt(ProfileValueSugar), sweets);
    EXPECT_TRUE(table->isCandyPlaced());
    // flipPhoto toggles, so the card must be face up again before the guilt check can turn it
    // over.
    table->flipPhoto(index, false, false);
    frames(20);
    // The guilt check pays one candy and stops the shaking.
    table->flipPhoto(index, false, true);
    EXPECT_EQ(profile.getInt(ProfileValueSugar), sweets + 1);
    EXPECT_TRUE(running->gotCandyOnSuspects);
    EXPECT_FALSE(table->isCandyPlaced());
    EXPECT_EQ(table->getCandyNpcId(), -1);
    // A story case whose candy was found hides none; a newspaper case hides one every time.
    table->placeCandy();
    // The guilt check has just set gotCandyOnSuspects, so the outcome now depends on the case type
    // alone, whichever kind this line-up belongs to.
    EXPECT_EQ(table->isCandyPlaced(), running->caseTypeId == 2);
    running->gotCandyOnSuspects = found;
    host->release();
}

TEST_F(PhotoTableTest, NoInnocentMeansNoCandy)
{
    PlayerProfile profile("p");
    Case* running = nullptr;
    // A newspaper case hides a candy even when one was found before, so the found flag cannot be
    // what keeps the candy away here.
    for (const auto& entry : getCaseRegistry())
        if (entry.second->caseTypeId == 2)
            running = entry.second.get();
    ASSERT_NE(running, nullptr);
    profile.setCurrentCase(running);
    setCurrentProfileProvider([&profile] { return &profile; });
    std::vector<bool> flags;
    for (SuspectRecord* record : lineup) {
        flags.push_back(record->isCulprit);
        // The records are shared with the registry's case, so the real flags are collected first
        // and written back by index below. That works because open() without shuffle keeps the
        // order.
        record->isCulprit = true;
    }
    SuspectCasePhotoTable* table = open();
    auto* host = new MinigameScene(MinigameTypeSuspects, running);
    // With the ability present, the lack of an innocent is the only reason left for no candy.
    host->setActiveAbilities({Ability::findById(58)});
    table->placeCandy();
    EXPECT_FALSE(table->isCandyPlaced());
    table->placeCandyInFirstRow();
    EXPECT_FALSE(table->isCandyPlaced());
    for (size_t i = 0; i < lineup.size(); ++i) lineup[i]->isCulprit = flags[i];
    host->release();
}

TEST_F(PhotoTableTest, TheShuffleComesFromTheSeededGenerator)
{
    const std::vector<SuspectRecord*> original = lineup;
    ccRandomSeed(99);
    open(true)->removeFromParent();
    const std::vector<SuspectRecord*> first = lineup;
    // The second shuffle must start from the same order as the first, because the same draws
    // applied to another order would give another result.
    lineup = original;
    ccRandomSeed(99);
    open(true);
    EXPECT_EQ(lineup, first);
}
