// The minigame scene base over the demo content: what a case's scene collects, how a used ability is paid and
// counted, popups over popups, and the end steps with the buyback, the confirmations and the boss sequence.
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/GameCharacter.h"
#include "game/caseflow/GameFlowFile.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/core/CCTouch.h"
#include "game/caseflow/MinigameBuybackPopup.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/BossDecision.h"
#include "game/minigames/suspects/BossFightDialogue.h"
#include "game/office/GlobalTimer.h"
#include "game/rules/Ability.h"
#include "game/rules/Task.h"
#include "game/ui/ConfirmPopup.h"
#include "game/ui/PlaceholderMinigame.h"
#include "game/ui/TapClosingPopup.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include "game/shop/InAppConfirmationPopup.h"

using namespace screen_test;
using namespace engine;

namespace {

// Counts the events of the ids it listens to.
class MinigameSceneTest : public ScreenTest {
protected:
    PlaceholderMinigame* start(int caseId, int type, bool filled = false)
    {
        Case* c = Case::getCase(caseId);
        // A fatal assertion can only stand in a function returning void, so a missing case is
        // recorded as a plain failure here.
        EXPECT_NE(c, nullptr);
        return show(PlaceholderMinigame::create(type, c, filled));
    }
    static Ability* findAbility(bool tool, bool withCosts)
    {
        // The cost test reads as "has costs equals withCosts". For a free ability empty() is true,
        // which differs from false and matches; for a costly one it is false, which differs from
        // true and matches. The first hit in registry order is returned, and null if there is
        // none, which callers must check.
        for (const auto& [id, ability] : Ability::getRegistry())
            if (ability->isTool() == tool && ability->getResourceCosts().empty() != withCosts)
                return ability;
        return nullptr;
    }
    // Taps through every dialogue the scene opens, one after another, until none is open.
    int readDialogues(MinigameScene* scene)
    {
        int taps = 0;
        // The limit of 20 ends the loop if a dialogue never closes, so the test fails instead of
        // hanging. The number returned counts taps, not lines: one line can take a tap to finish
        // its typing and another to move on.
        for (; scene->getDialogFrame() && taps < 20; ++taps) {
            tap(512, 384);
            frames(2);
        }
        return taps;
    }
    // The flag decides whether a failure is followed by the buyback offer. It sits on the case
    // object that every lookup of case 6 uses, so a test that sets it would affect later ones
    // without the reset in TearDown.
    static void setCaseSixSolved(bool solved) { Case::getCase(6)->solved = solved; }
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The ended scene stays on stage to be looked at.
        MinigameScene::leaveHandler() = nullptr;
    }
    void TearDown() override
    {
        setCaseSixSolved(false);
        ScreenTest::TearDown();
    }
};

} // namespace

// With the fill flag, resources 1 to 21 are each set to 999 when the scene is made. For this scene
// the judged tasks are the same list as the collected ones, and its active abilities belong to its
// own minigame type.
TEST_F(MinigameSceneTest, ACaseSceneTakesItsTasksAndTheFillFlagGivesEveryResource)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard, true);
    EXPECT_EQ(MinigameScene::current(), scene);
    EXPECT_TRUE(scene->isCaseMinigame());
    EXPECT_NE(scene->getTopBar(), nullptr);
    EXPECT_FALSE(scene->getTasks().empty());
    EXPECT_EQ(scene->getTasks(), scene->getJudgedTasks());
    for (int id = 1; id <= 21; ++id)
        EXPECT_EQ(scene->getCase()->getResource(id), 999) << id;
    for (Ability* ability : scene->getActiveAbilities())
        EXPECT_EQ(ability->getMinigameType(), MinigameTypeBoard);
}

