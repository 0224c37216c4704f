// Abilities and tools: the "abilities" worksheet with its action blocks and costs, using an ability with its
// events, the target hand-over, the player's counters and the "AbilitiesList" save element.
#include "tests/game/rules_tasks/RulesFixture.h"

#include "engine/core/CCObject.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/TunableValues.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "tests/game/foundation/WorkbookFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using namespace rules_test;

namespace {

// An action whose answers the test sets, counting what the ability asks of it.
class ProbeAction : public Action {
public:
    // With picks set, the action looks like one that wants two targets. Otherwise its pick count
    // is -1, as for an action that needs none.
    explicit ProbeAction(bool executable = true, bool picks = false)
        : executable(executable)
    {
        typeId = 999;
        interactive = picks;
        pickCount = picks ? 2 : -1;
    }
    bool canExecute() override { return executable; }
    // Stores the bare pointer without taking a reference, so targets must live as long as the
    // checks that read the list.
    void setPickedTarget(engine::CCObject* target) override { picked.push_back(target); }
    void beginPicking() override { ++picking; }
    void cancelTargets() override { ++cancelled; }
    bool needsGuiRefresh() override { return refresh; }
    // Finishes at once, so that starting it needs no clock.
    void execute() override { finished = true; }

    bool executable;
    bool refresh = false;
    int picking = 0;
    int cancelled = 0;
    std::vector<engine::CCObject*> picked;
};

// Cells 1 to 10 of an ability row, then whatever follows.
RowSpec abilityRow(int id, int kind, std::vector<CellSpec> rest, int visible = 1)
{
    const std::string name = "ABILITY_" + std::to_string(id) + "_NAME";
    const std::string description = "ABILITY_" + std::to_string(id) + "_DESC";
    const std::string icon = "ability_" + std::to_string(id) + ".png";
    // The ten leading cells. For id 101 the fourth is the sort order 1101, the fifth the price 10
    // and the sixth the currency. Ten is also the least a row needs to be read.
    RowSpec row{id, kind, 0, id + 1000, 10, 2, visible, name.c_str(), description.c_str(), icon.c_str()};
    // What is passed as rest starts at cell 11, where the first action block begins.
    row.insert(row.end(), rest.begin(), rest.end());
    return row;
}

CellSpec indexed(const char* text)
{
    // The index places the cell in column 23 however many blocks precede it. Ten leading cells and
    // three blocks of four fill 22 columns, so 23 is where the costs begin.
    return CellSpec(text, "ss:Index=\"23\"");
}

// Abilities live in a static registry, filled either from a worksheet text through load() or by
// hand through make(). The registry, the workbook and the source of the tool bonus are all global,
// so both ends of a test put them back; otherwise one test's abilities would turn up in the next.
class AbilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ability::clearRegistry();
        TunableValues::reset();
        // After the reset of the tunable values this 3 is the whole tool limit the tests see: a
        // stock set to 7 is held at 3.
        setToolQuantityBonusSource([] { return 3; });
    }
    void TearDown() override
    {
        Ability::clearRegistry();
        // Takes the test's function out again, so that later tests do not get its bonus.
        setToolQuantityBonusSource(nullptr);
        resetDefinitionsWorkbook();
    }
    void load(const std::vector<RowSpec>& rows)
    {
        // The text has to be in place first, because loadDefinitions() reads the current workbook.
        setDefinitionsWorkbookText(sheetXml("abilities", rows));
        Ability::loadDefinitions();
    }
    Ability* make(int id, int kind)
    {
        // The 2 is the minigame type, which comes back in the tool event "80 104/2". The final
        // false means the ability is not always visible.
        Ability* ability = new Ability(id, kind, 2, false);
        Ability::registerAbility(ability);
        return ability;
    }
};

