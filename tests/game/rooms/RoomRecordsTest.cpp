// Logical rooms read from layout objects, their links, entries and alarm wires; furniture and items made from
// their definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCString.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "tests/game/rooms/RoomsFixture.h"

using namespace engine;
using rooms_test::EventRecorder;
using rooms_test::Posted;

namespace {

// A layout object as the tile-map loader delivers it: texts by key.
class LayoutObject {
public:
    // Starts as a complete room, so each test sets or drops only the keys it is about. The
    // dictionary made here is released in the destructor, so the pointer from get must not outlive
    // this object.
    LayoutObject() : dict_(new CCDictionary())
    {
        set("name", "Room");
        set("x", "0").set("y", "0").set("width", "100").set("height", "50").set("ID", "4").set("Type", "2");
    }
    ~LayoutObject() { dict_->release(); }
    // Setting a key again replaces its text. Returning the object lets calls be chained.
    LayoutObject& set(const char* key, const char* value)
    {
        dict_->setObject(CCString::create(value), key);
        return *this;
    }
    LayoutObject& drop(const char* key)
    {
        dict_->removeObjectForKey(key);
        return *this;
    }
    CCDictionary* get() const { return dict_; }

private:
    CCDictionary* dict_;
};

// Owns the room that was read and deletes it at the end of the test. A failed read leaves a null
// room, which delete accepts.
struct ReadRoom {
    explicit ReadRoom(const LayoutObject& object) : read(readLogicalRoom(object.get(), -1)) {}
    ~ReadRoom() { delete read.room; }
    LogicalRoomObject read;
};

int goodWires(const LogicalRoom& room)
{
    return static_cast<int>(std::count_if(room.getWires().begin(), room.getWires().end(),
                                          [](const AlarmWire& wire) { return wire.good; }));
}

} // namespace

TEST(LogicalRoomTest, FirstLinkKindWinsAndEveryListedIdIsKept)
{
    LayoutObject object;
    // Id 2 is listed as open and as locked, and the open link read first stays. "9x" counts as 9,
    // because only the leading number is read.
    object.set("Neighbors", "2, 3").set("LockedNeighbors", "2,5").set("ByWindow", "6").set("SecretNeighbors", "9x");
    ReadRoom room(object);
    ASSERT_NE(room.read.room, nullptr);
    const LogicalRoom& r = *room.read.room;
    EXPECT_EQ(r.getNeighbourIds(), (std::vector<int>{2, 3, 2, 5, 6, 9}));
    EXPECT_EQ(r.getPassageKind(2), RoomPassageOpen);
    EXPECT_EQ(r.getPassageKind(5), RoomPassageLockedDoor);
    EXPECT_EQ(r.getPassageKind(6), RoomPassageWindow);
    EXPECT_EQ(r.getPassageKind(9), RoomPassageSecret);
    EXPECT_EQ(r.getPassageKind(7), -1);
    EXPECT_TRUE(r.isNeighbour(5));
    EXPECT_FALSE(r.isNeighbour(7));
    // Here -1 means every kind. Six ids are listed, but 2 occurs twice, so there are five
    // passages: 2, 3, 5, 6 and 9. Two of them, 2 and 3, are open.
    EXPECT_EQ(r.countPassages(-1), 5);
    EXPECT_EQ(r.countPassages(RoomPassageOpen), 2);

    // An existing link changes its kind from locked to open; no second link to 5 is added.
    room.read.room->openPassageTo(5);
    room.read.room->openPassageTo(8);   // a missing link is added, the neighbour list stays
    EXPECT_EQ(r.getPassageKind(5), RoomPassageOpen);
    EXPECT_EQ(r.getPassageKind(8), RoomPassageOpen);
    EXPECT_FALSE(r.isNeighbour(8));
}