// Checks the three ways of paying: a tool uses up bonus uses and then its quantity, a costly
// ability takes resources from the case, and one with neither only has its uses counted.
TEST_F(MinigameSceneTest, AUsedAbilityIsPaidOnceAndNeverBelowZero)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    Ability* tool = findAbility(true, false);
    ASSERT_NE(tool, nullptr);
    // With one bonus use and a quantity of 1, three uses leave 0 and 1, then 0 and 0, then still 0
    // and 0. The third finds nothing to take and must not go negative.
    tool->bonusUses = 1;
    tool->quantity = 1;
    scene->afterAbilityUsed(tool);
    EXPECT_EQ(tool->bonusUses, 0) << "a free use goes first";
    EXPECT_EQ(tool->getQuantity(), 1);
    scene->afterAbilityUsed(tool);
    scene->afterAbilityUsed(tool);
    EXPECT_EQ(tool->getQuantity(), 0);

    Ability* costly = findAbility(false, true);
    ASSERT_NE(costly, nullptr);
    const auto [resource, amount] = costly->getResourceCosts().front();
    // One more than the price makes the second payment fall short. At a price of 5 the stock goes
    // from 6 to 1, and then to 0 instead of -4.
    scene->getCase()->setResource(resource, amount + 1);
    scene->afterAbilityUsed(costly);
    EXPECT_EQ(scene->getCase()->getResource(resource), 1);
    scene->afterAbilityUsed(costly);
    EXPECT_EQ(scene->getCase()->getResource(resource), 0);

    Ability* skill = findAbility(false, false);
    ASSERT_NE(skill, nullptr);
    skill->resetUseCount();
    scene->afterAbilityUsed(skill);
    EXPECT_EQ(skill->useCount, 1);
}

// One use completes the first task and breaks the second. The second use must change nothing,
// because each event is posted on a change of state and not on every use.
TEST_F(MinigameSceneTest, AbilityTasksCountOnceAndAvoidTasksFailOnUse)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    Ability* tool = findAbility(true, false);
    ASSERT_NE(tool, nullptr);
    Task use;
    use.type = kTaskUseAbility;
    use.targetId = tool->getId();
    use.targetCount = 1;
    use.kind = kTaskKindCase;
    Task avoid;
    avoid.type = kTaskAvoidAbility;
    // With -1 as its target this task reacts to the tool without naming it. It starts as done,
    // since an avoid task holds until the ability is used, and the use is what takes that away.
    avoid.targetId = -1;
    avoid.done = true;
    // The scene's list is replaced in place, so no task of the real case can add events of its own
    // to the counts.
    const_cast<std::vector<Task*>&>(scene->getTasks()).assign({&use, &avoid});
    EventCounter events{kEventTaskCompleted, kEventTaskFailed};
    scene->afterAbilityUsed(tool);
    scene->afterAbilityUsed(tool);
    EXPECT_TRUE(use.done);
    EXPECT_EQ(events.counts[kEventTaskCompleted], 1);
    EXPECT_EQ(events.counts[kEventTaskFailed], 1) << "a failed task is no longer done";
}

// The wait is given in seconds and the test counts frames. Three frames must stay below 0.2 s and
// eight must reach it, so this holds for frame times from 0.025 s to just under 0.067 s.
TEST_F(MinigameSceneTest, TheQueueWaitsWhileAnAbilityFinishes)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    scene->finishAbilityAfter(0.2f);
    EXPECT_TRUE(scene->isWaitingForAbility());
    frames(3);
    EXPECT_TRUE(scene->isWaitingForAbility());
    frames(5);
    EXPECT_FALSE(scene->isWaitingForAbility());
}

