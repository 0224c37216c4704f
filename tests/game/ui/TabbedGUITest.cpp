// The minigame tab bar as a case's scene builds it: its place and layout on the board and off it (with stored
// pictures of the board's and the city map's panels), the final-ability button with the case's objective, the
// page buttons, indicators and cover, the forwarders of the scene base, and the newspaper's resources flying
// into the icons.
#include "tests/game/ui/ScreenFixture.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/extensions/CCModTableView.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/StringDatabase.h"
#include "game/rules/Ability.h"
#include "game/ui/DetSprite.h"
#include "game/ui/PlaceholderMinigame.h"
#include "game/ui/ResourceGUINode.h"
#include "game/ui/SkillsCover.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TabbedGUITopPart.h"
#include "support/TestFiles.h"

using namespace screen_test;
using namespace engine;

namespace {

// Builds real minigame scenes, taps their tab bar at window coordinates and checks the result
// through the panel's getters, the bus events, the sounds and stored pictures. showPanel replaces
// the current scene and returns its panel, whose top part holds the resource icons and whose
// bottom part holds the tab tables. Many checks go through the scene, which forwards to the panel.
// Cases, abilities, loaded texts and static hooks are shared between tests, so state is set before
// a panel is built and put back where later tests depend on it.
bool sameRect(const CCRect2D& a, const CCRect2D& b)
{
    return a.equals(b);
}

// The ids of the events it listens to, in order.
class EventLog : public MinigameEventListener {
public:
    // Listens from construction on, so the place where a test declares the log decides which
    // events it sees and whether it hears them before the scene's own listeners.
    explicit EventLog(std::initializer_list<int> listened)
    {
        for (int id : listened)
            MinigameEventBus::subscribe(this, id);
    }
    void registerEvents() override {}
    bool handleEvent(MinigameEvent* event) override
    {
        // One list for all the ids keeps the order between different events, which separate
        // counters would lose.
        ids.push_back(event->getId());
        return false;
    }
    std::vector<int> ids;
};

class TabbedGUITest : public ScreenTest {
protected:
    // Loads the case's dialogue texts before a scene is built, because the panel takes its
    // objective title from the texts held at that moment.
    void SetUp() override
    {
        ScreenTest::SetUp();
        caseSix = Case::getCase(6);
        ASSERT_NE(caseSix, nullptr);
        StringDatabase::getInstance()->loadCaseTexts(caseSix->textFile);
        // Static like the hints maker below, so a handler set by another test would otherwise
        // still be in place.
        MinigameScene::leaveHandler() = nullptr;
        // The city map's hints tab stays out of these panels (a city scene built earlier registers it).
        TabbedGUIBotPart::hintsTableMaker() = nullptr;
    }

    // Uses case 6 unless another case is given. The panel belongs to the new scene, so a test that
    // compares two panels saves the first one's numbers before calling this again.
    TabbedGUI* showPanel(int type, Case* c = nullptr)
    {
        scene = show(PlaceholderMinigame::create(type, c ? c : caseSix, false));
        return scene->getTabBar();
    }

    // The window's left columns (the panel and its margin), rows top-down, as stored pictures are kept.
    std::string comparePanel(const std::string& name)
    {
        // The panel spans columns 4 to 424; another 4 for the right margin give 428. The stored
        // pictures have this width, so changing it means storing them again.
        constexpr int kColumns = 428;
        const std::vector<uint8_t> all = s_gl->readPixels();
        std::vector<uint8_t> left;
        for (int y = 0; y < kHeight; ++y) {
            // Pixels take 4 bytes, so row y starts at y * kWidth * 4: row 2 of a window 1024 wide
            // starts at byte 8192. The cast comes first so that the product is computed in the
            // wider type.
            const auto row = all.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4;
            left.insert(left.end(), row, row + kColumns * 4);
        }
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/ui/" + name, kColumns, kHeight,
                                            left);
    }

