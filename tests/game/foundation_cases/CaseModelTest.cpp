// The case model: steps, counters, prices, rewards, cash-in, room rewards, unlocking, gender rules and the save element.
#include "tests/game/foundation_cases/CaseFixture.h"

#include "game/foundation/Case.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Ability.h"
#include "game/ui/MinigameScene.h"

#include <tinyxml2.h>

using namespace cases_test;

namespace {

class CaseModelTest : public CaseTest {
protected:
    // Cases 2 (row 0), 3, 4, 5, 6, 10 (type 3 and 4), 60 (newspaper), 218 and 219 (gender pair), 147 (follow-up).
    void loadDemo()
    {
        SheetSpec cases{"case_def", {{"id"}}};
        // Rows are appended to the captured sheet in call order, and the save test relies on that
        // order.
        auto add = [&](int id, int typeIndex, const std::string& unlocks, std::vector<int> steps = {}) {
            CaseRowSpec s;
            s.id = id;
            s.typeIndex = typeIndex;
            s.unlocks = unlocks;
            s.steps = std::move(steps);
            cases.rows.push_back(caseRow(s));
        };
        add(2, 0, "3");
        // Id 150 has no row in this workbook, so the list also carries an unknown id.
        add(3, 3, "4;150", {0, 1, 2, 3});
        add(4, 3, "5");
        add(5, 3, "6");
        add(6, 3, "10;11");
        // The third pair has type -1, which puts a hole in the middle of the sequence while its
        // parameter 0 stays readable.
        add(10, 4, "147", {0, 2, 1, 5, -1, 0, 3, 4});
        add(11, 4, "-1");
        add(60, 2, "-1");
        add(147, 5, "-1");
        add(218, 4, "-1");
        add(219, 4, "-1");
        load({caseTypeSheet(), cases, pieceSheet(), puzzleSetSheet()});
    }
};

} // namespace

TEST_F(CaseModelTest, StepQueries)
{
    loadDemo();
    Case* c = Case::getCase(10);   // steps 0:2 1:5 -1:0 3:4
    struct Step { int index; int type; int param; int previous; const char* intro; };
    // Type -333 stands for no playable step: an index outside the list, or the stored -1 at index
    // 2. The previous parameter is -1337 up to index 1, even though step 0 has parameter 2; from
    // index 2 it is read from the list, giving 5. Index 4 is past the end but still sees step 3's
    // parameter 4, while at index 9 the one before is outside too and gives -1.
    const Step steps[] = {
        {-1, -333, -1, -1337, "PuzzleIntro"},
        {0, 0, 2, -1337, "PuzzleIntro"},
        {1, 1, 5, -1337, "CityIntro"},
        {2, -333, 0, 5, "PuzzleIntro"},
        {3, 3, 4, 0, "SearchIntro"},
        {4, -333, -1, 4, "PuzzleIntro"},
        {9, -333, -1, -1, "PuzzleIntro"},
    };
    for (const Step& s : steps) {
        // Indexes outside the sequence are accepted as they are; the queries deal with them.
        c->setCurrentStep(s.index);
        EXPECT_EQ(c->getCurrentMinigameType(), s.type) << s.index;
        EXPECT_EQ(c->getCurrentStepParam(), s.param) << s.index;
        EXPECT_EQ(c->getPreviousStepParam(), s.previous) << s.index;
        EXPECT_EQ(c->getIntroDialogName(), s.intro) << s.index;
    }
    // The sequence has four pairs, three of them with a type other than -1, so the count is
    // neither of those totals.
    EXPECT_EQ(c->countStoryMinigames(), 2);
    // Case 10 has no step of type 2, so the fourth intro name is checked on case 3, whose step 1
    // is of that type.
    Case::getCase(3)->setCurrentStep(1);
    EXPECT_EQ(Case::getCase(3)->getIntroDialogName(), "SuspectsIntro");

    c->setMinigameCompleted(1, true);
    c->setMinigameCompleted(2, false);
    EXPECT_TRUE(c->isMinigameCompleted(1));
    EXPECT_FALSE(c->isMinigameCompleted(2));
    EXPECT_FALSE(c->isMinigameCompleted(7));
    // A step recorded as false still takes an entry, while asking about step 7 added none.
    EXPECT_EQ(c->getCompletedSteps().size(), 2u);
}