// A new popup over an open one does not destroy it: the first is hidden and kept as the suspended
// popup. What happens to it later depends on the type of the popup that covered it.
TEST_F(MinigameSceneTest, ASecondPopupSuspendsTheFirstAndOnlyTheShopBringsItBack)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    auto make = [scene](int type) {
        auto* popup = new TapClosingPopup(scene, type);
        popup->autorelease();
        popup->initPopup("MM_YES");
        return popup;
    };
    TapClosingPopup* first = make(OfficePopupBuyMoreMoves);
    scene->showPopup(first);
    frames(6);
    TapClosingPopup* shop = make(OfficePopupShop);
    scene->showPopup(shop);
    frames(6);
    EXPECT_EQ(scene->getCurrentPopup(), shop);
    EXPECT_EQ(scene->getSuspendedPopup(), first);
    EXPECT_FALSE(first->isVisible());
    shop->close();
    // Twelve frames cover the shop's closing as well as the return of the first popup.
    frames(12);
    EXPECT_EQ(scene->getCurrentPopup(), first);
    EXPECT_TRUE(first->isVisible());

    // The first popup is current again at this point, so this one covers it just as the shop did.
    // The only difference between the two rounds is the popup's type.
    TapClosingPopup* other = make(OfficePopupSummary);
    scene->showPopup(other);
    frames(6);
    other->close();
    frames(12);
    EXPECT_EQ(scene->getCurrentPopup(), nullptr) << "only the shop brings the covered popup back";
}

// Follows the path of a solved minigame. The end steps stop at 4 while the result dialogue is open
// and run on to 8 once it has been read, and by then the departure has been filled in.
TEST_F(MinigameSceneTest, SolvedAllTasksDoneGoesThroughTheSuccessDialogueToTheNextStep)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    scene->getCase()->setCurrentStep(1);
    scene->onSolveButton(nullptr);
    frames(4);
    ASSERT_NE(scene->getDialogFrame(), nullptr);
    EXPECT_EQ(scene->getCurrentEndStep(), 4) << "the result dialogue waits to be read";
    EXPECT_GT(readDialogues(scene), 0);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
    EXPECT_EQ(scene->getLastDialogSection(), "PuzzleSuccess");
    EXPECT_EQ(scene->getDeparture().destination, MinigameTypeCity);
    EXPECT_EQ(scene->getDeparture().style, 5);
    EXPECT_FALSE(scene->isFailurePath());
}

// Case 6 counts as unsolved here, so the giving up leads straight to the failure dialogue with no
// buyback in between. The departure then names no further step and has style 4, where a success
// has 5.
TEST_F(MinigameSceneTest, BeforeCaseSixIsSolvedAFailureStandsAndTheCaseFails)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    // The case object outlives a single test, so the flag is cleared first. Otherwise a value left
    // from an earlier failure could satisfy the check at the end.
    scene->getCase()->setFailed(false);
    scene->onGiveUpButton(nullptr);
    frames(4);
    readDialogues(scene);
    EXPECT_TRUE(scene->isFailurePath());
    EXPECT_TRUE(scene->doesFailureStand());
    EXPECT_EQ(scene->getLastDialogSection(), "PuzzleFail");
    EXPECT_TRUE(scene->getCase()->failed);
    EXPECT_EQ(scene->getDeparture().destination, MinigameScene::kNoFurtherStepDestination);
    EXPECT_EQ(scene->getDeparture().style, 4);
}

