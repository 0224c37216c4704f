// The footprint badge of a fogged city block: the search cost over a footprint, greyed when the player can no
// longer pay for a search.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
} // namespace engine

class CityMapFog : public engine::CCNode {
public:
    static CityMapFog* create(int count);

    bool initWithCount(int count);
    void setActive(bool active);
    bool isActive() const { return active_; }
    int getCount() const { return count_; }

private:
    int count_ = 0;
    bool active_ = true;
    engine::CCSprite* sprite_ = nullptr;
    engine::CCLabelTTF* label_ = nullptr;
};
