// The room search on the demo content (case 66, room set 5): set-up from the tile map, moving on a held radial,
// the clock and the more-time offer; and the time widgets, overlays, notepad and intuition bar on their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXTiledMap.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/rooms/ClockWidget.h"
#include "game/minigames/rooms/EmergencyExitPopup.h"
#include "game/minigames/rooms/CostPopup.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/NotepadRoomRepresentation.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomOverlay.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/minigames/rooms/SearchTimeControl.h"
#include "game/rules/ActionManager.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "support/DirectorFixture.h"
#include "tests/game/DemoContent.h"
#include "tests/game/rooms/RoomsFixture.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using rooms_test::EventRecorder;
using rooms_test::Posted;

namespace {

constexpr int kCase = 66;
// The search's own frames and the step timer's dial.
const char* const kSheets[] = {"gfx_rooms_elements.plist", "gfx_gui.plist"};

class RoomsTest : public det::test::StagedSceneTest {
protected:
    static void SetUpTestSuite() { openContext(1024, 768); }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        StagedSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        resetGameDefinitions();
        resetDefinitionsWorkbook();
        TunableValues::reset();
        det::test::loadDemoContentDefinitions();
        for (const char* sheet : kSheets)
            CCSpriteFrameCache::instance()->addFramesFromFile(det::test::sourceDir() + "/content/ipad/" + sheet);
        caseRecord = Case::getCase(kCase);
        ASSERT_NE(caseRecord, nullptr);
    }
    void TearDown() override
    {
        if (room)
            room->removeFromParent(true);
        room = nullptr;
        StagedSceneTest::TearDown();
        resetGameDefinitions();
        resetDefinitionsWorkbook();
        TunableValues::reset();
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
        setGameResourceResolver(nullptr);
        for (const char* sheet : kSheets)
            CCSpriteFrameCache::instance()->removeFramesFromFile(det::test::sourceDir() + "/content/ipad/" + sheet);
    }

    // The search on stage with its start dialogue over.
    RoomScene* start()
    {
        room = RoomScene::create(caseRecord, true);
        if (!room)
            return nullptr;
        scene->addChild(room);
        room->onEnterTransitionDone();
        room->onDialogClosed();
        frame();
        return room;
    }

    CCPoint2D centreOf(int id) const
    {
        const CCRect2D rect = room->findRoom(id)->getRect();
        return room->getMap()->localToWorld(CCPoint2D(rect.getMidX(), rect.getMidY()));
    }
    void press(int id) { touchBegin(0, centreOf(id).x, centreOf(id).y); }
    void release(int id) { touchEnd(0, centreOf(id).x, centreOf(id).y); }
    void wait(float seconds) { frames(static_cast<int>(seconds * 30.0f + 0.5f)); }
    // Holds on a room until its radial completes and the entry settles.
    void moveTo(int id)
    {
        press(id);
        wait(5.2f);
        release(id);
        wait(1.0f);
    }
    std::string clockText() const
    {
        return room->getClock()->minutesText() + " " + room->getClock()->secondsText();
    }

    Case* caseRecord = nullptr;
    RoomScene* room = nullptr;
};

} // namespace