    // Gives a node's centre in window coordinates, ready for tap(). A bounding box is expressed in
    // the parent's space, so the parent converts it; a node without a parent needs no conversion.
    static CCPoint2D centreOf(CCNode* node)
    {
        const CCRect2D box = node->getBoundingBox();
        CCNode* parent = node->getParent();
        const CCPoint2D local(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        return parent ? parent->localToWorld(local) : local;
    }

    Case* caseSix = nullptr;
    PlaceholderMinigame* scene = nullptr;
};

} // namespace

TEST_F(TabbedGUITest, EveryCaseMinigameHasThePanelLeftOfItsPlayArea)
{
    for (int type : {MinigameTypeBoard, MinigameTypeCity, MinigameTypeSuspects, MinigameTypeRoom}) {
        // Adds the minigame type to each failure message inside the loop, which would otherwise
        // not tell the four passes apart.
        SCOPED_TRACE(type);
        TabbedGUI* panel = showPanel(type);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getParent(), scene);
        EXPECT_EQ(panel->getZOrder(), MinigameScene::kTabBarZ);
        EXPECT_EQ(panel->getMinigameType(), type);
        const float topBar = scene->getTopBar()->getMinigameBarSize().height;
        // The panel and the play area share the edge at 424 and both stop below the top bar. For a
        // window 1024 wide the panel gets 420 and the play area 600.
        EXPECT_PRED2(sameRect, scene->getGuiRect(), CCRect2D(4, 0, kWidth - 604, kHeight - topBar));
        EXPECT_PRED2(sameRect, scene->getPlayAreaRect(), CCRect2D(424, 0, 600, kHeight - topBar));
        ASSERT_NE(panel->getTopPart(), nullptr);
        ASSERT_NE(panel->getBotPart(), nullptr);
        EXPECT_EQ(panel->getTopPart()->getIcons().size(), 10u);
        ASSERT_NE(panel->getTabTitle(), nullptr);
        EXPECT_EQ(panel->getTabTitle()->getKey(), panel->getBotPart()->getTitleKey());
    }
    EXPECT_EQ(TabbedGUI::create(nullptr, MinigameTypeBoard, 80), nullptr);
    // The main menu has no bar to forward to.
    auto* menu = new MinigameScene(MinigameTypeMainMenu);
    // This scene is not shown, so the autorelease pool is what frees it.
    menu->autorelease();
    // Without a tab bar the forwarders answer with empty rectangles. The last two calls have no
    // result to check: they must simply do nothing and not crash.
    EXPECT_EQ(menu->getTabBar(), nullptr);
    EXPECT_PRED2(sameRect, menu->getGuiRect(), CCRect2D(0, 0, 0, 0));
    EXPECT_PRED2(sameRect, menu->getGuiHighlightRect(), CCRect2D(0, 0, 0, 0));
    menu->refreshGui();
    menu->setSkillsTableLocked(true);
}

TEST_F(TabbedGUITest, TheBoardHasNoFinalAbilityButtonAndATallerTableAndLooksAsStored)
{
    TabbedGUI* board = showPanel(MinigameTypeBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getFinalAbilityItem(), nullptr);
    EXPECT_EQ(board->getObjectiveTitle(), nullptr);
    EXPECT_TRUE(board->getFinalAbilityFrames().empty());
    EXPECT_PRED2(sameRect, board->getFinalAbilityRect(), CCRect2D(0, 0, 0, 0));
    EXPECT_PRED2(sameRect, scene->getGuiHighlightRect(), CCRect2D(0, 0, 0, 0));
    // Saved as plain numbers because the board's scene is replaced before the city's panel is
    // measured.
    const float boardTable = board->getBotPart()->getContentSize().height;
    const float boardRow = board->getBotPart()->getPositionY();
    // Draws the scene first, since the comparison reads back the pixels of the last drawn frame.
    frame();
    EXPECT_EQ(comparePanel("tab_bar_board.png"), "");

    TabbedGUI* city = showPanel(MinigameTypeCity);
    ASSERT_NE(city, nullptr);
    // The table loses 70 in height and its row rises by the same 70, which makes room for the
    // final-ability button that the board lacks.
    EXPECT_FLOAT_EQ(boardTable - city->getBotPart()->getContentSize().height, 70.0f);
    EXPECT_FLOAT_EQ(city->getBotPart()->getPositionY() - boardRow, 70.0f) << "the tab row lies 70 higher";
    ASSERT_NE(city->getFinalAbilityItem(), nullptr);
    const CCRect2D highlight = city->getFinalAbilityRect();
    EXPECT_FLOAT_EQ(highlight.size.width, 420.0f);
    EXPECT_FLOAT_EQ(highlight.size.height, 105.0f);
    EXPECT_PRED2(sameRect, scene->getGuiHighlightRect(), highlight);
    frame();
    EXPECT_EQ(comparePanel("tab_bar_city.png"), "");
}