TEST_F(AbilityTest, RowsGiveTheirActionBlocksAndCosts)
{
    // A block is four cells: the action type, a second cell, and two parameters. The cost cell
    // after the blocks either gives the uses per minigame directly, or holds -1 and is followed by
    // pairs of resource and amount.
    load({abilityRow(20, 1, {2, 0, -1, -1, indexed("3")}),                       // one block, uses per minigame
          abilityRow(58, 1, {43, 0, -1, -1, indexed("-1"), 2, 5, 7, 1}),         // one block, resource costs
          abilityRow(101, 3, {1, 0, 3, -1}),                                      // no cost cell
          abilityRow(217, 1, {117, 0, -1, -1, 116, 0, -1, -1, 40, 0, -1, -1, 4}),  // three blocks, then the cost
          abilityRow(30, 1, {1, 0, 2, -1, CellSpec("9", "ss:Index=\"15\" ss:Formula=\"=A1\""),
                             CellSpec("9", "ss:Formula=\"=A2\""), 2}),          // formulas before the cost
          abilityRow(31, 1, {1, 0, 2, -1, CellSpec("9", "ss:Index=\"15\" ss:Formula=\"=A1\"")}),
          abilityRow(32, 3, {16, 0, 1, -1}),                                      // an id that makes nothing
          abilityRow(33, 1, {1, 0, 2, -1, indexed("-1"), 4, 6, 8}),              // a cost without its amount
          abilityRow(34, 3, {3, 0, -1, -1, 5, 0}),                                // a block cut short
          abilityRow(35, 3, {}),
          abilityRow(36, 3, {30, 0, 50, -1, 36, 0, 104, 2, 30, 0, -1, 7})});  // parameters as given

    const Ability* uses = Ability::findById(20);
    ASSERT_NE(uses, nullptr);
    EXPECT_EQ(uses->getActionCount(), 1);
    EXPECT_EQ(uses->getAction(0)->getTypeId(), 2);
    EXPECT_TRUE(uses->isInteractive());  // its first parameter is -1
    EXPECT_EQ(uses->getPickCount(), 2);
    // The cell in column 23 is 3 and not -1, so it is the number of uses and no resource costs are
    // read.
    EXPECT_EQ(uses->usesPerMinigame, 3);
    EXPECT_TRUE(uses->getResourceCosts().empty());

    const Ability* costs = Ability::findById(58);
    EXPECT_EQ(costs->usesPerMinigame, -1);
    // Here the cost cell is -1, so the uses stay unlimited at -1 and the cells after it are read
    // in pairs: 2, 5 and 7, 1.
    EXPECT_EQ(costs->getResourceCosts(), (std::vector<std::pair<int, int>>{{2, 5}, {7, 1}}));

    const Ability* tool = Ability::findById(101);
    EXPECT_EQ(tool->getActionCount(), 1);
    EXPECT_FALSE(tool->isInteractive());  // the piece level is given
    EXPECT_EQ(tool->getPickCount(), -1);
    EXPECT_EQ(tool->usesPerMinigame, -1);
    EXPECT_TRUE(tool->getResourceCosts().empty());

    const Ability* three = Ability::findById(217);
    ASSERT_EQ(three->getActionCount(), 3);
    EXPECT_EQ(three->getAction(2)->getTypeId(), 40);
    // Three full blocks end at cell 22, so the plain 4 that follows lies in the cost column
    // without an index.
    EXPECT_EQ(three->usesPerMinigame, 4);

    EXPECT_EQ(Ability::findById(30)->getActionCount(), 1);
    // The formula cells in columns 15 and 16 are passed over, and the first plain cell after them,
    // the 2, is taken as the cost.
    EXPECT_EQ(Ability::findById(30)->usesPerMinigame, 2);
    // With nothing but a formula after its block, the row counts as having no cost cell.
    EXPECT_EQ(Ability::findById(31)->usesPerMinigame, -1);
    EXPECT_TRUE(Ability::findById(31)->getResourceCosts().empty());

    const Ability* empty = Ability::findById(32);
    EXPECT_EQ(empty->getActionCount(), 1);
    // A block whose type makes no action still keeps its place as a null entry. Code that walks
    // the actions has to test for null.
    EXPECT_EQ(empty->getAction(0), nullptr);
    EXPECT_FALSE(empty->isInteractive());
    // The null entry does not block use.
    EXPECT_TRUE(empty->canUse());

    // After -1 come 4, 6 and 8. The first two make a pair, and the 8, which has no amount, is
    // dropped.
    EXPECT_EQ(Ability::findById(33)->getResourceCosts(), (std::vector<std::pair<int, int>>{{4, 6}}));
    // The second block has two of its four cells, so it is left out and the first one stands
    // alone.
    EXPECT_EQ(Ability::findById(34)->getActionCount(), 1);
    EXPECT_EQ(Ability::findById(35)->getActionCount(), 0);
    EXPECT_FALSE(Ability::findById(35)->isInteractive());

    // One parameter, two, or a -1 followed by a second one: both are passed, in order.
    const Ability* parameters = Ability::findById(36);
    ASSERT_EQ(parameters->getActionCount(), 3);
    auto* money = dynamic_cast<IntParamAction*>(parameters->getAction(0));
    auto* tools = dynamic_cast<TwoIntParamAction*>(parameters->getAction(1));
    auto* picked = dynamic_cast<IntParamAction*>(parameters->getAction(2));
    ASSERT_TRUE(money && tools && picked);
    EXPECT_EQ(money->getValue(), 50);
    EXPECT_EQ(tools->getFirst(), 104);
    EXPECT_EQ(tools->getSecond(), 2);
    // The parameters -1 and 7 are passed in turn, and the second overwrites the first.
    EXPECT_EQ(picked->getValue(), 7);  // a one-parameter class keeps the last

    EXPECT_EQ(tool->getName(), "ABILITY_101_NAME");
    EXPECT_EQ(tool->getDescription(), "ABILITY_101_DESC");
    EXPECT_EQ(tool->getIconName(), "ability_101.png");
    EXPECT_EQ(tool->getSortOrder(), 1101);
    EXPECT_EQ(tool->getPrice(), 10);
    EXPECT_EQ(tool->getCurrency(), kCurrencyCandy);
    EXPECT_EQ(tool->getSubgroupId(), 0);
    // Five rows have kind 3: 101, 32, 34, 35 and 36.
    EXPECT_EQ(Ability::listTools().size(), 5u);
}