TEST_F(RoomsTest, SetUpReadsTheMapClueRowsAndMarkers)
{
    std::string layout;
    ASSERT_TRUE(readGameFile(resolveGameResource(caseRecord->roomMapFile), layout));
    det::test::writeFuzzSeed("fuzz_room_layout", "rooms_demo.tmx", layout);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(MinigameScene::current(), room);
    EXPECT_EQ(room->getLastDialogSection(), "SearchStart");
    EXPECT_EQ(room->getCurrentEndStep(), 1);
    ASSERT_EQ(room->getRooms().size(), 10u);
    ASSERT_NE(room->getStartRoom(), nullptr);
    EXPECT_EQ(room->getStartRoom()->getId(), 1);
    EXPECT_EQ(room->getCurrentRoom(), room->getStartRoom());
    EXPECT_FALSE(room->getMap()->findLayer("Background")->isVisible());
    EXPECT_EQ(clockText(), "02 00");
    EXPECT_EQ(room->getTimeLeft(), 120);

    // Name plates only where the clue set names the room; room 1's clue label is "-1" (none).
    EXPECT_EQ(room->findRoom(1)->getLabel(), "");
    for (int id = 1; id <= 10; ++id) {
        const bool plate = id == 2 || id == 3 || id == 5 || id == 6 || id == 8;
        EXPECT_EQ(room->findRoom(id)->getNameLabel() != nullptr, plate) << id;
        EXPECT_EQ(room->findRoom(id)->getLabelBackground() != nullptr, plate) << id;
    }
    // Time labels on the open neighbours of room 1; none behind the secret passage to 9.
    for (int id = 1; id <= 10; ++id) {
        const LogicalRoom* r = room->findRoom(id);
        const bool open = id == 2 || id == 3 || id == 4;
        EXPECT_EQ(r->getTimeLabel()->isVisible(), open) << id;
        EXPECT_EQ(r->getTimeBackground()->isVisible(), open) << id;
        EXPECT_EQ(r->getOverlay()->getState(), open || id == 1 ? RoomOverlay::Reachable : RoomOverlay::Hidden) << id;
        if (open) {
            EXPECT_STREQ(r->getTimeLabel()->getLabel()->getString(), "00:10") << id;
        }
    }
    const CCRect2D start = room->findRoom(1)->getRect();
    EXPECT_EQ(room->getPlayerMarker()->getPositionX(), start.getMidX());
    EXPECT_EQ(room->getPlayerMarker()->getPositionY(), start.getMidY());

    // Room 7 carries the alarm; room 10 has no clue row; the target item (intuition 8) sits in room 8.
    EXPECT_TRUE(room->findRoom(7)->alarmArmed);
    EXPECT_EQ(room->findRoom(10)->getIntuition(), -1);
    EXPECT_TRUE(room->findRoom(8)->targetRoom);
    EXPECT_FALSE(room->findRoom(1)->targetRoom);
    // The item at -1000 is found from the start; furniture 88 holds the candy.
    const RoomItem* atOnce = room->findRoom(6)->getFurniture().at(0)->getItems().at(0);
    EXPECT_TRUE(atOnce->isFound());
    EXPECT_EQ(room->findRoom(1)->getFurniture().at(0)->getId(), 88);
    EXPECT_TRUE(room->findRoom(1)->hasCandy());
    EXPECT_TRUE(room->isLootAvailable());
}

TEST_F(RoomsTest, TheFactoryMakesTheRoomSearchAndAnnouncesIt)
{
    EventRecorder recorder({kEventMinigameLoaded});
    CCScene* made = MinigameScene::createForType(caseRecord, MinigameTypeRoom, true);
    ASSERT_NE(made, nullptr);
    made->retain();
    ASSERT_EQ(made->getChildren()->count(), 1u);
    EXPECT_NE(dynamic_cast<RoomScene*>(made->getChildren()->objectAtIndex(0)), nullptr);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{kEventMinigameLoaded}));
    made->release();
}

TEST_F(RoomsTest, LootOfAnEarlierPlayIsAnEmptyFoundItem)
{
    caseRecord->recordRoomReward(1, 88, 60);
    caseRecord->resetRunState();   // refills the remaining rewards from the found ones
    ASSERT_EQ(caseRecord->getRoomRewardRemaining(1, 88, 60), 1);
    EventRecorder recorder({33});
    ASSERT_NE(start(), nullptr);
    const RoomItem* slot = room->findRoom(1)->getFurniture().at(0)->getItems().at(0);
    EXPECT_EQ(slot->getId(), -1);
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_TRUE(slot->isFound());
    EXPECT_FALSE(room->findRoom(1)->hasCandy());
    EXPECT_EQ(caseRecord->getRoomRewardRemaining(1, 88, 60), 0);
    EXPECT_TRUE(recorder.posted.empty());
    wait(0.9f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{33, -1, -1}}));
}