// Walks through the whole offer in order: refused, the refusal taken back, one candy too few, then
// the exact price. The end step stays at 4 until the payment and only then moves on.
TEST_F(MinigameSceneTest, RefusingTheBuybackAsksAgainUntilYesAndAPaidBuybackDoneEveryTask)
{
    setCaseSixSolved(true);
    PlaceholderMinigame* scene = start(6, MinigameTypeCity);
    scene->getCase()->setFailed(false);
    scene->onGiveUpButton(nullptr);
    frames(4);
    auto* buyback = dynamic_cast<MinigameBuybackPopup*>(scene->getCurrentPopup());
    ASSERT_NE(buyback, nullptr);
    // No: the refusal is confirmed first, and "no" there brings the offer back.
    buyback->decline(nullptr);
    // A second tap on the button while the popup is on its way out must not open a second
    // confirmation. The repeated "no" further down checks the same for the confirmation.
    buyback->decline(nullptr);
    frames(6);
    auto* confirm = dynamic_cast<ConfirmPopup*>(scene->getCurrentPopup());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMode(), ConfirmPopup::kModeBuyback);
    confirm->onNo(nullptr);
    confirm->onNo(nullptr);
    frames(6);
    // The offer is fetched from the scene again, since the earlier pointer belongs to the popup
    // that was declined.
    buyback = dynamic_cast<MinigameBuybackPopup*>(scene->getCurrentPopup());
    ASSERT_NE(buyback, nullptr);
    EXPECT_EQ(scene->getCurrentEndStep(), 4);

    // Police, short of candy: the purchase offer, and the popup stays.
    profile->setInt(ProfileValueSugar, buyback->getPolicePrice() - 1);
    buyback->contactPolice(nullptr);
    // The popup is looked up by its tag because it is no longer the current one while the purchase
    // offer lies over it.
    EXPECT_EQ(scene->findChildByTag(MinigameScene::kBuybackPopupTag), buyback);
    EXPECT_NE(scene->getCurrentPopup(), buyback) << "the purchase offer covers it";
    // Only its own buttons end the offer.
    if (auto* offer = dynamic_cast<InAppConfirmationPopup*>(scene->getCurrentPopup()))
        offer->decline();
    // Exactly the price: paid, and the minigame counts as solved.
    profile->setInt(ProfileValueSugar, buyback->getPolicePrice());
    buyback->contactPolice(nullptr);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0);
    EXPECT_EQ(scene->findChildByTag(MinigameScene::kBuybackPopupTag), nullptr);
    // Only addresses are compared here, because the popup may already have been destroyed. The
    // cast gives both sides the same pointer type.
    EXPECT_NE(scene->getCurrentPopup(), static_cast<OfficePopup*>(buyback)) << "removed by its tag: forgotten";
    EXPECT_NE(scene->getSuspendedPopup(), static_cast<OfficePopup*>(buyback));
    frames(4);
    // The contact's line, then the success dialogue.
    ASSERT_NE(scene->getDialogFrame(), nullptr);
    EXPECT_EQ(scene->getLastDialogSection(), "SOLVE_CONTACT_POLICE");
    // Step 5 belongs to the contact's own line. The success dialogue opens only after that line,
    // so the loop below reads both before step 8 is reached.
    EXPECT_EQ(scene->getCurrentEndStep(), 5);
    readDialogues(scene);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
    for (Task* task : scene->getJudgedTasks())
        EXPECT_TRUE(task->done) << task->id;
    // The buyback leaves its mark on the case even though the minigame now counts as solved and
    // the case has not failed.
    EXPECT_TRUE(scene->getCase()->hadBuyback);
    EXPECT_FALSE(scene->getCase()->failed);
}

TEST_F(MinigameSceneTest, YesToTheRefusalEndsTheMinigameAsFailedOnce)
{
    setCaseSixSolved(true);
    PlaceholderMinigame* scene = start(6, MinigameTypeCity);
    scene->onGiveUpButton(nullptr);
    frames(4);
    scene->confirmBuybackRefusal();
    auto* confirm = dynamic_cast<ConfirmPopup*>(scene->getCurrentPopup());
    ASSERT_NE(confirm, nullptr);
    // The first "yes" can remove the popup from the scene and with it the last reference. The
    // extra retain keeps the object alive for the second call, and the release below balances it.
    confirm->retain();
    confirm->onYes(nullptr);
    confirm->onYes(nullptr);  // a second tap before the popup has gone
    confirm->release();
    // Both calls together move the end steps to 7 once. A second run of the handler would show as
    // a later step or as another popup.
    EXPECT_EQ(scene->getCurrentEndStep(), 7);
    EXPECT_TRUE(scene->doesFailureStand());
    EXPECT_EQ(scene->getCurrentPopup(), nullptr);
    frames(4);
    readDialogues(scene);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
}

