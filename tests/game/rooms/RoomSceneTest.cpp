// The room search on the demo content (case 66, room set 5): set-up from the tile map, moving on a held radial,
// the clock and the more-time offer; and the time widgets, overlays, notepad and intuition bar on their own.
#include <gtest/gtest.h>

#include "tests/game/AchievementsPaused.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXTiledMap.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/rooms/AlarmRepresentationNode.h"
#include "game/minigames/rooms/ClockWidget.h"
#include "game/minigames/rooms/RoomPick.h"
#include "game/rules/RoomActions.h"
#include "game/rules/UnlockActions.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/RoomItemCell.h"
#include "game/minigames/rooms/RoomItemsRepresentationNode.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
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
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/Task.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"
#include "game/ui/TopBar.h"
#include "support/DirectorFixture.h"
#include "tests/game/DemoContent.h"
#include "tests/game/rooms/RoomsFixture.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using rooms_test::EventRecorder;
using rooms_test::Posted;

namespace {

// The case start() plays when a test names no other. Tests that hand case 5, 47 or 63 to start()
// work on those records instead and put back the flags they change themselves.
constexpr int kCase = 66;
// The search's own frames and the step timer's dial.
const char* const kSheets[] = {"gfx_rooms_elements.plist", "gfx_gui.plist"};

// Gives each test a fresh set of definitions, the case record and a stage, and takes the search
// off again afterwards. The tests share process-wide registries, so what SetUp loads TearDown
// resets; a value changed on a shared record within a test is put back there when something later
// relies on it.
class RoomsTest : public det::test::StagedSceneTest {
protected:
    // One window serves the whole suite. The side of 1024 selects the tablet layout, on which the
    // notepad and wall sizes below depend; the phone fixture hides this pair with its own to get
    // another size. Fixtures that declare none inherit it.
    static void SetUpTestSuite() { openContext(1024, 768); }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        // A failed ASSERT in the base set-up leaves only that function, so the failure has to be
        // asked for here. Without the check the loading below would go on with no stage.
        StagedSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        // The registries are emptied before the demo content goes in, so a definition left by
        // another suite cannot mix with it or hide that one is absent.
        resetGameDefinitions();
        resetDefinitionsWorkbook();
        TunableValues::reset();
        det::test::loadDemoContentDefinitions();
        for (const char* sheet : kSheets)
            CCSpriteFrameCache::instance()->addFramesFromFile(det::test::sourceDir() + "/content/ipad/" + sheet);
        // Looked up after the load, because the reset above has emptied the definitions. The
        // ASSERT ends SetUp with a fatal failure, which the derived fixtures test for before they
        // touch the record.
        caseRecord = Case::getCase(kCase);
        ASSERT_NE(caseRecord, nullptr);
    }
    void TearDown() override
    {
        // The search goes first, while the stage, the definitions and the sprite frames it was
        // built from still exist. A test that removes the search itself must set the pointer to
        // null, or this would call into a freed node.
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
        // Takes out the frames under the same paths SetUp used to add them, so the next test
        // starts with the frame cache it would have had without this one.
        for (const char* sheet : kSheets)
            CCSpriteFrameCache::instance()->removeFramesFromFile(det::test::sourceDir() + "/content/ipad/" + sheet);
    }

    // The search on stage with its start dialogue over.
    RoomScene* start(Case* which = nullptr)
    {
        // A failed creation is passed on as null, which is why callers wrap the call in ASSERT_NE.
        // The member is overwritten, so a test that starts a second search has to remove the first
        // one before; TearDown knows just the latest.
        room = RoomScene::create(which ? which : caseRecord, true);
        if (!room)
            return nullptr;
        // The search is added as a child of a stage that is already up, so no transition runs and
        // the call that normally follows one is made by hand. The frame after it lets the start
        // dialogue appear before the loop looks for it.
        scene->addChild(room);
        room->onEnterTransitionDone();
        frame();
        // Taps read the start dialogue to its end; its frame goes on the next frame.
        for (int taps = 0; room->getDialogFrame() && taps < 20; ++taps) {
            // Each tap is followed by a frame, since the dialogue's frame goes away one frame
            // late. The limit of 20 taps turns a dialogue that does not close into a failing test
            // rather than an endless loop.
            room->advanceDialogue();
            frame();
        }
        return room;
    }

    // The room's rectangle is in map coordinates while touches are in screen coordinates, so the
    // middle goes through the map's transform. The id must name a room of the map: the result of
    // findRoom() is used unchecked.
    CCPoint2D centreOf(int id) const
    {
        const CCRect2D rect = room->findRoom(id)->getRect();
        return room->getMap()->localToWorld(CCPoint2D(rect.getMidX(), rect.getMidY()));
    }
    // Finger 0 goes down on the middle of the room and stays there; release() lifts the same
    // finger. A test that needs a second finger calls touchBegin() with finger 1 itself.
    void press(int id) { touchBegin(0, centreOf(id).x, centreOf(id).y); }
    void release(int id) { touchEnd(0, centreOf(id).x, centreOf(id).y); }
    // Runs 30 frames for each second. Adding 0.5 before the cast rounds to the nearest frame: 5.2
    // s gives about 156, and a product that lands just below 156 in floating point still gives 156
    // instead of 155.
    void wait(float seconds) { frames(static_cast<int>(seconds * 30.0f + 0.5f)); }
    // Holds on a room until its radial completes and the entry settles.
    void moveTo(int id)
    {
        // The hold of 5.2 s outlasts the radial, which is still running after 4.5 s in the hold
        // test below. The second after it covers the entry, during which input is off. A room that
        // cannot be entered makes this wait in vain, so callers check the current room afterwards.
        press(id);
        wait(5.2f);
        release(id);
        wait(1.0f);
    }
    std::string clockText() const
    {
        // Joins the two halves with a space, so 110 seconds read "01 50" and one comparison covers
        // both.
        return room->getClock()->minutesText() + " " + room->getClock()->secondsText();
    }

    // Belongs to the case registry and not to the fixture. Fields set on it outlive the search, so
    // tests restore the ones that a later start() would read.
    Case* caseRecord = nullptr;
    // Null before start() and after a test has removed the search; TearDown relies on that.
    RoomScene* room = nullptr;
};

} // namespace

// Checks the state a search has right after its start dialogue, room by room, against the demo map
// and clue set. Later tests lean on the figures fixed here: 120 seconds, start room 1, open
// neighbours 2, 3 and 4, and a step cost of 10.
TEST_F(RoomsTest, SetUpReadsTheMapClueRowsAndMarkers)
{
    std::string layout;
    ASSERT_TRUE(readGameFile(resolveGameResource(caseRecord->roomMapFile), layout));
    // The map text was read to prove that the resource resolves; it is also written out as a seed
    // for the fuzz_room_layout target. Nothing below depends on the write.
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
        // The text and its background have to exist together: both are compared with the same
        // flag, so a plate without a name fails as well as a name without a plate.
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
        // The condition groups as (open or room 1), then the choice. Room 1, where the player
        // stands, is Reachable like its neighbours although it shows no step time, so the overlay
        // and the time label cannot be tested with one flag.
        EXPECT_EQ(r->getOverlay()->getState(), open || id == 1 ? RoomOverlay::Reachable : RoomOverlay::Hidden) << id;
        if (open) {
            EXPECT_STREQ(r->getTimeLabel()->getLabel()->getString(), "00:10") << id;
        }
    }
    const CCRect2D start = room->findRoom(1)->getRect();
    // The marker is compared with the rectangle directly, without localToWorld(), because both are
    // in map coordinates.
    EXPECT_EQ(room->getPlayerMarker()->getPositionX(), start.getMidX());
    EXPECT_EQ(room->getPlayerMarker()->getPositionY(), start.getMidY());

    // Room 7 carries the alarm; room 10 has no clue row; the target item (intuition 8) sits in room 8.
    EXPECT_TRUE(room->findRoom(7)->alarmArmed);
    // -1 stands for a room that has no value, not for a low value. The intuition bar shows such a
    // room as 0.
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

// The factory wraps the search in a scene of its own, whose single child it is. The fixture's room
// pointer stays null here, since this scene is not put on the stage.
TEST_F(RoomsTest, TheFactoryMakesTheRoomSearchAndAnnouncesIt)
{
    // The recorder has to exist before the factory runs, because the event is posted during
    // creation. It keeps just the ids it is given.
    EventRecorder recorder({kEventMinigameLoaded});
    CCScene* made = MinigameScene::createForType(caseRecord, MinigameTypeRoom, true);
    ASSERT_NE(made, nullptr);
    // Nothing else holds this scene, so the test takes a reference of its own and gives it back at
    // the end.
    made->retain();
    ASSERT_EQ(made->getChildren()->count(), 1u);
    EXPECT_NE(dynamic_cast<RoomScene*>(made->getChildren()->objectAtIndex(0)), nullptr);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{kEventMinigameLoaded}));
    made->release();
}

// A reward found in an earlier play must not be paid twice. One recorded reward becomes one
// remaining after the reset, and the start of the search uses it up: the remaining count goes from
// 1 to 0 and the slot holds an empty item with id -1.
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
    // The replaced slot is reported as a find with a delay. Nothing has arrived right after the
    // start, and one event 33 with -1 has arrived 0.9 seconds later.
    EXPECT_TRUE(recorder.posted.empty());
    wait(0.9f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{33, -1, -1}}));
}

// Follows one paid move from the press to the arrival, then the way back. The order matters: the
// room changes and the time is paid when the radial completes, and event 30 with the return of
// input comes later.
TEST_F(RoomsTest, HoldingANeighbourMovesAndPaysWhenTheRadialCompletes)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({30, 31, 34, 125});
    press(2);
    ASSERT_NE(room->getPendingTimer(), nullptr);
    EXPECT_EQ(room->getPendingCost(), 10);
    // Together the two waits make 5.2 seconds. At 4.5 the player is still in room 1, so the check
    // brackets the radial's length instead of assuming a figure.
    wait(4.5f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);   // still holding
    wait(0.7f);
    ASSERT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    // Event 31 comes with room 1, the one left, and 34 with the time left, 120 - 10 = 110. Event
    // 30 is absent at this point, which shows that leaving and paying come before the arrival.
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{31, 1, 1}, {34, -1, 110}}));
    // Input stays off from the end of the radial until the entry has settled, so that a second
    // move cannot start halfway through this one.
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
    // The clock stood at 110 and the visited room costs 4, which leaves 106. The last event
    // carries 2 beside room 1, where the first entry into room 2 carried 1.
    EXPECT_EQ(room->getTimeLeft(), 106);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{31, 2, 1}, {34, -1, 106}, {30, 1, 2}}));
}

// Covers the two ways a hold can be disturbed: the finger is lifted before the radial completes,
// or another finger comes down elsewhere. The first must drop the move for good, the second must
// leave it untouched.
TEST_F(RoomsTest, ReleasingEarlyOrPressingAgainChangesNothing)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({30, 31, 34});
    press(2);
    wait(2.0f);
    release(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    // Six seconds is longer than a whole radial, so a timer that had merely been detached from the
    // finger would complete in this time and be noticed.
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
    // 1.0 second with the second finger down and 4.2 after it add up to the usual 5.2, so the
    // first hold completes on its own schedule, as if the other touch had not happened.
    wait(4.2f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getTimeLeft(), 110);
}

// A step that costs nothing skips the radial: 10 - 10 = 0, so the room changes on the press
// itself. The discount is used up by that move.
TEST_F(RoomsTest, AFreeStepIsTakenAtOnceAndTheDiscountIsSpent)
{
    ASSERT_NE(start(), nullptr);
    room->setMoveDiscount(10);
    EXPECT_STREQ(room->findRoom(2)->getTimeLabel()->getLabel()->getString(), "00:10");   // not refreshed yet
    // Setting the discount changes no label by itself. The labels are written again by this call,
    // so code that changes the discount has to follow it with a refresh to keep prices and labels
    // in step.
    room->refreshRoomMarkers();
    EXPECT_STREQ(room->findRoom(2)->getTimeLabel()->getLabel()->getString(), "00:00");
    press(2);
    // With a cost of 0 there is nothing to hold for; the current room is already 2 before the
    // finger is lifted.
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 2);
    EXPECT_EQ(room->getTimeLeft(), 120);
    release(2);
    wait(1.0f);
    // The discount was used by that move.
    EXPECT_STREQ(room->findRoom(1)->getTimeLabel()->getLabel()->getString(), "00:04");
}

// With 5 seconds left and a step of 10, a press makes an offer instead of a move. The test then
// checks that the popup comes once in a search, that declining leads to the exit button, and that
// later shortages still post their event without a popup.
TEST_F(RoomsTest, AStepDearerThanTheTimeLeftOffersMoreTimeOnce)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({125});
    // 120 - 115 leaves 5, half of the cheapest step. The exit is still hidden, because the offer
    // has to come first.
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
    // One above the top bar, so the popup covers it and is drawn over everything the search keeps
    // at or below that level.
    EXPECT_EQ(popup->getZOrder(), MinigameScene::kTopBarZ + 1);
    EXPECT_EQ(popup->getAmount(), TunableValues::boughtSearchTime());
    EXPECT_EQ(popup->getPrice(), TunableValues::searchTimeCandyPrice());
    EXPECT_TRUE(room->isBlockingPopupOpen());
    EXPECT_FALSE(room->isInputEnabled());
    EXPECT_FALSE(room->isExitButtonShown());
    // A second shortage opens no second popup.
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
    EXPECT_EQ(room->getCurrentPopup(), popup);
    // getCurrentPopup() names one popup, so a second one added beside it would go unseen by the
    // check above. Counting the children catches it.
    int popups = 0;
    for (uint32_t i = 0; i < room->getChildren()->count(); ++i)
        popups += dynamic_cast<BuyMoreMovesPopup*>(room->getChildren()->objectAtIndex(i)) ? 1 : 0;
    EXPECT_EQ(popups, 1);

    // Declined: once the popup has gone the way out shows and input comes back.
    popup->onDecline();
    // The repeated call stands for a second tap while the popup is closing. It must have no effect
    // of its own.
    popup->onDecline();
    wait(0.5f);
    EXPECT_EQ(room->getCurrentPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(room->isExitButtonShown());
    EXPECT_FALSE(room->isBlockingPopupOpen());
    EXPECT_TRUE(room->isInputEnabled());
    press(3);
    release(3);
    // One event for the press on room 2, one for the event posted by hand and one for the press on
    // room 3. The shortage is announced each time; only the popup is held to one.
    EXPECT_EQ(recorder.ids(), (std::vector<int>{125, 125, 125}));
    EXPECT_EQ(room->getCurrentPopup(), nullptr);
    EXPECT_EQ(room->getTimeLeft(), 5);
    popup->release();
}

// Buying takes the price from the profile and adds the time to the clock. The exit stays hidden,
// since the player can go on: with the bought time added to 5, room 2 is reachable again.
TEST_F(RoomsTest, BuyingMoreTimePaysCandiesAndKeepsTheExitHidden)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->newProfile(0);
    profiles->switchProfile(0);
    PlayerProfile* profile = profiles->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(start(), nullptr);
    const int price = TunableValues::searchTimeCandyPrice();
    // Two candies more than the price, so the remainder of 2 shows that the price was taken
    // exactly once and that the rest was left alone.
    profile->setInt(ProfileValueSugar, price + 2);
    const int spentBefore = caseRecord->candiesSpentOnMoreMoves;
    room->changeTime(-115, true, 0.0f);
    room->showBuyMoreTimePopup();
    auto* popup = dynamic_cast<BuyMoreMovesPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->onBuy();
    // The payment and the count on the case record are checked before any frame has passed, so
    // both belong to the tap itself and not to the popup's closing.
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 2);
    EXPECT_EQ(caseRecord->candiesSpentOnMoreMoves, spentBefore + price);
    wait(0.5f);
    EXPECT_EQ(room->getTimeLeft(), 5 + TunableValues::boughtSearchTime());
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::Reachable);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(room->isExitButtonShown());
    EXPECT_TRUE(room->isInputEnabled());
    popup->release();
    // The counter lives on the case record, which outlasts the search, so it is put back.
    caseRecord->candiesSpentOnMoreMoves = spentBefore;
}