TEST_F(RoomsTest, HoldingANeighbourMovesAndPaysWhenTheRadialCompletes)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({30, 31, 34, 125});
    press(2);
    ASSERT_NE(room->getPendingTimer(), nullptr);
    EXPECT_EQ(room->getPendingCost(), 10);
    wait(4.5f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);   // still holding
    wait(0.7f);
    ASSERT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{31, 1, 1}, {34, -1, 110}}));
    EXPECT_FALSE(room->isInputEnabled());
    release(2);
    wait(0.9f);
    EXPECT_EQ(recorder.posted.back(), (Posted{30, 2, 1}));
    EXPECT_TRUE(room->isInputEnabled());
    wait(0.3f);
    EXPECT_EQ(clockText(), "01 50");
    const CCRect2D r2 = room->findRoom(2)->getRect();
    EXPECT_EQ(room->getPlayerMarker()->getPositionX(), r2.getMidX());
    EXPECT_EQ(room->getPlayerMarker()->getPositionY(), r2.getMidY());
    EXPECT_EQ(room->getPreviousRoom()->getId(), 1);

    // From room 2: the door to 5 shows only its lock badge; going back to the visited room 1 costs cell 3.
    const SearchTimeControl* door = room->findRoom(5)->getTimeLabel();
    EXPECT_TRUE(door->isVisible());
    EXPECT_EQ(door->getState(), SearchTimeControl::Locked);
    EXPECT_FALSE(door->getLabel()->isVisible());
    EXPECT_NE(door->getBadge(), nullptr);
    EXPECT_FALSE(room->findRoom(5)->getTimeBackground()->isVisible());
    EXPECT_EQ(room->findRoom(1)->getOverlay()->getState(), RoomOverlay::Reachable);
    EXPECT_STREQ(room->findRoom(1)->getTimeLabel()->getLabel()->getString(), "00:04");
    EXPECT_EQ(room->findRoom(3)->getOverlay()->getState(), RoomOverlay::Hidden);

    recorder.posted.clear();
    moveTo(1);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);
    EXPECT_EQ(room->getTimeLeft(), 106);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{31, 2, 1}, {34, -1, 106}, {30, 1, 2}}));
}

TEST_F(RoomsTest, ReleasingEarlyOrPressingAgainChangesNothing)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({30, 31, 34});
    press(2);
    wait(2.0f);
    release(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    wait(6.0f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);
    EXPECT_EQ(room->getTimeLeft(), 120);
    EXPECT_TRUE(recorder.posted.empty());

    // A second finger on another room while the first timer runs starts nothing, changes nothing, and lifting
    // it does not let the first hold go.
    press(2);
    ProgressRadial* first = room->getPendingTimer();
    ASSERT_NE(first, nullptr);
    touchBegin(1, centreOf(4).x, centreOf(4).y);
    EXPECT_EQ(room->getPendingTimer(), first);
    wait(1.0f);
    touchEnd(1, centreOf(4).x, centreOf(4).y);
    EXPECT_EQ(room->getPendingTimer(), first);
    EXPECT_EQ(room->getPendingRoom()->getId(), 2);
    EXPECT_EQ(room->getPendingCost(), 10);
    wait(4.2f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getTimeLeft(), 110);
}

TEST_F(RoomsTest, AFreeStepIsTakenAtOnceAndTheDiscountIsSpent)
{
    ASSERT_NE(start(), nullptr);
    room->setMoveDiscount(10);
    EXPECT_STREQ(room->findRoom(2)->getTimeLabel()->getLabel()->getString(), "00:10");   // not refreshed yet
    room->refreshRoomMarkers();
    EXPECT_STREQ(room->findRoom(2)->getTimeLabel()->getLabel()->getString(), "00:00");
    press(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getTimeLeft(), 120);
    release(2);
    wait(1.0f);
    // The discount was used by that move.
    EXPECT_STREQ(room->findRoom(1)->getTimeLabel()->getLabel()->getString(), "00:04");
}

TEST_F(RoomsTest, AStepDearerThanTheTimeLeftOffersMoreTimeOnce)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({125});
    room->changeTime(-115, true, 0.0f);
    EXPECT_EQ(room->getTimeLeft(), 5);
    EXPECT_FALSE(room->isExitButtonShown());
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::Hidden);   // cannot pay, so not green
    press(2);
    release(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{125}));
    EXPECT_TRUE(room->wasMoreTimeOffered());
    auto* popup = dynamic_cast<BuyMoreMovesPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->retain();   // looked at after the scene let it go
    EXPECT_EQ(popup->getZOrder(), MinigameScene::kTopBarZ + 1);
    EXPECT_EQ(popup->getAmount(), TunableValues::boughtSearchTime());
    EXPECT_EQ(popup->getPrice(), TunableValues::searchTimeCandyPrice());
    EXPECT_TRUE(room->isBlockingPopupOpen());
    EXPECT_FALSE(room->isInputEnabled());
    EXPECT_FALSE(room->isExitButtonShown());
    // A second shortage opens no second popup.
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
    EXPECT_EQ(room->getCurrentPopup(), popup);
    int popups = 0;
    for (uint32_t i = 0; i < room->getChildren()->count(); ++i)
        popups += dynamic_cast<BuyMoreMovesPopup*>(room->getChildren()->objectAtIndex(i)) ? 1 : 0;
    EXPECT_EQ(popups, 1);

    // Declined: once the popup has gone the way out shows and input comes back.
    popup->onDecline();
    popup->onDecline();
    wait(0.5f);
    EXPECT_EQ(room->getCurrentPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(room->isExitButtonShown());
    EXPECT_FALSE(room->isBlockingPopupOpen());
    EXPECT_TRUE(room->isInputEnabled());
    press(3);
    release(3);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{125, 125, 125}));
    EXPECT_EQ(room->getCurrentPopup(), nullptr);
    EXPECT_EQ(room->getTimeLeft(), 5);
    popup->release();
}

