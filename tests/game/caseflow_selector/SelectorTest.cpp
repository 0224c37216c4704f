// The changer's choice of the starting category and its moves, the chapter covers (collage, lock plate, unlock
// animation, empty categories and fake cases), the drawer's list and opening and closing files on the selector.
#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/CaseChapterPhotos.h"
#include "game/caseflow/CaseFile.h"
#include "game/caseflow/CaseSelectorFrontFile.h"
#include "game/caseflow/CaseTypeChanger.h"
#include "game/frontend/TutorialManager.h"
#include "game/caseflow/CasesList.h"
#include "game/caseflow/DrawerCaseFileContent.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/office/CaseCategoryDescNode.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"
#include "tests/game/caseflow_selector/SelectorFixture.h"

using namespace engine;
using engine::extension::CCTableViewCell;

namespace {

using selector_test::SelectorTest;

bool shows(CCSprite* sprite, const char* frame)
{
    return sprite && sprite->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame(frame));
}

size_t childCount(CCNode* node) { return node && node->getChildren() ? node->getChildren()->count() : 0u; }

void postSwipe(bool toRight)
{
    MinigameEventBus::post(new EventHorizontalSwipe(new EventHorizontalSwipe::Payload(toRight)));
}

class CaseSelectorTest : public SelectorTest {
protected:
    std::string storedCompare(const std::string& name)
    {
        std::vector<uint8_t> pixels = s_gl->readPixels();
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/caseflow/" + name, kWidth,
                                            kHeight, pixels);
    }
    static std::vector<int> listed()
    {
        std::vector<int> ids;
        for (const CaseTypeDefinition* type : listCaseTypesWithCases()) ids.push_back(type->id);
        return ids;
    }
};

TEST_F(CaseSelectorTest, TheChangerStartsOnARecentCategoryElseOneWithAnUnsolvedCaseElseTheLastUsed)
{
    std::vector<int> ids = listed();
    ASSERT_EQ(ids, (std::vector<int>{3, 4, 1, 8}));
    // A new player: case 2 alone is unlocked, in no listed category: the default chapter.
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 3);
    profile->setInt(ProfileValueLastCaseCategoryID, 4);
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 4);

    // An unsolved unlocked case, walking from the list's end: the secret chapter only while nothing else offers.
    unlock({79});
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 1);
    unlock({3});
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 3);

    // Recently unlocked wins; of 1 and 4, 4.
    profile->addRecentlyUnlockedCaseCategory(1);
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 1);
    profile->addRecentlyUnlockedCaseCategory(4);
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 4);

    // Everything solved and nothing recent: the last used.
    profile->removeRecentlyUnlockedCaseCategory(1);
    profile->removeRecentlyUnlockedCaseCategory(4);
    for (int category : ids)
        for (Case* c : getCasesOfType(category)) solve(c->id, 3);
    EXPECT_EQ(CaseTypeChanger::chooseStartCategory(ids), 4);
}

TEST_F(CaseSelectorTest, TheChangerMovesWithSoundDotsAndArrowLooksAndStopsAtTheEnds)
{
    unlock({3});
    CaseTypeChanger* changer = CaseTypeChanger::create();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->getCurrentCategory(), 3);
    EXPECT_EQ(changer->getCurrentIndex(), 0);
    EXPECT_TRUE(shows(changer->getArrow(true), "case_tag_02_3.png"));
    EXPECT_TRUE(shows(changer->getArrow(false), "case_tag_02_1.png"));
    EXPECT_GE(changer->getTagScale(), 30.0f);

    EXPECT_FALSE(changer->moveCategory(true));
    EXPECT_EQ(countSound(54), 0);
    EXPECT_TRUE(changer->moveCategory(false));
    EXPECT_EQ(countSound(54), 1);
    EXPECT_EQ(changer->getCurrentCategory(), 4);
    EXPECT_TRUE(shows(changer->getArrow(true), "case_tag_02_1.png"));
    EXPECT_EQ(changer->getDot(1)->getOpacity(), 255);
    EXPECT_EQ(changer->getDot(0)->getOpacity(), 100);
    EXPECT_TRUE(changer->moveCategory(false));
    EXPECT_TRUE(changer->moveCategory(false));
    EXPECT_EQ(changer->getCurrentCategory(), 8);
    EXPECT_EQ(changer->getLabel()->getKey(), "H_COMING_SOON");
    EXPECT_TRUE(shows(changer->getArrow(false), "case_tag_02_3.png"));
    EXPECT_FALSE(changer->moveCategory(false));
    EXPECT_EQ(countSound(54), 3);
    ASSERT_NE(changer->getDescription(), nullptr);
    EXPECT_TRUE(changer->getDescription()->showsUpdateNote());  // coming soon

    // The dots sit symmetrically about the changer's middle, also for an even count.
    EXPECT_NEAR(changer->getDot(0)->getPositionX(), -changer->getDot(3)->getPositionX(), 1e-3f);

    // Arrows switched off take no touch.
    changer->setArrowsEnabled(false);
    EXPECT_FALSE(changer->hitArrow(true, nullptr));
}