TEST(LogicalRoomTest, ObjectFieldsRectangleAlarmAndStart)
{
    LayoutObject object;
    // The alarm text may have blanks before the number and anything after it, so this gives a
    // penalty of 30.
    object.set("x", "64").set("y", "128").set("width", "192").set("height", "96").set("Alarm", " 30 s");
    // Keys are case-sensitive: "type" tells the kind of layout object, while "Type" holds the
    // room's own number, 2 by default.
    object.set("type", "StartLocation");
    ReadRoom room(object);
    ASSERT_NE(room.read.room, nullptr);
    EXPECT_TRUE(room.read.startLocation);
    const LogicalRoom& r = *room.read.room;
    EXPECT_EQ(r.getId(), 4);
    EXPECT_EQ(r.getType(), 2);
    EXPECT_EQ(r.getRect().origin.x, 64);
    EXPECT_EQ(r.getRect().origin.y, 128);
    EXPECT_EQ(r.getRect().size.width, 192);
    EXPECT_EQ(r.getRect().size.height, 96);
    EXPECT_TRUE(r.hasAlarm());
    EXPECT_TRUE(r.alarmArmed);
    EXPECT_EQ(r.getAlarmPenalty(), 30);
    EXPECT_EQ(r.getWires().size(), 4u);
    EXPECT_EQ(r.getIntuition(), -1);   // no clue row
    EXPECT_EQ(r.getLabel(), "");

    LayoutObject plain;
    plain.set("type", "");
    ReadRoom quiet(plain);
    EXPECT_FALSE(quiet.read.startLocation);
    EXPECT_FALSE(quiet.read.room->hasAlarm());
    EXPECT_EQ(quiet.read.room->getAlarmPenalty(), 0);
    EXPECT_TRUE(quiet.read.room->getWires().empty());

    LayoutObject nameless;
    // A layout object without a name is not a room, and a null dictionary is treated the same way.
    // Callers have to expect a null room.
    nameless.drop("name");
    EXPECT_EQ(readLogicalRoom(nameless.get(), -1).room, nullptr);
    EXPECT_EQ(readLogicalRoom(nullptr, -1).room, nullptr);
}

TEST(LogicalRoomTest, AlarmColourPicksTheGoodWireByItsLetter)
{
    // One letter picks the wire, in either case. A whole word or an empty text matches none, and
    // all four wires are then bad.
    const struct {
        const char* colour;
        const char* goodFrame;   // null: no good wire
    } cases[] = {{"R", "searching_screen_wire_r"}, {"y", "searching_screen_wire_y"}, {"red", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        LayoutObject object;
        object.set("Alarm", "10").set("AlarmColor", c.colour);
        ReadRoom room(object);
        const LogicalRoom& r = *room.read.room;
        // The wires are shuffled, so they are collected by name and not checked by position. Four
        // different names mean that no colour is missing or repeated.
        std::set<std::string> frames;
        for (const AlarmWire& wire : r.getWires()) {
            frames.insert(wire.frameName);
            EXPECT_FALSE(wire.cut);
            if (wire.good) {
                EXPECT_EQ(wire.frameName, c.goodFrame) << c.colour;
            }
        }
        EXPECT_EQ(frames.size(), 4u) << c.colour;
        EXPECT_EQ(goodWires(r), c.goodFrame ? 1 : 0) << c.colour;
    }
}

TEST(LogicalRoomTest, WireOrderComesFromTheGameGenerator)
{
    auto order = [](uint32_t seed) {
        // The wires are shuffled while the room is constructed, so the seed has to be set before
        // that.
        ccRandomSeed(seed);
        LogicalRoom room(1, "", CCRect2D(0, 0, 1, 1), true, 5, "r", 1, 1);
        std::string letters;
        // The last letter of the frame name is the colour, so "searching_screen_wire_r" adds an
        // "r" and a room gives four letters.
        for (const AlarmWire& wire : room.getWires())
            letters += wire.frameName.back();
        return letters;
    };
    EXPECT_EQ(order(7), order(7));
    std::set<std::string> orders;
    for (uint32_t seed = 1; seed <= 40; ++seed)
        orders.insert(order(seed));
    // Four wires can stand in 24 orders. Merely rotating them would give four, so more than four
    // is asked for.
    EXPECT_GT(orders.size(), 4u);   // the shuffle does draw
}

TEST(LogicalRoomTest, EnterGivesIntuitionOnceAndExitPostsTheCount)
{
    EventRecorder recorder({31});
    LogicalRoom room(6, "ROOM_6", CCRect2D(0, 0, 1, 1), false, 0, "", 3, 1);
    // Only the first entry gives the room's intuition, 3 here. Later ones return -1 but are still
    // counted.
    EXPECT_EQ(room.enter(), 3);
    EXPECT_TRUE(room.isVisited());
    EXPECT_EQ(room.enter(), -1);
    EXPECT_EQ(room.getEntryCount(), 2);
    room.exit();
    room.exit();
    // The posted count belongs to the exits: it runs 1, 2 although both entries came first. The
    // middle value is the room's id.
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{31, 6, 1}, {31, 6, 2}}));
}

