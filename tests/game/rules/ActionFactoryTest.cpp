// The factory over every id from 0 to 131: the class each id makes, its picking defaults, its duration, its
// parameter convention and whether the minigame's panel is refreshed after it.
#include "engine/platform/CCPlatformCommon.h"
#include "game/rules/Action.h"
#include "game/rules/FlowActions.h"
#include "game/rules/ResourceActions.h"
#include "game/rules/RoomActions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace {

// One line of the expected table: a type id, the class name the factory should produce for it, and
// a small code word for its parameter rules that checkConvention reads. The code word is parsed by
// prefix and suffix, so its spelling matters.
struct FactoryRow {
    int id;
    // Looked for as a substring of the runtime type name, so it is written without namespace or
    // decoration.
    const char* className;
    // How setNumericParam fills the parameters; "/-1" and "/0" name the unset start, "/neg0" a negative read as 0.
    const char* convention;
};

// Ids 16 and 78 have no row because they make nothing. Reading the conventions: "int,int" ignores
// a third value, "int,later" lets each value after the first overwrite the second parameter,
// "once" keeps the first value, plain "int" keeps the latest. So feeding 5 and then 7 after the
// first value leaves the second parameter at 5 under "int,int" and at 7 under "int,later". A new
// id needs a row here, a case in expectedPicking if it departs from the defaults, and new totals
// in IdsWithoutAClassMakeNothing.
const FactoryRow kRows[] = {
    {1, "CollectAllAction", "int"},
    {2, "ChangePuzzlesOfTypeAction", "int,int"},
    {3, "SetNextSpawnAction", "int"},
    {4, "CollectColumnAction", "none"},
    {5, "CollectRowAction", "none"},
    {6, "CollectSquareAction", "none"},
    {7, "ShuffleBoardAction", "none"},
    {8, "PinAction", "none"},
    {9, "SwitchAction", "none"},
    {10, "AllowConnection", "int,int"},
    {11, "CollectLoopAction", "none"},
    {12, "EnableAutoRoomSearchAction", "none"},
    {13, "ExamineAndSearchAction", "none"},
    {14, "ExamineAllItemsAction", "none"},
    {15, "ExamineAllFurnitureAction", "none"},
    {17, "ExamineItemAction", "none"},
    {18, "ExamineFurnitureAction", "none"},
    {19, "ExamineRoomAction", "none"},
    {20, "DisableAlarmAction", "none"},
    {21, "OpenLockedDoorAction", "int"},
    {22, "AutoSpotAlarmsAction", "none"},
    {23, "SolveAction", "none"},
    {24, "ShowIconsOnRiverCityAction", "int"},
    {25, "ShowIconsByTypeAction", "int"},
    {26, "ShowIconsForHintAction", "none"},
    {27, "SearchBlockAction", "none"},
    {28, "SearchBlock3By3Action", "none"},
    {29, "LaunchDialogAction", "text"},
    {30, "AddMoneyAction", "int"},
    {31, "AddSugarAction", "int"},
    {32, "UnlockCaseAction", "int"},
    {33, "UnlockFurnitureAction", "int"},
    {34, "UnlockToolAction", "warning"},
    {35, "UnlockPaintAction", "warning"},
    {36, "ChangeToolQuantityAction", "int,int"},
    {37, "UnlockSkillAction", "int"},
    {38, "ChangePuzzlesOfTypeAction", "int,int"},
    {39, "DecreaseNextPuzzleCountAction", "int,int"},
    {40, "NextMoveFreeAction", "int"},
    {41, "AllHintsDiscountAction", "int"},
    {42, "HideInnocentAction", "once"},
    {43, "CheckIfGuiltyAction", "none"},
    {44, "NextHintDiscountAction", "int"},
    {45, "TestHintCategoryAction", "int/-1"},
    {46, "CityHintDiscountAction", "int,int"},
    {47, "CityHintCheckIfPlace", "none"},
    {48, "HigherIntuitionCapAction", "int"},
    {49, "QuickSearchAction", "int"},
    {50, "CheckIfRoomAction", "none"},
    {51, "RunRoomAction", "none"},
    {52, "BuyMoreTimeAction", "int"},
    {53, "ShowCaseFileAction", "none"},
    {54, "EndMinigameAction", "none"},
    {55, "PallikAction", "none"},
    {56, "SearchRandomCityBlockAction", "int"},
    {57, "UnlockDetectiveElement", "int"},
    {58, "UnlockNextChainAction", "int"},
    {59, "AddRecommendationAction", "int"},
    {60, "CollectRowAndColumnAction", "int,later"},
    {61, "UnlockChallengesAction", "bool"},
    {62, "UnlockNewspaperTierAction", "int,later/1"},
    {63, "UnlockSlotMachineAction", "bool"},
    {64, "IncreaseCasinoTokensAction", "int"},
    {65, "RoomSceneCollectSweetsAction", "once"},
    {66, "RoomSceneCollectTokenAction", "once"},
    {67, "RoomSceneChangeItemToItemAction", "item"},
    {68, "RoomSceneCollectCashAction", "once"},
    {69, "RoomSceneCollectToolAction", "once"},
    {70, "UnlockChallengeLevelAction", "int,later/1"},
    {71, "SetNextSlotsRewardAction", "int/neg0"},
    {72, "ChangeRewardProbabilityAction", "int,real/-1/neg0"},
    {73, "UnlockWindowAction", "int"},
    {74, "UnlockSafeAction", "int/-1"},
    {75, "UnlockSecretPassageAction", "int,later"},
    {76, "KindleRoomAction", "int,int/0"},
    {77, "InstantAddResourceAction", "int,int"},
    {79, "SetBuybackDiscountAction", "int,real/-1/neg0"},
    {80, "IncreaseCaseBonusRewardAction", "int"},
    {81, "IncreaseRecommendationDropChanceAction", "int"},
    {82, "IncreaseToolQuantityAction", "int,later"},
    {83, "SetNewspaperMaxAction", "once"},
    {84, "IncreasePuzzleProbabilityAction", "int,real"},
    {85, "SetCountHintsVisibleAction", "bool"},
    {86, "ChangeMaxResourceLeakCountAction", "int,int/neg0first"},
    {87, "PushBackTaskAction", "none"},
    {88, "ChangePuzzleCashInAction", "int,real"},
    {89, "SetPuzzleCashInEnabledAction", "bool"},
    {90, "AddToolAction", "int,int"},
    {91, "IncreasePuzzleProbabilityAura", "int,int"},
    {92, "IncreaseCaseBonusRewardAura", "int"},
    {93, "AddResourceAura", "int,int"},
    {94, "SetFutureTasksVisibleAction", "bool"},
    {95, "SetNextArticleAction", "article"},
    {96, "DestroyAllPuzzlesOfGivenLevel", "int/neg0"},
    {97, "UnlockOfficeCandiesDeliveryAction", "bool"},
    {98, "SetRedoDiscountAction", "real"},
    {99, "AllowConnectionPassiveAction", "int,int"},
    {100, "RevealIconsNextToTerrainAction", "once"},
    {101, "RandomChangePuzzlesOfLevelAction", "once"},
    {102, "ChangeNewspaperTimeAction", "realonce"},
    {103, "ClearHigherResourcesAction", "none"},
    {104, "ChangeToolLimitAction", "once"},
    {105, "ChangeToolLimitAura", "once"},
    {106, "ChangePoliceFavorAction", "once"},
    {107, "ChangeCrimeFavorAction", "once"},
    {108, "DisableThiefAction", "none"},
    {109, "DisablePoliceAction", "none"},
    {110, "EnableThiefAction", "none"},
    {111, "EnablePoliceAction", "none"},
    {112, "DestroyPuzzleAction", "level"},
    {113, "UnlockAchievementsLevel", "once"},
    {114, "DelayAction", "delay"},
    {115, "AddBonusToolAction", "int,int"},
    {116, "ActivateBonusTask", "once"},
    {117, "ShorterSpecialChainAction", "int,int"},
    {118, "CitySearchDiscount", "once"},
    {119, "DetectLootAction", "bool"},
    {120, "CutBadWireAction", "none"},
    {121, "ShowAllAlarmsAction", "none"},
    {122, "TeaseBonusTaskAction", "none"},
    {123, "CollectPuzzlesOfTwoTypes", "int,int/neg0"},
    {124, "IncreaseIntuitionCapAction", "once"},
    {125, "SpawnParticlesIfCaseLockedAction", "none"},
    {126, "UnlockCaseForGenderAction", "int,int/neg0"},
    {127, "EnableShowingIconsForHiddenCityHintsAction", "none"},
    {128, "IncreaseMaxSelectableHints", "once/0"},
    {129, "OpenLockedDoorsAndObjectsAction", "int"},
    {130, "DisableRotateNewspaperAction", "bool"},
};

