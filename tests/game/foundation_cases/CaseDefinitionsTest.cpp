// Loading and linking of case types, cases, piece definitions, puzzle sets, city maps and newspaper resources.
#include "tests/game/foundation_cases/CaseFixture.h"

#include "game/foundation/Case.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "tests/support/TestFiles.h"

using namespace cases_test;

namespace {

// The header has a single cell because columns are found by position. It takes row 0, so the first
// case is rows[1], which the test with cleared cells counts on.
SheetSpec caseSheet(const std::vector<CaseRowSpec>& specs)
{
    SheetSpec sheet{"case_def", {{"id"}}};
    for (const auto& s : specs)
        sheet.rows.push_back(caseRow(s));
    return sheet;
}

} // namespace

// Loads one case with known cells and checks its fields one by one. A column that moved in the
// loader shows up here as a wrong field.
TEST_F(CaseTest, CaseRowFillsEveryColumnAndCopiesItsCaseType)
{
    CaseRowSpec s;
    s.id = 6;
    // This is a row of the case type sheet, not a type id. In this sheet row 3 happens to hold id
    // 3, so the two agree; row 1, for instance, holds id 8.
    s.typeIndex = 3;
    // The empty parts between and after the semicolons are skipped, which leaves 10 and 11.
    s.unlocks = "10;;11;";
    s.newspapers = 2;
    s.reward = 200;
    s.cashInCap = 50;
    s.cityMapId = 2;
    s.lineupId = 2;
    s.roomSetId = 2;
    // Steps are pairs of minigame type and parameter: (0,1), (1,5), (2,2), (3,3). The types become
    // the sequence 0, 1, 2, 3 and the parameters become 1, 5, 2, 3, so both lists share one index.
    s.steps = {0, 1, 1, 5, 2, 2, 3, 3};
    load({caseTypeSheet(), caseSheet({s})});

    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->titleKey, "CASE_6_TITLE");
    EXPECT_EQ(c->caseTypeId, 3);
    EXPECT_EQ(c->caseTypeNameKey, "CAT_3");
    EXPECT_TRUE(c->caseTypeListed);
    EXPECT_EQ(c->caseTypeExtraText, "one");
    EXPECT_EQ(c->value5, 5);
    EXPECT_EQ(c->unlocks, (std::vector<int>{10, 11}));
    EXPECT_EQ(c->newspaperPrice, 2);
    EXPECT_EQ(c->baseReward, 200);
    EXPECT_EQ(c->cashInCap, 50);
    EXPECT_EQ(c->replayPrice, 20);
    EXPECT_EQ(c->policeBuybackPrice, 10);
    EXPECT_EQ(c->thiefBuybackPrice, 20);
    EXPECT_EQ(c->textFile, "Dialogues/case.csv");
    EXPECT_EQ(c->boardMoves, 12);
    EXPECT_EQ(c->puzzleSetId, 1);
    EXPECT_EQ(c->values16, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(c->cityMapFile, "Maps/city_demo");
    EXPECT_EQ(c->roomMapFile, "Maps/rooms_demo.tmx");
    EXPECT_EQ(c->intuitionValue, 8);
    EXPECT_EQ(c->value23, 120);
    EXPECT_EQ(c->bonusTargetA, 3);
    EXPECT_EQ(c->bonusTargetB, 2);
    EXPECT_EQ(c->bonusTargetC, 1);
    EXPECT_EQ(c->streetVehicleId, -1);
    EXPECT_EQ(c->getMinigameSequence(), (std::deque<int>{0, 1, 2, 3}));
    EXPECT_EQ(c->stepParams, (std::vector<int>{1, 5, 2, 3}));
    EXPECT_FALSE(c->unlocked);
    EXPECT_EQ(c->getDisplayNumber(), 1);
}

