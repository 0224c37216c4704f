/*
 * Turns worksheet rows into abilities held in one map for the process, runs their actions, and
 * copies the player's state to and from the save. loadDefinitions() reads a row in three parts:
 * ten fixed columns, up to three action blocks, then the costs, where readActionBlocks() tells
 * readCosts() where to begin. loadAll() changes abilities that are already registered and creates
 * none, so the definitions have to be loaded before the save. use() asks all actions before it
 * starts the first. Null actions are legal entries, which is why the loops over actions test for
 * them.
 */
#include "game/rules/Ability.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/TunableValues.h"
#include "game/rules/Action.h"
#include "game/ui/DetSprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

// The destructor of Ability is private and this struct is its friend, so a plain delete elsewhere
// does not compile and the registry keeps control of the lifetime.
struct AbilityDeleter {
    void operator()(Ability* ability) const { delete ability; }
};

namespace {

using Cells = std::vector<const tinyxml2::XMLElement*>;

const int kDefinitionCells = 10;
const int kFirstBlockCell = 10;
const int kBlockCells = 4;
const int kMaxBlocks = 3;

std::map<int, Ability*>& registry()
{
    // Never destroyed, like the abilities it holds: they stay reachable until the process ends.
    static auto* abilities = new std::map<int, Ability*>();
    return *abilities;
}

int cellInt(const Cells& cells, size_t index)
{
    return workbookInt(WorkbookRow::cellText(cells[index]));
}

float cellFloat(const Cells& cells, size_t index)
{
    return workbookFloat(WorkbookRow::cellText(cells[index]));
}

struct ActionBlock {
    int typeId;
    float first;
    float second;
};

// The action blocks of a row, from the cells as written from the eleventh column on; pos ends where the
// cost search starts. The sheet writes "ss:Index" on the first cell after a gap, so such a cell ends the
// blocks.
std::vector<ActionBlock> readActionBlocks(const Cells& cells, size_t& pos, int abilityId)
{
    std::vector<ActionBlock> blocks;
    pos = 0;
    while (pos < cells.size() && blocks.size() < static_cast<size_t>(kMaxBlocks)) {
        // A block needs four cells. With six cells and no gap, the first block takes 0 to 3 and
        // the remaining two are dropped; moving pos to the end keeps readCosts() from taking them
        // for costs.
        if (cells.size() - pos < static_cast<size_t>(kBlockCells)) {
            gameLog("abilities: ability %d ends inside an action block; the block is dropped", abilityId);
            pos = cells.size();
            break;
        }
        // The second cell of a block is passed over: a block starting at 4 takes its type from 4
        // and its parameters from 6 and 7.
        blocks.push_back({cellInt(cells, pos), cellFloat(cells, pos + 2), cellFloat(cells, pos + 3)});
        pos += kBlockCells;
        // pos stays on the cell after the gap, so that cell becomes the first cost cell.
        if (pos < cells.size() && workbookAttribute(cells[pos], "Index"))
            break;
    }
    // After three blocks the costs follow directly. After fewer, cells holding a formula may stand
    // in between and are skipped.
    if (blocks.size() < static_cast<size_t>(kMaxBlocks))
        while (pos < cells.size() && workbookAttribute(cells[pos], "Formula"))
            ++pos;
    return blocks;
}

// The first cell decides the form. Anything but -1 is the limit per minigame, so a lone 3 allows
// three uses. A -1 announces pairs of resource id and amount: -1, 4, 10, 5, 2 gives the costs (4,
// 10) and (5, 2).
void readCosts(Ability* ability, const Cells& cells, size_t pos)
{
    ability->usesPerMinigame = -1;
    if (pos >= cells.size())
        return;
    const int value = cellInt(cells, pos);
    if (value != -1) {
        ability->usesPerMinigame = value;
        return;
    }
    // The bound asks for a whole pair. For -1, 4, 10, 5 the loop stores (4, 10) and stops with pos
    // on the 5, which is then logged.
    for (++pos; pos + 1 < cells.size(); pos += 2)
        ability->resourceCosts.emplace_back(cellInt(cells, pos), cellInt(cells, pos + 1));
    if (pos < cells.size())
        gameLog("abilities: ability %d has a resource cost without an amount; it is dropped", ability->id);
}

Action* createAction(const ActionBlock& block)
{
    // A parameter of -1 is left for the player to pick on the screen.
    Action* action = Action::createByTypeId(block.typeId, block.first == -1.0f);
    // The null is passed on to addAction(), which stores it as an empty entry, so the later
    // actions keep their index.
    if (!action)
        return nullptr;
    // The parameter classes tell first from second by counting calls, so a given second parameter
    // needs the first sent before it, even a -1. The pair (-1, 5) sends -1 and 5, (7, -1) sends
    // just 7, and (-1, -1) sends nothing, leaving the action's start values.
    if (block.second != -1.0f) {
        action->setNumericParam(block.first);
        action->setNumericParam(block.second);
    } else if (block.first != -1.0f) {
        action->setNumericParam(block.first);
    }
    return action;
}

bool attributeIsOne(const tinyxml2::XMLElement* element, const char* name)
{
    // Compares the text exactly: a missing attribute, "0", "01" and "true" all read as false.
    const char* value = element->Attribute(name);
    return value && std::strcmp(value, "1") == 0;
}

} // namespace