TEST_F(CaseSelectorTest, AnUnlistedLastCategoryStartsOnTheFirstEntry)
{
    profile->setInt(ProfileValueLastCaseCategoryID, 2);  // the newspaper cases: never listed
    CaseTypeChanger* changer = CaseTypeChanger::create();
    EXPECT_EQ(changer->getCurrentIndex(), 0);
    EXPECT_EQ(changer->getCurrentCategory(), 3);
}

TEST_F(CaseSelectorTest, TheDescriptionCountsSolvedAndMasteredCases)
{
    solve(3, 3);
    solve(4, 2);
    unlock({5});
    CaseCategoryDescNode* plate = CaseCategoryDescNode::create(3);
    EXPECT_FALSE(plate->showsUpdateNote());
    // Over every case of the category, unlocked or not.
    EXPECT_EQ(plate->getSolved(), 2);
    EXPECT_EQ(plate->getMastered(), 1);
    EXPECT_EQ(plate->getTotal(), static_cast<int>(getCasesOfType(3).size()));
    EXPECT_EQ(plate->getStars(), 5);
    EXPECT_EQ(plate->getMaxStars(), 3 * plate->getTotal());
    EXPECT_TRUE(CaseCategoryDescNode::create(4)->showsUpdateNote());  // nothing unlocked there
    unlock({10});
    EXPECT_FALSE(CaseCategoryDescNode::create(4)->showsUpdateNote());
    profile->addRecentlyUnlockedCaseCategory(4);
    EXPECT_TRUE(CaseCategoryDescNode::create(4)->showsUpdateNote());
}