// Both answers of the exit popup are tried in one search. Staying closes it and gives input back;
// leaving queues the end and keeps the search blocked even after the popup has gone.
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
    // This counts the waiting actions alone, so the comparison below holds as long as no action is
    // running at this moment. Afterwards the end may already have been taken from the queue, which
    // is why a current action is added there.
    const int queued = ActionManager::getInstance()->getQueueLength();
    popup->onLeave();
    EXPECT_EQ(ActionManager::getInstance()->getQueueLength() + (ActionManager::getInstance()->getCurrentAction() ? 1 : 0),
              queued + 1);
    // Cancelled before the wait, so that the queued end does not run and take the search away
    // while the popup's closing is still being checked.
    ActionManager::getInstance()->cancelQueue();
    wait(0.5f);
    EXPECT_EQ(popup->getParent(), nullptr);
    // The difference from staying: the block is kept, so no room or piece can be touched between
    // the decision to leave and the end of the search.
    EXPECT_TRUE(room->isBlockingPopupOpen());
    EXPECT_FALSE(room->isInputEnabled());
    popup->release();
}

// Time bought is not the end of the matter. With the offer made, the exit appears as soon as the
// clock falls below the cheapest step, which is 10 here.
TEST_F(RoomsTest, BoughtTimeShowsTheExitOnlyWhenItRunsShortAgain)
{
    ASSERT_NE(start(), nullptr);
    room->changeTime(-115, true, 0.0f);
    // 5 + 30 gives 35, enough for a step, so room 2 turns reachable without a further refresh by
    // the caller.
    room->onExtraMovesBought(nullptr, 30);
    EXPECT_EQ(room->getTimeLeft(), 35);
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::Reachable);
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());   // the offer counts as made
    // It was made and time was bought: the exit shows once the time left falls below the cheapest step.
    room->changeTime(-20, true, 0.0f);
    // 35 - 20 leaves 15, still enough for a step of 10. The next change leaves 5, which is not,
    // and the exit shows.
    EXPECT_FALSE(room->isExitButtonShown());
    room->changeTime(-10, true, 0.0f);
    EXPECT_TRUE(room->isExitButtonShown());
}

// A popup cannot open over a dialogue, yet the offer counts as made. The exit has to appear right
// away, because no declined popup will come along to show it.
TEST_F(RoomsTest, AnOfferWhileADialogueIsOpenIsUsedUpAndShowsTheExit)
{
    ASSERT_NE(start(), nullptr);
    room->setDialogueOpen(true);
    MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
    EXPECT_TRUE(room->wasMoreTimeOffered());
    EXPECT_TRUE(room->isExitButtonShown());
    EXPECT_FALSE(room->isBlockingPopupOpen());
}

// The cheapest step is the lowest price among what can be done from the current room, not just the
// price of a move. The exit button and the offer are measured against it.
TEST_F(RoomsTest, CheapestStepCountsFurnitureItemsAndOpenNeighbours)
{
    ASSERT_NE(start(), nullptr);
    // Room 1 holds one unsearched furniture (cell 1 = 10) and open passages to new rooms (cell 0 = 10).
    EXPECT_EQ(room->cheapestStepCost(), 10);
    RoomFurniture* furniture = room->findRoom(1)->getFurniture().at(0);
    furniture->setSearched(true);   // its candy is still to be found: cell 2 = 6
    EXPECT_EQ(room->cheapestStepCost(), 6);
    // Marking the piece as searched posts an event after a delay. The wait lets it pass before the
    // search is taken down.
    wait(1.0f);
}

// Separates what stops a search from what it can do without. A map that cannot be read makes
// create() return null; a piece of furniture without a definition is logged and left out, and the
// search runs.
TEST_F(RoomsTest, SetUpFailsWithoutMapOrStartRoomAndSkipsUndefinedPieces)
{
    std::vector<std::string> lines;
    // The sink writes into a vector that lives in this test, so it is taken off at the end, before
    // the vector goes.
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string map = caseRecord->roomMapFile;
    caseRecord->roomMapFile = "Maps/missing.tmx";
    EXPECT_EQ(RoomScene::create(caseRecord, true), nullptr);
    // A creation that failed halfway must not stay registered as the current minigame, or events
    // would go to a search that does not exist.
    EXPECT_EQ(MinigameScene::current(), nullptr);
    caseRecord->roomMapFile = map;

    // The map still names its pieces after this; just their definitions are gone. Rooms have to
    // come out with no furniture at all rather than with null entries, which other code would walk
    // over.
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

// The logic objects post through the running search and stay silent without one. The same two
// objects are used before and after the start to show that the search makes the difference, not
// the object.
TEST_F(RoomsTest, SearchedAndFoundTellTheSceneOnlyWhileItRuns)
{
    EventRecorder recorder({32, 33});
    // Objects made by createById() and not added to a room belong to the caller, hence the deletes
    // at the end.
    RoomFurniture* loose = RoomFurniture::createById(3);
    loose->setSearched(true);
    RoomItem* item = RoomItem::createById(1);
    item->setFound(true);
    wait(1.0f);
    EXPECT_TRUE(recorder.posted.empty());
    ASSERT_NE(start(), nullptr);
    // The piece is set back first so that setting it again is a real change. The item is not: it
    // is found already, and marking it a second time still reports it.
    loose->setSearched(false);
    loose->setSearched(true);
    item->setFound(true);
    EXPECT_FALSE(room->isInputEnabled());
    wait(0.8f);
    // The reports come between 0.8 and 1.0 seconds after the change, in the order of the changes.
    // Input is off for that time and returns with them.
    EXPECT_TRUE(recorder.posted.empty());
    wait(0.2f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{32, 3, -1}, {33, 1, -1}}));
    EXPECT_TRUE(room->isInputEnabled());
    delete loose;
    delete item;
}

// The texts show the new time as soon as changeBy() returns, while the digits roll over the given
// duration. The time stops at 0: 110 - 1000 gives 0 and not a negative clock.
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
    // A std::function, because the lambda calls itself for each child. Labels may sit at any
    // depth, since the rolling digits are nested in the clock.
    std::function<void(CCNode*)> count = [&](CCNode* node) {
        if (dynamic_cast<CCLabelTTF*>(node))
            ++labels;
        if (CCArray* children = node->getChildren())
            for (uint32_t i = 0; i < children->count(); ++i)
                count(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    count(clock);
    EXPECT_EQ(labels, 2);
    // 599 seconds hold 9 whole minutes, written with a leading zero, and 65 seconds leave 5 after
    // the minute.
    EXPECT_EQ(clockMinutesText(599), "09");
    EXPECT_EQ(clockSecondsText(65), "05");
}

TEST_F(RoomsTest, CostTagsAndRoomLabels)
{
    EXPECT_EQ(costText(5), "00:05");
    // Costs are not split into minutes: 75 seconds read "00:75". The clock would show the same
    // time as one minute and 15 seconds, so the two formats must not be exchanged.
    EXPECT_EQ(costText(75), "00:75");
    CostPopup* tag = CostPopup::create(1);
    ASSERT_NE(tag, nullptr);
    tag->setValue(75);
    EXPECT_EQ(tag->getText(), "00:75");

    // A time of -1 means that there is none to show: the label is hidden and the badge moves to
    // the left edge, at 2.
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
    // Beside a visible time the badge stands 2 to the right of the text, so its place follows the
    // text's width. For the hidden text above, no width is counted.
    EXPECT_EQ(locked->getBadge()->getPositionX(), locked->getLabel()->getContentSize().width + 2.0f);
    // Going back to Plain removes the badge again; a control can change state any number of times
    // without gathering badges.
    locked->setState(SearchTimeControl::Plain);
    EXPECT_EQ(locked->getBadge(), nullptr);
}

TEST_F(RoomsTest, OverlayStatesFromTheFlags)
{
    // Each row is a set of flags and the state they must give. Fire wins with all five set. An
    // armed alarm counts once the room is visited or the alarm has been shown; before that the
    // room keeps the look it would have without one.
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
        // A new overlay for each row, so no flag is carried over from the row before. The setters
        // fill in the flags and refreshState() then picks the state.
        RoomOverlay* overlay = RoomOverlay::create(10, 10);
        EXPECT_FALSE(overlay->isVisible());
        overlay->setReachable(c.reachable);
        overlay->setVisited(c.visited);
        overlay->setOnFire(c.fire);
        overlay->setAlarmArmed(c.armed);
        overlay->setAlarmShown(c.shown);
        overlay->refreshState();
        EXPECT_EQ(overlay->getState(), c.state);
        // Visibility follows from the state alone: Hidden is the one state that draws nothing.
        EXPECT_EQ(overlay->isVisible(), c.state != RoomOverlay::Hidden);
    }
    RoomOverlay* green = RoomOverlay::create(10, 10);
    green->setState(RoomOverlay::Reachable);
    // The tint is part of the contract: the on-screen test further down relies on this green at an
    // opacity of 44 out of 255.
    EXPECT_EQ(green->getColor(), CCColorRGB8(164, 223, 44));
    EXPECT_EQ(green->getOpacity(), 44);
    green->setState(RoomOverlay::Hidden);
    EXPECT_FALSE(green->isVisible());
}

TEST_F(RoomsTest, NotepadFitsItsStrips)
{
    // The frames: top 180, middle 40, bottom 60 high; the window is a tablet's (a side of 1024).
    NotepadRoomRepresentation* page = NotepadRoomRepresentation::create(400);
    ASSERT_NE(page, nullptr);
    // 400 - 180 - 60 leaves 160 for middle strips of 40, so four fit exactly and the used height
    // is the full 400.
    EXPECT_EQ(page->getMiddleCount(), 4);
    EXPECT_EQ(page->getUsedHeight(), 400.0f);
    EXPECT_EQ(page->getContentSize().width, 800.0f);
    NotepadRoomRepresentation* odd = NotepadRoomRepresentation::create(339);
    // 339 - 240 leaves 99, which holds two whole strips. The page is then 320 high and 19 are left
    // over; on a tablet a strip that does not fit is left out.
    EXPECT_EQ(odd->getMiddleCount(), 2);
    EXPECT_EQ(odd->getLeftOverHeight(), 19.0f);
}

TEST_F(RoomsTest, IntuitionBarHoldsTheValueUnderItsCap)
{
    // A target of 0 or less is taken as 1.
    IntuitionBar* one = IntuitionBar::create(caseRecord, 407, 0);
    ASSERT_NE(one, nullptr);
    // A maximum of 0 would leave the bar without a scale to place its marks on, so the bar
    // corrects the target instead of refusing to be made.
    EXPECT_EQ(one->getMaximum(), 1);
    IntuitionBar* bar = IntuitionBar::create(caseRecord, 407, 8);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    // The value and the cap are kept apart. The cap starts at 0, so a value of 5 is stored but
    // shown as 0, and raising the cap later brings it out without setting it again.
    bar->setValue(5, true);
    EXPECT_EQ(bar->getValue(), 5);
    EXPECT_EQ(bar->getShownValue(), 0);
    bar->raiseCap(3);
    EXPECT_EQ(bar->getCap(), 3);
    EXPECT_EQ(bar->getShownValue(), 3);
    // 3 + 100 is cut to the maximum of 8. The shown value is the smaller of value and cap, so it
    // stops at 5.
    bar->raiseCap(100);
    EXPECT_EQ(bar->getCap(), 8);
    EXPECT_EQ(bar->getShownValue(), 5);
    wait(0.6f);
    // The node with tag 1024 is the magnifier. Its height is read after the climb has ended, so
    // the comparison after the repeated value is not disturbed by the animation.
    const float at5 = bar->findChildByTag(1024)->getPositionY();
    bar->setValue(5, false);   // nothing to move: the magnifier pulses
    EXPECT_EQ(bar->findChildByTag(1024)->getPositionY(), at5);
}

// The overlay test above checks numbers; this one checks that the green reaches the screen. The
// same point is read twice, with the overlay and with it hidden, so the floor underneath does not
// have to be known.
TEST_F(RoomsTest, ReachableRoomsAreTintedGreenOnScreen)
{
    ASSERT_NE(start(), nullptr);
    // A point of room 2 away from its time and name labels.
    const CCRect2D rect = room->findRoom(2)->getRect();
    const CCPoint2D at = room->getMap()->localToWorld(CCPoint2D(rect.origin.x + 12, rect.origin.y + 12));
    frame();
    // Reads what the last frame showed, which is why a frame is drawn after each change and before
    // each reading.
    const det::test::Rgba tinted = view.presentedAt(static_cast<int>(at.x), static_cast<int>(at.y));
    room->findRoom(2)->getOverlay()->setState(RoomOverlay::Hidden);
    frame();
    const det::test::Rgba plain = view.presentedAt(static_cast<int>(at.x), static_cast<int>(at.y));
    // The pixel must change at all, and its share of green must grow. Shares are compared since
    // the tint can darken a bright floor; the 1 added to each sum avoids a division by zero on a
    // black pixel.
    EXPECT_FALSE(tinted == plain);
    // Green at 44 / 255 over the floor: the green share rises, red and blue fall or stay.
    EXPECT_GT(tinted.g * 1.0 / (tinted.r + tinted.g + tinted.b + 1), plain.g * 1.0 / (plain.r + plain.g + plain.b + 1));
}

// ---- the room view, the searches, intuition and loot ----

namespace {

// Adds a player profile, for candies, money and tools, and a record of the sounds played. The
// helpers find nodes anew at each call, because the room view replaces its nodes when it is
// rebuilt.
class RoomSearchTest : public RoomsTest {
protected:
    void SetUp() override
    {
        RoomsTest::SetUp();
        // The base set-up may have stopped early with no case record; going on would only bury the
        // first failure under others.
        if (HasFatalFailure())
            return;
        ProfileManager* profiles = ProfileManager::getInstance();
        profiles->newProfile(0);
        profiles->switchProfile(0);
        profile = profiles->getCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->setInt(ProfileValueSexID, 1);
        AudioManager::getInstance()->loadSoundTable();
        // Each played sound is noted by its id, in order. The other actions the audio manager
        // reports are passed over, so the expected lists hold effects and nothing else. The
        // callback points at this fixture and has to be removed before it goes.
        AudioManager::getInstance()->setSoundTrace(
            [this](const char* action, int id, const std::string&) {
                if (std::string(action) == "effect")
                    sounds.push_back(id);
            });
    }
    void TearDown() override
    {
        // The callback goes first, as it refers to this object. The queue is emptied while the
        // search still stands, so no waiting action runs against a search that has been removed by
        // the base class.
        AudioManager::getInstance()->setSoundTrace(nullptr);
        ActionManager::getInstance()->cancelQueue();
        RoomsTest::TearDown();
    }

    // Hides the inherited member of the same name, through which pixels are read. Tests of this
    // fixture and those derived from it use shown() for pixels instead.
    RoomRepresentationNode* view() const { return room->getRoomView(); }
    // Finds the node that draws a piece in the room now shown, or null. Ask again after a search
    // or a rebuild: the piece may then be drawn by a new node, as the wall safe's is.
    FurnitureRepresentationNode* pieceOf(int furnitureId) const
    {
        for (FurnitureRepresentationNode* node : view()->getFurnitureNodes())
            if (node->getFurniture()->getId() == furnitureId)
                return node;
        return nullptr;
    }
    // The middle of the node in screen coordinates, worked out from its own size, so it also holds
    // for nodes that are nested or scaled.
    CCPoint2D centre(CCNode* node) const
    {
        const CCSize2D size = node->getContentSize();
        return node->localToWorld(CCPoint2D(size.width / 2, size.height / 2));
    }
    // Holds a finger on the node until its radial has completed.
    void hold(CCNode* node, float seconds)
    {
        // The point is worked out once, before the hold. When the radial completes, the view may
        // rebuild and free the node, so the finger is lifted at the stored point and the node is
        // not touched again.
        const CCPoint2D at = centre(node);
        touchBegin(0, at.x, at.y);
        wait(seconds);
        touchEnd(0, at.x, at.y);
    }
    // The finger goes down and up with no frame between, so no radial can complete. What answers a
    // tap is something that costs nothing or a pick for an ability.
    void tap(CCNode* node)
    {
        const CCPoint2D at = centre(node);
        touchBegin(0, at.x, at.y);
        touchEnd(0, at.x, at.y);
    }
    // Null when no panel is open. Collecting an item rebuilds the panel, so a cell taken from it
    // earlier may be gone unless it was retained.
    RoomItemsRepresentationNode* panel() const { return view()->getItemsPanel(); }
    // Gives the text key of the verdict on screen and not the translated text, so the tests do not
    // depend on a language. With no message showing, the result is empty.
    std::string shownVerdict() const
    {
        CCNode* message = room->findChildByTag(3880);
        if (!message)
            return "";
        for (uint32_t i = 0; i < message->getChildren()->count(); ++i)
            if (auto* label = dynamic_cast<DetLocalizedLabelTTF*>(message->getChildren()->objectAtIndex(i)))
                return label->getKey();
        return "";
    }
    int count(int sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }

