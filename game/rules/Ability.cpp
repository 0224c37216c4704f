#include "game/rules/Ability.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/TunableValues.h"

#include <algorithm>
#include <tinyxml2.h>

struct AbilityDeleter {
    void operator()(Ability* ability) const { delete ability; }
};

namespace {

std::map<int, Ability*>& registry()
{
    // Never destroyed, like the abilities it holds: they stay reachable until the process ends.
    static auto* abilities = new std::map<int, Ability*>();
    return *abilities;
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

void Ability::resetCaseCounters()
{
    for (auto& entry : registry())
        if (entry.second->kind == 3)
            entry.second->useCount = 0;
}

void Ability::saveAll(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root)
{
    if (!document || !root)
        return;
    tinyxml2::XMLElement* list = root->FirstChildElement("AbilitiesList");
    if (!list)
        list = root->InsertNewChildElement("AbilitiesList");
    // Least form of each ability's own part: its stock and the player's flags.
    for (const auto& entry : registry()) {
        const Ability* ability = entry.second;
        tinyxml2::XMLElement* element = list->InsertNewChildElement("Ability");
        element->SetAttribute("ID", ability->id);
        element->SetAttribute("Quantity", ability->quantity);
        element->SetAttribute("Purchased", ability->purchased ? 1 : 0);
        element->SetAttribute("Visible", ability->visible ? 1 : 0);
        element->SetAttribute("BonusUses", ability->bonusUses);
    }
}

void Ability::loadAll(const tinyxml2::XMLElement* list)
{
    if (!list)
        return;
    for (const tinyxml2::XMLElement* element = list->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        Ability* ability = findById(element->IntAttribute("ID", -1));
        if (!ability)
            continue;
        ability->setQuantity(element->IntAttribute("Quantity", ability->quantity));
        ability->purchased = element->IntAttribute("Purchased", ability->purchased ? 1 : 0) != 0;
        ability->visible = element->IntAttribute("Visible", ability->visible ? 1 : 0) != 0;
        ability->bonusUses = element->IntAttribute("BonusUses", ability->bonusUses);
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