TEST_F(CaseSelectorTest, ChapterCoversAreBuiltFromTheirLayouts)
{
    CaseChapterPhotos* cover = CaseChapterPhotos::create("case_chapter_2.xml");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(childCount(cover->getInner()), 2u);
    EXPECT_GT(cover->getContentSize().width, 300.0f);  // the photo and the note beside it
    EXPECT_GT(cover->getContentSize().height, 0.0f);
    EXPECT_EQ(cover->getAnchorPoint().x, 0.5f);

    // A missing file gives no picture and no size (not the unclosed bounds).
    CaseChapterPhotos* missing = CaseChapterPhotos::create("no_such_cover.xml");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(childCount(missing->getInner()), 0u);
    EXPECT_EQ(missing->getContentSize().width, 0.0f);
    EXPECT_EQ(missing->getContentSize().height, 0.0f);

    for (int category : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_NE(CasesSelectorScreen::coverFileOf(category), nullptr) << category;
    EXPECT_EQ(CasesSelectorScreen::coverFileOf(2), nullptr);
    EXPECT_EQ(CasesSelectorScreen::lockedTextOf(3), nullptr);
}

TEST_F(CaseSelectorTest, TheListSortsByNumberWithBlanksAtBothEndsAndOpensAtTheFirstUnsolvedCase)
{
    std::vector<Case*> cases = {caseOf(5), caseOf(3), caseOf(150), caseOf(4)};
    caseOf(4)->number = 3;  // equal numbers keep their order
    CasesList::sortByNumber(cases);
    EXPECT_EQ(cases[0]->id, 3);
    EXPECT_EQ(cases[1]->id, 5);
    EXPECT_EQ(cases[2]->id, 4);
    EXPECT_EQ(cases[3]->id, 150);
    caseOf(4)->number = 2;

    solve(3, 3);
    solve(4, 3);
    unlock({5, 150, 6});
    CasesSelectorScreen* screen = showSelector();
    CasesList* list = screen->getCasesList();
    ASSERT_EQ(list->getCases().size(), 5u);
    EXPECT_EQ(list->numberOfCells(list->getTable()), 7u);
    ExtendedModTableView* table = list->getTable();
    // Opened at case 5, the third: row 3 of 7.
    EXPECT_NEAR(table->getContentOffset().y, std::max((3.0f - 5.0f) * CasesList::kCellHeight, table->getMinInset().y),
                1e-3f);
    // Only the visible cells are children.
    EXPECT_EQ(childCount(table->getContainer()), table->getIndexSet().size());

    // A tap on a card opens its file; the blank ones open nothing.
    CCTableViewCell* blank = table->findCell(0);
    if (blank) {
        list->cellTouched(table, blank, CCPoint2D());
        EXPECT_FALSE(screen->isFileOpen());
    }
    // A swipe before the tap swallows it.
    postSwipe(false);
    list->cellTouched(table, table->findCell(*table->getIndexSet().rbegin() - 1), CCPoint2D());
    EXPECT_FALSE(screen->isFileOpen());
}

TEST_F(CaseSelectorTest, AFileOpensWithSoundAndDimmerAndBackClosesItFirst)
{
    unlock({3, 4});
    CasesSelectorScreen* screen = showSelector();
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 3);
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kIdle);
    CasesList* list = screen->getCasesList();
    ExtendedModTableView* table = list->getTable();
    uint32_t index = 0;
    for (uint32_t i : table->getIndexSet())
        if (i >= 1 && i <= list->getCases().size()) index = i;
    ASSERT_NE(index, 0u);
    list->cellTouched(table, table->findCell(index), CCPoint2D());
    ASSERT_TRUE(screen->isFileOpen());
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundOpenFile), 1);
    frames(10);
    EXPECT_EQ(screen->getDimmer()->getOpacity(), CasesSelectorScreen::kDimmerOpacity);
    EXPECT_TRUE(screen->getOpenFile()->getPosition().equals(screen->getOpenFile()->getContent()->getShownPosition()));

    // The tutorial's highlight of the list (a 1024-point screen: the narrow form).
    CCRect2D highlight = screen->getTutorialListRect();
    EXPECT_NEAR(highlight.origin.x, 0.074f * kWidth + 80.0f, 1e-3f);
    EXPECT_NEAR(highlight.size.width, 0.85f * kWidth / 2.0f, 1e-3f);
    EXPECT_NEAR(highlight.origin.y, 5.3f * CasesList::kCellHeight, 1e-3f);

    // A second file does not open over the first.
    CaseFile* other = CaseFile::create();
    other->setContent(DrawerCaseFileContent::create(caseOf(4), true));
    screen->openCaseFile(other);
    EXPECT_NE(screen->getOpenFile(), other);

    // Play asks for the case; starting it is not the selector's.
    screen->goBack();
    EXPECT_TRUE(screen->isFileClosing());
    frames(10);
    EXPECT_FALSE(screen->isFileOpen());
    EXPECT_EQ(screen->getDimmer(), nullptr);

    // While locked to a case, another case's file does not open.
    screen->lockToCase();
    screen->setLockedCaseId(4);
    CaseFile* wrong = CaseFile::create();
    wrong->setContent(DrawerCaseFileContent::create(caseOf(3), true));
    screen->openCaseFile(wrong);
    EXPECT_FALSE(screen->isFileOpen());
}

TEST_F(CaseSelectorTest, ARecentlyUnlockedCategoryRaisesItsCoverAndPlaysTheUnlockOnce)
{
    solve(6, 3);
    unlock({3, 10, 11});
    profile->addRecentlyUnlockedCaseCategory(4);
    CasesSelectorScreen* screen = showSelector();
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 4);
    CaseSelectorFrontFile* front = screen->getFrontFile();
    ASSERT_TRUE(front->isVisible());
    EXPECT_NE(front->findChildByTag(CasesSelectorScreen::kCollageTag), nullptr);
    EXPECT_NE(front->findChildByTag(CasesSelectorScreen::kPlateTag), nullptr);
    EXPECT_TRUE(screen->isUnlockAnimationRunning());
    EXPECT_FALSE(profile->isCaseCategoryRecentlyUnlocked(4));
    frames(14);  // 0.4 s: the sparks
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundUnlock), 1);
    EXPECT_NE(front->findChildByTag(CasesSelectorScreen::kUnlockAnimationTag), nullptr);
    EXPECT_EQ(storedCompare("selector_unlock.png"), "");
    frames(40);
    EXPECT_FALSE(screen->isUnlockAnimationRunning());
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kIdle);
    EXPECT_FALSE(front->isVisible());
    EXPECT_EQ(front->findChildByTag(CasesSelectorScreen::kPlateTag), nullptr);
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundUnlock), 1);
}

