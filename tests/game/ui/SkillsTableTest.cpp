// The ability tables over the demo abilities on a board scene: which rows they list, the selection check
// (waiting, cancel by a second tap, disabled rows while one waits, bonus uses, skills' uses per minigame,
// resource costs), buying an empty tool (price factor, short money, a limit with no room, a unit of a tool that
// cannot act now), the final abilities answered by the tools table alone, and a null ability.
#include "tests/game/ui/ScreenFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCLabelTTF.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUI.h"
#include "platform/AnalyticsEvent.h"
#include "support/HeadlessGL.h"
#include "platform/IOSWrapper.h"

using namespace screen_test;
using namespace engine;
using namespace engine::extension;

namespace {

// Keeps the ids of the tables' answers in the order they are posted. An empty list after a
// selection means that it was refused, and the exact length shows whether two tables answered the
// same one.
class BusProbe : public MinigameEventListener {
public:
    BusProbe() { registerEvents(); }
    void registerEvents() override
    {
        for (MinigameEventId id : {kEventAbilityCancelled, kEventAbilityActivated, kEventAbilityWaiting})
            MinigameEventBus::subscribe(this, id);
    }
    bool handleEvent(MinigameEvent* event) override
    {
        ids.push_back(event->getId());
        return false;
    }
    std::vector<int> ids;
};

// An action whose readiness the test sets.
class ReadyAction : public Action {
public:
    // The flag is read at each canExecute call, so a test can change it after a row is drawn.
    // Executing finishes at once, which leaves no action running into the next step of a test.
    explicit ReadyAction(bool ready) : ready(ready) { typeId = 999; }
    bool canExecute() override { return ready; }
    void execute() override { finished = true; }
    bool ready;
};

class SkillsTableTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        caseRecord = Case::getCase(6);
        ASSERT_NE(caseRecord, nullptr);
        scene = new MinigameScene(MinigameTypeBoard, caseRecord);
        scene->autorelease();
        show(scene);
        // The scene's own tables would answer the same selections and double the ids in the probe,
        // so they go before a test builds its own.
        dropTabBar(scene);
        // Stock, bonus uses and spent uses start from 0 for the whole registry, so the tests can
        // compare plain numbers such as a quantity of 1 after one purchase.
        for (const auto& entry : Ability::getRegistry()) {
            entry.second->setQuantity(0);
            entry.second->bonusUses = 0;
            entry.second->useCount = 0;
        }
    }
    void TearDown() override
    {
        // The bonus source is global. A failed ASSERT leaves a test before its own clean-up, so it
        // is cleared here too, or the next test would run with the changed limit.
        setToolQuantityBonusSource(nullptr);
        ScreenTest::TearDown();
    }
    SkillsTable* table(int kind, int type = MinigameTypeBoard)
    {
        // Tables made here share one bar and stay in the scene, so a test that makes two has both
        // listening. Set the active abilities or register a probe tool first; a tool added later
        // needs rebuildList.
        SkillsTable* t = SkillsTable::create(420, 400, &bar, type, caseRecord, kind);
        scene->addChild(t);
        return t;
    }
    static void select(Ability* ability)
    {
        // The selection goes over the bus and not to one table, so whichever tables are up may
        // answer it. Nothing is returned: the outcome is read from the probe, the sounds or the
        // quantities.
        MinigameEventBus::post(new MinigameEventAbilitySelected(new EventData<Ability*>(ability)));
    }
    // A tap on the row's buy button, as the table view reports it.
    static bool tapBuyButton(SkillsTable* t, Ability* tool)
    {
        // False means that the tool has no row or that its row shows no buy button, as with a tool
        // in stock. Callers assert the result, since a tap that was not made would look like a
        // refused purchase.
        CCTableViewCell* cell = t->findRow(tool);
        if (!cell)
            return false;
        CCNode* button = cell->findChildByTag(SkillsTable::kBuyButtonTag);
        if (!button)
            return false;
        // The button's position is relative to its cell, so the cell's x is added to reach the
        // table's space: a cell at x 200 with its button at 50 is touched at 250.
        const CCPoint2D at = button->getPosition();
        t->cellTouched(t->getTable(), cell, CCPoint2D(cell->getPosition().x + at.x, at.y));
        return true;
    }
    // A board tool of the test's own, ready to act or not, picking targets or not, listed first.
    static Ability* probeTool(int id, bool ready, bool interactive = true)
    {
        auto* tool = new Ability(id, kAbilityTool, MinigameTypeBoard, true);
        tool->price = 10;
        tool->setCurrency(kCurrencyMoney);
        // Rows sort by rising order, so among probe tools the higher id comes first: 913 has order
        // -913 and stands before 912 and 911.
        tool->sortOrder = -id;
        tool->interactive = interactive;
        tool->iconName = "ability_101.png";
        tool->addAction(new ReadyAction(ready));
        Ability::registerAbility(tool);
        return tool;
    }

    Case* caseRecord = nullptr;
    MinigameScene* scene = nullptr;
    TabbedGUI bar;
    BusProbe probe;
};

} // namespace

