// The line-up scene over the demo content at the design size: set-up from the workbook's line-up, buying
// questions at rising prices with their discounts, the remaining-questions line, the tools' operations and
// their actions, the accusation's achievements and task, and the tutorial checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCRandom.h"
#include "engine/extensions/CCModTableView.h"
#include "game/foundation/Case.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/SkillTree.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/suspects/SuspectCasePhotoTable.h"
#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"
#include "game/minigames/suspects/SuspectCaseScene.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/SuspectCityActions.h"
#include "game/rules/Task.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using engine::extension::CCTableViewCell;
using namespace screen_test;

namespace {

std::vector<MinigameEventId> g_posted;
std::vector<std::string> g_bought;  // key, group, answer of every 19

void observe(const MinigameEvent& event)
{
    g_posted.push_back(event.getId());
    if (auto* data = event.payloadAs<SuspectQuestionData>(); data && event.getId() == kEventSuspectQuestionBought)
        g_bought.push_back(data->getKey() + " " + std::to_string(data->getGroup()) + " " +
                           (data->getAnswer() ? "YES" : "NO"));
}

int countPosted(MinigameEventId id)
{
    return static_cast<int>(std::count(g_posted.begin(), g_posted.end(), id));
}

class SuspectSceneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_suspects.plist");
        MinigameScene::leaveHandler() = nullptr;
        g_posted.clear();
        g_bought.clear();
        MinigameEventBus::setPostObserver(observe);
        TutorialManager::sharedManager()->reset();
        ccRandomSeed(5);
    }
    void TearDown() override
    {
        MinigameEventBus::setPostObserver(nullptr);
        TutorialManager::sharedManager()->reset();
        TunableValues::load();
        ScreenTest::TearDown();
    }

    SuspectCaseScene* start(int caseId, int questionTokens = 0)
    {
        Case* c = Case::getCase(caseId);
        EXPECT_NE(c, nullptr);
        profile->setCurrentCase(c);
        c->gotCandyOnSuspects = false;
        SuspectCaseScene* scene = SuspectCaseScene::create(c, false);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        c->setResource(SuspectCaseScene::kQuestionResource, questionTokens);
        show(scene);
        frames(3);
        readDialogues(scene);
        g_posted.clear();
        return scene;
    }

    // Skips every dialogue the scene opens, one after another, until none is open.
    void readDialogues(MinigameScene* scene)
    {
        for (int skips = 0; scene->hasDialogueOpen() && skips < 20; ++skips) {
            MinigameEventBus::post(new MinigameEventDialogueSkipped());
            frames(2);
        }
    }

    // The row of the answer key.
    static int rowOf(SuspectCaseScene* scene, const std::string& key)
    {
        const std::vector<SuspectQuestionRow>& rows = scene->getQuestionsTable()->getRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text == key)
                return static_cast<int>(i);
        return -1;
    }

    // A tap on the row, as the list view hands it over.
    void tapRow(SuspectCaseScene* scene, int row)
    {
        SuspectCaseQuestionsTable* table = scene->getQuestionsTable();
        table->scrollToCell(row, 0.0f);
        frames(2);  // the scroll's move starts on one frame and ends on the next
        CCTableViewCell* cell = table->getTable()->findCell(static_cast<uint32_t>(row));
        ASSERT_NE(cell, nullptr) << row;
        table->cellTouched(table->getTable(), cell, CCPoint2D(10, 10));
    }

    // The first answer row the culprit has (YES) or lacks (NO) in a group of the range.
    static int answerRow(SuspectCaseScene* scene, bool yes, int firstGroup, int lastGroup)
    {
        const std::vector<SuspectQuestionRow>& rows = scene->getQuestionsTable()->getRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].header && rows[i].answer == yes && rows[i].group >= firstGroup && rows[i].group <= lastGroup)
                return static_cast<int>(i);
        return -1;
    }

    static int culpritIndex(SuspectCaseScene* scene)
    {
        for (const SuspectPhotoHelpStructure& photo : scene->getPhotoTable()->getPhotos())
            if (scene->getPhotoTable()->getLineup()[static_cast<size_t>(photo.index)] == scene->getCulprit())
                return photo.index;
        return -1;
    }
};

} // namespace