Ability::Ability(int id, int kind, int minigameType, bool alwaysVisible)
    : id(id), kind(kind), minigameType(minigameType), alwaysVisible(alwaysVisible), visible(alwaysVisible)
{
}

Ability::~Ability()
{
    // Entries may be null, and delete does nothing on null.
    for (Action* action : actions)
        delete action;
}

engine::CCNode* Ability::createIcon()
{
    return DetSprite::createFromFrameName(iconName);
}

void Ability::setQuantity(int value)
{
    // With a limit of 20, a value of 25 is stored as 20 and 15 stays 15.
    quantity = std::min(value, getMaxToolQuantity());
}

Ability* Ability::findById(int id)
{
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : it->second;
}

const std::map<int, Ability*>& Ability::getRegistry()
{
    return registry();
}

bool Ability::registerAbility(Ability* ability)
{
    if (!ability)
        return false;
    // emplace() leaves the map unchanged when the id is taken. The rejected ability is deleted
    // here, so a caller must not touch its pointer after false.
    if (!registry().emplace(ability->id, ability).second) {
        AbilityDeleter()(ability);
        return false;
    }
    return true;
}

// Pointers obtained earlier from findById(), listTools() or getRegistry() dangle after this.
void Ability::clearRegistry()
{
    for (auto& entry : registry())
        AbilityDeleter()(entry.second);
    registry().clear();
}

std::vector<Ability*> Ability::listTools()
{
    std::vector<Ability*> tools;
    for (const auto& entry : registry())
        if (entry.second->isTool())
            tools.push_back(entry.second);
    return tools;
}

// Leaves bonusUses, useCount and the seen mark as they are.
void Ability::resetAll()
{
    for (auto& entry : registry()) {
        entry.second->quantity = 0;
        entry.second->purchased = false;
        entry.second->visible = entry.second->alwaysVisible;
    }
}

void Ability::clearBonusUses()
{
    for (auto& entry : registry())
        if (entry.second->isTool())
            entry.second->bonusUses = 0;
}

// ---- actions ----

Action* Ability::getAction(int index) const
{
    return index >= 0 && index < getActionCount() ? actions[static_cast<size_t>(index)] : nullptr;
}

void Ability::addAction(Action* action)
{
    actions.push_back(action);
}

void Ability::copyTargetingFromFirstAction()
{
    const Action* first = getAction(0);
    // Otherwise the defaults stay: not interactive, with a pick count of -1.
    if (first && first->isInteractive()) {
        interactive = true;
        pickCount = first->getPickCount();
    }
}

bool Ability::canUse() const
{
    return std::all_of(actions.begin(), actions.end(), [](Action* action) { return !action || action->canExecute(); });
}

bool Ability::use()
{
    // Asking all actions first means that one blocked action keeps the others from starting too,
    // so an ability does not run in part.
    if (!canUse())
        return false;
    if (isTool()) {
        MinigameEventBus::post(new AchievementEventToolUsed());
        MinigameEventBus::post(new AchievementEventToolUsedOfType(new EventData<int>(id)));
        // The bus delivers at once, so the pair may live here.
        AchievementIntIntStruct usedIn{id, minigameType};
        MinigameEventBus::post(new AchievementEventToolUsedOfTypeInMinigame(
            new EventData<AchievementIntIntStruct*>(&usedIn)));
    }
    for (Action* action : actions)
        if (action)
            action->start();
    // Posted last, so a listener finds the actions already started.
    MinigameEventBus::post(new MinigameEventAbilityUsed(new EventData<Ability*>(this)));
    return true;
}

void Ability::beginPicking()
{
    for (Action* action : actions)
        if (action)
            action->beginPicking();
}

void Ability::cancelTargets()
{
    for (Action* action : actions)
        if (action)
            action->cancelTargets();
}

// Later actions get no targets from here, although beginPicking() and cancelTargets() do reach
// them.
void Ability::passPickedTargets(const std::vector<engine::CCObject*>& targets)
{
    Action* first = getAction(0);
    if (!first)
        return;
    for (engine::CCObject* target : targets)
        first->setPickedTarget(target);
}

bool Ability::needsGuiRefresh() const
{
    return std::any_of(actions.begin(), actions.end(),
                       [](Action* action) { return action && action->needsGuiRefresh(); });
}