TEST_F(SkillsTableTest, ToolsAreTheVisibleToolsOfTheTypeAndSkillsComeFromTheScene)
{
    SkillsTable* tools = table(SkillsTable::kTools);
    std::vector<Ability*> expected;
    for (const auto& entry : Ability::getRegistry())
        if (entry.second->isTool() && entry.second->getMinigameType() == MinigameTypeBoard &&
            entry.second->isVisible())
            expected.push_back(entry.second);
    // The sort is stable, so tools of equal order stay as the registry lists them. The comparison
    // below is of the whole sequence, so a tie broken another way would fail it.
    std::stable_sort(expected.begin(), expected.end(),
                     [](Ability* a, Ability* b) { return a->getSortOrder() < b->getSortOrder(); });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(tools->getAbilities(), expected);
    EXPECT_EQ(tools->getTable()->findCell(0) != nullptr, true);
    EXPECT_TRUE(table(SkillsTable::kTools, -1)->getAbilities().empty()) << "type -1 lists no tools";

    Ability* skill = Ability::findById(20);
    ASSERT_NE(skill, nullptr);
    // The skills table takes its rows from the scene's active abilities and not from the registry,
    // so the list must be set before the table is made.
    scene->setActiveAbilities({skill});
    EXPECT_EQ(table(SkillsTable::kSkills)->getAbilities(), std::vector<Ability*>{skill});
}

TEST_F(SkillsTableTest, ASelectedToolWaitsAndASecondTapCancelsIt)
{
    Ability* tool = probeTool(901, true);
    // The two tools differ in the last argument: 901 picks targets and so waits, while 902 does
    // not and is used at once.
    Ability* instant = probeTool(902, true, false);
    SkillsTable* tools = table(SkillsTable::kTools);
    instant->setQuantity(1);
    select(instant);
    EXPECT_EQ(probe.ids, std::vector<int>{kEventAbilityActivated}) << "no targets to pick: used at once";
    probe.ids.clear();
    tool->setQuantity(1);
    select(tool);
    EXPECT_EQ(probe.ids, std::vector<int>{kEventAbilityWaiting});
    // One sound for the tool used at once and one for the tool that waits.
    EXPECT_EQ(countSound(63), 2);
    const int row = tools->indexOf(tool);
    EXPECT_EQ(tools->getWaitingRow(), row);
    for (int i = 0; i < static_cast<int>(tools->getAbilities().size()); ++i) {
        // The waiting row itself stays touchable, or the second tap could not cancel it.
        EXPECT_EQ(tools->isCellTouchable(i), i == row);
        EXPECT_EQ(tools->isCellMarked(i), i == row);
    }
    // While it waits, every other row ignores touches.
    Ability* other = tools->getAbilities()[row == 0 ? 1 : 0];
    // With a unit in stock the row could otherwise be used, so a refusal can come from the waiting
    // tool alone and not from an empty stock.
    other->setQuantity(1);
    select(other);
    EXPECT_EQ(probe.ids.size(), 1u);

    select(tool);
    EXPECT_EQ(probe.ids.back(), kEventAbilityCancelled);
    // Two sounds before and one for the cancel: the refused selection of the other row made none,
    // or this would be 4.
    EXPECT_EQ(countSound(63), 3);
    EXPECT_EQ(tools->getWaitingRow(), -1);
    EXPECT_TRUE(tools->isCellTouchable(row == 0 ? 1 : 0));
}

