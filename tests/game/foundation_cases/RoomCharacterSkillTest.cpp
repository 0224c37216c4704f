// Characters, suspect line-ups, room furniture, items and clues, and the skill tree with its save element.
#include "tests/game/foundation_cases/CaseFixture.h"

#include "engine/core/CCLog.h"
#include "game/foundation/Case.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/RoomDefinitions.h"
#include "game/foundation/SkillTree.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/rules/Ability.h"

#include <tinyxml2.h>

using namespace cases_test;

// Each test builds small sheets, hands them to the fixture's load and checks the records that the
// lookups return. The first row of a sheet is its heading, and the data rows include duplicates,
// short rows and unsorted rows on purpose. The skill tests share two sheets whose ids have to
// agree, because a skill's state depends on the ability it names. Buying a skill is done by
// setting its flag; its effect on other skills shows after refreshSkillTreeAvailability, so the
// order is set, refresh, compare.
TEST_F(CaseTest, CharactersAndLineups)
{
    CaseRowSpec s;
    s.id = 6;
    // The case names line-up 2, whose two rows are split by a row of line-up 1 in the sheet below.
    // The rows are therefore gathered by line-up number and keep the sheet's order: 171, then 190.
    s.lineupId = 2;
    load({caseTypeSheet(),
          {"case_def", {{"id"}, caseRow(s)}},
          {"npc_def", {{"npc", "id", "layout", "key"},
                       {"npc", "5", "npc_005.xml", "NPC_5"},
                       {"npc", "7", "npc_007.xml", "NPC_7"},
                       {"npc", "7", "other.xml", "NPC_7B"},
                       {"npc", "9"}}},
          {"suspects", {{"lineup", "npc", "-", "-", "culprit", "value"},
                        {"2", "171", "0", "0", "0", "0"},
                        {"1", "164", "0", "0", "0", "0"},
                        {"2", "190", "0", "0", "1", "4"}}}});

    EXPECT_EQ(findNpcDefinition(6), nullptr);
    ASSERT_NE(findNpcDefinition(7), nullptr);
    EXPECT_EQ(findNpcDefinition(7)->layoutFile, "npc_007.xml") << "the first record of an id";
    EXPECT_EQ(findNpcDefinition(5)->nameKey, "NPC_5");
    EXPECT_EQ(findNpcDefinition(9)->layoutFile, "") << "a short row reads empty texts";

    const auto* lineup = Case::getCase(6)->getLineup();
    ASSERT_NE(lineup, nullptr);
    ASSERT_EQ(lineup->size(), 2u);
    EXPECT_EQ((*lineup)[0]->npcId, 171);
    EXPECT_EQ((*lineup)[1]->npcId, 190);
    EXPECT_TRUE((*lineup)[1]->isCulprit);
    EXPECT_EQ((*lineup)[1]->extra, 4);
    EXPECT_EQ((*lineup)[1]->lineUpId, 2);
    EXPECT_FALSE((*lineup)[1]->layersLoaded);
    // This compares pointers: both ways to the line-up lead to the same stored list, not to equal
    // copies.
    EXPECT_EQ(getCaseSuspects(Case::getCase(6)), lineup);
    // An unknown line-up and a null case both give null rather than an empty list, so a caller has
    // to test the pointer before using it.
    EXPECT_EQ(getLineupSuspects(3), nullptr);
    EXPECT_EQ(getCaseSuspects(nullptr), nullptr);
}

