/*
 * Builds the detective from one sprite per configurator category and keeps the sprites, the
 * positions stored in the shared category objects and the profile's preview parts in step.
 * loadPartLayout writes places and draw order into the categories; init reads them while it
 * creates the layers, so a layout loaded later does not rearrange a figure that already exists.
 * applyPart and moveLayer then work on the preview part and the current position. commitChanges
 * turns those into the kept state and saves the profile.
 */
#include "game/office/DetectiveBody.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CCLog.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/LayeredLayout.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"

using namespace engine;

namespace {
// 0 until loadPartLayout has run, then 1 or 2. init passes it to filterItems as the sex, so the
// layout is meant to be loaded before a figure is created.
int layoutGender = 0;
bool layoutDefault = true;

// Slot of a category id among the id-ordered categories, -1 for an unknown id.
int slotOf(int categoryId)
{
    // The slot is the position in iteration order, not the id: with the ids 0, 1 and 3 present, id
    // 3 has slot 2.
    int index = 0;
    for (const auto& entry : ProfileManager::getInstance()->getConfiguratorCategories()) {
        if (entry.first == categoryId)
            return index;
        ++index;
    }
    return -1;
}

struct Prefix {
    const char* text;
    int category;
};
// Compared in this order; only the start of a name counts.
const Prefix kPrefixes[] = {{"nos", 3}, {"usta", 4}, {"oczy", 2},  {"wlos", 1},  {"hat", 8},
                            {"glowa", 0}, {"cialo", 7}, {"wasy", 5}, {"okular", 6}, {"kolczyki", 5}};
} // namespace

CustomizationItem* DetectiveBody::previewPartOf(PlayerProfile* profile, int categoryId)
{
    return profile ? profile->getPreviewBodyPart(slotOf(categoryId)) : nullptr;
}

CustomizationItem* DetectiveBody::activePartOf(PlayerProfile* profile, int categoryId)
{
    const int slot = slotOf(categoryId);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. The
    // size test covers a profile that holds fewer parts than there are categories.
    if (!profile || slot < 0 || slot >= static_cast<int>(profile->getActiveBodyParts().size()))
        return nullptr;
    return profile->getActiveBodyParts()[static_cast<size_t>(slot)];
}

void DetectiveBody::loadPartLayout(int gender, bool resetPositions)
{
    // Any value other than 1 becomes 2. Both variables are set before the file is read, so the two
    // getters report the last request even if reading fails.
    layoutGender = gender == 1 ? 1 : 2;
    layoutDefault = resetPositions;
    LayeredLayout layout;
    const char* file = layoutGender == 1 ? "detective_01.xml" : "detective_02.xml";
    if (!readLayeredLayout(layoutPathInFolder("suspects_definitions", file), layout) || !layout.loaded)
        return;
    ProfileManager* manager = ProfileManager::getInstance();
    for (const LayoutLayer& layer : layout.layers) {
        if (layer.image.empty() || !layer.hasItem)
            continue;
        const Prefix* match = nullptr;
        // The first matching prefix wins: "nos_02.png" starts with "nos" and goes to category 3. A
        // name shorter than the prefix simply does not match, since compare stops at the end of
        // the string.
        for (const Prefix& prefix : kPrefixes)
            if (layer.image.compare(0, std::strlen(prefix.text), prefix.text) == 0) {
                match = &prefix;
                break;
            }
        if (!match)
            continue;
        CustomizationCategory* category = manager->getConfiguratorCategory(match->category);
        if (!category)
            continue;
        // Two prefixes lead to category 5, so the layer found in the layout decides which icon
        // name the category carries. If both occur, the later layer wins.
        if (match->category == 5)
            category->name = std::strcmp(match->text, "wasy") == 0 ? "mirror_ico_06.png" : "mirror_ico_07.png";
        category->baseX = layer.placement.x;
        category->baseY = layer.placement.y;
        // Without a reset, layerX and layerY keep the player's place while the base moves to the
        // new layout. moveLayer measures its bounds from the base.
        if (resetPositions) {
            category->layerX = category->baseX;
            category->layerY = category->baseY;
        }
        category->rotation = 0.0f;
        category->depth = layer.placement.depth;
        category->scaleX = 1.0f;
        category->scaleY = 1.0f;
        category->anchorX = 0.5f;
        category->anchorY = 0.5f;
        category->opacity = 255;
    }
}

int DetectiveBody::lastLayoutGender()
{
    return layoutGender;
}

bool DetectiveBody::lastLayoutWasDefault()
{
    return layoutDefault;
}

DetectiveBody* DetectiveBody::create()
{
    auto* body = new DetectiveBody();
    return finishCreate(body, body->init());
}

