// The city map on the demo map: the grid built from its layers, held searches through the touch dispatcher
// (paid on completion, free when released early, refused on credit), reveals with their events, sounds and
// voices, map-wide reveals, pick highlights, and the hints' condition test, highlights and block taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CCScene.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTMXLayer.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/city/CityMap.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/CityMapFog.h"
#include "game/minigames/city/CityMapHost.h"
#include "game/minigames/city/CityHintsTable.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "CityContentTest.h"
#include "TilesFixtures.h"

using namespace engine;

namespace {

// Records the events posted on the bus as plain values, so that a test can check what the map or
// the scene announced, in which order and how often. The fixture installs the observer, opens the
// map fully visible at a known place and clears the records once set-up is over. Tests then touch
// blocks through the dispatcher or call the map directly, and compare block state, footprints
// left, events and sounds. Case records and their hints are shared between the map, the scene and
// the test, so changes to them have to be undone.
struct Posted {
    int id;
    Hint* hint;
    CityBlock* block;
    int first, second;
};
std::vector<Posted> g_posted;

void observe(const MinigameEvent& event)
{
    // Ids of -1 and null pointers mean that the event carried no such payload.
    Posted p{event.getId(), nullptr, nullptr, -1, -1};
    // The payload's type decides which fields are filled: a cast that does not fit gives null and
    // leaves the default. A recorded hint can therefore be null for two reasons, another payload
    // type or a hint event that carries no hint.
    if (auto* hint = dynamic_cast<EventData<Hint*>*>(event.getPayload()))
        p.hint = hint->getValue();
    if (auto* block = dynamic_cast<EventData<CityBlock*>*>(event.getPayload()))
        p.block = block->getValue();
    if (auto* special = dynamic_cast<SpecialEventData<void*>*>(event.getPayload())) {
        p.first = special->getFirstParameter();
        p.second = special->getSecondParameter();
    }
    g_posted.push_back(p);
}

// Counts since the last clear of g_posted, so a test that wants one step's events clears the list
// before that step.
int countPosted(int id)
{
    return static_cast<int>(std::count_if(g_posted.begin(), g_posted.end(), [id](const Posted& p) { return p.id == id; }));
}

// Stands in for the city scene and counts or lists what the map asks of it. With a GUI width and
// top bar of 0 nothing covers the map, and with no discount a search costs the full
// citySearchCost.
class FakeHost : public CityMapHost {
public:
    CCNode* getHostNode() override { return node; }
    float getGuiWidth() const override { return guiWidth; }
    float getTopBarHeight() const override { return topBar; }
    int getSearchDiscount() const override { return 0; }
    bool areExtraHintsVisible() const override { return false; }
    void reapplyActiveHints() override { ++reapplied; }
    void refreshGui() override { ++refreshed; }
    void refreshAbilitySelection() override { ++abilityRefreshes; }
    void focusBlock(int x, int y, float) override { focused.push_back({x, y}); }
    void updateTutorial() override {}
    CCPoint2D getCandyPosition() override { return CCPoint2D(10, 700); }
    void onCandyArrived() override { ++candiesArrived; }
    void addBonusCandySource(const std::string& source) override { candySources.push_back(source); }

    CCNode* node = nullptr;
    float guiWidth = 0, topBar = 0;
    int reapplied = 0, refreshed = 0, abilityRefreshes = 0, candiesArrived = 0;
    std::vector<std::pair<int, int>> focused;
    std::vector<std::string> candySources;
};

class CityMapTest : public CityContentTest {
protected:
    // Half of the demo map's 1024 by 768 in both directions, so the whole map fits at half scale
    // and a block covers 64 by 48 points.
    static void SetUpTestSuite() { openContent(512, 384); }

    void SetUp() override
    {
        CityContentTest::SetUp();
        scene = stage();
        host.node = scene;
        g_posted.clear();
        // Installed after the list is cleared and removed first in TearDown, so events posted
        // while the fixture is taken down are not recorded.
        MinigameEventBus::setPostObserver(observe);
    }
    void TearDown() override
    {
        MinigameEventBus::setPostObserver(nullptr);
        // The hints belong to the case record, not to the map, so a purchase left marked would
        // make the hint usable in a later test of the same case. caseRecord is set by open; tests
        // that build their scene directly leave it null.
        if (caseRecord && caseRecord->getCityMapDefinition())
            for (Hint* hint : caseRecord->getCityMapDefinition()->getHints())
                hint->boughtThisRun = false;
        CityContentTest::TearDown();
    }

