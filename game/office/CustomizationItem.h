// One wearable piece of the detective (a row of "det_configurator") with its image layers.
#pragma once
#include "game/foundation/LayeredLayout.h"
#include <string>

namespace engine {
class CCNode;
class CCSprite;
}
#include <vector>

class CustomizationCategory;

class CustomizationItem {
public:
    // Writes only when the value changes.
    void setOwned(int value)
    {
        if (owned != value)
            owned = value;
    }
    // True spreads to the head variants (types 0-2) and the colour group; false touches only this item.
    // A listed item marks its category for a new-items recount.
    void setViewed(bool value);
    // The item of the same variant set drawn for a head type in the category, or null.
    CustomizationItem* findHeadVariant(CustomizationCategory* inCategory, int forHeadType);
    // A new empty sprite holding the item's layers.
    engine::CCSprite* buildSprite() const;
    // Replaces the layer's children with the item's layers.
    void dressLayer(engine::CCNode* layer) const;
    // Owns and views the item, its head variants (types 0-2) and its colour group.
    void takeOwnership();
    // The layout path from after its first "/" up to its first ".".
    std::string getShortName() const;

    int id = 0;
    int listOrder = 0;
    int categoryId = 0;
    CustomizationCategory* category = nullptr;
    int price = 0;
    int currency = 1;
    std::string name;  // also the layered layout file of its images
    bool unlisted = false;
    bool listed = true;
    int headType = 0;
    int sex = 0;
    int variantSet = 0;
    bool noVariants = false;  // the "none" item of its category: never in a colour group
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int colorId = -1;
    float previewScale = 1.0f;
    int owned = 0;
    bool viewed = false;
    bool unlocked = false;  // available to the player (the profile sets it)
    // Items hidden from the wardrobe list are locked until something unlocks them.
    bool isLockedAtStart() const { return unlisted; }
    int groupKey = -1;
    std::vector<CustomizationLayer> layers;
};