TEST_F(CaseTest, StepPairsRowsAndDuplicates)
{
    CaseRowSpec none;
    none.id = 2;                  // 28 cells: no steps
    CaseRowSpec odd;
    odd.id = 3;
    odd.steps = {0, 1, 2};       // the last step has no parameter cell
    CaseRowSpec duplicate;
    duplicate.id = 3;
    duplicate.reward = 999;
    load({caseTypeSheet(), caseSheet({none, odd, duplicate})});

    EXPECT_TRUE(Case::getCase(2)->getMinigameSequence().empty());
    EXPECT_TRUE(Case::getCase(2)->unlocked) << "case 2 is open before any profile";
    Case* three = Case::getCase(3);
    // The cells 0, 1, 2 make the pair (0,1) and a lone 2. The lone step is kept with the parameter
    // -1, so the two lists stay equally long.
    EXPECT_EQ(three->getMinigameSequence(), (std::deque<int>{0, 2}));
    EXPECT_EQ(three->stepParams, (std::vector<int>{1, -1}));
    EXPECT_EQ(three->baseReward, 100) << "the first row of an id wins";
    EXPECT_FALSE(three->unlocked);
    // Three rows but two ids: the repeated row for case 3 adds no entry.
    EXPECT_EQ(getCaseRegistry().size(), 2u);
}

TEST_F(CaseTest, ShortRowsAndBadCaseTypeIndexKeepDefaults)
{
    // One row stops after the title and one after the id. Both still become cases, and the fields
    // they do not reach keep their defaults.
    SheetSpec cases{"case_def", {{"id"}, {"7", "1", "CASE_7_TITLE"}, {"8"}}};
    CaseRowSpec badType;
    badType.id = 9;
    // Far past the last row of the case type sheet. The case is kept without a type instead of
    // being dropped.
    badType.typeIndex = 40;
    cases.rows.push_back(caseRow(badType));
    load({caseTypeSheet(), cases, pieceSheet()});

    Case* seven = Case::getCase(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->cashInCap, -1);
    EXPECT_EQ(seven->cityMapId, -1);
    EXPECT_EQ(seven->lineupId, -1);
    EXPECT_EQ(seven->streetVehicleId, -1);
    EXPECT_EQ(seven->caseTypeId, -1);
    EXPECT_EQ(seven->getCityMapDefinition(), nullptr);
    EXPECT_EQ(seven->getLineup(), nullptr);
    // Case 7 has no steps, and this number is the answer when there is no current minigame.
    EXPECT_EQ(seven->getCurrentMinigameType(), -333);
    EXPECT_NE(Case::getCase(8), nullptr);
    EXPECT_EQ(Case::getCase(9)->caseTypeId, -1);
    // Without a case type there is no display number either.
    EXPECT_EQ(Case::getCase(9)->getDisplayNumber(), -1);
    EXPECT_EQ(Case::getCase(9)->getPuzzleDefinitionAt(21)->kind, 21) << "linking still runs";
}

namespace {

// The fields of every case, one line each, for comparing two loads.
std::vector<std::string> describeCases()
{
    // Lines follow the order of the registry, so two loads can be compared index by index.
    // unlockNeeds comes from the other cases' unlock lists, so the comparison covers linking as
    // well as the reading of cells.
    std::vector<std::string> lines;
    auto list = [](const auto& values) {
        std::string text;
        // The semicolon after each value keeps lists apart that would otherwise read alike, such
        // as 1, 2 and 12.
        for (const auto& v : values)
            text += std::to_string(v) + ";";
        return text;
    };
    for (const auto& entry : getCaseRegistry()) {
        const Case& c = *entry.second;
        lines.push_back(std::to_string(c.id) + "|" + std::to_string(c.number) + "|" + c.titleKey + "|" + c.text3 + "|" +
                        std::to_string(c.caseTypeId) + "|" + std::to_string(c.value5) + "|" + list(c.unlocks) + "|" +
                        std::to_string(c.newspaperPrice) + "|" + std::to_string(c.baseReward) + "|" +
                        std::to_string(c.cashInCap) + "|" + std::to_string(c.replayPrice) + "|" + c.textFile + "|" +
                        std::to_string(c.boardMoves) + "|" + list(c.values16) + "|" + c.cityMapFile + "|" +
                        c.roomMapFile + "|" + std::to_string(c.value23) + "|" + std::to_string(c.streetVehicleId) +
                        "|" + list(c.getMinigameSequence()) + "|" + list(c.stepParams) + "|" +
                        std::to_string(c.unlockNeeds));
    }
    return lines;
}

} // namespace

