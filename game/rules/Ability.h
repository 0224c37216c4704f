// Something the player uses inside a minigame: a tool (kind 3, held in a stock and spent one per use) or a
// skill (unlocked for good, limited per minigame or paid in the case's resources). Each carries up to three
// actions that it starts at once when used. Read once from the worksheet "abilities" into a registry by id;
// owned by the registry for the whole run. The player's part (visible, stock, seen) is kept in the save's
// "AbilitiesList".
#pragma once
#include "game/shop/IBuyableObject.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Action;

namespace engine {
class CCObject;
} // namespace engine

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

enum AbilityKind { kAbilitySkill = 1, kAbilityPassive = 2, kAbilityTool = 3 };

// Payload of "Achievement - Tool Used of type in minigame": which tool, used in which minigame type.
struct AchievementIntIntStruct {
    int abilityId;
    int minigameType;
};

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
    // Every tool, in id order.
    static std::vector<Ability*> listTools();
    // For every ability: no stock, not purchased, visible only when always visible.
    static void resetAll();
    // Every tool's free uses back to 0 (a case starts).
    static void clearBonusUses();
    // Appends one "Ability" per registered ability (id order) to "AbilitiesList" under the root,
    // creating that element when absent.
    static void saveAll(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root);
    // Reads the first "Ability" child of the list and every element after it; unknown ids are skipped.
    static void loadAll(const tinyxml2::XMLElement* list);

    Ability(int id, int kind, int minigameType, bool alwaysVisible);

    int getId() const { return id; }
    int getKind() const { return kind; }
    bool isTool() const { return kind == kAbilityTool; }
    int getMinigameType() const { return minigameType; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }
    // The abilities worksheet marks it as owned from the start.
    bool isAlwaysVisible() const { return alwaysVisible; }
    const std::string& getNameKey() const { return nameKey; }
    std::string getIconName() const { return iconName; }
    int getPickCount() const { return pickCount; }
    bool isInteractive() const { return interactive; }
    // One of the (up to three) actions; null for an empty entry or past the end.
    Action* getAction(int index) const;
    int getActionCount() const { return static_cast<int>(actions.size()); }
    // Case resource id and amount, paid on each use.
    const std::vector<std::pair<int, int>>& getResourceCosts() const { return resourceCosts; }
    // Takes the action (null: an empty entry) as the next one.
    void addAction(Action* action);
    // The ability picks targets when its first action does, as many as it takes.
    void copyTargetingFromFirstAction();

    // Every action present can run now (true without actions).
    bool canUse() const;
    // Starts every action at once; a tool first posts its achievement events, and "Ability Used" follows.
    // False, doing nothing, when the ability cannot be used: callers charge only a use that ran.
    bool use();
    void beginPicking();
    void cancelTargets();
    // Hands the picked targets, in order, to the first action.
    void passPickedTargets(const std::vector<engine::CCObject*>& targets);
    bool needsGuiRefresh() const;
    void resetUseCount() { useCount = 0; }
    void countUse() { ++useCount; }
    // The second "_"-separated word of the name key.
    std::string getAnalyticsName() const;

    // IBuyableObject, as an ability answers it.
    int getBuyableKind() const override { return kBuyableTool; }
    int getPrice() const override { return price; }
    std::string getDescription() const override { return descriptionKey; }
    std::string getName() const override { return nameKey; }
    engine::CCNode* createIcon() override;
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
    void setCurrency(int value) { setCurrencyValue(value); }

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
    bool interactive = false;
    int pickCount = -1;
    // A skill without resource costs may be used this many times per minigame; -1 otherwise.
    int usesPerMinigame = -1;
    std::vector<std::pair<int, int>> resourceCosts;
    int quantity = 0;
    int bonusUses = 0;   // free uses of a tool, spent before the stock
    int useCount = 0;    // uses of a skill in the running minigame
    bool purchased = false;

private:
    ~Ability() override;
    friend struct AbilityDeleter;

    std::vector<Action*> actions;
};
