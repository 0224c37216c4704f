// The office's tutorial script over the demo content: the first entry, the staged close of step 31, the level
// gates, the newspaper steps, the office rows' pieces, the shop's hooks and the skill note.
#include <gtest/gtest.h>

#include "engine/core/CCArray.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/PlayerProfile.h"
#include "game/frontend/TutorialManager.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/caseflow/DialogFrame.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/TimersPopup.h"
#include "game/frontend/TutorialNote.h"
#include "game/shop/ShopCategory.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/TopBar.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

// Each test gets a freshly reset tutorial and an empty newspaper stack. Tests put the script at a
// chosen point by writing step statuses straight into the manager, then let the office's entry or
// advanceTutorial() move it on. A status of 0 means not yet shown, 1 showing and 2 done; step 31
// is the exception and counts on to 4.
class OfficeTutorialTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Loaded before a test builds an office, so the frames are already in the shared cache by
        // then.
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // The manager is shared and outlives a test, so a count left by an earlier one has to be
        // cleared here.
        NewspaperManager::sharedManager()->stackSize = 0;
        FurnitureDeliveryManager::purge();
        tutorial = TutorialManager::sharedManager();
        tutorial->reset();
    }
    void TearDown() override
    {
        // The tests write these flags on the shared case objects, so they are put back by hand;
        // resetting the tutorial does not touch them.
        if (Case* first = Case::getCase(2))
            first->solved = false;
        for (int id : {4, 6})
            if (Case* c = Case::getCase(id))
                c->finished = c->solved = false;
        tutorial->reset();
        ScreenTest::TearDown();
    }
    // Creates a plain office, shows it and runs one frame, so the entry's tutorial pass is over
    // when it returns. EXPECT is used because an ASSERT cannot leave a function that returns a
    // value.
    Office* showOffice()
    {
        Office* office = Office::create(Office::kModePlain, nullptr, false);
        EXPECT_NE(office, nullptr);
        show(office);
        frame();
        return office;
    }
    // The script as it stands once case 2 is solved and the office steps up to 47 are done.
    void pastTheFirstCase(int level)
    {
        // With this still set, the entry would open the GameStart dialogue instead of going on
        // with the script.
        tutorial->firstEntry = false;
        for (int step : {1, 5, 10, 11, 12, 13, 14, 47})
            tutorial->setStepStatus(step, 2);
        Case::getCase(2)->solved = true;
        // The level is the script's gate after step 47: 1 holds it there, 2 opens the shop steps
        // and 3 the newspaper steps.
        profile->level = level;
    }
    TutorialManager* tutorial = nullptr;
};

} // namespace

TEST_F(OfficeTutorialTest, ASkippedTutorialOnFirstEntryShowsNothing)
{
    // Set before the office is created, since the entry already runs the script.
    tutorial->skip = true;
    Office* office = showOffice();
    EXPECT_EQ(office->getDialogFrame(), nullptr) << "not even the GameStart dialogue";
    // The skipped entry does not use up the first one: the flag stays set.
    EXPECT_TRUE(tutorial->firstEntry);
    EXPECT_EQ(office->findChildByTag(TutorialManager::kNoteTag), nullptr);
}

TEST_F(OfficeTutorialTest, TheFirstEntryOpensGameStart)
{
    Office* office = showOffice();
    EXPECT_NE(office->getDialogFrame(), nullptr);
    EXPECT_FALSE(tutorial->firstEntry);
    EXPECT_EQ(tutorial->stepStatus(1), 0) << "step 1 waits for the dialogue";
}

TEST_F(OfficeTutorialTest, StepThirtyOneTakesFourPassesBeforeStepThirtyNine)
{
    pastTheFirstCase(2);
    for (int step : {22, 25, 26, 27, 29, 30})
        tutorial->setStepStatus(step, 2);
    Office* office = showOffice();
    ASSERT_EQ(tutorial->stepStatus(31), 0) << "no delivered popup: the entry waits";
    // Puts 31 up by hand. The three calls below then take it from 1 to 2, 3 and 4, and the call
    // that reaches 4 also shows 39.
    tutorial->setStepStatus(31, 1);
    const int expected[] = {2, 3, 4};
    for (int status : expected) {
        office->advanceTutorial();
        EXPECT_EQ(tutorial->stepStatus(31), status);
        if (status < 4) {
            EXPECT_EQ(tutorial->stepStatus(39), 0);
        }
    }
    EXPECT_EQ(tutorial->stepStatus(39), 1) << "the fourth pass shows 39";
}