TEST_F(SkillsTableTest, BonusUsesCountAndSkillsRunOutOfUses)
{
    Ability* tool = probeTool(903, true, false);
    table(SkillsTable::kTools);
    // The quantity is still 0 from SetUp, so the bonus uses alone make the tool usable.
    tool->bonusUses = 2;
    select(tool);
    EXPECT_EQ(probe.ids, std::vector<int>{kEventAbilityActivated}) << "no stock but two free uses";

    auto* skill = new Ability(904, kAbilitySkill, MinigameTypeBoard, true);
    skill->usesPerMinigame = 3;
    skill->iconName = "ability_20.png";
    skill->addAction(new ReadyAction(true));
    Ability::registerAbility(skill);
    scene->setActiveAbilities({skill});
    table(SkillsTable::kSkills);
    probe.ids.clear();
    // The limit is compared with the uses already spent: with 3 allowed, 3 spent refuses the skill
    // and 2 spent leaves one use.
    skill->useCount = 3;
    select(skill);
    EXPECT_TRUE(probe.ids.empty()) << "three uses spent";
    skill->useCount = 2;
    select(skill);
    EXPECT_EQ(probe.ids, std::vector<int>{kEventAbilityActivated});

    // Resource costs: the case's counters must cover each.
    auto* paid = new Ability(905, kAbilitySkill, MinigameTypeBoard, true);
    // The cost is two of resource 7. A counter of 1 is refused below and a counter of exactly 2 is
    // enough.
    paid->resourceCosts = {{7, 2}};
    paid->iconName = "ability_20.png";
    paid->addAction(new ReadyAction(true));
    Ability::registerAbility(paid);
    scene->setActiveAbilities({paid});
    table(SkillsTable::kSkills);
    probe.ids.clear();
    caseRecord->setResource(7, 1);
    select(paid);
    EXPECT_TRUE(probe.ids.empty());
    caseRecord->setResource(7, 2);
    select(paid);
    EXPECT_EQ(probe.ids, std::vector<int>{kEventAbilityActivated});
}

TEST_F(SkillsTableTest, AnEmptyToolIsBoughtWithTheMoneyPriceFactor)
{
    SkillsTable* tools = table(SkillsTable::kTools);
    Ability* tool = Ability::findById(104);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->getCurrency(), kCurrencyMoney);
    const int price = SkillsTable::toolPrice(tool);
    // The fraction is dropped: a price of 15 with a factor of 1.5 would be 22.5 and cost 22. The
    // sums below use this price, not the tool's raw one.
    EXPECT_EQ(price, static_cast<int>(tool->getPrice() * TunableValues::skillPriceFactor()));

    // One short of the price, the nearest amount that must still be refused. Neither the money nor
    // the quantity may change.
    profile->setInt(ProfileValueMoney, price - 1);
    select(tool);  // a touch outside the buy button buys nothing
    ASSERT_TRUE(tapBuyButton(tools, tool));
    EXPECT_EQ(tool->getQuantity(), 0);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), price - 1);
    EXPECT_NE(scene->getCurrentPopup(), nullptr) << "a purchase is offered";
    EXPECT_TRUE(probe.ids.empty());
    // EXPECT_NE does not end the test, so the popup is checked again before it is closed. The
    // second purchase then starts with no popup up.
    if (scene->getCurrentPopup())
        scene->closePopup(scene->getCurrentPopup());

    // The observer's lambda captures nothing, so it can reach the list only because that is
    // static. A static list outlives the test, hence the clear before use.
    static std::vector<SentAnalyticsRecord> records;
    records.clear();
    IOSWrapper::resetAnalyticsSession();
    IOSWrapper::beginAnalyticsSession();
    IOSWrapper::setAnalyticsObserver([](const SentAnalyticsRecord& record) { records.push_back(record); });
    profile->setInt(ProfileValueMoney, price + 5);
    ASSERT_TRUE(tapBuyButton(tools, tool));
    IOSWrapper::setAnalyticsObserver(nullptr);
    IOSWrapper::resetAnalyticsSession();
    EXPECT_EQ(tool->getQuantity(), 1);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 5);
    // A purchase passes the tool on to be used when it can act, so the number of answers depends
    // on the tool's state in this scene: one or none.
    EXPECT_EQ(probe.ids.size(), tool->canUse() ? 1u : 0u) << "sent on only when it can act";
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Buy tool");
    EXPECT_EQ(records[0].type, kAnalyticsBuyTool);
    // Copied into a map to be looked up by name, whatever order they were sent in. at() throws for
    // a missing name, so a parameter left out fails the test; the currency not spent is sent as
    // "0".
    const std::map<std::string, std::string> sent(records[0].parameters.begin(), records[0].parameters.end());
    EXPECT_EQ(sent.at("Cash spent"), std::to_string(price));
    EXPECT_EQ(sent.at("Candies spent"), "0");
    EXPECT_EQ(sent.at("Tool name"), tool->getAnalyticsName());
}