TEST_F(CaseTest, FurnitureItemsAndClues)
{
    // A clue row starts with set, room, text, value, furniture, a skipped cell and the furniture's
    // location. Groups of three follow: item, a skipped cell, item location. The first row thus
    // puts furniture 14 at -1, with item 50 at -1 and item 1 at 3.
    load({{"furniture_def", {{"id"}, {"9", "-", "F_SAFE.png", "20", "-"}, {"9", "-", "F_OTHER.png", "0", "-"},
                              {"14", "-", "F_DESK.png", "0", "-"}}},
          {"items_def", {{"id"}, {"1", "evidence", "I_1.png", "-1", "7", "8"}, {"60", "candy", "I_60.png", "65", "3", "-1"},
                          {"61", "short", "I_61.png"}}},
          {"clues", {{"set"},
                     {"1", "4", "ROOM_4", "8", "14", "-", "-1", "50", "-", "-1", "1", "-", "3"},
                     {"1", "4", "IGNORED", "99", "9", "-", "2"},
                     {"1", "5", "-1", "6", "9", "-", "-1", "60", "-"},
                     {"5", "2", "-1abc", "1", "13", "-", "-1", "61", "-", "-1000"}}}});

    ASSERT_NE(RoomFurniture::findDefinition(9), nullptr);
    EXPECT_EQ(RoomFurniture::findDefinition(9)->picture, "F_SAFE.png");
    // Id 9 stands in two rows and the first one wins, so the lock is 20 and not 0. That is also
    // why three rows count as two definitions below.
    EXPECT_EQ(RoomFurniture::findDefinition(9)->lockValue, 20);
    EXPECT_EQ(RoomFurniture::definitionCount(), 2);

    const ItemDefinition* evidence = RoomItem::findDefinition(1);
    ASSERT_NE(evidence, nullptr);
    EXPECT_EQ(evidence->actionType, -1);
    // The row does hold 7 and 8 after its action of -1; they are ignored and the parameter keeps
    // -1.
    EXPECT_EQ(evidence->parameter1, -1) << "parameters are read only with an action";
    const ItemDefinition* candy = RoomItem::findDefinition(60);
    EXPECT_EQ(candy->actionType, 65);
    EXPECT_EQ(candy->parameter1, 3);
    EXPECT_EQ(candy->parameter2, -1);
    EXPECT_EQ(RoomItem::findDefinition(61)->actionType, -1) << "a short row has no action";
    // No row has id -1, yet the lookup answers with a built-in record instead of null.
    const ItemDefinition* empty = RoomItem::findDefinition(-1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, "Empty Item");
    EXPECT_EQ(empty->picture, "I_EMPTY.png");

    EXPECT_EQ(getClueRoomText(1, 4), "ROOM_4") << "the first row of a room gives its texts";
    // The second row of room 4 carries 99, which must not replace the 8 of the first.
    EXPECT_EQ(getClueRoomValue(1, 4), 8);
    // A text cell of -1 stands for no text. Set 5 below shows that "-1abc" is read the same way.
    EXPECT_EQ(getClueRoomText(1, 5), "");
    EXPECT_EQ(getClueRoomValue(1, 5), 6) << "the value of a room without text is kept";
    EXPECT_EQ(getClueRoomText(5, 2), "");
    // An unknown set and an unknown room both give -1, and the text lookup gives an empty string,
    // so neither needs a null check.
    EXPECT_EQ(getClueRoomValue(2, 4), -1);
    EXPECT_EQ(getClueRoomValue(1, 9), -1);
    EXPECT_EQ(getClueRoomText(7, 1), "");

    const auto* placements = getFurniturePlacements(1);
    ASSERT_NE(placements, nullptr);
    // Set 1 has two rows for room 4 and one for room 5, and each becomes a placement in row order.
    // The second row loses its text and value to the first, but its furniture at location 2 still
    // counts.
    ASSERT_EQ(placements->size(), 3u) << "both placements of a room are kept";
    EXPECT_EQ((*placements)[0].furnitureId, 14);
    EXPECT_EQ((*placements)[0].furnitureLocation, -1);
    EXPECT_EQ((*placements)[0].items, (std::vector<int>{50, -1, 1, 3}));
    EXPECT_EQ((*placements)[1].furnitureLocation, 2);
    EXPECT_TRUE((*placements)[1].items.empty());
    // The row ends right after item 60 and its skipped cell, so the location falls back to -1.
    EXPECT_EQ((*placements)[2].items, (std::vector<int>{60, -1})) << "a missing item location means the furniture's";
    // A location of -1000 is passed through unchanged and not folded into -1.
    EXPECT_EQ((*getFurniturePlacements(5))[0].items, (std::vector<int>{61, -1000}));
    EXPECT_EQ(getFurniturePlacements(3), nullptr);
}