TEST_F(CaseModelTest, CountersPostChangesAndSubtractRefreshesTheTabBar)
{
    loadDemo();
    Case* c = Case::getCase(3);
    ResourceEventProbe probe;
    EXPECT_EQ(c->getResource(8), 0);
    EXPECT_TRUE(probe.counters.empty()) << "reading posts nothing";
    EXPECT_EQ(c->counters.count(8), 1u) << "reading creates the counter";
    c->addResource(3, 5);
    c->addResource(3, 2);
    c->setResource(7, 4);
    c->subtractResource(7, 1);
    // Counter 9 was never set, so it starts at 0 and goes to -2; subtracting does not stop at
    // zero.
    c->subtractResource(9, 2);
    EXPECT_EQ(c->getResource(3), 7);
    EXPECT_EQ(c->getResource(7), 3);
    EXPECT_EQ(c->getResource(9), -2);
    // Each change posts one event that carries the counter's kind, not its new value: two for kind
    // 3, two for kind 7 and one for kind 9.
    EXPECT_EQ(probe.counters, (std::vector<int>{3, 3, 7, 7, 9}));

    {
        // The scene makes itself the current one while it lives; the inner block ends its life
        // before the check below.
        MinigameScene scene(MinigameTypeBoard, c);
        c->subtractResource(7, 1);
        EXPECT_EQ(c->getResource(7), 2) << "a scene without a tab bar takes the change";
    }
    EXPECT_EQ(MinigameScene::current(), nullptr) << "a destroyed scene leaves the cell";
}

TEST_F(CaseModelTest, RewardMoneyUsesExactPercentages)
{
    loadDemo();
    Case* c = Case::getCase(3);
    c->baseReward = 100;
    EXPECT_EQ(c->getRewardMoney(), 100) << "no profile: the base";
    PlayerProfile& p = useProfile();
    // This local struct hides the Row of cases_test inside the test.
    struct Row { int base; int profileBonus; int caseBonus; int expected; };
    const Row rows[] = {
        {100, 7, 0, 107},   // 1.07f * 100 is 107.0000076 in floats: ceil gave 108
        {100, 10, 5, 115},
        {100, 0, 0, 100},
        {150, 0, 3, 155},   // 154.5 rounds up
        {30, 33, 0, 40},    // 39.9 rounds up
        {120, 0, 15, 138},  // 1.15f * 120 is 138.00000x in floats
        {0, 50, 50, 0},
    };
    for (const Row& r : rows) {
        c->baseReward = r.base;
        p.setBonusCaseReward(r.profileBonus);
        c->bonusPercent = r.caseBonus;
        EXPECT_EQ(c->getRewardMoney(), r.expected) << r.base << " +" << r.profileBonus << "% +" << r.caseBonus << "%";
    }
}

TEST_F(CaseModelTest, BuybackPrices)
{
    loadDemo();
    Case* c = Case::getCase(3);   // police 10, thief 20
    EXPECT_EQ(c->getPoliceBuybackPrice(), 10);
    EXPECT_EQ(c->getThiefBuybackPrice(), 20);
    // Index 0 is the police price and 1 the thief price; another index costs nothing.
    EXPECT_EQ(c->getBuybackPrice(5), 0);
    c->addBuybackDiscount(0, 0.25f);
    // Index 2 discounts both prices. Police now has 0.25 + 0.25, so 10 - 5 = 5, and thief has
    // 0.25, so 20 - 5 = 15.
    c->addBuybackDiscount(2, 0.25f);
    EXPECT_EQ(c->getBuybackPrice(0), 5);
    EXPECT_EQ(c->getBuybackPrice(1), 15);
    c->addBuybackDiscount(1, 0.45f);     // 0.7 in total: 20 - 14 is 6, not 7 from the float's error
    EXPECT_EQ(c->getBuybackPrice(1), 6);
    c->addBuybackDiscount(0, 0.9f);      // above 100%: free, never paid out
    EXPECT_EQ(c->getBuybackPrice(0), 0);
    // The discounts belong to the run, so resetting it brings back the full price from the
    // definition.
    c->resetRunState();
    EXPECT_EQ(c->getBuybackPrice(0), 10);
}