    // Opens the case's map with the given number of footprints, which are resource 3 and pay for
    // searches. EXPECT is used because a gtest ASSERT cannot return from a function with a result;
    // the null return lets the caller's own ASSERT stop the test.
    CityMap* open(int caseId, int footprints = 10)
    {
        caseRecord = Case::getCase(caseId);
        EXPECT_NE(caseRecord, nullptr);
        caseRecord->setResource(3, footprints);
        CityMap* map = CityMap::create(caseRecord, &host);
        EXPECT_NE(map, nullptr);
        if (!map)
            return nullptr;
        // The whole map in the window: at the smallest scale, its tile map's origin on the window's.
        map->setScale(map->getMinScale());
        map->setPosition(CCPoint2D(0, 0));
        // Measured at position (0, 0) and after scaling, since the scale moves the corner too. A
        // corner found at (-40, 12) gives the position (40, -12), which brings it to the window's
        // origin.
        const CCPoint2D corner = map->getTileMap()->localToWorld(CCPoint2D(0, 0));
        map->setPosition(CCPoint2D(-corner.x, -corner.y));
        scene->addChild(map, 1);
        frame();
        // Cleared after the first frame, so that events and sounds of the set-up do not count in
        // the test.
        g_posted.clear();
        sounds.clear();
        return map;
    }
    // The centre of the block's Street tile in GL coordinates.
    static CCPoint2D centreOf(CityMap* map, int x, int y)
    {
        CCSprite* tile = map->getTileMap()->findLayer("Street")->getTileSprite(x, y);
        const CCRect2D box = tile->getBoundingBox();
        // A bounding box is in the parent's coordinates, so the parent converts it to world space;
        // the tile's own transform would be applied twice otherwise.
        return tile->getParent()->localToWorld(
            CCPoint2D(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    }
    // Presses and lifts on the same point. If the search completes within the frames, the lift is
    // a tap on the block just revealed, which can post a hint event of its own.
    void hold(CityMap* map, int x, int y, int frameCount)
    {
        const CCPoint2D p = centreOf(map, x, y);
        touchBegin(0, p.x, p.y);
        frames(frameCount);
        touchEnd(0, p.x, p.y);
    }

    CCScene* scene = nullptr;
    FakeHost host;
    Case* caseRecord = nullptr;
};

// The frame count assumes 30 frames a second: 45 / 30 = 1.5 s. A hold of 10 frames lasts a third
// of a second and ends well before completion.
constexpr int kLongHold = 45;  // 1.5 s: the delay and the shortest fill

} // namespace

TEST_F(CityMapTest, TheGridHoldsTerrainIconsFogFootprintsAndOneTarget)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getMapWidth(), 8);
    ASSERT_EQ(map->getMapHeight(), 8);
    int targets = 0, fogged = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            CityBlock* block = map->blockAt(x, y);
            // Blocks are numbered column by column, so (2, 4) has index 2 * 8 + 4 = 20. Icon
            // events carry this index.
            EXPECT_EQ(block->getIndex(), x * 8 + y);
            targets += block->isTarget;
            fogged += !block->revealed;
            // A footprint exists exactly where the block is still fogged; the two must change
            // together.
            EXPECT_EQ(map->getFootprint(x, y) != nullptr, !block->revealed) << x << "," << y;
            EXPECT_EQ(block->cost, 1);
        }
    EXPECT_EQ(targets, 1);
    EXPECT_TRUE(map->blockAt(2, 4)->isTarget);
    // 64 blocks less two that are clear from the start, one of them (2, 3).
    EXPECT_EQ(fogged, 62);
    EXPECT_TRUE(map->blockAt(1, 0)->hasTerrain(504));
    EXPECT_EQ(map->countFeatureTiles(501), 4);
    EXPECT_EQ(map->countFeatureTiles(504), 1);
    // The clear block with icon 19 shows it; a fogged icon is hidden until revealed.
    EXPECT_EQ(map->blockAt(2, 3)->getIcon(), 19);
    EXPECT_TRUE(map->getIconTile(2, 3)->isVisible());
    EXPECT_FALSE(map->getIconTile(4, 0)->isVisible());
    // The number on a footprint is the search price from the tunable values, not the block's own
    // cost, which is 1 here.
    EXPECT_EQ(map->getFootprint(0, 0)->getCount(), TunableValues::citySearchCost());
    // Coordinates outside the grid give null instead of wrapping into another column.
    EXPECT_EQ(map->getBuildingTile(8, 0), nullptr);
    EXPECT_EQ(map->blockAt(-1, 0), nullptr);
    EXPECT_EQ(map->getMapExtent().width, 1024);
    EXPECT_EQ(map->getMapExtent().height, 768);
}

TEST_F(CityMapTest, SetUpRevealsClearBlocksWithoutAnnouncingTheirIcons)
{
    g_posted.clear();
    Case* c = Case::getCase(61);
    c->setResource(3, 10);
    // Created directly, since open would clear the events this test looks for. The observer is
    // already installed, so anything announced during create would be recorded.
    CityMap* map = CityMap::create(c, &host);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(countPosted(kEventCityIconDiscovered), 0);
    EXPECT_TRUE(map->blockAt(2, 3)->revealed);
}

TEST_F(CityMapTest, AHeldSearchIsPaidOnCompletionAndRevealsTheBlock)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    const CCPoint2D p = centreOf(map, 2, 4);
    touchBegin(0, p.x, p.y);
    ASSERT_NE(map->getSearchTimer(), nullptr);
    // Panning is locked while the search runs, so the finger holding the block cannot drag the map
    // away under it.
    EXPECT_FALSE(map->isPanAllowed());
    frames(kLongHold);
    EXPECT_EQ(map->getSearchTimer(), nullptr);
    EXPECT_TRUE(map->blockAt(2, 4)->revealed);
    // The price leaves the purse once, when the hold completes; the single resource event below
    // confirms it.
    EXPECT_EQ(caseRecord->getResource(3), 10 - TunableValues::citySearchCost());
    EXPECT_EQ(map->getFootprint(2, 4), nullptr);
    EXPECT_EQ(countPosted(kAchievementCityPlateSearched), 1);
    EXPECT_EQ(countPosted(kEventResourceChanged), 1);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 73), sounds.end());
    // With no current profile the voice is 76, the same one that a detective of sex 2 hears first.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 76), sounds.end()) << "the first search speaks";
    EXPECT_TRUE(map->isPanAllowed());
    // Lifting the finger afterwards is a tap on the block just revealed.
    touchEnd(0, p.x, p.y);
    // The tap posts a hint event even though no hint has been bought; with nothing usable on the
    // block its hint is null.
    EXPECT_EQ(countPosted(kEventHintActivated), 1);
}