TEST_F(RoomsTest, BuyingMoreTimePaysCandiesAndKeepsTheExitHidden)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->newProfile(0);
    profiles->switchProfile(0);
    PlayerProfile* profile = profiles->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(start(), nullptr);
    const int price = TunableValues::searchTimeCandyPrice();
    profile->setInt(ProfileValueSugar, price + 2);
    const int spentBefore = caseRecord->candiesSpentOnMoreMoves;
    room->changeTime(-115, true, 0.0f);
    room->showBuyMoreTimePopup();
    auto* popup = dynamic_cast<BuyMoreMovesPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->onBuy();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 2);
    EXPECT_EQ(caseRecord->candiesSpentOnMoreMoves, spentBefore + price);
    wait(0.5f);
    EXPECT_EQ(room->getTimeLeft(), 5 + TunableValues::boughtSearchTime());
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::Reachable);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(room->isExitButtonShown());
    EXPECT_TRUE(room->isInputEnabled());
    popup->release();
    caseRecord->candiesSpentOnMoreMoves = spentBefore;
}

TEST_F(RoomsTest, TheExitPopupGoesBackOrEndsTheSearch)
{
    ASSERT_NE(start(), nullptr);
    room->onExitButton();
    auto* popup = dynamic_cast<EmergencyExitPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->retain();
    EXPECT_EQ(popup->getPopupType(), OfficePopupEmergencyExit);
    EXPECT_TRUE(popup->touchBegan(nullptr, nullptr));   // touches beside the cards are swallowed
    EXPECT_FALSE(room->isInputEnabled());
    room->onExitButton();   // a second press while it is open changes nothing
    EXPECT_EQ(room->getCurrentPopup(), popup);
    popup->onStay();
    wait(0.5f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(room->isBlockingPopupOpen());
    EXPECT_TRUE(room->isInputEnabled());
    popup->release();

    room->onExitButton();
    popup = dynamic_cast<EmergencyExitPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->retain();
    const int queued = ActionManager::getInstance()->getQueueLength();
    popup->onLeave();
    EXPECT_EQ(ActionManager::getInstance()->getQueueLength() + (ActionManager::getInstance()->getCurrentAction() ? 1 : 0),
              queued + 1);
    ActionManager::getInstance()->cancelQueue();
    wait(0.5f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(room->isBlockingPopupOpen());
    EXPECT_FALSE(room->isInputEnabled());
    popup->release();
}

TEST_F(RoomsTest, BoughtTimeShowsTheExitOnlyWhenItRunsShortAgain)
{
    ASSERT_NE(start(), nullptr);
    room->changeTime(-115, true, 0.0f);
    room->onExtraMovesBought(nullptr, 30);
    EXPECT_EQ(room->getTimeLeft(), 35);
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::Reachable);
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());   // the offer counts as made
    // It was made and time was bought: the exit shows once the time left falls below the cheapest step.
    room->changeTime(-20, true, 0.0f);
    EXPECT_FALSE(room->isExitButtonShown());
    room->changeTime(-10, true, 0.0f);
    EXPECT_TRUE(room->isExitButtonShown());
}

TEST_F(RoomsTest, AnOfferWhileADialogueIsOpenIsUsedUpAndShowsTheExit)
{
    ASSERT_NE(start(), nullptr);
    room->setDialogueOpen(true);
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
    EXPECT_TRUE(room->wasMoreTimeOffered());
    EXPECT_TRUE(room->isExitButtonShown());
    EXPECT_FALSE(room->isBlockingPopupOpen());
}

TEST_F(RoomsTest, CheapestStepCountsFurnitureItemsAndOpenNeighbours)
{
    ASSERT_NE(start(), nullptr);
    // Room 1 holds one unsearched furniture (cell 1 = 10) and open passages to new rooms (cell 0 = 10).
    EXPECT_EQ(room->cheapestStepCost(), 10);
    RoomFurniture* furniture = room->findRoom(1)->getFurniture().at(0);
    furniture->setSearched(true);   // its candy is still to be found: cell 2 = 6
    EXPECT_EQ(room->cheapestStepCost(), 6);
    wait(1.0f);
}