TEST_F(TabbedGUITest, TheFinalAbilityButtonSelectsThenCancelsAndOnlyTheSelectionSounds)
{
    // Listening before the scene's tables, it logs each selection before their answer to it.
    EventLog log{kEventAbilityCancelled, kEventAbilitySelected, kEventAbilityActivated, kEventAbilityWaiting};
    TabbedGUI* panel = showPanel(MinigameTypeCity);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getObjectiveTitle(), nullptr);
    EXPECT_EQ(panel->getObjectiveTitle()->getKey(), "Search the blocks of the city.");
    ASSERT_NE(panel->getObjectiveDescription(), nullptr);
    EXPECT_FALSE(panel->getObjectiveDescription()->isVisible());
    Ability* city = Ability::findById(33);
    ASSERT_NE(city, nullptr);
    // Worked out once and reused for the later taps, so it relies on the button staying in place
    // when it is selected or cancelled.
    const CCPoint2D button = centreOf(panel->getFinalAbilityItem());

    // Not selected: the panel itself claims no touch (a tap on the strip does nothing).
    tap(210, 600);
    EXPECT_TRUE(log.ids.empty());

    tap(button.x, button.y);
    // Selecting posts two events, and the second depends on the ability: an interactive one waits
    // for the player, another one is activated at once.
    const int go = city->isInteractive() ? kEventAbilityWaiting : kEventAbilityActivated;
    EXPECT_EQ(log.ids, (std::vector<int>{kEventAbilitySelected, go}));
    EXPECT_TRUE(panel->isFinalAbilitySelected());
    EXPECT_EQ(panel->getFinalAbilityShown(), 33);
    EXPECT_EQ(panel->getObjectiveTitle()->getKey(), city->getNameKey());
    EXPECT_TRUE(panel->getObjectiveDescription()->isVisible());
    EXPECT_EQ(panel->getFinalAbilityFrames(),
              (std::vector<std::string>{"th_final_ico_02_bg_L.png", "th_final_ico_02_bg_M.png",
                                        "th_final_ico_02_bg_R.png"}));
    EXPECT_EQ(countSound(TabbedGUI::kFinalAbilitySound), 1);

    // Selected: any tap on the panel cancels it and goes no further.
    tap(210, 600);
    // Cancelling posts the selection event a second time, followed by the cancellation, so a
    // listener cannot take a selection event alone to mean that the ability is now selected.
    EXPECT_EQ(log.ids, (std::vector<int>{kEventAbilitySelected, go, kEventAbilitySelected, kEventAbilityCancelled}));
    EXPECT_FALSE(panel->isFinalAbilitySelected());
    EXPECT_EQ(panel->getFinalAbilityShown(), -1);
    EXPECT_EQ(panel->getObjectiveTitle()->getKey(), "Search the blocks of the city.");
    EXPECT_FALSE(panel->getObjectiveDescription()->isVisible());
    EXPECT_EQ(panel->getFinalAbilityFrames()[0], "th_final_ico_bg_L.png");
    // Still 1 after the cancel: the sound belongs to selecting.
    EXPECT_EQ(countSound(TabbedGUI::kFinalAbilitySound), 1);

    // The scene's deselect does nothing while nothing is selected; a disabled button posts nothing.
    scene->deselectFinalAbility();
    scene->setFinalAbilityEnabled(false);
    tap(button.x, button.y);
    // Neither the deselect with nothing selected nor the tap on the disabled button added an entry
    // to the four logged so far.
    EXPECT_EQ(log.ids.size(), 4u);
    scene->setFinalAbilityEnabled(true);
    tap(button.x, button.y);
    scene->deselectFinalAbility();
    // Selecting adds two events and deselecting another two, so 4 becomes 8.
    EXPECT_EQ(log.ids.size(), 8u);
    EXPECT_FALSE(panel->isFinalAbilitySelected());

    // Comes last because it disables the button and replaces the objective, after which the
    // selection steps above could not run.
    panel->showBombNotice();
    EXPECT_EQ(panel->getObjectiveTitle()->getKey(), "A_FINALSPEECH_BOMB");
    // The description is gone altogether here, whereas cancelling merely hides it, so code that
    // uses it has to check for null.
    EXPECT_EQ(panel->getObjectiveDescription(), nullptr);
    EXPECT_EQ(panel->getFinalAbilityFrames()[0], "th_final_ico_02_bg_L_bomb.png");
    EXPECT_FALSE(panel->getFinalAbilityItem()->isEnabled());
}

