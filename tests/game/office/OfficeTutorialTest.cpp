// The office's tutorial script over the demo content: the first entry, the staged close of step 31 and the
// level gate after step 47.
#include <gtest/gtest.h>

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
#include "tests/game/ui/ScreenFixture.h"

namespace {

class OfficeTutorialTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        NewspaperManager::sharedManager()->stackSize = 0;
        FurnitureDeliveryManager::purge();
        tutorial = TutorialManager::sharedManager();
        tutorial->reset();
    }
    void TearDown() override
    {
        if (Case* first = Case::getCase(2))
            first->solved = false;
        tutorial->reset();
        ScreenTest::TearDown();
    }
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
        tutorial->firstEntry = false;
        for (int step : {1, 5, 10, 11, 12, 13, 14, 47})
            tutorial->setStepStatus(step, 2);
        Case::getCase(2)->solved = true;
        profile->level = level;
    }
    TutorialManager* tutorial = nullptr;
};

} // namespace

TEST_F(OfficeTutorialTest, ASkippedTutorialOnFirstEntryShowsNothing)
{
    tutorial->skip = true;
    Office* office = showOffice();
    EXPECT_EQ(office->getDialogFrame(), nullptr) << "not even the GameStart dialogue";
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
    tutorial->setStepStatus(31, 4);
    tutorial->setStepStatus(42, 1);
    Office* office = showOffice();
    // The item 45 lookup makes no countdown of its own.
    ASSERT_NE(ProfileManager::getInstance()->getOfficeItem(45), nullptr);
    EXPECT_EQ(CountdownTimerManager::sharedManager()->findTimer(ProfileManager::getInstance()->getOfficeItem(45)),
              nullptr);
    EXPECT_EQ(tutorial->stepStatus(42), 2) << "case 3 unsolved: 42 ends on the entry's pass";
    EXPECT_EQ(tutorial->stepStatus(48), 1);
    // The next rest puts Office3 up at once instead of waiting for the note's delay.
    office->advanceTutorial();
    frames(2);
    EXPECT_EQ(tutorial->stepStatus(48), 2);
    ASSERT_NE(office->getDialogFrame(), nullptr);
    office->removeChild(office->getDialogFrame(), true);
    office->setDialogFrame(nullptr);
    office->advanceTutorial();
    frames(2);
    EXPECT_EQ(tutorial->stepStatus(19), 1);
    EXPECT_NE(office->findChildByTag(TutorialManager::kPointerTag), nullptr) << "the hand on the case drawer";
}