TEST_F(CityMapTest, ReleasingEarlyCostsNothingAndGivesPanningBack)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    // Ten frames are too few to complete the search, so the lift abandons it before anything is
    // paid.
    hold(map, 5, 5, 10);
    EXPECT_FALSE(map->blockAt(5, 5)->revealed);
    EXPECT_EQ(caseRecord->getResource(3), 10);
    EXPECT_EQ(map->getSearchTimer(), nullptr);
    EXPECT_TRUE(map->isPanAllowed());
    EXPECT_EQ(countPosted(kAchievementCityPlateSearched), 0);
    // A cancelled touch gives panning back as an ended one does.
    const CCPoint2D p = centreOf(map, 5, 5);
    touchBegin(0, p.x, p.y);
    touchCancel(0, p.x, p.y);
    EXPECT_TRUE(map->isPanAllowed());
    EXPECT_EQ(map->getSearchTimer(), nullptr);
}

TEST_F(CityMapTest, ASearchIsNotStartedOrFinishedOnCredit)
{
    CityMap* map = open(61, 1);
    ASSERT_NE(map, nullptr);
    const CCPoint2D p = centreOf(map, 5, 5);
    touchBegin(0, p.x, p.y);
    EXPECT_EQ(map->getSearchTimer(), nullptr) << "one footprint is below the cost";
    touchEnd(0, p.x, p.y);

    caseRecord->setResource(3, 10);
    touchBegin(0, p.x, p.y);
    ASSERT_NE(map->getSearchTimer(), nullptr);
    caseRecord->setResource(3, 1);  // spent on a hint while the hold runs
    // The purse is checked again at completion. Without that second check the hold would reveal
    // the block and take the price from a purse holding 1.
    frames(kLongHold);
    EXPECT_FALSE(map->blockAt(5, 5)->revealed);
    EXPECT_EQ(caseRecord->getResource(3), 1);
    EXPECT_EQ(map->getSearchTimer(), nullptr);
    EXPECT_TRUE(map->isPanAllowed());
    touchEnd(0, p.x, p.y);
}

TEST_F(CityMapTest, TheLastAffordableSearchGreysEveryFootprint)
{
    const int cost = TunableValues::citySearchCost();
    // The purse holds exactly one search, so paying for it leaves 0 and no other block can be
    // afforded. The corners (0, 0) and (7, 7) stand for the rest of the map.
    CityMap* map = open(61, cost);
    ASSERT_NE(map, nullptr);
    hold(map, 5, 5, kLongHold);
    EXPECT_TRUE(map->blockAt(5, 5)->revealed);
    EXPECT_EQ(caseRecord->getResource(3), 0);
    EXPECT_FALSE(map->getFootprint(0, 0)->isActive());
    EXPECT_FALSE(map->getFootprint(7, 7)->isActive());
}

TEST_F(CityMapTest, EveryThirdSearchSpeaksAlternatingVoicesByTheDetectivesSex)
{
    for (int sex : {1, 2}) {
        SCOPED_TRACE(sex);
        PlayerProfile profile("p");
        profile.setInt(ProfileValueSexID, sex);
        // The provider captures a profile that lives for one round of the loop, so it has to be
        // cleared before the round ends.
        setCurrentProfileProvider([&profile] { return &profile; });
        CityMap* map = open(61);
        ASSERT_NE(map, nullptr);
        std::vector<int> voices;
        for (int i = 0; i < 7; ++i) {
            sounds.clear();
            // Revealing directly skips the hold and the payment. Seven reveals speak at the first,
            // fourth and seventh, which gives three voices and shows the alternation returning to
            // the first one.
            map->revealBlock(i, 7);
            for (int id : sounds)
                if (id >= 74 && id <= 77)
                    voices.push_back(id);
            // Sound 73 goes with every reveal, whether or not a voice is due.
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), 73), sounds.end());
        }
        EXPECT_EQ(voices, sex == 1 ? std::vector<int>({74, 75, 74}) : std::vector<int>({76, 77, 76}));
        EXPECT_EQ(map->getSearchCount(), 7);
        // The next round opens a new map whose search count starts at 0, so its voices begin again
        // with the first.
        map->removeFromParent(true);
        setCurrentProfileProvider(nullptr);
    }
}

TEST_F(CityMapTest, RevealingTwiceDoesNothingAndCaseSixNeverAnnouncesIcons)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    map->revealBlock(2, 3);  // clear from the start
    EXPECT_TRUE(g_posted.empty());
    EXPECT_TRUE(sounds.empty());
    map->revealBlock(4, 0);  // icon 7
    ASSERT_EQ(countPosted(kEventCityIconDiscovered), 1);
    // The icon event is the first one posted by the reveal, ahead of the search achievement. It
    // carries the icon and the block's index, 4 * 8 + 0 = 32.
    EXPECT_EQ(g_posted.front().first, 7);
    EXPECT_EQ(g_posted.front().second, 4 * 8 + 0);
    EXPECT_TRUE(map->getIconTile(4, 0)->isVisible());
    // Removed before the next map is opened, so that only one map is on the stage.
    map->removeFromParent(true);

    CityMap* silent = open(6);
    ASSERT_NE(silent, nullptr);
    silent->revealBlock(4, 0);
    EXPECT_TRUE(silent->blockAt(4, 0)->revealed);
    // The block is revealed and counted as a search as usual; just the icon's announcement is left
    // out.
    EXPECT_EQ(countPosted(kEventCityIconDiscovered), 0);
    EXPECT_EQ(countPosted(kAchievementCityPlateSearched), 1);
}