TEST_F(CaseModelTest, CashIn)
{
    loadDemo();
    Case* c = Case::getCase(3);
    // Each kind is rounded up on its own before adding: 3 + 2 + 2 = 7. Rounding the sum instead
    // would give 12 x 0.5 = 6.
    c->setResource(1, 5);      // level 1, rate 0.5: ceil(2.5) = 3
    c->setResource(2, 4);      // 2
    c->setResource(14, 3);     // ceil(1.5) = 2
    c->setResource(7, 2);      // level 2: not in group 1
    // Were this counted at rate 0.5, it would take 2 off the total.
    c->setResource(3, -4);     // negative counters count nothing
    EXPECT_EQ(c->computeCashIn(1), 0u) << "no profile";
    PlayerProfile& p = useProfile();
    EXPECT_EQ(c->computeCashIn(1), 0u) << "the cash-in switch is off";
    p.setCashIn(true);
    EXPECT_EQ(c->computeCashIn(1), 7u);
    // Group 2 holds only kind 7 here: 2 pieces at rate 2.
    EXPECT_EQ(c->computeCashIn(2), 4u);

    // Only the tunable values are loaded from this new text. The case and piece definitions stay
    // as loadDemo made them, so the pointer c and its counters remain valid.
    setDefinitionsWorkbookText(foundation_test::workbookXml({{"var_data", {{"h"}, {"0", "0", "0", "0", "0", "0", "0",
        "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1.5"}}}}));
    TunableValues::load();
    c->cashInBoost = true;
    c->starCount = 2;
    EXPECT_EQ(c->computeCashIn(1), 24u) << "7 x (1.5 + 2 stars) = 24.5, truncated";
    c->caseTypeId = 2;
    // The same 7 is now multiplied by 1.5 alone, and 10.5 is truncated to 10.
    EXPECT_EQ(c->computeCashIn(1), 10u) << "newspaper cases add no stars";
    // The cap is applied after the boost, cutting 10 to 9. The -1 from the demo row did not limit
    // the 24 above.
    c->cashInCap = 9;
    EXPECT_EQ(c->computeCashIn(1), 9u);
}

TEST_F(CaseModelTest, RoomRewards)
{
    loadDemo();
    Case* c = Case::getCase(3);
    EXPECT_EQ(c->getRoomRewardRemaining(1, 2, 3), 0);
    c->recordRoomReward(1, 2, 3);
    // The same three ids again raise the amount of the existing entry; a different third id opens
    // a new one.
    c->recordRoomReward(1, 2, 3);
    c->recordRoomReward(1, 2, 4);
    ASSERT_EQ(c->roomRewards.size(), 2u);
    EXPECT_EQ(c->roomRewards[0].amount, 2);
    // Amount and remaining are separate: the second record raised the amount to 2 but left 1
    // remaining in this run.
    EXPECT_EQ(c->getRoomRewardRemaining(1, 2, 3), 1);
    c->consumeRoomReward(1, 2, 3);
    // With nothing remaining, another consume leaves the count at 0 rather than going negative.
    c->consumeRoomReward(1, 2, 3);
    EXPECT_EQ(c->getRoomRewardRemaining(1, 2, 3), 0);
    c->resetRunState();
    EXPECT_EQ(c->getRoomRewardRemaining(1, 2, 3), 2) << "refilled from the amount at case start";

    Case* news = Case::getCase(60);
    news->recordRoomReward(1, 2, 3);
    EXPECT_TRUE(news->roomRewards.empty()) << "newspaper cases record nothing";
}

