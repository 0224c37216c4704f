// What the city map asks of the scene that owns it: the HUD's extent, the scene's search discount and
// extra-hints flag, and the scene-side steps that follow a search or a reveal. The city scene answers them.
#pragma once
#include <string>

#include "engine/core/CCGeometry.h"

namespace engine {
class CCNode;
} // namespace engine

class CityMapHost {
public:
    // The node that holds search timers and flying candies (the scene).
    virtual engine::CCNode* getHostNode() = 0;
    // Width of the minigame tab bar on the left and height of the top bar.
    virtual float getGuiWidth() const = 0;
    virtual float getTopBarHeight() const = 0;
    virtual int getSearchDiscount() const = 0;
    virtual bool areExtraHintsVisible() const = 0;
    virtual void reapplyActiveHints() = 0;
    virtual void refreshGui() = 0;
    // A touch that hit no block while an ability may be waiting.
    virtual void refreshAbilitySelection() = 0;
    // Moves the map so that the block's Buildings tile is centred in the free area.
    virtual void focusBlock(int x, int y, float duration) = 0;
    virtual void updateTutorial() = 0;
    // Where a found candy flies (the top bar's candy counter, in the host node's space) and its arrival.
    virtual engine::CCPoint2D getCandyPosition() = 0;
    virtual void onCandyArrived() = 0;
    virtual void addBonusCandySource(const std::string& source) = 0;

protected:
    ~CityMapHost() = default;
};