TEST_F(CityMapTest, MapWideRevealsRunThroughTheRevealAnimation)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    // Neighbours include diagonals and the feature's own block. Around (1, 0) that would be nine
    // blocks, but the row above lies outside the map, which leaves columns 0 to 2 of rows 0 and 1.
    EXPECT_EQ(map->countRevealableNextToTerrain(504), 6) << "the photo block sits on the edge";
    map->revealNextToTerrain(504);
    // The call only starts the reveal; the blocks clear over the next frames, and the map stays
    // busy until then.
    EXPECT_TRUE(map->isBusy());
    EXPECT_FALSE(map->isRevealIdle());
    frames(25);
    EXPECT_FALSE(map->isBusy());
    // The view moves to the middle block of the 8 by 8 map, not to the terrain being revealed.
    EXPECT_EQ(host.focused, (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_EQ(host.refreshed, 1);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}})
        EXPECT_TRUE(map->blockAt(x, y)->revealed) << x << "," << y;
    EXPECT_FALSE(map->blockAt(3, 0)->revealed);
    EXPECT_EQ(map->countRevealableNextToTerrain(504), 0);

    // Asks for more than the 56 blocks still fogged, so all of them are taken and the surplus is
    // ignored.
    map->revealRandom(1000);
    frames(25);
    EXPECT_EQ(map->countUnrevealed(), 0);
}

TEST_F(CityMapTest, PickModesAndHighlightsFollowTheAction)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    // Action 27 offers fogged blocks, so the clear block (2, 3) is not pickable and its building
    // is darkened to 100. An unknown action such as 99 returns false.
    EXPECT_TRUE(map->highlightForAction(27));
    EXPECT_FALSE(map->blockAt(2, 3)->pickable);
    EXPECT_TRUE(map->blockAt(0, 0)->pickable);
    EXPECT_EQ(map->getBuildingTile(2, 3)->getColor().r, 100);
    EXPECT_FALSE(map->highlightForAction(99));

    map->setMode(CityMapModeSearchPick);
    const CCPoint2D revealed = centreOf(map, 2, 3);
    tap(revealed.x, revealed.y);
    EXPECT_EQ(countPosted(kEventCityBlockSelected), 0) << "a revealed block cannot be searched";
    map->setMode(CityMapModeAnyPick);
    tap(revealed.x, revealed.y);
    ASSERT_GE(countPosted(kEventCityBlockSelected), 1);
    EXPECT_EQ(g_posted.back().block, map->blockAt(2, 3));

    // Restores the tiles and pick marks first, so the next action is judged on a fresh map.
    map->clearHighlights();
    // Unlike action 27, this one accepts a revealed block.
    EXPECT_TRUE(map->highlightForAction(23));
    EXPECT_TRUE(map->blockAt(2, 3)->pickable);
    map->blockAt(1, 1)->checkedAsPlace = true;
    EXPECT_TRUE(map->highlightForAction(47));
    // Action 47 leaves out blocks already checked as a place, so the same one cannot be chosen
    // again.
    EXPECT_FALSE(map->blockAt(1, 1)->pickable);

    // A touch over the tab bar is ignored; one beside the map asks the tab bar to refresh.
    host.guiWidth = 200;
    map->setMode(CityMapModeNone);
    const CCPoint2D left = centreOf(map, 0, 0);
    g_posted.clear();
    // x = 100 lies within the 200 points covered by the tab bar, so the touch must not reach the
    // block underneath.
    touchBegin(0, 100, left.y);
    touchEnd(0, 100, left.y);
    EXPECT_TRUE(g_posted.empty());
    host.guiWidth = 0;
    tap(510, 380);
    EXPECT_EQ(host.abilityRefreshes, 2) << "once in each phase";
}

// ---- hints ----

namespace {

// Index 50 lies beyond the demo map's three hints, so match marks written during a test cannot mix
// with theirs. The hint is returned by value; a definition that is to hold it needs a heap copy.
Hint makeHint(int featureId, int type, int distance, int kind = HintKindCondition)
{
    Hint hint;
    hint.featureId = featureId;
    hint.conditionType = type;
    hint.distance = distance;
    hint.kind = kind;
    hint.index = 50;
    return hint;
}

} // namespace