TEST_F(SuspectSceneTest, TheSceneIsBuiltFromTheWorkbooksLineUpAndNeedsOne)
{
    SuspectCaseScene* scene = start(217);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SuspectCaseScene::running(), scene);
    ASSERT_NE(scene->getCulprit(), nullptr);
    EXPECT_TRUE(scene->getCulprit()->isCulprit);
    EXPECT_EQ(scene->getCurrentEndStep(), 1);
    EXPECT_EQ(scene->getLastDialogSection(), "SuspectsStart");
    SuspectCasePhotoTable* photos = scene->getPhotoTable();
    ASSERT_NE(photos, nullptr);
    // The cards fill the play area right of the tab bar.
    const CCRect2D playArea = scene->getPlayAreaRect();
    EXPECT_EQ(photos->getPosition().x, playArea.origin.x);
    EXPECT_EQ(photos->getTable()->getViewSize().width, playArea.size.width);
    EXPECT_EQ(photos->getPhotos().size(), getCaseSuspects(scene->getCase())->size());
    // Race is never asked; every answer row's group is in the pruned catalogue.
    for (const SuspectQuestionRow& row : scene->getQuestionsTable()->getRows()) {
        if (!row.header) {
            EXPECT_NE(row.group, kSuspectFeatureRace);
            EXPECT_TRUE(scene->getCatalogue().answerKeys.count(row.group)) << row.text;
        }
    }
    // A case without a line-up makes no scene (and the factory none).
    EXPECT_EQ(SuspectCaseScene::create(Case::getCase(2), false), nullptr);
}

TEST_F(SuspectSceneTest, TheQuestionsAreTheTabBarsLastTabShownAtOnceUnderTheRemainingLine)
{
    SuspectCaseScene* scene = start(217);
    ASSERT_NE(scene->getTabBar(), nullptr);
    TabbedGUIBotPart* bottom = scene->getTabBar()->getBotPart();
    ASSERT_NE(bottom, nullptr);
    SuspectCaseQuestionsTable* questions = scene->getQuestionsTable();
    SuspectCaseQuestionsRemaining* remaining = scene->getRemainingLine();
    ASSERT_NE(questions, nullptr);
    ASSERT_NE(remaining, nullptr);
    EXPECT_EQ(bottom->getHintsTable(), questions);
    EXPECT_EQ(bottom->getRemainingLine(), remaining);
    EXPECT_EQ(questions->getParent(), bottom);
    EXPECT_EQ(bottom->getCategories().back(), TabCategoryHints);
    EXPECT_EQ(bottom->getCurrentCategory(), TabCategoryHints);
    EXPECT_EQ(bottom->getCurrentTable(), questions);
    EXPECT_EQ(bottom->getTitleKey(), "TAB_HINTS");
    EXPECT_EQ(scene->getTabBar()->getPageIndicators().size(), static_cast<size_t>(bottom->getCategoryCount()));
    // The line stands on top, the list fills the rest of the part.
    const CCSize2D part = bottom->getContentSize();
    EXPECT_FLOAT_EQ(remaining->getPositionY() + remaining->getContentSize().height, part.height);
    EXPECT_FLOAT_EQ(questions->getTable()->getViewSize().height + remaining->getContentSize().height, part.height);
    EXPECT_FLOAT_EQ(questions->getTable()->getViewSize().width, part.width);
    EXPECT_TRUE(remaining->isVisible());
    // Another tab hides both; the questions tab shows them again.
    ASSERT_GT(bottom->getCategoryCount(), 1);
    bottom->showCategoryAt(0, false);
    EXPECT_FALSE(remaining->isVisible());
    EXPECT_FALSE(questions->isVisible());
    bottom->selectCategory(TabCategoryHints, false);
    EXPECT_TRUE(remaining->isVisible());
    EXPECT_TRUE(questions->isVisible());
    // One questions tab only.
    const int tabs = bottom->getCategoryCount();
    EXPECT_FALSE(scene->getTabBar()->addQuestionsTab(questions, remaining));
    EXPECT_EQ(bottom->getCategoryCount(), tabs);
}

