// One buyable piece for an office furniture place (a row of "office_def"): a shop offer, with the
// items it unlocks on delivery and the bonus actions that run while it is in use.
// Owned by its slot; the piece owns its action lists.
#pragma once
#include "game/office/CountdownTimerManager.h"
#include "game/shop/IBuyableObject.h"
#include <string>
#include <vector>

class ActionList;
class OfficeFurnitureSlot;

class SingleFurnitureItemDescription : public IBuyableObject, public ICountdownTimerDataSource {
public:
    SingleFurnitureItemDescription() = default;
    virtual ~SingleFurnitureItemDescription();
    SingleFurnitureItemDescription(const SingleFurnitureItemDescription&) = delete;
    SingleFurnitureItemDescription& operator=(const SingleFurnitureItemDescription&) = delete;

    int getBuyableKind() const override;
    int getPrice() const override { return price; }
    std::string getDescription() const override { return descriptionKey; }
    std::string getName() const override { return nameKey; }
    engine::CCNode* createIcon() override;
    bool isInUse() const override;
    bool reservedFlag() const override { return false; }
    // The newspaper pile is never owned.
    void setOwned(bool value) override;
    bool equip(bool flag) override;
    bool unequip() override;
    bool isDecoration() const override;
    bool affectsOfficeView() const override { return true; }
    bool isRepeatable() const override { return false; }
    bool hasQuantityLimit() const override { return false; }
    int getSortOrder() const override { return secondValue; }
    int getSubgroupId() const override { return shopSubgroupId; }
    void setSubgroupId(int value) override { shopSubgroupId = value; }
    bool needsDelivery() const override { return true; }
    bool isInstant() const override { return false; }
    bool isOfficeItem() const override { return true; }
    // The slot's ordered piece: marked on purchase, cleared on delivery (which saves the profile).
    void setPending(bool) override;
    void clearPending(bool) override;
    void completePending(bool) override;
    // Records the order with the wall-clock time, unless its delivery already runs.
    void startDelivery() override;
    // Not instant and its countdown is active (an order, or newspapers on their way for the pile).
    bool isDeliveryRunning() const;
    // The item's own delivery; for the newspaper pile the first waiting newspaper (null without one).
    ICountdownTimerDataSource* getDeliveryTimerSource() override;

    // As its delivery's countdown: the order kept by the delivery manager.
    int64_t getDuration() override { return deliverySeconds; }
    int64_t getStartTime() override;
    bool isActive() override;
    void setStartTime(int64_t start) override;
    // A piece outside a decoration slot stays in use.
    bool canUnequip() const { return isDecoration(); }
    int getRequiredLevel() const override { return requiredLevel; }

    // The id of its slot (3 is the newspaper pile); -1 without a slot.
    int slotType() const;
    std::vector<ActionList*> getActionLists() const { return actionLists; }
    // The name key after its first "_" (the whole key without one).
    std::string analyticsName() const;
    // A new profile: not delivered, not seen, not unlocked.
    void resetProgress();
    // On delivery: the current profile unlocks the office items, tools, body parts and paints it lists.
    void unlockLinkedItems();

    // ";"-separated id lists from the worksheet (empty pieces are skipped).
    void setFurnitureUnlocks(const std::string& text);
    void setToolUnlocks(const std::string& text);
    void setBodyPartUnlocks(const std::string& text);
    void setPaintUnlocks(const std::string& text);
    // Takes ownership.
    void addActionList(ActionList* list);

    bool unlocked = false;
    bool delivered = false;
    int shopSubgroupId = -1;
    std::vector<int> furnitureUnlocks;
    std::vector<int> toolUnlocks;
    std::vector<int> bodyPartUnlocks;
    std::vector<int> paintUnlocks;
    std::vector<ActionList*> actionLists;
    int id = 0;
    std::string nameKey;
    std::string descriptionKey;
    std::string image;
    OfficeFurnitureSlot* slot = nullptr;
    int price = 0;
    int secondValue = 0;  // also its place in the shop list
    int deliverySeconds = 0;
    bool startUnlocked = false;
    bool flag8 = false;
    bool shopListed = false;
    bool startOwned = false;
    int chainPosition = 0;
    int requiredLevel = 0;
    float candyChance = -1.0f;
};
