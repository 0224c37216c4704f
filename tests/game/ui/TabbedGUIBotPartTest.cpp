// The tab bar's lower part on a board scene: tabs from the scene's skills and the type's tools, switching by page
// buttons and swipes with wrap-around (event 121 once, the page-flip sound), titles, an index past the list,
// a single tab, and the tab list rebuilt after a tool was unlocked.
#include "tests/game/ui/ScreenFixture.h"

#include <vector>

#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Ability.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"

using namespace screen_test;
using namespace engine;

namespace {

class CategoryProbe : public MinigameEventListener {
public:
    CategoryProbe() { registerEvents(); }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventGUICategoryChanged); }
    bool handleEvent(MinigameEvent*) override
    {
        ++changes;
        return false;
    }
    int changes = 0;
};

class TabbedGUIBotPartTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scene = new MinigameScene(MinigameTypeBoard, Case::getCase(6));
        scene->autorelease();
        // Each test gives the scene the skills it needs (a new profile's bought skills are left out).
        scene->setActiveAbilities({});
        show(scene);
        dropTabBar(scene);
    }
    TabbedGUIBotPart* part()
    {
        TabbedGUIBotPart* p = TabbedGUIBotPart::create(&bar, Case::getCase(6), MinigameTypeBoard, 420, 300);
        scene->addChild(p);
        parts.push_back(p);
        return p;
    }
    void TearDown() override
    {
        for (TabbedGUIBotPart* p : parts)
            p->releaseTouch();
        ScreenTest::TearDown();
    }

    MinigameScene* scene = nullptr;
    TabbedGUI bar;
    CategoryProbe probe;
    std::vector<TabbedGUIBotPart*> parts;
};

} // namespace

TEST_F(TabbedGUIBotPartTest, TabsSwitchWithWrapAroundAndTellTheBusOnce)
{
    EXPECT_EQ(TabbedGUIBotPart::create(&bar, nullptr, MinigameTypeBoard, 420, 300), nullptr);
    scene->setActiveAbilities({Ability::findById(20)});
    TabbedGUIBotPart* p = part();
    ASSERT_EQ(p->getCategories(), (std::vector<int>{TabCategorySkills, TabCategoryTools}));
    EXPECT_EQ(p->getCurrentIndex(), 0);
    EXPECT_EQ(p->getTitleKey(), "TAB_SKILLS");
    EXPECT_EQ(p->getCurrentTable(), p->getSkillsTable());
    EXPECT_TRUE(p->getSkillsTable()->isVisible());
    EXPECT_FALSE(p->getToolsTable()->isVisible());

    p->switchCategory(false);
    EXPECT_EQ(p->getCurrentIndex(), 1);
    EXPECT_EQ(p->getTitleKey(), "TAB_TOOLS");
    EXPECT_EQ(p->getCurrentTable(), p->getToolsTable());
    EXPECT_FALSE(p->getSkillsTable()->isVisible());
    EXPECT_EQ(probe.changes, 1);
    EXPECT_EQ(countSound(53), 1);

    p->switchCategory(false);
    EXPECT_EQ(p->getCurrentIndex(), 0) << "past the last tab: the first";
    p->switchCategory(true);
    EXPECT_EQ(p->getCurrentIndex(), 1) << "before the first tab: the last";

    // A swipe to the right shows the previous tab.
    MinigameEventBus::post(new EventHorizontalSwipe(new EventData<bool>(true)));
    EXPECT_EQ(p->getCurrentIndex(), 0);
    EXPECT_EQ(probe.changes, 4);
    EXPECT_EQ(countSound(53), 4);

    // An index past the list shows the tools but keeps the tab state.
    p->showCategoryAt(7, false);
    EXPECT_EQ(p->getCurrentIndex(), 0);
    EXPECT_EQ(p->getCurrentCategory(), TabCategorySkills);
    EXPECT_EQ(p->getCurrentTable(), p->getToolsTable());
    EXPECT_EQ(p->getTitleKey(), "TAB_SKILLS");
    p->selectCategory(TabCategoryTools, false);
    EXPECT_EQ(p->getCurrentIndex(), 1);
}

TEST_F(TabbedGUIBotPartTest, OnlyToolsMakeOneTabThatCannotBeSwiped)
{
    TabbedGUIBotPart* p = part();
    EXPECT_EQ(p->getSkillsTable(), nullptr);
    ASSERT_EQ(p->getCategories(), std::vector<int>{TabCategoryTools});
    EXPECT_FALSE(p->getToolsTable()->getTable()->isSwipeAllowed());
    p->switchCategory(false);
    EXPECT_EQ(p->getCurrentIndex(), 0);
    EXPECT_EQ(countSound(53), 0) << "one tab: no page to turn";
}

TEST_F(TabbedGUIBotPartTest, ToolUnlockedRebuildsTheTabsAndTheIndexFollowsTheCategory)
{
    // Skills present, but the tools of the board all hidden: one tab at first.
    std::vector<Ability*> hidden;
    for (Ability* tool : Ability::listTools())
        if (tool->getMinigameType() == MinigameTypeBoard && tool->isVisible()) {
            tool->setVisible(false);
            hidden.push_back(tool);
        }
    ASSERT_FALSE(hidden.empty());
    scene->setActiveAbilities({Ability::findById(20)});
    TabbedGUIBotPart* p = part();
    ASSERT_EQ(p->getCategories(), std::vector<int>{TabCategorySkills});

    hidden[0]->setVisible(true);
    bar.setBotPart(p);
    MinigameEventBus::post(new MinigameEventToolUnlocked(new EventData<int>(hidden[0]->getId())));
    EXPECT_EQ(p->getCategories(), (std::vector<int>{TabCategorySkills, TabCategoryTools}));
    EXPECT_EQ(p->getCurrentIndex(), 0);
    EXPECT_EQ(p->getCurrentTable(), p->getSkillsTable()) << "the shown table stays";
    for (Ability* tool : hidden)
        tool->setVisible(true);
}
