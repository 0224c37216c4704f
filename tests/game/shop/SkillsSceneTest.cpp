// The skills screen over the demo content's tree (skill 21 owned from the start and opening 44; 50-52 one skill
// of three levels; 53 needing level 2): the tree's buttons and lines, the panel's two kinds, buying, the
// purchase offer when candies are short, the reset and its popup, and the tab bar's cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/SkillTree.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/rules/Ability.h"
#include "game/shop/SkillButton.h"
#include "game/shop/SkillStars.h"
#include "game/shop/SkillsButtonsTable.h"
#include "game/shop/SkillsScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/SkillsCover.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// The skill records, the profile and the managers are shared state that outlives a screen, so the
// fixture resets them before and after a test. A test sets records and profile first, then calls
// open(), and reads the result from the new screen's buttons, panel and sounds.
class SkillsSceneTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The sheets go into the frame cache before a screen is built, because sprites look their
        // frames up there by name.
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        // With skip set, opening the screen starts no tutorial step. The tutorial tests below
        // clear it for themselves and set it again at their end.
        TutorialManager::sharedManager()->skip = true;
        // The reset clears what an earlier test bought. The spent stars are a separate count and
        // are set to zero on their own.
        resetSkillTreeAvailability();
        setSpentStars(0);
        // Enough for the purchases below: 44 costs one star and one candy, 50 no candy, and 44, 50
        // and 51 together take 4 of the 8 stars and exactly these 3 candies.
        setStars(8);
        setCandy(3);
        // Level 1 keeps skill 53 closed, since it needs level 2.
        profile->level = 1;
    }
    void TearDown() override
    {
        resetSkillTreeAvailability();
        setSpentStars(0);
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        // Purged after the base teardown, so that a manager still used during that teardown does
        // not carry over into the next test.
        CountdownTimerManager::purge();
    }
    // Earned stars: the profile's extra stars over cases that earned none.
    void setStars(int stars) { profile->setInt(ProfileValueCheatedStarsCount, stars - (getTotalStars() - profile->getInt(ProfileValueCheatedStarsCount))); }
    void setCandy(int candy) { profile->setInt(ProfileValueSugar, candy); }
    int candy() const { return profile->getInt(ProfileValueSugar); }
    // Marks skills as owned without charging stars or candies, so the spent count stays as it was.
    // Ids are added to those already bought, and the tests call this before open() so that the
    // screen is built from the new state.
    void buy(const std::vector<int>& ids)
    {
        for (int id : ids)
            findSkill(id)->bought = true;
        // Run once after the flags are set: the flags say what is bought, and this works out from
        // them which records are now open.
        refreshSkillTreeAvailability();
    }
    // Builds a fresh screen and points scene at it. Buttons and labels taken from the screen
    // before belong to that one, so fetch them again after a call.
    SkillsScene* open()
    {
        scene = show(SkillsScene::create());
        return scene;
    }
    // The buy button as the player taps it.
    void tapBuy()
    {
        CCMenuItem* button = scene->getBuyButton();
        // A failed ASSERT leaves this helper but not the test that called it; the checks that
        // follow tapBuy() then show that nothing was bought.
        ASSERT_NE(button, nullptr);
        // The handler is called directly with the button as sender, not through the menu, so
        // neither visibility nor the enabled state is tested here. Tests that care about them
        // check them separately. The button's tag carries the id of the skill on sale.
        scene->onBuyTapped(button);
    }
    // A null node counts as having no such child, so the result of buttonFor() can be passed in
    // unchecked.
    static bool hasChild(CCNode* node, int tag) { return node && node->findChildByTag(tag) != nullptr; }
    static std::string labelText(CCNode* node)
    {
        // The cast gives null for a null node as well as for a node of another type, and both read
        // as an empty text.
        auto* label = dynamic_cast<CCLabelTTF*>(node);
        return label ? label->getString() : std::string();
    }
    // The particle lists started under the node.
    static std::vector<std::string> particlesUnder(CCNode* node)
    {
        std::vector<std::string> files;
        // A node that was given no children may have no array at all, so the pointer is tested
        // before the loop.
        if (!node || !node->getChildren())
            return files;
        // Direct children alone are looked at, in child order. Effects on the panel and on the
        // screen itself therefore come out as two separate lists, and a later one stands at the
        // back.
        for (CCObject* object : *node->getChildren())
            if (auto* particles = dynamic_cast<CCParticleSystemQuad*>(object)) {
                const std::string& file = particles->plistFile();
                // The path is cut down to start at its last "Particles/", which drops the
                // directory the data was loaded from; a path without that part is kept whole.
                const std::string::size_type at = file.rfind("Particles/");
                files.push_back(at == std::string::npos ? file : file.substr(at));
            }
        return files;
    }
    // The screen of the latest open(), null before the first call.
    SkillsScene* scene = nullptr;
};

