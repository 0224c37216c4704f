/*
 * Holds the skills in nested maps, from tree to tier to an ordered list, and works out which of
 * them can be bought. Order of calls matters: loadSkillTable files the rows as they come,
 * sortSkillTree must follow because the unlock rules rely on neighbours in the list, and the
 * availability calls come after both. Those rules only add flags; clearing one takes a reset or a
 * saved profile. Saving and loading carry just the two flags, matched by id, while costs and links
 * come from the worksheet.
 */
#include "game/foundation/SkillTree.h"

#include "engine/core/CCLog.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/rules/Ability.h"

#include <algorithm>
#include <cstdio>
#include <tinyxml2.h>

namespace {

std::map<int, SkillTreeTiers>& tree()
{
    static std::map<int, SkillTreeTiers> trees;
    return trees;
}

// A skill whose ability is unknown counts as not owned, so a reset clears it.
bool ownedFromStart(int abilityId)
{
    const Ability* ability = Ability::findById(abilityId);
    return ability && ability->isAlwaysVisible();
}

// In a tier of three where only the first skill's ability is always visible, the first becomes
// bought and unlocked, the second unlocked, and the third stays as it was. The flags are set
// without regard to cost or required level.
void applyStartFlags()
{
    for (auto& treeEntry : tree()) {
        for (auto& tierEntry : treeEntry.second) {
            SkillTier& skills = tierEntry.second;
            for (size_t i = 0; i < skills.size(); ++i) {
                SkillRecord& skill = *skills[i];
                const Ability* ability = Ability::findById(skill.abilityId);
                // Such a skill stays closed here even in tier 1, unless the skill before it opens
                // it.
                if (!ability)
                    continue;
                if (ability->isAlwaysVisible()) {
                    skill.unlocked = true;
                    skill.bought = true;
                    if (i + 1 < skills.size())
                        skills[i + 1]->unlocked = true;
                }
                // Tier 1 opens as a whole, not just its first skill.
                if (skill.tierId == 1)
                    skill.unlocked = true;
            }
        }
    }
}

// A cost below 0 would pay the buyer and make a reset take back more than was paid.
int nonNegativeCost(int value, int skillId, const char* what)
{
    if (value >= 0)
        return value;
    engine::CCLog("skills_table: skill %d has %s cost %d, read as 0", skillId, what, value);
    return 0;
}

void setIntAttribute(tinyxml2::XMLElement* element, const char* name, int value)
{
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters and the
    // terminator. tinyxml2 copies the text, so a local buffer is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    element->SetAttribute(name, text);
}

} // namespace

void loadSkillTable()
{
    // The skills table also ends at a first cell whose "Data" has no text.
    for (const WorkbookRow& row : WorkbookSheet::find("skills_table").rows(WorkbookSheet::RowEnd::MissingText)) {
        auto skill = std::make_unique<SkillRecord>();
        skill->id = row.integer(0);
        skill->abilityId = row.integer(1);
        skill->treeId = row.integer(2);
        skill->tierId = row.integer(3);
        skill->link = row.integer(4);
        skill->position = row.integer(5);
        skill->starCost = nonNegativeCost(row.integer(6), skill->id, "star");
        skill->candyPrice = nonNegativeCost(row.integer(7), skill->id, "candy");
        skill->requiredLevel = row.integer(8);
        // Indexing creates a tree or tier when its first row arrives, so no tier is ever empty.
        // The list takes over the record.
        tree()[skill->treeId][skill->tierId].push_back(std::move(skill));
    }
}

void sortSkillTree()
{
    for (auto& treeEntry : tree())
        for (auto& tierEntry : treeEntry.second)
            std::stable_sort(tierEntry.second.begin(), tierEntry.second.end(),
                             [](const std::unique_ptr<SkillRecord>& a, const std::unique_ptr<SkillRecord>& b) {
                                 // Being stable, the sort leaves skills with equal positions in
                                 // row order.
                                 return a->position < b->position;
                             });
}

void initSkillTreeAvailability()
{
    // Start flags go first, because the refresh acts on the bought flags they set.
    applyStartFlags();
    refreshSkillTreeAvailability();
}

// Saved flags have to be loaded after this call, which would otherwise wipe them.
void resetSkillTreeAvailability()
{
    // Cleared before any skill opens its neighbour, so a start-owned skill's unlock is not undone.
    for (auto& treeEntry : tree())
        for (auto& tierEntry : treeEntry.second)
            for (auto& skill : tierEntry.second)
                if (!ownedFromStart(skill->abilityId)) {
                    skill->unlocked = false;
                    skill->bought = false;
                }
    initSkillTreeAvailability();
}

