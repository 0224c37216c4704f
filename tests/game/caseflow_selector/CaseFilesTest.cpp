// Case files in every state (new, current, solved, failed, special, boss), the replay price, and stored pictures of
// opened files.
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/CaseFile.h"
#include "game/caseflow/CaseReplayPrice.h"
#include "game/caseflow/DrawerCaseFileContent.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/PlayerProfile.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"
#include "tests/game/caseflow_selector/SelectorFixture.h"

using namespace engine;

namespace {

using selector_test::SelectorTest;

// Gives the localisation key of a localised label and the drawn text of a plain one, so checks on
// keys don't depend on the language in use. A null label fails the cast too and ends as an empty
// string.
std::string keyOf(CCLabelTTF* label)
{
    auto* localized = dynamic_cast<DetLocalizedLabelTTF*>(label);
    return localized ? localized->getKey() : std::string(label ? label->getString() : "");
}

// A null sprite counts as not showing the frame, so a true result also proves that the sprite
// exists.
bool shows(CCSprite* sprite, const char* frame)
{
    return sprite && sprite->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame(frame));
}

class CaseFilesTest : public SelectorTest {
protected:
    // Reads back whatever was drawn last, so the caller must have run frames after its last
    // change. Callers take an empty string as a match; any other text is printed by the failed
    // expectation.
    std::string storedCompare(const std::string& name)
    {
        std::vector<uint8_t> pixels = s_gl->readPixels();
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/caseflow/" + name, kWidth,
                                            kHeight, pixels);
    }
    // Opens the case's file on a selector and lets it slide in.
    CasesSelectorScreen* openOnSelector(int id)
    {
        // A new selector for each call: openCaseFile leaves an already open file in place, so a
        // second file on the same screen would not appear.
        CasesSelectorScreen* screen = showSelector();
        CaseFile* file = CaseFile::create();
        file->setContent(DrawerCaseFileContent::create(caseOf(id), true));
        screen->openCaseFile(file);
        frames(12);
        return screen;
    }
};

// The price is replayPrice less the discount in percent, cut to whole money: 200 at 25 gives 150,
// and 200 at 33.3 gives 133.4, so 133. The discount is held between 0 and 100: 150 gives 0 instead
// of -100, and -50 gives 200 instead of 300.
TEST_F(CaseFilesTest, AReplayIsChargedOnlyForOneOrTwoStarsOnceCaseSixIsSolvedAndNeverBelowZero)
{
    Case* c = caseOf(10);
    c->replayPrice = 200;
    struct Row {
        bool sixSolved;
        bool finished;
        int stars;
        float discount;
        int price;
    } rows[] = {
        {true, true, 1, 0.0f, 200},   {true, true, 2, 25.0f, 150}, {true, true, 2, 33.3f, 133},
        {true, true, 3, 0.0f, 0},     {false, true, 1, 0.0f, 0},   {true, false, 1, 0.0f, 0},
        {true, true, 1, 100.0f, 0},   {true, true, 1, 150.0f, 0},  {true, true, 1, -50.0f, 200},
    };
    for (const Row& row : rows) {
        // Solved is set on case 6 and finished on case 10, so each row can switch one condition
        // off alone. Every field is written in every row, so nothing carries over from the row
        // before.
        Case* six = caseOf(6);
        six->solved = row.sixSolved;
        c->finished = row.finished;
        c->starCount = row.stars;
        profile->redoDiscount = row.discount;
        EXPECT_EQ(replayPriceOf(c), row.price) << row.sixSolved << row.finished << row.stars << " " << row.discount;
    }
    EXPECT_EQ(replayPriceOf(nullptr), 0);
}