// A row shows its highest bought level, or its first level while none is bought. With 50 and 51
// bought the button is that of 51 and reads "2/3"; with 52 bought as well the counter gives way to
// the maxed frame.
TEST_F(SkillsSceneTest, TheTreeShowsEachSkillAtTheLevelItsStateAsks)
{
    struct Case {
        std::vector<int> bought;
        int shown;           // the record the row of skills 50-52 shows
        bool counter;        // the "n/3" frame
        const char* count;
        bool maxed;
    };
    const Case cases[] = {
        {{}, 50, false, "", false},
        {{50}, 50, true, "1/3", false},
        {{50, 51}, 51, true, "2/3", false},
        {{50, 51, 52}, 52, false, "", true},
    };
    for (const Case& c : cases) {
        // buy() only adds, so each case starts again from an unbought row.
        resetSkillTreeAvailability();
        buy(c.bought);
        open();
        SkillButton* button = scene->buttonFor(c.shown);
        ASSERT_NE(button, nullptr) << c.shown;
        // Whichever level is shown, its record holds the length of the whole row, which is the 3
        // in "n/3".
        EXPECT_EQ(button->getRecord()->chainLength, 3);
        CCNode* frame = button->findChildByTag(SkillButton::kLevelFrameTag);
        // The counter and the maxed mark use the same tag, so the frame is expected for either.
        // Only the first case, with nothing bought, has none.
        EXPECT_EQ(frame != nullptr, c.counter || c.maxed) << c.shown;
        if (c.counter) {
            ASSERT_NE(frame->getChildren(), nullptr);
            // The count is the frame's first child; adding another child before it would break
            // this check.
            EXPECT_EQ(labelText(static_cast<CCNode*>(frame->getChildren()->objectAtIndex(0))), c.count);
        }
        for (int other : {50, 51, 52}) {
            if (other != c.shown) {
                EXPECT_EQ(scene->buttonFor(other), nullptr) << "one button a row";
            }
        }
    }

    // A skill of one level: no counter while open, the maxed frame once bought.
    resetSkillTreeAvailability();
    open();
    EXPECT_FALSE(hasChild(scene->buttonFor(44), SkillButton::kLevelFrameTag));
    EXPECT_TRUE(hasChild(scene->buttonFor(21), SkillButton::kLevelFrameTag)) << "21 is owned from the start";
    buy({44});
    open();
    EXPECT_TRUE(hasChild(scene->buttonFor(44), SkillButton::kLevelFrameTag));
}

