// The skill tree ("skills_table"): trees by id, tiers by id within a tree, the skills of a tier ordered by
// position. Read once with the case file; the unlocked and bought flags follow the profile and are saved in
// its "SkillList" element.
#pragma once
#include <map>
#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

struct SkillRecord {
    int id = 0;
    int abilityId = 0;      // the Ability the skill gives
    int treeId = 0;
    int tierId = 0;
    int link = 0;           // -1: a bought skill opens the next tier
    int position = 0;       // order within the tier; 1 also opens the next tier
    int starCost = 0;
    int candyPrice = 0;
    int requiredLevel = 0;
    int chainLength = 0;    // levels of its skill (the tier's size); set when the tree is drawn
    bool unlocked = false;  // can be bought
    bool bought = false;
};

using SkillTier = std::vector<std::unique_ptr<SkillRecord>>;
using SkillTreeTiers = std::map<int, SkillTier>;

// A negative star or candy cost is read as 0, with a log line.
void loadSkillTable();
// Orders every tier's skills by position.
void sortSkillTree();
// The flags a profile starts with: skills of abilities owned from the start are bought (and open the next skill
// of their tier); every skill of tier 1 whose ability exists can be bought. Then refreshSkillTreeAvailability().
void initSkillTreeAvailability();
// As above, after first clearing every skill whose ability is not owned from the start (a profile switch).
void resetSkillTreeAvailability();
// Bought skills open the next skill of their tier and, when linked or first, the first skill of the next tier.
void refreshSkillTreeAvailability();

// The first skill with the id (trees, tiers and skills in order), or null.
SkillRecord* findSkill(int id);
const std::map<int, SkillTreeTiers>& getSkillTree();

void saveSkillTree(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root);
void loadSkillTree(const tinyxml2::XMLElement* skillList);

void clearSkillTree();