// Saves the same sheets in two styles and expects equal cases, then empties two cells in the
// middle of a row. The second part fails if the reader counts cells instead of following their
// written index.
TEST_F(CaseTest, ASpreadsheetApplicationsSaveReadsTheSameCasesAndAClearedCellKeepsItsPlace)
{
    CaseRowSpec two;
    two.id = 2;
    two.unlocks = "3";
    two.reward = 50;
    two.steps = {1, -1, 2, 4};
    CaseRowSpec three;
    three.id = 3;
    three.steps = {0, 1, 1, 5, 2, 2, 3, 3}; // the widest row: case 2 ends in a padding cell
    CaseRowSpec four;
    four.id = 4;
    four.unlocks = "2;3";
    const std::vector<SheetSpec> sheets{caseTypeSheet(), caseSheet({two, three, four}), pieceSheet()};
    load(sheets);
    const std::vector<std::string> fromGenerator = describeCases();
    // Makes sure the later comparison is not between two empty lists.
    ASSERT_EQ(fromGenerator.size(), 3u);

    // Definitions load once per process. Without the reset the second load would do nothing and
    // the comparison would pass on the old cases. The descriptions are plain strings, so they
    // survive the reset.
    resetAll();
    const std::string saved = foundation_test::appWorkbookXml(sheets);
    det::test::writeFuzzSeed("fuzz_workbook", "cases_application_style", saved);
    setDefinitionsWorkbookText(saved);
    loadGameDefinitions();
    EXPECT_EQ(describeCases(), fromGenerator);
    EXPECT_EQ(Case::getCase(2)->getMinigameSequence(), (std::deque<int>{1, 2}));

    // The author clears case 2's fifth value and its replay price: the application leaves both cells out.
    std::vector<SheetSpec> cleared = sheets;
    // Sheet 1 is case_def and its row 1 is case 2. With index 5 empty, a filled cell at index 6 is
    // written with ss:Index 7, since that attribute counts from 1. Ignoring it would move the rest
    // of the row one column to the left.
    cleared[1].rows[1][5] = "";
    cleared[1].rows[1][10] = "";
    resetAll();
    const std::string savedCleared = foundation_test::appWorkbookXml(cleared);
    det::test::writeFuzzSeed("fuzz_workbook", "cases_cleared_cells", savedCleared);
    setDefinitionsWorkbookText(savedCleared);
    loadGameDefinitions();
    Case* c = Case::getCase(2);
    ASSERT_NE(c, nullptr);
    // An empty cell does not give the same result everywhere: this field falls back to -1, the
    // replay price to 0.
    EXPECT_EQ(c->value5, -1);
    EXPECT_EQ(c->replayPrice, 0);
    EXPECT_EQ(c->unlocks, std::vector<int>{3});
    EXPECT_EQ(c->baseReward, 50);
    EXPECT_EQ(c->textFile, "Dialogues/case.csv");
    EXPECT_EQ(c->getMinigameSequence(), (std::deque<int>{1, 2}));
    // The steps stand at the end of the row, behind both gaps, so they show that the columns did
    // not move.
    EXPECT_EQ(c->stepParams, (std::vector<int>{-1, 4}));
    std::vector<std::string> others = describeCases();
    // Entries 1 and 2 are cases 3 and 4, whose rows were not touched. Entry 0 is left out because
    // case 2 differs on purpose.
    EXPECT_EQ(others[1], fromGenerator[1]);
    EXPECT_EQ(others[2], fromGenerator[2]);
}

// unlockNeeds counts how often a case's id stands in the unlock lists of other cases. Entries are
// counted, not cases, so an id listed twice by one case counts twice.
TEST_F(CaseTest, UnlockNeedsCountOtherCasesEntries)
{
    CaseRowSpec a;
    a.id = 3;
    a.unlocks = "4;4;0;-5;3";    // 4 twice; 0 and negatives count nothing; its own id does not count
    CaseRowSpec b;
    b.id = 4;
    b.unlocks = "3;5";
    CaseRowSpec c;
    c.id = 5;
    load({caseTypeSheet(), caseSheet({a, b, c})});

    // Case 3 is named by case 4 and by itself, and only the first counts. Case 4 is named twice by
    // case 3, which gives 2, and case 5 once by case 4.
    EXPECT_EQ(Case::getCase(3)->unlockNeeds, 1);
    EXPECT_EQ(Case::getCase(4)->unlockNeeds, 2);
    EXPECT_EQ(Case::getCase(5)->unlockNeeds, 1);
}