TEST_F(SkillsSceneTest, AnUnaffordableSkillIsGreyWithItsPriceAndAnAffordableOneInColour)
{
    open();
    SkillButton* affordable = scene->buttonFor(50);
    ASSERT_NE(affordable, nullptr);
    EXPECT_FALSE(affordable->isGrey());
    // 21 keeps its colour because it is owned, not because it can be paid for.
    EXPECT_FALSE(scene->buttonFor(21)->isGrey());
    EXPECT_TRUE(scene->buttonFor(53)->isGrey()) << "53 needs level 2 and a bought 52";

    // The grey state is read when the tree is built, so the stars are changed first and the screen
    // is opened again.
    setStars(0);
    open();
    SkillButton* poor = scene->buttonFor(50);
    EXPECT_TRUE(poor->isGrey());
    // The star price shows on both: a star and its label over the icon's corner.
    int stars = 0;
    // The two parts of the price are recognised by their z order of 6; each comparison adds 0 or 1
    // to the count.
    for (CCObject* object : *poor->getChildren())
        stars += static_cast<CCNode*>(object)->getZOrder() == 6;
    EXPECT_EQ(stars, 2);
}

TEST_F(SkillsSceneTest, ARowWithoutAbilityHasNoButtonAndLinesPastTheAnglesStayStraight)
{
    open();
    const int lines = scene->getTree()->getLineCount();
    EXPECT_EQ(lines, 6);
    SkillRecord* orphan = findSkill(61);
    const int ability = orphan->abilityId;
    // No ability has this id, so the row is passed over when the tree is built, and the line that
    // belongs to it goes as well: six lines become five.
    orphan->abilityId = 99999;
    open();
    EXPECT_EQ(scene->buttonFor(61), nullptr);
    EXPECT_EQ(scene->getTree()->getLineCount(), lines - 1);
    // The record is shared with the other tests, so its id is put back. The checks in between are
    // EXPECTs, which go on after a failure, so this line is still reached.
    orphan->abilityId = ability;

    // Two angles for six lines: the first line is turned its fixed way, the second by the second angle, the rest
    // not at all.
    const std::vector<float> angles{0.5f, 0.3f};
    // The table is built without a screen so that the test can choose the angles itself.
    SkillsButtonsTable* table = SkillsButtonsTable::create(nullptr, &angles, 600, 600);
    ASSERT_NE(table, nullptr);
    std::vector<float> rotations;
    for (CCObject* object : *table->getBatch()->getChildren()) {
        auto* node = static_cast<CCNode*>(object);
        // Lines and buttons share one batch; z order -1 picks out the lines.
        if (node->getZOrder() == -1)
            rotations.push_back(node->getRotation());
    }
    ASSERT_EQ(rotations.size(), 6u);
    // The first line takes its fixed -15 degrees, and the 0.5 in the list has no effect on it.
    EXPECT_FLOAT_EQ(rotations[0], -15.0f);
    // An angle is worth ten degrees a unit: 0.3 gives 3 degrees. Angles in the range -1 to 1 thus
    // tilt a line by at most ten degrees.
    EXPECT_FLOAT_EQ(rotations[1], 3.0f);
    // The line at index 2 has a fixed turn of its own, 15 degrees, although the list of angles has
    // already ended; those at 3 to 5 stay at 0.
    for (size_t i = 2; i < rotations.size(); ++i)
        EXPECT_FLOAT_EQ(rotations[i], i == 2 ? 15.0f : 0.0f) << i << ": tree 2's second row joins the first";
}