TEST_F(CaseSelectorTest, EmptyCategoriesShowTheirCoverAndASecondOneTheFakeCases)
{
    unlock({3});
    CasesSelectorScreen* screen = showSelector();
    ASSERT_EQ(screen->getChanger()->getCurrentCategory(), 3);
    // Swipe left: the next category, 4, has no unlocked case.
    postSwipe(false);
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 4);
    frames(5);
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kCoverUp);
    EXPECT_NE(screen->getFrontFile()->findChildByTag(CasesSelectorScreen::kPlateTag), nullptr);
    EXPECT_EQ(screen->getCasesList()->getCases().size(), 0u);
    frames(30);
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kCoverUp);  // it stays up

    // On to category 1, empty too: the fake cases, and the cover goes down and up again.
    postSwipe(false);
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 1);
    EXPECT_NE(screen->getFakeCases(), nullptr);
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kCoverFalling);
    frames(10);
    EXPECT_EQ(screen->getState(), CasesSelectorScreen::kCoverUp);
    EXPECT_NE(screen->getFrontFile()->findChildByTag(CasesSelectorScreen::kPlateTag), nullptr);

    // Swiping right goes back; a swipe while a file is open does nothing.
    postSwipe(true);
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 4);
}

} // namespace

namespace {

class SelectorTouchTest : public CaseSelectorTest {
protected:
    // The world point of a listed card's middle, or (-1, -1) when none is shown.
    CCPoint2D cardPoint(CasesSelectorScreen* screen)
    {
        CasesList* list = screen->getCasesList();
        ExtendedModTableView* table = list->getTable();
        for (uint32_t i : table->getIndexSet()) {
            if (i < 1 || i > list->getCases().size()) continue;
            CCTableViewCell* cell = table->findCell(i);
            CCPoint2D world = cell->localToWorld(CCPoint2D(200.0f, CasesList::kCellHeight / 2.0f));
            if (table->getViewRect().containsPoint(world)) return world;
        }
        return CCPoint2D(-1.0f, -1.0f);
    }
};

TEST_F(SelectorTouchTest, ATapOnACardOpensItsFileAndASwipeOverItSwitchesTheCategoryInstead)
{
    unlock({3, 4, 5});
    CasesSelectorScreen* screen = showSelector();
    ASSERT_EQ(screen->getChanger()->getCurrentCategory(), 3);
    CCPoint2D at = cardPoint(screen);
    ASSERT_GE(at.x, 0.0f);

    // Sideways over a card: the next category (empty: its cover stays up), no file.
    drag(at.x, at.y, {CCPoint2D(at.x - 8, at.y), CCPoint2D(at.x - 30, at.y + 2)});
    EXPECT_EQ(screen->getChanger()->getCurrentCategory(), 4);
    EXPECT_FALSE(screen->isFileOpen());
    EXPECT_EQ(countSound(54), 1);
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundOpenFile), 0);
    frames(40);
    ASSERT_EQ(screen->getState(), CasesSelectorScreen::kCoverUp);

    // Back with the arrow at the tag's left end (press look, then the move).
    CaseTypeChanger* changer = screen->getChanger();
    CCPoint2D arrow = changer->localToWorld(changer->getArrow(true)->getPosition());
    touchBegin(0, arrow.x, arrow.y);
    EXPECT_TRUE(shows(changer->getArrow(true), "case_tag_02_2.png"));
    touchEnd(0, arrow.x, arrow.y);
    EXPECT_EQ(changer->getCurrentCategory(), 3);
    EXPECT_TRUE(shows(changer->getArrow(true), "case_tag_02_3.png"));
    frames(40);  // chapter 1's cover rises and falls
    ASSERT_EQ(screen->getState(), CasesSelectorScreen::kIdle);

    // A tap opens the card's file; play asks for its case.
    at = cardPoint(screen);
    tap(at.x, at.y);
    ASSERT_TRUE(screen->isFileOpen());
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundOpenFile), 1);
    frames(10);
    DrawerCaseFileContent* content = screen->getOpenFile()->getContent();
    CCRect2D play = content->getPlayButtonPosition();
    // Play starts the file's case in the office.
    std::vector<int> modes;
    CasesSelectorScreen::setOfficeSceneMaker([&modes](int mode, Case*, bool) -> CCScene* {
        modes.push_back(mode);
        return nullptr;
    });
    screen_test::EventCounter events({kEventStartCase, kEventCaseStarted});
    profile->newspapers = 99;
    tap(play.getMidX(), play.getMidY());
    EXPECT_EQ(events.counts[kEventStartCase], 1);
    EXPECT_EQ(profile->getCurrentCase(), content->getCase());
    EXPECT_EQ(modes, std::vector<int>{1});
    CasesSelectorScreen::setOfficeSceneMaker(nullptr);
    EXPECT_TRUE(screen->getTutorialPlayButtonRect().containsPoint(CCPoint2D(play.getMidX(), play.getMidY())));
}