TEST_F(SuspectSceneTest, QuestionsCostRisingPricesPaidFromResourceEightAndAnswerYesOrNo)
{
    const int p = TunableValues::questionsStart();
    const int d = TunableValues::questionsPerPhoto();
    SuspectCaseScene* scene = start(217, 3 * p + 3 * d);
    Case* c = scene->getCase();
    SuspectCaseQuestionsTable* table = scene->getQuestionsTable();
    // Three NO answers (a NO settles nothing else), from the top of the list.
    std::vector<int> noRows;
    for (size_t i = 0; i < table->getRows().size() && noRows.size() < 3; ++i)
        if (!table->getRows()[i].header && !table->getRows()[i].answer)
            noRows.push_back(static_cast<int>(i));
    ASSERT_EQ(noRows.size(), 3u);
    const int no1 = noRows.front();

    std::vector<int> paid;
    for (int row : noRows) {
        const int before = c->getResource(8);
        tapRow(scene, row);
        paid.push_back(before - c->getResource(8));
    }
    EXPECT_EQ(paid, (std::vector<int>{p, p + d, p + 2 * d}));
    EXPECT_EQ(countPosted(kEventSuspectQuestionBought), 3);
    EXPECT_EQ(countPosted(kEventSuspectQuestionBought), static_cast<int>(g_bought.size()));
    ASSERT_FALSE(g_bought.empty());
    const SuspectQuestionRow& first = table->getRows()[static_cast<size_t>(no1)];
    EXPECT_EQ(g_bought.front(), first.text + " " + std::to_string(first.group) + " NO");
    EXPECT_TRUE(first.answered);
    EXPECT_GE(countSound(19), 2);
    const bool male = profile->getInt(11) == 1;
    EXPECT_GE(countSound(male ? 127 : 128), 2);

    // An answered row and a header take no more money.
    const int have = c->getResource(8);
    tapRow(scene, no1);
    tapRow(scene, 0);
    EXPECT_EQ(c->getResource(8), have);

    // Too little: the tap does nothing and the line shows 0.
    c->setResource(8, table->getQuestionPrice() - 1);
    scene->getRemainingLine()->refresh();
    EXPECT_EQ(scene->getRemainingLine()->getShownCount(), 0);
    const size_t bought = g_bought.size();
    int open = -1;
    for (size_t i = 0; i < table->getRows().size() && open < 0; ++i)
        if (!table->getRows()[i].header && !table->getRows()[i].answered)
            open = static_cast<int>(i);
    ASSERT_GE(open, 0);
    tapRow(scene, open);
    EXPECT_EQ(g_bought.size(), bought);
}

TEST_F(SuspectSceneTest, BuyingTheHatQuestionFiresCaseFortyEightsConditionOnIt)
{
    static std::vector<std::string> conditions;
    conditions.clear();
    installGameTrace([](const std::string& line) {
        if (line.rfind("condition ", 0) == 0)
            conditions.push_back(line);
    });
    MinigameEventBus::post(new EventStartCase(new EventData<Case*>(Case::getCase(48))));
    SuspectCaseScene* scene = start(48, 50);
    const int hat = rowOf(scene, "Q_HAT_HAT");
    ASSERT_GE(hat, 0);
    const int other = answerRow(scene, false, 1, 7);
    ASSERT_GE(other, 0);
    tapRow(scene, other);
    EXPECT_TRUE(conditions.empty());
    tapRow(scene, hat);
    installGameTrace(nullptr);
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions.front().rfind("condition 23 fires", 0), 0u) << conditions.front();
}

TEST_F(SuspectSceneTest, AYesInAFeatureGroupSettlesTheGroupAndIsRecorded)
{
    SuspectCaseScene* scene = start(217, 100);
    // The culprit's own answer in the lowest group asked.
    const int yes = answerRow(scene, true, 1, 7);
    ASSERT_GE(yes, 0);
    const int group = scene->getQuestionsTable()->getRows()[static_cast<size_t>(yes)].group;
    tapRow(scene, yes);
    EXPECT_TRUE(scene->getCatalogue().yesAnswered.at(group));
    for (const SuspectQuestionRow& row : scene->getQuestionsTable()->getRows()) {
        if (!row.header && row.group == group) {
            EXPECT_TRUE(row.answered) << row.text;
        }
    }
    EXPECT_EQ(countPosted(kEventSuspectQuestionBought), 1);
    const bool male = profile->getInt(11) == 1;
    EXPECT_EQ(countSound(male ? 125 : 126), 1);
}