// Case 6 is marked solved, so the missing offer can only come from the type of the case. No
// dialogue has to be read either: four frames lead straight to the last step and the summary.
TEST_F(MinigameSceneTest, ANewspaperCaseOffersNoBuybackAndEndsInItsSummary)
{
    setCaseSixSolved(true);
    Case* newspaper = nullptr;
    // Takes the first newspaper case that has minigames in its sequence, so the test does not
    // depend on a certain case id.
    for (Case* c : getCasesOfType(MinigameScene::kNewspaperCaseType))
        if (!c->getMinigameSequence().empty()) {
            newspaper = c;
            break;
        }
    ASSERT_NE(newspaper, nullptr);
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeBoard, newspaper, false));
    EventCounter events{kEventRewardPopupClosed};
    // Adds an entry so that the empty list checked later shows that it was cleared, and not that
    // it never held anything.
    scene->addBonusCandySource("coins");
    scene->onGiveUpButton(nullptr);
    frames(4);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
    EXPECT_TRUE(scene->getBonusCandySources().empty()) << "sent with the records";
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene->getCurrentPopup()->getPopupType(), OfficePopupSummary);
    tap(512, 384);  // shows the end at once
    frames(2);
    tap(512, 384);  // closes
    frames(12);
    EXPECT_EQ(events.counts[kEventRewardPopupClosed], 1);
    EXPECT_EQ(scene->getDeparture().officeMode, 4);
}

// A wrong answer shows the fail section and then puts the same question again, while a right one
// moves on to the next. With one mistake at the start the sections run BossDialog1, BossFail1,
// BossDialog2, BossDialog3 and BossDialog4.
TEST_F(MinigameSceneTest, TheBossSequenceAsksAgainAfterAWrongAnswerAndEndsAfterThreeRight)
{
    // The loop below reads the decisions 0, 1 and 2, so at least three have to exist.
    ASSERT_GE(ProfileManager::getInstance()->countBossDecisions(), 3);
    PlaceholderMinigame* scene = start(6, MinigameTypeSuspects);
    scene->startBossDialog();
    EXPECT_EQ(scene->getLastDialogSection(), "BossDialog1");
    frames(2);
    auto* question = dynamic_cast<BossFightDialogue*>(scene->findChildByTag(MinigameScene::kBossFightTag));
    ASSERT_NE(question, nullptr);
    // Picks an answer that is wrong whatever the decision holds: 2 if the right one is 1,
    // otherwise 1.
    question->answer(question->getDecision()->correctAnswer == 1 ? 2 : 1);
    EXPECT_EQ(scene->getLastDialogSection(), "BossFail1");
    // A wrong answer sets the same flag on the case as a paid buyback does.
    EXPECT_TRUE(scene->getCase()->hadBuyback);
    frames(2);
    std::vector<std::string> sections;
    for (int i = 0; i < 3; ++i) {
        question = dynamic_cast<BossFightDialogue*>(scene->findChildByTag(MinigameScene::kBossFightTag));
        ASSERT_NE(question, nullptr) << i;
        // In the first round i is 0, so this also proves that the wrong answer did not use up the
        // first decision.
        EXPECT_EQ(question->getDecision(), ProfileManager::getInstance()->getBossDecision(i));
        question->answer(question->getDecision()->correctAnswer);
        sections.push_back(scene->getLastDialogSection());
        frames(2);
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"BossDialog2", "BossDialog3", "BossDialog4"}));
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
}