TEST_F(CaseTest, EmptyOrMissingWorkbookGivesEmptyRegistries)
{
    // The inputs are no text, a root without sheets, text that is not XML and a root that is not
    // closed. Each must leave the registries empty, and the lookups and totals must still answer.
    for (const char* text : {"", "<Workbook/>", "not xml at all <", "<Workbook><Worksheet ss:Name=\"case_def\"/>"}) {
        // Needed in each round, because a load that has already run would skip the next text.
        resetAll();
        setDefinitionsWorkbookText(text);
        loadGameDefinitions();
        EXPECT_TRUE(getCaseRegistry().empty()) << text;
        EXPECT_TRUE(getCaseTypes().empty());
        EXPECT_EQ(getPuzzleDefinition(1), nullptr);
        EXPECT_EQ(findCaseType(3), nullptr);
        EXPECT_EQ(findCityMapDefinition(1), nullptr);
        EXPECT_TRUE(listCaseTypesWithCases().empty());
        EXPECT_FALSE(isCaseSixSolved());
        EXPECT_EQ(getBonusFollowUpState(10), 1);
        resetAllCaseProgress();
        updateTotalStars();
        EXPECT_EQ(getTotalStars(), 0);
    }
}

TEST_F(CaseTest, LoadsOncePerProcess)
{
    CaseRowSpec a;
    a.id = 3;
    load({caseTypeSheet(), caseSheet({a})});
    // The new workbook has one more case, but there is no resetAll before the load, so the
    // registry stays as it was.
    setDefinitionsWorkbookText(foundation_test::workbookXml({caseTypeSheet(), caseSheet({a, CaseRowSpec{}})}));
    loadGameDefinitions();
    EXPECT_EQ(getCaseRegistry().size(), 1u);
}

TEST_F(CaseTest, PieceDefinitionsAndCaseCopies)
{
    SheetSpec pieces = pieceSheet();
    pieces.rows.push_back(pieceRow(1, 99, 1, "9"));   // a second row of kind 1 is dropped
    // Row 1 is kind 1, so its next kind becomes 7. The same link appears again below as the first
    // chain.
    pieces.rows[1][8] = "7.9";                         // next kind read as a float and truncated
    CaseRowSpec a;
    a.id = 3;
    CaseRowSpec b;
    b.id = 4;
    b.puzzleSet = 9;                                     // no such set
    load({caseTypeSheet(), caseSheet({a, b}), pieces, puzzleSetSheet()});

    PuzzleDefinition* global = getPuzzleDefinition(1);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->rewardKind, 7);
    EXPECT_EQ(global->imageName, "puzzle_ico_gui_1.png");
    EXPECT_EQ(global->note, "note.plist");
    EXPECT_EQ(global->connectableKinds, (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(global->cashInRate, 0.5f);
    // The shared definition has no spawn weight. Weights come from the puzzle set of a case and
    // are written into that case's copies only.
    EXPECT_EQ(global->spawnWeight, 0.0f);

    Case* three = Case::getCase(3);
    PuzzleDefinition* own = three->findPuzzleDefinition(1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, global) << "each case has its own copy";
    EXPECT_EQ(own->spawnWeight, 20.0f);
    EXPECT_EQ(three->findPuzzleDefinition(6)->spawnWeight, 3.0f) << "the first entry of a kind in the set";
    EXPECT_EQ(three->findPuzzleDefinition(14)->spawnWeight, 0.0f);
    // Changes the copy and then counts the shared list, which must still hold its single kind.
    own->addConnectableKind(5);
    EXPECT_EQ(global->connectableKinds.size(), 1u) << "the copy owns its list";
    // Positions count from 1. All 21 kinds are defined here, so position and kind agree; 0 and 22
    // lie outside and give null.
    EXPECT_EQ(three->getPuzzleDefinitionAt(1), own);
    EXPECT_EQ(three->getPuzzleDefinitionAt(21)->kind, 21);
    EXPECT_EQ(three->getPuzzleDefinitionAt(22), nullptr);
    EXPECT_EQ(three->getPuzzleDefinitionAt(0), nullptr);
    EXPECT_EQ(three->copyPuzzleDefinitions().size(), 21u);
    EXPECT_EQ(Case::getCase(4)->findPuzzleDefinition(1)->spawnWeight, 0.0f) << "missing set keeps defaults";

    // Chains in the order of their first kind: 1-7, 2-8, 3-9, 4-10, 5-13, then 14 alone.
    const auto& chains = three->getPieceChains();
    // Kinds 7 to 10 and 13 are reached from an earlier kind, so they do not start a chain of their
    // own. Five pairs and one single make six.
    ASSERT_EQ(chains.size(), 6u);
    EXPECT_EQ(chains[0].size(), 2u);
    EXPECT_EQ(chains[0][1]->kind, 7);
    EXPECT_EQ(chains[4][1]->kind, 13);
    EXPECT_EQ(chains[5].size(), 1u);
    EXPECT_EQ(chains[5][0]->kind, 14);
}

// Piece rows may leave out kinds, point to kinds that do not exist or point back at each other.
// Linking has to end in each case and still copy the kinds that are defined.
TEST_F(CaseTest, GapsAndCyclesInPieceKindsNeverBreakLinking)
{
    SheetSpec pieces{"puzzle_def", {{"kind"}}};
    pieces.rows.push_back(pieceRow(1, 2, 1, "0.5"));
    pieces.rows.push_back(pieceRow(2, 1, 1, "0.5"));    // 1 -> 2 -> 1: a cycle
    pieces.rows.push_back(pieceRow(4, 9, 1, "0.5"));    // kind 3 missing; 9 not defined
    pieces.rows.push_back({"5"});                         // a short row: defaults
    CaseRowSpec a;
    a.id = 3;
    load({caseTypeSheet(), caseSheet({a}), pieces});

    Case* c = Case::getCase(3);
    EXPECT_EQ(c->findPuzzleDefinition(3), nullptr);
    ASSERT_NE(c->findPuzzleDefinition(4), nullptr);
    const PuzzleDefinition* shortRow = getPuzzleDefinition(5);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->minChainLength, -1);
    EXPECT_EQ(shortRow->factor, 1.0f);
    EXPECT_EQ(shortRow->level, -1);
    EXPECT_EQ(c->copyPuzzleDefinitions().size(), 4u) << "every defined kind is copied despite the gap";
    // The defined kinds are 1, 2, 4 and 5, so position 3 holds kind 4. With a gap, a position must
    // not be taken for a kind.
    EXPECT_EQ(c->getPuzzleDefinitionAt(3)->kind, 4);
    const auto& chains = c->getPieceChains();
    // The chains are 1-2, 4 and 5. Kind 2 points back to 1, which is already in the chain, and
    // kind 4 points to 9, which has no definition.
    ASSERT_EQ(chains.size(), 3u);
    EXPECT_EQ(chains[0].size(), 2u) << "the cycle stops at the first repeated kind";
    EXPECT_EQ(chains[1].size(), 1u) << "an undefined next kind ends the chain";
    EXPECT_EQ(chains[1][0]->kind, 4);
    EXPECT_EQ(chains[2][0]->kind, 5);

    useProfile().setCashIn(true);
    c->setResource(3, 10);
    c->setResource(1, 4);
    // Four pieces of kind 1 at a rate of 0.5 make 2. The ten pieces of kind 3 have no definition
    // and so no rate.
    EXPECT_EQ(c->computeCashIn(1), 2u) << "missing kinds pay nothing";
}

