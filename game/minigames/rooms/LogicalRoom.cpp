/*
 * Models a room of the search without drawing it: links to neighbours, alarm wires, visits and the
 * contents of its furniture. readLogicalRoom turns a layout object and the clue set's data into a
 * room, building it first and then adding its links. Links are held twice: neighbourIds_ answers
 * whether a room is adjacent, and passages_ answers by which kind of passage, so the two can
 * differ after openPassageTo. enter and exit keep the visit counts, tell the overlay about the
 * first visit and post an event on leaving.
 */
#include "game/minigames/rooms/LogicalRoom.h"

#include <cctype>
#include <climits>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCString.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/RoomDefinitions.h"
#include "game/foundation/TextHelpers.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomOverlay.h"

using namespace engine;

namespace {

constexpr int kCollectSweets = 65;
constexpr int kCollectCash = 68;
constexpr int kCollectTool = 69;
constexpr int kParticlesIfCaseLocked = 125;

// Stops at the first item that passes; a room without furniture or items gives false. The test is
// a plain function pointer, so the lambdas passed in cannot capture anything.
bool anyItem(const std::vector<RoomFurniture*>& furniture, bool (*test)(const RoomItem&))
{
    for (const RoomFurniture* piece : furniture)
        for (const RoomItem* item : piece->getItems())
            if (test(*item))
                return true;
    return false;
}

} // namespace

int readLeadingInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Digits stop being added once the value is above INT_MAX, so long long cannot overflow
    // however long the text is. "99999999999" stops at 9999999999 and is clamped to INT_MAX, while
    // "-2147483648" comes out exactly. Text after the digits is ignored: " -12abc" gives -12.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    if (negative)
        value = -value;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

LogicalRoom::LogicalRoom(int id, const std::string& label, const CCRect2D& rect, bool hasAlarm, int alarmPenalty,
                         const std::string& alarmColour, int intuition, int type)
    : alarmArmed(hasAlarm),
      type_(type),
      id_(id),
      label_(label),
      rect_(rect),
      alarmPenalty_(alarmPenalty),
      intuition_(intuition),
      hasAlarm_(hasAlarm),
      alarmColour_(alarmColour)
{
    // Runs in the body because it needs alarmColour_ to be set already. A room without an alarm
    // draws nothing from the random generator.
    if (hasAlarm)
        buildAlarmWires();
}

// Deletes the furniture handed to addFurniture, so a piece must be added to one room only, and
// once.
LogicalRoom::~LogicalRoom()
{
    for (RoomFurniture* piece : furniture_)
        delete piece;
}

void LogicalRoom::buildAlarmWires()
{
    std::string letters = "rgby";
    // Fisher-Yates shuffle from the end: three draws, with i = 3, 2, 1, put the four letters in
    // order.
    for (int i = static_cast<int>(letters.size()) - 1; i > 0; --i)
        std::swap(letters[i], letters[ccRandom() % (i + 1)]);
    for (char letter : letters) {
        AlarmWire wire;
        wire.frameName = std::string("searching_screen_wire_") + letter;
        // Compares the whole colour text with one lower-case letter, so "r" marks the red wire,
        // while "red" or "R" would leave no wire good.
        wire.good = alarmColour_ == std::string(1, letter);
        wires_.push_back(wire);
    }
}

void LogicalRoom::addFurniture(RoomFurniture* furniture)
{
    // Null is dropped here, which lets the loops over furniture_ skip the check.
    if (furniture)
        furniture_.push_back(furniture);
}

bool LogicalRoom::isNeighbour(int id) const
{
    for (int neighbour : neighbourIds_)
        if (neighbour == id)
            return true;
    return false;
}

void LogicalRoom::addNeighbours(const std::string& list, int kind)
{
    for (const std::string& piece : splitString(list, ',')) {
        const int id = readLeadingInt(piece);
        // The id is appended even when it is linked already. Reading "3, 5" as kind 0 and then "5"
        // as kind 1 gives the ids 3, 5, 5, with kind 0 for room 5.
        neighbourIds_.push_back(id);
        passages_.emplace(id, kind);   // the first kind read stays
    }
}

int LogicalRoom::getPassageKind(int id) const
{
    auto it = passages_.find(id);
    return it == passages_.end() ? -1 : it->second;
}

void LogicalRoom::openPassageTo(int id)
{
    passages_[id] = RoomPassageOpen;
}

