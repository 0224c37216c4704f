// Trigger conditions on bus events: numeric, counted and text matches, chains, the order of the case's group
// and the global one, resets, the profile save queued after "Case started", and the "ActionConditions" element.
#include "RulesFixture.h"

#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/RequestSaveData.h"
#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"

#include <tinyxml2.h>

using rules_test::Log;
using rules_test::RulesTest;

namespace {

// Each test adds conditions, starts a case or none, posts events, and then compares the log lines
// of the conditions that fired. A condition is written as id, trigger type, case id (-1 for the
// global group), the two numbers to match and the action type. The longer forms go on to the id of
// the next condition in the chain in ninth place, the flag that clears completion at each case
// start, and the text to match.
class ActionConditions : public RulesTest {
protected:
    // The log builds up over a test, so the expected counts and lists include what fired earlier
    // in it.
    Log fired() const { return lines("condition "); }
    static std::string fire(int id, int type)
    {
        return "condition " + std::to_string(id) + " fires action " + std::to_string(type);
    }
};

} // namespace

TEST_F(ActionConditions, NumericMatchesByEvent)
{
    startCase(nullptr);
    // Counted: the third entry into room 12, whatever the other rooms do.
    add({1, 0, -1, 12, 3, 30});
    // The first time 30 s or less are left.
    add({2, 4, -1, -1, 30, 31});
    // Constrains nothing, so never.
    add({3, 9, -1, -1, -1, 32});
    // Case success names its case by the condition's case id.
    add({4, 11, -1, -1, -1, 33});
    // A furniture bought: the first detail must be 7, the second 1.
    add({5, 10, -1, 7, 1, 34});

    post(kEventRoomEntered, 12, 1);
    post(kEventRoomEntered, 5, 1);
    post(kEventRoomEntered, 5, 2);
    post(kEventRoomEntered, 12, 2);
    EXPECT_TRUE(fired().empty());
    post(kEventRoomEntered, 12, 3);
    EXPECT_EQ((Log{fire(1, 30)}), fired());
    post(kEventRoomEntered, 12, 4);

    post(kEventRoomsTimePassed, -1, 45);
    EXPECT_EQ(1u, fired().size());
    post(kEventRoomsTimePassed, -1, 30);
    EXPECT_EQ(fire(2, 31), fired().back());
    post(kEventRoomsTimePassed, -1, 10);

    post(kEventTaskCompleted, 4, 1);
    post(kEventCaseSuccess, 2);
    // Each of these purchases gets one of the two numbers wrong, which shows that both must match.
    post(kEventFurnitureBought, 7, 2);
    post(kEventFurnitureBought, 8, 1);
    EXPECT_EQ(2u, fired().size());
    post(kEventCaseSuccess, -1);  // its case id is -1: "every case" matches only a case id of -1
    post(kEventFurnitureBought, 7, 1);
    EXPECT_EQ((Log{fire(1, 30), fire(2, 31), fire(4, 33), fire(5, 34)}), fired());
    // No frame has run, so the four queued actions are all still waiting. "Case started" was not
    // posted either, so no profile save is among them.
    EXPECT_EQ(4, manager->getQueueLength());
}

TEST_F(ActionConditions, TextConditionsMatchExactlyOncePerCaseAndAreNeverSaved)
{
    Case c(6, "T", 0, 0, "");
    add({9, 14, 6, -1, 0, 29, -1, -1, -1, false, "CaseStart"});
    manager->findCondition(9)->setParameters("DemoAfterStart", "-1");
    add({23, 7, 6, -1, 0, 30, 5, -1, -1, false, "Q_HAT_HAT"});
    startCase(&c);
    // Neither a longer text nor one in other capitals matches, and the right text on another event
    // type does not count for trigger 14.
    postText(kEventDialogSectionFinished, "CaseStart2");
    postText(kEventDialogSectionFinished, "casestart");
    postText(kEventSuspectQuestionBought, "CaseStart");
    EXPECT_TRUE(fired().empty());
    postText(kEventDialogSectionFinished, "CaseStart");
    postText(kEventDialogSectionFinished, "CaseStart");
    // The line-up's own payload: the key is the text compared.
    MinigameEventBus::post(new MinigameEventSuspectQuestionBought(new SuspectQuestionData("Q_HAT_HAT", 8, true)));
    EXPECT_EQ((Log{fire(9, 29), fire(23, 30)}), fired());
    // A text condition that has fired is only marked as fired. Completion is what gets saved, so
    // it stays false, and starting the same case again lets the condition fire a third line.
    EXPECT_FALSE(manager->findCondition(9)->completed);
    startCase(&c);
    postText(kEventDialogSectionFinished, "CaseStart");
    EXPECT_EQ(3u, fired().size());
}