TEST_F(SkillsSceneTest, TheScreenOpensAtTheBottomOnTheRootWithTheResetOnlyOnceEarned)
{
    open();
    ASSERT_NE(scene->getSelected(), nullptr);
    EXPECT_EQ(scene->getSelected()->getRecord()->id, SkillsScene::kRootSkill);
    EXPECT_TRUE(scene->getSelected()->findChildByTag(SkillButton::kSelectionTag)->isVisible());
    EXPECT_FLOAT_EQ(scene->getTree()->getScrollOffset(), 0.0f);
    // More angles than the demo tree has lines, so on this screen no line runs past the end of the
    // list.
    EXPECT_EQ(scene->getAngles().size(), 50u);
    for (float a : scene->getAngles()) {
        EXPECT_GE(a, -1.0f);
        EXPECT_LT(a, 1.0f);
    }
    EXPECT_EQ(scene->getColumnHeaders()->getChildren()->count(), 8u);
    EXPECT_FALSE(scene->getResetMenu()->isVisible());
    EXPECT_FALSE(scene->getBuyButton()->isVisible()) << "the root is bought and has no next level";

    // The screen reads the flag when it opens, so it is set before the second open().
    profile->resetActive = true;
    open();
    EXPECT_TRUE(scene->getResetMenu()->isVisible());
    EXPECT_TRUE(scene->getResetMenu()->isEnabled());

    // A touch on the tree selects, with sound 63.
    sounds.clear();
    SkillButton* button = scene->buttonFor(44);
    // The touch is handed straight to the tree at the button's own position; the table and cell
    // arguments may be null here.
    scene->getTree()->cellTouched(nullptr, nullptr, button->getPosition());
    EXPECT_EQ(scene->getSelected(), button);
    // Selecting a button also takes the mark off the one selected before, here the root.
    EXPECT_FALSE(scene->buttonFor(21)->findChildByTag(SkillButton::kSelectionTag)->isVisible());
    EXPECT_EQ(countSound(63), 1);
}

// Stars and level decide whether the buy button shows; candies are looked at only when it is
// tapped. Each case opens a new screen, since the panel is built from the profile as it stands.
TEST_F(SkillsSceneTest, ThePriceAndTheBuyButtonFollowStarsAndLevelButNotCandies)
{
    struct Case {
        int skill, stars, candy, level;
        bool buyShown;
        bool starsRed;
        bool levelNeed;
    };
    const Case cases[] = {
        {44, 8, 3, 1, true, false, false},
        {44, 0, 3, 1, false, true, false},
        {44, 8, 0, 1, true, false, false},   // too few candies: the button still shows
        {53, 8, 9, 1, false, false, true},   // level 2 needed (and 52 not bought)
    };
    for (const Case& c : cases) {
        setStars(c.stars);
        setCandy(c.candy);
        profile->level = c.level;
        open();
        // Opening selects the root, so the skill of the case is selected afterwards.
        scene->selectSkill(c.skill);
        EXPECT_EQ(scene->getBuyButton()->isVisible(), c.buyShown) << c.skill << " stars " << c.stars;
        if (c.buyShown) {
            EXPECT_EQ(scene->getBuyButton()->getTag(), c.skill);
        }
        ASSERT_NE(scene->getStarPriceLabel(), nullptr);
        const CCColorRGB8 colour = static_cast<CCLabelTTF*>(scene->getStarPriceLabel())->getColor();
        // The red channel alone tells the two colours apart: 176 when stars are short, 96
        // otherwise. The last case has stars enough, so its price is not red although the level
        // forbids the purchase.
        EXPECT_EQ(colour.r, c.starsRed ? 176 : 96) << c.skill << " stars " << c.stars;
        // The label exists only when the level is too low; otherwise the getter gives null.
        EXPECT_EQ(scene->getLevelNeedLabel() != nullptr, c.levelNeed) << c.skill;
        EXPECT_EQ(scene->getPanelButtons().size(), 1u);
        EXPECT_FALSE(scene->showsUpgradeArrow());
    }
}

// Selecting an owned level that has a successor turns the panel into an upgrade view with both
// levels side by side, and what is on sale is then the successor, not the selected skill.
TEST_F(SkillsSceneTest, ABoughtLevelWithANextShowsBothAndAMaxedSkillOnlyItself)
{
    buy({50});
    open();
    scene->selectSkill(50);
    ASSERT_EQ(scene->getPanelButtons().size(), 2u);
    EXPECT_EQ(scene->getPanelButtons()[0]->getRecord()->id, 50);
    EXPECT_EQ(scene->getPanelButtons()[1]->getRecord()->id, 51);
    EXPECT_EQ(findSkill(51)->chainLength, 3) << "copied from the bought level";
    EXPECT_TRUE(scene->showsUpgradeArrow());
    EXPECT_TRUE(scene->getBuyButton()->isVisible());
    // 50 is selected but the tag is 51, and the tag is what the purchase goes by.
    EXPECT_EQ(scene->getBuyButton()->getTag(), 51);

    // Added to 50 from above, this completes the row, so no next level is left to offer.
    buy({51, 52});
    open();
    scene->selectSkill(52);
    EXPECT_EQ(scene->getPanelButtons().size(), 1u);
    EXPECT_FALSE(scene->showsUpgradeArrow());
    EXPECT_FALSE(scene->getBuyButton()->isVisible());
    EXPECT_EQ(scene->getStarPriceLabel(), nullptr) << "no price for a bought skill";
}