TEST_F(CaseSelectorTest, PlayPaysForTheCaseAndStartsItInTheOfficeInCaseStartMode)
{
    struct Entry {
        int mode;
        Case* c;
        bool returnFlag;
    };
    std::vector<Entry> offices;
    CasesSelectorScreen::setOfficeSceneMaker([&offices](int mode, Case* c, bool returnFlag) -> CCScene* {
        offices.push_back({mode, c, returnFlag});
        return nullptr;
    });
    Case* six = caseOf(6);
    ASSERT_GT(six->newspaperPrice, 0);
    ASSERT_GT(six->replayPrice, 0);
    unlock({3, 6});
    CasesSelectorScreen* screen = showSelector();
    screen_test::EventCounter events({kEventStartCase, kEventCaseStarted});

    // A first play takes the case's newspapers; one short starts nothing.
    profile->newspapers = six->newspaperPrice - 1;
    screen->startCase(six);
    EXPECT_EQ(profile->newspapers, six->newspaperPrice - 1);
    EXPECT_TRUE(events.counts.empty());
    EXPECT_TRUE(offices.empty());

    profile->newspapers = six->newspaperPrice + 1;
    six->setMinigameCompleted(1, true);
    screen->startCase(six);
    EXPECT_EQ(profile->newspapers, 1);
    EXPECT_FALSE(six->isMinigameCompleted(1)) << "the last run is forgotten";
    EXPECT_EQ(profile->getInt(ProfileValueLastCaseCategoryID), six->caseTypeId);
    EXPECT_EQ(events.counts[kEventStartCase], 1);
    EXPECT_EQ(events.counts[kEventCaseStarted], 1);
    EXPECT_EQ(profile->getCurrentCase(), six);
    ASSERT_EQ(offices.size(), 1u);
    EXPECT_EQ(offices[0].mode, 1);
    EXPECT_EQ(offices[0].c, six);
    EXPECT_FALSE(offices[0].returnFlag);

    // A replay of a two-star case once case 6 is solved costs its price in money: too little offers the shop.
    solve(6, 2);
    profile->setInt(ProfileValueMoney, six->replayPrice - 1);
    screen->startCase(six);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), six->replayPrice - 1);
    EXPECT_NE(screen->getCurrentPopup(), nullptr);
    EXPECT_EQ(offices.size(), 1u);
    screen->onPopupClosed(screen->getCurrentPopup());

    profile->setInt(ProfileValueMoney, six->replayPrice + 5);
    screen->startCase(six);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 5);
    EXPECT_EQ(offices.size(), 2u);
    EXPECT_EQ(events.counts[kEventStartCase], 2);

    // Three stars replay for nothing.
    solve(6, 3);
    screen->startCase(six);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 5);
    EXPECT_EQ(offices.size(), 3u);
    CasesSelectorScreen::setOfficeSceneMaker(nullptr);
}

TEST_F(CaseSelectorTest, TheTutorialStepsShowOneAtATimeOnEntryAndWhenAFileHasSlidIn)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    tutorial->setForcedSkip(false);
    tutorial->reset();
    unlock({3, 4});
    CasesSelectorScreen* screen = showSelector();
    // Entry shows the first step that is due, marking its companion done.
    EXPECT_EQ(tutorial->currentStep, 45);
    EXPECT_EQ(tutorial->stepStatus(47), 2);
    EXPECT_EQ(tutorial->stepStatus(46), 0);
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 46);
    // Steps 20 and 21, then 35's follow-up 36 once 35 has been shown, then 37.
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 20);
    EXPECT_EQ(tutorial->stepStatus(19), 2);
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 21);
    tutorial->setStepStatus(35, 1);
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 36);
    EXPECT_EQ(tutorial->stepStatus(35), 2);
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 37);
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 37);
    // A skipped tutorial shows nothing.
    tutorial->reset();
    tutorial->skip = 1;
    screen->triggerTutorialSteps();
    EXPECT_EQ(tutorial->currentStep, 0);
    tutorial->reset();
}

} // namespace