namespace {

// Tree 1: tier 1 (skills 21 at position 1, 22 at position 2), tier 2 (44, 45), tier 3 (50).
// Tree 2: tier 1 (60 linked with -1 at position 2 behind 61), tier 2 (62).
SheetSpec skillSheet()
{
    // Skills 22 and 45 stand before 21 and 44, so the order of a tier has to come from the pos
    // column. The row with an empty first cell is the end mark, and 70 stands after it to show
    // that reading has stopped.
    return {"skills_table", {{"id", "ability", "tree", "tier", "link", "pos", "stars", "candy", "level", "-"},
                             {"22", "111", "1", "1", "0", "2", "1", "0", "0", "x"},
                             {"21", "20", "1", "1", "0", "1", "0", "0", "0", "x"},
                             {"45", "139", "1", "2", "0", "2", "2", "1", "0", "x"},
                             {"44", "110", "1", "2", "0", "1", "2", "1", "0", "x"},
                             {"50", "140", "1", "3", "0", "1", "3", "5", "2", "x"},
                             {"61", "999", "2", "1", "0", "1", "0", "0", "0", "x"},
                             {"60", "141", "2", "1", "-1", "2", "0", "0", "0", "x"},
                             {"62", "142", "2", "2", "0", "1", "0", "0", "0", "x"},
                             {"", "1", "1", "1"},
                             {"70", "1", "1", "1"}}};
}

// Has a row for each ability the skills name except 999, which leaves skill 61 pointing at
// nothing. Ability 20 alone gets a 1 in the vis column; skill 21 depends on it.
SheetSpec abilitySheet()
{
    SheetSpec sheet{"abilities", {{"id", "kind", "type", "order", "price", "cur", "vis", "name", "desc", "icon"}}};
    for (int id : {20, 110, 111, 139, 140, 141, 142})
        sheet.rows.push_back({std::to_string(id), "1", "0", "1", "0", "1", id == 20 ? "1" : "0", "ABILITY",
                              "DESC", "ability.png"});
    return sheet;
}

// Gives one unlocked and bought pair per id, in the order asked for. An id without a skill gives
// -1, -1, so a missing skill shows up as a failed comparison and not as a crash.
std::vector<std::pair<int, int>> flags(std::initializer_list<int> ids)
{
    std::vector<std::pair<int, int>> list;
    for (int id : ids) {
        const SkillRecord* skill = findSkill(id);
        list.emplace_back(skill ? skill->unlocked : -1, skill ? skill->bought : -1);
    }
    return list;
}

using Flags = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(CaseTest, SkillTreeLoadsSortsAndOpensTiers)
{
    load({abilitySheet(), skillSheet()});
    const auto& tree = getSkillTree();
    ASSERT_EQ(tree.size(), 2u);
    // The first key is the tree and the second the tier; within a tier the skills are a list.
    const SkillTier& tier1 = tree.at(1).at(1);
    ASSERT_EQ(tier1.size(), 2u) << "the table ends at a first cell without text";
    EXPECT_EQ(tier1[0]->id, 21) << "sorted by position";
    EXPECT_EQ(findSkill(70), nullptr);
    ASSERT_NE(findSkill(50), nullptr);
    EXPECT_EQ(findSkill(50)->candyPrice, 5);
    EXPECT_EQ(findSkill(50)->requiredLevel, 2);

    // Ability 20 is owned from the start: skill 21 is bought, opens 22 and the first of tier 2.
    // Tier-1 skills whose ability exists can be bought; 61's ability does not exist.
    EXPECT_EQ(flags({21, 22, 44, 45, 50, 61, 60, 62}),
              (Flags{{1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}}));

    // Setting the flag changes no other skill by itself. The refresh walks the tree again, and 45
    // and 50, both closed above, become open.
    findSkill(44)->bought = true;
    refreshSkillTreeAvailability();
    EXPECT_EQ(flags({45, 50}), (Flags{{1, 0}, {1, 0}})) << "position 1 opens the next skill and the next tier";
    findSkill(50)->bought = true;
    // Skill 60 sits at position 2, behind 61, which cannot be bought. It opens tier 2 all the same
    // because of its link of -1; an ordinary link would leave 62 closed.
    findSkill(60)->bought = true;
    refreshSkillTreeAvailability();
    EXPECT_EQ(flags({62}), (Flags{{1, 0}})) << "a link of -1 opens the next tier";

    // The purchases of 44, 50 and 60 are dropped, and with them what they opened: 45, 50 and 62
    // are closed again. Skill 21 stays bought because its ability is still owned.
    resetSkillTreeAvailability();
    EXPECT_EQ(flags({21, 22, 44, 45, 50, 60, 62}),
              (Flags{{1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}}))
        << "a profile switch keeps only what the start gives";
}

TEST_F(CaseTest, SkillTreeSaveAndLoad)
{
    load({abilitySheet(), skillSheet()});
    // Buying 44 makes the saved state differ from the starting state; without that, loading could
    // do nothing and still pass.
    findSkill(44)->bought = true;
    refreshSkillTreeAvailability();

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("DetectiveSave");
    document.InsertEndChild(root);
    saveSkillTree(&document, root);
    saveSkillTree(&document, root);   // a second save reuses the element
    // The compact mode prints no line breaks or indentation, which the exact text search below
    // relies on.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    const std::string text = printer.CStr();
    // The same first and last position means the element does not occur twice. It would also hold
    // if the element were absent, which the next check rules out.
    EXPECT_EQ(text.find("<SkillList>"), text.rfind("<SkillList>"));
    EXPECT_NE(text.find("<SkillList><SkillTreeMap ID=\"1\"><SkillTree ID=\"1\"><SingleSkill ID=\"21\" Unlocked=\"1\" "
                        "Bought=\"1\"/><SingleSkill ID=\"22\" Unlocked=\"1\" Bought=\"0\"/></SkillTree><SkillTree ID=\"2\">"
                        "<SingleSkill ID=\"44\" Unlocked=\"1\" Bought=\"1\"/>"),
              std::string::npos)
        << text;

    // Goes back to the starting state first, so the purchase of 44 seen after loading can only
    // come from the saved text.
    resetSkillTreeAvailability();
    EXPECT_FALSE(findSkill(44)->bought);

    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    // The loader is given the SkillList element itself, not the root of the save.
    loadSkillTree(saved.RootElement()->FirstChildElement("SkillList"));
    EXPECT_EQ(flags({44, 45, 50}), (Flags{{1, 1}, {1, 0}, {1, 0}}));

    tinyxml2::XMLDocument odd;
    // Both entries for skill 21 try to clear it, but one sits under unknown tree 9 and the other
    // in a tier without an ID, so it stays bought. Skill 50 is the one valid entry, and it is
    // reached although bad neighbours stand before it. It has no Unlocked attribute and keeps the
    // open state it had.
    ASSERT_EQ(odd.Parse("<SkillList><SkillTreeMap ID=\"9\"><SkillTree ID=\"1\"><SingleSkill ID=\"21\" Unlocked=\"0\" Bought=\"0\"/>"
                        "</SkillTree></SkillTreeMap><SkillTreeMap ID=\"1\"><SkillTree ID=\"7\"/><SkillTree><SingleSkill ID=\"21\" "
                        "Bought=\"0\"/></SkillTree><SkillTree ID=\"3\"><SingleSkill ID=\"999\" Bought=\"1\"/><SingleSkill "
                        "Unlocked=\"0\"/><SingleSkill ID=\"50\" Bought=\"1\"/></SkillTree></SkillTreeMap></SkillList>"),
              tinyxml2::XML_SUCCESS);
    loadSkillTree(odd.RootElement());
    // A save without a skill list gives null here, which changes nothing.
    loadSkillTree(nullptr);
    EXPECT_EQ(flags({21, 50}), (Flags{{1, 1}, {1, 1}})) << "unknown trees, tiers, skills and missing ids are skipped";
}

TEST_F(CaseTest, ANegativeSkillCostIsReadAsZeroWithALogLine)
{
    std::vector<std::string> lines;
    // The sink writes into a local list by reference, so it is removed as soon as the load is
    // done.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    load({abilitySheet(), {"skills_table", {{"id", "ability", "tree", "tier", "link", "pos", "stars", "candy", "level", "-"},
                                            {"21", "20", "1", "1", "-1", "1", "-2", "-5", "0", "x"},
                                            {"44", "110", "1", "2", "-1", "1", "1", "2", "0", "x"}}}});
    engine::setLogSink(nullptr);
    // Skill 21 has -2 stars and -5 candy in the sheet, and both become 0. Skill 44 shows that
    // positive costs pass unchanged.
    EXPECT_EQ(findSkill(21)->starCost, 0);
    EXPECT_EQ(findSkill(21)->candyPrice, 0);
    EXPECT_EQ(findSkill(44)->starCost, 1);
    EXPECT_EQ(findSkill(44)->candyPrice, 2);
    // Counts just the lines that name skill 21, so other messages from loading do not disturb the
    // result.
    int logged = 0;
    for (const std::string& line : lines)
        logged += line.find("skill 21 has") != std::string::npos;
    EXPECT_EQ(logged, 2) << "one line per cost";
}