    PlayerProfile* profile = nullptr;
    // In the order played, since the start of the test or the last clear(). Tests clear it just
    // before the step whose sounds they compare as a list.
    std::vector<int> sounds;
};

} // namespace

TEST_F(RoomSearchTest, EachRoomTypeDrawsItsWallAndARowStaysCentred)
{
    ASSERT_NE(start(), nullptr);
    // The width of the room view. The expected sizes below are fractions of it, so they follow
    // from the layout rules and are not copied from a run.
    const float W = 800.0f;
    struct Expect {
        int type;
        bool ends;
        bool extra;
    };
    // Types 1 and 5 have end pieces and inner walls, 2 and 3 an extra backdrop, and 4, 6 and 9
    // neither. The demo map gives each room the type of its own number, which is why the type also
    // serves as the room id.
    for (const Expect& e : {Expect{1, true, false}, Expect{2, false, true}, Expect{3, false, true},
                            Expect{4, false, false}, Expect{5, true, false}, Expect{6, false, false},
                            Expect{9, false, false}}) {
        view()->showRoom(room->findRoom(e.type));
        EXPECT_EQ(view()->getRoomType(), e.type);
        EXPECT_EQ(view()->getLeftEnd() != nullptr, e.ends) << e.type;
        EXPECT_EQ(view()->getRightInner() != nullptr, e.ends) << e.type;
        EXPECT_EQ(view()->getExtraBackdrop() != nullptr, e.extra) << e.type;
        ASSERT_NE(view()->getMiddle(), nullptr);
        EXPECT_EQ(view()->getContentSize().height, 180.0f) << e.type;
        if (e.extra) {
            EXPECT_EQ(view()->getExtraBackdrop()->getScale(), 3.0f);
        }
        if (!e.ends) {   // without inner pieces the middle spans the view
            // The middle picture is 480 wide, so its scale times 480 is the width it covers.
            // Without ends it has to fill all 800, a scale of about 1.67.
            EXPECT_FLOAT_EQ(view()->getMiddle()->getScaleX() * 480.0f, W) << e.type;
        }
    }
    // The tent: pairs of stretched tiles, then one more tile.
    view()->showRoom(room->findRoom(10));
    ASSERT_NE(view()->getTentStrip(), nullptr);
    // 800 / 128 is 6.25, cut to 6 pairs. Two tiles a pair and the one that closes the rest make 13
    // children.
    const int pairs = static_cast<int>(W / (8 * 16));
    EXPECT_EQ(view()->getTentStrip()->getChildren()->count(), static_cast<uint32_t>(2 * pairs + 1));

    // Room 1 (inside walls): a narrow row keeps the middle at W / 2.5; a wide one widens it, stays centred and
    // the ends shrink to nothing rather than turn over.
    LogicalRoom* first = room->findRoom(1);
    view()->showRoom(first);
    // 800 / 2.5 is 320, the least width of the middle between the ends. One piece of furniture
    // does not reach it.
    EXPECT_FLOAT_EQ(view()->getMiddle()->getScaleX() * 480.0f, W / 2.5f);
    for (int i = 0; i < 4; ++i)
        first->addFurniture(RoomFurniture::createById(2 + i));
    // Adding furniture changes the logical room alone; the view draws the new row when it is
    // rebuilt. Five pieces then make a row of 600, 120 for each.
    view()->rebuild();
    EXPECT_EQ(view()->getRowWidth(), 600.0f);
    EXPECT_FLOAT_EQ(view()->getMiddle()->getScaleX() * 480.0f, 600.0f);
    // (800 - 80 - 600) / 2 leaves 60 on each side, half of the 120 that an end piece is wide, so
    // its scale is 0.5. The row starts at 400 - 300 = 100.
    EXPECT_FLOAT_EQ(view()->getLeftEnd()->getScaleX(), ((W - 80) - 600) / 2 / 120);
    EXPECT_FLOAT_EQ(view()->getContentNode()->getPositionX(), W / 2 - 300);
    for (int i = 0; i < 3; ++i)
        first->addFurniture(RoomFurniture::createById(7 + i));
    view()->rebuild();
    EXPECT_EQ(view()->getRowWidth(), 960.0f);
    // Eight pieces take 960, more than the view. The formula would give a negative scale and
    // mirror the end pieces, so it is held at 0.
    EXPECT_EQ(view()->getLeftEnd()->getScaleX(), 0.0f);
    EXPECT_EQ(view()->getRightEnd()->getScaleX(), 0.0f);
    EXPECT_EQ(view()->countFurniture(), 8);

    // A type outside 1-10 draws no wall.
    RoomRepresentationNode* none = RoomRepresentationNode::create(nullptr, room, room->getBoard(), W);
    // Without a room there is no type, so the view comes out valid but empty, with a height of 0.
    // Code that measures it has to expect that.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getMiddle(), nullptr);
    EXPECT_EQ(none->getContentSize().height, 0.0f);
    EXPECT_EQ(none->countFurniture(), 0);

    // An alarm room is veiled and crossed by lasers.
    view()->showRoom(room->findRoom(7));
    // Room 7 is still armed, and that state brings the veil and the lasers. Removing the lasers
    // leaves no node with their tag in the same call, so no frame is needed before the check.
    ASSERT_NE(view()->getDarkening(), nullptr);
    EXPECT_EQ(view()->getDarkening()->getOpacity(), RoomRepresentationNode::kVeilOpacity);
    EXPECT_NE(view()->findChildByTag(RoomRepresentationNode::kLaserTag), nullptr);
    view()->removeLasers(false);
    EXPECT_EQ(view()->findChildByTag(RoomRepresentationNode::kLaserTag), nullptr);
}

// Each room type's wall as drawn, against a stored picture of the screen per type.
TEST_F(RoomSearchTest, EachRoomTypeLooksAsStored)
{
    ASSERT_NE(start(), nullptr);
    for (int type = 1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        view()->showRoom(room->findRoom(type));
        ASSERT_EQ(view()->getRoomType(), type);
        // The wall has to be drawn before the pixels are read, or the picture would still show the
        // previous type. The stored picture is chosen by the type's number, and the trace above
        // names the type when one differs.
        frame();
        EXPECT_EQ(det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/rooms/room_type_" +
                                                   std::to_string(type) + ".png",
                                               1024, 768, s_gl->readPixels(), 2),
                  "");
    }
}

// Plays the main path of a search: hold a piece, pay, see its items, hold an item, pay again and
// receive the candy. The two payments differ, and each find is reported about a second after it
// happened.
TEST_F(RoomSearchTest, HoldingFurnitureThenItsItemSearchesPaysAndCollectsTheCandy)
{
    AchievementsPaused paused;
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({32, 33, 89});
    FurnitureRepresentationNode* bookcase = pieceOf(88);
    ASSERT_NE(bookcase, nullptr);
    ASSERT_NE(bookcase->getCostLabel(), nullptr);
    EXPECT_EQ(bookcase->getCostLabel()->getValue(), TunableValues::furnitureSearchCost());

    // Lifted early: nothing.
    const CCPoint2D at = centre(bookcase);
    // Pressing a piece starts the same pending timer as pressing a room. Lifting after one second
    // must leave the piece unsearched and the clock at 120.
    touchBegin(0, at.x, at.y);
    EXPECT_NE(room->getPendingTimer(), nullptr);
    wait(1.0f);
    touchEnd(0, at.x, at.y);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_FALSE(bookcase->getFurniture()->isSearched());
    EXPECT_EQ(room->getTimeLeft(), 120);

    hold(bookcase, 5.2f);
    // The piece is looked up again, since the search may have rebuilt the view and the old node
    // could be gone.
    EXPECT_TRUE(pieceOf(88)->getFurniture()->isSearched());
    EXPECT_EQ(room->getTimeLeft(), 120 - TunableValues::furnitureSearchCost());
    EXPECT_EQ(count(30), 1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getZOrder(), 15);
    ASSERT_EQ(panel()->getCells().size(), 1u);
    RoomItemCell* candy = panel()->getCells()[0];
    // A lone cell uses the closed frame 09, with ends on both sides, and carries the tail that
    // points at the piece.
    EXPECT_EQ(candy->getBackgroundFrame(), "item_popup_09.png");
    EXPECT_TRUE(candy->hasTail());
    EXPECT_EQ(candy->getItem()->getId(), 60);
    // The panel is open before event 32 has been posted. Code that waits for the event therefore
    // finds the panel already in place.
    EXPECT_TRUE(recorder.posted.empty());
    wait(1.0f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{32, 88, -1}}));

    // The item: paid, sound 110, found, its candy action queued and collected.
    hold(candy, 3.2f);
    // Two different prices have been paid by now: one for searching the piece and a second, for an
    // item in a piece already searched.
    EXPECT_EQ(room->getTimeLeft(), 120 - TunableValues::furnitureSearchCost() - TunableValues::searchedFurnitureCost());
    EXPECT_EQ(count(110), 1);
    wait(1.0f);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 3);
    EXPECT_EQ(count(15), 1);
    // Event 89 belongs to the collected candy and comes before the delayed report of item 60. The
    // last 33 with -1 reports the empty item that took the candy's place.
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{32, 88, -1}, {89, -1, -1}, {33, 60, -1}, {33, -1, -1}}));
    // The slot holds an empty found item, remembered for a later play; the panel shows it and takes no touch.
    RoomFurniture* furniture = room->findRoom(1)->getFurniture().at(0);
    ASSERT_EQ(furniture->getItems().size(), 1u);
    EXPECT_TRUE(furniture->getItems()[0]->isEmpty());
    EXPECT_TRUE(furniture->getItems()[0]->isFound());
    EXPECT_EQ(caseRecord->getRoomRewardRemaining(1, 88, 60), 1);
    EXPECT_EQ(room->getBonusCandySources(), (std::vector<std::string>{"search"}));
    ASSERT_NE(panel(), nullptr);
    RoomItemCell* empty = panel()->getCells().at(0);
    EXPECT_FALSE(empty->touchBegan(nullptr, nullptr));

    // Searched furniture costs nothing: a tap closes the panel, another opens it.
    const int left = room->getTimeLeft();
    // With the item collected and the piece searched, a tap is enough to toggle the panel. The
    // clock is compared with the value from before to show that neither tap was paid for.
    tap(pieceOf(88));
    EXPECT_EQ(panel(), nullptr);
    tap(pieceOf(88));
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(room->getTimeLeft(), left);
    // Collecting has recorded the reward for a later play. It is used up here so that the case
    // record is left as it was found.
    caseRecord->consumeRoomReward(1, 88, 60);
}

TEST_F(RoomSearchTest, CostLabelsTurnRedAndAShortClockPostsTheOffer)
{
    ASSERT_NE(start(), nullptr);
    EventRecorder recorder({125});
    FurnitureRepresentationNode* bookcase = pieceOf(88);
    ASSERT_NE(bookcase, nullptr);
    // Leaves one second less than the search costs: the full 120 are reduced by 120 - cost + 1.
    // This is the largest time that must still be refused.
    room->changeTime(-(120 - TunableValues::furnitureSearchCost() + 1), true, 0.0f);
    const CCColorRGB8 red{176, 43, 65};
    // The label's colour is its text's.
    CCNode* label = bookcase->getCostLabel()->getChildren()->count() > 1
                        ? static_cast<CCNode*>(bookcase->getCostLabel()->getChildren()->objectAtIndex(1))
                        : nullptr;
    // A tag without a second child gives null above, and the cast of null stays null, so the test
    // stops here instead of asking a null label for its colour.
    ASSERT_NE(dynamic_cast<CCLabelTTF*>(label), nullptr);
    EXPECT_EQ(static_cast<CCLabelTTF*>(label)->getColor(), red);
    const CCPoint2D at = centre(bookcase);
    touchBegin(0, at.x, at.y);
    touchEnd(0, at.x, at.y);
    // The press is refused before a timer is made. The shortage is told through the same event 125
    // that a room too dear to enter posts.
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{125}));
}

// A piece that hides a safe has two stages. The first search moves the picture and shows the
// locked door; it opens no panel and plays no find sound, and the piece is reported once for it.
TEST_F(RoomSearchTest, AWallSafeIsReportedOnceAndShowsItsDoor)
{
    ASSERT_NE(start(), nullptr);
    // Switches the picture alone. The player's current room stays room 1, which does not matter
    // for what is tested here.
    view()->showRoom(room->findRoom(2));
    EventRecorder recorder({32});
    FurnitureRepresentationNode* safe = pieceOf(135);
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(safe->getLockIcon(), nullptr);   // the lock shows once the picture is moved
    hold(safe, 5.2f);
    wait(1.0f);
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{32, 135, -1}}));
    FurnitureRepresentationNode* door = pieceOf(135);
    ASSERT_NE(door, nullptr);
    // The view has built a new node for the same piece, so the pointer taken before the hold must
    // not be used any more.
    EXPECT_NE(door, safe);
    EXPECT_NE(door->getLockIcon(), nullptr);
    EXPECT_TRUE(door->getFurniture()->isLocked());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(count(30), 0);
}

TEST_F(RoomSearchTest, TheItemsPanelUsesEndFramesForTwoMiddleFramesFromThreeAndOpensLeftAtTheEdge)
{
    ASSERT_NE(start(), nullptr);
    LogicalRoom* second = room->findRoom(2);
    view()->showRoom(second);
    RoomFurniture* safe = second->getFurniture().at(0);
    // A locked safe opens no panel, so it is unlocked directly. The panels below are made by hand
    // from the piece and its node and are not added to the view.
    safe->setLocked(false);
    FurnitureRepresentationNode* node = pieceOf(135);
    RoomItemsRepresentationNode* two = RoomItemsRepresentationNode::create(safe, room, node);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->getCells().size(), 2u);
    // Two cells need just the two ends, 01 and 03. From three on, those between use 02, as the
    // next panel shows.
    EXPECT_EQ(two->getCells()[0]->getBackgroundFrame(), "item_popup_01.png");
    EXPECT_EQ(two->getCells()[1]->getBackgroundFrame(), "item_popup_03.png");
    EXPECT_TRUE(two->getCells()[0]->hasTail());
    safe->addItem(RoomItem::createById(3));
    RoomItemsRepresentationNode* three = RoomItemsRepresentationNode::create(safe, room, node);
    ASSERT_EQ(three->getCells().size(), 3u);
    EXPECT_EQ(three->getCells()[1]->getBackgroundFrame(), "item_popup_02.png");
    EXPECT_GT(three->getCells()[2]->getPositionX(), three->getCells()[0]->getPositionX());
    // Near the right edge the strip turns: the first cell (with the pointer) is the right end.
    node->setPositionX(node->getPositionX() + 600);
    RoomItemsRepresentationNode* left = RoomItemsRepresentationNode::create(safe, room, node);
    // The node was moved 600 to the right, which leaves no room on that side. The strip then grows
    // to the left, so the cell order stays while the positions and end frames swap.
    EXPECT_FALSE(left->opensToTheRight());
    EXPECT_EQ(left->getCells()[0]->getBackgroundFrame(), "item_popup_03.png");
    EXPECT_EQ(left->getCells()[2]->getBackgroundFrame(), "item_popup_01.png");
    EXPECT_LT(left->getCells()[2]->getPositionX(), 0.0f);
    // A cleared touchable set blocks every cell but those enabled again.
    left->setAllTouchable(false);
    EXPECT_TRUE(left->isTouchable(1));   // an empty set blocks nothing
    // Enabling one cell puts it in the set, and from then on the set decides: cell 0 answers and
    // cell 1, which was free while the set was empty, is blocked.
    left->setTouchable(0, true);
    EXPECT_TRUE(left->isTouchable(0));
    EXPECT_FALSE(left->isTouchable(1));
    // A furniture without items shows one empty cell.
    RoomFurniture* bare = RoomFurniture::createById(2);
    // A panel may be made without a node to point from. The one empty cell stands for the finding
    // that there is nothing here, so the panel is not left without cells.
    RoomItemsRepresentationNode* empty = RoomItemsRepresentationNode::create(bare, room, nullptr);
    ASSERT_EQ(empty->getCells().size(), 1u);
    EXPECT_EQ(empty->getCells()[0]->getItem(), nullptr);
    EXPECT_EQ(empty->getCells()[0]->getBackgroundFrame(), "item_popup_09.png");
    delete bare;
}