// Counts distinct neighbour ids, since the map holds one kind for an id; repeats in neighbourIds_
// do not add to it.
int LogicalRoom::countPassages(int kind) const
{
    int count = 0;
    for (const auto& passage : passages_)
        if (kind == -1 || passage.second == kind)
            ++count;
    return count;
}

int LogicalRoom::enter()
{
    ++entryCount_;
    // The intuition is given out once, so walking back into a room cannot earn it again. A room
    // whose own intuition is -1 returns the same number on the first entry as on later ones.
    if (visited_)
        return -1;
    visited_ = true;
    if (overlay_)
        overlay_->setVisited(true);
    return intuition_;
}

void LogicalRoom::exit()
{
    // Counted before posting, so the first exit is reported as 1.
    ++exitCount_;
    MinigameEventBus::post(
        new MinigameEventRoomExited(new MinigameEventRoomExited::Payload(nullptr, id_, exitCount_)));
}

bool LogicalRoom::hasLoot() const
{
    return anyItem(furniture_, [](const RoomItem& item) {
        const int action = item.getActionType();
        if (action == kCollectSweets || action == kCollectCash || action == kCollectTool)
            return true;
        // Particles count as loot only while the case named by the first parameter exists and is
        // locked; once it is unlocked, the same item no longer does.
        if (action != kParticlesIfCaseLocked)
            return false;
        const Case* lockedCase = Case::getCase(item.getParameter1());
        return lockedCase && !lockedCase->unlocked;
    });
}

bool LogicalRoom::hasCandy() const
{
    return anyItem(furniture_, [](const RoomItem& item) { return item.getActionType() == kCollectSweets; });
}

// enter uses the overlay given here, so the markers have to be set before the first entry for the
// overlay to be marked as visited.
void LogicalRoom::setMarkers(CCSprite* timeBackground, CCSprite* labelBackground, CCLabelTTF* nameLabel,
                             SearchTimeControl* timeLabel, RoomOverlay* overlay)
{
    timeBackground_ = timeBackground;
    labelBackground_ = labelBackground;
    nameLabel_ = nameLabel;
    timeLabel_ = timeLabel;
    overlay_ = overlay;
}

LogicalRoomObject readLogicalRoom(CCDictionary* object, int clueSetId)
{
    LogicalRoomObject result;
    if (!object || !object->objectForKey("name"))
        return result;
    // A missing key and a value that is not a string both read as empty text, and thus as 0
    // through readLeadingInt. The optional flag tells such a key from one that is present but
    // empty.
    auto text = [object](const char* key, bool* present = nullptr) {
        auto* value = dynamic_cast<CCString*>(object->objectForKey(key));
        if (present)
            *present = value != nullptr;
        return value ? std::string(value->getCString()) : std::string();
    };
    const CCRect2D rect(static_cast<float>(readLeadingInt(text("x"))), static_cast<float>(readLeadingInt(text("y"))),
                        static_cast<float>(readLeadingInt(text("width"))),
                        static_cast<float>(readLeadingInt(text("height"))));
    const int id = readLeadingInt(text("ID"));
    const int intuition = getClueRoomValue(clueSetId, id);
    const std::string label = getClueRoomText(clueSetId, id);
    const int type = readLeadingInt(text("Type"));
    bool hasAlarm = false;
    // The presence of the key makes the alarm, not its number: "0" gives an armed room with a
    // penalty of 0.
    const std::string alarm = text("Alarm", &hasAlarm);
    std::string colour = text("AlarmColor");
    // buildAlarmWires compares with lower-case letters, so the colour must be lowered before the
    // room is constructed.
    for (char& c : colour)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    result.room = new LogicalRoom(id, label, rect, hasAlarm, hasAlarm ? readLeadingInt(alarm) : 0, colour, intuition,
                                  type);
    // The position in this array is the passage kind, in the order of RoomPassageKind. Since the
    // first kind read stays, a room listed as both open and locked counts as open.
    const char* links[] = {"Neighbors", "LockedNeighbors", "ByWindow", "SecretNeighbors"};
    for (int kind = 0; kind < 4; ++kind) {
        bool present = false;
        const std::string list = text(links[kind], &present);
        if (present)
            result.room->addNeighbours(list, kind);
    }
    // "type" and "Type" are two separate keys: the capitalised one was read above as the room's
    // number, this one only marks the start.
    result.startLocation = text("type") == "StartLocation";
    return result;
}
