/*
 * Reduces a room's flags to one tint. The setters only store flags, refreshState ranks them and
 * setState applies the result, so a changed flag shows after the next refresh.
 */
#include "game/minigames/rooms/RoomOverlay.h"

using namespace engine;

RoomOverlay* RoomOverlay::create(float width, float height)
{
    auto* overlay = new RoomOverlay();
    if (overlay->initWithSize(width, height)) {
        overlay->autorelease();
        return overlay;
    }
    overlay->release();
    return nullptr;
}

bool RoomOverlay::initWithSize(float width, float height)
{
    if (!CCLayerColor::initWithColor(CCColorRGBA8(255, 255, 255, 44), width, height))
        return false;
    setVisible(false);
    state_ = Hidden;
    return true;
}

void RoomOverlay::refreshState()
{
    // Fire outranks an alarm already shown, which outranks plain reachability; a reachable room
    // whose armed alarm was not shown turns red once visited.
    if (onFire_)
        setState(FireState);
    else if (alarmArmed_ && alarmShown_)
        setState(AlarmState);
    else if (!reachable_)
        setState(visited_ ? Visited : Hidden);
    else
        setState(alarmArmed_ && visited_ ? AlarmState : Reachable);
}

void RoomOverlay::setState(int state)
{
    if (state == state_)
        return;
    state_ = state;
    struct Look {
        CCColorRGB8 colour;
        uint8_t opacity;
    };
    // Indexed by state minus one: AlarmState, 3, reads entry 2. Hidden returns before the lookup.
    static const Look looks[] = {{{100, 100, 100}, 44}, {{164, 223, 44}, 44}, {{255, 0, 0}, 102}, {{53, 31, 0}, 161}};
    if (state < Visited || state > FireState) {
        setVisible(false);
        return;
    }
    setColor(looks[state - 1].colour);
    setOpacity(looks[state - 1].opacity);
    setVisible(true);
}