TEST_F(AbilityTest, ShortRowsAreSkippedAndTheFirstRowOfAnIdWins)
{
    // Four cases in one sheet: a row with nine cells, one too few; a repeated id; an ordinary row;
    // and an empty first cell, after which nothing more is read. That leaves 40 and 42.
    load({abilityRow(40, 1, {}, 0),
          {41, 1, 0, 1, 0, 1, 1, "ABILITY_41_NAME", "ABILITY_41_DESC"},  // nine cells
          abilityRow(40, 3, {}, 1),
          abilityRow(42, 3, {}, 1),
          {CellSpec("")},                                               // a first cell without text ends it
          abilityRow(43, 3, {})});
    EXPECT_EQ(Ability::getRegistry().size(), 2u);
    EXPECT_EQ(Ability::findById(41), nullptr);
    // Kind 1 and hidden come from the first row for 40; the later row would have made it kind 3
    // and visible.
    EXPECT_EQ(Ability::findById(40)->getKind(), 1);
    EXPECT_FALSE(Ability::findById(40)->isVisible());
    EXPECT_TRUE(Ability::findById(42)->isAlwaysVisible());
    EXPECT_EQ(Ability::findById(43), nullptr);
}

// Every ability's definition, one line each, for comparing two loads.
std::vector<std::string> describeAbilities()
{
    std::vector<std::string> lines;
    for (const auto& entry : Ability::getRegistry()) {
        const Ability& a = *entry.second;
        // The order of the fields matters: the spreadsheet test finds the price by counting to the
        // fifth one.
        std::string line = std::to_string(a.getId()) + "|" + std::to_string(a.getKind()) + "|" +
                           std::to_string(a.getMinigameType()) + "|" + std::to_string(a.getSortOrder()) + "|" +
                           std::to_string(a.getPrice()) + "|" + std::to_string(a.getCurrency()) + "|" +
                           std::to_string(a.isAlwaysVisible()) + "|" + a.getNameKey() + "|" + a.getIconName() + "|" +
                           std::to_string(a.isInteractive()) + "|" + std::to_string(a.getPickCount()) + "|" +
                           std::to_string(a.usesPerMinigame) + "|";
        // A null action is written as -1, so an empty place still shows when two loads are
        // compared.
        for (int i = 0; i < a.getActionCount(); ++i)
            line += std::to_string(a.getAction(i) ? a.getAction(i)->getTypeId() : -1) + ";";
        for (const auto& cost : a.getResourceCosts())
            line += "|" + std::to_string(cost.first) + "x" + std::to_string(cost.second);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(AbilityTest, TheContentsAbilitiesReadTheSameFromASpreadsheetApplicationsSave)
{
    const std::string content = det::test::readFile(det::test::sourceDir() + "/content/configs.xml");
    setDefinitionsWorkbookText(content);
    Ability::loadDefinitions();
    const std::vector<std::string> fromGenerator = describeAbilities();
    // Guards the comparisons below, which would also hold for two empty lists.
    ASSERT_GT(fromGenerator.size(), 10u);

    // Written back by the application: indexed cost cells, padding, rich-text keys, noted ids. A cleared
    // price moves no other cell of its row.
    std::vector<foundation_test::SheetSpec> sheets = foundation_test::sheetsOf(content);
    // The registry must be emptied before the second load, or the abilities of the first would
    // still be there to be compared with themselves.
    Ability::clearRegistry();
    setDefinitionsWorkbookText(foundation_test::appWorkbookXml(sheets));
    Ability::loadDefinitions();
    EXPECT_EQ(describeAbilities(), fromGenerator);

    auto abilities = std::find_if(sheets.begin(), sheets.end(), [](const auto& s) { return s.name == "abilities"; });
    ASSERT_NE(abilities, sheets.end());
    // The search starts after the header row and wants a price other than 0, because clearing a
    // price of 0 would change nothing.
    auto priced = std::find_if(abilities->rows.begin() + 1, abilities->rows.end(),
                               [](const auto& row) { return row.size() > 4 && std::atoi(row[4].c_str()) != 0; });
    ASSERT_NE(priced, abilities->rows.end());
    // The id is kept to find the matching line in the expected list.
    const int cleared = std::atoi((*priced)[0].c_str());
    (*priced)[4] = "";
    Ability::clearRegistry();
    setDefinitionsWorkbookText(foundation_test::appWorkbookXml(sheets));
    Ability::loadDefinitions();
    // Only the price (the fifth field) of that ability changes: to 0.
    std::vector<std::string> expected = fromGenerator;
    for (std::string& line : expected) {
        // The bar is part of the comparison, so that id 10 does not also match a line starting
        // with 104.
        if (line.compare(0, std::to_string(cleared).size() + 1, std::to_string(cleared) + "|") != 0)
            continue;
        // Four steps past a bar lead to the fifth field. In "58|1|2|1058|10|" start goes to 3, 5,
        // 7 and 12, and the two characters from 12 to the next bar are replaced by 0.
        size_t start = 0;
        for (int field = 0; field < 4; ++field)
            start = line.find('|', start) + 1;
        line.replace(start, line.find('|', start) - start, "0");
    }
    // Makes sure the expected list really differs, so that the last check proves the cleared price
    // was read.
    EXPECT_NE(expected, fromGenerator);
    EXPECT_EQ(describeAbilities(), expected);
}

// Listens to the tool achievements and "Ability Used" with their payloads.
class UseRecorder : public MinigameEventListener {
public:
    // Subscribes on construction, so a recorder hears what is posted from then on.
    UseRecorder() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        // Each line starts with the event id, and a payload adds to it only if it has the type
        // asked for. The same method so yields "81", "82 104", "80 104/2" and "29 ability 104".
        std::string line = std::to_string(event->getId());
        if (auto* number = event->payloadAs<EventData<int>>())
            line += " " + std::to_string(number->getValue());
        if (auto* pair = event->payloadAs<EventData<AchievementIntIntStruct*>>())
            line += " " + std::to_string(pair->getValue()->abilityId) + "/" +
                    std::to_string(pair->getValue()->minigameType);
        if (auto* ability = event->payloadAs<EventData<Ability*>>())
            line += " ability " + std::to_string(ability->getValue()->getId());
        lines.push_back(line);
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : {kAchievementToolUsed, kAchievementToolUsedOfType,
                                   kAchievementToolUsedOfTypeInMinigame, kEventAbilityUsed})
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<std::string> lines;
};

TEST_F(AbilityTest, UseStartsEveryActionBetweenTheToolEventsAndAbilityUsed)
{
    Ability* tool = make(104, kAbilityTool);
    auto* first = new ProbeAction();
    auto* second = new ProbeAction();
    tool->addAction(first);
    // The gap must be stepped over without keeping the second action from starting.
    tool->addAction(nullptr);
    tool->addAction(second);
    UseRecorder recorder;
    EXPECT_TRUE(tool->use());
    EXPECT_TRUE(first->isStarted());
    EXPECT_TRUE(second->isStarted());
    // The order is part of the check: the three tool events come first and the general one last.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"81", "82 104", "80 104/2", "29 ability 104"}));

    Ability* skill = make(110, kAbilitySkill);
    recorder.lines.clear();
    EXPECT_TRUE(skill->use());  // no actions: usable
    // A skill posts none of the three tool events, just the general one.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"29 ability 110"}));

    // One action that cannot run stops the whole use: no events, nothing started.
    Ability* blocked = make(105, kAbilityTool);
    auto* ready = new ProbeAction();
    blocked->addAction(ready);
    // The action that cannot run stands second on purpose. The first must stay unstarted, which
    // shows that every action is asked before one is started.
    blocked->addAction(new ProbeAction(false));
    recorder.lines.clear();
    EXPECT_FALSE(blocked->canUse());
    EXPECT_FALSE(blocked->use());
    EXPECT_FALSE(ready->isStarted());
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(AbilityTest, TargetsGoToTheFirstActionAndPickingReachesEveryAction)
{
    Ability* ability = make(2, kAbilitySkill);
    auto* first = new ProbeAction(true, true);
    auto* second = new ProbeAction();
    ability->addAction(first);
    ability->addAction(nullptr);
    ability->addAction(second);
    // Adding actions does not by itself settle whether the ability wants targets; this call takes
    // the answer and the pick count from the first action.
    ability->copyTargetingFromFirstAction();
    EXPECT_TRUE(ability->isInteractive());
    EXPECT_EQ(ability->getPickCount(), 2);

    // Objects on the stack will do, since the probes keep bare pointers and take no references.
    engine::CCObject a, b;
    ability->passPickedTargets({&a, &b});
    EXPECT_EQ(first->picked, (std::vector<engine::CCObject*>{&a, &b}));
    EXPECT_TRUE(second->picked.empty());
    ability->beginPicking();
    ability->cancelTargets();
    // One call each for the two probes, with the null between them skipped.
    EXPECT_EQ(first->picking + second->picking, 2);
    EXPECT_EQ(first->cancelled + second->cancelled, 2);
    EXPECT_FALSE(ability->needsGuiRefresh());
    // A single action that wants a refresh is enough for the whole ability.
    second->refresh = true;
    EXPECT_TRUE(ability->needsGuiRefresh());

    Ability* withoutFirst = make(3, kAbilitySkill);
    withoutFirst->addAction(nullptr);
    auto* late = new ProbeAction(true, true);
    withoutFirst->addAction(late);
    // The first place is null, so there is nothing to copy. The search does not move on to the
    // later action, although that one is interactive, and targets passed in do not reach it
    // either.
    withoutFirst->copyTargetingFromFirstAction();
    EXPECT_FALSE(withoutFirst->isInteractive());
    withoutFirst->passPickedTargets({&a});
    EXPECT_TRUE(late->picked.empty());
    // The list has two places; an index beyond them gives null.
    EXPECT_EQ(withoutFirst->getAction(5), nullptr);
}

TEST_F(AbilityTest, CountersStocksAndNames)
{
    Ability* tool = make(104, kAbilityTool);
    Ability* skill = make(110, kAbilitySkill);
    tool->setQuantity(7);
    EXPECT_EQ(tool->getQuantity(), 3);  // the tool limit
    tool->bonusUses = 2;
    tool->useCount = 1;
    skill->bonusUses = 2;
    skill->countUse();
    skill->countUse();
    EXPECT_EQ(skill->useCount, 2);
    // Clears the bonus uses of tools but leaves those of skills, and does not touch the use
    // counters.
    Ability::clearBonusUses();
    EXPECT_EQ(tool->bonusUses, 0);
    EXPECT_EQ(tool->useCount, 1);
    EXPECT_EQ(skill->bonusUses, 2);
    skill->resetUseCount();
    EXPECT_EQ(skill->useCount, 0);

    tool->purchased = true;
    tool->visible = true;
    // Puts stock, purchase and visibility back to their starting state.
    Ability::resetAll();
    EXPECT_EQ(tool->getQuantity(), 0);
    EXPECT_FALSE(tool->purchased);
    EXPECT_FALSE(tool->isVisible());

    // The name is the part between the first underscore and the next one, or the end if there is
    // none. "A__B" has nothing between the two and gives an empty name; a key without an
    // underscore is used whole.
    const std::pair<const char*, const char*> names[] = {
        {"ABILITY_104_NAME", "104"}, {"TOOL_HAMMER", "HAMMER"}, {"HAMMER", "HAMMER"}, {"A__B", ""}, {"_X_", "X"}};
    for (const auto& n : names) {
        tool->nameKey = n.first;
        EXPECT_EQ(tool->getAnalyticsName(), n.second) << n.first;
    }
}

TEST_F(AbilityTest, AbilitiesListKeepsThePlayersPart)
{
    Ability* tool = make(104, kAbilityTool);
    // The last argument makes this one always visible, which the save and the load both have to
    // respect.
    Ability* always = new Ability(108, kAbilityTool, 0, true);
    Ability::registerAbility(always);
    tool->setQuantity(2);
    tool->purchased = true;
    tool->visible = true;
    tool->bonusUses = 4;
    always->setSeen(true);

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("DetectiveSave");
    document.InsertEndChild(root);
    Ability::saveAll(&document, root);
    // Compact output has no line breaks or indents, so the saved element can be compared as one
    // string.
    tinyxml2::XMLPrinter printer(nullptr, true);
    root->Accept(&printer);
    EXPECT_STREQ(printer.CStr(),
                 "<DetectiveSave><AbilitiesList>"
                 "<Ability ID=\"104\" Visible=\"1\" Purchased=\"1\" Quantity=\"2\" WasSeen=\"0\"/>"
                 "<Ability ID=\"108\" Visible=\"1\" Purchased=\"0\" Quantity=\"0\" WasSeen=\"1\"/>"
                 "</AbilitiesList></DetectiveSave>");

    // Read back under a lower limit: the stock held is kept. "Visible" counts only as exactly 1.
    setToolQuantityBonusSource([] { return 1; });
    // Beside two good entries the list holds some that must change nothing: another element name,
    // an entry without an id, a second entry for 104 and an id that is not registered.
    const char* saved = "<AbilitiesList>"
                        "<Other ID=\"104\" Quantity=\"9\"/>"
                        "<Ability ID=\"104\" Visible=\"2\" Purchased=\"1\" Quantity=\"3\" WasSeen=\"5\"/>"
                        "<Ability ID=\"108\" Visible=\"0\" Purchased=\"0\" Quantity=\"1\"/>"
                        "<Ability Visible=\"1\" Quantity=\"1\"/>"
                        "<Ability ID=\"104\" Visible=\"1\"/>"
                        "<Ability ID=\"999\" Quantity=\"1\"/>"
                        "</AbilitiesList>";
    tinyxml2::XMLDocument loaded;
    ASSERT_EQ(loaded.Parse(saved), tinyxml2::XML_SUCCESS);
    Ability::loadAll(loaded.RootElement());
    // The limit is now 1, yet the 3 from the save stay. Loading does not cut the stock as
    // setQuantity() does.
    EXPECT_EQ(tool->getQuantity(), 3);
    // Also shows that the second entry for 104, with Visible at 1, was not applied.
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(tool->purchased);
    // Unlike Visible, WasSeen counts with a value other than 1, here 5.
    EXPECT_TRUE(tool->isSeen());
    EXPECT_TRUE(always->isVisible());  // always visible, whatever was saved
    // Its entry has no WasSeen, which reads as not seen and replaces the mark set earlier in the
    // test.
    EXPECT_FALSE(always->isSeen());
    EXPECT_EQ(always->getQuantity(), 1);
    EXPECT_EQ(tool->bonusUses, 4);  // not part of the save
}

} // namespace