// One pass is enough: it reads only bought and sets only unlocked, so nothing it changes can
// trigger a further unlock. Call it again after a skill has been bought.
void refreshSkillTreeAvailability()
{
    // Every tree and tier in id order; ids are meant to run 1, 2, ... without gaps.
    for (auto& treeEntry : tree()) {
        SkillTreeTiers& tiers = treeEntry.second;
        for (auto tierIt = tiers.begin(); tierIt != tiers.end(); ++tierIt) {
            SkillTier& skills = tierIt->second;
            // The neighbour is the next id present in the map, so with tiers 1 and 3 alone, tier 1
            // leads to tier 3.
            auto nextTier = std::next(tierIt);
            for (size_t i = 0; i < skills.size(); ++i) {
                const SkillRecord& skill = *skills[i];
                if (!skill.bought)
                    continue;
                // With position 1 bought, the next tier's first skill opens whatever the link
                // says. With position 2 bought and a link of 7, only position 3 opens. The end
                // check must stay ahead of the access to nextTier.
                if ((skill.link == -1 || skill.position == 1) && nextTier != tiers.end() &&
                    !nextTier->second.empty())
                    nextTier->second.front()->unlocked = true;
                if (i + 1 < skills.size())
                    skills[i + 1]->unlocked = true;
            }
        }
    }
}

// The pointer stays good while lists grow or are sorted, since only the owning pointers move;
// clearSkillTree ends it.
SkillRecord* findSkill(int id)
{
    for (auto& treeEntry : tree())
        for (auto& tierEntry : treeEntry.second)
            for (auto& skill : tierEntry.second)
                if (skill->id == id)
                    return skill.get();
    return nullptr;
}

const std::map<int, SkillTreeTiers>& getSkillTree()
{
    return tree();
}

// The root must belong to the given document, which owns every element made here. A SkillList
// already present is added to, not emptied; where an id then occurs twice, loadSkillTree lets the
// later element win.
void saveSkillTree(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root)
{
    if (!document || !root)
        return;
    tinyxml2::XMLElement* list = root->FirstChildElement("SkillList");
    if (!list) {
        list = document->NewElement("SkillList");
        root->InsertEndChild(list);
    }
    for (const auto& treeEntry : tree()) {
        tinyxml2::XMLElement* treeElement = document->NewElement("SkillTreeMap");
        setIntAttribute(treeElement, "ID", treeEntry.first);
        for (const auto& tierEntry : treeEntry.second) {
            tinyxml2::XMLElement* tierElement = document->NewElement("SkillTree");
            setIntAttribute(tierElement, "ID", tierEntry.first);
            for (const auto& skill : tierEntry.second) {
                tinyxml2::XMLElement* skillElement = document->NewElement("SingleSkill");
                setIntAttribute(skillElement, "ID", skill->id);
                setIntAttribute(skillElement, "Unlocked", skill->unlocked ? 1 : 0);
                setIntAttribute(skillElement, "Bought", skill->bought ? 1 : 0);
                tierElement->InsertEndChild(skillElement);
            }
            treeElement->InsertEndChild(tierElement);
        }
        list->InsertEndChild(treeElement);
    }
}

// Saved flags are laid over the current ones, so skills the list does not mention keep theirs;
// reset first when switching profiles. Elements without a readable id, or with one the table does
// not know, are skipped. The flags are taken as saved, with no unlock rule run afterwards.
void loadSkillTree(const tinyxml2::XMLElement* skillList)
{
    if (!skillList)
        return;
    auto& trees = tree();
    for (const tinyxml2::XMLElement* treeElement = skillList->FirstChildElement("SkillTreeMap"); treeElement;
         treeElement = treeElement->NextSiblingElement("SkillTreeMap")) {
        int treeId = 0;
        if (treeElement->QueryIntAttribute("ID", &treeId) != tinyxml2::XML_SUCCESS)
            continue;
        auto treeIt = trees.find(treeId);
        if (treeIt == trees.end())
            continue;
        for (const tinyxml2::XMLElement* tierElement = treeElement->FirstChildElement("SkillTree"); tierElement;
             tierElement = tierElement->NextSiblingElement("SkillTree")) {
            int tierId = 0;
            if (tierElement->QueryIntAttribute("ID", &tierId) != tinyxml2::XML_SUCCESS)
                continue;
            auto tierIt = treeIt->second.find(tierId);
            if (tierIt == treeIt->second.end())
                continue;
            for (const tinyxml2::XMLElement* skillElement = tierElement->FirstChildElement("SingleSkill");
                 skillElement; skillElement = skillElement->NextSiblingElement("SingleSkill")) {
                int skillId = 0;
                if (skillElement->QueryIntAttribute("ID", &skillId) != tinyxml2::XML_SUCCESS)
                    continue;
                // Only the saved tier is searched, so a skill the worksheet has since moved to
                // another tier does not get its old flags back.
                auto skill = std::find_if(tierIt->second.begin(), tierIt->second.end(),
                                          [skillId](const std::unique_ptr<SkillRecord>& s) { return s->id == skillId; });
                if (skill == tierIt->second.end())
                    continue;
                // A flag the element leaves out keeps its current value.
                int value = 0;
                if (skillElement->QueryIntAttribute("Bought", &value) == tinyxml2::XML_SUCCESS)
                    (*skill)->bought = value != 0;
                if (skillElement->QueryIntAttribute("Unlocked", &value) == tinyxml2::XML_SUCCESS)
                    (*skill)->unlocked = value != 0;
            }
        }
    }
}

// Frees the records, so pointers from findSkill must not be used afterwards.
void clearSkillTree()
{
    tree().clear();
}