TEST_F(SkillsSceneTest, BuyingChargesStarsAndCandiesRebuildsTheTreeAndPlaysTheLevelsParticles)
{
    open();
    scene->selectSkill(44);
    // Scrolled away from the opening position, so that a rebuilt tree falling back to 0 would be
    // noticed.
    scene->getTree()->setScrollOffset(-200);
    sounds.clear();
    tapBuy();
    EXPECT_TRUE(findSkill(44)->bought);
    EXPECT_FLOAT_EQ(scene->getTree()->getScrollOffset(), -200) << "the rebuilt tree keeps its place";
    EXPECT_EQ(getSpentStars(), 1);
    // Free stars are the earned ones less the spent ones: 8 - 1 = 7.
    EXPECT_EQ(SkillsScene::freeStars(), 7);
    EXPECT_EQ(candy(), 2);
    EXPECT_EQ(countSound(63), 1);
    EXPECT_EQ(countSound(95), 1);
    // The purchase builds new buttons, so pointers taken before tapBuy() are stale and the button
    // is looked up again.
    EXPECT_EQ(scene->getSelected(), scene->buttonFor(44)) << "the rebuilt tree's button is selected";
    EXPECT_TRUE(hasChild(scene->buttonFor(44), SkillButton::kLevelFrameTag)) << "drawn maxed";
    EXPECT_EQ(particlesUnder(scene->getPanel()), std::vector<std::string>{"Particles/skill_03_particle.plist"});
    EXPECT_EQ(particlesUnder(scene), std::vector<std::string>{"Particles/skill_02_particle.plist"})
        << "44 is the last level of its skill";

    // The same screen goes on, with the first purchase's effects possibly still under it; that is
    // why only the last entry of the list is compared below.
    scene->selectSkill(50);
    tapBuy();
    EXPECT_TRUE(findSkill(50)->bought);
    EXPECT_TRUE(findSkill(51)->unlocked);
    EXPECT_EQ(candy(), 2) << "50 costs no candy";
    EXPECT_EQ(scene->getBuyButton()->getTag(), 51) << "the upgrade panel offers the next level";
    const std::vector<std::string> played = particlesUnder(scene);
    // A level that has a next one plays this list, where the last level of a skill played
    // skill_02.
    EXPECT_EQ(played.back(), "Particles/skill_01_particle.plist");
}

TEST_F(SkillsSceneTest, TooFewCandiesOnlyOfferAPurchase)
{
    setCandy(0);
    open();
    scene->selectSkill(44);
    // The button shows in spite of the empty purse, so the shortage is found in the tap handler.
    ASSERT_TRUE(scene->getBuyButton()->isVisible());
    sounds.clear();
    tapBuy();
    EXPECT_FALSE(findSkill(44)->bought);
    EXPECT_EQ(getSpentStars(), 0);
    EXPECT_EQ(candy(), 0);
    EXPECT_EQ(countSound(95), 0);
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    const int type = scene->getCurrentPopup()->getPopupType();
    // Which of the two comes up depends on state this test leaves open.
    // OnlyGoBackClosesTheShopOpenedHere sets coppaMet and expects the shop.
    EXPECT_TRUE(type == OfficePopupInAppConfirmation || type == OfficePopupShop) << type;
}