TEST_F(RoomsTest, SetUpFailsWithoutMapOrStartRoomAndSkipsUndefinedPieces)
{
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string map = caseRecord->roomMapFile;
    caseRecord->roomMapFile = "Maps/missing.tmx";
    EXPECT_EQ(RoomScene::create(caseRecord, true), nullptr);
    EXPECT_EQ(MinigameScene::current(), nullptr);
    caseRecord->roomMapFile = map;

    RoomFurniture::clearDefinitions();
    ASSERT_NE(start(), nullptr);
    for (LogicalRoom* r : room->getRooms())
        EXPECT_TRUE(r->getFurniture().empty()) << r->getId();
    bool logged = false;
    for (const std::string& line : lines)
        logged = logged || line.find("furniture 88, which is not defined") != std::string::npos;
    EXPECT_TRUE(logged);
    setLogSink(nullptr);
}

TEST_F(RoomsTest, SearchedAndFoundTellTheSceneOnlyWhileItRuns)
{
    EventRecorder recorder({32, 33});
    RoomFurniture* loose = RoomFurniture::createById(3);
    loose->setSearched(true);
    RoomItem* item = RoomItem::createById(1);
    item->setFound(true);
    wait(1.0f);
    EXPECT_TRUE(recorder.posted.empty());
    ASSERT_NE(start(), nullptr);
    loose->setSearched(false);
    loose->setSearched(true);
    item->setFound(true);
    EXPECT_FALSE(room->isInputEnabled());
    wait(0.8f);
    EXPECT_TRUE(recorder.posted.empty());
    wait(0.2f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{32, 3, -1}, {33, 1, -1}}));
    EXPECT_TRUE(room->isInputEnabled());
    delete loose;
    delete item;
}