TEST_F(ActionConditions, TextEventsLookOnlyAtTheCurrentGroup)
{
    add({1, 14, -1, -1, 0, 30, 5, -1, -1, false, "Intro"});
    postText(kEventDialogSectionFinished, "Intro");
    EXPECT_TRUE(fired().empty()) << "no group is current before the first case start";
    Case c(3, "T", 0, 0, "");
    startCase(&c);
    postText(kEventDialogSectionFinished, "Intro");
    EXPECT_TRUE(fired().empty()) << "the global group is not examined for texts during a case";
    // With no case the global group becomes the current one, so the same text now matches.
    startCase(nullptr);
    postText(kEventDialogSectionFinished, "Intro");
    EXPECT_EQ(1u, fired().size());
}

TEST_F(ActionConditions, AMatchQueuesItsWholeChainInOneEvent)
{
    Case c(2, "T", 0, 0, "");
    add({1, 15, 2, -1, -1, 58, 3, -1, 2});
    // A trigger type of -1 matches no event here, so conditions 2 and 3 can fire only when the
    // chain reaches them.
    add({2, -1, 2, -1, -1, 58, 2, -1, 3});
    add({3, -1, 2, -1, -1, 58, 5});
    startCase(&c);
    post(kEventCaseStarted);
    EXPECT_EQ((Log{fire(1, 58), fire(2, 58), fire(3, 58)}), fired());
    EXPECT_TRUE(manager->findCondition(2)->completed);
    EXPECT_TRUE(manager->findCondition(3)->completed);
    // Three chain actions and the profile save behind them, one start a frame.
    EXPECT_EQ(4, manager->getQueueLength());
    // Enough frames for the three chain actions and the save, action 55, each of which must end
    // before the next starts.
    frames(8);
    EXPECT_EQ((Log{"action start 58", "action end 58", "action start 58", "action end 58", "action start 58",
                   "action end 58", "action start 55", "action end 55"}),
              lines("action "));
}

TEST_F(ActionConditions, AChainCutBySaveResumesOnTheFirstConditionsEvent)
{
    Case c(2, "T", 0, 0, "");
    add({1, 15, 2, -1, -1, 58, 3, -1, 2});
    add({2, -1, 2, -1, -1, 58, 2, -1, 3});
    add({3, -1, 2, -1, -1, 58, 5});
    // This stands for a state loaded from a save. The case start keeps the completion, so the
    // event on condition 1 walks past it and fires 2 and then 3.
    manager->findCondition(1)->completed = true;
    startCase(&c);
    post(kEventCaseStarted);
    EXPECT_EQ((Log{fire(2, 58), fire(3, 58)}), fired());
}

TEST_F(ActionConditions, TheCaseGroupFiresBeforeTheGlobalOne)
{
    Case c(6, "T", 0, 0, "");
    // The global condition is added first on purpose: the order comes from the groups, not from
    // the order of adding.
    add({7, 15, -1, -1, -1, 30, 1});
    add({8, 15, 6, -1, -1, 31, 1});
    startCase(&c);
    post(kEventCaseStarted);
    EXPECT_EQ((Log{fire(8, 31), fire(7, 30)}), fired());
    frames(6);
    EXPECT_EQ((Log{"action start 31", "action end 31", "action start 30", "action end 30", "action start 55",
                   "action end 55"}),
              lines("action "));
}