TEST(LogicalRoomTest, LeadingNumbers)
{
    // Blanks and one sign may come before the digits, and reading stops at the first other
    // character. Without digits the result is 0, and numbers too large for an int are held at its
    // limits. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"99999999999999", 2147483647},
                 {"-99999999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(readLeadingInt(c.text), c.value) << c.text;
}

class RoomPiecesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Definitions are kept per class and shared by all pieces, so leftovers from another test
        // would win over the ones registered here.
        RoomFurniture::clearDefinitions();
        RoomItem::clearDefinitions();
        RoomFurniture::registerDefinition(new FurnitureDefinition{143, "F_143.png", 20});
        RoomFurniture::registerDefinition(new FurnitureDefinition{9, "F_9.png", 20});
        RoomFurniture::registerDefinition(new FurnitureDefinition{3, "F_3.png", 0});
        // A second definition for id 3, with another picture and a last value that would make it
        // locked. It must be ignored.
        RoomFurniture::registerDefinition(new FurnitureDefinition{3, "F_other.png", 5});
        RoomItem::registerDefinition(new ItemDefinition{60, "ITEM_60", "I_60.png", 65, 3, -1});
        RoomItem::registerDefinition(new ItemDefinition{-1, "Empty Item", "I_EMPTY.png", -1, -1, -1});
    }
    void TearDown() override
    {
        RoomFurniture::clearDefinitions();
        RoomItem::clearDefinitions();
    }
};

TEST_F(RoomPiecesTest, WallSafeShowsItsPictureAndLockOnlyOnceSearched)
{
    RoomFurniture* safe = RoomFurniture::createById(143);
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(safe->isWallSafe());
    EXPECT_FALSE(safe->isLocked());
    EXPECT_EQ(safe->getImageName(), "F_143.png");
    // Being searched is what reveals a wall safe: until then it shows its own picture and reports
    // no lock.
    safe->setSearched(true);   // no room search runs: nothing to tell
    EXPECT_TRUE(safe->isLocked());
    EXPECT_EQ(safe->getImageName(), "WALLSAFE.png");
    delete safe;

    RoomFurniture* cupboard = RoomFurniture::createById(9);
    // Has the same last value, 20, as the wall safe, but its lock shows from the start. Definition
    // 3 has 0 there and is open.
    EXPECT_TRUE(cupboard->isLocked());
    EXPECT_FALSE(cupboard->isWallSafe());
    delete cupboard;
    RoomFurniture* open = RoomFurniture::createById(3);
    EXPECT_FALSE(open->isLocked());
    EXPECT_EQ(open->getImageName(), "F_3.png");   // the first definition of an id stays
    delete open;
    // An unknown id and a null definition both give null, so callers have to check the result.
    EXPECT_EQ(RoomFurniture::createById(77), nullptr);
    EXPECT_EQ(RoomFurniture::create(nullptr), nullptr);
}

TEST_F(RoomPiecesTest, ItemsFromDefinitionsEmptyItemAndFoundAtOnce)
{
    EventRecorder recorder({33});
    RoomItem* candy = RoomItem::createById(60);
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->getActionType(), 65);
    EXPECT_EQ(candy->getParameter1(), 3);
    EXPECT_FALSE(candy->isEmpty());
    // This value marks the item as found at once, and quietly: the recorder must not see event 33.
    candy->setIntuition(-1000);
    EXPECT_TRUE(candy->isFound());
    EXPECT_EQ(candy->getIntuition(), -1000);
    EXPECT_TRUE(recorder.posted.empty());
    delete candy;

    // The empty item is a real object with its own definition under id -1, unlike the unknown id
    // below, which gives null.
    RoomItem* empty = RoomItem::createById(-1);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->getImageName(), "I_EMPTY.png");
    delete empty;
    EXPECT_EQ(RoomItem::createById(12345), nullptr);

    RoomFurniture* holder = RoomFurniture::createById(3);
    // The furniture takes over the items it is given, so the test deletes only the holder.
    // Replacing puts the empty item in the same place, and the count stays at one.
    holder->addItem(RoomItem::createById(60));
    holder->replaceItem(0, RoomItem::createById(-1));
    ASSERT_EQ(holder->getItems().size(), 1u);
    EXPECT_TRUE(holder->getItems()[0]->isEmpty());
    delete holder;
}