bool DetectiveBody::init()
{
    if (!CCNode::init())
        return false;
    ProfileManager* manager = ProfileManager::getInstance();
    PlayerProfile* profile = manager->getCurrentProfile();
    if (!profile)
        return false;
    // Comes before the loop, which reads the preview parts and fills in the missing ones.
    profile->beginBodyPreview();
    // The head type is taken from the active head, category 0, and falls back to 0 when no head is
    // worn.
    const CustomizationItem* head = activePartOf(profile, 0);
    const int headType = head ? head->headType : 0;
    for (const auto& entry : manager->getConfiguratorCategories()) {
        CustomizationCategory* category = entry.second;
        CustomizationItem* item = previewPartOf(profile, category->id);
        if (!item) {
            std::vector<CustomizationItem*> offered = category->filterItems(layoutGender, headType, -1);
            if (offered.empty()) {
                // Data without an item for this sex and head: the layer stays empty and hidden.
                CCLog("DetectiveBody: no item of category %d for sex %d and head type %d", category->id,
                      layoutGender, headType);
            } else {
                // The first offered item fills the gap and starts at the layout's place. It is
                // applied to the profile at once, so this default does not wait for commitChanges.
                item = offered.front();
                category->layerX = category->baseX;
                category->layerY = category->baseY;
                profile->setPreviewBodyPart(item);
                profile->applyBodyPreview();
            }
        }
        // Current positions restart from the kept ones, so moves that were not committed are
        // dropped when a new figure is built.
        category->currentX = category->layerX;
        category->currentY = category->layerY;
        // A category without an item still gets an empty, hidden sprite. applyPart finds layers by
        // category and can dress this one later.
        CCSprite* layer = item ? item->buildSprite() : CCSprite::create();
        if (!layer)
            return false;
        layer->setVisible(item && !item->noVariants);
        layer->setPosition(CCPoint2D(category->currentX, category->currentY));
        addChild(layer, category->depth);
        layers[category->id] = layer;
    }
    return true;
}

CCSprite* DetectiveBody::getLayer(int categoryId) const
{
    auto it = layers.find(categoryId);
    return it == layers.end() ? nullptr : it->second;
}

void DetectiveBody::applyPart(CustomizationItem* item, int headType)
{
    if (!item)
        return;
    CCSprite* layer = getLayer(item->categoryId);
    if (!layer) {
        CCLog("DetectiveBody: no layer for category %d", item->categoryId);
        return;
    }
    // An item with noVariants set is not drawn: its layer is hidden undressed, yet the item still
    // becomes the preview part below.
    if (!item->noVariants)
        item->dressLayer(layer);
    layer->setVisible(!item->noVariants);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (profile)
        profile->setPreviewBodyPart(item);
    // Only a new head, category 0, affects other layers. The loop below needs the profile to look
    // up their parts.
    if (item->categoryId != 0 || !profile)
        return;
    for (const auto& entry : layers) {
        CustomizationItem* part = previewPartOf(profile, entry.first);
        if (!part || part->colorId != -1)
            continue;
        if (CustomizationItem* variant = part->findHeadVariant(part->category, headType)) {
            if (!variant->noVariants)
                variant->dressLayer(entry.second);
            profile->setPreviewBodyPart(variant);
        }
    }
}

void DetectiveBody::moveLayer(int categoryId, const CCPoint2D& delta)
{
    CustomizationCategory* category = ProfileManager::getInstance()->getConfiguratorCategory(categoryId);
    if (!category)
        return;
    // Limits are relative to the layout's place. With base 100, bounds -20 to 20 and current 115,
    // a delta of 10 gives 125, which is cut to 120. The next delta starts from 120, so overshoot
    // does not add up.
    float x = category->currentX + delta.x;
    x = std::min(x, category->baseX + category->boundMaxX);
    x = std::max(x, category->baseX + category->boundMinX);
    float y = category->currentY + delta.y;
    y = std::min(y, category->baseY + category->boundMaxY);
    y = std::max(y, category->baseY + category->boundMinY);
    category->currentX = x;
    category->currentY = y;
    if (CCSprite* layer = getLayer(categoryId))
        layer->setPosition(CCPoint2D(x, y));
}

void DetectiveBody::commitChanges()
{
    ProfileManager* manager = ProfileManager::getInstance();
    // Both the positions and the preview are taken over before the save, which therefore has to
    // stay last.
    for (const auto& entry : manager->getConfiguratorCategories()) {
        entry.second->layerX = entry.second->currentX;
        entry.second->layerY = entry.second->currentY;
    }
    if (PlayerProfile* profile = manager->getCurrentProfile())
        profile->applyBodyPreview();
    manager->saveCurrentProfile(false);
}