TEST_F(CaseModelTest, AbilityUseHistory)
{
    loadDemo();
    Case* c = Case::getCase(3);
    // In the histories below, ability 104 ends up among the tools, 110 among the skills and 200 in
    // neither.
    Ability::registerAbility(new Ability(104, 3, 0, false));
    Ability::registerAbility(new Ability(110, 1, 0, false));
    Ability::registerAbility(new Ability(200, 2, 1, false));
    c->recordAbilityUse(Ability::findById(104));
    c->recordAbilityUse(Ability::findById(110));
    c->recordAbilityUse(Ability::findById(200));
    // A null ability is ignored and leaves both histories as they were.
    c->recordAbilityUse(nullptr);
    {
        MinigameScene board(MinigameTypeBoard, c);
        c->recordAbilityUse(Ability::findById(104));
    }
    {
        MinigameScene city(MinigameTypeCity, c);
        c->recordAbilityUse(Ability::findById(104));
    }
    // The tool is logged with no scene, on the board and in the city alike, each use adding a
    // comma and the id. Only the use on the board raises boardToolUses.
    EXPECT_EQ(c->toolsUseHistory, ",104,104,104");
    EXPECT_EQ(c->skillsUseHistory, ",110");
    EXPECT_EQ(c->boardToolUses, 1);
}

TEST_F(CaseModelTest, UnlockingFollowsSolutionsAndMarksNewCategories)
{
    loadDemo();
    PlayerProfile& p = useProfile();
    Case* six = Case::getCase(6);
    Case* ten = Case::getCase(10);
    // Case 6 is the only one whose list names case 10, and one solution is needed; case 60, named
    // by none, needs 0.
    EXPECT_EQ(ten->unlockNeeds, 1);
    EXPECT_FALSE(ten->unlocked);
    // Unlocking does not depend on this flag: case 4 below propagates without being solved.
    six->solved = true;
    six->propagateSolution();
    EXPECT_TRUE(ten->unlocked);
    EXPECT_TRUE(Case::getCase(11)->unlocked);
    EXPECT_TRUE(p.isCaseCategoryRecentlyUnlocked(4)) << "the first unlocked case of type 4 marks it";
    EXPECT_TRUE(isCaseSixSolved());

    // A case that needs two solutions.
    Case* five = Case::getCase(5);
    // Only case 4 names case 5, so it propagates twice. Progress counts calls, not distinct cases.
    five->unlockNeeds = 2;
    Case::getCase(4)->propagateSolution();
    EXPECT_FALSE(five->unlocked);
    Case::getCase(4)->propagateSolution();
    EXPECT_TRUE(five->unlocked);
    EXPECT_FALSE(p.isCaseCategoryRecentlyUnlocked(3)) << "category 3 is never marked";

    // Unknown ids in an unlock list are skipped; an empty list unlocks nothing.
    Case::getCase(2)->unlocks = {999, 3};
    Case::getCase(2)->propagateSolution();
    EXPECT_TRUE(Case::getCase(3)->unlocked);
    Case::getCase(11)->propagateSolution();   // its list is "-1": nothing
    Case* news = Case::getCase(60);
    EXPECT_EQ(news->unlockNeeds, 0);
    // Needing nothing does not open a case by itself; the check is made only when another case's
    // solution names it.
    EXPECT_FALSE(news->unlocked);
    Case::getCase(11)->unlocks = {60};
    Case::getCase(11)->propagateSolution();
    EXPECT_TRUE(news->unlocked) << "needing no solution, the first that names it unlocks it";

    // Progress and unlocked flags are cleared, but case 2 comes out unlocked although nothing
    // above unlocked it, so a new game has somewhere to start.
    resetAllCaseProgress();
    EXPECT_FALSE(ten->unlocked);
    EXPECT_EQ(ten->unlockProgress, 0);
    EXPECT_TRUE(Case::getCase(2)->unlocked);
}

TEST_F(CaseModelTest, GenderPairAndTypeQueries)
{
    loadDemo();
    auto ids = [](const std::vector<Case*>& cases) {
        std::vector<int> list;
        for (Case* c : cases)
            list.push_back(c->id);
        return list;
    };
    // Case 218 belongs to sex 1 and 219 to sex 2; without a profile neither is filtered out.
    EXPECT_EQ(ids(getCasesOfType(4)), (std::vector<int>{10, 11, 218, 219})) << "no profile: both";
    useProfile(1);
    EXPECT_EQ(ids(getCasesOfType(4)), (std::vector<int>{10, 11, 218}));
    useProfile(2);
    EXPECT_EQ(ids(getCasesOfType(4)), (std::vector<int>{10, 11, 219}));

    // Starting at 5, a value the query does not give here, shows that the state is written even
    // when the list is empty.
    int state = 5;
    EXPECT_TRUE(getUnlockedCasesOfType(4, &state).empty());
    EXPECT_EQ(state, -1);
    Case::getCase(10)->unlocked = true;
    EXPECT_EQ(ids(getUnlockedCasesOfType(4, &state)), (std::vector<int>{10}));
    // The state is -1 with nothing unlocked, 0 with an unlocked case still to solve and 1 once the
    // allowed cases are solved.
    EXPECT_EQ(state, 0);
    // Cases 11 and 219 are solved but still locked, and the state reaches 1 all the same.
    for (int id : {10, 11, 219})
        Case::getCase(id)->solved = true;
    getUnlockedCasesOfType(4, &state);
    EXPECT_EQ(state, 1) << "218 is not allowed for a woman, so it does not count";
}