TEST_F(MinigameSceneTest, TheBossQuestionTakesOneTapOnAnAnswerAndIgnoresTheGaps)
{
    PlaceholderMinigame* scene = start(217, MinigameTypeSuspects);
    scene->startBossDialog();
    readDialogues(scene);
    auto* question = dynamic_cast<BossFightDialogue*>(scene->findChildByTag(MinigameScene::kBossFightTag));
    ASSERT_NE(question, nullptr);
    EventCounter events{kEventBossFightAnswer};
    // Calls the question directly instead of going through the touch dispatcher, so no other node
    // can take the touch first. The y value is flipped because touch points count from the top.
    auto tapAt = [&](const CCPoint2D& world) {
        auto* touch = new CCTouch();
        touch->setTouchPoint(0, world.x, kHeight - world.y);
        touch->autorelease();
        EXPECT_TRUE(question->touchBegan(touch, nullptr));  // every touch is claimed
    };
    // Between the first two answers: nothing.
    CCNode* first = question->getAnswer(1);
    CCNode* second = question->getAnswer(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CCRect2D a = first->getBoundingBox(), b = second->getBoundingBox();
    // The middle between the right edge of the first answer and the left edge of the second. With
    // the first from 0 to 100 and the second starting at 120 it is (0 + 100 + 120) / 2 = 110.
    const float gapX = (a.origin.x + a.size.width + b.origin.x) / 2;
    tapAt(question->localToWorld(CCPoint2D(gapX, a.origin.y + a.size.height / 2)));
    EXPECT_EQ(events.counts[kEventBossFightAnswer], 0);
    EXPECT_FALSE(question->isAnswered());
    // On an answer: one event; a second tap posts nothing more.
    tapAt(question->localToWorld(CCPoint2D(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2)));
    EXPECT_EQ(events.counts[kEventBossFightAnswer], 1);
}

// If no answer matches the decision, the player could never get past the question. The scene
// therefore opens none and goes to the last end step once the dialogue has been read.
TEST_F(MinigameSceneTest, ABossDecisionNoAnswerWinsEndsTheSequence)
{
    BossDecision* decision = ProfileManager::getInstance()->getBossDecision(0);
    ASSERT_NE(decision, nullptr);
    // The decision belongs to the profile manager and is shared between tests. Its right answer is
    // saved here and put back at the end, or later boss tests would find a question without a
    // solution.
    const int right = decision->correctAnswer;
    decision->correctAnswer = 4;
    PlaceholderMinigame* scene = start(217, MinigameTypeSuspects);
    scene->startBossDialog();
    readDialogues(scene);
    EXPECT_EQ(scene->findChildByTag(MinigameScene::kBossFightTag), nullptr);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
    decision->correctAnswer = right;
}

// The loaded event is posted only after a scene has been made. A type the factory does not make
// and a scene that fails to set up both return null and leave the count at 0.
TEST_F(MinigameSceneTest, TheFactoryAnnouncesOnlyTheScenesItMakes)
{
    EventCounter events{kEventMinigameLoaded};
    EXPECT_EQ(MinigameScene::createForType(Case::getCase(6), 7, false), nullptr);
    EXPECT_EQ(events.counts[kEventMinigameLoaded], 0);
    // Case 6 has no room layout: its room search cannot be made.
    EXPECT_EQ(MinigameScene::createForType(Case::getCase(6), MinigameTypeRoom, false), nullptr);
    EXPECT_EQ(events.counts[kEventMinigameLoaded], 0);
    EXPECT_NE(MinigameScene::createForType(Case::getCase(6), MinigameTypeSuspects, false), nullptr);
    EXPECT_EQ(events.counts[kEventMinigameLoaded], 1);
}

// While a dialogue is open the top bar's menu is off and taps do not reach the buttons below. A
// line takes two steps: the first completes its typing, the second moves on, and after the last
// line the frame is removed and the menu comes back.
TEST_F(MinigameSceneTest, ADialogueTakesEveryTapUntilItsLastLineHasBeenRead)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    EventCounter events{kEventDialogSectionFinished};
    scene->showDialogSection("PuzzleSuccess", 3);
    DialogFrame* frame = scene->getDialogFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getZOrder(), MinigameScene::kDialogZ);
    EXPECT_FLOAT_EQ(frame->getPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(frame->getPosition().y, 384.0f);
    EXPECT_FALSE(TopBar::isMenuEnabled());
    // A tap on the "solve" button under the dialogue only completes the typing line.
    tap(PlaceholderMinigame::kSolveX, PlaceholderMinigame::kButtonY);
    frames(2);
    EXPECT_FALSE(scene->getJudgedTasks().front()->done);
    EXPECT_EQ(scene->getDialogFrame(), frame);
    EXPECT_EQ(events.counts[kEventDialogSectionFinished], 0);
    // The skip button moves on as a tap does: the last line has been read, the frame goes.
    MinigameEventBus::post(new MinigameEventDialogueSkipped());
    frames(2);
    EXPECT_EQ(scene->getDialogFrame(), nullptr);
    // The index given when the section was opened, 3 here, goes back to 0 when it ends, so 0 means
    // that no dialogue is showing.
    EXPECT_EQ(scene->getShownDialogIndex(), 0);
    EXPECT_EQ(events.counts[kEventDialogSectionFinished], 1);
    EXPECT_TRUE(TopBar::isMenuEnabled());
    EXPECT_EQ(scene->getCurrentEndStep(), 0) << "outside the end steps nothing follows";
}