// A verdict depends on three numbers: the value before, the room's value and the cap. The cap is
// set one below the target first, so that the difference between having reached the cap and having
// reached the target can be seen.
TEST_F(RoomSearchTest, VerdictsAndVoicesFollowTheCapAndTheTarget)
{
    ASSERT_NE(start(), nullptr);
    IntuitionBar* bar = room->getIntuitionBar();
    ASSERT_NE(bar, nullptr);
    const int target = bar->getMaximum();
    // The cap starts at 0 here, so this puts it just below the target. A room with the target's
    // value can then be entered without the bar being able to show it.
    bar->raiseCap(target - 1);
    bar->setValue(0, true);
    sounds.clear();
    room->compareIntuition(2);
    EXPECT_EQ(shownVerdict(), "SEARCH_BETTER");
    bar->setValue(2, true);
    // 2 against 0 and 3 against 2 are both better. The two calls play 69 and then 70, so a
    // repeated improvement does not sound the same twice here.
    room->compareIntuition(3);
    EXPECT_EQ(shownVerdict(), "SEARCH_BETTER");
    EXPECT_EQ(sounds, (std::vector<int>{69, 70}));
    bar->setValue(3, true);
    room->compareIntuition(3);
    EXPECT_EQ(shownVerdict(), "SEARCH_NOCHANGE");
    room->compareIntuition(1);
    EXPECT_EQ(shownVerdict(), "SEARCH_WORSE");
    bar->setValue(target - 1, true);
    room->compareIntuition(target);   // above the cap, nothing gained
    EXPECT_EQ(shownVerdict(), "SEARCH_MAX");
    // One more and the cap reaches the target. The same room value that gave SEARCH_MAX a moment
    // ago now gives SEARCH_BINGO.
    bar->raiseCap(1);
    sounds.clear();
    room->compareIntuition(target);
    EXPECT_EQ(shownVerdict(), "SEARCH_BINGO");
    bar->setValue(target, true);
    room->compareIntuition(target);
    EXPECT_EQ(shownVerdict(), "SEARCH_BINGO");
    // Two verdicts were given since the list was cleared, and one sound was played. Standing on
    // the target already repeats the message without its voice.
    EXPECT_EQ(sounds, (std::vector<int>{125}));
    EXPECT_EQ(room->findChildByTag(3880)->getZOrder(), MinigameScene::kTopBarZ);
}

TEST_F(RoomSearchTest, TokensFlyIntoTheBarOneByOne)
{
    // The tokens are set before the search is created. start() is not used, because it runs
    // through the dialogue and the cap has to be read before the tokens take off.
    caseRecord->setResource(7, 2);
    room = RoomScene::create(caseRecord, true);
    ASSERT_NE(room, nullptr);
    scene->addChild(room);
    room->onEnterTransitionDone();
    const int cap = room->getIntuitionBar()->getCap();
    // The end of the dialogue is what sends the tokens flying, so it is called directly instead of
    // tapping through the lines.
    room->onDialogClosed();
    frame();
    // A token leaves the player's stock when it lands, not when it takes off. After one frame
    // there are still two, and a second later none.
    EXPECT_EQ(caseRecord->getResource(7), 2);
    // They leave from the tab bar's icon of the tokens.
    CCNode* token = room->findChildByTag(11111);
    ASSERT_NE(token, nullptr);
    ASSERT_NE(room->getTabBar(), nullptr);
    const CCPoint2D icon = room->getTabBar()->getTopPart()->getResourceIconPosition(7);
    EXPECT_NEAR(token->getPositionX(), icon.x, 0.5f);
    EXPECT_NEAR(token->getPositionY(), icon.y, 0.5f);
    EXPECT_LT(icon.x, room->getGuiRect().getMaxX());
    wait(1.0f);
    EXPECT_EQ(caseRecord->getResource(7), 0);
    // Each token raises the cap by one and plays its own sound, so two tokens give a cap two
    // higher and sound 78 twice.
    EXPECT_EQ(room->getIntuitionBar()->getCap(), cap + 2);
    EXPECT_EQ(count(78), 2);
    EXPECT_TRUE(room->isInputEnabled());
    caseRecord->setResource(7, 0);
}

// The operations take a cell and an amount or id, and check both before they pay. A cell counts as
// long as it belongs to the open panel; after a payment the item is replaced by an empty one, so
// the same loot cannot be paid again.
TEST_F(RoomSearchTest, LootOperationsPayOnceAndRefuseWhatIsNotThere)
{
    AchievementsPaused paused;
    ASSERT_NE(start(), nullptr);
    // Room 2's safe holds tokens (61) and cash (62); room 3's a tool (63, tool 105).
    LogicalRoom* second = room->findRoom(2);
    // Placed there without a move, so no time is paid. The current room and the room shown are
    // separate and have to be set one after the other.
    room->setCurrentRoom(second);
    view()->showRoom(second);
    RoomFurniture* safe = second->getFurniture().at(0);
    safe->setLocked(false);
    view()->openFurnitureOf(safe);
    ASSERT_NE(panel(), nullptr);
    RoomItemCell* tokens = panel()->getCells().at(0);
    RoomItemCell* cash = panel()->getCells().at(1);
    // Collecting the first item rebuilds the panel and drops its cells. The references keep the
    // old cells alive, so that a call with an outdated one can be tried.
    tokens->retain();
    cash->retain();
    EventRecorder recorder({90});
    const int casino = caseRecord->casinoTokens;
    // No amount, or none above 0: nothing.
    room->collectToken(tokens, std::numeric_limits<int>::min());
    room->collectCash(cash, 0);
    EXPECT_EQ(caseRecord->casinoTokens, casino);
    EXPECT_FALSE(safe->getItems()[0]->isEmpty());
    // The first call that pays: 2 tokens, one event 90, and the item in the slot turns empty. The
    // refused calls before it changed neither the tokens nor the item.
    room->collectToken(tokens, 2);
    EXPECT_EQ(caseRecord->casinoTokens, casino + 2);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{90}));
    EXPECT_TRUE(safe->getItems()[0]->isEmpty());
    // The cash cell went with the rebuilt panel: its action pays nothing.
    const int money = profile->getInt(ProfileValueMoney);
    room->collectCash(cash, 50);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money);
    // The same amount with a cell taken from the rebuilt panel is accepted, which shows that the
    // cell was the reason for the refusal and not the item.
    room->collectCash(panel()->getCells().at(1), 50);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money + 50);
    EXPECT_EQ(count(47), 1);
    tokens->release();
    cash->release();

    // A tool: its stock grows; an unknown tool gives nothing.
    LogicalRoom* third = room->findRoom(3);
    room->setCurrentRoom(third);
    view()->showRoom(third);
    RoomFurniture* other = third->getFurniture().at(0);
    other->setLocked(false);
    view()->openFurnitureOf(other);
    ASSERT_NE(panel(), nullptr);
    Ability* tool = Ability::findById(105);
    ASSERT_NE(tool, nullptr);
    const int stock = tool->getQuantity();
    // No tool has this id, so the item must stay where it is. It can then be collected with the
    // right id in the next call.
    room->collectTool(panel()->getCells().at(0), 99999);
    EXPECT_FALSE(other->getItems()[0]->isEmpty());
    room->collectTool(panel()->getCells().at(0), 105);
    EXPECT_EQ(tool->getQuantity(), stock + 1);
    EXPECT_EQ(count(100), 1);
    // The icon (the latest of the flying loot) lands in the tab bar's tools.
    std::vector<CCNode*> flying;
    for (uint32_t i = 0; i < room->getChildren()->count(); ++i) {
        auto* child = static_cast<CCNode*>(room->getChildren()->objectAtIndex(i));
        // The flying icons are told from the other children by this order of drawing. More than
        // one may be in flight, since the tokens and the cash left just before; the last child is
        // the tool's.
        if (child->getZOrder() == 2147483637)
            flying.push_back(child);
    }
    ASSERT_FALSE(flying.empty());
    CCNode* toolIcon = flying.back();
    wait(0.85f);
    EXPECT_TRUE(room->getGuiRect().containsPoint(toolIcon->getPosition()));
    wait(1.0f);
    EXPECT_EQ(count(93), 1);
    // The stock belongs to the tool's own record and would reach other tests, so it is set back.
    tool->setQuantity(stock);

    // Changing to an undefined item gives the empty item.
    room->setCurrentRoom(room->findRoom(5));
    view()->showRoom(room->findRoom(5));
    RoomFurniture* cupboard = room->findRoom(5)->getFurniture().at(0);
    cupboard->setLocked(false);
    view()->openFurnitureOf(cupboard);
    // The id 4242 names no item. The slot keeps an object, the empty item, so code that walks the
    // items meets no null entry.
    room->changeItemToItem(panel()->getCells().at(0), 4242, false, false);
    EXPECT_TRUE(cupboard->getItems()[0]->isEmpty());
    // Item 64 turns into item 1, found.
    room->changeItemToItem(panel()->getCells().at(1), 1, false, false);
    EXPECT_EQ(cupboard->getItems()[1]->getId(), 1);
    EXPECT_TRUE(cupboard->getItems()[1]->isFound());
    // Uses up the rewards the collected loot has recorded. Items 61 and 62 lie in piece 135 of
    // room 2 and item 63 in piece 143 of room 3, which is what the two choices on the id pick out.
    for (int id : {61, 62, 63})
        while (caseRecord->getRoomRewardRemaining(id == 63 ? 3 : 2, id == 63 ? 143 : 135, id) > 0)
            caseRecord->consumeRoomReward(id == 63 ? 3 : 2, id == 63 ? 143 : 135, id);
}

// A found item can be tapped before its action has run. The second collect() must see that the
// action is on its way, or the candy would be paid twice.
TEST_F(RoomSearchTest, AFoundItemTappedAgainQueuesItsActionOnce)
{
    ASSERT_NE(start(), nullptr);
    view()->openFurnitureOf(room->findRoom(1)->getFurniture().at(0));
    ASSERT_NE(panel(), nullptr);
    RoomItemCell* candy = panel()->getCells().at(0);
    ActionManager* actions = ActionManager::getInstance();
    actions->cancelQueue();
    candy->getItem()->setFound(true);
    candy->collect();
    candy->collect();
    // The running action is counted with the waiting ones, because the queue may have started it
    // at once. The sum has to be exactly 1 in either case.
    EXPECT_EQ(actions->getQueueLength() + (actions->getCurrentAction() ? 1 : 0), 1);
    wait(0.5f);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 3);
    caseRecord->consumeRoomReward(1, 88, 60);
}

// Detecting loot and judging a room both leave a mark on the map, and both may be asked for again.
// A repeated call keeps the marks already there.
TEST_F(RoomSearchTest, LootMarkersAndTheThumbShowOnce)
{
    ASSERT_NE(start(), nullptr);
    room->detectLoot(true);
    EXPECT_TRUE(room->findRoom(1)->candyMarked);
    ASSERT_NE(room->findRoom(1)->lootMarker, nullptr);
    ASSERT_NE(room->findRoom(2)->lootMarker, nullptr);
    EXPECT_EQ(room->findRoom(4)->lootMarker, nullptr);
    CCSprite* marker = room->findRoom(2)->lootMarker;
    room->detectLoot(true);
    // The same sprite as before, so the marker was kept and not replaced by another one.
    EXPECT_EQ(room->findRoom(2)->lootMarker, marker);
    EXPECT_TRUE(room->hasUndetectedLoot() == false);

    const uint32_t before = room->getMap()->getChildren()->count();
    room->checkRoom();
    room->checkRoom();
    // Two checks add one node to the map and play one sound. Room 8 holds the target, so the check
    // there answers with 125 where room 1 gave 127.
    EXPECT_EQ(room->getMap()->getChildren()->count(), before + 1);
    EXPECT_EQ(count(127), 1);   // not the target room
    room->setCurrentRoom(room->findRoom(8));
    sounds.clear();
    room->checkRoom();
    EXPECT_EQ(sounds, (std::vector<int>{125}));
}

namespace {

// The id under which the demo content registers the ability that judges an item; looked up with
// Ability::findById().
constexpr int kSolveAbility = 35;

// For tests that end a search or use abilities. It restores what such a search changes on the case
// record, its target value and its failed flag, and drops an ability that is still waiting.
class RoomSolvingTest : public RoomSearchTest {
protected:
    void SetUp() override
    {
        RoomSearchTest::SetUp();
        // Read only after a full set-up, since the case record may be null otherwise.
        if (!HasFatalFailure())
            savedTarget = caseRecord->intuitionValue;
    }
    void TearDown() override
    {
        // A waiting ability is given up while the search still exists, so no selection points into
        // it once the base class has removed it.
        if (room)
            room->onAbilitySelected(nullptr);
        caseRecord->intuitionValue = savedTarget;
        caseRecord->setFailed(false);
        RoomSearchTest::TearDown();
    }
    // The bookcase of room 1 searched, its panel open.
    RoomItemCell* openBookcase()
    {
        // Works while room 1 is shown and costs one furniture search. The second of waiting lets
        // the report of the search pass, so it does not turn up among the events of the test. Null
        // means that no panel opened.
        hold(pieceOf(88), 5.2f);
        wait(1.0f);
        return panel() && !panel()->getCells().empty() ? panel()->getCells()[0] : nullptr;
    }
    int queued() const
    {
        // An action leaves the waiting list when it starts, so the running one is added. Without
        // that, a count could drop although nothing had finished.
        ActionManager* queue = ActionManager::getInstance();
        return queue->getQueueLength() + (queue->getCurrentAction() ? 1 : 0);
    }

    // What the screen shows at a point (the fixture's view is hidden by the room view's accessor).
    det::test::Rgba shown(int x, int y) const { return det::test::HeadlessDirectorTest::view.presentedAt(x, y); }

    int savedTarget = 0;
};

} // namespace