// What a freshly made action must report before it has received a parameter. Some classes change
// these values once numbers arrive, as ids 60, 112 and 114 do.
struct Picking {
    bool interactive;
    int pickCount;
    int targetKind;
    int pieceLevel;
    float duration;
};

// The defaults by id, as the factory rules give them.
Picking expectedPicking(int id, bool asked)
{
    // The argument asked is the second argument of createByTypeId. Ids 1 to 6, 38 and 60 follow
    // it, and for them it switches the interactive flag, the pick count and the target kind
    // together; the piece level and the duration stay the same either way.
    switch (id) {
    case 1: return {asked, asked ? 1 : -1, asked ? 1 : 0, -100, 0.7f};
    case 2: return {asked, asked ? 2 : -1, asked ? 1 : 0, 1, 0.4f};
    // Same class as id 2, but the expected piece level is 2 instead of 1, so the factory has to
    // tell the two ids apart although they share a type.
    case 38: return {asked, asked ? 2 : -1, asked ? 1 : 0, 2, 0.4f};
    case 3: return {asked, asked ? 1 : -1, asked ? 1 : 0, 1, 0.4f};
    case 4: case 5: case 6: case 60: return {asked, asked ? 1 : -1, asked ? 1 : 0, -1, 0.4f};
    // From this case down asked is ignored: the answer is the same for both calls.
    case 7: return {false, -1, 0, -1, 2.0f};
    case 8: return {true, 3, 1, -1, 1.0f};
    case 9: return {true, 2, 1, -1, 0.6f};
    case 10: case 39: return {true, 1, 9, -100, 0.0f};
    // The level of this class comes from its first parameter, so until one is set it shows
    // INT_MIN, the same unset marker that plain integer parameters start with.
    case 112: return {true, 1, 1, INT_MIN, 0.4f};
    case 13: case 14: case 18: return {true, 1, 3, -1, 0.0f};
    case 17: return {true, 1, 4, -1, 0.0f};
    case 21: case 40: case 73: case 74: case 129: return {true, 1, 9, -1, 0.0f};
    case 23: return {true, 1, 12, -1, 0.0f};
    case 26: return {true, 1, 5, -1, 0.0f};
    case 27: case 28: return {true, 1, 6, -1, 0.0f};
    case 43: return {true, 1, 8, -1, 0.0f};
    case 47: return {true, 1, 11, -1, 0.0f};
    case 51: return {true, 1, 2, -1, 0.0f};
    // The one interactive entry whose pick count stays at -1.
    case 49: return {true, -1, 9, -1, 0.0f};
    case 42: return {false, -1, 0, -1, 0.26f};
    case 52: return {false, -1, 0, -1, 0.2f};
    case 65: case 66: return {false, -1, 0, -1, 0.75f};
    case 101: return {false, -1, 0, -1, 0.5f};
    case 123: return {false, -1, 0, -1, 0.7f};
    // Ids with nothing special land here: not interactive, nothing to pick, and a duration of
    // zero.
    default: return {false, -1, 0, -1, 0.0f};
    }
}

