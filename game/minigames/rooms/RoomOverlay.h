// The tinted rectangle over a room of the map: which rooms can be entered (green), which were visited (grey),
// which are under a known alarm (red) and which burn (brown).
#pragma once
#include "engine/core/CCLayer.h"

class RoomOverlay : public engine::CCLayerColor {
public:
    enum State { Hidden = 0, Visited = 1, Reachable = 2, AlarmState = 3, FireState = 4 };

    // White at opacity 44, hidden, state 0.
    static RoomOverlay* create(float width, float height);
    bool initWithSize(float width, float height);

    // Picks the state from the flags.
    void refreshState();
    void setState(int state);
    int getState() const { return state_; }

    void setReachable(bool flag) { reachable_ = flag; }
    void setVisited(bool flag) { visited_ = flag; }
    void setOnFire(bool flag) { onFire_ = flag; }
    void setAlarmArmed(bool flag) { alarmArmed_ = flag; }
    void setAlarmShown(bool flag) { alarmShown_ = flag; }
    bool isReachable() const { return reachable_; }

private:
    bool reachable_ = false;
    bool visited_ = false;
    bool onFire_ = false;
    bool alarmArmed_ = false;
    bool alarmShown_ = false;
    int state_ = Hidden;
};