TEST_F(CaseTest, CityMapsHintsAndPlaceholder)
{
    // Rows with the same id add hints to one map. Index 3 holds the kind of hint, 1 for a
    // condition and 2 for a count, and index 10 tells whether it is owned from the start.
    SheetSpec map{"map", {{"id"},
                          {"1", "", "501", "1", "2", "", "3", "", "2", "3", "0"},
                          {"1", "", "19", "2", "0", "", "4", "", "1", "3", "1"},
                          {"1", "", "502", "2", "0", "", "2", "", "1", "3", "0"},
                          {"2", "x"},                       // creates the map, adds no hint
                          {"3", "", "7"}}};                 // short: kind stays 1
    CaseRowSpec a;
    a.id = 4;
    a.cityMapId = 1;
    CaseRowSpec b;
    b.id = 5;
    b.cityMapId = 12;
    load({caseTypeSheet(), caseSheet({a, b}), map});

    CityMapDefinition* one = findCityMapDefinition(1);
    ASSERT_NE(one, nullptr);
    auto hints = one->getHints();
    // Map 1 has three rows, and the placeholder after its first count hint makes the fourth entry.
    ASSERT_EQ(hints.size(), 4u);
    EXPECT_EQ(hints[0]->featureId, 501);
    EXPECT_EQ(hints[0]->conditionType, 2);
    EXPECT_EQ(hints[0]->distance, 3);
    EXPECT_EQ(hints[0]->price, 2);
    EXPECT_EQ(hints[0]->priceResource, 3);
    EXPECT_FALSE(hints[0]->owned);
    EXPECT_TRUE(hints[1]->owned);
    EXPECT_EQ(hints[2]->kind, HintKindPlaceholder) << "a placeholder follows the first count hint only";
    EXPECT_EQ(hints[2]->distance, -1);
    EXPECT_TRUE(hints[2]->owned && hints[2]->boughtThisRun);
    EXPECT_EQ(hints[3]->kind, HintKindCount);
    // The placeholder takes an index too, so the hint of the third row has index 3 and not 2.
    for (size_t i = 0; i < hints.size(); ++i)
        EXPECT_EQ(hints[i]->index, static_cast<int>(i));
    ASSERT_NE(findCityMapDefinition(2), nullptr);
    EXPECT_EQ(findCityMapDefinition(2)->getHintCount(), 0);
    EXPECT_EQ(findCityMapDefinition(3)->getHints()[0]->kind, HintKindCondition);
    // The case points to the shared map definition and has no copy, unlike its piece definitions.
    // An unknown map id gives null.
    EXPECT_EQ(Case::getCase(4)->getCityMapDefinition(), one);
    EXPECT_EQ(Case::getCase(5)->getCityMapDefinition(), nullptr);
}