// The slash belongs to the searched part and keeps the marks apart: "/0" is not found in "/neg0",
// and "/1" is not found in "/-1".
bool has(const char* convention, const char* part)
{
    return std::strstr(convention, part) != nullptr;
}

// Makes the non-interactive form and takes ownership, so the action is deleted at the end of the
// test. The result is null for an id without a class; callers here pass ids that have a row.
std::unique_ptr<Action> make(int id)
{
    return std::unique_ptr<Action>(Action::createByTypeId(id, false));
}

// Counts the boxes since the list was last cleared, so a caller compares it with an earlier count
// rather than with zero.
int boxes()
{
    return static_cast<int>(engine::shownMessageBoxes().size());
}

// Feeds values in workbook order and checks what the class kept.
void checkConvention(const FactoryRow& row)
{
    SCOPED_TRACE(std::string("type ") + std::to_string(row.id) + " " + row.convention);
    const std::string convention = row.convention;
    const int boxesBefore = boxes();
    std::unique_ptr<Action> a = make(row.id);
    // rfind with position 0 can only match at the start, which makes it a prefix test. The
    // two-parameter conventions must be tried before the plain "int" branch below, because they
    // begin with "int" as well.
    if (convention.rfind("int,int", 0) == 0 || convention.rfind("int,later", 0) == 0) {
        auto* two = dynamic_cast<TwoIntParamAction*>(a.get());
        ASSERT_NE(nullptr, two);
        const bool neg0 = has(row.convention, "/neg0");
        // A flag starts off ("/0") or, for the unlocking ones, on ("/1").
        const int secondStart = has(row.convention, "/0") ? 0 : has(row.convention, "/1") ? 1 : INT_MIN;
        // The unset start is checked before feeding anything, since afterwards it can no longer be
        // seen.
        EXPECT_EQ(INT_MIN, two->getFirst());
        EXPECT_EQ(secondStart, two->getSecond());
        // -3.7 must become -3, cut toward zero and not rounded down to -4. Under "/neg0" it must
        // become 0.
        a->setNumericParam(-3.7f);
        // "/neg0first" applies the rule to the first parameter only, so there the second value is
        // a plain 5. Under plain "/neg0" a -5 is fed, which must also read as 0.
        a->setNumericParam(neg0 && !has(row.convention, "first") ? -5.0f : 5.0f);
        a->setNumericParam(7.0f);
        EXPECT_EQ(neg0 ? 0 : -3, two->getFirst());
        const bool later = convention.rfind("int,later", 0) == 0;
        // The 7 fed last shows only under "int,later". Otherwise the second value stands: 0 if it
        // was the negative one, else 5.
        EXPECT_EQ(later ? 7 : (neg0 && !has(row.convention, "first") ? 0 : 5), two->getSecond());
    } else if (convention.rfind("int,real", 0) == 0) {
        auto* pair = dynamic_cast<IntRealParamAction*>(a.get());
        ASSERT_NE(nullptr, pair);
        // In this table "/-1" and "/neg0" come together for int,real rows, so the one flag selects
        // both the start of -1 and the negative input that must be kept as 0.
        const bool minusOne = has(row.convention, "/-1");
        EXPECT_EQ(minusOne ? -1 : INT_MIN, pair->getFirst());
        a->setNumericParam(minusOne ? -4.5f : 4.5f);
        a->setNumericParam(0.25f);
        // A third value must be ignored: the real parameter is still 0.25 afterwards.
        a->setNumericParam(9.0f);
        EXPECT_EQ(minusOne ? 0 : 4, pair->getFirst());
        EXPECT_FLOAT_EQ(0.25f, pair->getSecond());
    } else if (convention.rfind("int", 0) == 0 || convention.rfind("once", 0) == 0 ||
               convention == "warning") {
        auto* one = dynamic_cast<IntParamAction*>(a.get());
        ASSERT_NE(nullptr, one);
        const int unset = has(row.convention, "/-1") ? -1 : has(row.convention, "/0") ? 0 : INT_MIN;
        EXPECT_EQ(unset, one->getValue());
        // hasValue must be false at the start even where the unset value is -1 or 0, which could
        // be mistaken for real input.
        EXPECT_FALSE(one->hasValue());
        const bool neg0 = has(row.convention, "/neg0");
        a->setNumericParam(neg0 ? -3.7f : 3.7f);
        EXPECT_EQ(neg0 ? 0 : 3, one->getValue());
        // The second value separates the conventions: "once" still holds 3, "int" now holds -5,
        // and "/neg0" holds 0 again.
        a->setNumericParam(-5.2f);
        const bool once = convention.rfind("once", 0) == 0;
        EXPECT_EQ(once ? 3 : (neg0 ? 0 : -5), one->getValue());
        if (convention == "warning") {
            // The "warning" classes do overwrite, but say so. The first value shows no box and the
            // second shows exactly one.
            ASSERT_EQ(boxesBefore + 1, boxes());
            EXPECT_EQ("Oops", engine::shownMessageBoxes().back().title);
            EXPECT_EQ("Nadpisany stary parametr!", engine::shownMessageBoxes().back().message);
            // Leaves before the closing check, which expects an unchanged number of boxes.
            return;
        }
    } else if (convention == "bool") {
        auto* flag = dynamic_cast<BoolParamAction*>(a.get());
        ASSERT_NE(nullptr, flag);
        EXPECT_FALSE(flag->getFlag());
        // 0.5 must count as true. Cutting it to an integer before the test would give 0 and turn
        // the flag off.
        a->setNumericParam(0.5f);
        EXPECT_TRUE(flag->getFlag());
        a->setNumericParam(0.0f);
        EXPECT_FALSE(flag->getFlag());
    } else if (convention == "none" || convention == "text") {
        // Not belonging to a parameter class is how "takes no numbers" is proved; the two values
        // fed below must then leave the duration untouched.
        EXPECT_EQ(nullptr, dynamic_cast<IntParamAction*>(a.get()));
        EXPECT_EQ(nullptr, dynamic_cast<TwoIntParamAction*>(a.get()));
        EXPECT_EQ(nullptr, dynamic_cast<IntRealParamAction*>(a.get()));
        EXPECT_EQ(nullptr, dynamic_cast<BoolParamAction*>(a.get()));
        a->setNumericParam(4.0f);
        a->setNumericParam(5.0f);
        EXPECT_EQ(expectedPicking(row.id, false).duration, a->getDuration());
    }
    // The conventions "item", "article", "level", "delay", "real" and "realonce" match no branch
    // and arrive here with nothing fed; ClassesWithTheirOwnParameterRules exercises them.
    EXPECT_EQ(boxesBefore, boxes()) << "only the warning convention shows a box";
}

} // namespace