std::string Ability::getAnalyticsName() const
{
    // In "TOOL_LAMP_N" the separators are at 4 and 9, so 9 - 4 - 1 = 4 characters are taken:
    // "LAMP". "TOOL_LAMP" gives "LAMP" as well, and a key without a separator is returned whole.
    const size_t first = nameKey.find('_');
    if (first == std::string::npos)
        return nameKey;
    const size_t second = nameKey.find('_', first + 1);
    return nameKey.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// ---- the save ----

void Ability::saveAll(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root)
{
    if (!document || !root)
        return;
    tinyxml2::XMLElement* list = root->FirstChildElement("AbilitiesList");
    if (!list)
        list = root->InsertNewChildElement("AbilitiesList");
    // Existing children are kept, so saving twice under one root lists each ability twice; on
    // loading, the later entry overwrites the earlier.
    for (const auto& entry : registry()) {
        const Ability* ability = entry.second;
        tinyxml2::XMLElement* element = list->InsertNewChildElement("Ability");
        element->SetAttribute("ID", ability->id);
        element->SetAttribute("Visible", ability->visible ? 1 : 0);
        element->SetAttribute("Purchased", ability->purchased ? 1 : 0);
        element->SetAttribute("Quantity", ability->quantity);
        element->SetAttribute("WasSeen", ability->isSeen() ? 1 : 0);
    }
}

void Ability::loadAll(const tinyxml2::XMLElement* list)
{
    if (!list)
        return;
    for (const tinyxml2::XMLElement* element = list->FirstChildElement("Ability"); element;
         element = element->NextSiblingElement()) {
        const char* id = element->Attribute("ID");
        const char* quantity = element->Attribute("Quantity");
        // Both texts go to std::atoi, which must not be given null.
        if (!id || !quantity) {
            gameLog("abilities: a saved ability without \"ID\" or \"Quantity\" is skipped");
            continue;
        }
        Ability* ability = findById(std::atoi(id));
        if (!ability)
            continue;
        ability->visible = attributeIsOne(element, "Visible");
        // As saved: a stock held under a higher limit stays, the limit only stops further gains.
        ability->quantity = std::atoi(quantity);
        ability->purchased = attributeIsOne(element, "Purchased");
        // Has to follow the saved value: an ability the worksheet marks as always visible stays so
        // even when the save says 0.
        if (ability->alwaysVisible)
            ability->visible = true;
        // An entry without this attribute counts as not seen.
        const char* seen = element->Attribute("WasSeen");
        ability->setSeen(seen && std::atoi(seen) != 0);
    }
}

// ---- the worksheet ----

void Ability::loadDefinitions()
{
    WorkbookSheet sheet = WorkbookSheet::find("abilities");
    for (const WorkbookRow& row : sheet.rows(WorkbookSheet::RowEnd::MissingText)) {
        const std::vector<WorkbookCell>& written = row.cellsAsWritten();
        // Columns count from 0, so the last written cell must reach column 9. A gap further left
        // does not reject the row.
        if (written.empty() || written.back().column < kDefinitionCells - 1) {
            gameLog("abilities: the row of ability %s ends before its %d definition cells; skipped", row.rawText(0),
                    kDefinitionCells);
            continue;
        }
        Ability* ability = new Ability(row.integer(0), row.integer(1), row.integer(2), row.flag(6));
        ability->sortOrder = row.integer(3);
        ability->price = row.integer(4);
        ability->nameKey = row.text(7);
        ability->descriptionKey = row.text(8);
        ability->iconName = row.text(9);
        Cells cells;
        // Packs the filled cells from the eleventh column on without gaps, so an index into this
        // list is not a column number. That is why readActionBlocks() looks for the "Index"
        // attribute.
        for (const WorkbookCell& cell : written)
            if (cell.column >= kFirstBlockCell && cell.hasData)
                cells.push_back(cell.element);
        size_t costCell = 0;
        // Must run before readCosts(), because it sets costCell.
        const std::vector<ActionBlock> blocks = readActionBlocks(cells, costCell, ability->id);
        readCosts(ability, cells, costCell);
        for (const ActionBlock& block : blocks)
            ability->addAction(createAction(block));
        // Reads the action at index 0, so it has to come after the loop that adds them.
        ability->copyTargetingFromFirstAction();
        {
            // Any currency but money is paid in candy.
            const int currency = row.rawText(5) ? row.integer(5) : kCurrencyMoney;
            // An empty currency cell counts as money.
            ability->setCurrency(currency == kCurrencyMoney ? kCurrencyMoney : kCurrencyCandy);
        }
        ability->setSubgroupId(ability->minigameType);
        // Comes last because a duplicate id makes this call delete the ability.
        registerAbility(ability);
    }
}
