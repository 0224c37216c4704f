// One room of a room-search layout: its rectangle on the map, links to neighbours by passage kind, an optional
// alarm with its wires, and the furniture it owns. The room scene owns the rooms; the map owns the markers a
// room points to (they live as long as the map).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"

namespace engine {
class CCDictionary;
class CCLabelTTF;
class CCSprite;
} // namespace engine

class RoomFurniture;
class RoomOverlay;
class SearchTimeControl;

// The kind of a link to a neighbour (as read from the layout).
enum RoomPassageKind {
    RoomPassageOpen = 0,
    RoomPassageLockedDoor = 1,
    RoomPassageWindow = 2,
    RoomPassageSecret = 3
};

struct AlarmWire {
    std::string frameName;   // "searching_screen_wire_" and the colour letter
    bool cut = false;
    bool good = false;
};

class LogicalRoom {
public:
    LogicalRoom(int id, const std::string& label, const engine::CCRect2D& rect, bool hasAlarm, int alarmPenalty,
                const std::string& alarmColour, int intuition, int type);
    ~LogicalRoom();
    LogicalRoom(const LogicalRoom&) = delete;
    LogicalRoom& operator=(const LogicalRoom&) = delete;

    // Four wires r, g, b, y in an order drawn from the game's generator; the one of the alarm colour is good.
    void buildAlarmWires();

    int getId() const { return id_; }
    std::string getLabel() const { return label_; }
    engine::CCRect2D getRect() const { return rect_; }
    int getType() const { return type_; }
    int getIntuition() const { return intuition_; }
    const std::vector<RoomFurniture*>& getFurniture() const { return furniture_; }
    const std::vector<int>& getNeighbourIds() const { return neighbourIds_; }
    // The room owns the piece.
    void addFurniture(RoomFurniture* furniture);

    bool isNeighbour(int id) const;
    // Appends every id of the comma-separated list; an id already linked keeps its first kind.
    void addNeighbours(const std::string& list, int kind);
    // The kind of the link to the id, -1 without one.
    int getPassageKind(int id) const;
    // The link becomes an open passage (added when missing; the neighbour list is left as it is).
    void openPassageTo(int id);
    // Passages of the kind; -1 counts all.
    int countPassages(int kind) const;

    // Counts an entry; the first returns the room's intuition (and marks the room visited), later ones -1.
    int enter();
    // Counts an exit and posts "Rooms Exited" with the room id and the exit count.
    void exit();
    int getEntryCount() const { return entryCount_; }
    int getExitCount() const { return exitCount_; }
    bool isVisited() const { return visited_; }

    // Some item carries loot (candy, cash, a tool, or particles of a case still locked).
    bool hasLoot() const;
    bool hasCandy() const;

    const std::vector<AlarmWire>& getWires() const { return wires_; }
    const std::string& getAlarmColour() const { return alarmColour_; }
    void setAlarmColour(const std::string& colour) { alarmColour_ = colour; }
    int getAlarmPenalty() const { return alarmPenalty_; }
    bool hasAlarm() const { return hasAlarm_; }

    // Markers on the map (owned by the map).
    void setMarkers(engine::CCSprite* timeBackground, engine::CCSprite* labelBackground, engine::CCLabelTTF* nameLabel,
                    SearchTimeControl* timeLabel, RoomOverlay* overlay);
    engine::CCSprite* getTimeBackground() const { return timeBackground_; }
    engine::CCSprite* getLabelBackground() const { return labelBackground_; }
    engine::CCLabelTTF* getNameLabel() const { return nameLabel_; }
    SearchTimeControl* getTimeLabel() const { return timeLabel_; }
    RoomOverlay* getOverlay() const { return overlay_; }

    // Fields the search reads and changes, in record order.
    bool targetRoom = false;
    bool judged = false;
    int secretPassagePicture = -1;
    bool alarmArmed = false;
    bool disarmed = false;
    bool touchEnabled = true;
    bool alarmShown = false;
    bool bombRoom = false;
    int onFire = 0;
    bool candyMarked = false;
    engine::CCSprite* lootMarker = nullptr;   // on the map (owned by the map)

private:
    int type_;
    int id_;
    std::string label_;
    engine::CCRect2D rect_;
    std::vector<int> neighbourIds_;
    std::vector<RoomFurniture*> furniture_;
    int alarmPenalty_;
    int intuition_;
    int entryCount_ = 0;
    int exitCount_ = 0;
    bool visited_ = false;
    bool hasAlarm_;
    engine::CCSprite* timeBackground_ = nullptr;
    engine::CCSprite* labelBackground_ = nullptr;
    engine::CCLabelTTF* nameLabel_ = nullptr;
    SearchTimeControl* timeLabel_ = nullptr;
    std::map<int, int> passages_;
    std::vector<AlarmWire> wires_;
    RoomOverlay* overlay_ = nullptr;
    std::string alarmColour_;
};

// What the layout gives for one object of the group "LogicalRooms".
struct LogicalRoomObject {
    LogicalRoom* room = nullptr;   // the caller owns it
    bool startLocation = false;    // the object's type is "StartLocation"
};

// Reads one layout object (null when it has no "name"). The label and intuition come from the clue set's row
// for the room id; a room without row has no label and intuition -1. The links are added in kind order.
LogicalRoomObject readLogicalRoom(engine::CCDictionary* object, int clueSetId);

// A number written in a layout or clue text: leading blanks, a sign, digits; 0 without digits; clamped to int.
int readLeadingInt(const std::string& text);
