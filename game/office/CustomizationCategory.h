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
    bool needsRecount = false;
    bool hasNew = false;

    // The default item id for a sex (1 man, anything else woman).
    int defaultItemFor(int sex) const { return sex == 1 ? defaultItemMan : defaultItemWoman; }
};
