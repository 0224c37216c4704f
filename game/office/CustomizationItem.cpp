/*
 * Chooses the wardrobe items a category offers, keeps their seen and owned marks and builds their
 * sprites. Marks spread from an item to its head variants, found by variantSet within its
 * category, and to its group, which the profile manager looks up by groupKey. A change to the seen
 * mark of a listed item only flags its category, and hasNewItems() recounts when next asked.
 */
#include "game/office/CustomizationItem.h"

#include "engine/render/CCSprite.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/DetectiveBody.h"

using namespace engine;

namespace {
// A 0 on either side, asked for or on the item, matches any sex.
bool suitsSex(const CustomizationItem* item, int sex) { return sex == 0 || item->sex == 0 || item->sex == sex; }

bool suitsHead(const CustomizationItem* item, int categoryId, int headType)
{
    // Category 0 is exempt because the head type is itself read from that category's active item.
    return headType == 0 || categoryId == 0 || item->headType == 0 || item->headType == headType;
}

const std::vector<CustomizationItem*>* groupOf(const CustomizationItem* item)
{
    return item->groupKey == -1 ? nullptr : ProfileManager::getInstance()->getConfiguratorGroup(item->groupKey);
}
} // namespace

std::vector<CustomizationItem*> CustomizationCategory::filterItems(int sex, int headType, int colour) const
{
    std::vector<CustomizationItem*> result;
    std::vector<int> firstOfGroup;  // group keys whose first item has been met
    // Asking also records: the first call for a key returns false and later ones true, so the
    // order of the conditions that use it matters.
    auto firstMet = [&](int key) {
        for (int k : firstOfGroup)
            if (k == key)
                return true;
        firstOfGroup.push_back(key);
        return false;
    };
    auto groupHasColour = [&](int key) {
        for (const CustomizationItem* other : items)
            if (other->groupKey == key && other->colorId == colour)
                return true;
        return false;
    };
    for (CustomizationItem* item : items) {
        if (!item->listed || !suitsSex(item, sex) || !suitsHead(item, id, headType))
            continue;
        if (colour == -1) {
            // With any colour allowed, a group shows up once, through its first suitable item,
            // while items without a colour all get in.
            if (item->colorId == -1 || !firstMet(item->groupKey))
                result.push_back(item);
        } else if (item->colorId == colour || item->colorId == -1) {
            result.push_back(item);
        } else if (!firstMet(item->groupKey) && !groupHasColour(item->groupKey)) {
            // The group lacks the wanted colour, so its first suitable item stands in. With
            // colours 1 and 2, asking for 3 gives the item in colour 1, but asking for 2 gives
            // only the item in colour 2.
            result.push_back(item);
        }
    }
    return result;
}

bool CustomizationCategory::hasNewItems()
{
    if (needsRecount) {
        needsRecount = false;
        hasNew = false;
        PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
        // Without a profile the sex is 0, and without a head the type below is 0, so neither
        // narrows the search.
        const int sex = profile ? profile->getInt(ProfileValueSexID) : 0;
        const CustomizationItem* head = DetectiveBody::activePartOf(profile, 0);
        const int headType = head ? head->headType : 0;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const CustomizationItem* item = *it;
            if (item->listed && !item->viewed && suitsSex(item, sex) && suitsHead(item, id, headType)) {
                hasNew = true;
                break;
            }
        }
    }
    return hasNew;
}

void CustomizationItem::setViewed(bool value)
{
    // Variants and group members call back into this method. This return, with the mark set before
    // it spreads, ends the recursion. Clearing the mark stays with this one item.
    if (value && viewed)
        return;
    viewed = value;
    if (value) {
        for (int type = 0; type <= 2; ++type)
            if (CustomizationItem* variant = findHeadVariant(category, type))
                variant->setViewed(true);
        if (const auto* group = groupOf(this))
            for (CustomizationItem* other : *group)
                other->setViewed(true);
    }
    // Unlisted items never count as new, so they need no recount.
    if (listed && category)
        category->needsRecount = true;
}

void CustomizationItem::takeOwnership()
{
    setOwned(1);
    setViewed(true);
    // These loops set ownership on direct variants and group members, while the seen mark travels
    // on through setViewed().
    for (int type = 0; type <= 2; ++type)
        if (CustomizationItem* variant = findHeadVariant(category, type)) {
            variant->setOwned(1);
            variant->setViewed(true);
        }
    if (const auto* group = groupOf(this))
        for (CustomizationItem* other : *group) {
            other->setOwned(1);
            other->setViewed(true);
        }
}

CustomizationItem* CustomizationItem::findHeadVariant(CustomizationCategory* inCategory, int forHeadType)
{
    // A variantSet of 0 means no variants. Otherwise the first match in load order is returned,
    // which may be this very item.
    if (!inCategory || inCategory != category || variantSet == 0)
        return nullptr;
    for (CustomizationItem* item : inCategory->items)
        if (item->variantSet == variantSet && item->headType == forHeadType)
            return item;
    return nullptr;
}

CCSprite* CustomizationItem::buildSprite() const
{
    CCSprite* sprite = CCSprite::create();
    if (sprite)
        dressLayer(sprite);
    return sprite;
}

void CustomizationItem::dressLayer(CCNode* layer) const
{
    if (!layer)
        return;
    // Clears the previous outfit so that repeated dressing does not stack sprites; other children
    // of the layer go too.
    layer->removeAllChildren(true);
    for (const CustomizationLayer& entry : layers) {
        CCSprite* sprite = CCSprite::createFromFrameName(entry.image);
        // A missing frame drops one sprite and the rest of the item is still drawn.
        if (!sprite)
            continue;
        sprite->setPosition(CCPoint2D(entry.x, entry.y));
        sprite->setScaleX(entry.scaleX);
        sprite->setScaleY(entry.scaleY);
        sprite->setOpacity(static_cast<uint8_t>(static_cast<int>(entry.alpha)));
        sprite->setRotation(entry.rotation);
        layer->addChild(sprite, entry.depth);
    }
}

std::string CustomizationItem::getShortName() const
{
    size_t slash = name.find('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The dot is sought after the first slash only: "a.b/cap.png" gives "cap", and a name without
    // a dot runs to its end.
    size_t dot = name.find('.', start);
    return name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}