TEST_F(ActionConditions, WithoutACaseTheGlobalGroupCountsAnEventOnce)
{
    add({1, 0, -1, 2, 2, 31, 1});
    startCase(nullptr);
    post(kEventRoomEntered, 2, 1);
    // With no case the global group is also the current one. Were it examined twice, this single
    // entry would count 2, reach the limit of 2 and fire too early.
    EXPECT_EQ(1, manager->findCondition(1)->count);
    EXPECT_TRUE(fired().empty());
    post(kEventRoomEntered, 2, 2);
    EXPECT_EQ((Log{fire(1, 31)}), fired());
}

TEST_F(ActionConditions, ResetsAtCaseStartAndForANewProfile)
{
    Case c(66, "T", 0, 0, "");
    ActionCondition* once = add({1, 2, 66, 4, -1, 30, 1});
    // Links to condition 3 and sets the flag that clears its completion at case start, which is
    // the only difference from the first condition that the checks on completion rely on.
    ActionCondition* each = add({2, 2, 66, 5, -1, 30, 1, -1, 3, true});
    ActionCondition* chained = add({3, -1, 99, -1, -1, 30, 1});
    ActionCondition* counted = add({4, 0, 66, 2, 5, 30, 1});
    ActionCondition* other = add({5, 2, 12, 4, -1, 30, 1});
    // Every flag and counter starts out dirty, so each value found cleared below was cleared by
    // the call under test.
    for (ActionCondition* condition : {once, each, chained, counted, other}) {
        condition->completed = true;
        condition->fired = true;
        condition->count = 2;
    }
    startCase(&c);
    EXPECT_TRUE(once->completed);
    EXPECT_FALSE(once->fired);
    EXPECT_EQ(0, once->count);
    EXPECT_FALSE(each->completed);
    // Reached through the chain, though it belongs to no group of this case.
    EXPECT_FALSE(chained->fired);
    EXPECT_TRUE(chained->completed);
    EXPECT_EQ(0, counted->count);
    EXPECT_TRUE(other->fired) << "another case's group is left alone";

    // Unlike a case start, a new profile clears completion, fired flags and counts in all groups,
    // including cases 12 and 99.
    MinigameEventBus::post(new EventNewProfile());
    for (ActionCondition* condition : {once, each, chained, counted, other}) {
        EXPECT_FALSE(condition->completed);
        EXPECT_FALSE(condition->fired);
        EXPECT_EQ(0, condition->count);
    }

    other->fired = true;
    other->completed = true;
    // Clears only the fired flags; completion, which is progress to be saved, survives.
    manager->clearFiredFlags();
    EXPECT_FALSE(other->fired);
    EXPECT_TRUE(other->completed);
}

TEST_F(ActionConditions, CyclicChainsEndTheirWalks)
{
    Case c(4, "T", 0, 0, "");
    // Conditions 1 and 2 point at each other and 3 points at itself, so a walk that did not
    // remember where it had been would never return.
    add({1, 15, 4, -1, -1, 30, 1, -1, 2});
    add({2, -1, 4, -1, -1, 32, 9, -1, 1});
    add({3, 9, 4, 8, -1, 30, 1, -1, 3});
    startCase(&c);
    EXPECT_EQ(5u, manager->getGroupConditions(-1).size());  // 1, 2; 2, 1; 3
    // Only condition 2 has action 32. The result begins with it and then holds its follower 1,
    // stopping where the cycle closes.
    const std::vector<ActionCondition*> unlocks = manager->getGroupConditions(32);
    ASSERT_EQ(2u, unlocks.size());
    EXPECT_EQ(2, unlocks[0]->id);
    post(kEventCaseStarted);
    EXPECT_EQ((Log{fire(1, 30), fire(2, 32)}), fired());
    // Every condition of the cycle completed: the next event walks it without end unless stopped.
    post(kEventCaseStarted);
    // Condition 3 fires here for the first time and gives the third line. The repeated case start
    // before it added none, and neither do the direct advanceChain calls below.
    post(kEventTaskCompleted, 8);
    EXPECT_EQ(3u, fired().size());
    manager->advanceChain(3);
    manager->advanceChain(1);
    EXPECT_EQ(3u, fired().size());
}