TEST_F(CaseModelTest, NumbersFollowUpsAndStars)
{
    loadDemo();
    struct Row { int typeId; int expected; };
    // The case's own number is 1, the default of CaseRowSpec. Type 3 shows it unchanged, type 4
    // shows it 10 higher and type 1 shows it 900 higher, while types 2 and 8 have no number to
    // show and give -1.
    const Row rows[] = {{0, 0}, {1, 901}, {2, -1}, {3, 1}, {4, 11}, {5, 31}, {6, 51}, {7, 71}, {8, -1}};
    Case* c = Case::getCase(11);
    for (const Row& r : rows) {
        c->caseTypeId = r.typeId;
        EXPECT_EQ(c->getDisplayNumber(), r.expected) << r.typeId;
    }
    EXPECT_FALSE(Case::getCase(2)->isOrdinaryCase());
    EXPECT_FALSE(Case::getCase(5)->isOrdinaryCase());
    EXPECT_TRUE(Case::getCase(6)->isOrdinaryCase());
    // No case 150 is loaded, so the answer comes from the id alone.
    EXPECT_TRUE(isSpecialCaseId(150));
    EXPECT_FALSE(isSpecialCaseId(2));

    EXPECT_EQ(getBonusFollowUpCase(Case::getCase(10)), Case::getCase(147));
    EXPECT_EQ(getBonusFollowUpCase(Case::getCase(11)), nullptr) << "case 59 does not exist";
    EXPECT_EQ(getBonusFollowUpCase(Case::getCase(6)), nullptr);
    // State 0 is a follow-up that exists but is locked, and -1 a case without one. State 1 covers
    // both an unlocked follow-up and one whose case is not in the registry, as for case 11.
    EXPECT_EQ(getBonusFollowUpState(10), 0);
    EXPECT_EQ(getBonusFollowUpState(11), 1);
    EXPECT_EQ(getBonusFollowUpState(6), -1);
    Case::getCase(147)->unlocked = true;
    EXPECT_EQ(getBonusFollowUpState(10), 1);

    Case::getCase(3)->starCount = 2;
    Case::getCase(6)->starCount = 3;
    // Neither case has its solved flag set here, so the star count decides: 2 is below the
    // maximum, 3 is not.
    EXPECT_TRUE(Case::getCase(3)->isSolvedBelowMaxStars());
    EXPECT_FALSE(Case::getCase(6)->isSolvedBelowMaxStars());
    // The total is stored and has to be refreshed after star counts change: 2 + 3 = 5. The
    // profile's extra stars are added on reading, so the 9 below needs no second update.
    updateTotalStars();
    EXPECT_EQ(getTotalStars(), 5);
    useProfile().setInt(ProfileValueCheatedStarsCount, 4);
    EXPECT_EQ(getTotalStars(), 9);
}