TEST_F(OfficeTutorialTest, NothingAfterStepFortySevenWhileTheLevelIsOne)
{
    pastTheFirstCase(1);
    Office* office = showOffice();
    office->advanceTutorial();
    for (int step : {22, 25, 26, 27, 31, 39})
        EXPECT_EQ(tutorial->stepStatus(step), 0) << step;
    // The same script state again under a new office, so the level is the one thing that can make
    // step 22 appear.
    profile->level = 2;
    Office* next = showOffice();
    next->advanceTutorial();
    EXPECT_EQ(tutorial->stepStatus(22), 1) << "level 2 lets the shop steps go on";
}

TEST_F(OfficeTutorialTest, AfterStepFortyTwoOfficeThreeFollowsAndThenTheCaseDrawer)
{
    pastTheFirstCase(2);
    for (int step : {22, 25, 26, 27, 29, 30, 31, 39, 40, 41})
        tutorial->setStepStatus(step, 2);
    // Overrides the 2 from the loop: 31 is finished at 4, and a 2 would leave it in the middle of
    // its staged close.
    tutorial->setStepStatus(31, 4);
    tutorial->setStepStatus(42, 1);
    Office* office = showOffice();
    // The item 45 lookup makes no countdown of its own.
    ASSERT_NE(ProfileManager::getInstance()->getOfficeItem(45), nullptr);
    // The assert before it matters: with no item 45, finding no timer would prove nothing.
    EXPECT_EQ(CountdownTimerManager::sharedManager()->findTimer(ProfileManager::getInstance()->getOfficeItem(45)),
              nullptr);
    EXPECT_EQ(tutorial->stepStatus(42), 2) << "case 3 unsolved: 42 ends on the entry's pass";
    EXPECT_EQ(tutorial->stepStatus(48), 1);
    // The next rest puts Office3 up at once instead of waiting for the note's delay.
    office->advanceTutorial();
    frames(2);
    EXPECT_EQ(tutorial->stepStatus(48), 2);
    ASSERT_NE(office->getDialogFrame(), nullptr);
    // The office keeps its own pointer to the dialogue, so the node is removed first and the
    // pointer cleared after it. The next pass then finds the office at rest.
    office->removeChild(office->getDialogFrame(), true);
    office->setDialogFrame(nullptr);
    office->advanceTutorial();
    frames(2);
    EXPECT_EQ(tutorial->stepStatus(19), 1);
    EXPECT_NE(office->findChildByTag(TutorialManager::kPointerTag), nullptr) << "the hand on the case drawer";
}