TEST_F(SkillsTableTest, APurchaseWithNoRoomOrForAToolThatCannotActIsNotSentOn)
{
    SkillsTable* tools = table(SkillsTable::kTools);
    Ability* tool = Ability::findById(104);
    profile->setInt(ProfileValueMoney, 1000);
    const int limit = getMaxToolQuantity();
    // The bonus is added to the limit, so minus the limit brings it to 0: with a limit of 5, 5 - 5
    // leaves no room for even one unit.
    setToolQuantityBonusSource([limit] { return -limit; });
    ASSERT_LT(getMaxToolQuantity(), 1);
    ASSERT_TRUE(tapBuyButton(tools, tool));
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 1000) << "a price that buys nothing is refused";
    EXPECT_EQ(tool->getQuantity(), 0);
    // The limit must be back before the next purchase, which would otherwise be refused for lack
    // of room and not reach the check of readiness.
    setToolQuantityBonusSource(nullptr);

    // Ready when its row was drawn (so it shows its buy button), no longer when the tap comes.
    Ability* stuck = probeTool(906, true);
    // The table was made before tool 906 was registered, so without a rebuild it has no row to
    // tap.
    tools->rebuildList();
    // The cast holds because probeTool adds a ReadyAction as the tool's first action.
    static_cast<ReadyAction*>(stuck->getAction(0))->ready = false;
    ASSERT_TRUE(tapBuyButton(tools, stuck));
    EXPECT_EQ(stuck->getQuantity(), 1) << "bought";
    // Counted from the full 1000, since the refused purchase above took nothing.
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 1000 - SkillsTable::toolPrice(stuck));
    EXPECT_TRUE(probe.ids.empty()) << "but not used while it cannot act";
    // With a unit in stock an unusable tool's row does nothing.
    select(stuck);
    EXPECT_TRUE(probe.ids.empty());
}

TEST_F(SkillsTableTest, OnlyTheToolsTableTogglesTheFinalAbilityAndNullIsIgnored)
{
    // Both tables listen on the same bus, so a final ability answered by each would put two ids in
    // the probe.
    table(SkillsTable::kTools);
    table(SkillsTable::kSkills);
    Ability* final = Ability::findById(33);
    ASSERT_NE(final, nullptr);
    select(final);
    ASSERT_EQ(probe.ids.size(), 1u) << "one answer, not two";
    // The ability's own data decides which answer comes. In both cases a second selection cancels
    // it and the bar's shown ability goes back to -1.
    EXPECT_EQ(probe.ids[0], final->isInteractive() ? kEventAbilityWaiting : kEventAbilityActivated);
    EXPECT_EQ(bar.getFinalAbilityShown(), 33);
    select(final);
    EXPECT_EQ(probe.ids.back(), kEventAbilityCancelled);
    EXPECT_EQ(bar.getFinalAbilityShown(), -1);
    EXPECT_EQ(probe.ids.size(), 2u);

    // The event itself is real and carries a null ability, so the tables must check what it holds
    // before they use it.
    select(nullptr);
    EXPECT_EQ(probe.ids.size(), 2u);
}