// A section that does not exist still reports its end, or whatever waits for it would wait
// forever. The report comes on a later frame and not from inside the call, so the caller can
// finish its own step first.
TEST_F(MinigameSceneTest, AMissingSectionEndsOnTheNextFrameWithoutAFrame)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    EventCounter events{kEventDialogSectionFinished};
    scene->showDialogSection("NoSuchSection", 2);
    EXPECT_EQ(scene->getDialogFrame(), nullptr);
    EXPECT_EQ(events.counts[kEventDialogSectionFinished], 0);
    frames(2);
    EXPECT_EQ(events.counts[kEventDialogSectionFinished], 1);
}

// The file goes through three stages: sliding in, when taps are swallowed; shown, when a tap
// starts the way out; and gone, when the scene has forgotten it and can open a new one.
TEST_F(MinigameSceneTest, TheCaseFileSlidesUpOnceAndATapSlidesItAwayAndForgetsIt)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    scene->openCaseFile();
    GameFlowFile* file = scene->getCaseFile();
    ASSERT_NE(file, nullptr);
    scene->openCaseFile();
    EXPECT_EQ(scene->getCaseFile(), file) << "one file at a time";
    EXPECT_EQ(file->getParent(), scene);
    EXPECT_EQ(file->getZOrder(), MinigameScene::kCaseFileZ);
    EXPECT_EQ(file->getMode(), GameFlowFile::kModeMinigame);
    // Taps while it slides in are swallowed.
    tap(PlaceholderMinigame::kSolveX, PlaceholderMinigame::kButtonY);
    EXPECT_FALSE(file->isSlidingOut());
    frames(20);
    EXPECT_FLOAT_EQ(file->getPositionY(), file->getShownPosition().y);
    EXPECT_FALSE(scene->getJudgedTasks().front()->done) << "the tap did not reach the minigame";
    // The scene lets go of the file once it has slid out. This reference keeps it alive so that
    // its parent and its dimmer can still be checked, and is given back afterwards.
    file->retain();
    // Aimed at the solve button again, now with the file at rest. The tap must close the file and
    // still not solve the minigame beneath it.
    tap(PlaceholderMinigame::kSolveX, PlaceholderMinigame::kButtonY);
    EXPECT_TRUE(file->isSlidingOut());
    EXPECT_FALSE(scene->getJudgedTasks().front()->done);
    frames(20);
    EXPECT_EQ(scene->getCaseFile(), nullptr);
    EXPECT_EQ(file->getParent(), nullptr);
    EXPECT_EQ(file->getDimmer(), nullptr);
    file->release();
    scene->openCaseFile();
    EXPECT_NE(scene->getCaseFile(), nullptr) << "it opens again";
}