TEST_F(TabbedGUITest, TheObjectiveComesFromTheCaseOrTheNewspaperEntryAndIsEmptyWithoutOne)
{
    TabbedGUI* rooms = showPanel(MinigameTypeRoom);
    ASSERT_NE(rooms, nullptr);
    // The ability id picks the text: 35 for the rooms and 34 for the suspects, even though this
    // panel belongs to the room minigame.
    EXPECT_EQ(rooms->objectiveText(35), "Find the evidence before time runs out.");
    EXPECT_EQ(rooms->objectiveText(34), "Find the culprit among the suspects.");
    EXPECT_EQ(rooms->objectiveText(7), "") << "no objective for another ability";

    // An entry missing from the held dialogue file gives an empty objective, not a failure.
    StringDatabase::getInstance()->loadCaseTexts("Dialogues/dialog_newspaper.csv");
    EXPECT_EQ(rooms->objectiveText(35), "");

    Case* newspaper = nullptr;
    // Looks for the lowest id, so the test does not depend on the order in which the cases are
    // listed.
    for (Case* c : getCasesOfType(MinigameScene::kNewspaperCaseType))
        if (!newspaper || c->id < newspaper->id)
            newspaper = c;
    ASSERT_NE(newspaper, nullptr);
    TabbedGUI* panel = showPanel(MinigameTypeSuspects, newspaper);
    ASSERT_NE(panel, nullptr);
    // The expected text belongs to this one case, so a change in the case data stops the test here
    // with a clear reason.
    ASSERT_EQ(newspaper->id, 60);
    const std::string expected = "Catch the pickpockets";  // case 60's entry in the newspaper file
    EXPECT_EQ(panel->objectiveText(34), expected);
    EXPECT_EQ(panel->objectiveText(7), expected) << "the newspaper's entry in every minigame";
    ASSERT_NE(panel->getObjectiveTitle(), nullptr);
    EXPECT_EQ(panel->getObjectiveTitle()->getKey(), expected);
}

