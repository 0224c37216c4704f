// The player's detective drawn as one layer per body-part category, each showing the worn item at the
// category's place from the sex's part layout, shifted by the player within bounds.
#pragma once
#include <map>

#include "engine/core/CCNode.h"
#include "engine/render/CCSprite.h"

class CustomizationCategory;
class CustomizationItem;
class PlayerProfile;

class DetectiveBody : public engine::CCNode {
public:
    // The figure of the current profile; null when building fails.
    static DetectiveBody* create();

    // Reads the part layout of a sex (1 man, otherwise woman) into the categories; resetPositions also makes
    // the layout's places the saved ones. A missing file changes nothing.
    static void loadPartLayout(int gender, bool resetPositions);
    static int lastLayoutGender();
    static bool lastLayoutWasDefault();

    // Shows the item in its category's layer and makes it the preview part; a new head swaps every
    // colourless part for its variant for headType.
    void applyPart(CustomizationItem* item, int headType);
    // Moves a category's layer by a delta, clamped to its bounds (the minimum wins when they cross).
    void moveLayer(int categoryId, const engine::CCPoint2D& delta);
    // Keeps the current positions and the preview parts, and saves the profile.
    static void commitChanges();

    // The layer of a category id, or null.
    engine::CCSprite* getLayer(int categoryId) const;
    const std::map<int, engine::CCSprite*>& getLayers() const { return layers; }

    // The profile's preview or active part of a category id (parts are kept in category-id order).
    static CustomizationItem* previewPartOf(PlayerProfile* profile, int categoryId);
    static CustomizationItem* activePartOf(PlayerProfile* profile, int categoryId);

private:
    DetectiveBody() = default;
    bool init() override;

    std::map<int, engine::CCSprite*> layers;  // by category id; the layers are children
};