TEST_F(SkillsSceneTest, ResetGivesEverythingBackButTheRoot)
{
    // With a free root, charging it again after the reset cannot change the candy count checked
    // below.
    findSkill(21)->candyPrice = 0;
    open();
    // The order matters: buying 50 is what opens 51. Together they use up the 3 candies, 1 for 44
    // and 2 for 51.
    for (int id : {44, 50, 51}) {
        scene->selectSkill(id);
        tapBuy();
    }
    ASSERT_TRUE(findSkill(51)->bought);
    EXPECT_EQ(getSpentStars(), 4);
    EXPECT_EQ(candy(), 0);

    scene->resetSkills();
    for (int id : {44, 50, 51})
        EXPECT_FALSE(findSkill(id)->bought) << id;
    EXPECT_TRUE(findSkill(21)->bought);
    EXPECT_TRUE(findSkill(44)->unlocked) << "the root opens 44 again";
    // The root is bought again at once, so its star cost is the only amount left in the spent
    // count.
    EXPECT_EQ(getSpentStars(), findSkill(21)->starCost);
    EXPECT_EQ(SkillsScene::freeStars(), 8 - findSkill(21)->starCost);
    EXPECT_EQ(candy(), 3);
    // The selected skill may be among those given back, so the selection returns to the root on
    // the rebuilt tree.
    EXPECT_EQ(scene->getSelected(), scene->buttonFor(21));
}

TEST_F(SkillsSceneTest, ResetChargesTheRootBackOnlyForWhatItRefunded)
{
    // A root that is not owned from the start and costs candies.
    SkillRecord* root = findSkill(21);
    Ability* rootAbility = Ability::findById(root->abilityId);
    // The ability's flag is what makes the root owned from the start; without it the root has to
    // be bought and paid for like other skills.
    rootAbility->alwaysVisible = false;
    root->bought = false;
    root->candyPrice = 2;
    root->starCost = 1;
    setCandy(0);
    open();
    // The root is unbought here, so the reset refunds nothing for it and then hands it over free
    // of charge.
    scene->resetSkills();
    EXPECT_EQ(candy(), 0) << "nothing was refunded for the root, so nothing is charged";
    EXPECT_EQ(getSpentStars(), 0);
    EXPECT_TRUE(root->bought);

    // Bought and paid, it is refunded and charged again: the candies stand.
    setSpentStars(1);
    // Now it counts as paid: candies go 0 + 2 - 2 = 0 and spent stars 1 - 1 + 1 = 1. A charge
    // without the refund would leave 2 stars spent.
    scene->resetSkills();
    EXPECT_EQ(candy(), 0);
    EXPECT_EQ(getSpentStars(), 1) << "charged once, not twice";
    // The root's record and ability are shared, so the values changed above are set again by hand.
    rootAbility->alwaysVisible = true;
    root->candyPrice = 0;
    root->starCost = 0;
}

TEST_F(SkillsSceneTest, TheResetPopupIgnoresBackAndAnswersOneTap)
{
    profile->resetActive = true;
    // Something other than the root must be owned, so that the answer has a visible effect.
    buy({44});
    open();
    scene->onResetTapped(nullptr);
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene->getCurrentPopup()->getPopupType(), OfficePopupResetSkills);
    auto* popup = static_cast<ResetSkillsPopup*>(scene->getCurrentPopup());
    // Both menus are shut while the question is up, so that nothing can be bought or reset
    // underneath it.
    EXPECT_FALSE(scene->getResetMenu()->isEnabled());
    EXPECT_FALSE(scene->getBuyMenu()->isEnabled());

    MinigameEventBus::post(new EventGoBack());
    frames(5);
    EXPECT_EQ(scene->getCurrentPopup(), popup) << "back leaves the question open";
    EXPECT_EQ(OfficeScene::getRunning(), scene);

    // The first answer takes the popup off the screen, which could free it. The extra reference
    // keeps it alive for the two late calls and is given back below.
    popup->retain();
    sounds.clear();
    popup->onYes(nullptr);
    // The first answer counts; this second yes and the no after it do nothing, not even play the
    // tap sound.
    popup->onYes(nullptr);
    popup->onNo(nullptr);
    EXPECT_EQ(countSound(95), 1) << "one reset";
    EXPECT_EQ(countSound(63), 1);
    EXPECT_FALSE(findSkill(44)->bought);
    EXPECT_EQ(scene->getCurrentPopup(), nullptr);
    EXPECT_TRUE(scene->getResetMenu()->isEnabled());
    popup->release();
    frames(10);
}

