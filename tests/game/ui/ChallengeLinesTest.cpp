// Challenge lines over the demo content: which parts a line shows for a task, its width, the done tint, the
// reward or tick box at its right end.
#include "tests/game/ui/ScreenFixture.h"

#include <string>

#include "engine/core/CCArray.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/StringDatabase.h"
#include "game/rules/Ability.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/NotificationWindow.h"
#include "game/rules/Task.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/ResourceGUINode.h"

using namespace screen_test;
using namespace engine;

namespace {

class ChallengeLinesTest : public ScreenTest {
protected:
    // Builds a task with a fixed text and reward, so that a row differs only in type, target and
    // counts. The tests pass -1 for both target id and target count when the task has neither.
    static Task challenge(int type, int targetId, int targetCount, int currentCount)
    {
        Task task;
        task.textKey = "MM_RESUME";
        task.type = type;
        task.targetId = targetId;
        task.targetCount = targetCount;
        task.currentCount = currentCount;
        task.rewardAmount = 30;
        task.rewardCurrency = 1;
        return task;
    }
    static bool shows(CCSprite* sprite, const std::string& frame)
    {
        // A null sprite counts as not showing the frame, so the result of a dynamic_cast can be
        // passed in unchecked.
        return sprite && sprite->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame(frame));
    }
};

} // namespace