TEST_F(SkillsTableTest, TheUsesLeftCountReadsAgainstItsRow)
{
    Ability* stocked = probeTool(911, true);
    stocked->setQuantity(2);
    SkillsTable* tools = table(SkillsTable::kTools);
    frame();
    const std::string text = StringDatabase::getInstance()->getText("SKILL_TIMES_LEFT") + " 2";
    CCLabelTTF* label = nullptr;
    // A walk over the row's whole tree with the vector as a stack. The first entry is null if the
    // row was not found; the casts and checks let it pass, so the test fails at the assertion
    // below and does not crash.
    std::vector<CCNode*> nodes{tools->findRow(stocked)};
    while (!nodes.empty() && !label) {
        CCNode* node = nodes.back();
        nodes.pop_back();
        if (auto* found = dynamic_cast<CCLabelTTF*>(node); found && found->getString() == text)
            label = found;
        if (node && node->getChildren())
            for (CCObject* child : *node->getChildren())
                nodes.push_back(static_cast<CCNode*>(child));
    }
    ASSERT_NE(label, nullptr);
    const CCColorRGB8 tone = label->getColor();
    const det::test::Rgba ink{tone.r, tone.g, tone.b, 255};
    // The paper under the count, drawn without it: the count's colour keeps 4.5:1 against every pixel.
    const CCSize2D size = label->getContentSize();
    // The corners are taken in world space because the pixels are read from the drawn screen and
    // not from the label.
    const CCPoint2D low = label->localToWorld(CCPoint2D(0, 0));
    const CCPoint2D high = label->localToWorld(CCPoint2D(size.width, size.height));
    label->setVisible(false);
    // Hiding the label changes nothing on screen until a frame is drawn; without this one the
    // pixels read would include the text itself.
    frame();
    // 21 is the highest contrast ratio there is, black against white, so the first pixel read can
    // only lower or keep it.
    double worst = 21.0;
    // Two pixels are left out at each side to keep clear of the label's edges: from 100.6 to 140.2
    // the loop reads 102 to 137.
    for (int y = static_cast<int>(low.y) + 2; y < static_cast<int>(high.y) - 2; ++y)
        for (int x = static_cast<int>(low.x) + 2; x < static_cast<int>(high.x) - 2; ++x)
            worst = std::min(worst, det::test::contrastRatio(view.presentedAt(x, y), ink));
    EXPECT_GE(worst, 4.5) << det::test::toString(ink);
}

TEST_F(SkillsTableTest, RowsShowUsesLeftBonusUsesFreeSkillsAndTheBuyButton)
{
    // Labels of a drawn row, by their text, and the colour of each.
    auto texts = [](CCTableViewCell* cell) {
        // Keyed by text, so labels with the same text fall together and count() gives 0 or 1, not
        // how many there are.
        std::map<std::string, CCColorRGB8> found;
        std::vector<CCNode*> nodes{cell};
        while (!nodes.empty()) {
            CCNode* node = nodes.back();
            nodes.pop_back();
            if (auto* label = dynamic_cast<CCLabelTTF*>(node))
                found[label->getString()] = label->getColor();
            if (node->getChildren())
                for (CCObject* child : *node->getChildren())
                    nodes.push_back(static_cast<CCNode*>(child));
        }
        return found;
    };
    // Three tools for the three states of a row: units in stock, bonus uses without stock, and
    // neither. They are registered and filled before the table is made, so its first rows show
    // them.
    Ability* stocked = probeTool(911, true);
    Ability* bonus = probeTool(912, true);
    Ability* empty = probeTool(913, true);
    stocked->setQuantity(2);
    bonus->bonusUses = 2;
    SkillsTable* tools = table(SkillsTable::kTools);
    const std::string left = StringDatabase::getInstance()->getText("SKILL_TIMES_LEFT");
    ASSERT_FALSE(left.empty());

    auto row = texts(tools->findRow(stocked));
    EXPECT_EQ(row.count(left + " 2"), 1u);
    EXPECT_EQ(tools->findRow(stocked)->findChildByTag(SkillsTable::kBuyButtonTag), nullptr);
    row = texts(tools->findRow(bonus));
    // Asserted first because row["+2"] would add a missing entry with a default colour, and the
    // next check would then report a wrong colour for a missing label.
    ASSERT_EQ(row.count("+2"), 1u);
    EXPECT_EQ(row["+2"], (CCColorRGB8{38, 127, 0}));
    // Bonus uses do not count as stock, yet the row keeps its count at 0; a tool with neither
    // shows the buy button in its place.
    EXPECT_EQ(row.count(left + " 0"), 1u);
    row = texts(tools->findRow(empty));
    EXPECT_NE(tools->findRow(empty)->findChildByTag(SkillsTable::kBuyButtonTag), nullptr);
    EXPECT_EQ(row.count(std::to_string(SkillsTable::toolPrice(empty))), 1u) << "the price on the button";
    EXPECT_EQ(row.count(left + " 0"), 0u) << "an empty tool shows no count";

    // No resource cost is set on this skill, so its row says that it is free where another would
    // name its price.
    auto* free = new Ability(914, kAbilitySkill, MinigameTypeBoard, true);
    free->iconName = "ability_20.png";
    free->addAction(new ReadyAction(true));
    Ability::registerAbility(free);
    scene->setActiveAbilities({free});
    SkillsTable* skills = table(SkillsTable::kSkills);
    row = texts(skills->findRow(free));
    EXPECT_EQ(row.count(StringDatabase::getInstance()->getText("S_FREE")), 1u);
}