TEST_F(SkillsSceneTest, OnlyGoBackClosesTheShopOpenedHere)
{
    // With this set, too few candies lead to the shop and not to the confirmation popup.
    profile->coppaMet = true;
    setCandy(0);
    open();
    scene->selectSkill(44);
    tapBuy();
    OfficePopup* shop = scene->getCurrentPopup();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getPopupType(), OfficePopupShop);
    // The shop gets some frames to settle before events are sent to it.
    frames(10);
    MinigameEventBus::post(new EventBonusCaseUnlocked(new EventData<int>(9999)));
    frames(10);
    EXPECT_EQ(scene->getCurrentPopup(), shop) << "an unlock posted inside the shop leaves it open";
    // The same event that the reset popup ignores closes the shop. It must be used up there, or it
    // would leave the screen too.
    MinigameEventBus::post(new EventGoBack());
    frames(20);
    EXPECT_EQ(scene->getCurrentPopup(), nullptr);
    EXPECT_EQ(OfficeScene::getRunning(), scene) << "back closed the shop, not the screen";
}

TEST_F(SkillsSceneTest, TheSkillsTutorialStartsOnlyOnceCase150IsFinishedAndNotWhenSkipped)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    Case* last = Case::getCase(150);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(tutorial->findStep(16), nullptr);
    // The step expected on opening, with 0 for none.
    struct Run {
        bool finished, skip;
        int shownStep;
    };
    for (const Run& run : {Run{false, false, 0}, Run{true, true, 0}, Run{true, false, 16}}) {
        // Reset first, so that the skip flag set next is the one in force when the screen opens.
        tutorial->reset();
        tutorial->skip = run.skip;
        last->setFinished(run.finished);
        open();
        EXPECT_EQ(tutorial->currentStep, run.shownStep) << run.finished << run.skip;
        // Skipping also moves the status off 0, without the step being shown; in the first run
        // nothing has touched it.
        EXPECT_EQ(tutorial->stepStatus(16) != 0, run.shownStep == 16 || run.skip);
        if (run.shownStep == 16) {
            // The step's status is no longer 0: the next note closed tries 17.
            tutorial->currentStep = 0;
            // Clearing currentStep stands in for closing the note. Step 16 is no longer fresh, so
            // the next one in line is tried.
            scene->runTutorialSteps();
            EXPECT_EQ(tutorial->currentStep, 17);
        }
    }
    // The case and the manager are shared, so both go back to the state the fixture expects.
    last->setFinished(false);
    tutorial->reset();
    tutorial->skip = true;
}

TEST_F(SkillsSceneTest, TheCoverIsANinePieceFrameOfTheAskedSize)
{
    SkillsCover* cover = SkillsCover::create(300, 200);
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(cover->getContentSize().height, 200);
    ASSERT_EQ(cover->getChildren()->count(), 11u);
    // Every piece's box lies inside the cover, and together the frame pieces cover it without gaps.
    float area = 0;
    for (CCObject* object : *cover->getChildren()) {
        auto* piece = static_cast<CCNode*>(object);
        const CCRect2D box = piece->getBoundingBox();
        // The hundredth of a point allows for rounding in the scaled boxes.
        EXPECT_GE(box.origin.x, -0.01f);
        EXPECT_GE(box.origin.y, -0.01f);
        EXPECT_LE(box.origin.x + box.size.width, 300.01f);
        EXPECT_LE(box.origin.y + box.size.height, 200.01f);
        // Decorations lie over the frame and would count the same ground twice.
        if (piece->getZOrder() != SkillsCover::kDecorationZ)
            area += box.size.width * box.size.height;
    }
    // 300 x 200 makes 60000 square points, with one point allowed for rounding summed over the
    // pieces.
    EXPECT_NEAR(area, 300.0f * 200.0f, 1.0f);
}

} // namespace