TEST_F(SuspectSceneTest, DiscountsFloorAtOneThenZeroAndASecondNextDiscountWaitsForTheFirst)
{
    const int p = TunableValues::questionsStart();
    SuspectCaseScene* scene = start(217, 100);
    SuspectCaseQuestionsTable* table = scene->getQuestionsTable();
    scene->setAllQuestionsDiscount(p + 5);
    EXPECT_EQ(table->getQuestionPrice(), 1);
    EXPECT_TRUE(scene->canDiscountNextQuestion(3));
    scene->setPendingQuestionDiscount(3);
    scene->applyNextQuestionDiscount();
    // While the first waits to apply, a second is refused.
    EXPECT_FALSE(scene->canDiscountNextQuestion(1));
    frames(20);
    EXPECT_EQ(scene->getNextQuestionDiscount(), 3);
    EXPECT_EQ(table->getQuestionPrice(), 0);
    EXPECT_FALSE(scene->canDiscountNextQuestion(1));
    // A purchase spends it.
    tapRow(scene, answerRow(scene, false, 1, 11));
    EXPECT_EQ(scene->getNextQuestionDiscount(), 0);
    EXPECT_TRUE(scene->canDiscountNextQuestion(1));
}

TEST_F(SuspectSceneTest, TheAffordableCountAddsRealPricesAndEndsWithoutARise)
{
    const int p = TunableValues::questionsStart();
    const int d = TunableValues::questionsPerPhoto();
    SuspectCaseScene* scene = start(217, p + (p + d) + (p + 2 * d) - 1);
    EXPECT_EQ(scene->countAffordableQuestions(), 2);
    scene->getCase()->setResource(8, p - 1);
    EXPECT_EQ(scene->countAffordableQuestions(), 0);
    // No rise (var_data's cell empty): each question costs the floor of 1; the count stops at the open rows.
    TunableValues::reset();
    scene->getCase()->setResource(8, 1000);
    int open = 0;
    for (const SuspectQuestionRow& row : scene->getQuestionsTable()->getRows())
        open += !row.header && !row.answered;
    EXPECT_EQ(scene->countAffordableQuestions(), open);
    scene->getCase()->setResource(8, 2 * p);
    EXPECT_EQ(scene->countAffordableQuestions(), std::min(2, open));
}

TEST_F(SuspectSceneTest, HidingInnocentsFlipsThemAllThenMarksTheCulpritOnce)
{
    SuspectCaseScene* scene = start(217);
    const int n = static_cast<int>(scene->getPhotoTable()->getPhotos().size());
    HideInnocentAction hide;
    EXPECT_TRUE(hide.canExecute());
    hide.execute();  // without a count nothing happens
    EXPECT_EQ(scene->countNotRejected(false), n);
    scene->hideInnocents(n + 5);
    EXPECT_EQ(scene->countNotRejected(false), 1);
    EXPECT_EQ(scene->countNotRejected(true), 0);
    EXPECT_EQ(countSound(20), 1);  // the flip sound for the first only
    EXPECT_FALSE(scene->isCulpritMarked());
    scene->hideInnocents(1);
    EXPECT_TRUE(scene->isCulpritMarked());
    // The marked culprit alone: neither tool can be used any more.
    EXPECT_EQ(scene->countRemainingSuspects(), 0);
    EXPECT_TRUE(scene->isCulpritAmongRemaining());
    EXPECT_FALSE(hide.canExecute());
    CheckIfGuiltyAction check;
    EXPECT_FALSE(check.canExecute());
    // Once the player flipped the culprit's own card, they can again.
    scene->getPhotoTable()->flipPhoto(culpritIndex(scene), false, false);
    EXPECT_FALSE(scene->isCulpritAmongRemaining());
}