// Follows the ability from its selection to a failed search. Selecting it starts a pick; the tap
// on a cell ends the pick and hands over that cell; the wrong cell brings the popup, and closing
// the popup lets the search fail.
TEST_F(RoomSolvingTest, TheSolveAbilityWaitsForACellThatWobblesAndAWrongItemFailsTheSearch)
{
    ASSERT_NE(start(), nullptr);
    Ability* solve = Ability::findById(kSolveAbility);
    ASSERT_NE(solve, nullptr);
    EventRecorder recorder({6, 87, 91, 102});
    // The event does what a tap on the ability would: the search takes it as selected, enters the
    // mode for item cells and tells the room view.
    MinigameEventBus::post(new MinigameEventAbilityWaiting(new EventData<Ability*>(solve)));
    EXPECT_EQ(room->getPickMode(), RoomScene::kPickItemCell);
    EXPECT_EQ(room->getSelectedAbility(), solve);
    EXPECT_TRUE(view()->isItemSelection());
    // A panel opened while the ability waits wobbles; the hold on the furniture is still a paid search.
    RoomItemCell* candy = openBookcase();
    ASSERT_NE(candy, nullptr);
    EXPECT_TRUE(candy->isWobbling());
    EXPECT_EQ(room->getTimeLeft(), 120 - TunableValues::furnitureSearchCost());

    // The tap hands the cell over instead of searching it: nothing is paid, the ability runs and the candy's
    // cell is judged (not the evidence).
    tap(candy);
    EXPECT_EQ(room->getTimeLeft(), 120 - TunableValues::furnitureSearchCost());
    // Event 6 is the single one, posted when the ability runs. The achievements 87, 91 and 102
    // stay away both now and after the popup has closed.
    EXPECT_EQ(recorder.ids(), (std::vector<int>{6}));
    EXPECT_EQ(room->getPickMode(), 0);
    EXPECT_EQ(room->getSelectedAbility(), nullptr);
    EXPECT_FALSE(room->isSolved());
    EXPECT_FALSE(view()->isItemSelection());
    EXPECT_FALSE(candy->isWobbling());
    auto* popup = dynamic_cast<FinalSolutionPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isCorrect());
    EXPECT_EQ(popup->getZOrder(), MinigameScene::kTopBarZ + 1);

    // Once turned, a tap closes it: the end is queued without achievements or a solved record, and the
    // judgement fails the search at once (case 6 is not solved: no buyback).
    wait(2.0f);
    popup->touchBegan(nullptr, nullptr);
    wait(1.0f);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{6}));
    EXPECT_FALSE(caseRecord->isMinigameCompleted(3));
    EXPECT_TRUE(caseRecord->failed);
    EXPECT_EQ(room->getLastDialogSection(), "SearchFail");
    EXPECT_TRUE(room->doesFailureStand());
    // A second verdict changes nothing.
    const int before = queued();
    room->onSolved();
    EXPECT_EQ(queued(), before);
}

// Runs three endings of the same search. 87 comes with each solution, 102 when the item lies above
// the bar's cap, and 91 when time is left. The cap and the clock are varied one at a time to show
// which event hangs on which.
TEST_F(RoomSolvingTest, TheRightItemPostsItsAchievementsByTheBarAndTheClock)
{
    AchievementsPaused paused;
    struct Row {
        bool capAtTarget;
        bool timeLeft;
        std::vector<Posted> posted;
    };
    // The searched bookcase is the one thing paid for in each row, so its price is also the number
    // of seconds used that event 91 has to carry.
    const int used = TunableValues::furnitureSearchCost();
    const std::vector<Row> rows = {
        {false, true, {{87, -1, -1}, {102, -1, -1}, {91, -1, -1}}},
        {true, true, {{87, -1, -1}, {91, -1, -1}}},
        {true, false, {{87, -1, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.capAtTarget) + " " + std::to_string(row.timeLeft));
        ASSERT_NE(start(), nullptr);
        RoomItemCell* candy = openBookcase();
        ASSERT_NE(candy, nullptr);
        // The candy stands for the evidence: its value is the target, above the bar's cap unless raised.
        caseRecord->intuitionValue = room->getIntuitionBar()->getMaximum();
        candy->getItem()->setIntuition(caseRecord->intuitionValue);
        if (row.capAtTarget)
            room->getIntuitionBar()->raiseCap(caseRecord->intuitionValue);
        room->showIntuition(caseRecord->intuitionValue);
        if (!row.timeLeft)
            room->changeTime(-room->getTimeLeft(), false, 0.0f);
        wait(0.5f);
        EventRecorder recorder({87, 91, 102});
        // The verdict is given on the cell directly and onSolved() is called as the closing popup
        // would, so the popup's animation does not have to be waited for.
        room->solveWithItem(candy);
        EXPECT_TRUE(room->isSolved());
        EXPECT_TRUE(room->getTasks().empty() || room->getTasks().front()->done);
        room->onSolved();
        EXPECT_EQ(recorder.posted, row.posted);
        // 91 tells the seconds used of the budget.
        EXPECT_EQ(recorder.numbers, row.timeLeft ? std::vector<int>{used} : std::vector<int>{});
        EXPECT_TRUE(caseRecord->isMinigameCompleted(3));
        // The end just queued is dropped before its search goes. The search is then removed and
        // the pointer cleared, so that the next row starts with a full clock and an unsearched
        // bookcase.
        ActionManager::getInstance()->cancelQueue();
        room->removeFromParent(true);
        room = nullptr;
        frame();
    }
}

// Three cases go through the same end step with different results: case 47 fails at once, case 66
// offers a buyback, and a newspaper case with its tasks done goes on without a dialogue.
TEST_F(RoomSolvingTest, TheJudgementFailsCaseFortySevenWithoutOfferAndSendsANewspaperCaseStraightOn)
{
    // Case 47: an open task fails the search at once, even where a buyback would be offered.
    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    const bool sixSolved = six->solved;
    // The buyback is offered once case 6 is solved. It is set here so that its absence in case 47
    // comes from that case and not from this condition.
    six->solved = true;
    Case* bombCase = Case::getCase(47);
    ASSERT_NE(bombCase, nullptr);
    ASSERT_NE(start(bombCase), nullptr);
    ASSERT_FALSE(room->getTasks().empty());
    // The tasks are still open at this point, and that is what makes the judgement a failure in
    // both this search and the next.
    room->endStep(4);
    EXPECT_EQ(room->findChildByTag(MinigameScene::kBuybackPopupTag), nullptr);
    EXPECT_TRUE(room->doesFailureStand());
    EXPECT_TRUE(bombCase->failed);
    EXPECT_EQ(room->getLastDialogSection(), "SearchFail");
    bombCase->setFailed(false);
    room->removeFromParent(true);
    room = nullptr;

    // Case 66 with the same open task offers the buyback.
    ASSERT_NE(start(), nullptr);
    room->endStep(4);
    EXPECT_NE(room->findChildByTag(MinigameScene::kBuybackPopupTag), nullptr);
    EXPECT_TRUE(caseRecord->failed);
    six->solved = sixSolved;
    room->removeFromParent(true);
    room = nullptr;

    // A newspaper case with every task done skips the success dialogue: end step 8, the room search recorded.
    Case* newspaper = Case::getCase(63);
    ASSERT_NE(newspaper, nullptr);
    ASSERT_EQ(newspaper->caseTypeId, MinigameScene::kNewspaperCaseType);
    ASSERT_NE(start(newspaper), nullptr);
    // Tasks belong to the case and outlive the search, so they are set back to open at the end of
    // the test.
    for (Task* task : room->getTasks())
        task->setDone(true);
    room->endStep(4);
    EXPECT_EQ(room->getCurrentEndStep(), 8);
    EXPECT_TRUE(room->getLastDialogSection().empty());
    EXPECT_TRUE(newspaper->isMinigameCompleted(3));
    EXPECT_FALSE(newspaper->failed);
    // Its summary leads back to the office, by the sad walk once failed.
    room->afterNewspaperSummary();
    EXPECT_EQ(room->getDeparture().destination, MinigameScene::kNoFurtherStepDestination);
    EXPECT_EQ(room->getDeparture().officeMode, 4);
    EXPECT_EQ(room->getDeparture().style, 3);
    // Just the style of leaving changes, from 3 to 4. The destination and the office mode were set
    // by the same call and are checked once.
    newspaper->setFailed(true);
    room->afterNewspaperSummary();
    EXPECT_EQ(room->getDeparture().style, 4);
    newspaper->setFailed(false);
    for (Task* task : room->getTasks())
        task->setDone(false);
}

// Leaving by the exit is an end without a verdict: one action is queued, no achievement is posted
// and the room search is not recorded as completed.
TEST_F(RoomSolvingTest, LeavingByTheExitEndsWithoutAchievementsAndTheTopBarComesBackAfterADialogue)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(TopBar::current(), nullptr);
    // The start dialogue's end gave the top bar's menu back.
    EXPECT_TRUE(TopBar::isMenuEnabled());
    EventRecorder recorder({87, 91, 102});
    room->onExitButton();
    auto* popup = dynamic_cast<EmergencyExitPopup*>(room->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // Counted after the popup is open, so the difference of 1 belongs to onLeave(). The late
    // onSolved() must not raise it again, as two ends would run one after the other.
    const int before = queued();
    popup->onLeave();
    EXPECT_EQ(queued(), before + 1);
    // The verdict popup cannot queue a second end.
    room->onSolved();
    EXPECT_EQ(queued(), before + 1);
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_FALSE(caseRecord->isMinigameCompleted(3));
    EXPECT_EQ(count(EmergencyExitPopup::kLeaveSound), 1);
}

// The vertical axis points up, so a plate below a time has its upper edge at or under the lower
// edge of the time. Half a point is allowed for rounding.
TEST_F(RoomsTest, RoomNamePlatesSitUnderTheStepTimes)
{
    ASSERT_NE(start(), nullptr);
    int named = 0;
    for (LogicalRoom* each : room->getRooms()) {
        if (!each->getLabelBackground())
            continue;
        ++named;
        const CCRect2D time = each->getTimeBackground()->getBoundingBox();
        const CCRect2D plate = each->getLabelBackground()->getBoundingBox();
        EXPECT_LE(plate.getMaxY(), time.getMinY() + 0.5f) << each->getId();
        EXPECT_FLOAT_EQ(plate.getMidX(), time.getMidX());
    }
    // Without this the test would pass on a map in which no room has a plate, because the loop
    // would skip every room.
    EXPECT_GT(named, 0);
}

TEST_F(RoomSolvingTest, AbilitiesPickAFurnitureAnItemOrARoomWithoutPayingForIt)
{
    ASSERT_NE(start(), nullptr);
    RoomItemCell* candy = openBookcase();
    ASSERT_NE(candy, nullptr);
    const int left = room->getTimeLeft();
    // An ability of one action of each target kind: search a furniture (3), examine an item (4), run to a room (2).
    struct Row {
        int actionType;
        int pickMode;
    };
    // The room comes last on purpose. Its pick moves the player to room 2, after which the
    // bookcase and its panel are no longer on the view for the other two picks.
    for (const Row& row : {Row{13, RoomScene::kPickFurniture}, Row{17, RoomScene::kPickItem},
                           Row{51, RoomScene::kPickRoom}}) {
        SCOPED_TRACE(row.actionType);
        // The registry owns it (emptied after the test).
        auto* ability = new Ability(9000 + row.actionType, 0, MinigameTypeRoom, false);
        Ability::registerAbility(ability);
        // The action has to be in place before the targeting is copied, as it is read from the
        // first action. The ids are 9000 plus the type, for example 9013, to stay clear of those
        // in the content.
        ability->addAction(Action::createByTypeId(row.actionType, true));
        ability->copyTargetingFromFirstAction();
        EventRecorder recorder({6});
        room->onAbilitySelected(ability);
        EXPECT_EQ(room->getPickMode(), row.pickMode);
        if (row.pickMode == RoomScene::kPickFurniture) {
            tap(pieceOf(88));
            EXPECT_EQ(room->getPickedFurniture(), pieceOf(88)->getFurniture());
            EXPECT_NE(panel(), nullptr) << "the pick leaves the open panel alone";
        } else if (row.pickMode == RoomScene::kPickItem) {
            // The pick rebuilds the panel, which frees the cell tapped.
            RoomItem* candyItem = candy->getItem();
            // The item is remembered before the tap and compared afterwards; the cell itself is
            // not used again once it has been tapped.
            tap(candy);
            EXPECT_EQ(room->getPickedItem(), candyItem);
        } else {
            press(2);
            release(2);
            EXPECT_EQ(room->getCurrentRoom()->getId(), 2) << "run room enters the picked room, free";
        }
        EXPECT_EQ(recorder.ids(), (std::vector<int>{6}));
        EXPECT_EQ(room->getPickMode(), 0);
        EXPECT_EQ(room->getSelectedAbility(), nullptr);
        // Picking for an ability uses the same touches as searching or moving. The unchanged clock
        // shows that the normal price was not charged on top.
        EXPECT_EQ(room->getTimeLeft(), left);
        // The examined piece or item reports after its delay.
        wait(1.0f);
    }
}

// ---- the room tools ----

namespace {

// A room tool of the demo content, with the parameters the content gives it.
Ability* roomTool(int id, int actionType)
{
    // Gives null when the content has no such ability or its first action is of another type. The
    // callers' ASSERT then stops the test, instead of letting it check a different tool.
    Ability* ability = Ability::findById(id);
    if (!ability || !ability->getAction(0) || ability->getAction(0)->getTypeId() != actionType)
        return nullptr;
    return ability;
}

} // namespace

TEST_F(RoomSolvingTest, WithoutARoomSearchTheToolsRefuseAndDoNothing)
{
    // Each of these needs a running search and has to say no without one. Starting a pick, running
    // and cancelling are called all the same, because the queue may reach an action after the
    // search has ended; they must return quietly.
    for (int type : {14, 15, 18, 20, 21, 50, 73, 74, 75, 119, 120, 121, 124, 129}) {
        SCOPED_TRACE(type);
        std::unique_ptr<Action> action(Action::createByTypeId(type, false));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->canExecute());
        action->beginPicking();
        action->execute();
        action->cancelTargets();
    }
    // For these types only running them without a search is tried; whether they would agree to run
    // is left open.
    for (int type : {13, 17, 19, 22, 48, 49, 51, 52, 76}) {
        std::unique_ptr<Action> action(Action::createByTypeId(type, false));
        action->execute();
    }
}

// Selecting the tool changes what a hold on the room behind the door means. The badge gives way to
// a price, the hold pays it, and the move opens the link in both rooms and ends the tool.
TEST_F(RoomSolvingTest, ALockedDoorShowsThePickCostAndAHeldMoveOpensBothLinks)
{
    ASSERT_NE(start(), nullptr);
    moveTo(2);
    ASSERT_EQ(room->getCurrentRoom()->getId(), 2);
    Ability* door = roomTool(121, 21);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->getAction(0)->canExecute());
    room->onAbilitySelected(door);
    EXPECT_EQ(room->getPickMode(), RoomScene::kPickPassage);
    EXPECT_EQ(ActionManager::getInstance()->getPickingAction(), door->getAction(0)) << "the queue's waiting action";
    EXPECT_EQ(room->getPassagePickKind(), RoomPassageLockedDoor);
    const SearchTimeControl* label = room->findRoom(5)->getTimeLabel();
    // 8 is the tool's price for the door and replaces the normal step cost. It is what the clock
    // loses below, with nothing added for the move itself.
    EXPECT_EQ(label->getSeconds(), 8);
    EXPECT_TRUE(room->findRoom(5)->getTimeBackground()->isVisible());
    // Furniture takes no touches while a door is being picked, so a hold cannot be spent on a
    // piece by mistake. The move gives the touches back.
    EXPECT_FALSE(room->getRoomView()->isFurnitureTouchEnabled());
    const int left = room->getTimeLeft();
    moveTo(5);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 5);
    EXPECT_EQ(room->getTimeLeft(), left - 8);
    // A passage is stored once in each of the two rooms. If one side alone were opened, the way
    // back would still be locked.
    EXPECT_EQ(room->findRoom(2)->getPassageKind(5), RoomPassageOpen);
    EXPECT_EQ(room->findRoom(5)->getPassageKind(2), RoomPassageOpen);
    EXPECT_EQ(room->getPassagePickKind(), 0);
    EXPECT_EQ(room->getSelectedAbility(), nullptr);
    EXPECT_EQ(ActionManager::getInstance()->getPickingAction(), nullptr);
    EXPECT_TRUE(room->getRoomView()->isFurnitureTouchEnabled());
}

// Unlike a picked lock, a window is not changed by its use. The tool pays 6 for one move, and the
// link keeps its kind, so coming back needs the tool again.
TEST_F(RoomSolvingTest, AWindowIsOnePaidMoveAndStaysAWindow)
{
    ASSERT_NE(start(), nullptr);
    moveTo(3);
    Ability* window = roomTool(173, 73);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->getAction(0)->canExecute());
    room->onAbilitySelected(window);
    EXPECT_EQ(room->findRoom(6)->getTimeLabel()->getSeconds(), 6);
    const int left = room->getTimeLeft();
    moveTo(6);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 6);
    EXPECT_EQ(room->getTimeLeft(), left - 6);
    EXPECT_EQ(room->findRoom(3)->getPassageKind(6), RoomPassageWindow);
    EXPECT_EQ(room->getPassagePickKind(), 0);
    // Back through the window without the tool: nothing to hold.
    press(3);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    release(3);
}