TEST_F(CaseFilesTest, ANewCaseShowsItsUnlockPlateAndReward)
{
    Case* c = caseOf(10);
    c->unlocked = true;
    // The second argument picks the form: false for the card in the drawer's list, true for the
    // opened file.
    DrawerCaseFileContent* listed = DrawerCaseFileContent::create(c, false);
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(shows(listed->getTop(), "case_file_01_top.png"));
    EXPECT_NE(listed->getUnlockPlate(), nullptr);
    EXPECT_EQ(listed->getPlayButton(), nullptr);  // listed: no buttons
    EXPECT_EQ(listed->getCloseMenu(), nullptr);
    EXPECT_EQ(listed->getTeaser(), nullptr);

    DrawerCaseFileContent* opened = DrawerCaseFileContent::create(c, true);
    EXPECT_TRUE(shows(opened->getPlayButton(), "case_play.png"));
    EXPECT_EQ(opened->getPriceNode(), nullptr);
    ASSERT_NE(opened->getRewardAmount(), nullptr);
    // Compared with the case's own reward, so the check holds when the content's amounts change.
    EXPECT_EQ(std::string(opened->getRewardAmount()->getString()), std::to_string(c->getRewardMoney()));
    EXPECT_NE(opened->getDifficultyRow(), nullptr);
    EXPECT_EQ(opened->getLegendLabels().size(), 3u);
    EXPECT_TRUE(opened->getEarnedStars().empty());
    EXPECT_GT(opened->getFileExtent().height, opened->getTop()->getContentSize().height);

    // The current case never shows the plate and takes the second folder; a case needing no newspapers neither.
    profile->setCurrentCase(c);
    // Contents are built anew after each change of state. The case is still unlocked with its
    // newspaper price untouched, so being current is what removes the plate here.
    DrawerCaseFileContent* current = DrawerCaseFileContent::create(c, false);
    EXPECT_TRUE(shows(current->getTop(), "case_file_02_top.png"));
    EXPECT_EQ(current->getUnlockPlate(), nullptr);
    // Cleared first, so that the missing plate below can come from the zero newspaper price alone.
    profile->setCurrentCase(nullptr);
    c->newspaperPrice = 0;
    EXPECT_EQ(DrawerCaseFileContent::create(c, false)->getUnlockPlate(), nullptr);
}

TEST_F(CaseFilesTest, SolvedAndFailedCasesShowTheirStampsStarsAndPrices)
{
    // Replays cost nothing until case 6 is solved; without this line the price checks on case 10
    // below would fail.
    solve(6, 3);
    solve(10, 2);
    Case* c = caseOf(10);
    c->replayPrice = 300;
    DrawerCaseFileContent* listed = DrawerCaseFileContent::create(c, false);
    EXPECT_EQ(listed->getEarnedStars().size(), 2u);
    EXPECT_EQ(listed->getSolvedStamp(), nullptr);  // the listed form has no solved stamp
    DrawerCaseFileContent* opened = DrawerCaseFileContent::create(c, true);
    EXPECT_NE(opened->getSolvedStamp(), nullptr);
    EXPECT_EQ(opened->getEarnedStars().size(), 2u);
    EXPECT_EQ(std::string(opened->getRewardAmount()->getString()), "0");  // paid once
    EXPECT_TRUE(shows(opened->getPlayButton(), "case_replay.png"));
    ASSERT_NE(opened->getPriceNode(), nullptr);
    EXPECT_TRUE(opened->getPriceNode()->isVisible());
    EXPECT_EQ(std::string(opened->getPriceLabel()->getString()), "300");
    EXPECT_NE(opened->getNote(2), nullptr);

    // Three stars: a free replay and no price shown.
    c->starCount = 3;
    // The price node exists here but is hidden, while a new case has none at all (null).
    EXPECT_FALSE(DrawerCaseFileContent::create(c, true)->getPriceNode()->isVisible());

    // The fail mark belongs to the listed form, the failed stamp to both. fail() also clears
    // solved, which keeps the solved stamp away.
    fail(11);
    DrawerCaseFileContent* failedListed = DrawerCaseFileContent::create(caseOf(11), false);
    EXPECT_NE(failedListed->getFailMark(), nullptr);
    EXPECT_NE(failedListed->getFailedStamp(), nullptr);
    DrawerCaseFileContent* failedOpened = DrawerCaseFileContent::create(caseOf(11), true);
    EXPECT_EQ(failedOpened->getFailMark(), nullptr);
    EXPECT_NE(failedOpened->getFailedStamp(), nullptr);
    EXPECT_EQ(failedOpened->getSolvedStamp(), nullptr);
}