TEST_F(CityMapTest, ConditionTypesRefusalAndDiscovery)
{
    // On the demo map: terrain 504 stands only on (1, 0) (fogged); icon 19 on (2, 3) (clear); icon 7 on (4, 0)
    // (fogged); parks on (2, 2), (5, 2), (7, 4), (7, 6).
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    struct Row { int feature, type, n, x, y; bool discovery, expected; const char* why; };
    // Distance is the larger of the column and row gaps, so diagonals count as one step: from (1,
    // 0), block (2, 1) is 1 away, (3, 0) is 2 and (3, 3) is 3. The discovery column says whether
    // icons still under fog are ignored; terrains count either way.
    const Row rows[] = {
        {504, 0, 0, 1, 0, false, true, "type 0, N 0: the feature's own tile"},
        {504, 0, 0, 0, 0, false, false, "type 0, N 0: a neighbour is 1 away"},
        {504, 0, 1, 2, 1, false, true, "type 0, N 1: exactly 1 away"},
        {504, 0, 1, 1, 0, false, false, "type 0, N 1: refused on the feature"},
        {504, 0, 2, 3, 0, false, true, "type 0, N 2"},
        {504, 1, 1, 3, 3, false, true, "type 1: farther than 1"},
        {504, 1, 1, 2, 1, false, false, "type 1: 1 is not farther than 1"},
        {504, 1, 1, 1, 0, false, false, "type 1: refused on the feature"},
        {504, 1, 0, 1, 0, false, false, "type 1, N 0: no refusal, 0 is not farther than 0"},
        {504, 2, 2, 1, 0, false, true, "type 2: on the feature is never refused"},
        {504, 2, 2, 2, 1, false, true, "type 2: nearer than 2"},
        {504, 2, 2, 3, 0, false, false, "type 2: 2 is not nearer than 2"},
        {504, 3, 2, 3, 0, false, true, "type 3: at least 2"},
        {504, 3, 2, 2, 1, false, false, "type 3: 1 is below 2"},
        {504, 4, 1, 1, 0, false, true, "type 4: at most 1, on the feature"},
        {504, 4, 1, 3, 0, false, false, "type 4: 2 is above 1"},
        {504, 5, 2, 3, 0, false, true, "type 5: nearest exactly 2"},
        {504, 5, 2, 2, 1, false, false, "type 5: nearest 1 away"},
        {504, 5, 2, 4, 0, false, false, "type 5: nearest 3 away"},
        {504, 6, 1, 3, 0, false, true, "type 6: some tile not 1 away"},
        {504, 6, 1, 2, 1, false, false, "type 6: the only tile is 1 away"},
        {504, 6, 1, 1, 0, false, false, "type 6: refused on the feature"},
        {501, 5, 1, 3, 2, false, true, "type 5 over four parks: the nearest, (2, 2), is 1 away"},
        {501, 5, 2, 3, 2, false, false, "type 5 over four parks: one is nearer than 2"},
        {501, 1, 1, 0, 7, false, true, "type 1 over four parks"},
        {19, 6, 1, 2, 3, false, true, "an icon is not a terrain: no refusal on its block"},
        {7, 1, 1, 0, 4, false, true, "type 1 over a fogged icon without the discovery rule"},
        {7, 1, 1, 0, 4, true, false, "type 1 with nothing discovered fails"},
        {7, 2, 9, 0, 4, true, false, "type 2 with nothing discovered fails"},
        {19, 4, 1, 2, 4, true, true, "a discovered icon counts"},
        {504, 3, 9, 0, 7, true, false, "terrains are always known: 504 is 7 away"},
        {999, 2, 9, 0, 0, false, false, "a feature without tiles never matches"},
    };
    for (const Row& row : rows) {
        const Hint hint = makeHint(row.feature, row.type, row.n);
        // Rows share hint index 50 and sometimes the block too, so a mark left by an earlier row
        // has to be removed for the check below to mean anything.
        map->blockAt(row.x, row.y)->setHintMatch(hint.index, false);
        EXPECT_EQ(map->testHintCondition({row.x, row.y}, hint, hint.index, row.discovery), row.expected) << row.why;
        // The test also writes its result on the block, and both must agree.
        EXPECT_EQ(map->blockAt(row.x, row.y)->matchesHint(hint.index), row.expected) << row.why;
    }
    // Count hints pass on a revealed tile of their feature, never for type 5.
    EXPECT_TRUE(map->testHintCondition({2, 3}, makeHint(19, 0, 0, HintKindCount), 51, true));
    EXPECT_FALSE(map->testHintCondition({4, 0}, makeHint(7, 0, 0, HintKindCount), 51, false));
    EXPECT_FALSE(map->testHintCondition({2, 3}, makeHint(19, 5, 0, HintKindCount), 51, true));
}

TEST_F(CityMapTest, ActiveHintsIntersectAndUndiscoveredFeaturesGreyTheMap)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    // Map 4: 0 = river exactly 1 away, 1 = every park farther than 1, 2 = icon 19 nearer than 2.
    EXPECT_TRUE(map->showHintMatches(0));
    EXPECT_TRUE(map->showHintMatches(1));
    EXPECT_TRUE(map->showHintMatches(2));
    int highlighted = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (map->blockAt(x, y)->highlightCount == 3) {
                ++highlighted;
                EXPECT_TRUE(map->blockAt(x, y)->isTarget);
            }
    EXPECT_EQ(highlighted, 1) << "only the target satisfies all three";
    EXPECT_TRUE(map->blockAt(0, 0)->excluded);
    // Blocks ruled out by a hint are darkened to 75, deeper than the 100 used for blocks that
    // cannot be picked.
    EXPECT_EQ(map->getBuildingTile(0, 0)->getColor().r, 75);
    map->clearHighlights();
    EXPECT_FALSE(map->hasHighlightedBlock());
    EXPECT_EQ(map->getBuildingTile(0, 0)->getColor().r, 255);

    // Hints of another list: an icon nobody has seen yet greys everything and highlights nothing.
    CityMapDefinition other(99);
    Hint* hidden = new Hint(makeHint(7, 0, 1));
    other.addHint(hidden);
    // The list is swapped for a local one and put back at the end, because the case outlives it.
    // The checks in between are EXPECT, so a failing one cannot skip the restore.
    CityMapDefinition* own = caseRecord->cityMap;
    caseRecord->cityMap = &other;
    EXPECT_FALSE(map->isFeatureKnown(7));
    EXPECT_FALSE(map->showHintMatches(0));
    // Even the target is grey: a hint about an unknown icon rules out every block and tells the
    // player nothing about where to look.
    EXPECT_EQ(map->getBuildingTile(2, 4)->getColor().r, 75);
    EXPECT_FALSE(map->hasHighlightedBlock());
    // An index outside the list is refused with a line, not thrown.
    EXPECT_EQ(map->hintAt(5), nullptr);
    EXPECT_FALSE(map->showHintMatches(5));
    caseRecord->cityMap = own;
}