TEST_F(SuspectSceneTest, TheGuiltCheckMarksTheCulpritOrFlipsAnInnocentAndPaysItsCandy)
{
    SuspectCaseScene* scene = start(217);
    SuspectCasePhotoTable* photos = scene->getPhotoTable();
    const int culprit = culpritIndex(scene);
    const bool male = profile->getInt(11) == 1;

    // Without a pick nothing happens and no voice plays.
    CheckIfGuiltyAction empty;
    empty.execute();
    EXPECT_EQ(countSound(male ? 125 : 126) + countSound(male ? 127 : 128), 0);

    // The candy behind an innocent: a guilt check there pays one candy.
    scene->setActiveAbilities({Ability::findById(SuspectCaseScene::kCandyAbility)});
    photos->placeCandy();
    ASSERT_TRUE(photos->isCandyPlaced());
    const int candy = photos->getCandyIndex();
    const int sweets = profile->getInt(ProfileValueSugar);
    {
        CheckIfGuiltyAction check;
        check.setPickedTarget(SuspectPhotoTarget::create(photos->getPhoto(candy)));
        EXPECT_TRUE(check.canExecute());
        check.execute();
    }
    EXPECT_TRUE(photos->isRejected(candy));
    EXPECT_EQ(profile->getInt(ProfileValueSugar), sweets + 1);
    EXPECT_TRUE(scene->getCase()->gotCandyOnSuspects);
    EXPECT_EQ(countPosted(kAchievementSweetsFound), 1);
    EXPECT_EQ(countSound(male ? 127 : 128), 1);
    // The story case's candy is found: no candy hides on a later visit.
    photos->placeCandy();
    EXPECT_FALSE(photos->isCandyPlaced());
    frames(20);

    // On the culprit: marked, every other face-up card flipped.
    {
        CheckIfGuiltyAction check;
        check.setPickedTarget(SuspectPhotoTarget::create(photos->getPhoto(culprit)));
        check.execute();
    }
    EXPECT_EQ(countSound(male ? 125 : 126), 1);
    EXPECT_TRUE(scene->isCulpritMarked());
    EXPECT_EQ(scene->countNotRejected(false), 1);
    EXPECT_FALSE(photos->isRejected(culprit));
    frames(20);
    // The marked culprit's card carries the pulsing thumb.
    PhotoNode* card = photos->getPhoto(culprit)->card;
    ASSERT_NE(card, nullptr);
    bool marker = false;
    CCArray* children = card->getChildren();
    for (uint32_t i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        marker = marker || (child->getZOrder() == 2 && child->childCount() == 1);
    }
    EXPECT_TRUE(marker);
}

TEST_F(SuspectSceneTest, AFreeAnswerMarksOnlyItsRowWithoutPaymentOrEvent)
{
    SuspectCaseScene* scene = start(217, 50);
    SuspectCaseQuestionsTable* table = scene->getQuestionsTable();
    TestHintCategoryAction test;
    test.setNumericParam(6);
    const int before = scene->countTestableQuestions(6, true);
    ASSERT_GT(before, 0);
    EXPECT_TRUE(test.canExecute());
    const int price = table->getQuestionPrice();
    test.execute();
    frames(12);
    EXPECT_EQ(table->countAnswered(), 1);
    EXPECT_EQ(scene->countTestableQuestions(6, true), before - 1);
    EXPECT_EQ(countPosted(kEventSuspectQuestionBought), 0);
    EXPECT_EQ(countSound(19), 0);
    EXPECT_EQ(table->getQuestionPrice(), price);
    EXPECT_EQ(scene->getCase()->getResource(8), 50);
    // The answered row is a NO of the "other" section.
    for (const SuspectQuestionRow& row : table->getRows()) {
        if (row.answered) {
            EXPECT_FALSE(row.answer);
            EXPECT_GE(row.group, 8);
        }
    }
    // A category no header carries has nothing to test.
    EXPECT_EQ(scene->countTestableQuestions(9, true), 0);
}

TEST_F(SuspectSceneTest, TheAccusationPostsItsAchievementsOnlyForTheCulprit)
{
    for (bool right : {true, false}) {
        g_posted.clear();
        SuspectCaseScene* scene = start(48);
        const int culprit = culpritIndex(scene);
        const int index = right ? culprit : (culprit + 1) % static_cast<int>(scene->getPhotoTable()->getPhotos().size());
        scene->solveWithPhoto(scene->getPhotoTable()->getPhoto(index));
        ASSERT_NE(scene->getCurrentPopup(), nullptr);
        scene->onSolved();
        EXPECT_EQ(countPosted(kAchievementSuspectSolved), right ? 1 : 0);
        EXPECT_EQ(countPosted(kAchievementSuspectsSolvedWithoutHint), right ? 1 : 0);
        ASSERT_FALSE(scene->getTasks().empty());
        EXPECT_EQ(scene->getTasks().front()->done, right);
    }
}

