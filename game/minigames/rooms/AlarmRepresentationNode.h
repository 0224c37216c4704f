// The strip of wires of an armed alarm (or of the bomb): one cell per wire above an info plate. A wire is cut by
// holding it until a radial timer completes; the cut is posted on the bus and the room search judges it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegate.h"
#include "game/foundation/IEventData.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/ui/ProgressRadial.h"

class LogicalRoom;
class RoomScene;
struct AlarmWire;

namespace engine {
class CCSprite;
} // namespace engine

// The payload of "Alarm Cut": whether the wire was the good one, and whether an ability removed it.
class AlarmCutData : public IEventData {
public:
    AlarmCutData(bool good, bool byAbility) : good(good), byAbility(byAbility) {}
    bool good;
    bool byAbility;
};

class AlarmRepresentationCell : public engine::CCNode, public engine::CCTouchDelegate, public IProgressBarListener {
public:
    static constexpr int kTouchPriority = -6;

    static AlarmRepresentationCell* create(const std::string& backgroundFrame, const AlarmWire& wire, bool tail);
    ~AlarmRepresentationCell() override;
    void removeFromParent(bool cleanup) override;
    // Touches are taken only while the cell is on stage: a panel left behind by its scene takes none.
    void onEnter() override;
    void onExit() override;
    bool isTouchRegistered() const { return registered_; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onProgressCompleted() override;

    // Shows the broken wire and posts the cut; a wire already cut does nothing.
    void cut(bool byAbility);

    bool isCut() const { return cut_; }
    bool isGood() const { return good_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    engine::CCSprite* getWireSprite() const { return wireSprite_; }
    ProgressRadial* getTimer() const { return timer_; }

private:
    AlarmRepresentationCell() = default;
    using engine::CCNode::init;
    bool init(const std::string& backgroundFrame, const AlarmWire& wire, bool tail);
    void registerTouch();
    void unregisterTouch();
    void dropTimer();

    bool tail_ = false;
    std::string frameBase_;
    bool cut_ = false;
    bool good_ = false;
    engine::CCSprite* wireSprite_ = nullptr;
    bool touchEnabled_ = true;
    bool registered_ = false;
    ProgressRadial* timer_ = nullptr;   // the held cut's timer, while it runs
};

class AlarmRepresentationNode : public engine::CCNode, public MinigameEventListener {
public:
    // Tail 1 when opened from a room, 0 for the bomb.
    static AlarmRepresentationNode* create(RoomScene* scene, LogicalRoom* room, int tail);
    void removeFromParent(bool cleanup) override;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    void setTouchEnabled(bool enabled);
    int remainingWires() const { return remaining_; }
    // Removes one wrong wire, chosen at random, while more than 2 remain.
    void cutBadWire();
    const std::vector<AlarmRepresentationCell*>& getCells() const { return cells_; }

private:
    AlarmRepresentationNode() = default;
    using engine::CCNode::init;
    bool init(RoomScene* scene, LogicalRoom* room, int tail);

    RoomScene* scene_ = nullptr;
    LogicalRoom* room_ = nullptr;
    int remaining_ = 0;
    std::vector<AlarmRepresentationCell*> cells_;
};