TEST_F(CityMapTest, TapsOnARevealedBlockStepThroughItsUsableHintsThenClear)
{
    CityMap* map = open(61);
    ASSERT_NE(map, nullptr);
    std::vector<Hint*> hints = caseRecord->getCityMapDefinition()->getHints();
    ASSERT_EQ(hints.size(), 3u);
    // (3, 2) is river and nothing else: hint 0 names the river.
    CityBlock* river = map->blockAt(3, 2);
    // Offers the hints that name something on the block and can be used, then one empty step. With
    // a single usable hint the taps therefore give that hint, none, and the hint again.
    map->cycleBlockHints(river);
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted.back().hint, nullptr) << "no usable hint yet";
    // Buying a hint for this run makes it usable, just as owning it does.
    hints[0]->boughtThisRun = true;
    g_posted.clear();
    for (int tap = 0; tap < 3; ++tap)
        map->cycleBlockHints(river);
    ASSERT_EQ(g_posted.size(), 3u);
    EXPECT_EQ(g_posted[0].hint, hints[0]);
    EXPECT_EQ(g_posted[1].hint, nullptr);
    EXPECT_EQ(g_posted[2].hint, hints[0]);
    // The icon block (2, 3) carries icon 19, which hint 2 names.
    hints[2]->boughtThisRun = true;
    g_posted.clear();
    map->cycleBlockHints(map->blockAt(2, 3));
    map->cycleBlockHints(map->blockAt(2, 3));
    ASSERT_EQ(g_posted.size(), 2u);
    EXPECT_EQ(g_posted[0].hint, hints[2]);
    EXPECT_EQ(g_posted[1].hint, nullptr);
}

// ---- the scene's active hints, discounts and purchases ----

TEST_F(CityMapTest, TheSceneCentresTheMiddleBlockAndResetsTheHintsRun)
{
    Case* c = Case::getCase(61);
    // Marks left as by an earlier run; creating the scene must clear them.
    for (Hint* hint : c->getCityMapDefinition()->getHints()) {
        hint->boughtThisRun = true;
        hint->discount = 4;
    }
    CityScene* city = CityScene::create(c);
    ASSERT_NE(city, nullptr);
    scene->addChild(city);
    CityMap* map = city->getMap();
    CCTMXLayer* buildings = map->getTileMap()->findLayer("Buildings");
    // The point checked is the cell's position, its corner, not its centre; the gap-map test adds
    // half a tile to reach a centre.
    const CCPoint2D middle = buildings->localToWorld(buildings->positionAt(4, 4));
    const float gui = city->getGuiSize().width;
    EXPECT_GT(gui, 0.0f) << "the hints panel's width";
    // The middle of the area right of the panel. A panel 112 wide, for example, leaves 400 points
    // and puts the block at 112 + 200 = 312.
    EXPECT_NEAR(middle.x, gui + (512 - gui) / 2, 0.5f);
    EXPECT_NEAR(middle.y, 192, 0.5f);
    // The left pan limit lies beyond the starting position, so the player can move the map that
    // way at once.
    EXPECT_LT(map->getPanBounds().origin.x, map->getPosition().x);
    for (Hint* hint : c->getCityMapDefinition()->getHints()) {
        EXPECT_FALSE(hint->boughtThisRun);
        EXPECT_EQ(hint->discount, 0);
    }
}

TEST_F(CityMapTest, ActivationReplacesUpToTheMaximumAndTapsStepThroughABlocksHints)
{
    CityScene* city = CityScene::create(Case::getCase(61));
    ASSERT_NE(city, nullptr);
    CityMap* map = city->getMap();
    std::vector<Hint*> hints = Case::getCase(61)->getCityMapDefinition()->getHints();
    // Posts the same event as a tap on a hint, so the scene handles it through its bus listener. A
    // null hint asks for no hint at all.
    auto activate = [](Hint* hint) {
        MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
    };
    activate(hints[0]);
    activate(hints[1]);
    ASSERT_EQ(city->getActiveHints(), std::vector<Hint*>({hints[1]})) << "the maximum is one";
    // The older hint gives way to the new one but keeps the mark that it was once activated.
    EXPECT_TRUE(hints[0]->activatedOnce);
    EXPECT_FALSE(hints[0]->active);

    city->setMaxActiveHints(3);
    activate(hints[0]);
    activate(hints[2]);
    EXPECT_EQ(city->getActiveHints().size(), 3u);
    int candidates = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            candidates += map->blockAt(x, y)->highlightCount > 0 && !map->blockAt(x, y)->excluded;
    EXPECT_EQ(candidates, 1) << "three active hints leave the target";
    activate(hints[2]);  // again: it leaves the list
    EXPECT_EQ(city->getActiveHints().size(), 2u);
    // A null hint empties the whole list, whereas posting an active hint again removes just that
    // one.
    activate(nullptr);
    EXPECT_TRUE(city->getActiveHints().empty());
    EXPECT_FALSE(map->hasHighlightedBlock());

    // Two owned hints on the river: three taps on a river block activate the first, the second, then none.
    CityMapDefinition twoOnRiver(98);
    Hint* a = new Hint(makeHint(502, 0, 1));
    Hint* b = new Hint(makeHint(502, 4, 1));
    // Owned hints are usable without being bought in this run, so taps offer both.
    a->owned = b->owned = true;
    twoOnRiver.addHint(a);
    twoOnRiver.addHint(b);
    Case* c = Case::getCase(61);
    CityMapDefinition* own = c->cityMap;
    c->cityMap = &twoOnRiver;
    // With room for one, each tap replaces the hint of the tap before; the third tap posts null
    // and clears it.
    city->setMaxActiveHints(1);
    map->cycleBlockHints(map->blockAt(3, 2));
    EXPECT_EQ(city->getActiveHints(), std::vector<Hint*>({a}));
    map->cycleBlockHints(map->blockAt(3, 2));
    EXPECT_EQ(city->getActiveHints(), std::vector<Hint*>({b}));
    map->cycleBlockHints(map->blockAt(3, 2));
    EXPECT_TRUE(city->getActiveHints().empty());
    c->cityMap = own;
}