TEST_F(SuspectSceneTest, CaseThreeTutorialShowsItsStepsInOrderAndASkippedTutorialNothing)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    tutorial->skip = 1;
    SuspectCaseScene* scene = start(3);
    EXPECT_EQ(tutorial->currentStep, 0);  // skipped: nothing shows

    tutorial->skip = 0;
    scene->updateTutorial();
    EXPECT_EQ(tutorial->currentStep, 201);
    EXPECT_EQ(tutorial->stepStatus(201), 1);
    // Shown steps stay shown; the next check moves on to 208, then 202, then 209, and stops until 202 is done.
    for (int expected : {208, 202, 209, 209}) {
        scene->updateTutorial();
        EXPECT_EQ(tutorial->currentStep, expected);
    }
    tutorial->setStepStatus(202, 2);
    scene->updateTutorial();
    EXPECT_EQ(tutorial->currentStep, 203);

    // Rejecting photos 0, 1 and 3 during 209 settles 202 and locks them.
    tutorial->currentStep = 209;
    tutorial->setStepStatus(202, 1);
    for (int index : {0, 1, 3})
        scene->getPhotoTable()->flipPhoto(index, false, false);
    EXPECT_EQ(tutorial->stepStatus(202), 2);
}

TEST_F(SuspectSceneTest, TheCandyTutorialWaitsForTheCandyToolAndItsCosts)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    SuspectCaseScene* scene = start(217);
    // Without the candy tool among the usable abilities step 214 does not show.
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(214), 0);
    Ability* candyTool = Ability::findById(SuspectCaseScene::kCandyAbility);
    ASSERT_NE(candyTool, nullptr);
    scene->setActiveAbilities({candyTool});
    for (const auto& [resource, amount] : candyTool->getResourceCosts())
        scene->getCase()->setResource(resource, amount);
    scene->updateTutorial();
    EXPECT_EQ(tutorial->currentStep, 214);
    // After 214, step 215 asks the next touch to check again.
    scene->updateTutorial();
    EXPECT_EQ(tutorial->currentStep, 215);
    EXPECT_TRUE(scene->isTutorialRecheckPending());
    // During 216 a flip settles it and shows 217.
    tutorial->currentStep = 216;
    tutorial->setStepStatus(216, 1);
    scene->getPhotoTable()->flipPhoto(0, false, false);
    EXPECT_EQ(tutorial->stepStatus(216), 2);
    EXPECT_EQ(tutorial->currentStep, 217);
}

TEST_F(SuspectSceneTest, TheCandyStepWindowsTheCandySkillAndTheCandyPhotoWhichAloneCanBePicked)
{
    // The candy skill bought: the skills tab lists it.
    SkillRecord* skill = nullptr;
    for (const auto& [tree, tiers] : getSkillTree())
        for (const auto& [tier, skills] : tiers)
            for (const auto& record : skills)
                if (record->abilityId == SuspectCaseScene::kCandyAbility)
                    skill = record.get();
    ASSERT_NE(skill, nullptr);
    skill->bought = true;
    SuspectCaseScene* scene = start(217);
    skill->bought = false;
    SuspectCasePhotoTable* photos = scene->getPhotoTable();
    photos->placeCandy();
    ASSERT_TRUE(photos->isCandyPlaced());
    TabbedGUIBotPart* bottom = scene->getTabBar()->getBotPart();
    bottom->showCategoryAt(0, false);
    const CCRect2D button = bottom->getSkillCellRect(SuspectCaseScene::kCandyAbility);
    ASSERT_GT(button.size.width, 0.0f);
    scene->scheduleTutorialHighlight(216, 0.1f);
    frames(10);
    auto* layer = dynamic_cast<LayerWithWindows*>(scene->findChildByTag(7999));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->childCount(),
              2u * 4u + LayerWithWindows::dimmingRects({button, photos->getCandyPhotoRect()}, ScreenTest::kWidth,
                                                        ScreenTest::kHeight)
                            .size());
    // Only the candy's card answers a pick.
    photos->setPickMode(1);
    int picked = 0;
    for (const SuspectPhotoHelpStructure& photo : photos->getPhotos()) {
        g_posted.clear();
        scene->onAbilitySelected(nullptr);
        photos->setPickMode(1);
        PhotoNode* card = photo.card;
        ASSERT_NE(card, nullptr);
        auto* cell = photos->getTable()->findCell(static_cast<uint32_t>(photo.index / 3));
        ASSERT_NE(cell, nullptr);
        photos->cellTouched(photos->getTable(), cell, CCPoint2D(card->getPositionX(), 10));
        if (countPosted(kEventSuspectPhotoSelected) > 0) {
            ++picked;
            EXPECT_EQ(photo.index, photos->getCandyIndex());
        }
    }
    EXPECT_EQ(picked, 1);
}