// The pick for a safe closes the rooms by setting the passage kind to -1. The end of the action
// has to set it back to 0, or no room could be entered for the rest of the search.
TEST_F(RoomSolvingTest, WhileASafeIsPickedNoRoomCanBeEntered)
{
    ASSERT_NE(start(), nullptr);
    std::unique_ptr<Action> safe(Action::createByTypeId(74, true));
    safe->beginPicking();
    EXPECT_EQ(room->getSafePickMode(), 1);
    EXPECT_EQ(room->getSafePickCost(), -1) << "unset: each safe costs its own lock value";
    EXPECT_EQ(room->getPassagePickKind(), -1);
    press(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    release(2);
    // Longer than a radial, so a hold that had started after all would have moved the player by
    // now.
    wait(6.0f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);
    // The action ends without a safe having been picked. It must still clear both modes, as the
    // move that follows proves.
    safe->execute();
    EXPECT_EQ(room->getSafePickMode(), 0);
    EXPECT_EQ(room->getPassagePickKind(), 0);
    moveTo(2);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 2);
}

// Opening the passage links rooms 1 and 9 in both directions, notes the picture number in both and
// slides the piece that hides it. After that no closed passage is left, so the action and a direct
// call are both refused.
TEST_F(RoomSolvingTest, ASecretPassageOpensOnceAndSlidesThePiece)
{
    ASSERT_NE(start(), nullptr);
    std::unique_ptr<Action> passage(Action::createByTypeId(75, false));
    // Two calls for two parameters, one picture number each. openSecretPassage() further down
    // takes its pair in the same way.
    passage->setNumericParam(88);
    passage->setNumericParam(88);
    ASSERT_TRUE(room->hasClosedSecretPassage());
    ASSERT_TRUE(passage->canExecute());
    passage->execute();
    EXPECT_EQ(room->getCurrentRoom()->secretPassagePicture, 88);
    EXPECT_EQ(room->findRoom(9)->secretPassagePicture, 88);
    EXPECT_TRUE(pieceOf(88)->hasSlid()) << "the passage's piece slides aside";
    EXPECT_EQ(room->findRoom(1)->getPassageKind(9), RoomPassageOpen);
    EXPECT_EQ(room->findRoom(9)->getPassageKind(1), RoomPassageOpen);
    EXPECT_FALSE(room->hasClosedSecretPassage());
    EXPECT_FALSE(passage->canExecute());
    room->openSecretPassage(5, 6);
    EXPECT_EQ(room->getCurrentRoom()->secretPassagePicture, 88) << "refused a second time";
    EXPECT_TRUE(room->findRoom(9)->getTimeLabel()->isVisible());
}

// A link can name a room the map does not have. Such a link must be passed over: nothing is opened
// and no picture is noted.
TEST_F(RoomSolvingTest, AKindIdThatNamesNoRoomOpensNothing)
{
    ASSERT_NE(start(), nullptr);
    room->getCurrentRoom()->addNeighbours("77", RoomPassageSecret);
    // Room 9 is linked first; once it is open the dangling 77 is all that is left.
    room->openSecretPassage(1, 2);
    // Set back to -1 so that the second call can be judged: had it gone ahead, the 3 would stand
    // here.
    room->getCurrentRoom()->secretPassagePicture = -1;
    room->openSecretPassage(3, 4);
    EXPECT_EQ(room->getCurrentRoom()->secretPassagePicture, -1);
    EXPECT_EQ(room->findRoom(1)->getPassageKind(77), RoomPassageSecret);
}

// Fire shuts a room. Its overlay and badge change, its time becomes -1 for none, and a press on it
// starts no timer although the room is an open neighbour.
TEST_F(RoomSolvingTest, ABurningRoomIsBrownWithItsBadgeAndCannotBeEntered)
{
    ASSERT_NE(start(), nullptr);
    std::unique_ptr<Action> fire(Action::createByTypeId(76, false));
    // The first value names the room and the second sets it on fire, in the order in which
    // setRoomOnFire() takes them.
    fire->setNumericParam(2);
    fire->setNumericParam(1);
    fire->execute();
    EXPECT_EQ(room->findRoom(2)->getOverlay()->getState(), RoomOverlay::FireState);
    EXPECT_EQ(room->findRoom(2)->getTimeLabel()->getState(), SearchTimeControl::Fire);
    EXPECT_EQ(room->findRoom(2)->getTimeLabel()->getSeconds(), -1);
    press(2);
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    release(2);
    room->setRoomOnFire(99, 1);   // no such room: logged
    EXPECT_EQ(room->getCurrentRoom()->getId(), 1);
}

// The tool works as soon as it is selected and needs no target. A step of 10 costs 5 until the
// next move uses the discount up; a cancelled pick takes it back without a move.
TEST_F(RoomSolvingTest, QuickSearchMakesMovesCheaperUntilAMoveResetsTheDiscount)
{
    ASSERT_NE(start(), nullptr);
    Ability* quick = roomTool(149, 49);
    ASSERT_NE(quick, nullptr);
    room->onAbilitySelected(quick);
    EXPECT_EQ(room->getMoveDiscount(), 5);
    EXPECT_TRUE(room->arePassagesHighlighted());
    EXPECT_EQ(room->findRoom(2)->getTimeLabel()->getSeconds(), 5);
    const int left = room->getTimeLeft();
    moveTo(2);
    EXPECT_EQ(room->getTimeLeft(), left - 5);
    EXPECT_EQ(room->getMoveDiscount(), 0);
    EXPECT_EQ(room->findRoom(5)->getTimeLabel()->getState(), SearchTimeControl::Locked);

    std::unique_ptr<Action> cancelled(Action::createByTypeId(49, true));
    cancelled->setNumericParam(3);
    cancelled->beginPicking();
    // 3 comes from the parameter set just above, where the content's tool gave 5. After the cancel
    // both the discount and the highlights have to be gone.
    EXPECT_EQ(room->getMoveDiscount(), 3);
    cancelled->cancelTargets();
    EXPECT_EQ(room->getMoveDiscount(), 0);
    EXPECT_FALSE(room->arePassagesHighlighted());
}

// Covers what the map and the pieces show during a pick, on the nodes and on the screen. Frames
// mark the rooms the tool can lead to, prices are hidden for the time, and everything returns to
// its former look afterwards.
TEST_F(RoomSolvingTest, APickedToolFramesTheRoomsItLeadsToAndThePiecesHideTheirPrices)
{
    ASSERT_NE(start(), nullptr);
    moveTo(3);
    ASSERT_EQ(room->getCurrentRoom()->getId(), 3);
    // Collects the labels themselves and not their number. Comparing the lists later shows that
    // the very same labels came back, so the pieces were hidden and shown again and not rebuilt.
    const auto priced = [this] {
        std::vector<CostPopup*> labels;
        for (FurnitureRepresentationNode* node : view()->getFurnitureNodes())
            if (node->getCostLabel() && node->getCostLabel()->isVisible())
                labels.push_back(node->getCostLabel());
        return labels;
    };
    const std::vector<CostPopup*> shownBefore = priced();
    ASSERT_FALSE(shownBefore.empty());
    // A point on the left edge of room 6, clear of its plates.
    const CCRect2D six = room->findRoom(6)->getRect();
    const CCPoint2D edge = room->getMap()->localToWorld(CCPoint2D(six.origin.x + 2, six.getMidY() - 30));
    frame();
    const det::test::Rgba plain = shown(static_cast<int>(edge.x), static_cast<int>(edge.y));

    Ability* window = roomTool(173, 73);
    ASSERT_NE(window, nullptr);
    room->onAbilitySelected(window);
    // Only the room behind the window is framed; the open way back to room 1 is not.
    EXPECT_NE(room->getMap()->findChildByTag(RoomScene::passageMarkTag(6)), nullptr);
    EXPECT_EQ(room->getMap()->findChildByTag(RoomScene::passageMarkTag(1)), nullptr);
    EXPECT_TRUE(priced().empty()) << "the pieces' prices step back during the pick";
    frame();
    const det::test::Rgba framed = shown(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_FALSE(framed == plain);
    // Amber has much red and little blue. A lead of 60 is more than the floor alone would give by
    // chance, and no exact colour has to be known.
    EXPECT_GT(framed.r, framed.b + 60) << "amber over the floor: " << det::test::toString(framed);

    // Cancelled: the frame goes and the same prices come back.
    window->getAction(0)->cancelTargets();
    // The action's pick is cancelled first and the ability is dropped after it, which leaves
    // neither a waiting action nor a selected ability behind.
    room->onAbilitySelected(nullptr);
    EXPECT_EQ(room->getMap()->findChildByTag(RoomScene::passageMarkTag(6)), nullptr);
    EXPECT_EQ(priced(), shownBefore);
    frame();
    EXPECT_TRUE(shown(static_cast<int>(edge.x), static_cast<int>(edge.y)) == plain);

    // A quick search frames the rooms behind open passages and closes an open panel.
    moveTo(1);
    // The panel is opened on purpose, so that its closing by the quick search can be seen a few
    // lines down.
    ASSERT_NE(openBookcase(), nullptr);
    Ability* quick = roomTool(149, 49);
    ASSERT_NE(quick, nullptr);
    room->onAbilitySelected(quick);
    for (int id : {2, 3, 4})
        EXPECT_NE(room->getMap()->findChildByTag(RoomScene::quickTargetTag(id)), nullptr) << id;
    EXPECT_EQ(room->getMap()->findChildByTag(RoomScene::quickTargetTag(9)), nullptr) << "the secret passage";
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(view()->isFurnitureTouchEnabled());
    // Entering a room takes every frame away.
    moveTo(2);
    for (LogicalRoom* each : room->getRooms()) {
        EXPECT_EQ(room->getMap()->findChildByTag(RoomScene::quickTargetTag(each->getId())), nullptr);
        EXPECT_EQ(room->getMap()->findChildByTag(RoomScene::passageMarkTag(each->getId())), nullptr);
    }
}

// The highlight darkens the screen around the part it points at. Pixels are read from a piece and
// from the map before and after, and the layer is looked up by its tag 7999.
TEST_F(RoomSolvingTest, TheTutorialsRoomViewHighlightLeavesTheWholeViewOrOnePieceUndimmed)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_GE(view()->countFurniture(), 1);
    const CCPoint2D piece = centre(view()->getFurnitureNodes()[0]);
    const CCPoint2D map = centreOf(2);
    frame();
    const det::test::Rgba pieceBefore = shown(static_cast<int>(piece.x), static_cast<int>(piece.y));
    const det::test::Rgba mapBefore = shown(static_cast<int>(map.x), static_cast<int>(map.y));
    const auto brightness = [](const det::test::Rgba& c) { return c.r + c.g + c.b; };

    room->highlightRoomViewPart(0);
    frame();
    EXPECT_NE(room->findChildByTag(7999), nullptr);
    EXPECT_TRUE(shown(static_cast<int>(piece.x), static_cast<int>(piece.y)) == pieceBefore);
    // A difference of 30 over the three channels keeps small changes in drawing from counting as
    // dimmed.
    EXPECT_LT(brightness(shown(static_cast<int>(map.x), static_cast<int>(map.y))),
              brightness(mapBefore) - 30) << "the map is dimmed";

    // Called while the first highlight is still up. It has to replace that one: two layers would
    // darken the screen twice, and one of them might be left behind.
    room->highlightRoomView();
    frame();
    int layers = 0;
    for (uint32_t i = 0; i < room->getChildren()->count(); ++i)
        if (static_cast<CCNode*>(room->getChildren()->objectAtIndex(i))->getTag() == 7999)
            ++layers;
    EXPECT_EQ(layers, 1) << "one dimming at a time";
    EXPECT_TRUE(shown(static_cast<int>(piece.x), static_cast<int>(piece.y)) == pieceBefore);

    // A piece the view does not have changes nothing.
    room->removeOverlays();
    // The earlier layer was removed first, so a layer found after this call could come only from
    // the index 99 that has no piece.
    room->highlightRoomViewPart(99);
    EXPECT_EQ(room->findChildByTag(7999), nullptr);
}

// Runs the tools that need no hold on the map one after another in the same search; each step
// starts from the state the last one left.
TEST_F(RoomSolvingTest, BuyTimeRunRoomCheckRoomAndTheIntuitionCaps)
{
    ASSERT_NE(start(), nullptr);
    const int left = room->getTimeLeft();
    std::unique_ptr<Action> buy(Action::createByTypeId(52, false));
    buy->setNumericParam(30);
    buy->execute();
    wait(0.5f);
    EXPECT_EQ(room->getTimeLeft(), left + 30);

    std::unique_ptr<Action> run(Action::createByTypeId(51, true));
    // The target is handed over as a pick with a room and no piece or item, as the map would do
    // after a tap. Room 10 is no neighbour of room 1, and still the move is free.
    run->setPickedTarget(RoomPick::create(room->findRoom(10), nullptr, nullptr));
    run->execute();
    wait(1.0f);
    EXPECT_EQ(room->getCurrentRoom()->getId(), 10) << "any room, at once";
    EXPECT_EQ(room->getTimeLeft(), left + 30);

    // Checking the room judges it once: one mark on the map, however often the tool runs.
    const uint32_t marks = room->getMap()->getChildren()->count();
    std::unique_ptr<Action> check(Action::createByTypeId(50, false));
    ASSERT_TRUE(check->canExecute());
    check->execute();
    check->execute();
    EXPECT_EQ(room->getMap()->getChildren()->count(), marks + 1);
    EXPECT_TRUE(room->getCurrentRoom()->judged);

    IntuitionBar* bar = room->getIntuitionBar();
    const int cap = bar->getCap();
    std::unique_ptr<Action> higher(Action::createByTypeId(48, false));
    higher->setNumericParam(2);
    higher->execute();
    // The expected cap is cut at the maximum, because the cap before it depends on the search and
    // two more might go past the top.
    EXPECT_EQ(bar->getCap(), std::min(bar->getMaximum(), cap + 2));
    std::unique_ptr<Action> increase(Action::createByTypeId(124, false));
    increase->setNumericParam(100);
    ASSERT_TRUE(increase->canExecute());
    increase->execute();
    EXPECT_EQ(bar->getCap(), bar->getMaximum());
    // The action refuses once it could change nothing, so a tool is not used up on a full bar.
    EXPECT_FALSE(increase->canExecute()) << "the cap is at the maximum";
}

// isLootAvailable() is a stored answer that tools ask for. It is compared with a fresh count over
// the rooms, both at the start and after an unlocked case has made the search work it out again.
TEST_F(RoomSolvingTest, DetectLootIsNotSpentWhereNoLootLiesAndUnlockingACaseRefreshesTheMarkers)
{
    ASSERT_NE(start(), nullptr);
    bool anyLoot = false;
    for (LogicalRoom* each : room->getRooms())
        anyLoot = anyLoot || each->hasLoot();
    EXPECT_EQ(room->isLootAvailable(), anyLoot);
    std::unique_ptr<Action> detect(Action::createByTypeId(119, false));
    detect->setNumericParam(1);
    EXPECT_EQ(detect->canExecute(), anyLoot);

    // Take every loot item away: an unlocked case refreshes what counts.
    for (LogicalRoom* each : room->getRooms())
        for (RoomFurniture* furniture : each->getFurniture())
            for (RoomItem* item : furniture->getItems())
                if (!item->isFound())
                    item->setFound(true);
    std::unique_ptr<Action> unlock(Action::createByTypeId(32, false));
    unlock->setNumericParam(-5);
    unlock->execute();
    bool stillLoot = false;
    for (LogicalRoom* each : room->getRooms())
        stillLoot = stillLoot || each->hasLoot();
    // Compared with the count and not with a fixed false, since marking an item as found need not
    // take away everything that counts as loot.
    EXPECT_EQ(room->isLootAvailable(), stillLoot);
    EXPECT_EQ(detect->canExecute(), stillLoot);
}