TEST_F(ActionConditions, AConditionWithoutAnActionKeepsItsChainWaiting)
{
    add({1, 15, -1, -1, -1, 16, -1, -1, 2});
    add({2, -1, -1, -1, -1, 30, 1});
    startCase(nullptr);
    post(kEventCaseStarted);
    // Condition 1 matched and is marked as fired, yet no action was queued for it and no line
    // logged. The chain therefore does not move on, and condition 2 stays untouched.
    EXPECT_TRUE(manager->findCondition(1)->fired);
    EXPECT_FALSE(manager->findCondition(2)->completed);
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(1, manager->getQueueLength()) << "only the profile save";
}

TEST_F(ActionConditions, CaseStartedQueuesTheProfileSaveLast)
{
    add({6, 15, -1, -1, -1, 30, 100});
    startCase(nullptr);
    // No condition here asks for action 55; the event itself queues it, behind whatever the
    // matching conditions queued.
    post(kEventCaseStarted);
    post(kEventMinigameLoaded, 3);
    frames(4);
    EXPECT_EQ((Log{"action start 30", "action end 30", "action start 55", "action end 55"}), lines("action "));
}

TEST_F(ActionConditions, CompletedConditionsSaveAndLoad)
{
    // The ids are added out of order so that the saved text, 3 before 12, proves the sorting.
    // Conditions 7 and 9 are not completed and must not be written.
    add({12, 11, 6, -1, -1, 62, 2});
    add({3, 11, 6, -1, -1, 62, 2});
    add({7, 11, 6, -1, -1, 62, 2});
    add({9, 11, 6, -1, -1, 62, 2});
    manager->findCondition(12)->completed = true;
    manager->findCondition(3)->completed = true;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("DetectiveSave");
    document.InsertEndChild(root);
    MinigameEventBus::post(new MinigameEventRequestSave(new RequestSaveData(root, &document)));
    // Other save participants of the process may add their own elements beside it.
    const tinyxml2::XMLElement* element = root->FirstChildElement("ActionConditions");
    ASSERT_NE(nullptr, element);
    // Compact mode leaves out line breaks and indentation, so the output can be compared as one
    // exact string.
    tinyxml2::XMLPrinter printer(nullptr, true);
    element->Accept(&printer);
    EXPECT_STREQ("<ActionConditions><Action ID=\"3\" Completed=\"1\"/>"
                 "<Action ID=\"12\" Completed=\"1\"/></ActionConditions>",
                 printer.CStr());

    tinyxml2::XMLDocument saved;
    ASSERT_EQ(tinyxml2::XML_SUCCESS,
              saved.Parse("<DetectiveSave><ActionConditions><Action ID=\"3\" Completed=\"0\"/>"
                          "<Action ID=\"7\" Completed=\"2\"/><Action ID=\"404\" Completed=\"1\"/>"
                          "<Action Completed=\"1\"/></ActionConditions></DetectiveSave>"));
    MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(saved.RootElement(), &saved)));
    EXPECT_FALSE(manager->findCondition(3)->completed);
    EXPECT_TRUE(manager->findCondition(7)->completed);
    EXPECT_TRUE(manager->findCondition(12)->completed) << "conditions not listed keep their state";
    EXPECT_FALSE(manager->findCondition(9)->completed);

    tinyxml2::XMLDocument bare;
    bare.Parse("<DetectiveSave/>");
    // A save without the element changes nothing, so condition 12 is still completed from before.
    MinigameEventBus::post(new MinigameEventRequestLoad(new RequestSaveData(bare.RootElement(), &bare)));
    EXPECT_TRUE(manager->findCondition(12)->completed);
}