namespace {

// Children of the node with the tag.
int countTagged(engine::CCNode* node, int tag)
{
    int n = 0;
    // A null array counts as no children. Entries that are not nodes are skipped, and each
    // comparison adds 1 or 0. Only direct children are looked at, and counting them shows a piece
    // put up twice, which findChildByTag() would hide.
    if (engine::CCArray* children = node->getChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            if (auto* child = dynamic_cast<engine::CCNode*>(children->objectAtIndex(i)))
                n += child->getTag() == tag;
    return n;
}

} // namespace

TEST_F(OfficeTutorialTest, TheOfficeRowsOpenOnlyTheSlotTheyPointAt)
{
    tutorial->firstEntry = false;
    tutorial->setStepStatus(1, 2);
    struct Row {
        int step;
        int slot;
    };
    // Each row gets a new office, so the pieces of the row before cannot add to its counts.
    for (const Row& row : {Row{1, Office::kSlotMirror}, Row{22, Office::kSlotSkills}, Row{35, Office::kSlotDrawer}}) {
        Office* office = showOffice();
        // Step 1 was marked done above to keep the entry quiet; back at 0 it can be triggered like
        // the others.
        tutorial->setStepStatus(row.step, 0);
        ASSERT_TRUE(tutorial->trigger(row.step)) << row.step;
        // The comparison is the expected value itself: for step 22 the skills slot must answer,
        // the mirror and the drawer must not.
        for (int slot : {Office::kSlotMirror, Office::kSlotSkills, Office::kSlotDrawer})
            EXPECT_EQ(office->isFurnitureTouchEnabled(slot), slot == row.slot) << row.step << " slot " << slot;
        EXPECT_FALSE(TopBar::isMenuEnabled()) << row.step;
        EXPECT_EQ(countTagged(office, TutorialManager::kWindowsTag), 1) << row.step;
        EXPECT_EQ(countTagged(office, TutorialManager::kPointerTag), 1) << row.step;
        EXPECT_EQ(countTagged(office, TutorialManager::kNoteTag), 1) << row.step;
        // Ends the step, so the next row's office does not find it still showing.
        tutorial->setStepStatus(row.step, 2);
    }
}

TEST_F(OfficeTutorialTest, StepTenPointsAtTheMoneyWithEverythingOffAndStepFortyOneHandsOutOfStep)
{
    tutorial->firstEntry = false;
    tutorial->setStepStatus(1, 2);
    Office* office = showOffice();
    ASSERT_TRUE(tutorial->trigger(10));
    EXPECT_FALSE(TopBar::isMenuEnabled());
    for (int slot : {Office::kSlotMirror, Office::kSlotSkills, Office::kSlotDrawer})
        EXPECT_FALSE(office->isFurnitureTouchEnabled(slot)) << slot;
    EXPECT_EQ(countTagged(office, TutorialManager::kWindowsTag), 1);
    EXPECT_EQ(countTagged(office, TutorialManager::kPointerTag), 1) << "the arrow under the money";

    // Step 41 replaces 10's pieces by one hand on each candy object the office shows, above everything else.
    ASSERT_TRUE(tutorial->trigger(41));
    // Counted from the office instead of written down, because a slot may hold no item. With two
    // of the four filled, two hands are expected.
    int objects = 0;
    for (int id : {15, 16, 0, 18})
        objects += office->getItemOfSlot(id) != nullptr;
    // Without an object the next check would pass as 0 equal to 0, and the z-order check below
    // would have no hand to read from.
    ASSERT_GT(objects, 0);
    EXPECT_EQ(countTagged(office, TutorialManager::kHandsTag), objects);
    EXPECT_EQ(countTagged(office, TutorialManager::kPointerTag), 0);
    EXPECT_EQ(countTagged(office, TutorialManager::kWindowsTag), 0);
    EXPECT_EQ(office->findChildByTag(TutorialManager::kHandsTag)->getZOrder(), 32);
    EXPECT_TRUE(office->isFurnitureTouchEnabled(Office::kSlotDrawer)) << "every furnished slot answers again";
}

TEST_F(OfficeTutorialTest, TheNewspaperStepsWaitForLevelThreeThenRepeatUntilCaseFourCanBePlayed)
{
    pastTheFirstCase(2);
    // Step 31 is left out because its finished status is 4, set below. Steps 32, 33 and 35 stay at
    // 0 from the reset.
    for (int step : {22, 25, 26, 27, 29, 30, 39, 40, 41, 42, 48, 19})
        tutorial->setStepStatus(step, 2);
    tutorial->setStepStatus(31, 4);
    showOffice()->advanceTutorial();
    EXPECT_EQ(tutorial->stepStatus(32), 0) << "level 2: the newspapers wait";

    profile->level = 3;
    Office* office = showOffice();
    EXPECT_EQ(tutorial->stepStatus(32), 1) << "the entry's pass shows 32";
    EXPECT_EQ(office->findChildByTag(TutorialManager::kPointerTag), nullptr) << "its highlight comes 10.5 s later";
    // Runs past the highlight's delay; until then the note stands without its pointer.
    frames(700);
    EXPECT_NE(office->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_FALSE(office->isFurnitureTouchEnabled(Office::kSlotDrawer)) << "only the pile answers";

    // Done without a newspaper held and case 4 not played: both steps start over.
    tutorial->setStepStatus(32, 2);
    tutorial->setStepStatus(33, 2);
    // No newspaper is held, so the pass puts both finished steps back to 0 instead of going on to
    // 35.
    profile->newspapers = 0;
    office->advanceTutorial();
    EXPECT_EQ(tutorial->stepStatus(32), 0);
    EXPECT_EQ(tutorial->stepStatus(33), 0);
    EXPECT_EQ(tutorial->stepStatus(35), 0);

    // With a newspaper held the case drawer is next.
    tutorial->setStepStatus(32, 2);
    tutorial->setStepStatus(33, 2);
    // The statuses are the same as in the round before; the newspaper held is what makes the pass
    // go on to 35.
    profile->newspapers = 1;
    office->advanceTutorial();
    EXPECT_EQ(tutorial->stepStatus(35), 1);
    EXPECT_TRUE(office->isFurnitureTouchEnabled(Office::kSlotDrawer));
    EXPECT_FALSE(office->isFurnitureTouchEnabled(Office::kSlotMirror));
    // A further pass while 35 is still at 1 must not run ahead to a later step.
    office->advanceTutorial();
    EXPECT_EQ(tutorial->stepStatus(43), 0) << "35 waits for the drawer";
}

TEST_F(OfficeTutorialTest, OpeningTheFurnitureInStepTwelveMovesTheOfficeOnButNotAnotherOwner)
{
    pastTheFirstCase(1);
    // Rewinds part of what pastTheFirstCase() marked done: 11 is showing again and 12 to 14 have
    // not been shown.
    tutorial->setStepStatus(11, 1);
    for (int step : {12, 13, 14})
        tutorial->setStepStatus(step, 0);
    Office* office = showOffice();
    EXPECT_EQ(tutorial->stepStatus(12), 0) << "not before the shop is open";
    ShopScreen* shop = ShopScreen::create(office, false, 1, true);
    ASSERT_NE(shop, nullptr);
    office->showPopup(shop);
    frames(10);
    office->advanceTutorial();
    ASSERT_EQ(tutorial->stepStatus(12), 1);
    // The button's place is looked up by category id and checked against the list before it is
    // used as an index.
    const int furniture = shop->categoryButtonIndex(1);
    ASSERT_LT(furniture, static_cast<int>(shop->getCategoryButtons().size()));
    EXPECT_EQ(shop->getCategoryButtons()[furniture]->getCategory()->id, 1);
    // While step 12 shows, the furniture button is the one category button that answers; the loop
    // checks the others too.
    for (size_t j = 0; j < shop->getCategoryButtons().size(); ++j)
        EXPECT_EQ(shop->getCategoryButtons()[j]->enabled, static_cast<int>(j) == furniture) << j;
    // Called directly instead of through a tap. Opening the page ends step 12, and the owning
    // office then shows step 13 in the same call.
    shop->showPage(3);
    EXPECT_EQ(tutorial->stepStatus(12), 2);
    EXPECT_EQ(tutorial->stepStatus(13), 1) << "the office shows the next shop step";
    frames(2);
    EXPECT_NE(office->findChildByTag(TutorialManager::kPointerTag), nullptr) << "the hand on item 57's row";

    // Over a screen that is no office the step still ends, and nothing else moves.
    tutorial->setStepStatus(12, 1);
    tutorial->setStepStatus(13, 0);
    screen_test::TestScreen* other = show(screen_test::TestScreen::create());
    ShopScreen* elsewhere = ShopScreen::create(other, false, 1, true);
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->showPage(3);
    EXPECT_EQ(tutorial->stepStatus(12), 2);
    EXPECT_EQ(tutorial->stepStatus(13), 0);
}

TEST_F(OfficeTutorialTest, ALostStoryCaseLeavesTheSkillNoteAtTheEndOfTheIdleChain)
{
    tutorial->skip = false;
    tutorial->firstEntry = false;
    tutorial->setStepStatus(1, 2);
    Case* lost = Case::getCase(6);
    ASSERT_NE(lost, nullptr);
    // Set before the office is created, because the entry in case-end mode judges the case from
    // this flag.
    lost->solved = false;
    profile->storyFailed = 0;
    // Back from case 6 unsolved: the case's end judges it on entry.
    Office* office = Office::create(Office::kModeCaseEnd, lost, false);
    ASSERT_NE(office, nullptr);
    show(office);
    ASSERT_FALSE(office->isSolvedInRun());
    ASSERT_TRUE(office->getShowSkillNote());
    ASSERT_NE(office->getDialogFrame(), nullptr) << "CaseFail";
    // Clears away the dialogue and any note already up. The idle chain is then free to go on, and
    // the note found below must be the one it adds.
    office->removeChild(office->getDialogFrame(), true);
    office->setDialogFrame(nullptr);
    office->removeChildByTag(TutorialManager::kNoteTag, true);
    office->showNextIdlePopup();
    auto* note = dynamic_cast<TutorialNote*>(office->findChildByTag(TutorialManager::kNoteTag));
    ASSERT_NE(note, nullptr);
    // Worked out from the skills on offer, so the test holds for any starting points: 49 when at
    // least one can be afforded, 50 when none can.
    EXPECT_EQ(note->getStep()->id, countAffordableSkills() > 0 ? 49 : 50);
    EXPECT_EQ(note->getZOrder(), TutorialManager::kNoteZ);
    EXPECT_FALSE(office->getShowSkillNote()) << "once";
}

TEST_F(OfficeTutorialTest, WhileStepThirtyFiveWaitsAClosedPopupGivesBackOnlyTheCaseDrawer)
{
    pastTheFirstCase(3);
    Office* office = showOffice();
    // Back to 0 and then triggered, so step 35 is showing with its restriction on the slots when
    // the popup opens.
    tutorial->setStepStatus(35, 0);
    ASSERT_TRUE(tutorial->trigger(35));
    TimersPopup* timers = TimersPopup::create(office, {}, false);
    ASSERT_NE(timers, nullptr);
    office->showPopup(timers);
    frames(10);
    // Reports the closing directly. The office must give back what step 35 allows, not every slot
    // it has.
    office->onPopupClosed(timers);
    frames(2);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_TRUE(office->isFurnitureTouchEnabled(Office::kSlotDrawer));
    EXPECT_FALSE(office->isFurnitureTouchEnabled(Office::kSlotMirror));
    // Also holds when the office has no shop button, as the null pointer ends the condition first.
    EXPECT_FALSE(office->getShopButton() && office->getShopButton()->enabled) << "nor the shop";

    // Once 36 has shown in the selector the office answers fully again.
    tutorial->setStepStatus(36, 1);
    TimersPopup* again = TimersPopup::create(office, {}, false);
    ASSERT_NE(again, nullptr);
    office->showPopup(again);
    frames(10);
    office->onPopupClosed(again);
    EXPECT_TRUE(office->isFurnitureTouchEnabled(Office::kSlotMirror));
}

TEST_F(OfficeTutorialTest, ASkippedTutorialLeavesTheNewspapersTheirTime)
{
    tutorial->skip = true;
    tutorial->firstEntry = false;
    // pastTheFirstCase() is not used: the steps stay at 0, and the skip alone must keep the script
    // quiet at a level where it would show the newspapers.
    Case::getCase(2)->solved = true;
    profile->level = 3;
    profile->newspapers = 0;
    NewspaperManager* news = NewspaperManager::sharedManager();
    Office* office = showOffice();
    // The entry may already have put a newspaper in the queue; one is added only when it is empty.
    // The size is read after that, so the later comparison starts from at least one.
    if (news->getAwaitingNewspapers().empty())
        news->spawnNewspaper();
    const size_t waiting = news->getAwaitingNewspapers().size();
    ASSERT_GT(waiting, 0u);
    office->advanceTutorial();
    EXPECT_EQ(news->getAwaitingNewspapers().size(), waiting) << "no newspaper delivered by the script";
    CountdownTimer* first = CountdownTimerManager::sharedManager()->findTimer(news->waitingNewspaperAt(0));
    // A waiting newspaper need not have a timer. Where there is one, time must be left on it, so
    // the script has not run it down.
    if (first) {
        EXPECT_GT(first->getRemaining(), 0);
    }
    EXPECT_EQ(office->findChildByTag(TutorialManager::kNoteTag), nullptr);
}