TEST_F(CaseTest, NewsCaseResourcesFillOnlyAbsentCounters)
{
    // The ten columns after the id stand for resources 1, 2, 3, 4, 5, 7, 8, 9, 10 and 13, so from
    // the sixth on, column and resource id differ. The second row for case 60 finds each counter
    // already filled and changes nothing, and the row for 999 has no case to go to.
    SheetSpec news{"news_case_resources", {{"id"},
                                           {"60", "1", "0", "10", "0", "0", "2", "6", "0", "0", "1"},
                                           {"60", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"},
                                           {"999", "5"},
                                           {"61", "0", "4"}}};
    CaseRowSpec a;
    a.id = 60;
    CaseRowSpec b;
    b.id = 61;
    load({caseTypeSheet(), caseSheet({a, b}), news});

    Case* c = Case::getCase(60);
    EXPECT_EQ(c->newsStartResources,
              (std::map<int, int>{{1, 1}, {2, 0}, {3, 10}, {4, 0}, {5, 0}, {7, 2}, {8, 6}, {9, 0}, {10, 0}, {13, 1}}));
    // A written 0 is stored, while a cell past the end of the row leaves no entry at all.
    EXPECT_EQ(Case::getCase(61)->newsStartResources, (std::map<int, int>{{1, 0}, {2, 4}}));

    // Created before the resources are applied, so that it sees the events. Counters with amount 0
    // raise none, which leaves five of the ten.
    ResourceEventProbe probe;
    c->applyNewsStartResources();
    EXPECT_EQ(probe.counters, (std::vector<int>{1, 3, 7, 8, 13})) << "amounts above 0, in id order";
    EXPECT_EQ(c->getResource(3), 10);
}

// A case names its type by row while lookups use the id, so the sheet keeps the two different on
// most rows.
TEST_F(CaseTest, CaseTypesAreRowsAndListingSkipsRowZero)
{
    auto make = [](int id, int typeIndex) {
        CaseRowSpec s;
        s.id = id;
        s.typeIndex = typeIndex;
        return s;
    };
    // Rows: 0 -> id 0, 1 -> id 8, 2 -> id 2 (unlisted), 3 -> id 3, 4 -> id 4, 5 -> id 1.
    load({caseTypeSheet(), caseSheet({make(2, 0), make(3, 3), make(10, 4), make(90, 1), make(60, 2)})});

    std::vector<int> listed;
    for (const CaseTypeDefinition* type : listCaseTypesWithCases())
        listed.push_back(type->id);
    // Row order would give 8, 3, 4, but row 1 goes to the end. Case 2 uses row 0, which the
    // listing leaves out even though it has a case.
    EXPECT_EQ(listed, (std::vector<int>{3, 4, 8})) << "type 1 has no cases, 2 is unlisted, row 1 last";
    ASSERT_NE(findCaseType(4), nullptr);
    EXPECT_EQ(findCaseType(4)->nameKey, "CAT_4");
    EXPECT_EQ(findCaseType(77), nullptr);
    // Case 10 names row 4, so it gets the extra text of that row.
    EXPECT_EQ(Case::getCase(10)->getCaseType().extraText, "two");
}