TEST_F(SkillsSceneTest, TheTutorialRowsShutTheBuyMenuThenPointAtTheBuyButtonOverALockedTree)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    tutorial->reset();
    tutorial->skip = false;
    tutorial->firstEntry = false;
    SkillsScene* skills = open();
    ASSERT_NE(skills->getBuyMenu(), nullptr);
    // The steps are triggered by number, so case 150 need not be finished for them to run.
    ASSERT_TRUE(tutorial->trigger(16));
    EXPECT_FALSE(skills->getBuyMenu()->isEnabled());
    EXPECT_TRUE(hasChild(skills, TutorialManager::kWindowsTag)) << "the whole screen dimmed";
    EXPECT_FALSE(hasChild(skills, TutorialManager::kPointerTag));
    ASSERT_TRUE(tutorial->trigger(17));
    EXPECT_TRUE(hasChild(skills, TutorialManager::kPointerTag)) << "the arrow under the free stars";
    // Step 23 wants a purchase: the buy menu opens again while the tree is locked, so the player
    // cannot select another skill meanwhile.
    ASSERT_TRUE(tutorial->trigger(23));
    EXPECT_TRUE(skills->getBuyMenu()->isEnabled());
    EXPECT_TRUE(skills->getTree()->areCellTouchesLocked());
    EXPECT_TRUE(hasChild(skills, TutorialManager::kWindowsTag));
    EXPECT_TRUE(hasChild(skills, TutorialManager::kPointerTag));
    tutorial->reset();
    tutorial->skip = true;
}

TEST_F(SkillsSceneTest, TheBuyStepIsPassedOverWhenTheSelectedSkillCannotBeBought)
{
    // The buy step locks the tree and the top bar; with no buy button it would leave no way out. The root skill
    // (21, selected on opening) is owned from the start when its ability is.
    TutorialManager* tutorial = TutorialManager::sharedManager();
    Case* last = Case::getCase(150);
    ASSERT_NE(last, nullptr);
    struct Run {
        bool rootOwned;
        int shownStep;
        int buyStepStatus;
    };
    // With the root unowned it can be bought, so step 23 is shown and stands at status 1. With it
    // owned there is no buy button, so 23 is set to 2 as done and 24 is shown.
    for (const Run& run : {Run{false, 23, 1}, Run{true, 24, 2}}) {
        tutorial->reset();
        tutorial->skip = false;
        tutorial->firstEntry = false;
        // Steps 16 and 17 are marked as done, so that opening the screen goes straight to the buy
        // step.
        tutorial->setStepStatus(16, 2);
        tutorial->setStepStatus(17, 2);
        last->setFinished(true);
        resetSkillTreeAvailability();
        // Set after the reset, which would otherwise decide the root's ownership itself, and
        // before open(), which starts the steps.
        findSkill(21)->bought = run.rootOwned;
        refreshSkillTreeAvailability();
        open();
        EXPECT_EQ(tutorial->currentStep, run.shownStep) << run.rootOwned;
        EXPECT_EQ(tutorial->stepStatus(23), run.buyStepStatus) << run.rootOwned;
        EXPECT_EQ(scene->getBuyButton()->isVisible(), run.shownStep == 23);
    }
    last->setFinished(false);
    tutorial->reset();
    tutorial->skip = true;
}