TEST(ActionFactory, IdsWithoutAClassMakeNothing)
{
    std::set<int> made;
    std::set<std::string> classes;
    for (const FactoryRow& row : kRows) {
        made.insert(row.id);
        classes.insert(row.className);
    }
    // The range runs one past the highest id in the table, so the upper edge is covered too.
    for (int id = 0; id <= 131; ++id) {
        if (made.count(id))
            continue;
        EXPECT_EQ(nullptr, Action::createByTypeId(id, false)) << id;
        EXPECT_EQ(nullptr, Action::createByTypeId(id, true)) << id;
    }
    // 2 and 38 share their class.
    EXPECT_EQ(128u, made.size());
    // One fewer than the ids.
    EXPECT_EQ(127u, classes.size());
    EXPECT_EQ(0u, made.count(0) + made.count(16) + made.count(78) + made.count(131));
    EXPECT_EQ(nullptr, Action::createByTypeId(-1, true));
    EXPECT_EQ(nullptr, Action::createByTypeId(INT_MIN, false));
}

TEST(ActionFactory, EveryIdHasItsClassAndDefaults)
{
    for (const FactoryRow& row : kRows) {
        for (bool asked : {false, true}) {
            SCOPED_TRACE(std::string("type ") + std::to_string(row.id) + (asked ? " interactive" : ""));
            std::unique_ptr<Action> a(Action::createByTypeId(row.id, asked));
            ASSERT_NE(nullptr, a);
            // The text from typeid is implementation-defined and usually decorated, so the row's
            // name is searched for inside it instead of compared whole. The null check above must
            // come first, as the pointer is dereferenced here.
            EXPECT_NE(nullptr, std::strstr(typeid(*a).name(), row.className)) << typeid(*a).name();
            EXPECT_EQ(row.id, a->getTypeId());
            const Picking want = expectedPicking(row.id, asked);
            EXPECT_EQ(want.interactive, a->isInteractive());
            EXPECT_EQ(want.pickCount, a->getPickCount());
            EXPECT_EQ(want.targetKind, a->getTargetKind());
            EXPECT_EQ(want.pieceLevel, a->getPieceLevel());
            EXPECT_FLOAT_EQ(want.duration, a->getDuration());
            EXPECT_FALSE(a->isStarted());
            EXPECT_FALSE(a->isFinished());
            // These five ids are expected to leave the panel alone. Id 27 is not among them,
            // although its neighbour 28 is.
            const bool quiet = row.id == 24 || row.id == 25 || row.id == 26 || row.id == 28 || row.id == 100;
            EXPECT_EQ(!quiet, a->needsGuiRefresh());
        }
    }
}