// Loot can depend on another case: the item in room 5 counts while case 147 is locked. Unlocking
// it during the search has to take the marker off that room and leave the others.
TEST_F(RoomSolvingTest, UnlockingTheCaseALootItemWaitsForTakesItsMarkerAway)
{
    ASSERT_NE(start(), nullptr);
    // Room 5's only loot is the particles of item 65, there while case 147 is locked.
    Case* waited = Case::getCase(147);
    ASSERT_NE(waited, nullptr);
    ASSERT_FALSE(waited->unlocked);
    // Both markers must exist first, or their absence later would prove nothing.
    room->detectLoot(false);
    ASSERT_NE(room->findRoom(5)->lootMarker, nullptr);
    ASSERT_NE(room->findRoom(2)->lootMarker, nullptr);
    std::unique_ptr<Action> unlock(Action::createByTypeId(126, false));
    unlock->setNumericParam(147);
    unlock->setNumericParam(147);
    unlock->execute();
    EXPECT_TRUE(waited->unlocked);
    EXPECT_EQ(room->findRoom(5)->lootMarker, nullptr);
    EXPECT_NE(room->findRoom(2)->lootMarker, nullptr) << "the money and the token still lie there";
    EXPECT_TRUE(room->isLootAvailable());
    // The flag is on a shared case record, so the unlock is undone.
    waited->unlocked = false;
}

// ---- alarms and the bomb ----

class RoomAlarmTest : public RoomSolvingTest {
protected:
    // Room 7 (alarm 30 s, red wire good) entered through room 4.
    void enterAlarmRoom()
    {
        // Room 7 is not next to the start, so the way takes two paid moves. Room 4 becomes the
        // previous room, the one that stays open while the alarm is armed.
        moveTo(4);
        moveTo(7);
    }
    // Finds a wire of the wanted kind that has not been cut, or null when there is none or the
    // panel is closed. The wires may be in any order, so tests ask for the kind and not for a
    // position.
    AlarmRepresentationCell* wire(bool good) const
    {
        if (!room->getAlarmPanel())
            return nullptr;
        for (AlarmRepresentationCell* cell : room->getAlarmPanel()->getCells())
            if (cell->isGood() == good && !cell->isCut())
                return cell;
        return nullptr;
    }
    // The key of the result shown on the board, so the check does not depend on a language. Empty
    // while no result is showing.
    std::string resultKey() const
    {
        CCNode* result = room->getBoard()->findChildByTag(111);
        if (!result)
            return "";
        for (uint32_t i = 0; i < result->getChildren()->count(); ++i)
            if (auto* label = dynamic_cast<DetLocalizedLabelTTF*>(result->getChildren()->objectAtIndex(i)))
                return label->getKey();
        return "";
    }
    // Makes a new action for each question, so the answer depends on the search alone and not on
    // something an earlier use has left in the action.
    bool canExecute(int type) const
    {
        std::unique_ptr<Action> action(Action::createByTypeId(type, false));
        return action->canExecute();
    }
};

// An armed alarm holds the player in the room. Entering opens the panel, and every way but the one
// back is shut until a wire has been cut, though room 8 is a neighbour.
TEST_F(RoomAlarmTest, EnteringOpensThePanelAndOnlyThePreviousRoomStaysReachable)
{
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(room->hasHiddenAlarms());
    enterAlarmRoom();
    ASSERT_EQ(room->getCurrentRoom()->getId(), 7);
    ASSERT_TRUE(room->isAlarmPanelOpen());
    EXPECT_EQ(room->getAlarmPanel()->remainingWires(), 4);
    EXPECT_EQ(room->findRoom(4)->getOverlay()->getState(), RoomOverlay::Reachable);
    EXPECT_EQ(room->findRoom(8)->getOverlay()->getState(), RoomOverlay::Hidden);
    EXPECT_EQ(room->findRoom(7)->getOverlay()->getState(), RoomOverlay::AlarmState);
    press(8);
    // The refusal is tested with a press as well as by the overlay: a room that merely looked
    // closed would still start a timer here.
    EXPECT_EQ(room->getPendingTimer(), nullptr);
    release(8);
    // The examining tools wait for the alarm; the alarm tools are ready.
    for (int type : {14, 15, 18})
        EXPECT_FALSE(canExecute(type)) << type;
    for (int type : {20, 120})
        EXPECT_TRUE(canExecute(type)) << type;
    // A second tap on the animation's panel toggle closes it, a third opens it again.
    room->toggleAlarmPanel();
    EXPECT_FALSE(room->isAlarmPanelOpen());
    room->toggleAlarmPanel();
    EXPECT_TRUE(room->isAlarmPanelOpen());
}

TEST_F(RoomAlarmTest, CutBadWireRemovesWrongWiresSilentlyDownToTwo)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    ASSERT_TRUE(room->isAlarmPanelOpen());
    std::unique_ptr<Action> cutter(Action::createByTypeId(120, false));
    // The tool takes away one wrong wire at a time: 4, 3, 2. With two left it refuses, since
    // taking the last wrong wire would leave just the right one and no choice.
    cutter->execute();
    cutter->execute();
    EXPECT_EQ(room->getAlarmPanel()->remainingWires(), 2);
    EXPECT_FALSE(cutter->canExecute());
    cutter->execute();
    int hidden = 0;
    for (AlarmRepresentationCell* cell : room->getAlarmPanel()->getCells()) {
        if (cell->isCut()) {
            EXPECT_FALSE(cell->isGood());
            EXPECT_FALSE(cell->getWireSprite()->isVisible());
            ++hidden;
        }
    }
    EXPECT_EQ(hidden, 2);
    // A cut works with a delay in places, so half a second is allowed to pass before the room is
    // found still armed, with no result on the board and no sound of a cut.
    wait(0.5f);
    EXPECT_TRUE(room->getCurrentRoom()->alarmArmed) << "a wire removed by the tool is no cut";
    EXPECT_EQ(room->getBoard()->findChildByTag(111), nullptr);
    EXPECT_EQ(count(156), 0);
}

// The right wire ends the alarm at no cost in time. The room counts as disarmed, the lasers go,
// the panel closes after its result has been shown, and the neighbours open again.
TEST_F(RoomAlarmTest, HoldingTheGoodWireDisarmsTheRoomAndFadesTheLasers)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    AlarmRepresentationCell* good = wire(true);
    ASSERT_NE(good, nullptr);
    // Kept past the panel's closing for the second cut below.
    good->retain();
    EXPECT_EQ(good->getTimer(), nullptr);
    // Released early: nothing is cut.
    hold(good, 0.2f);
    EXPECT_FALSE(good->isCut());
    EXPECT_TRUE(room->getCurrentRoom()->alarmArmed);
    sounds.clear();
    const int left = room->getTimeLeft();
    // 1.2 seconds are enough for a wire where 0.2 were not; a wire's radial is much shorter than
    // that of a room or a piece.
    hold(good, 1.2f);
    EXPECT_TRUE(good->isCut());
    EXPECT_EQ(count(156), 1);
    EXPECT_EQ(count(148), 1);
    EXPECT_EQ(room->getAlarmSection(), "good");
    EXPECT_FALSE(room->getCurrentRoom()->alarmArmed);
    EXPECT_TRUE(room->getCurrentRoom()->disarmed);
    EXPECT_EQ(resultKey(), "ALARM_GOOD");
    EXPECT_EQ(room->getRoomView()->findChildByTag(RoomRepresentationNode::kLaserTag), nullptr);
    wait(1.5f);
    EXPECT_FALSE(room->isAlarmPanelOpen());
    EXPECT_EQ(room->getBoard()->findChildByTag(111), nullptr);
    // Measured after the panel has closed, so a penalty charged late would show up here.
    EXPECT_EQ(room->getTimeLeft(), left);
    EXPECT_TRUE(room->isInputEnabled());
    EXPECT_EQ(room->findRoom(8)->getOverlay()->getState(), RoomOverlay::Reachable);
    // A second completed cut of the same wire posts nothing.
    EventRecorder recorder({65});
    // The wire is already cut, so this must do nothing. The reference taken earlier keeps the cell
    // valid, although its panel has gone.
    good->cut(false);
    EXPECT_TRUE(recorder.posted.empty());
    good->release();
}

// The wrong wire costs 30 seconds, taken from the clock bit by bit during an animation. The alarm
// is off afterwards but the room does not count as disarmed, and the search goes on, as there was
// enough time.
TEST_F(RoomAlarmTest, ABadWireDrainsThePenaltyInWholeSecondsAndTheLoopComesBack)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    AlarmRepresentationCell* bad = wire(false);
    ASSERT_NE(bad, nullptr);
    sounds.clear();
    const int left = room->getTimeLeft();
    hold(bad, 1.2f);
    EXPECT_EQ(count(156), 1);
    EXPECT_EQ(count(147), 1);
    EXPECT_EQ(room->getAlarmSection(), "bad");
    EXPECT_EQ(resultKey(), "ALARM_BAD");
    EXPECT_FALSE(room->getCurrentRoom()->alarmArmed);
    EXPECT_FALSE(room->getCurrentRoom()->disarmed);
    wait(2.3f);
    EXPECT_EQ(room->getAlarmSection(), "01");
    wait(2.2f);
    // The charge is over: exactly 30 are gone, which matches the drained amount, and no end of the
    // search has been queued.
    EXPECT_EQ(room->getTimeLeft(), left - 30);
    EXPECT_EQ(room->getDrained(), 30.0f);
    EXPECT_FALSE(room->doesPenaltyEndSearch());
    EXPECT_FALSE(room->isAlarmPanelOpen());
    EXPECT_TRUE(room->isInputEnabled());
    EXPECT_EQ(queued(), 0);
}

// The drain runs at 20 seconds of play for each real second and charges whole seconds only. The
// calls are made by hand with chosen frame lengths to show that the total does not depend on them.
TEST_F(RoomAlarmTest, TheDrainChargesAtMostItsTargetWhateverTheFrameLength)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    const int left = room->getTimeLeft();
    room->startPenaltyDrain();
    room->drainPenalty(0.03f);   // 0.6 s: nothing whole yet
    EXPECT_EQ(room->getTimeLeft(), left);
    room->drainPenalty(0.03f);
    // Twice 0.6 makes 1.2, so one whole second is charged and 0.2 is kept for the next frame.
    // Charging each frame by itself would lose such parts.
    EXPECT_EQ(room->getTimeLeft(), left - 1);
    room->drainPenalty(100.0f);  // one very long frame
    // 100 seconds at this rate would be 2000. The charge stops at its target of 30, so 29 are
    // taken here and nothing in the call after it.
    EXPECT_EQ(room->getTimeLeft(), left - 30);
    room->drainPenalty(100.0f);
    EXPECT_EQ(room->getTimeLeft(), left - 30);
    EXPECT_EQ(room->getDrained(), room->getDrainTarget());
}

// With 12 seconds left and a penalty of 30, the clock goes to 0 and not below. The search then
// ends by itself, so input stays off and the block is kept.
TEST_F(RoomAlarmTest, APenaltyAboveTheTimeLeftDrainsTheRestAndEndsTheSearch)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    room->changeTime(-(room->getTimeLeft() - 12), true, 0.01f);
    wait(0.2f);
    ASSERT_EQ(room->getTimeLeft(), 12);
    hold(wire(false), 1.2f);
    wait(4.0f);
    EXPECT_EQ(room->getTimeLeft(), 0);
    EXPECT_TRUE(room->doesPenaltyEndSearch());
    EXPECT_FALSE(room->isInputEnabled());
    EXPECT_TRUE(room->isBlockingPopupOpen());
    EXPECT_TRUE(room->isEndQueued());
}

// Before the tool, the armed room looks like any room out of reach. The tool reveals it, after
// which no hidden alarm is left and the tool refuses a second use.
TEST_F(RoomAlarmTest, ShowAllAlarmsTurnsTheArmedRoomsRed)
{
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(room->findRoom(7)->getOverlay()->getState(), RoomOverlay::Hidden);
    std::unique_ptr<Action> show(Action::createByTypeId(121, false));
    ASSERT_TRUE(show->canExecute());
    show->execute();
    EXPECT_EQ(room->findRoom(7)->getOverlay()->getState(), RoomOverlay::AlarmState);
    EXPECT_FALSE(show->canExecute());
    EXPECT_FALSE(room->hasHiddenAlarms());
}

TEST_F(RoomAlarmTest, TheBombIsCutOnceAndSolvesOnce)
{
    AchievementsPaused paused;
    ASSERT_NE(start(), nullptr);
    sounds.clear();
    EventRecorder recorder({87});
    // Turns the current room into the bomb's room, with four wires of which the yellow one is
    // right, and opens the same panel an alarm uses.
    room->armBomb(nullptr);
    LogicalRoom* here = room->getCurrentRoom();
    EXPECT_TRUE(here->bombRoom);
    EXPECT_EQ(here->getAlarmColour(), "y");
    ASSERT_EQ(here->getWires().size(), 4u);
    EXPECT_EQ(count(154), 1);
    ASSERT_NE(room->getAlarmPanel(), nullptr);
    EXPECT_TRUE(room->canCutBadWire());
    AlarmRepresentationCell* yellow = wire(true);
    ASSERT_NE(yellow, nullptr);
    hold(yellow, 1.2f);
    EXPECT_EQ(room->getBombSection(), "bomb_good");
    // Both calls come after the bomb has been dealt with. A late wrong cut must not set it off,
    // and a second disarming must not solve the search again: sound 147 stays away and event 87
    // comes once.
    room->cutAlarmWire(false);
    room->disableAlarm();
    wait(1.5f);
    EXPECT_TRUE(room->isSolved());
    EXPECT_EQ(count(155), 1);
    EXPECT_EQ(count(147), 0);
    EXPECT_EQ(recorder.ids(), (std::vector<int>{87})) << "one end of the minigame";
}

// Each wire registers for touches by itself. If the search goes while the panel is open, the wires
// have to sign off, or a touch would reach a cell whose search no longer exists.
TEST_F(RoomAlarmTest, APanelLeftOpenWhenTheSearchGoesTakesNoMoreTouches)
{
    ASSERT_NE(start(), nullptr);
    enterAlarmRoom();
    ASSERT_TRUE(room->isAlarmPanelOpen());
    // A copy of the list, because the panel that owns it is about to go. The reference taken on
    // each cell keeps it valid for the checks afterwards.
    std::vector<AlarmRepresentationCell*> cells = room->getAlarmPanel()->getCells();
    for (AlarmRepresentationCell* cell : cells) {
        cell->retain();
        EXPECT_TRUE(cell->isTouchRegistered());
    }
    room->removeFromParent(true);
    room = nullptr;
    frame();
    for (AlarmRepresentationCell* cell : cells) {
        EXPECT_FALSE(cell->isTouchRegistered());
        cell->release();
    }
}

// ---- the intuition bar ----

TEST_F(RoomsTest, IntuitionBarClimbsToTheCapPulsesOnARepeatAndFadesItsMarkerAtTheTop)
{
    IntuitionBar* bar = IntuitionBar::create(caseRecord, 407, 8);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    // The same node the earlier bar test finds by its tag; yOf() gives the height that belongs to
    // a value, so no pixel position is written down here.
    CCNode* magnifier = bar->findChildByTag(1024);
    // A room without a clue row reads -1: the bar shows 0.
    bar->setValue(-1, true);
    EXPECT_EQ(bar->getShownValue(), 0);
    EXPECT_EQ(magnifier->getPositionY(), bar->yOf(0));
    bar->raiseCap(2);
    bar->setValue(6, false);
    // Without the immediate flag the magnifier climbs, and 0.6 seconds is enough for it to arrive.
    // It stops at 2, the cap, although the value is 6.
    wait(0.6f);
    EXPECT_EQ(bar->getShownValue(), 2);
    EXPECT_FLOAT_EQ(magnifier->getPositionY(), bar->yOf(2));
    // Segments under the marker light up; those above the magnifier show the dim frame.
    wait(0.3f);
    ASSERT_FALSE(bar->getSegments().empty());
    EXPECT_EQ(bar->getSegments().front()->getOpacity(), 255);
    EXPECT_LT(bar->getSegments().back()->getOpacity(), 255);
    // raiseCap() adds to the cap: 2 + 2 gives 4. The magnifier follows without a new value,
    // because the stored 6 is still above what is shown.
    bar->raiseCap(2);
    wait(0.6f);
    EXPECT_EQ(bar->getShownValue(), 4);
    EXPECT_FLOAT_EQ(magnifier->getPositionY(), bar->yOf(4));
    bar->setValue(6, false);   // still at the cap: the same value again, a pulse
    EXPECT_NE(magnifier->findActionByTag(123), nullptr);
    EXPECT_TRUE(bar->isMarkerAlive());
    // 4 + 10 is cut to the maximum of 8. The value 6 is now shown in full, and the marker of the
    // cap fades out since it can rise no further.
    bar->raiseCap(10);
    wait(0.8f);
    EXPECT_EQ(bar->getShownValue(), 6);
    EXPECT_FALSE(bar->isMarkerAlive());
    EXPECT_EQ(bar->getLevelMarker()->getOpacity(), 0);
    EXPECT_FALSE(bar->getButtonMenu()->isVisible());
}

