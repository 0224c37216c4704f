// One furniture place of the office (a row of "office_categories") with its pieces.
// The slot owns its variants; the profile manager owns the slots for the whole run.
#pragma once
#include <string>
#include <vector>

class SingleFurnitureItemDescription;

class OfficeFurnitureSlot {
public:
    OfficeFurnitureSlot() = default;
    ~OfficeFurnitureSlot();
    OfficeFurnitureSlot(const OfficeFurnitureSlot&) = delete;
    OfficeFurnitureSlot& operator=(const OfficeFurnitureSlot&) = delete;

    // A single-choice slot first makes the item current and empties the chosen list; no duplicates.
    void select(SingleFurnitureItemDescription* item);
    void deselect(SingleFurnitureItemDescription* item);
    bool isSelected(const SingleFurnitureItemDescription* item) const;
    // Null for a multi-choice slot.
    SingleFurnitureItemDescription* currentItem() const;
    const std::vector<SingleFurnitureItemDescription*>& chosenItems() const { return chosen; }
    bool hasChoice() const { return !chosen.empty(); }
    void clearChoice();
    std::vector<SingleFurnitureItemDescription*> unlockedItems() const;
    SingleFurnitureItemDescription* nextUnlockedVariant() const;
    // Null outside the list.
    SingleFurnitureItemDescription* itemAt(int index) const;
    // Single-choice upgrade chains only: variants by chain position, ascending.
    void sortChain();
    // Appends a piece; the slot owns it afterwards.
    void addVariant(SingleFurnitureItemDescription* item);
    const std::vector<SingleFurnitureItemDescription*>& getVariants() const { return variants; }

    int id = 0;
    std::string name;
    bool multiChoice = false;
    int zOrder = 0;
    bool upgradeChain = false;
    bool decoration = false;
    float candyBonusPerDelivery = -1.0f;
    SingleFurnitureItemDescription* orderedItem = nullptr;

private:
    std::vector<SingleFurnitureItemDescription*> variants;
    std::vector<SingleFurnitureItemDescription*> chosen;
    SingleFurnitureItemDescription* current = nullptr;
};