TEST_F(CaseModelTest, RunStateAndStoredHigherResources)
{
    loadDemo();
    PlayerProfile& p = useProfile();
    p.addHigherResourceMax(7, 10);
    p.setHigherResource(7, 3);
    p.setHigherResource(6, 3);   // kind 6 is not a higher kind
    Case* c = Case::getCase(3);
    c->toBeSpawned[7] = 1;
    c->addStoredHigherResources();
    // The stored 3 is added to the 1 already waiting. Comparing whole maps also shows that kind 6
    // gets no entry, not even one of zero.
    EXPECT_EQ(c->toBeSpawned, (std::map<int, int>{{7, 4}}));

    c->addSpawnBonus(4, 0.5f);
    c->addSpawnBonus(4, 0.25f);
    EXPECT_FLOAT_EQ(c->getSpawnBonus(4), 0.75f);
    EXPECT_EQ(c->getSpawnBonus(5), 0.0f);
    // The run fields are made dirty first, so that a reset which skipped one would fail a check
    // below.
    c->setResource(3, 4);
    c->setCurrentStep(2);
    c->started = c->failed = c->cashInBoost = true;
    c->skillsUseHistory = ",1";
    c->minigameTime = 4.0f;
    c->bonusPercent = 5;
    c->resetRunState();
    EXPECT_TRUE(c->counters.empty());
    EXPECT_TRUE(c->toBeSpawned.empty());
    EXPECT_EQ(c->getSpawnBonus(4), 0.0f);
    EXPECT_EQ(c->getCurrentStep(), 0);
    EXPECT_FALSE(c->started || c->failed || c->cashInBoost);
    EXPECT_TRUE(c->skillsUseHistory.empty());
    EXPECT_EQ(c->minigameTime, 0.0f);
    EXPECT_EQ(c->bonusPercent, 0);
}

TEST_F(CaseModelTest, SaveElementOnRequestSave)
{
    loadDemo();
    Case* c = Case::getCase(3);
    c->unlocked = true;
    c->solved = true;
    c->starCount = 2;
    c->timesFailed = 1;
    // Case 3 is not the current case in the first save, so this value is not written there.
    c->attempts = 0;
    c->recordRoomReward(4, 14, 50);
    c->skillsUseHistory = ",110";
    c->minigameTime = 12.5f;

    auto save = [] {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* root = document.NewElement("DetectiveSave");
        document.InsertEndChild(root);
        // The listener must fill the root during post, because the document is printed straight
        // afterwards and is gone when the lambda returns.
        MinigameEventBus::post(new MinigameEventRequestSave(new RequestSaveData(root, &document)));
        // The compact printer adds no line breaks or indentation, which lets the checks search for
        // whole runs of markup.
        tinyxml2::XMLPrinter printer(nullptr, true);
        document.Print(&printer);
        return std::string(printer.CStr());
    };

    const std::string plain = save();
    // Because this is compared as text, the order in which attributes are written matters as well
    // as their values.
    const std::string expected3 = "<Case ID=\"3\" Unlocked=\"1\" Finished=\"0\" StarCount=\"2\" Solved=\"1\" "
                                  "TimesFailed=\"1\" HadCashIn=\"0\" GotCandyOnSuspects=\"0\" UnlockedWithCandies=\"0\">"
                                  "<RoomSaveData><Entry roomID=\"4\" furnitureID=\"14\" itemID=\"50\" amount=\"1\"/>"
                                  "</RoomSaveData></Case>";
    EXPECT_NE(plain.find(expected3), std::string::npos) << plain;
    EXPECT_EQ(plain.find("<Cases><Case ID=\"2\""), plain.find("<Cases>")) << "cases write in row order";
    EXPECT_LT(plain.find("ID=\"2\""), plain.find("ID=\"219\""));
    EXPECT_EQ(plain.find("Flurry"), std::string::npos) << "no profile: no current case";

    PlayerProfile& p = useProfile();
    // Being current adds Attempts, PuzzlesEntered and the Flurry element to the case; the first
    // save had none of them.
    p.setCurrentCase(c);
    c->attempts = 2;
    const std::string current = save();
    EXPECT_NE(current.find("Solved=\"1\" Attempts=\"2\" TimesFailed=\"1\""), std::string::npos) << current;
    EXPECT_NE(current.find("GotCandyOnSuspects=\"0\" PuzzlesEntered=\"0\" UnlockedWithCandies=\"0\"><Flurry "
                           "SkillsUseHistory=\",110\" ToolsUseHistory=\"\" CandiesSpentOnMoreMoves=\"0\" "
                           "MinigameTime=\"12.5\"/><RoomSaveData>"),
              std::string::npos)
        << current;
    EXPECT_EQ(current.find("<Cases>"), current.rfind("<Cases>")) << "one Cases element for every case";
}
