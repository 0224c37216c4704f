// The game's sprite with a name and three small effects (disappear, pulse, remove itself), the usual way to make
// a sprite from a sheet frame with a visible fallback, and small helpers on integer lists and sprite batches.
#pragma once
#include <string>
#include <vector>

#include "engine/render/CCSprite.h"

namespace engine {
class CCSpriteBatchNode;
class CCSpriteFrame;
}

class DetSprite : public engine::CCSprite {
public:
    DetSprite();

    // Null when the frame is null or the sprite cannot be made from it; the name is kept as given.
    static DetSprite* create(engine::CCSpriteFrame* frame, const char* name = nullptr);
    // A frame the sheets lack gives a DetSprite of the whole "error_texture.png" (an empty one when even that
    // cannot be loaded), so callers always get a sprite.
    static DetSprite* createFromFrameName(const std::string& frameName);

    // Fades and shrinks to nothing in `seconds`, then leaves its parent; ignored while an effect runs.
    virtual void disappear(float seconds);
    // Scales to a, to b and back in thirds of `seconds`; ignored while an effect runs.
    virtual void pulse(float seconds, float scaleA, float scaleB);
    virtual void removeSelf();

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool isBusy() const { return busy_; }

private:
    void toggleBusy();
    void clearBusy();

    std::string name_ = "empty name";
    bool busy_ = false;
};

// Integer lists (the connectable kinds of the puzzle definitions, the board's picks).
void clearIntList(std::vector<int>& list);
void addUniqueInt(std::vector<int>& list, int value);
bool containsInt(const std::vector<int>& list, int value);
std::vector<int> copyIntList(const std::vector<int>& list);

// The "gfx_gui.png" batch the frames and bars draw through, or null when that texture is not loaded.
engine::CCSpriteBatchNode* createGuiBatch();
// Adds a piece to the batch when it draws from the batch's texture; a fallback picture of another texture
// (or a missing batch) goes to `owner` beside it at the same z order, since a batch draws one texture only.
void addToBatchOrOwner(engine::CCSpriteBatchNode* batch, engine::CCNode* owner, engine::CCSprite* piece, int z);