TEST_F(CityMapTest, DiscountsGoToTheDearestUnownedHintsOnce)
{
    Case* c = Case::getCase(10);  // map 3: prices 1, 1, 2, 2, 2, 3, 3, owned 1, count hint 2
    struct Row { int count, amount; std::vector<int> discounted; };
    // Indexes follow the price list, so 5 and 6 are the hints costing 3. With a count of 1 the
    // later of the two equal prices gets the discount. A count of 20 covers every hint except the
    // owned one at 7, and an amount of 0 marks none.
    const Row rows[] = {{2, 1, {5, 6}}, {1, 1, {6}}, {2, 0, {}}, {20, 2, {0, 1, 2, 3, 4, 5, 6, 8}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count * 10 + row.amount);
        // The discount skill runs before the scene's set-up.
        CityScene* city = CityScene::create(c);
        ASSERT_NE(city, nullptr);
        city->setHintDiscount(row.count, row.amount);
        // Removes discounts left by the previous row or by the scene's own set-up, so the result
        // depends on this row alone.
        c->getCityMapDefinition()->resetRun();
        city->applyHintDiscounts();
        std::vector<int> discounted;
        for (Hint* hint : c->getCityMapDefinition()->getHints())
            if (hint->discount > 0) {
                discounted.push_back(hint->index);
                // The full amount is stored even where it exceeds the price, as with 2 on a hint
                // costing 1; the purchase deals with the excess.
                EXPECT_EQ(hint->discount, row.amount);
            }
        EXPECT_EQ(discounted, row.discounted);
    }
}

TEST_F(CityMapTest, BuyingTakesThePriceLessTheDiscountAndDoesNotActivate)
{
    Case* c = Case::getCase(61);
    CityScene* city = CityScene::create(c);
    ASSERT_NE(city, nullptr);
    ASSERT_NE(city->getHintsTable(), nullptr);
    CityHintsTable& table = *city->getHintsTable();
    Hint* hint = c->getCityMapDefinition()->getHints()[2];  // price 2 from resource 3
    c->setResource(3, 1);
    g_posted.clear();
    sounds.clear();
    // Price 2 against a purse of 1: the purchase is refused without an event or a charge.
    table.buyOrActivate(hint);
    EXPECT_FALSE(hint->boughtThisRun);
    EXPECT_TRUE(g_posted.empty());

    hint->discount = 1;
    // 2 - 1 = 1, exactly what the purse holds, so it ends at 0.
    table.buyOrActivate(hint);
    EXPECT_TRUE(hint->boughtThisRun);
    EXPECT_EQ(c->getResource(3), 0);
    EXPECT_EQ(countPosted(kEventHintBought), 1);
    EXPECT_EQ(countPosted(kEventHintActivated), 0);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 59), sounds.end());
    EXPECT_FALSE(hint->active);

    // The same call has two meanings: it buys a hint that is not yet usable and activates one that
    // is.
    table.buyOrActivate(hint);  // usable now: a tap activates it
    EXPECT_EQ(countPosted(kEventHintActivated), 1);
    EXPECT_EQ(city->getActiveHints(), std::vector<Hint*>({hint}));

    Hint* free = c->getCityMapDefinition()->getHints()[0];
    free->discount = 5;
    table.buyOrActivate(free);
    EXPECT_TRUE(free->boughtThisRun) << "a discount above the price makes it free";
    // The price stops at 0; a negative one would have paid footprints back.
    EXPECT_EQ(c->getResource(3), 0);
}

// ---- maps with gaps ----

namespace {

// Writes one layer as tile map files store it: the tile ids as bytes, packed with zlib and then
// base64. The height is fixed at 2, so gids needs twice the width in entries, row by row, with 0
// for an empty cell.
std::string smallLayer(const std::string& name, const std::vector<uint32_t>& gids, int width = 3)
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"2\"><data encoding=\"base64\" compression=\"zlib\">" +
           det::test::base64(det::test::zlibBytes(det::test::gidBytes(gids))) + "</data></layer>";
}

// The 64 by 32 image holds two tiles. As firstgid is 1, the tile with id 1 is written as 2 in a
// layer, and it is the one carrying the Terrain property.
std::string smallMap(const std::string& layers, int width = 3)
{
    return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" + std::to_string(width) +
           "\" height=\"2\" tilewidth=\"32\" "
           "tileheight=\"32\"><tileset firstgid=\"1\" name=\"cells\" tilewidth=\"32\" tileheight=\"32\">"
           "<image source=\"cells.png\" width=\"64\" height=\"32\"/>"
           "<tile id=\"1\"><properties><property name=\"Terrain\" value=\"501,0,x,502\"/></properties></tile>"
           "</tileset>" +
           layers + "</map>";
}

} // namespace