TEST_F(TabbedGUITest, PageButtonsTurnThePageUnderTheCoverAndTheIndicatorsFollow)
{
    TabbedGUI* panel = showPanel(MinigameTypeBoard);
    ASSERT_NE(panel, nullptr);
    TabbedGUIBotPart* bottom = panel->getBotPart();
    ASSERT_EQ(bottom->getCategoryCount(), 2) << "case 6's board: the new profile's skills and the tools";
    ASSERT_EQ(panel->getPageIndicators().size(), 2u);
    EXPECT_TRUE(panel->getPageMenu()->isVisible());
    // The indicators are handed out as CCSprite, but the frame name is on DetSprite; the unchecked
    // cast relies on each dot being one.
    auto frameOf = [](CCSprite* s) { return static_cast<DetSprite*>(s)->getName(); };
    // The 02 picture marks the current page and the 01 picture the other page.
    EXPECT_EQ(frameOf(panel->getPageIndicators()[0]), "th_page_ico_02.png");
    EXPECT_EQ(frameOf(panel->getPageIndicators()[1]), "th_page_ico_01.png");
    // Declared after the panel is built, so the log starts empty and holds page turns alone.
    EventLog log{kEventGUICategoryChanged};

    const CCPoint2D next = centreOf(panel->getNextItem());
    tap(next.x, next.y);
    // The event is posted on the tap itself, while the table changes some frames later; a listener
    // that reads the current table at once still gets the old one.
    EXPECT_EQ(log.ids, std::vector<int>{kEventGUICategoryChanged});
    EXPECT_EQ(countSound(TabbedGUI::kFlipSound), 1);
    ASSERT_NE(panel->getCover(), nullptr);
    EXPECT_FALSE(panel->getPageMenu()->isEnabled()) << "no second turn while the cover moves";
    EXPECT_EQ(bottom->getCurrentTable(), bottom->getSkillsTable()) << "the new tab shows under the cover";
    // Eight frames bring the cover across, where the tables are swapped out of sight, and the next
    // eight take it away again, so a full turn needs 16.
    frames(8);
    EXPECT_EQ(bottom->getCurrentTable(), bottom->getToolsTable());
    EXPECT_EQ(panel->getTabTitle()->getKey(), "TAB_TOOLS");
    EXPECT_EQ(frameOf(panel->getPageIndicators()[1]), "th_page_ico_02.png");
    frames(8);
    // The cover is as wide as the panel, so -420 puts it just outside the left edge and 0 right
    // over the tables.
    EXPECT_FLOAT_EQ(panel->getCover()->getPositionX(), -420.0f) << "back out of sight";
    EXPECT_TRUE(panel->getPageMenu()->isEnabled());

    // The previous page from the first wraps to the last, and back.
    const CCPoint2D previous = centreOf(panel->getPreviousItem());
    // The tools are page 1, so this turn steps back to page 0.
    tap(previous.x, previous.y);
    frames(16);
    EXPECT_EQ(bottom->getCurrentIndex(), 0);
    EXPECT_EQ(log.ids.size(), 2u);

    // The cover shut over the tables: reused at the same height, rebuilt when raised.
    panel->closeCover(false, false);
    SkillsCover* cover = panel->getCover();
    EXPECT_FLOAT_EQ(cover->getPositionX(), 0.0f);
    EXPECT_FALSE(panel->getPageIndicators()[0]->isVisible());
    EXPECT_FALSE(panel->getPageMenu()->isEnabled());
    // Taken before the raised call, which builds another cover; the old pointer must not be used
    // after that.
    const float height = cover->getContentSize().height;
    panel->closeCover(true, false);
    EXPECT_EQ(panel->getCover(), cover);
    panel->closeCover(false, true);
    EXPECT_TRUE(panel->isCoverRaised());
    EXPECT_FLOAT_EQ(panel->getCover()->getContentSize().height, height + 42);
    panel->openCover(false);
    // Read without advancing a frame: this way of opening puts the cover away at once.
    EXPECT_FLOAT_EQ(panel->getCover()->getPositionX(), -420.0f);
    EXPECT_TRUE(panel->getPageMenu()->isEnabled());
    EXPECT_TRUE(panel->getPageIndicators()[1]->isVisible());
}