namespace {

// The phone window: no side of 1024 points.
class RoomsPhoneTest : public RoomsTest {
protected:
    // Hides the tablet's pair, so this suite opens its own window. Neither side is 1024, which is
    // what selects the phone layout.
    static void SetUpTestSuite() { openContext(1136, 640); }
    static void TearDownTestSuite() { closeContext(); }
};

} // namespace

TEST_F(RoomsPhoneTest, TheBarScalesDownAndTheNotepadTakesOneMoreStrip)
{
    IntuitionBar* bar = IntuitionBar::create(caseRecord, 407, 8);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getScale(), 0.9f);
    NotepadRoomRepresentation* page = NotepadRoomRepresentation::create(400);
    ASSERT_NE(page, nullptr);
    // The tablet takes four strips for the same 400. Here a fifth is added, so 180 + 60 + 200
    // makes 440 and the left-over height is -40: the page may be larger than asked for.
    EXPECT_EQ(page->getMiddleCount(), 5);
    EXPECT_EQ(page->getUsedHeight(), 440.0f);
    EXPECT_EQ(page->getLeftOverHeight(), -40.0f);
}

// ---- the case-5 tutorial ----

namespace {

// Puts the tutorial's steps back to unseen for each test. The manager is shared by the whole
// program, so it is reset before and after.
class RoomTutorialTest : public RoomSolvingTest {
protected:
    void SetUp() override
    {
        RoomSolvingTest::SetUp();
        // Unloaded first, so that loading does not add to steps left by another suite. This
        // follows the base set-up, which has loaded the content.
        TutorialManager::sharedManager()->unloadSteps();
        TutorialManager::sharedManager()->loadSteps();
        TutorialManager::sharedManager()->reset();
    }
    void TearDown() override
    {
        TutorialManager::sharedManager()->reset();
        RoomSolvingTest::TearDown();
    }
    // The tests read 0 as not yet shown, 1 as shown and 2 as done.
    int status(int step) const { return TutorialManager::sharedManager()->stepStatus(step); }
    // One walk of the tutorial; the step it showed, 0 for none.
    int walk()
    {
        // Cleared before the walk, so a step left from earlier is not taken for one shown by this
        // call.
        TutorialManager::sharedManager()->currentStep = 0;
        room->updateTutorial();
        return TutorialManager::sharedManager()->currentStep;
    }
};

} // namespace

// The walk shows the first step that is due and stops there. Some steps wait for something the
// player does: 406 for room 4, 407 or 408 for a searched piece, 409 for the right item.
TEST_F(RoomTutorialTest, TheWalkShowsOneStepAtATimeAndWaitsForRoomFour)
{
    ASSERT_NE(start(Case::getCase(5)), nullptr);
    ASSERT_TRUE(room->isSearchReady());
    EXPECT_EQ(TutorialManager::sharedManager()->currentStep, 401) << "the search's start shows the first step";
    for (int step : {402, 403, 404})
        EXPECT_EQ(walk(), step);
    EXPECT_EQ(walk(), 405) << "404 shown: it is done, the held-back entry is told and the walk goes on";
    EXPECT_EQ(status(404), 2);
    for (int step : {413, 414, 415, 417})
        EXPECT_EQ(walk(), step) << "406 waits until room 4 has been entered";
    EXPECT_EQ(walk(), 0);
    EXPECT_EQ(status(406), 0);
    // Entering room 4 after the walking steps goes on with the walk by itself.
    TutorialManager::sharedManager()->currentStep = 0;
    // The room is entered through the call a pick makes, as no hold on the map is needed for what
    // is tested. The wait covers the entry, at whose end the tutorial goes on.
    room->onRoomPicked(room->findRoom(4), false);
    wait(1.0f);
    ASSERT_EQ(room->getCurrentRoom()->getId(), 4);
    EXPECT_EQ(TutorialManager::sharedManager()->currentStep, 406);
    EXPECT_TRUE(room->isTutorialFlagOn());
    // Nothing more until a piece of room 4 is searched; then 408 for piece 4, 407 for another.
    EXPECT_EQ(walk(), 0);
    RoomFurniture* piece = room->getCurrentRoom()->getFurniture().empty() ? nullptr
                                                                           : room->getCurrentRoom()->getFurniture()[0];
    ASSERT_NE(piece, nullptr);
    room->onTutorialFurnitureSearched(piece);
    // Which of the two is right depends on the piece the room lists first. The assertion after it
    // requires that step 408 was shown, so the rest of the test needs piece 4.
    EXPECT_EQ(walk(), piece->getId() == 4 ? 408 : 407);
    // The right item found after 408 shows 409 at once; the walk then points at the solution (416).
    ASSERT_EQ(status(408), 1);
    RoomItem* target = nullptr;
    for (RoomItem* item : piece->getItems())
        if (item->getId() == 50)
            target = item;
    ASSERT_NE(target, nullptr) << "piece 4 holds item 50";
    TutorialManager::sharedManager()->currentStep = 0;
    room->onTutorialItemFound(target);
    EXPECT_EQ(TutorialManager::sharedManager()->currentStep, 409);
    EXPECT_EQ(walk(), 416);
    EXPECT_FALSE(room->isTutorialFlagOn());
}

// Steps are triggered by hand in the order of the table, so the conditions the walk would wait for
// do not matter. What is checked is how each one sets up the search: its note, window, hand, input
// and the room that takes touches.
TEST_F(RoomTutorialTest, EachStepPreparesTheSearchAndPointsAtItsRoom)
{
    ASSERT_NE(start(Case::getCase(5)), nullptr);
    EXPECT_FALSE(room->isInputEnabled()) << "401 holds the search still";
    struct Row {
        int step;
        bool window, pointer;
        int onlyRoom;   // the one room that takes touches; 0 when the step leaves the rooms alone
        bool input;
    };
    // In the walk's order: each walking step hands the touch on from the last room to its own.
    const Row rows[] = {{402, true, true, 0, false}, {403, true, true, 0, true}, {404, true, true, 0, true},
                        {405, true, true, 7, true},  {413, true, true, 6, true}, {414, true, true, 8, true},
                        {415, true, true, 4, true},  {407, false, false, 4, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        ASSERT_TRUE(TutorialManager::sharedManager()->trigger(row.step));
        EXPECT_EQ(room->findChildByTag(TutorialManager::kWindowsTag) != nullptr, row.window);
        CCNode* pointer = room->findChildByTag(TutorialManager::kPointerTag);
        EXPECT_EQ(pointer != nullptr, row.pointer);
        EXPECT_NE(room->findChildByTag(TutorialManager::kNoteTag), nullptr);
        // Input stays off for 402 and comes back with 403. A step that forgot to restore it would
        // leave the player unable to act on what it asks for.
        EXPECT_EQ(room->isInputEnabled(), row.input);
        if (row.onlyRoom == 0)
            continue;
        for (LogicalRoom* each : room->getRooms())
            EXPECT_EQ(each->touchEnabled, each->getId() == row.onlyRoom) << "room " << each->getId();
        if (!pointer)
            continue;
        // The hand stands on the room's picture on screen.
        const CCPoint2D centre = centreOf(row.onlyRoom);
        const CCSize2D size = pointer->getContentSize();
        // The hand is drawn beside its target so that it does not cover it. Its position may
        // therefore be off by up to its own size, but no more.
        EXPECT_LT(std::abs(pointer->getPositionX() - centre.x), size.width) << pointer->getPositionX();
        EXPECT_LT(std::abs(pointer->getPositionY() - centre.y), size.height) << pointer->getPositionY();
    }
    // The solution's hand goes to the tab bar's solve button, with no window.
    ASSERT_TRUE(TutorialManager::sharedManager()->trigger(416));
    EXPECT_EQ(room->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    CCNode* hand = room->findChildByTag(TutorialManager::kPointerTag);
    ASSERT_NE(hand, nullptr);
    // The button lies in the tab bar, so the hand is compared with the bar's highlight and not
    // with a room of the map.
    const CCRect2D button = room->getGuiHighlightRect();
    EXPECT_GT(hand->getPositionX(), button.origin.x);
    EXPECT_LT(std::abs(hand->getPositionY() - button.getMidY()), hand->getContentSize().height);
}

// Two ways to see no tutorial: it is skipped, or the case has none. A skipped one reports each
// step as done, so code that waits for a step goes on; in another case the steps stay unseen.
TEST_F(RoomTutorialTest, ASkippedTutorialShowsNothingAndOtherCasesAreLeftAlone)
{
    TutorialManager::sharedManager()->skip = 1;
    ASSERT_NE(start(Case::getCase(5)), nullptr);
    EXPECT_EQ(walk(), 0);
    // A skipped tutorial answers "done" for every step.
    for (int step : {401, 402, 403, 404, 405})
        EXPECT_EQ(status(step), 2) << step;
    room->removeFromParent(true);
    room = nullptr;
    // The skip is taken back before the second start, so it is the case and not the skip that
    // keeps the tutorial quiet there.
    TutorialManager::sharedManager()->skip = 0;
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(walk(), 0);
    EXPECT_EQ(status(401), 0);
}

// These operations count rooms from 1, while the list counts from 0: index 1 is the first entry.
// An index outside the range gives an empty rectangle or does nothing.
TEST_F(RoomTutorialTest, SupportOperationsCheckTheirIndexesAndPointAtThePieces)
{
    ASSERT_NE(start(Case::getCase(5)), nullptr);
    const CCRect2D first = room->getRoomRect(1);
    EXPECT_EQ(first.size.width, room->getRooms()[0]->getRect().size.width);
    EXPECT_EQ(first.origin.x, room->getMap()->localToWorld(room->getRooms()[0]->getRect().origin).x);
    for (int index : {0, -3, 11, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(room->getRoomRect(index).size.width, 0.0f);
        // There is nothing to compare after these two; the point is that an index such as 0 or
        // 1000 does not reach into the list.
        room->enableRoomTouch(index);
        room->disableRoomTouch(index);
    }
    room->disableAllRoomTouches();
    for (LogicalRoom* each : room->getRooms())
        EXPECT_FALSE(each->touchEnabled);
    room->enableRoomTouch(2);
    EXPECT_TRUE(room->getRooms()[1]->touchEnabled);

    const CCRect2D clock = room->getClock()->getBoundingBox();
    const CCRect2D lit = room->getClockHighlightRect();
    // The lit area is a tenth wider than the clock and shifted left by a twentieth of its own
    // width. For a clock 100 wide that makes 110, starting 5.5 further left, so it stays centred.
    EXPECT_FLOAT_EQ(lit.size.width, 1.1f * clock.size.width);
    EXPECT_FLOAT_EQ(lit.origin.x, clock.origin.x - 0.05f * lit.size.width);
    EXPECT_GT(room->getIntuitionHighlightRect().size.width, 0.0f);

    // Pieces are measured on screen, where the hands and windows go.
    const CCRect2D piece = room->getRoomView()->getFurnitureRect(0);
    // Pieces are measured in the room view's coordinates and have to be turned into screen
    // coordinates. The grown rectangle keeps the same middle, so the growth is even on all sides.
    const CCPoint2D centre = room->getRoomView()->localToWorld(CCPoint2D(piece.getMidX(), piece.getMidY()));
    const CCRect2D grown = room->getFurnitureRect(0);
    EXPECT_FLOAT_EQ(grown.size.width, 1.1f * piece.size.width);
    EXPECT_FLOAT_EQ(grown.getMidX(), centre.x);
    EXPECT_FLOAT_EQ(grown.getMidY(), centre.y);

    room->enableRoomTouch(1);
    // Step 408 puts a hand on each piece in the room and closes the map. Room 1 was enabled just
    // before, so the check that every room is shut also covers one that was open.
    room->showTutorialPointers(408);
    int hands = 0;
    for (uint32_t i = 0; i < room->getChildren()->count(); ++i)
        if (auto* node = dynamic_cast<CCNode*>(room->getChildren()->objectAtIndex(i)))
            hands += node->getTag() == 4018;
    EXPECT_EQ(hands, room->getRoomView()->countFurniture());
    for (LogicalRoom* each : room->getRooms())
        EXPECT_FALSE(each->touchEnabled);
}

// Opens a wall safe in the order a player must follow: move the picture first, then select the
// tool, then hold the door. The price is the safe's own lock value, and the end of the pick has to
// free the map again.
TEST_F(RoomSolvingTest, TheSafeToolOpensALockedWallSafeAtItsLockValueAndEndsThePick)
{
    ASSERT_NE(start(), nullptr);
    moveTo(2);
    // The first search of the piece uncovers the door. Without it the tool would have no locked
    // safe to offer, and canExecute() is asked only after this.
    hold(pieceOf(135), 5.2f);
    wait(1.0f);
    ASSERT_TRUE(pieceOf(135)->getFurniture()->isLocked());
    Ability* safe = roomTool(174, 74);
    ASSERT_NE(safe, nullptr);
    ASSERT_TRUE(safe->getAction(0)->canExecute());
    room->onAbilitySelected(safe);
    EXPECT_EQ(room->getSafePickMode(), 1);
    const int left = room->getTimeLeft();
    hold(pieceOf(135), 11.0f);
    wait(1.0f);
    EXPECT_FALSE(pieceOf(135)->getFurniture()->isLocked());
    // Only the lock value is charged for the long hold; the price of a normal furniture search is
    // not added.
    EXPECT_EQ(room->getTimeLeft(), left - pieceOf(135)->getFurniture()->getLockValue());
    EXPECT_EQ(room->getSafePickMode(), 0);
    EXPECT_EQ(room->getPassagePickKind(), 0);
    EXPECT_FALSE(room->isPassagePickUsed());
    EXPECT_EQ(room->getSelectedAbility(), nullptr);
}

// The tool needs a piece that has been searched already, so it refuses on a fresh search. One tap
// then finds all items in the picked piece, and the map and the pieces are released one after the
// other.
TEST_F(RoomSolvingTest, ExamineAllItemsPicksASearchedPieceAndFindsEverythingInIt)
{
    ASSERT_NE(start(), nullptr);
    std::unique_ptr<Action> refused(Action::createByTypeId(14, false));
    EXPECT_FALSE(refused->canExecute()) << "no searched piece yet";
    ASSERT_NE(openBookcase(), nullptr);
    Ability* all = roomTool(114, 14);
    ASSERT_NE(all, nullptr);
    ASSERT_TRUE(all->getAction(0)->canExecute());
    room->onAbilitySelected(all);
    EXPECT_EQ(room->getPickMode(), RoomScene::kPickFurniture);
    EXPECT_EQ(room->getPassagePickKind(), -1) << "no room can be entered meanwhile";
    tap(pieceOf(88));
    // A tap is enough here, as the pick takes the place of a hold. The pick mode and the block on
    // the rooms are cleared in the same call, before the found items have been reported.
    EXPECT_EQ(room->getPickMode(), 0);
    EXPECT_EQ(room->getPassagePickKind(), 0);
    for (RoomItem* item : pieceOf(88)->getFurniture()->getItems())
        EXPECT_TRUE(item->isFound());
    // The found items report after their delay; then the pieces take touches again.
    wait(1.0f);
    EXPECT_TRUE(room->getRoomView()->isFurnitureTouchEnabled());
}
