#include "game/rules/Ability.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/TunableValues.h"

#include <algorithm>

struct AbilityDeleter {
    void operator()(Ability* ability) const { delete ability; }
};

namespace {

std::map<int, Ability*>& registry()
{
    static std::map<int, Ability*> abilities;
    return abilities;
}

} // namespace

Ability::Ability(int id, int kind, int minigameType, bool alwaysVisible)
    : id(id), kind(kind), minigameType(minigameType), alwaysVisible(alwaysVisible), visible(alwaysVisible)
{
}

void Ability::setQuantity(int value)
{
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
    if (!registry().emplace(ability->id, ability).second) {
        AbilityDeleter()(ability);
        return false;
    }
    return true;
}

void Ability::clearRegistry()
{
    for (auto& entry : registry())
        AbilityDeleter()(entry.second);
    registry().clear();
}

void Ability::resetAll()
{
    for (auto& entry : registry()) {
        entry.second->quantity = 0;
        entry.second->purchased = false;
        entry.second->visible = entry.second->alwaysVisible;
    }
}

void Ability::loadDefinitions()
{
    // Rows end at the first row without a first cell, "Data" or text. The action blocks and costs after
    // the tenth cell belong to the rules' full loader.
    WorkbookSheet sheet = WorkbookSheet::find("abilities");
    for (const WorkbookRow& row : sheet.rows(WorkbookSheet::RowEnd::MissingText)) {
        Ability* ability = new Ability(row.integer(0), row.integer(1), row.integer(2), row.flag(6));
        ability->sortOrder = row.integer(3);
        ability->price = row.integer(4);
        ability->setCurrencyValue(row.rawText(5) ? row.integer(5) : kCurrencyMoney);
        ability->nameKey = row.text(7);
        ability->descriptionKey = row.text(8);
        ability->iconName = row.text(9);
        registerAbility(ability);
    }
}