TEST(ActionFactory, EveryClassFillsItsParametersByItsConvention)
{
    engine::clearShownMessageBoxes();
    for (const FactoryRow& row : kRows)
        checkConvention(row);
}

TEST(ActionFactory, ClassesWithTheirOwnParameterRules)
{
    // The checks below use absolute box counts and indexes, so boxes left by an earlier test would
    // break them.
    engine::clearShownMessageBoxes();
    // Any value makes the row-and-column collection interactive, picking one piece.
    std::unique_ptr<Action> both = make(60);
    // make(60) starts non-interactive with pick count -1 and target kind 0, so the three checks
    // can only pass if this call changed them.
    both->setNumericParam(1.0f);
    EXPECT_TRUE(both->isInteractive());
    EXPECT_EQ(1, both->getPickCount());
    EXPECT_EQ(1, both->getTargetKind());

    // The piece level of the destroying tool is its first parameter.
    std::unique_ptr<Action> destroy = make(112);
    destroy->setNumericParam(2.0f);
    // The second value must be ignored, leaving the level at 2.
    destroy->setNumericParam(1.0f);
    EXPECT_EQ(2, destroy->getPieceLevel());

    // Item id (0 reads as -1), then the first flag, then every later value sets the second.
    std::unique_ptr<Action> change = make(67);
    auto* item = static_cast<RoomSceneChangeItemToItemAction*>(change.get());
    EXPECT_FALSE(item->getFirstFlag());
    item->setNumericParam(0.0f);
    item->setNumericParam(1.0f);
    // The values 0, 1, 0, 2 give item id -1, first flag on, second flag off, then second flag on.
    // The 0 in third place must not clear the first flag, and the final 2 shows that a nonzero
    // value other than 1 also counts as on.
    item->setNumericParam(0.0f);
    item->setNumericParam(2.0f);
    EXPECT_EQ(-1, item->getItemId());
    EXPECT_TRUE(item->getFirstFlag());
    EXPECT_TRUE(item->getSecondFlag());

    // The delay is its duration, every value overwriting it.
    std::unique_ptr<Action> delay = make(114);
    delay->setNumericParam(3.0f);
    delay->setNumericParam(2.0f);
    EXPECT_FLOAT_EQ(2.0f, delay->getDuration());

    // The discount behaves like the delay: the latest value wins, and its fraction is kept.
    std::unique_ptr<Action> redo = make(98);
    redo->setNumericParam(0.5f);
    redo->setNumericParam(0.25f);
    EXPECT_FLOAT_EQ(0.25f, static_cast<SetRedoDiscountAction*>(redo.get())->getDiscount());

    // The dialogue action keeps its text and ignores numbers.
    std::unique_ptr<Action> dialog = make(29);
    dialog->setStringParam("DemoAfterStart");
    dialog->setNumericParam(3.0f);
    EXPECT_EQ("DemoAfterStart", static_cast<LaunchDialogAction*>(dialog.get())->getSection());
    // Nothing so far may have shown a box, which lets the next part count from one.
    EXPECT_TRUE(engine::shownMessageBoxes().empty());

    // Two classes refuse a second value with their own box and keep the first.
    std::unique_ptr<Action> article = make(95);
    auto* next = static_cast<SetNextArticleAction*>(article.get());
    EXPECT_EQ(-1, next->getValue());
    // The unset value is -1 and a negative input is kept as 0, so the stored value differs from
    // the unset one. The 9 is refused.
    article->setNumericParam(-4.0f);
    article->setNumericParam(9.0f);
    EXPECT_EQ(0, next->getValue());
    ASSERT_EQ(1u, engine::shownMessageBoxes().size());
    EXPECT_EQ("Nadpisany stary parametr przy SetNextArticleAction!", engine::shownMessageBoxes()[0].message);
    EXPECT_EQ("Oops", engine::shownMessageBoxes()[0].title);

    std::unique_ptr<Action> time = make(102);
    time->setNumericParam(90.5f);
    time->setNumericParam(30.0f);
    EXPECT_FLOAT_EQ(90.5f, static_cast<ChangeNewspaperTimeAction*>(time.get())->getSeconds());
    ASSERT_EQ(2u, engine::shownMessageBoxes().size());
    EXPECT_EQ("za dużo parametrów do ChangeNewspaperTimeAction!", engine::shownMessageBoxes()[1].message);
    // This title ends with an exclamation mark, unlike the one for id 95; both are compared
    // exactly.
    EXPECT_EQ("Oops!", engine::shownMessageBoxes()[1].title);
}

// Converting a float outside the range of int, or a NaN, is undefined in C++, so the setter has to
// handle such values before it converts. One action is reused because id 30 keeps the latest
// value.
TEST(ActionFactory, NumbersOutsideIntStoreWithoutUndefinedConversions)
{
    std::unique_ptr<Action> money = make(30);
    auto* amount = static_cast<IntParamAction*>(money.get());
    money->setNumericParam(1e20f);
    EXPECT_EQ(INT_MAX, amount->getValue());
    money->setNumericParam(-1e20f);
    // INT_MIN is the unset marker for this class, so clamping to it would make the action look as
    // if it had never received a value. The test asks only for hasValue and leaves the exact
    // number open.
    EXPECT_TRUE(amount->hasValue()) << "a huge negative value must not read as the unset marker";
    money->setNumericParam(std::nanf(""));
    EXPECT_EQ(0, amount->getValue());
    std::unique_ptr<Action> delay = make(114);
    delay->setNumericParam(std::nanf(""));
    EXPECT_FLOAT_EQ(0.0f, delay->getDuration()) << "a NaN delay would hold the queue for good";
}