TEST_F(RoomsTest, ClockTextsAndRolling)
{
    ClockWidget* clock = ClockWidget::create(120);
    ASSERT_NE(clock, nullptr);
    scene->addChild(clock);
    EXPECT_EQ(clock->minutesText() + " " + clock->secondsText(), "02 00");
    clock->changeBy(-10, 0.2f);
    EXPECT_EQ(clock->minutesText() + " " + clock->secondsText(), "01 50");
    wait(0.3f);
    clock->changeBy(-1000, 0.2f);
    EXPECT_EQ(clock->getSeconds(), 0);
    EXPECT_EQ(clock->minutesText() + " " + clock->secondsText(), "00 00");
    clock->changeBy(600, 0.2f);
    EXPECT_EQ(clock->minutesText(), "10");
    wait(0.3f);
    // The rolled-out labels are gone: one minutes and one seconds label remain.
    int labels = 0;
    std::function<void(CCNode*)> count = [&](CCNode* node) {
        if (dynamic_cast<CCLabelTTF*>(node))
            ++labels;
        if (CCArray* children = node->getChildren())
            for (uint32_t i = 0; i < children->count(); ++i)
                count(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    count(clock);
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(clockMinutesText(599), "09");
    EXPECT_EQ(clockSecondsText(65), "05");
}

TEST_F(RoomsTest, CostTagsAndRoomLabels)
{
    EXPECT_EQ(costText(5), "00:05");
    EXPECT_EQ(costText(75), "00:75");
    CostPopup* tag = CostPopup::create(1);
    ASSERT_NE(tag, nullptr);
    tag->setValue(75);
    EXPECT_EQ(tag->getText(), "00:75");

    SearchTimeControl* fire = SearchTimeControl::create(-1, SearchTimeControl::Fire);
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->getLabel()->isVisible());
    ASSERT_NE(fire->getBadge(), nullptr);
    EXPECT_EQ(fire->getBadge()->getPositionX(), 2.0f);

    SearchTimeControl* locked = SearchTimeControl::create(12, SearchTimeControl::Plain);
    EXPECT_EQ(locked->getBadge(), nullptr);
    EXPECT_STREQ(locked->getLabel()->getString(), "00:12");
    locked->setState(SearchTimeControl::Locked);
    ASSERT_NE(locked->getBadge(), nullptr);
    EXPECT_EQ(locked->getBadge()->getPositionX(), locked->getLabel()->getContentSize().width + 2.0f);
    locked->setState(SearchTimeControl::Plain);
    EXPECT_EQ(locked->getBadge(), nullptr);
}

TEST_F(RoomsTest, OverlayStatesFromTheFlags)
{
    const struct {
        bool reachable, visited, fire, armed, shown;
        int state;
    } cases[] = {
        {false, false, false, false, false, RoomOverlay::Hidden},
        {false, true, false, false, false, RoomOverlay::Visited},
        {true, false, false, false, false, RoomOverlay::Reachable},
        {true, false, false, true, false, RoomOverlay::Reachable},   // an unseen alarm stays green until visited
        {true, true, false, true, false, RoomOverlay::AlarmState},
        {false, false, false, true, true, RoomOverlay::AlarmState},
        {true, true, true, true, true, RoomOverlay::FireState},
    };
    for (const auto& c : cases) {
        RoomOverlay* overlay = RoomOverlay::create(10, 10);
        EXPECT_FALSE(overlay->isVisible());
        overlay->setReachable(c.reachable);
        overlay->setVisited(c.visited);
        overlay->setOnFire(c.fire);
        overlay->setAlarmArmed(c.armed);
        overlay->setAlarmShown(c.shown);
        overlay->refreshState();
        EXPECT_EQ(overlay->getState(), c.state);
        EXPECT_EQ(overlay->isVisible(), c.state != RoomOverlay::Hidden);
    }
    RoomOverlay* green = RoomOverlay::create(10, 10);
    green->setState(RoomOverlay::Reachable);
    EXPECT_EQ(green->getColor(), CCColorRGB8(164, 223, 44));
    EXPECT_EQ(green->getOpacity(), 44);
    green->setState(RoomOverlay::Hidden);
    EXPECT_FALSE(green->isVisible());
}

TEST_F(RoomsTest, NotepadFitsItsStrips)
{
    // The frames: top 80, middle 40, bottom 60 high; the window is a tablet's (a side of 1024).
    NotepadRoomRepresentation* page = NotepadRoomRepresentation::create(300);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMiddleCount(), 4);
    EXPECT_EQ(page->getUsedHeight(), 300.0f);
    EXPECT_EQ(page->getContentSize().width, 800.0f);
    NotepadRoomRepresentation* odd = NotepadRoomRepresentation::create(239);
    EXPECT_EQ(odd->getMiddleCount(), 2);
    EXPECT_EQ(odd->getLeftOverHeight(), 19.0f);
}

TEST_F(RoomsTest, IntuitionBarHoldsTheValueUnderItsCap)
{
    EXPECT_EQ(IntuitionBar::create(caseRecord, 407, 0), nullptr);
    IntuitionBar* bar = IntuitionBar::create(caseRecord, 407, 8);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    bar->setValue(5, true);
    EXPECT_EQ(bar->getValue(), 5);
    EXPECT_EQ(bar->getShownValue(), 0);
    bar->raiseCap(3);
    EXPECT_EQ(bar->getCap(), 3);
    EXPECT_EQ(bar->getShownValue(), 3);
    bar->raiseCap(100);
    EXPECT_EQ(bar->getCap(), 8);
    EXPECT_EQ(bar->getShownValue(), 5);
    wait(0.6f);
    const float at5 = bar->findChildByTag(1024)->getPositionY();
    bar->setValue(5, false);   // nothing to move: the magnifier pulses
    EXPECT_EQ(bar->findChildByTag(1024)->getPositionY(), at5);
}

TEST_F(RoomsTest, ReachableRoomsAreTintedGreenOnScreen)
{
    ASSERT_NE(start(), nullptr);
    // A point of room 2 away from its time and name labels.
    const CCRect2D rect = room->findRoom(2)->getRect();
    const CCPoint2D at = room->getMap()->localToWorld(CCPoint2D(rect.origin.x + 12, rect.origin.y + 12));
    frame();
    const det::test::Rgba tinted = view.presentedAt(static_cast<int>(at.x), static_cast<int>(at.y));
    room->findRoom(2)->getOverlay()->setState(RoomOverlay::Hidden);
    frame();
    const det::test::Rgba plain = view.presentedAt(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_FALSE(tinted == plain);
    // Green at 44 / 255 over the floor: the green share rises, red and blue fall or stay.
    EXPECT_GT(tinted.g * 1.0 / (tinted.r + tinted.g + tinted.b + 1), plain.g * 1.0 / (plain.r + plain.g + plain.b + 1));
}