TEST_F(SuspectSceneTest, CaseThreeHighlightsWindowTheStepsRowAndPhotos)
{
    // The tutorial skipped: only the hooks called here draw.
    TutorialManager::sharedManager()->skip = 1;
    SuspectCaseScene* scene = start(3);
    scene->getPhotoTable()->flipPhoto(1, false, false);
    frames(20);
    scene->showTutorialHighlight(202);
    // The question row and the two photos still face up; the rejected one gets no window.
    auto* layer = dynamic_cast<LayerWithWindows*>(scene->findChildByTag(7999));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->childCount(),
              3u * 4u + LayerWithWindows::dimmingRects({scene->getQuestionRowRect(1),
                                                         scene->getPhotoTable()->getPhotoRect(0),
                                                         scene->getPhotoTable()->getPhotoRect(3)},
                                                        ScreenTest::kWidth, ScreenTest::kHeight)
                                 .size());
    scene->scheduleTutorialHighlight(999, 0.0f);
    scene->scheduleTutorialHighlight(210, 0.2f);
    EXPECT_EQ(scene->findChildByTag(8000), nullptr);
    frames(10);
    EXPECT_NE(scene->findChildByTag(8000), nullptr);  // the hand at row 4
    EXPECT_TRUE(scene->getQuestionsTable()->isCellTouchable(4));
    // Arming the accusation removes the overlays.
    scene->onAbilitySelected(Ability::findById(SuspectCaseScene::kFinalAbility));
    EXPECT_EQ(scene->findChildByTag(8000), nullptr);
    EXPECT_EQ(scene->findChildByTag(7999), nullptr);
}

// ---- the tutorial rows' preparation ----

namespace {

// Case 3's chapter marked done, so that the scene's own check shows nothing while a test presents single rows.
void settleCaseThreeChapter()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    tutorial->loadSteps();
    for (int step = 201; step <= 213; ++step)
        tutorial->setStepStatus(step, 2);
}

void present(int step)
{
    TutorialManager::sharedManager()->setStepStatus(step, 0);
    ASSERT_TRUE(TutorialManager::sharedManager()->trigger(step)) << step;
}

} // namespace

// The rows' tests turn cards as a player does.
class SuspectTutorialRowsTest : public SuspectSceneTest {
protected:
    // A tap on the card as the list hands it over; true when the card turned.
    bool turnsOver(SuspectCaseScene* scene, int index)
    {
        SuspectCasePhotoTable* photos = scene->getPhotoTable();
        if (index < 0 || static_cast<size_t>(index) >= photos->getPhotos().size())
            return false;
        const bool before = photos->isRejected(index);
        const SuspectPhotoHelpStructure& photo = photos->getPhotos()[static_cast<size_t>(index)];
        CCTableViewCell* cell = photos->getTable()->findCell(static_cast<uint32_t>(index / 3));
        if (!cell || !photo.card)
            return false;
        photos->cellTouched(photos->getTable(), cell, CCPoint2D(photo.card->getPositionX(), 10));
        frames(40);  // the flip's squeeze ends before the row takes another touch
        return photos->isRejected(index) != before;
    }
};

