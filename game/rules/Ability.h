// Something the player uses inside a minigame: a tool (kind 3, held in a stock) or a skill (kind 1).
// Read once from the worksheet "abilities" into a registry by id; owned by the registry for the whole run.
// This is the part the foundation relies on: the registry, the definition cells and the player's flags.
#pragma once
#include "game/shop/IBuyableObject.h"

#include <map>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class Ability : public IBuyableObject {
public:
    // Reads "abilities" from the definitions workbook (the first row of an id wins).
    static void loadDefinitions();
    static Ability* findById(int id);
    // The registry by id (ascending).
    static const std::map<int, Ability*>& getRegistry();
    // Takes the ability into the registry unless its id is there (then it is deleted); false in that case.
    static bool registerAbility(Ability* ability);
    // Tests only: deletes every ability.
    static void clearRegistry();
    // For every ability: no stock, not purchased, visible only when always visible.
    static void resetAll();
    // The per-case use counter of every tool back to 0.
    static void resetCaseCounters();
    // Appends one "Ability" per registered ability (id order) to "AbilitiesList" under the root,
    // creating that element when absent.
    static void saveAll(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root);
    // Each child of "AbilitiesList" whose "ID" names a registered ability is read by that ability.
    static void loadAll(const tinyxml2::XMLElement* list);

    Ability(int id, int kind, int minigameType, bool alwaysVisible);

    int getId() const { return id; }
    int getKind() const { return kind; }
    int getMinigameType() const { return minigameType; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }
    // The abilities worksheet marks it as owned from the start.
    bool isAlwaysVisible() const { return alwaysVisible; }
    const std::string& getNameKey() const { return nameKey; }

    // IBuyableObject, as an ability answers it.
    int getBuyableKind() const override { return kBuyableTool; }
    int getPrice() const override { return price; }
    std::string getDescription() const override { return descriptionKey; }
    std::string getName() const override { return nameKey; }
    bool isInUse() const override { return false; }
    bool reservedFlag() const override { return false; }
    bool equip(bool) override { return false; }
    bool unequip() override { return false; }
    bool isDecoration() const override { return false; }
    bool affectsOfficeView() const override { return true; }
    bool isRepeatable() const override { return true; }
    bool hasQuantityLimit() const override { return true; }
    int getQuantity() const override { return quantity; }
    // Clamped to the tool limit, so a stock never exceeds it.
    void setQuantity(int value) override;
    int getSortOrder() const override { return sortOrder; }
    int getSubgroupId() const override { return minigameType; }
    void setSubgroupId(int value) override { minigameType = value; }

    int id;
    int kind;
    int minigameType;
    int sortOrder = 0;
    int price = 0;
    bool alwaysVisible;
    bool visible;
    std::string nameKey;
    std::string descriptionKey;
    std::string iconName;
    int quantity = 0;
    int bonusUses = 0;
    int useCount = 0;
    bool purchased = false;

private:
    ~Ability() = default;
    friend struct AbilityDeleter;
};