TEST_F(CaseFilesTest, StarRulesForSpecialAndBossCases)
{
    unlock({3, 217});
    DrawerCaseFileContent* special = DrawerCaseFileContent::create(caseOf(3), true);
    // Asserted, since the label is read by index below and a shorter list would be read out of
    // bounds.
    ASSERT_EQ(special->getLegendLabels().size(), 1u);
    EXPECT_EQ(special->getLegendStars().size(), 3u);
    EXPECT_EQ(keyOf(special->getLegendLabels()[0]), "CASE_STARS_1");
    EXPECT_EQ(special->getDifficultyRow(), nullptr);  // not an ordinary case

    DrawerCaseFileContent* boss = DrawerCaseFileContent::create(caseOf(217), true);
    ASSERT_EQ(boss->getLegendLabels().size(), 3u);
    EXPECT_EQ(boss->getLegendStars().size(), 6u);
    EXPECT_EQ(keyOf(boss->getLegendLabels()[1]), "CASE_STARS_2_BOSS");
    EXPECT_EQ(keyOf(boss->getLegendLabels()[2]), "CASE_STARS_3_BOSS");

    EXPECT_TRUE(DrawerCaseFileContent::createBlank()->isBlank());
    // A node without children may have no array at all, so null and an empty array both count as
    // 0.
    EXPECT_EQ(DrawerCaseFileContent::createBlank()->getChildren() ? DrawerCaseFileContent::createBlank()->getChildren()->count() : 0u, 0u);
}

TEST_F(CaseFilesTest, TheCashInBonusShowsWhileTheCaseHadNone)
{
    Case* c = caseOf(6);
    c->unlocked = true;
    // A case with a negative cap would make the checks below meaningless, so the test stops here.
    ASSERT_GE(c->cashInCap, 0);
    profile->setCashIn(true);
    EXPECT_NE(DrawerCaseFileContent::create(c, true)->getCashInBonus(), nullptr);
    c->hadCashIn = true;
    EXPECT_EQ(DrawerCaseFileContent::create(c, true)->getCashInBonus(), nullptr);
    profile->setCashIn(false);
    // Reset so that the switched-off cash-in is the one reason left for the missing bonus.
    c->hadCashIn = false;
    EXPECT_EQ(DrawerCaseFileContent::create(c, true)->getCashInBonus(), nullptr);
}

TEST_F(CaseFilesTest, TheCloseButtonOnlyClosesAFileOnTheSelector)
{
    unlock({10});
    CasesSelectorScreen* screen = openOnSelector(10);
    ASSERT_TRUE(screen->isFileOpen());
    DrawerCaseFileContent* content = screen->getOpenFile()->getContent();
    // Calls the button's handler directly, without a touch. The file first counts as closing and
    // is gone once the slide has run.
    content->onCloseButton(nullptr);
    EXPECT_TRUE(screen->isFileClosing());
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundCloseFile), 1);
    frames(12);
    EXPECT_FALSE(screen->isFileOpen());

    // A file held anywhere else has nothing to close: no crash, no sound.
    DrawerCaseFileContent* loose = DrawerCaseFileContent::create(caseOf(10), true);
    CaseFile* card = CaseFile::create();
    card->setContent(loose);
    CCNode* holder = CCNode::create();
    holder->addChild(card);
    loose->onCloseButton(nullptr);
    // This content has no card around it at all, whereas the one above sits in a card under a
    // plain node.
    DrawerCaseFileContent::create(caseOf(10), true)->onCloseButton(nullptr);
    // Still the one sound from the selector's file above.
    EXPECT_EQ(countSound(CasesSelectorScreen::kSoundCloseFile), 1);
}

TEST_F(CaseFilesTest, OpenedFilesLookAsStored)
{
    solve(6, 3);
    unlock({10, 217});
    struct Shot {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; solve() and
        // fail() are static, so they need no fixture object.
        void (*prepare)(PlayerProfile*);
        int id;
    } shots[] = {
        {"file_new.png", [](PlayerProfile*) {}, 10},
        {"file_current.png", [](PlayerProfile* p) { p->setCurrentCase(Case::getCase(10)); }, 10},
        {"file_two_stars.png", [](PlayerProfile*) { solve(10, 2); }, 10},
        {"file_failed.png", [](PlayerProfile*) { fail(10); }, 10},
        {"file_boss.png", [](PlayerProfile*) {}, 217},
    };
    // The order matters: the shots share case 10 and its progress is not undone between them. The
    // new and current looks must come before solve(), and fail() then overwrites the solved flag
    // and the two stars.
    for (const Shot& shot : shots) {
        shot.prepare(profile);
        openOnSelector(shot.id);
        EXPECT_EQ(storedCompare(shot.name), "") << shot.name;
        // Otherwise case 10 would still be current in the shots that follow.
        profile->setCurrentCase(nullptr);
    }
}

} // namespace