TEST_F(SuspectTutorialRowsTest, CaseThreeRowsOpenOnlyTheQuestionsAndCardsTheirStepNames)
{
    settleCaseThreeChapter();
    SuspectCaseScene* scene = start(3, 20);
    SuspectCaseQuestionsTable* questions = scene->getQuestionsTable();
    TabbedGUI* bar = scene->getTabBar();
    ASSERT_NE(bar->getFinalAbilityItem(), nullptr);

    // 201: only the first question answers; no card turns, no tab switch, no solve button.
    present(201);
    EXPECT_TRUE(questions->isCellTouchable(1));
    EXPECT_FALSE(questions->isCellTouchable(4));
    EXPECT_FALSE(questions->isCellTouchable(22));
    EXPECT_FALSE(bar->getFinalAbilityItem()->isEnabled());
    EXPECT_FALSE(bar->getPageMenu()->isEnabled());
    EXPECT_FALSE(turnsOver(scene, 0));
    // 208: the first question's window and hand, nothing else opened.
    present(208);
    auto* layer = dynamic_cast<LayerWithWindows*>(scene->findChildByTag(TutorialManager::kWindowsTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 29);
    ASSERT_NE(scene->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_EQ(scene->findChildByTag(TutorialManager::kPointerTag)->getZOrder(), 30);
    // 202: cards 0, 1 and 3 turn, the others stay.
    present(202);
    EXPECT_FALSE(questions->isCellTouchable(1));
    EXPECT_FALSE(turnsOver(scene, 4));
    EXPECT_FALSE(turnsOver(scene, 2));
    EXPECT_TRUE(turnsOver(scene, 0));
    // 209's note only: the step's layer is the scene's own, over the row and the cards still face up.
    present(209);
    EXPECT_NE(scene->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    EXPECT_EQ(scene->findChildByTag(TutorialManager::kPointerTag), nullptr) << "208's hand is gone";
    // 203 closes those cards and opens the fourth question; 204 and 206 open one card each, 205 closes card 4.
    present(203);
    EXPECT_FALSE(turnsOver(scene, 1));
    EXPECT_TRUE(questions->isCellTouchable(4));
    present(204);
    EXPECT_FALSE(turnsOver(scene, 5));
    present(205);
    EXPECT_FALSE(turnsOver(scene, 4));
    present(206);
    EXPECT_TRUE(turnsOver(scene, 5));
    // 207 gives the solve button back, with its window and hand.
    present(207);
    EXPECT_TRUE(bar->getFinalAbilityItem()->isEnabled());
    EXPECT_NE(scene->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    EXPECT_NE(scene->findChildByTag(TutorialManager::kPointerTag), nullptr);
}

TEST_F(SuspectTutorialRowsTest, StepTwelveDimsAtOnceThenWindowsTheWhiteHairRowOnceScrolled)
{
    settleCaseThreeChapter();
    SuspectCaseScene* scene = start(3, 20);
    present(201);
    present(212);
    // At once a layer dims the whole screen; no hand yet, the row not open.
    auto* layer = dynamic_cast<LayerWithWindows*>(scene->findChildByTag(TutorialManager::kWindowsTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(scene->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_FALSE(scene->getQuestionsTable()->isCellTouchable(22));
    const size_t dimmedOnly = layer->childCount();
    frames(100);
    layer = dynamic_cast<LayerWithWindows*>(scene->findChildByTag(TutorialManager::kWindowsTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->childCount(), dimmedOnly) << "the row's own window replaced the dimmed screen";
    ASSERT_NE(scene->findChildByTag(TutorialManager::kPointerTag), nullptr);
    EXPECT_TRUE(scene->getQuestionsTable()->isCellTouchable(22));
    // The row has come into the list's view.
    const CCRect2D row = scene->getQuestionRowRect(22);
    const CCRect2D gui = scene->getGuiRect();
    EXPECT_GE(row.origin.y, gui.origin.y);
    EXPECT_LE(row.getMaxY(), gui.getMaxY());
}

TEST_F(SuspectTutorialRowsTest, TheCandyChapterHidesTheCandyUpFrontAndItsLastRowOpensEverything)
{
    // The candy tool usable, as the chapter needs.
    SuspectCaseScene* scene = start(217, 5);
    Ability* candyTool = Ability::findById(SuspectCaseScene::kCandyAbility);
    ASSERT_NE(candyTool, nullptr);
    scene->setActiveAbilities({candyTool});
    TutorialManager::sharedManager()->loadSteps();
    SuspectCasePhotoTable* photos = scene->getPhotoTable();
    present(214);
    ASSERT_TRUE(photos->isCandyPlaced());
    EXPECT_LT(photos->getCandyIndex(), 3) << "the tutorial's candy hides in the first row";
    EXPECT_TRUE(photos->isShakeDue());
    EXPECT_FALSE(turnsOver(scene, 0));
    EXPECT_FALSE(scene->getTabBar()->getFinalAbilityItem()->isEnabled());
    present(217);
    EXPECT_TRUE(scene->getTabBar()->getFinalAbilityItem()->isEnabled());
    EXPECT_TRUE(scene->getTabBar()->getPageMenu()->isEnabled());
    EXPECT_TRUE(scene->getQuestionsTable()->isCellTouchable(4));
    EXPECT_TRUE(turnsOver(scene, 0));
    EXPECT_TRUE(turnsOver(scene, 3));
}