TEST_F(TabbedGUITest, OneTabHidesThePageButtonsAndAnUnlockedToolAddsItsPage)
{
    // Hides the room's visible tools before the panel is built, because the tabs are decided at
    // that point. The list remembers which ones to show again.
    std::vector<Ability*> hidden;
    for (Ability* tool : Ability::listTools())
        if (tool->getMinigameType() == MinigameTypeRoom && tool->isVisible()) {
            tool->setVisible(false);
            hidden.push_back(tool);
        }
    ASSERT_FALSE(hidden.empty());
    TabbedGUI* panel = showPanel(MinigameTypeRoom);
    ASSERT_NE(panel, nullptr);
    TabbedGUIBotPart* bottom = panel->getBotPart();
    // Either 0 or 1, depending on whether the profile brings skills for this minigame, so the
    // later checks are written relative to it.
    const int before = bottom->getCategoryCount();
    ASSERT_LE(before, 1) << "at most the skills";
    EXPECT_EQ(panel->getPageIndicators().size(), static_cast<size_t>(before));
    EXPECT_FALSE(panel->getPageMenu()->isVisible());
    if (before == 1) {
        EXPECT_FALSE(panel->getPageIndicators()[0]->isVisible()) << "a single page shows no dot";
    }
    // The flag has to change before the event is posted, since the rebuild triggered by the event
    // looks at which tools are visible.
    hidden[0]->setVisible(true);
    MinigameEventBus::post(new MinigameEventToolUnlocked(new EventData<int>(hidden[0]->getId())));
    EXPECT_EQ(bottom->getCategoryCount(), before + 1);
    EXPECT_EQ(panel->getPageIndicators().size(), static_cast<size_t>(before + 1));
    // With no tab before there is now one page and the buttons stay hidden; with one before there
    // are two and they appear.
    EXPECT_EQ(panel->getPageMenu()->isVisible(), before + 1 > 1);
    // Abilities are shared by all the tests, so tools left hidden would be missing from panels
    // built later.
    for (Ability* tool : hidden)
        tool->setVisible(true);
}

TEST_F(TabbedGUITest, TheTutorialLocksTheTableAndLeavesOneToolToTouch)
{
    TabbedGUI* panel = showPanel(MinigameTypeBoard);
    ASSERT_NE(panel, nullptr);
    TabbedGUIBotPart* bottom = panel->getBotPart();
    Ability* tool = Ability::findById(104);
    ASSERT_NE(tool, nullptr);
    EXPECT_PRED2(sameRect, scene->getGuiToolCellRect(104), CCRect2D(0, 0, 0, 0)) << "the skills are shown";
    scene->highlightGuiTool(104);
    // Asking for a tool while the skills are shown must leave the skills touchable, or the player
    // would be stuck on a page without the wanted tool.
    EXPECT_TRUE(bottom->getSkillsTable()->isCellTouchable(0)) << "no highlight on another tab";

    // Switches directly on the bottom part, without the cover, so the tools can be checked with no
    // frames in between.
    bottom->selectCategory(TabCategoryTools, false);
    SkillsTable* tools = bottom->getToolsTable();
    // The row is looked up because it depends on which tools the table lists; -1 would make the
    // checks below meaningless.
    const int row = tools->indexOf(tool);
    ASSERT_GE(row, 0);
    const CCRect2D cell = scene->getGuiToolCellRect(104);
    EXPECT_GT(cell.size.width, 0.0f);
    EXPECT_PRED2(sameRect, cell, tools->cellRect(row));
    scene->highlightGuiTool(104);
    // Checks every row, not just the wanted one: the highlight has to block all the others as
    // well.
    for (int i = 0; i < static_cast<int>(tools->getAbilities().size()); ++i)
        EXPECT_EQ(tools->isCellTouchable(i), i == row) << i;
    // Swiping goes off too, otherwise the player could slide away from the highlighted tool.
    EXPECT_FALSE(tools->getTable()->isSwipeDetection());

    scene->setSkillsTableLocked(true);
    // A lock of its own for the whole table, switched on and off while the highlight is still in
    // force.
    EXPECT_TRUE(tools->areCellTouchesLocked());
    scene->setSkillsTableLocked(false);
    EXPECT_FALSE(tools->areCellTouchesLocked());
    // Ends the highlight: the rows it had blocked can be touched again.
    panel->setBottomLocked(false);
    for (int i = 0; i < static_cast<int>(tools->getAbilities().size()); ++i)
        EXPECT_TRUE(tools->isCellTouchable(i)) << i;
}