TEST_F(MinigameSceneTest, TheBuybackShowsBothContactsWithTheirPricesAndVeilsOneTheCaseDoesNotAllow)
{
    struct Row {
        int caseId;
        bool police;
        bool criminals;
    };
    // The three cases allow both contacts, only the criminals and only the police. A contact that
    // is not allowed keeps its portrait and its price, but its button is disabled.
    for (const Row& row : {Row{6, true, true}, Row{218, false, true}, Row{219, true, false}}) {
        Case* c = Case::getCase(row.caseId);
        ASSERT_NE(c, nullptr) << row.caseId;
        PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeCity, c, false));
        MinigameBuybackPopup* popup = MinigameBuybackPopup::create(c, scene);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->isPoliceAvailable(), row.police) << row.caseId;
        EXPECT_EQ(popup->isCriminalAvailable(), row.criminals) << row.caseId;
        EXPECT_EQ(popup->getTapLabel(), nullptr) << "a contact is there to call";
        // Both arrays use the popup's own numbering, 0 for the police and 1 for the criminals, so
        // one index fits the portrait, the button, the price and the availability.
        const int prices[] = {popup->getPolicePrice(), popup->getCriminalPrice()};
        const bool available[] = {row.police, row.criminals};
        for (int contact : {0, 1}) {
            ASSERT_NE(popup->getPortrait(contact), nullptr);
            engine::CCMenuItemSprite* button = popup->getPriceButton(contact);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), available[contact]) << row.caseId << " " << contact;
            engine::CCNode* group = button->getNormalImage()->findChildByTag(MinigameBuybackPopup::kPriceGroupTag);
            ASSERT_NE(group, nullptr);
            // The price label has to be the first child of the price group. If the order changed,
            // the cast would give null or the wrong text would be compared.
            auto* price = dynamic_cast<engine::CCLabelTTF*>(
                static_cast<engine::CCNode*>(group->getChildren()->objectAtIndex(0)));
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(std::string(price->getString()), std::to_string(prices[contact]));
        }
        EXPECT_EQ(popup->getPortrait(0)->getCharacterId(), MinigameBuybackPopup::kPoliceCharacter);
        EXPECT_EQ(popup->getPortrait(1)->getCharacterId(), MinigameBuybackPopup::kCriminalCharacter);
        EXPECT_LT(popup->getPortrait(0)->getPositionX(), popup->getPortrait(1)->getPositionX()) << "police left";
    }
}

TEST_F(MinigameSceneTest, AMinigameOnScreenCountsItsPlayTimeFromZero)
{
    GlobalTimer* timer = GlobalTimer::sharedTimer();
    timer->restartSegment();
    // Puts 30 seconds on the clock first. Without them the zero expected after the scene has
    // appeared would prove nothing.
    timer->update(30.0f);
    ASSERT_GT(timer->getMinigameTime(), 0.0);
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    // Called by hand, because the count starts anew when the scene's transition has ended and not
    // when the scene is created.
    scene->onEnterTransitionDone();
    EXPECT_EQ(timer->getMinigameTime(), 0.0);
    timer->update(2.0f);
    EXPECT_DOUBLE_EQ(timer->getMinigameTime(), 2.0);
    // The timer is shared by the whole program, so it is reset to keep these seconds out of later
    // tests.
    timer->reset();
}

TEST_F(MinigameSceneTest, RemovingTheOverlaysTakesEveryPieceUnderEachTag)
{
    PlaceholderMinigame* scene = start(6, MinigameTypeBoard);
    // Step 41 leaves several hands under one tag.
    for (int tag : {8000, 80001, 7999, 4018, 4018, 4018})
        scene->addChild(CCNode::create(), 30, tag);
    // A lookup by tag gives one node at a time. With three nodes under 4018, removing a single one
    // would leave two behind, so the removal has to go on until none is found.
    scene->removeOverlays();
    for (int tag : {8000, 80001, 7999, 4018})
        EXPECT_EQ(scene->findChildByTag(tag), nullptr) << tag;
}