TEST_F(CityMapTest, AnEmptyStreetCellKeepsItsSlotAndAMapWithoutStreetsHasNoExtent)
{
    det::test::TempDir dir;
    dir.write("cells.png", det::test::pngBytes(dir, 64, 32, [](int, int) { return det::test::Rgba{90, 90, 90, 255}; }));
    // Row 0 of the file is the top row: cells (x, 0) for x = 0..2, then (x, 1). (1, 0) has no street.
    dir.write("gap.tmx", smallMap(smallLayer("Street", {1, 0, 1, 1, 1, 1}) + smallLayer("Buildings", {2, 1, 1, 1, 1, 1}) +
                                  smallLayer("Fog", {1, 1, 1, 1, 1, 1})));
    dir.write("nostreet.tmx", smallMap(smallLayer("Buildings", {2, 1, 1, 1, 1, 1})));
    Case gap(9001, "t", 0, 0, "");
    // The file name goes without its extension; the map adds it when loading gap.tmx.
    gap.cityMapFile = dir.path() + "/gap";
    CityMap* map = CityMap::create(&gap, &host);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    map->setPosition(CCPoint2D(0, 0));
    // Terrain "501,0,x,502": ids above 0 only, in order.
    EXPECT_EQ(map->blockAt(0, 0)->terrainIds, std::vector<int>({501, 502}));
    CCTMXLayer* buildings = map->getTileMap()->findLayer("Buildings");
    // Taken from the Buildings layer, since (1, 0) has no street tile to measure. Adding (16, 16)
    // moves from the cell's corner to the middle of a 32-point tile.
    auto centre = [&](int x, int y) {
        return buildings->localToWorld(buildings->positionAt(x, y) + CCPoint2D(16, 16));
    };
    EXPECT_EQ(map->blockAtPoint(centre(1, 0)), nullptr) << "no street, no hit";
    // The empty cell before it must keep its place, otherwise this hit would land on the wrong
    // block.
    EXPECT_EQ(map->blockAtPoint(centre(2, 0)), map->blockAt(2, 0));
    EXPECT_EQ(map->blockAtPoint(centre(1, 1)), map->blockAt(1, 1));
    EXPECT_GT(map->getMapExtent().width, 0);

    Case bare(9002, "t", 0, 0, "");
    bare.cityMapFile = dir.path() + "/nostreet";
    CityMap* flat = CityMap::create(&bare, &host);
    ASSERT_NE(flat, nullptr);
    // The extent is measured from the street tiles, so it is 0 by 0 even though the map has a size
    // in cells.
    EXPECT_EQ(flat->getMapExtent().width, 0);
    EXPECT_EQ(flat->getMapExtent().height, 0);
    EXPECT_EQ(flat->blockAtPoint(centre(0, 0)), nullptr);
    EXPECT_EQ(flat->countUnrevealed(), 0) << "without a Fog layer every block is clear";

    Case missing(9003, "t", 0, 0, "");
    missing.cityMapFile = dir.path() + "/none";
    EXPECT_EQ(CityMap::create(&missing, &host), nullptr);
}

TEST_F(CityMapTest, FootprintsOfWideMapsLeaveWithTheirOwnBlock)
{
    // From 100 columns on, (100, 0) and (0, 1) would share a footprint tag.
    det::test::TempDir dir;
    dir.write("cells.png", det::test::pngBytes(dir, 64, 32, [](int, int) { return det::test::Rgba{90, 90, 90, 255}; }));
    // 101 columns by 2 rows make 202 cells, just wide enough for the column 100 that the clash
    // needs.
    const std::vector<uint32_t> all(202, 1);
    dir.write("wide.tmx", smallMap(smallLayer("Street", all, 101) + smallLayer("Fog", all, 101), 101));
    Case wide(9004, "t", 0, 0, "");
    wide.cityMapFile = dir.path() + "/wide";
    CityMap* map = CityMap::create(&wide, &host);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getFootprint(100, 0), nullptr);
    CityMapFog* neighbour = map->getFootprint(100, 0);
    map->revealBlock(0, 1);
    EXPECT_EQ(map->getFootprint(0, 1), nullptr);
    // The pointer is compared as well as the parent: the reveal must take away its own footprint
    // and leave the neighbour's registered and attached.
    EXPECT_EQ(map->getFootprint(100, 0), neighbour);
    EXPECT_EQ(neighbour->getParent(), map->getTileMap()) << "still on the map";
}

TEST_F(CityMapTest, ASolvePickIsAHeldTouchThatPicksAnyEnabledBlock)
{
    // Starting with no footprints shows that a solve pick skips the purse check that stops a
    // search.
    CityMap* map = open(61, 0);  // picking costs nothing
    ASSERT_NE(map, nullptr);
    map->setMode(CityMapModeSolvePick);
    const CCPoint2D p = centreOf(map, 2, 4);
    touchBegin(0, p.x, p.y);
    ASSERT_NE(map->getSearchTimer(), nullptr);
    frames(kLongHold);
    // The hold posts the chosen block instead of revealing it; what follows from the choice is up
    // to the listener.
    ASSERT_EQ(countPosted(kEventCityBlockSelected), 1);
    EXPECT_EQ(g_posted.back().block, map->blockAt(2, 4));
    // With touches off, the lift at the end of the test cannot start or select anything more.
    EXPECT_FALSE(map->isTouchEnabled()) << "the pick ends the map's input";
    EXPECT_EQ(map->getSearchTimer(), nullptr);
    EXPECT_FALSE(map->blockAt(2, 4)->revealed);
    touchEnd(0, p.x, p.y);
}