TEST_F(TabbedGUITest, ANewspapersResourcesFlyIntoTheirIconsOneUnitEach)
{
    Case* newspaper = nullptr;
    for (Case* c : getCasesOfType(MinigameScene::kNewspaperCaseType))
        if (!newspaper || c->id < newspaper->id)
            newspaper = c;
    ASSERT_NE(newspaper, nullptr);
    TabbedGUI* panel = showPanel(MinigameTypeCity, newspaper);
    ASSERT_NE(panel, nullptr);
    // Different starting counts show that landing adds to what is there: 1 plus 2 gives 3, and 0
    // plus 1 gives 1.
    newspaper->setResource(3, 1);
    newspaper->setResource(7, 0);
    newspaper->toBeSpawned = {{3, 2}, {7, 1}};
    scene->flyResourcesToGui();
    // The queue is emptied at take-off, so a second call cannot send the same resources again
    // while they are in the air.
    EXPECT_TRUE(newspaper->toBeSpawned.empty());
    // The amounts are spread into single units, so two of resource 3 and one of resource 7 make
    // three flights.
    EXPECT_EQ(scene->getFlyList(), (std::vector<int>{3, 3, 7}));
    // One sound for the whole group, not one for each unit.
    EXPECT_EQ(countSound(109), 1);
    EXPECT_EQ(newspaper->getResource(3), 1) << "nothing counted before it lands";
    frames(40);
    EXPECT_TRUE(scene->getFlyList().empty());
    EXPECT_EQ(newspaper->getResource(3), 3);
    EXPECT_EQ(newspaper->getResource(7), 1);
    ResourceGUINode* icon = panel->getTopPart()->getIcons()[0];
    // Makes sure the first icon is the one for resource 3 before its number is compared with the
    // case's count.
    ASSERT_EQ(icon->getResourceId(), 3);
    EXPECT_EQ(icon->getShownCount(), 3);

    // Nothing to fly: input goes off and on, nothing plays.
    scene->flyResourcesToGui();
    // The count is still the 1 from the first flight, so the empty call played nothing.
    EXPECT_EQ(countSound(109), 1);
}

TEST_F(TabbedGUITest, TheCityMapsHintsMakeAThirdTabEvenWithoutARow)
{
    // Static so that the lambda can raise it without a capture, and set to 0 again because a
    // static keeps its value if the test is repeated in one run.
    static int made = 0;
    made = 0;
    // A table without rows stands in for the city's hints.
    TabbedGUIBotPart::hintsTableMaker() = [](Case* c, int, float width, float height) -> DetectiveTableNode* {
        ++made;
        return SkillsTable::create(width, height, nullptr, -1, c, SkillsTable::kTools);
    };
    TabbedGUI* board = showPanel(MinigameTypeBoard);
    ASSERT_NE(board, nullptr);
    // The maker is installed for both panels, so a count of 0 shows that the board does not call
    // it.
    EXPECT_EQ(made, 0) << "only the city map has hints";
    EXPECT_EQ(board->getBotPart()->getHintsTable(), nullptr);

    TabbedGUI* city = showPanel(MinigameTypeCity);
    ASSERT_NE(city, nullptr);
    TabbedGUIBotPart* bottom = city->getBotPart();
    EXPECT_EQ(made, 1);
    ASSERT_NE(bottom->getHintsTable(), nullptr);
    EXPECT_EQ(bottom->getCategories().back(), TabCategoryHints);
    // Compared with the number of tabs and not with a fixed 3, because the skills and tools tabs
    // depend on the profile.
    EXPECT_EQ(city->getPageIndicators().size(), bottom->getCategories().size());
    city->selectCategory(TabCategoryHints);
    // Selecting through the panel runs the cover, so the table is checked after the 16 frames of a
    // full turn.
    frames(16);
    EXPECT_EQ(bottom->getCurrentTable(), bottom->getHintsTable());
    EXPECT_EQ(city->getTabTitle()->getKey(), "TAB_HINTS");
    // SetUp clears the maker for this fixture alone; tests of other fixtures would still get this
    // table.
    TabbedGUIBotPart::hintsTableMaker() = nullptr;
}