TEST_F(ChallengeLinesTest, ALineShowsTheCountThePictureAndWhatIsMissingAsTheTaskAsks)
{
    // The table below reads this ability's icon name through the pointer, so a missing ability has
    // to stop the test here.
    ASSERT_NE(Ability::findById(20), nullptr);
    // The expected text is put together from the same two strings around the number, so the test
    // holds whatever the demo texts say.
    auto left = [](int n) {
        return StringDatabase::getInstance()->getText("TASK_LEFT_1") + std::to_string(n) +
               StringDatabase::getInstance()->getText("TASK_LEFT_2");
    };
    const std::string piece = ResourceGUINode::iconName(1, true);
    // The true passed to iconName has to select the medium picture; otherwise the rows below would
    // compare against the wrong size.
    ASSERT_NE(piece.find("_medium."), std::string::npos) << piece;
    struct Row {
        const char* what;
        Task task;
        const char* count;
        std::string remaining;
        std::string picture;
    };
    // With 5 wanted and 2 collected the line shows "5 x " and 3 missing; the one-chain task has
    // the same numbers and shows no remainder. The ability row has 4 of 1, so going past the
    // target shows nothing rather than a negative number. The enemy row's picture is icon 11
    // although its target id is 0.
    const Row rows[] = {
        {"pieces, 3 missing", challenge(kTaskCollectPieces, 1, 5, 2), "5 x ", left(3), piece},
        {"one chain never shows what is missing", challenge(kTaskCollectInOneChain, 1, 5, 2), "5 x ", "", piece},
        {"nothing missing", challenge(kTaskCollectPieces, 1, 5, 5), "5 x ", "", piece},
        {"no target count", challenge(kTaskSolveMinigame, -1, -1, 0), "", "", ""},
        {"an ability", challenge(kTaskUseAbility, 20, 1, 4), "1 x ", "", Ability::findById(20)->iconName},
        {"an unknown ability", challenge(kTaskUseAbility, 99999, 1, 0), "1 x ", left(1), ""},
        {"an enemy", challenge(kTaskFirstEnemy, 0, 2, 0), "2 x ", left(2), ResourceGUINode::iconName(11, true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // create takes a pointer to a task that may be changed, and the rows are const, so each
        // line gets its own copy, which lives as long as this pass of the loop.
        Task task = row.task;
        ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(&task, false, false, 0.0f);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->getTextLabel(), nullptr);
        EXPECT_EQ(line->getTextLabel()->getString(), StringDatabase::getInstance()->getText("MM_RESUME"));
        // A label that was never made and a label with empty text both compare as "", so the rows
        // need not tell them apart.
        EXPECT_EQ(line->getCountLabel() ? line->getCountLabel()->getString() : std::string(), row.count);
        EXPECT_EQ(line->getRemainingLabel() ? line->getRemainingLabel()->getString() : std::string(), row.remaining);
        EXPECT_EQ(ChallengeDescriptionNode::pictureName(task), row.picture);
        // There is a picture exactly when pictureName gives a name. The unknown ability has none,
        // yet its count and remainder are still shown.
        EXPECT_EQ(line->getPicture() != nullptr, !row.picture.empty());
        if (task.type == kTaskUseAbility && line->getPicture()) {
            // Ability icons are drawn at about two thirds of their size.
            EXPECT_FLOAT_EQ(line->getPicture()->getScale(), 0.67f);
        }
        // Parts follow the text left to right.
        float x = line->getTextLabel()->getPositionX();
        // Parts a task does not have are null and are skipped, so each part is compared with the
        // last one that exists. The casts give the three pointers one common type for the list.
        for (CCNode* part : {static_cast<CCNode*>(line->getCountLabel()), static_cast<CCNode*>(line->getPicture()),
                             static_cast<CCNode*>(line->getRemainingLabel())})
            if (part) {
                EXPECT_GT(part->getPositionX(), x);
                x = part->getPositionX();
            }
    }
}

TEST_F(ChallengeLinesTest, AShortLineKeepsItsMinimumWidthAndALaidOutLineTakesTheWidthAsked)
{
    Task task = challenge(kTaskSolveMinigame, -1, -1, 0);
    task.textKey = "TASK_LEFT_1";  // one character
    ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(&task, false, false, 0.0f);
    ASSERT_NE(line, nullptr);
    // The two end pieces keep their own width; only the middle piece between them stretches.
    const float ends = line->getFramePiece(0)->getContentSize().width + line->getFramePiece(2)->getContentSize().width;
    // The single character is narrower than kMinTextWidth, so the minimum decides and the natural
    // width is that constant plus both ends.
    EXPECT_FLOAT_EQ(line->getNaturalWidth(), ChallengeDescriptionNode::kMinTextWidth + ends);
    EXPECT_FLOAT_EQ(line->getContentSize().width, line->getNaturalWidth());
    line->layout(500.0f);
    EXPECT_FLOAT_EQ(line->getContentSize().width, 500.0f);
    const CCSprite* middle = line->getFramePiece(1);
    // The middle piece is stretched by its scale, and its content size does not include that, so
    // the two are multiplied. The tolerance allows for rounding in that scale.
    EXPECT_NEAR(middle->getContentSize().width * middle->getScaleX(), 500.0f - ends, 0.01f);
    // With a width of 500 centred on 0 the strip runs from -250 to 250, and the right piece is
    // placed at 250.
    EXPECT_FLOAT_EQ(line->getFramePiece(2)->getPositionX(), 250.0f) << "the strip is centred on the origin";
}

TEST_F(ChallengeLinesTest, DoneLinesAreGreenAndTheRightEndShowsTheRewardOrTheTick)
{
    struct Row {
        int currency;
        const char* icon;
    };
    // Currency 1 shows the money icon, 2 the candy icon and 0 neither, though the line still has a
    // box at its right end.
    for (const Row& row : {Row{1, "money_icon.png"}, Row{2, "candy_ico_medium.png"}, Row{0, nullptr}}) {
        SCOPED_TRACE(row.currency);
        Task task = challenge(kTaskSolveMinigame, -1, -1, 0);
        task.rewardCurrency = row.currency;
        ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(&task, true, false, 0.0f);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getFramePiece(1)->getColor(), (CCColorRGB8{94, 145, 72}));
        CCNode* box = line->getMarkBox();
        ASSERT_NE(box, nullptr);
        // Counts direct children showing the expected icon, so a reward drawn twice fails as well
        // as a missing one. Without an expected icon nothing is counted and the total stays 0.
        int icons = 0;
        for (unsigned i = 0; i < box->childCount(); ++i)
            if (auto* sprite = dynamic_cast<CCSprite*>(box->getChildren()->objectAtIndex(i)))
                icons += row.icon && shows(sprite, row.icon);
        EXPECT_EQ(icons, row.icon ? 1 : 0);
        // Taken by value before the tick, because the box is asked for again afterwards and need
        // not be the same node; the tick has to sit exactly where the reward was.
        const CCPoint2D at = box->getPosition();
        line->setTicked(true);
        EXPECT_TRUE(shows(dynamic_cast<CCSprite*>(line->getMarkBox()), "sheet_sqr_empty_checked.png"));
        EXPECT_FLOAT_EQ(line->getMarkBox()->getPositionX(), at.x);
        EXPECT_FLOAT_EQ(line->getMarkBox()->getPositionY(), at.y);
        EXPECT_FLOAT_EQ(line->getMarkWorldPosition().x, 0.0f) << "not in a tree";
    }
    // The counterpart to the done lines: an open one keeps plain white, which leaves the frame's
    // own colours as they are.
    Task plain = challenge(kTaskSolveMinigame, -1, -1, 0);
    ChallengeDescriptionNode* open = ChallengeDescriptionNode::create(&plain, false, false, 0.0f);
    EXPECT_EQ(open->getFramePiece(1)->getColor(), (CCColorRGB8{255, 255, 255}));
}

TEST_F(ChallengeLinesTest, OnlyACompletedChallengeWithATaskMakesANotice)
{
    Task task = challenge(kTaskSolveMinigame, -1, -1, 0);
    // Both conditions are tried apart before they are met together: the right kind without a task,
    // then a task with another kind, and each alone gives null.
    EXPECT_EQ(NotificationWindow::create(nullptr, NotificationWindow::kChallengeCompleted, {}), nullptr);
    EXPECT_EQ(NotificationWindow::create(nullptr, 1, {&task}), nullptr);
    EXPECT_NE(NotificationWindow::create(nullptr, NotificationWindow::kChallengeCompleted, {&task}), nullptr);
}
