// One body-part category of the detective's wardrobe (a row of "det_configurator_cat").
// The profile manager owns the categories and their items for the whole run.
#pragma once
#include <string>
#include <vector>

class CustomizationItem;

class CustomizationCategory {
public:
    int id = 0;
    std::string name;       // the tab's icon frame
    float minX = 0.0f;      // default movement bounds of the category's layer
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float previewScale = 1.0f;
    int defaultItemMan = -1;
    int defaultItemWoman = -1;
    int tabOrder = 0;
    std::vector<CustomizationItem*> items;  // load order; not owned
    float layerX = 0.0f;    // where the player placed the category's layer on the figure (saved)
    float layerY = 0.0f;
    // Placement on the figure, from the sex's part layout.
    float baseX = 0.0f;
    float baseY = 0.0f;
    float currentX = 0.0f;  // shown while customising
    float currentY = 0.0f;
    float rotation = 0.0f;
    int depth = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    int opacity = 255;
    // Bounds of the item shown in the mirror (the arrows set them; moveLayer clamps with them).
    float boundMinX = 0.0f;
    float boundMaxX = 0.0f;
    float boundMinY = 0.0f;
    float boundMaxY = 0.0f;
    bool needsRecount = false;
    bool hasNew = false;

    // Listed items for a sex, head type and colour (0 / 0 mean any, -1 any colour), in load order.
    std::vector<CustomizationItem*> filterItems(int sex, int headType, int colour) const;
    // Whether a listed item suiting the profile's sex and head is unseen; recounted only when marked.
    bool hasNewItems();

    // The default item id for a sex (1 man, anything else woman).
    int defaultItemFor(int sex) const { return sex == 1 ? defaultItemMan : defaultItemWoman; }
};
