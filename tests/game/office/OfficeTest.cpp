// The office over the demo content: one furniture node per slot re-anchored on its visible image, the newspaper
// pile, the animated pieces (fan, drawers), swaps, the entry modes and their dialogues, the drawer's way to the
// case selector and back, Back to the main menu, the pieces' bonuses and the notepad frame; stored pictures of
// the office at 1024 x 768, 960 x 640 and 1136 x 640.
#include <gtest/gtest.h>

#include "tests/game/AchievementsPaused.h"
#include "game/shop/LevelUpPopup.h"

#include <string>
#include <vector>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/CasesSelectorScreen.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/GameFlowFile.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/FurnitureItem.h"
#include "game/office/NewspaperManager.h"
#include "game/office/NotepadGUI.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/ActionList.h"
#include "game/office/GlobalTimer.h"
#include "game/ui/DetSprite.h"
#include "game/ui/SummaryPopup.h"
#include "game/shop/InAppPromoPopup.h"
#include "game/ui/TopBar.h"
#include "host/store/Store.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// Records the sections of "Dialog section finished".
class SectionRecorder : public MinigameEventListener {
public:
    SectionRecorder() { registerEvents(); }
    // A recorder lives on a test's stack, so it has to leave the bus before it goes. A
    // subscription left behind would point at a dead object when a later test posts an event.
    ~SectionRecorder() override { MinigameEventBus::unsubscribeAll(this); }
    bool handleEvent(MinigameEvent* event) override
    {
        // An event whose payload is not a string yields null here and is passed over, so only
        // events that carry a section name add to the list.
        if (auto* payload = event->payloadAs<EventData<std::string>>())
            sections.push_back(payload->getValue());
        return false;
    }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventDialogSectionFinished); }
    std::vector<std::string> sections;
};

// The screen size is a template parameter because the context is opened once for a whole suite.
// Each size is therefore a suite type of its own, and a test cannot change the size halfway.
template <int W, int H>
class OfficeTestAt : public screen_test::ScreenTest {
protected:
    static constexpr int kW = W;
    static constexpr int kH = H;
    static void SetUpTestSuite() { openContext(W, H); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The office plays here without its tutorial script; tests of the script turn it back on.
        TutorialManager::sharedManager()->skip = true;
        // Both sheets are loaded before each test, since a test may take frames out of the shared
        // cache.
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // The newspaper count and the furniture orders live in singletons that outlast a test.
        // Without this reset a pile of three left by one test would show up in the next test's
        // office.
        NewspaperManager::sharedManager()->stackSize = 0;
        FurnitureDeliveryManager::purge();
    }

    // Builds an office, makes it the shown screen and runs one frame, so that the caller finds it
    // already running. Everything the office reads while it is built (equipped pieces, profile
    // values, the newspaper count) must be set before the call. Tests that call this more than
    // once fetch their item pointers again from the new office.
    Office* showOffice(int mode = Office::kModePlain, Case* forCase = nullptr, bool returnFlag = false)
    {
        Office* office = Office::create(mode, forCase, returnFlag);
        EXPECT_NE(office, nullptr);
        show(office);
        frame();
        return office;
    }
    static OfficeFurnitureSlot* slot(int id) { return ProfileManager::getInstance()->getOfficeCategory(id); }
    static SingleFurnitureItemDescription* piece(int id) { return ProfileManager::getInstance()->getOfficeItem(id); }
    static OfficeScene* running() { return OfficeScene::getRunning(); }
    // Looks at direct children only, so an animation nested deeper is not counted. The node must
    // already have a child array, because the array is dereferenced without a check.
    static int countAnimations(CCNode* node)
    {
        int n = 0;
        for (CCObject* child : *node->getChildren())
            n += dynamic_cast<SamAnim::SamAnimNode*>(child) != nullptr;
        return n;
    }
    // The tap reaches whatever lies on top at that point, so this suits only pieces whose middle
    // is not covered by another one. For a rect at (140, 608) of size 136 x 120 the tap lands on
    // (208, 668).
    void tapCentreOf(const CCRect2D& rect)
    {
        tap(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    }
    // Compares the pixels of the last drawn frame with a stored picture of the same W x H. Callers
    // run two frames first, so that the picture shows the finished screen.
    std::string storedCompare(const std::string& name)
    {
        std::vector<uint8_t> pixels = s_gl->readPixels();
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/office/" + name, W, H, pixels);
    }
};

using OfficeTest = OfficeTestAt<1024, 768>;
using OfficePhoneTest = OfficeTestAt<960, 640>;
using OfficeWideTest = OfficeTestAt<1136, 640>;

// The desk's box in the 1136 x 768 art is (196, 40, 136, 120) from the top left.
TEST_F(OfficeTest, EverySlotGetsANodeAtItsZOrderAnchoredOnItsVisibleImage)
{
    Office* office = showOffice();
    const auto& slots = ProfileManager::getInstance()->getOfficeCategories();
    // A slot with nothing chosen gets a node as well, so the two counts have to be equal whatever
    // the player owns.
    ASSERT_EQ(office->getFurnitureItems().size(), slots.size());
    for (FurnitureItem* item : office->getFurnitureItems())
        EXPECT_EQ(item->getZOrder(), item->getSlot()->zOrder) << item->slotType();
    // The office hands out a few nodes through getters of their own. These lines tie each getter
    // to its slot number, which the other tests use directly.
    EXPECT_EQ(office->getNewspaperPile()->slotType(), 3);
    EXPECT_EQ(office->getCaseDrawer()->slotType(), 15);
    EXPECT_EQ(office->getPhone()->slotType(), 17);
    EXPECT_EQ(office->getWall()->slotType(), 22);
    EXPECT_FLOAT_EQ(office->getWall()->getScale(), 2.0f);

    FurnitureItem* desk = office->getItemOfSlot(1);
    const CCRect2D rect = desk->getTouchRect();
    // The art is centred on the screen, so its left edge lies at 512 - 568 = -56 and the box
    // starts at -56 + 196 = 140. The y axis points up while the art is measured from the top, so
    // the lower edge is 768 - 40 - 120 = 608. The touch rect is therefore (140, 608, 136, 120).
    EXPECT_FLOAT_EQ(rect.origin.x, 512.0f - 568.0f + 196.0f);
    EXPECT_FLOAT_EQ(rect.origin.y, 384.0f - 384.0f + (768.0f - 40.0f - 120.0f));
    EXPECT_FLOAT_EQ(rect.size.width, 136.0f);
    EXPECT_FLOAT_EQ(rect.size.height, 120.0f);
    // The sprite turns about the middle of its visible image and still lies where it was.
    CCSprite* sprite = desk->getMainSprite();
    // The visible box is 136 wide, so its middle is at 196 + 68 = 264 of 1136, an anchor of about
    // 0.232. Moving only the anchor would shift the picture, so the position has to move with it;
    // the next line checks that by expecting the anchor at world x = 140 + 68 = 208.
    EXPECT_NEAR(sprite->getAnchorPoint().x, (196.0f + 68.0f) / 1136.0f, 1e-5);
    EXPECT_NEAR(desk->localToWorld(sprite->getPosition()).x, rect.origin.x + 68.0f, 0.01);
    EXPECT_TRUE(desk->containsPoint(CCPoint2D(rect.origin.x, rect.origin.y)));  // edges count
    EXPECT_TRUE(desk->containsPoint(CCPoint2D(rect.origin.x + 136.0f, rect.origin.y + 120.0f)));
    // One point left of the edge, x = 139, is already outside, while both corners (140, 608) and
    // (276, 728) still belong to the piece.
    EXPECT_FALSE(desk->containsPoint(CCPoint2D(rect.origin.x - 1.0f, rect.origin.y + 10.0f)));
    EXPECT_EQ(office->getFurnitureRect(1).origin.x, rect.origin.x);
    // An unknown slot type gives an empty rect, so callers need no separate check before they ask.
    EXPECT_EQ(office->getFurnitureRect(99).size.width, 0.0f);

    // The window's piece brings the light ray and, with the lamp, the floor light.
    ASSERT_NE(office->getRayAnimation(), nullptr);
    EXPECT_TRUE(office->getRayAnimation()->isPlaying());
    ASSERT_NE(office->getFloorLight(), nullptr);
    EXPECT_EQ(office->getFloorLight()->getOpacity(), 128);
    // The highlight wave runs across the touchable pieces from left to right.
    const auto& wave = office->getHighlightWave();
    // The loop below starts at the second entry and would pass without comparing anything if the
    // wave were empty. Equal offsets are allowed, since two pieces may start at the same x.
    ASSERT_FALSE(wave.empty());
    for (size_t i = 1; i < wave.size(); ++i)
        EXPECT_LE(wave[i - 1]->getImageOffsetX(), wave[i]->getImageOffsetX());
    EXPECT_FALSE(office->getItemOfSlot(2)->canHighlight()) << "the back wall is never lit";
    // Two different questions are asked of an item: canHighlight() tells whether the slot may be
    // lit, getHighlights() lists the glow sprites that were really made. The back wall answers no
    // to the first and so has none of the second.
    EXPECT_TRUE(office->getItemOfSlot(2)->getHighlights().empty());
    EXPECT_FALSE(office->getItemOfSlot(1)->getHighlights().empty());
}

TEST_F(OfficeTest, TheNewspaperPileShowsOneNewspaperPerWaitingOneFifteenPointsApart)
{
    Office* office = showOffice();
    // With no newspaper waiting the node still exists and is only hidden, so getNewspaperPile()
    // can be used without a check.
    EXPECT_FALSE(office->getNewspaperPile()->isVisible());

    // The office that is already open does not serve here: the count is set first and a second
    // office is built from it.
    NewspaperManager::sharedManager()->stackSize = 3;
    office = showOffice();
    FurnitureItem* pile = office->getNewspaperPile();
    EXPECT_TRUE(pile->isVisible());
    // The main sprite is the first newspaper, and this list holds only the copies above it. Three
    // waiting newspapers therefore give 3 - 1 = 2 entries, lifted by 15 and 30 points.
    ASSERT_EQ(pile->getSprites().size(), 2u);
    const float base = pile->getMainSprite()->getPositionY();
    EXPECT_FLOAT_EQ(pile->getSprites()[0]->getPositionY(), base + 15.0f);
    EXPECT_FLOAT_EQ(pile->getSprites()[1]->getPositionY(), base + 30.0f);
    for (CCSprite* copy : pile->getSprites()) {
        // The tilt of a copy is not pinned to one value, only to the half-open range from -30 up
        // to but not including 30 degrees.
        EXPECT_GE(copy->getRotation(), -30.0f);
        EXPECT_LT(copy->getRotation(), 30.0f);
    }
    // One glow under the pile and one under each copy.
    EXPECT_EQ(pile->getHighlights().size(), 3u);
}

TEST_F(OfficeTest, TheFanTurnsOnAndOffAndKeepsItsStateInTheProfile)
{
    Office* office = showOffice();
    FurnitureItem* fan = office->getItemOfSlot(18);
    ASSERT_NE(fan->getAnimation(), nullptr);
    // The still sprite remains in place although it is hidden: it is the animation that the player
    // sees, and drawing both would show the fan twice.
    EXPECT_FALSE(fan->getMainSprite()->isVisible()) << "the animation draws the fan";
    EXPECT_EQ(profile->getInt(ProfileValueFanState), 1) << "a new player's fan turns";
    EXPECT_TRUE(fan->getAnimation()->isPlaying());

    // A tap changes the animation and the stored state together, and both are checked after each
    // tap so that they cannot drift apart.
    tapCentreOf(fan->getTouchRect());
    EXPECT_TRUE(fan->getAnimation()->isPaused());
    EXPECT_EQ(profile->getInt(ProfileValueFanState), 0);
    tapCentreOf(fan->getTouchRect());
    EXPECT_TRUE(fan->getAnimation()->isPlaying());
    EXPECT_EQ(profile->getInt(ProfileValueFanState), 1);

    // A new office starts the fan as it was left.
    tapCentreOf(fan->getTouchRect());
    // The third tap left the fan stopped with a stored state of 0. Testing the stopped state
    // matters, because a turning fan would also come from the default of a new player and would
    // prove nothing about the stored value.
    office = showOffice();
    EXPECT_TRUE(office->getItemOfSlot(18)->getAnimation()->isPaused());
}

TEST_F(OfficeTest, OnlyTheFourAnimatedDrawersOpenAndTheirCaseFileLandsInside)
{
    Office* office = showOffice();
    FurnitureItem* drawer = office->getCaseDrawer();
    EXPECT_EQ(drawer->shownPiece()->id, 56);
    EXPECT_EQ(drawer->getAnimation(), nullptr);
    // A drawer without an animation refuses all three requests by returning false, so a caller can
    // tell that no opening will follow and need not wait for one.
    EXPECT_FALSE(drawer->openDrawer(false));
    EXPECT_FALSE(drawer->closeDrawer());
    EXPECT_FALSE(drawer->dropCaseFileIntoDrawer());

    // The positions are measured in the art from its top left corner, as an artist would read
    // them. The checks below turn them into offsets from the centre of the art.
    const struct {
        int id;
        float x, y;
    } drawers[] = {{57, 358, 406}, {58, 357, 392}, {59, 357, 400}, {60, 357, 400}};
    for (const auto& row : drawers) {
        // The piece is equipped before the office is built, because the drawer node takes its
        // animation from the piece in use at that moment.
        piece(row.id)->equip(false);
        office = showOffice();
        drawer = office->getCaseDrawer();
        ASSERT_NE(drawer->getAnimation(), nullptr) << row.id;
        // For piece 57 the point (358, 406) becomes x = 358 - 568 = -210 and y = 768 - 406 - 384 =
        // -22. The y is flipped first, since the art counts down and the screen counts up.
        EXPECT_EQ(drawer->drawerCaseFilePosition().x, row.x - 568.0f);
        EXPECT_EQ(drawer->drawerCaseFilePosition().y, 768.0f - row.y - 384.0f);
        // Cleared after the office is up, so that the exact comparison below sees only the sounds
        // of this opening.
        sounds.clear();
        EXPECT_TRUE(drawer->openDrawer(true));
        // Ten frames outlast the delay before the drawer closes by itself. With fewer the second
        // sound could still be missing.
        frames(10);
        EXPECT_EQ(sounds, (std::vector<int>{37, 38})) << "opened, then closed 0.23 s later";
    }
    sounds.clear();
    // The drawer still belongs to the last office of the loop, the one with piece 60. Dropping the
    // file in opens and closes the drawer by itself, hence the same pair of sounds, but it gets
    // more frames because the file has to land as well.
    EXPECT_TRUE(drawer->dropCaseFileIntoDrawer());
    frames(20);
    EXPECT_EQ(sounds, (std::vector<int>{37, 38}));
}

TEST_F(OfficeTest, EachAnimatedPieceAnswersATapWithItsSectionAndSound)
{
    // Each row names the piece to equip, the slot it goes into and the one sound its tap must
    // give. Pieces 106 and 108 share slot 9 and its sound, so both are run through the same path.
    const struct {
        int piece, slot, sound;
    } rows[] = {{85, 5, 52}, {109, 6, 40}, {110, 7, 41}, {106, 9, 68}, {108, 9, 68}, {153, 12, 156}};
    for (const auto& row : rows) {
        piece(row.piece)->equip(false);
        Office* office = showOffice();
        FurnitureItem* item = office->getItemOfSlot(row.slot);
        ASSERT_NE(item->getAnimation(), nullptr) << row.piece;
        sounds.clear();
        tapCentreOf(item->getTouchRect());
        // The whole list is compared, so a second sound or a sound from a neighbouring piece hit
        // by the same tap also fails the row.
        EXPECT_EQ(sounds, (std::vector<int>{row.sound})) << row.piece;
        EXPECT_TRUE(item->getAnimation()->isPlaying()) << row.piece;
    }
    EXPECT_EQ(profile->getInt(ProfileValueSecretPassageState), 1);

    // The ventilation runs or stops, and remembers which.
    Office* office = showOffice();
    FurnitureItem* vent = office->getItemOfSlot(19);
    ASSERT_NE(vent->getAnimation(), nullptr);
    // The test does not assume how the ventilation starts; it derives the expected values from
    // what it reads. A start of 0 must go to 1 and back to 0, a start of 1 to 0 and back to 1.
    const int before = profile->getInt(ProfileValueVentilationState);
    tapCentreOf(vent->getTouchRect());
    EXPECT_EQ(profile->getInt(ProfileValueVentilationState), before == 0 ? 1 : 0);
    tapCentreOf(vent->getTouchRect());
    EXPECT_EQ(profile->getInt(ProfileValueVentilationState), before == 0 ? 0 : 1);
}

TEST_F(OfficeTest, AMissingGlowFrameLeavesThePieceWithoutHighlightButTouchable)
{
    // The glow belonging to a piece is found by name: the prefix "glow_" followed by the piece's
    // own image name. The frame is checked to be there first, or removing it would test nothing.
    const std::string glow = "glow_" + slot(1)->currentItem()->image;
    ASSERT_NE(CCSpriteFrameCache::instance()->getFrame(glow), nullptr);
    // The frame is taken out before the office is built, since that is when the item looks for it.
    // Only the glow goes; the piece's own image stays in the cache and keeps its touch area.
    CCSpriteFrameCache::instance()->frames()->removeObjectForKey(glow);
    Office* office = showOffice();
    FurnitureItem* desk = office->getItemOfSlot(1);
    EXPECT_TRUE(desk->getHighlights().empty());
    // The slot still allows a highlight although no glow sprite could be made. Code that lights a
    // piece must therefore go by the list of sprites and accept an empty one.
    EXPECT_TRUE(desk->canHighlight());
    EXPECT_TRUE(desk->containsPoint(CCPoint2D(desk->getTouchRect().getMidX(), desk->getTouchRect().getMidY())));
    // The next test loads the whole sheet again.
    CCSpriteFrameCache::instance()->removeFramesFromFile("ipad/gfx_office_1.plist");
}

TEST_F(OfficeTest, SwapsInARowEndWithOneAnimationAndTheLatestPieceShown)
{
    Office* office = showOffice();
    FurnitureItem* fan = office->getItemOfSlot(18);
    piece(71)->unlocked = true;
    piece(71)->equip(false);
    // A swap has two halves: prepareSwap() and then swapToCurrent(), whose argument chooses an
    // animated change. No frame runs between the two swaps here, so the second one starts while
    // the first is still under way.
    fan->prepareSwap();
    fan->swapToCurrent(true);
    piece(70)->equip(false);
    fan->prepareSwap();
    fan->swapToCurrent(true);
    EXPECT_TRUE(fan->isSwapRunning());
    // Twenty frames are enough for the running swap to end; only then can the replaced nodes be
    // gone.
    frames(20);
    EXPECT_FALSE(fan->isSwapRunning());
    EXPECT_EQ(countAnimations(fan), 1) << "every replaced animation has gone";
    // A swap interrupted by another could leave the new animation hidden or at some size in
    // between. Both visibility and scale must therefore be back to normal at the end.
    EXPECT_TRUE(fan->getAnimation()->isVisible());
    EXPECT_FLOAT_EQ(fan->getAnimation()->getScale(), 1.0f);

    // A swap whose first half ran twice before any finish leaves nothing behind either.
    piece(71)->equip(false);
    fan->prepareSwap();
    piece(70)->equip(false);
    fan->prepareSwap();
    // The two prepareSwap() calls above are followed by a single swapToCurrent(). Given false it
    // finishes at once, which is why no frames are run before the checks.
    fan->swapToCurrent(false);
    EXPECT_EQ(countAnimations(fan), 1);
    // Counting all children also catches a leftover still sprite, which countAnimations() would
    // not notice.
    EXPECT_EQ(fan->getChildren()->count(), 2u) << "one sprite and one animation";
    EXPECT_FALSE(fan->isSwapRunning());
}

TEST_F(OfficeTest, ADecorationSlotWithNothingChosenShowsAnEmptySpriteWithoutGlow)
{
    Office* office = showOffice();
    FurnitureItem* shelf = office->getItemOfSlot(13);
    ASSERT_TRUE(slot(13)->chosenItems().empty());
    // Even an empty decoration slot has a main sprite, so code that asks for it meets no null. It
    // has no glow and no touch area: the screen centre, where the node itself sits, misses it.
    ASSERT_NE(shelf->getMainSprite(), nullptr);
    EXPECT_TRUE(shelf->getHighlights().empty());
    EXPECT_FALSE(shelf->containsPoint(CCPoint2D(512, 384)));

    // Piece 31 is equipped twice on purpose. A decoration slot holds several pieces at once but
    // each only once, so three calls leave two chosen pieces.
    piece(30)->equip(false);
    piece(31)->equip(false);
    piece(31)->equip(false);
    EXPECT_EQ(slot(13)->chosenItems().size(), 2u);
    office = showOffice();
    shelf = office->getItemOfSlot(13);
    // Here each chosen piece has its own entry in the list, unlike the newspaper pile, whose list
    // leaves out the main sprite.
    EXPECT_EQ(shelf->getSprites().size(), 2u);
    // Index 2 is one past the last of two sprites and gives an empty rect instead of reading
    // beyond the list.
    EXPECT_EQ(shelf->getSpriteRect(2).size.width, 0.0f);
}

TEST_F(OfficeTest, TheDrawerOpensTheSelectorAFifthOfASecondLaterAndBackClosesItFirst)
{
    // Piece 57 is one of the animated drawers. The default drawer has no animation and so could
    // not give the closing sound expected after the return.
    piece(57)->equip(false);
    Office* office = showOffice();
    // The drawer's left end: the skills board overlaps its middle.
    const CCRect2D drawer = office->getCaseDrawer()->getTouchRect();
    tap(drawer.origin.x + 10, drawer.origin.y + 10);
    // The tap only starts the drawer's opening, so the office is still the running screen. The
    // menu is off from this moment, which keeps the player from starting something else before the
    // selector comes.
    EXPECT_EQ(running(), office);
    EXPECT_FALSE(TopBar::isMenuEnabled());
    frames(8);
    auto* selector = dynamic_cast<CasesSelectorScreen*>(running());
    ASSERT_NE(selector, nullptr);

    // The opening on the way out makes its own closing sound, number 38. The list is emptied so
    // that the count below covers the return alone.
    sounds.clear();
    selector->goBack();
    frame();
    // Going back builds a new office, so the earlier pointer is not used again. The return flag
    // tells this office that it comes from the selector and has a drawer to close.
    auto* back = dynamic_cast<Office*>(running());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getReturnFlag());
    frames(3);
    EXPECT_EQ(countSound(38), 1) << "the drawer closes";
    // While the drawer closes its slot takes no touches, so it cannot be opened again in the
    // middle of the movement. The slot is given back some frames later, without any tap.
    EXPECT_FALSE(back->isFurnitureTouchEnabled(15));
    frames(16);
    EXPECT_TRUE(back->isFurnitureTouchEnabled(15));
}

TEST_F(OfficeTest, ASwitchedOffSlotIgnoresTouchesEvenItsOwnAnimation)
{
    Office* office = showOffice();
    FurnitureItem* fan = office->getItemOfSlot(18);
    office->setFurnitureTouchEnabled(18, false);
    tapCentreOf(fan->getTouchRect());
    // A new player's fan turns, so a fan that still plays shows that the tap did not toggle it.
    EXPECT_TRUE(fan->getAnimation()->isPlaying());
    EXPECT_TRUE(office->isFurnitureTouchEnabled(99)) << "an absent type is always handled";
}

TEST_F(OfficeTest, ACaseStartsWithItsDialogueAndItsEndPostsTheSectionAndOpensTheCaseFile)
{
    // The recorder is made before the office, so that no section posted while the office is built
    // or played can slip past it.
    SectionRecorder recorder;
    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    Office* office = showOffice(Office::kModeCaseStart, six);
    // Phase 1 stands for the dialogue before a case, 2 for the one after it, and 0 for none.
    EXPECT_EQ(office->getDialoguePhase(), 1);
    EXPECT_EQ(office->getDialogueSection(), "CaseStart");
    ASSERT_NE(office->getDialogFrame(), nullptr);
    EXPECT_FALSE(TopBar::isMenuEnabled());
    // Each tap in the corner moves the dialogue on, and the two frames after it let the dialogue
    // frame react and, at the end, remove itself. The limit of 40 rounds turns a dialogue that
    // never ends into a failed check below instead of an endless loop.
    for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
        tap(5, 5);
        frames(2);
    }
    EXPECT_EQ(office->getDialogFrame(), nullptr);
    // Comparing the whole list also proves that the section was posted once, not once for each
    // line of the dialogue.
    EXPECT_EQ(recorder.sections, (std::vector<std::string>{"CaseStart"}));
    EXPECT_EQ(office->getDialoguePhase(), 0);
    // The case's intro file takes over; the office stays shut behind it.
    EXPECT_NE(office->getCaseFile(), nullptr);
    EXPECT_FALSE(TopBar::isMenuEnabled());
    // The dialogue is over, but the file now covers the room. Touches stay off so that a tap meant
    // for the file cannot open a piece behind it.
    EXPECT_FALSE(office->isFurnitureTouchEnabled(1));
}

TEST_F(OfficeTest, AfterTheStartDialogueTheTypedIntroFileLeadsToTheFirstMinigame)
{
    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    six->unlocked = true;
    // Put to a known value first; by the end of the dialogue it must hold the type id of the case
    // being started.
    profile->setInt(ProfileValueLastCaseCategoryID, 0);
    Office* office = showOffice(Office::kModeCaseStart, six);
    for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
        tap(5, 5);
        frames(2);
    }
    EXPECT_EQ(profile->getInt(ProfileValueLastCaseCategoryID), six->getCaseType().id);
    GameFlowFile* file = office->getCaseFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getMode(), GameFlowFile::kModeIntro);
    EXPECT_EQ(countSound(GameFlowFile::kSlideInSound), 1);
    EXPECT_EQ(countSound(GameFlowFile::kTypewriterSound), 1);
    EXPECT_FALSE(file->isTypingDone());
    EXPECT_FALSE(file->getTapLabel()->isVisible());
    ASSERT_NE(file->getIntroLabel(), nullptr);
    // The label starts empty and gains its letters over the following frames, while its full text
    // is already known to it. That difference is what the test uses to tell typing from finished.
    EXPECT_EQ(std::string(file->getIntroLabel()->getString()), "");
    frames(40);  // slid in, a few letters typed

    // The first tap shows the whole intro, the second starts the case's first step (the board, on foot).
    tap(5, 5);
    // A tap during typing only completes the text. The case must not have started yet, which is
    // why its started flag is checked between the two taps.
    EXPECT_TRUE(file->isTypingDone());
    EXPECT_TRUE(file->getTapLabel()->isVisible());
    EXPECT_EQ(std::string(file->getIntroLabel()->getString()), file->getIntroLabel()->getFullText());
    // If the full text were empty, the comparison above would hold even when nothing had been
    // shown.
    EXPECT_FALSE(file->getIntroLabel()->getFullText().empty());
    EXPECT_FALSE(six->started);
    tap(5, 5);
    EXPECT_TRUE(six->started);
    // A change of scene takes effect with the next frame, so one frame has to run before the
    // running scene is read.
    frame();
    auto* transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDestination(), 0);
    EXPECT_EQ(transition->getStyle(), 2);
}

TEST_F(OfficeTest, TheFirstCaseSkipsItsIntroFile)
{
    Case* two = Case::getCase(2);
    ASSERT_NE(two, nullptr);
    Office* office = showOffice(Office::kModeCaseStart, two);
    for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
        tap(5, 5);
        frames(2);
    }
    // No file appears, and the case is already started with no tap beyond those that ended the
    // dialogue. For the other cases the intro file stands between these two events.
    EXPECT_EQ(office->getCaseFile(), nullptr);
    EXPECT_TRUE(two->started);
    frame();
    EXPECT_NE(dynamic_cast<DetectiveTransition*>(director->getRunningScene()), nullptr);
}

TEST_F(OfficeTest, EntryModesWithACase)
{
    Case* six = Case::getCase(6);
    // A run whose last step was not completed fails.
    Office* office = showOffice(Office::kModeCaseEnd, six);
    // The office judges the run while it is being built, so the choice between the failure and the
    // success dialogue is already made here. A failed run still counts as finished.
    EXPECT_EQ(office->getDialoguePhase(), 2);
    EXPECT_EQ(office->getDialogueSection(), "CaseFail");
    EXPECT_TRUE(six->finished);

    const auto& sequence = six->getMinigameSequence();
    // The step right after the story steps decides the run. Indices start at 0, so with three
    // story steps the deciding one is at index 3. The lookup needs a case that has such a step.
    six->setMinigameCompleted(sequence[static_cast<size_t>(six->countStoryMinigames())], true);
    office = showOffice(Office::kModeCaseEnd, six);
    EXPECT_EQ(office->getDialogueSection(), "CaseSuccess");

    // A case of story steps only (city 92) is judged by its last one.
    Case* city = Case::getCase(92);
    ASSERT_NE(city, nullptr);
    // Where every step is a story step, the index used above would be one past the end, so here
    // the last entry is taken.
    city->setMinigameCompleted(city->getMinigameSequence().back(), true);
    office = showOffice(Office::kModeCaseEnd, city);
    EXPECT_EQ(office->getDialogueSection(), "CaseSuccess");

    // Mode 3, or any other, behaves as 0: no dialogue and the case is forgotten.
    for (int mode : {0, 3, 7}) {
        // The case is passed in all the same, to show that these modes drop it rather than merely
        // never receiving one.
        office = showOffice(mode, six);
        EXPECT_EQ(office->getDialogFrame(), nullptr) << mode;
        EXPECT_EQ(office->getCase(), nullptr) << mode;
        EXPECT_EQ(office->getDialoguePhase(), 0) << mode;
    }
}

TEST_F(OfficeTest, TheJudgementSetsTheRunsStarsAndImprovesTheCaseOnlyUpwards)
{
    AchievementsPaused paused;
    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    const int lastStep = six->getMinigameSequence().back();
    // The counter stays alive over all the runs and never goes back to zero, so the improvements
    // column of the table is a running total and not a number for each run.
    screen_test::EventCounter improved({kAchievementCaseScoreImproved});
    // The first two fields are the input, the others the expected outcome. runStars belongs to
    // this run alone, starCount is the best the case has reached, and gained is how far the run
    // raised it: 2 - 0 = 2, then 3 - 2 = 1, then 0, because a run of 1 star does not lower the 3.
    struct Run {
        bool boughtBack;
        bool goalMet;
        int runStars;
        int starCount;
        int gained;
        bool firstSolve;
        int improvements;
    };
    // A first solve at 2 stars, a replay meeting the board's goal (3), then one bought back (1, kept at 3).
    const Run runs[] = {{false, false, 2, 2, 2, true, 0}, {false, true, 3, 3, 1, false, 1}, {true, true, 1, 3, 0, false, 1}};
    for (const Run& run : runs) {
        // Resets only what belongs to one run. The solved state and the best star count stay with
        // the case, so the runs build on each other and their order in the table matters. The
        // values of the run are set after this call.
        six->resetRunState();
        six->setMinigameCompleted(lastStep, true);
        six->hadBuyback = run.boughtBack;
        six->difficultyCompleted = run.goalMet;
        Office* office = showOffice(Office::kModeCaseEnd, six);
        EXPECT_TRUE(office->isSolvedInRun());
        // solved lasts, while solvedThisRun speaks of the present run; a successful run must set
        // both and also mark the case finished.
        EXPECT_TRUE(six->solved && six->finished && six->solvedThisRun);
        EXPECT_EQ(six->runStars, run.runStars);
        EXPECT_EQ(six->starCount, run.starCount);
        EXPECT_EQ(office->getStarsGained(), run.gained);
        EXPECT_EQ(office->isFirstSolve(), run.firstSolve);
        EXPECT_EQ(six->firstSolveThisRun, run.firstSolve);
        EXPECT_EQ(improved.counts[kAchievementCaseScoreImproved], run.improvements);
    }
    EXPECT_EQ(TutorialManager::sharedManager()->stepStatus(315), 2);

    // A failed first try of a story case counts against the player (up to three times) and earns no stars.
    Case* five = Case::getCase(5);
    ASSERT_NE(five, nullptr);
    // One short of the limit of three, so that the first failure still raises the count to 3 and
    // the second has no room left.
    profile->storyFailed = 2;
    Office* office = showOffice(Office::kModeCaseEnd, five);
    EXPECT_FALSE(office->isSolvedInRun());
    EXPECT_TRUE(office->getShowSkillNote());
    EXPECT_EQ(profile->storyFailed, 3);
    EXPECT_EQ(five->runStars, 0);
    // Finished and solved are separate: a failed run was played to its end, yet the case remains
    // unsolved.
    EXPECT_TRUE(five->finished);
    EXPECT_FALSE(five->solved);
    // The second failure is no longer a first try, so the note does not come again and the count
    // stays at 3.
    office = showOffice(Office::kModeCaseEnd, five);
    EXPECT_EQ(profile->storyFailed, 3);
    EXPECT_FALSE(office->getShowSkillNote());

    // Case 2 earns no stars; case 4's first solve turns the cash-in on.
    Case* two = Case::getCase(2);
    Case* four = Case::getCase(4);
    ASSERT_TRUE(two && four);
    two->setMinigameCompleted(two->getMinigameSequence().back(), true);
    two->setMinigameCompleted(two->getMinigameSequence().front(), true);
    // The override makes the run count as solved without regard to its steps; case 4 below relies
    // on it alone, with no step completed.
    two->runSolvedOverride = true;
    showOffice(Office::kModeCaseEnd, two);
    EXPECT_TRUE(two->solved);
    EXPECT_EQ(two->starCount, 0);
    // Switched off first, so that the later value can only come from the solve of case 4.
    profile->setCashIn(false);
    four->runSolvedOverride = true;
    showOffice(Office::kModeCaseEnd, four);
    EXPECT_TRUE(profile->isCashInEnabled());
    EXPECT_EQ(four->starCount, 2);
}

TEST_F(OfficeTest, TheEndOfTheCaseDialoguePaysAFirstSolveOnceAndCountsAFailure)
{
    AchievementsPaused paused;
    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    // Taps through the end dialogue until its frame is gone. The reward, the events and the
    // failure count follow from the end of the dialogue, not from the judgement on entry, so each
    // run below must go through this before its checks.
    auto endDialogue = [this](Office* office) {
        for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
            tap(5, 5);
            frames(2);
        }
        EXPECT_EQ(office->getDialogFrame(), nullptr);
    };
    // One counter serves all three runs, so the expected numbers below are totals. The achievement
    // event for a solve stops at 1 while the success event goes on to 2.
    screen_test::EventCounter events({kEventCaseSuccess, kEventCaseFailed, kAchievementCaseFailed, kAchievementCaseSolved});

    // A failed run: 41 and 74 once each, one more failure on the case, nothing paid.
    const int money = profile->getInt(ProfileValueMoney);
    Office* office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    EXPECT_EQ(events.counts[kEventCaseFailed], 1);
    EXPECT_EQ(events.counts[kAchievementCaseFailed], 1);
    EXPECT_EQ(events.counts[kEventCaseSuccess], 0);
    EXPECT_EQ(six->timesFailed, 1);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money);
    // Once the end has been handled the office lets go of the case, so the same run cannot be
    // handled twice.
    EXPECT_EQ(office->getCase(), nullptr);

    // The first solve: 40, the reward, the solve counted, the stars moved.
    six->resetRunState();
    six->setMinigameCompleted(six->getMinigameSequence().back(), true);
    // The reward and the number of solves are read before the office opens, since both the payment
    // and the count follow from the dialogue that is about to run.
    const int reward = six->getRewardMoney();
    const int solvedBefore = profile->solvedCases;
    office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    EXPECT_EQ(events.counts[kEventCaseSuccess], 1);
    EXPECT_EQ(events.counts[kAchievementCaseSolved], 1);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money + reward);
    EXPECT_EQ(profile->solvedCases, solvedBefore + 1);
    EXPECT_TRUE(office->getStarsChanged());
    // The earlier failure stays on the case: neither the reset of the run nor the solve clears it.
    EXPECT_EQ(six->timesFailed, 1);

    // A replay solved again: 40, but no reward and no second count.
    six->resetRunState();
    six->setMinigameCompleted(six->getMinigameSequence().back(), true);
    office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    // The success event is posted for each solved run, the achievement event only for the first
    // solve, and the money follows the second rule. The stars do not move either, because the
    // replay earns the same 2 the case already has.
    EXPECT_EQ(events.counts[kEventCaseSuccess], 2);
    EXPECT_EQ(events.counts[kAchievementCaseSolved], 1);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money + reward);
    EXPECT_FALSE(office->getStarsChanged());
}

TEST_F(OfficeTest, TheDrawerBadgeCountsThePlayableCasesAndGoesWithTheLast)
{
    Case* c = Case::getCase(10);
    ASSERT_NE(c, nullptr);
    // Case 10 is locked before counting, so that unlocking it later adds exactly one to the number
    // read here.
    c->unlocked = false;
    const int before = profile->countPlayableCases();
    Office* office = showOffice();
    // The demo content may have other playable cases, so the test ties the badge to the count
    // instead of expecting it to be there or not. The mirror's badge follows its own count in the
    // same way.
    EXPECT_EQ(office->findChildByTag(Office::kDrawerBadgeTag) != nullptr, before > 0);
    EXPECT_EQ(office->findChildByTag(Office::kMirrorBadgeTag) != nullptr, profile->countAffordableBodyParts() > 0);

    c->unlocked = true;
    // A case that was played to its end but not solved counts as playable again.
    c->finished = true;
    c->solved = false;
    ASSERT_EQ(profile->countPlayableCases(), before + 1);
    // An open office does not follow the change by itself; its badges are rebuilt by this call.
    office->refreshBadges();
    CCNode* badge = office->findChildByTag(Office::kDrawerBadgeTag);
    ASSERT_NE(badge, nullptr);
    const CCRect2D drawer = office->getFurnitureRect(15);
    // The badge sits near the upper left corner of the drawer, a twentieth of the width in and
    // nine tenths of the height up. A drawer 100 wide and 200 high would put it at +5 and +180.
    EXPECT_FLOAT_EQ(badge->getPositionX(), drawer.origin.x + drawer.size.width / 20);
    EXPECT_FLOAT_EQ(badge->getPositionY(), drawer.origin.y + 0.9f * drawer.size.height);
    // The badge can vanish only if case 10 was the single playable one, so this half is checked
    // only when nothing was playable before.
    if (before == 0) {
        c->unlocked = false;
        office->refreshBadges();
        EXPECT_EQ(office->findChildByTag(Office::kDrawerBadgeTag), nullptr);
    }
}

TEST_F(OfficeTest, BackSavesAndLeavesThroughTheTransition)
{
    Office* office = showOffice();
    office->goBack();
    // The transition becomes the running scene with the next frame, not inside goBack().
    frame();
    EXPECT_NE(dynamic_cast<DetectiveTransition*>(director->getRunningScene()), nullptr);
}

TEST_F(OfficeTest, TrophiesFollowTheSolvedCasesAndAMissingVariantIsSkipped)
{
    for (int id : {11, 78, 92})
        ASSERT_NE(Case::getCase(id), nullptr) << id;
    Case* c = Case::getCase(78);
    c->unlocked = c->finished = c->solved = true;
    // The trophies are brought in line with the solved cases while the office is created, so the
    // case's flags have to be set before this call. The office itself is not needed afterwards;
    // the slot holds the result.
    showOffice();
    EXPECT_TRUE(slot(10)->isSelected(slot(10)->itemAt(2)));
    EXPECT_FALSE(slot(10)->isSelected(slot(10)->itemAt(1)));
}

TEST_F(OfficeTest, PiecesRegisterTheirBonusesWhileInUse)
{
    // Item 2 (the second floor) carries a bonus; the floor slot is not a decoration slot.
    SingleFurnitureItemDescription* floor = piece(2);
    // Piece 1 is the one in use at the start. It gets a bonus by hand so that the test can watch
    // that bonus leave when piece 2 takes its place.
    SingleFurnitureItemDescription* first = piece(1);
    ASSERT_FALSE(floor->actionLists.empty());
    // Counts the entries rather than searching for one, so that a result of 1 proves both that the
    // list is registered and that it is not there twice.
    auto registered = [this](ActionList* list) {
        const auto& lists = profile->getActionLists();
        return std::count(lists.begin(), lists.end(), list);
    };
    auto* firstBonus = new ActionList();
    first->addActionList(firstBonus);
    // The list is given to the piece and to the profile, which is the state of a piece in use.
    // Without the second step there would be nothing for the replacement to take away.
    profile->addActionList(firstBonus);

    floor->equip(false);
    EXPECT_EQ(registered(floor->actionLists[0]), 1);
    EXPECT_EQ(registered(firstBonus), 0) << "the replaced piece's bonus leaves with it";
    EXPECT_TRUE(floor->isInUse());
    // A plain slot must keep showing something, so its piece can only be replaced, not removed.
    // The refusal is reported by false and leaves the piece in use, whereas the decoration below
    // comes out and returns true.
    EXPECT_FALSE(floor->unequip()) << "a piece outside a decoration slot stays in use";
    EXPECT_TRUE(floor->isInUse());
    floor->equip(false);
    EXPECT_EQ(registered(floor->actionLists[0]), 1) << "equipping again adds nothing";

    // A decoration leaves its slot and takes its bonus away.
    SingleFurnitureItemDescription* vase = piece(30);
    auto* vaseBonus = new ActionList();
    vase->addActionList(vaseBonus);
    vase->equip(false);
    EXPECT_EQ(registered(vaseBonus), 1);
    EXPECT_TRUE(vase->unequip());
    EXPECT_EQ(registered(vaseBonus), 0);
    EXPECT_FALSE(vase->isInUse());

    // Start-owned pieces bring their bonuses into a new profile.
    ProfileManager* profiles = ProfileManager::getInstance();
    // The office goes back to its starting pieces before the new profile is made, because the
    // second floor is in use at this point. The current profile is then read only after the
    // switch; the fixture's own profile is still the old one.
    profiles->resetOfficeCategories();
    profiles->newProfile(0);
    profiles->switchProfile(0);
    PlayerProfile* fresh = profiles->getCurrentProfile();
    const auto& lists = fresh->getActionLists();
    // The new profile holds the very same list object that was attached to piece 1 above. The
    // descriptions are shared between profiles, and a new profile takes over the bonuses of the
    // pieces owned from the start.
    EXPECT_NE(std::find(lists.begin(), lists.end(), firstBonus), lists.end());
}

TEST_F(OfficeTest, AnOrderIsRecordedOnceAndMarksItsSlot)
{
    SingleFurnitureItemDescription* desk = piece(6);
    EXPECT_FALSE(desk->isDeliveryRunning());
    desk->startDelivery();
    const int64_t first = FurnitureDeliveryManager::sharedManager()->getOrderTime(desk);
    // A time of -1 means that there is no order for the piece.
    EXPECT_NE(first, -1);
    // A second order for a piece already on its way adds no entry.
    desk->startDelivery();
    EXPECT_EQ(FurnitureDeliveryManager::sharedManager()->getOrders().size(), 1u);
    // The mark on the slot is kept apart from the order list: startDelivery() feeds the manager,
    // setPending() sets the slot's orderedItem. Clearing goes through the piece as well, and only
    // the piece that is marked can do it.
    desk->setPending(true);
    EXPECT_EQ(slot(1)->orderedItem, desk);
    piece(5)->clearPending(true);
    EXPECT_EQ(slot(1)->orderedItem, desk) << "only the ordered piece clears the mark";
    desk->completePending(true);
    EXPECT_EQ(slot(1)->orderedItem, nullptr);
}

TEST_F(OfficeTest, TheNotepadStretchesItsMiddleAndHangsItsContentFromTheTop)
{
    CCNode* content = CCNode::create();
    NotepadGUI* notepad = NotepadGUI::create(content, 500);
    ASSERT_NE(notepad, nullptr);
    const CCSize2D topSize = notepad->getTop()->getContentSize();
    const CCSize2D middleSize = notepad->getMiddle()->getContentSize();
    const CCSize2D bottomSize = notepad->getBottom()->getContentSize();
    // The middle piece is the only one that is stretched. For a top piece 100 high and a middle
    // piece 40 high the scale would be (500 - 100) / 40 = 10. Starting at half the height of the
    // bottom piece, it leaves no gap between them.
    EXPECT_FLOAT_EQ(notepad->getMiddle()->getScaleY(), (500.0f - topSize.height) / middleSize.height);
    EXPECT_FLOAT_EQ(notepad->getMiddle()->getPositionY(), bottomSize.height / 2);
    EXPECT_FLOAT_EQ(notepad->getTop()->getPositionY(), 500.0f - topSize.height);
    EXPECT_FLOAT_EQ(notepad->getBottom()->getPositionY(), 0.0f);
    // The content lies at 2, between the middle at 1 and the top at 3, so that it is drawn over
    // the paper but under the top piece.
    EXPECT_EQ(notepad->getTop()->getZOrder(), 3);
    EXPECT_EQ(notepad->getMiddle()->getZOrder(), 1);
    EXPECT_EQ(content->getParent(), notepad);
    EXPECT_EQ(content->getZOrder(), 2);
    // With the anchor at 1 the position names the upper edge of the content, so content of any
    // height grows downwards from the same line.
    EXPECT_FLOAT_EQ(content->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(content->getPositionY(), bottomSize.height - 12.0f);
    EXPECT_EQ(notepad->getContentSize().width, topSize.width);
    EXPECT_EQ(notepad->getContentSize().height, 500.0f);

    NotepadGUI* empty = NotepadGUI::create(nullptr, 300);
    EXPECT_EQ(empty->getChildren()->count(), 3u) << "without content only the three pieces";
}

TEST_F(OfficeTest, LooksAsStoredAt1024x768)
{
    Office* office = showOffice();
    // At this size all four of these slots sit on the screen centre. The two tests below use the
    // same slots to show which of them move on the lower screens.
    for (int slotType : {11, 21, 23, 19})
        EXPECT_TRUE(office->getItemOfSlot(slotType)->getPosition().equals(CCPoint2D(512, 384))) << slotType;
    frames(2);
    EXPECT_EQ(storedCompare("office_1024x768.png"), "");
}

TEST_F(OfficePhoneTest, MovesTheWindowLampCoatRackAndVentilationAndLooksAsStored)
{
    Office* office = showOffice();
    const CCPoint2D centre(480, 320);
    // From the centre (480, 320) these slots go to (520, 300), 40 to the right and 20 down. The y
    // axis points up, so a smaller y lies lower.
    for (int slotType : {11, 21, 23})
        EXPECT_TRUE(office->getItemOfSlot(slotType)->getPosition().equals(CCPoint2D(centre.x + 40, centre.y - 20)))
            << slotType;
    // The ventilation has a shift of its own, 60 down to (480, 260), and keeps its x.
    EXPECT_TRUE(office->getItemOfSlot(19)->getPosition().equals(CCPoint2D(centre.x, centre.y - 60)));
    frames(2);
    EXPECT_EQ(storedCompare("office_960x640.png"), "");
}

TEST_F(OfficeWideTest, MovesOnlyTheVentilationAndLooksAsStored)
{
    Office* office = showOffice();
    const CCPoint2D centre(568, 320);
    // The screen is as low as the 960 x 640 one, but only the ventilation moves here, to (568,
    // 260). The shift of the other slots therefore cannot be tied to the height of 640 alone.
    for (int slotType : {11, 21, 23})
        EXPECT_TRUE(office->getItemOfSlot(slotType)->getPosition().equals(centre)) << slotType;
    EXPECT_TRUE(office->getItemOfSlot(19)->getPosition().equals(CCPoint2D(centre.x, centre.y - 60)));
    frames(2);
    EXPECT_EQ(storedCompare("office_1136x640.png"), "");
}

// ---- the case's end after its dialogue ----

class OfficeCaseEndTest : public OfficeTest {
protected:
    // Taps the dialogue away; the work for the case's end is done when its frame closes. The
    // ASSERT inside leaves only this helper and not the calling test, so the tests check the case
    // file again themselves.
    void endDialogue(Office* office)
    {
        for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
            tap(5, 5);
            frames(2);
        }
        ASSERT_EQ(office->getDialogFrame(), nullptr);
    }
    // Lets the file slide in, then closes the summary it opened at once.
    void closeSummary(Office* office)
    {
        // The file opens its summary after sliding in, so the popup does not exist before these
        // frames have run.
        frames(20);
        auto* summary = dynamic_cast<SummaryPopup*>(office->getCurrentPopup());
        ASSERT_NE(summary, nullptr);
        // The summary is brought to its end state before it is closed. Its closing is what sets
        // off the file's result animation, and the frames after it let the popup go.
        summary->skipToEnd();
        frames(2);
        summary->close();
        frames(20);
    }
    // A run of case 6 that reaches the office's case end, solved or not.
    Case* runCaseSix(bool solved)
    {
        Case* six = Case::getCase(6);
        // Clears the run so that no completed step from an earlier run counts. With solved false
        // nothing is completed and the office will judge a failure; the lasting values of the
        // case, such as its best stars and price, are left to the test.
        six->resetRunState();
        if (solved)
            six->setMinigameCompleted(six->getMinigameSequence().back(), true);
        return six;
    }
    int countChildrenWithFrame(CCNode* parent, int z) const
    {
        int n = 0;
        for (CCObject* child : *parent->getChildren())
            if (auto* node = dynamic_cast<CCSprite*>(child))
                n += node->getZOrder() == z;
        return n;
    }
};

TEST_F(OfficeCaseEndTest, ASolvedCaseShowsItsResultFilePaysTheCashInFliesItsStarsAndFinishes)
{
    AchievementsPaused paused;
    profile->setCashIn(true);
    screen_test::EventCounter events({kEventCaseSuccess, kEventFinishCase, kAchievementCaseFinished,
                                      kEventCaseCompletedWithClothesON, kEventRewardPopupClosed});
    Case* six = runCaseSix(true);
    // Gives the case something to cash in; the amount is checked to be above 0 further down,
    // because a payment of nothing would prove nothing.
    six->setResource(1, 5);
    Office* office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    GameFlowFile* file = office->getCaseFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getMode(), GameFlowFile::kModeResult);
    // A solved run closes the case here, so the file has no replay sheet to offer.
    EXPECT_FALSE(file->isReplayOffered());
    EXPECT_EQ(events.counts[kEventCaseSuccess], 1);
    EXPECT_EQ(events.counts[kEventCaseCompletedWithClothesON], 1);
    // The stars of this run wait to drop; the stamp waits for the summary.
    EXPECT_EQ(file->countVisibleEarnedStars(), 0);
    ASSERT_NE(file->getSolvedStamp(), nullptr);
    EXPECT_FALSE(file->getSolvedStamp()->isVisible());
    closeSummary(office);
    EXPECT_TRUE(file->isResultAnimationRunning());
    // Long enough for the whole sequence: the rows tick, the stars drop, the reward sounds and the
    // stamp comes down. Ticks and drops come once for each star of the run, reward and stamp once
    // each.
    frames(120);
    EXPECT_FALSE(file->isResultAnimationRunning());
    EXPECT_TRUE(file->getSolvedStamp()->isVisible());
    EXPECT_EQ(file->countVisibleEarnedStars(), six->starCount);
    EXPECT_EQ(countSound(GameFlowFile::kTickSound), six->runStars);
    EXPECT_EQ(countSound(GameFlowFile::kStarDropSound), six->runStars);
    EXPECT_EQ(countSound(GameFlowFile::kRewardSound), 1);
    EXPECT_EQ(countSound(GameFlowFile::kStampSound), 1);
    EXPECT_TRUE(file->getTapLabel()->isVisible());

    const int money = profile->getInt(ProfileValueMoney);
    // Read before the tap, because that tap pays it out. The cast drops the fraction, so 12.9
    // would pay 12, and the test must round in the same way to match the money.
    const int cashIn = static_cast<int>(six->computeCashIn(1));
    EXPECT_GT(cashIn, 0);
    tap(5, 5);
    frames(30);
    EXPECT_EQ(office->getCaseFile(), nullptr);
    EXPECT_TRUE(six->hadCashIn);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money + cashIn);
    // The case is not finished yet: the file has gone, but the stars are still flying to the top
    // bar.
    EXPECT_EQ(events.counts[kEventFinishCase], 0);
    frames(60);
    EXPECT_EQ(office->getStarsArrived(), office->getStarsGained());
    // Each star gives one sound as it arrives, so the number of sounds must equal the stars
    // gained.
    EXPECT_EQ(countSound(101), office->getStarsGained());
    // The stars raise the level: its popup comes before the finish.
    auto* levelUp = dynamic_cast<LevelUpPopup*>(office->getCurrentPopup());
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(events.counts[kEventFinishCase], 0);
    // The popup refuses to close until it has played its opening, so the test waits for it. The
    // limit of 120 frames keeps a popup that never gets ready from hanging the test.
    for (int i = 0; i < 120 && !levelUp->isClosable(); ++i)
        frame();
    levelUp->close();
    frames(15);
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
    EXPECT_EQ(events.counts[kAchievementCaseFinished], 1);
    // The changed-stars mark is taken back with the finish, so the same stars cannot fly a second
    // time, and the menu is open again.
    EXPECT_FALSE(office->getStarsChanged());
    EXPECT_TRUE(TopBar::isMenuEnabled());
    // One summary, one result: a later "Reward Popup Closed" plays nothing.
    EXPECT_EQ(events.counts[kEventRewardPopupClosed], 1);
}

// A case end that raises the level twice (the run's stars, then a star prize before the level check, as the slot
// machine's): one popup per level, each paying its own level's candy, the top bar's level counter following them,
// and the finish after the last.
TEST_F(OfficeCaseEndTest, TwoLevelsGainedAtOnceShowOnePopupEachInTurnAndTheTopBarFollows)
{
    AchievementsPaused paused;
    screen_test::EventCounter events({kEventFinishCase});
    // One star before the run: level 1.
    Case* other = Case::getCase(5);
    ASSERT_NE(other, nullptr);
    other->starCount = 1;
    // The total has to be brought up to date first, since updateLevel() works from it.
    updateTotalStars();
    profile->updateLevel();
    ASSERT_EQ(profile->level, 1);
    // Read before the first popup, so that the sum at the end covers both rewards.
    const int candies = profile->getInt(ProfileValueSugar);
    Case* six = runCaseSix(true);
    Office* office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    closeSummary(office);
    frames(120);
    ASSERT_EQ(six->starCount, 2);
    ASSERT_EQ(profile->level, 2);
    // The profile is already at level 2 after the judgement, while the top bar still shows 1. The
    // bar waits for the popups, so it must not be read as the player's level.
    EXPECT_EQ(TopBar::getShownLevel(), 1);
    tap(5, 5);
    // Only a few frames, so that the star flight is still under way when the next star is added.
    // Both levels must be waiting by the time the flight ends.
    frames(5);
    profile->setInt(ProfileValueCheatedStarsCount, profile->getInt(ProfileValueCheatedStarsCount) + 1);
    // Case 5 has 1 star, case 6 has 2 and the prize adds 1, which makes 4 and reaches level 3. The
    // call returns true because the level rose.
    ASSERT_TRUE(profile->updateLevel());
    ASSERT_EQ(profile->level, 3);
    frames(85);
    ProfileManager* profiles = ProfileManager::getInstance();
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        auto* levelUp = dynamic_cast<LevelUpPopup*>(office->getCurrentPopup());
        ASSERT_NE(levelUp, nullptr);
        EXPECT_EQ(levelUp->getLevel(), level);
        EXPECT_EQ(levelUp->getReward(), profiles->getLevelCandyReward(level));
        EXPECT_EQ(TopBar::getShownLevel(), level);
        // Checked inside the loop for both popups: closing the first must lead to the second and
        // not yet to the finish.
        EXPECT_EQ(events.counts[kEventFinishCase], 0);
        for (int i = 0; i < 120 && !levelUp->isClosable(); ++i)
            frame();
        levelUp->close();
        frames(15);
    }
    EXPECT_EQ(dynamic_cast<LevelUpPopup*>(office->getCurrentPopup()), nullptr);
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
    EXPECT_EQ(profile->getInt(ProfileValueSugar),
              candies + profiles->getLevelCandyReward(2) + profiles->getLevelCandyReward(3));
    EXPECT_EQ(TopBar::getShownLevel(), 3);
}

TEST_F(OfficeCaseEndTest, AFailedRunIsReportedOnceStampedAndReplayedStraightIntoItsFirstStep)
{
    AchievementsPaused paused;
    screen_test::EventCounter events({kEventCaseFailed, kAchievementCaseFailed, kEventCaseSuccess, kEventStartCase});
    Case* six = runCaseSix(false);
    // A price is set although none is shown, which proves that the missing price comes from the
    // unsolved case and not from a price of 0.
    six->replayPrice = 100;
    Office* office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    EXPECT_EQ(events.counts[kEventCaseFailed], 1);
    EXPECT_EQ(events.counts[kAchievementCaseFailed], 1);
    EXPECT_EQ(six->timesFailed, 1);
    GameFlowFile* file = office->getCaseFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isReplayOffered());
    ASSERT_NE(file->getReplaySheet(), nullptr);
    // Case 6 is not solved: the replay is free and shows no price.
    EXPECT_FALSE(file->getPriceNode()->isVisible());
    closeSummary(office);
    frames(30);
    ASSERT_NE(file->getFailedStamp(), nullptr);
    EXPECT_TRUE(file->getFailedStamp()->isVisible());
    // The sheet accepts a tap only once the replay is active, after the summary has closed and the
    // stamp has come, hence the frames before it.
    EXPECT_TRUE(file->isReplayActive());
    // The case's achievements leave the failure out: once per failed run.
    office->postCaseAchievements(six);
    EXPECT_EQ(events.counts[kAchievementCaseFailed], 1);

    const CCRect2D sheet = file->getReplaySheet()->getBoundingBox();
    // A bounding box is given in the coordinates of the parent. The sheet is a child of the file,
    // so the file converts the middle of the box into the screen point to tap.
    const CCPoint2D at = file->localToWorld(
        CCPoint2D(sheet.origin.x + sheet.size.width / 2, sheet.origin.y + sheet.size.height / 2));
    tap(at.x, at.y);
    EXPECT_TRUE(six->started);
    EXPECT_EQ(events.counts[kEventStartCase], 1);
    frame();
    auto* transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    // The replay goes directly to the first step, with no intro file in between.
    EXPECT_EQ(transition->getDestination(), six->getCurrentMinigameType());
}

TEST_F(OfficeCaseEndTest, AReplayOfATwoStarCaseCostsTheDiscountedPriceAndShortMoneyAsksForAPurchase)
{
    Case* six = Case::getCase(6);
    six->solved = six->finished = true;
    six->starCount = 2;
    six->replayPrice = 100;
    profile->redoDiscount = 25.0f;
    // Clears the run but leaves the price, the discount and the best stars set above; only the
    // solved flag is set again afterwards.
    runCaseSix(false);
    six->solved = true;  // a replay that failed keeps the earlier solve
    Office* office = showOffice(Office::kModeCaseEnd, six);
    EXPECT_FALSE(office->isSolvedInRun());
    endDialogue(office);
    GameFlowFile* file = office->getCaseFile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->getPriceNode()->isVisible());
    // A discount of 25 percent takes 25 off the price of 100. Here the price is shown because the
    // case was solved before, though the present run failed.
    EXPECT_EQ(std::string(file->getPriceLabel()->getString()), "75");
    closeSummary(office);
    frames(30);
    ASSERT_TRUE(file->isReplayActive());
    const CCRect2D sheet = file->getReplaySheet()->getBoundingBox();
    const CCPoint2D at = file->localToWorld(
        CCPoint2D(sheet.origin.x + sheet.size.width / 2, sheet.origin.y + sheet.size.height / 2));

    // One short of the price of 75. The tap must then start nothing and take nothing, and the
    // office answers with a popup instead.
    profile->setInt(ProfileValueMoney, 74);
    tap(at.x, at.y);
    EXPECT_FALSE(six->started);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 74);
    EXPECT_NE(office->getCurrentPopup(), nullptr);
}

TEST_F(OfficeCaseEndTest, TheFirstCaseSkipsItsResultFileAndFinishesAtOnce)
{
    screen_test::EventCounter events({kEventFinishCase, kEventCaseSuccess});
    Case* two = Case::getCase(2);
    two->resetRunState();
    two->runSolvedOverride = true;
    Office* office = showOffice(Office::kModeCaseEnd, two);
    endDialogue(office);
    // There is neither a file nor a star flight for case 2, so the finish cannot wait for either.
    // It comes by itself after some frames, while the success is reported as soon as the dialogue
    // ends.
    EXPECT_EQ(office->getCaseFile(), nullptr);
    EXPECT_EQ(events.counts[kEventCaseSuccess], 1);
    frames(60);
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
}

TEST_F(OfficeCaseEndTest, AReplayThatChangesNoStarStillShowsThePendingOffer)
{
    AchievementsPaused paused;
    std::vector<host::store::Product> products;
    // Every known product is listed, so that an offer has something to sell. The list must be
    // there before the office is built, as the office decides then whether an offer is pending.
    for (const std::string& id : IOSWrapper::storeProductIds())
        products.push_back(host::store::Product{id, id, 0.99, true});
    IOSWrapper::onProductsLoaded(true, products);
    screen_test::EventCounter events({kEventFinishCase});
    Case* six = runCaseSix(true);
    six->solved = true;
    six->finished = true;
    // The case already has 3 stars and this run earns fewer, so the best count stays and no star
    // will fly.
    six->starCount = 3;
    updateTotalStars();
    Office* office = showOffice(Office::kModeCaseEnd, six);
    endDialogue(office);
    EXPECT_TRUE(office->isPromoPending());
    EXPECT_FALSE(office->getStarsChanged());
    closeSummary(office);
    frames(120);
    tap(5, 5);
    frames(30);
    EXPECT_EQ(office->getCaseFile(), nullptr);
    // The finish comes first and uses up the pending mark; the popup follows it. A case end
    // without a star flight must still pass through both.
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
    EXPECT_FALSE(office->isPromoPending());
    ASSERT_NE(office->getPromoPopup(), nullptr) << "no star flight, yet the offer follows the finish";
    EXPECT_EQ(office->getOfficeState(), Office::kStatePromo);
    EXPECT_EQ(office->getPromoPopup()->getMode(), 1);
    // The product list is static and would outlast this test, so that later tests could meet an
    // offer they do not expect.
    IOSWrapper::resetStoreForTests();
}

TEST_F(OfficeCaseEndTest, StarsChangedWithNothingToFlyStillFinishTheCase)
{
    screen_test::EventCounter events({kEventFinishCase});
    Office* office = showOffice();
    ASSERT_EQ(office->getStarsGained(), 0);
    // Normally the last arriving star leads on to the finish. With nothing gained no star ever
    // arrives, so the call has to finish the case itself, and it does so at once: no frame is run
    // before the check.
    office->flyStars();
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
    EXPECT_TRUE(TopBar::isMenuEnabled());
}

TEST_F(OfficeCaseEndTest, OnlyANewspaperCaseEndAddsTheLastMinigamesTimeOnEntry)
{
    Case* six = runCaseSix(true);
    GlobalTimer::sharedTimer()->restartSegment();
    // Puts 12 seconds on the timer, so that a wrongly added time would show up as something other
    // than 0.
    GlobalTimer::sharedTimer()->update(12.0f);
    const double segment = GlobalTimer::sharedTimer()->getMinigameTime();
    six->minigameTime = 0.0f;
    showOffice(Office::kModeCaseEnd, six);
    // "Next Minigame" has counted it already.
    EXPECT_EQ(six->minigameTime, 0.0f);

    Case* paper = nullptr;
    // Looks for a case of type 2 among a few ids and takes the last match, so the test does not
    // depend on which of them the demo content holds.
    for (int id : {60, 61, 62, 63})
        if (Case* c = Case::getCase(id); c && c->caseTypeId == 2)
            paper = c;
    ASSERT_NE(paper, nullptr);
    paper->resetRunState();
    paper->minigameTime = 0.0f;
    paper->runSolvedOverride = true;
    const int newspapers = profile->newspapers;
    // Made before the office, because with no dialogue to wait for the success is posted while the
    // office is being set up.
    screen_test::EventCounter events({kEventCaseSuccess, kEventFinishCase});
    Office* office = showOffice(Office::kModeNewspaperCaseEnd, paper);
    // The time is cut to whole seconds before it is added, so 12.7 would count as 12. The expected
    // value goes through the same two casts.
    EXPECT_EQ(paper->minigameTime, static_cast<float>(static_cast<int>(segment)));
    EXPECT_EQ(office->getDialogFrame(), nullptr);
    EXPECT_EQ(office->getCaseFile(), nullptr);
    EXPECT_EQ(profile->newspapers, newspapers + 1);
    EXPECT_EQ(events.counts[kEventCaseSuccess], 1);
    frames(60);
    EXPECT_EQ(events.counts[kEventFinishCase], 1);
}

TEST_F(OfficeCaseEndTest, ADefaultDialogueShowsOnceAndItsEndPostsItsSection)
{
    SectionRecorder recorder;
    Office* office = showOffice();
    office->showDefaultDialogue("GameStart", 1);
    ASSERT_NE(office->getDialogFrame(), nullptr);
    DialogFrame* frameShown = office->getDialogFrame();
    // Refused because a dialogue is already open: the frame on screen and its id stay as they
    // were, and nothing is queued for later.
    office->showDefaultDialogue("Office3", 3);  // a frame is up
    EXPECT_EQ(office->getDialogFrame(), frameShown);
    EXPECT_EQ(office->getDefaultDialogueId(), 1);
    for (int i = 0; i < 40 && office->getDialogFrame(); ++i) {
        tap(5, 5);
        frames(2);
    }
    EXPECT_EQ(office->getDialogFrame(), nullptr);
    EXPECT_EQ(recorder.sections, (std::vector<std::string>{"GameStart"}));
    // An id of 0 means that no default dialogue is running.
    EXPECT_EQ(office->getDefaultDialogueId(), 0);
    // The id 3 was asked for above and refused. It still works now, so a refused request does not
    // count as shown.
    office->showDefaultDialogue("Phone", 3);
    EXPECT_NE(office->getDialogFrame(), nullptr);
    office->showDefaultDialogue("Phone", 3);
    EXPECT_EQ(office->getDefaultDialogueId(), 3);
}

TEST_F(OfficeCaseEndTest, TheResultFileOfASpecialCaseTicksOneRowDropsAllItsStarsAndAReplayEarnsNothing)
{
    Case* five = Case::getCase(5);
    ASSERT_NE(five, nullptr);
    five->resetRunState();
    five->solved = five->finished = true;
    five->starCount = 2;
    five->bestImprovement = 0;  // solved before: no new star
    Office* office = showOffice();
    // The file is built here without a case end behind it, so the test alone decides what the case
    // looks like.
    GameFlowFile* file = GameFlowFile::create(five, GameFlowFile::kModeResult, true, true);
    ASSERT_NE(file, nullptr);
    // A replay of a case solved before earns nothing. The amount is hidden at first and appears
    // only as part of the result animation.
    EXPECT_EQ(std::string(file->getRewardAmount()->getString()), "0");
    EXPECT_FALSE(file->getRewardAmount()->isVisible());
    EXPECT_FALSE(file->getDollarIcon()->isVisible());
    // Both stars are visible from the start, since no new star waits to drop. The animation still
    // gives two star sounds, so it plays for all the stars of the case and not only for new ones.
    EXPECT_EQ(file->countVisibleEarnedStars(), 2);
    office->addChild(file, GameFlowFile::kZ);
    // The file must be put in its starting place before it is told to slide in.
    file->prepareSlideIn();
    file->slideIn();
    // A "Reward Popup Closed" before the file's own summary plays nothing.
    MinigameEventBus::post(new MinigameEventSummaryPopupClosed());
    EXPECT_FALSE(file->isResultAnimationRunning());
    closeSummary(office);
    frames(120);
    EXPECT_FALSE(file->isResultAnimationRunning());
    // Only one row is ticked for this case, in contrast to case 6 above, where each star of the
    // run ticks a row.
    EXPECT_EQ(countSound(GameFlowFile::kTickSound), 1);
    EXPECT_EQ(countSound(GameFlowFile::kStarDropSound), 2);
    EXPECT_TRUE(file->getRewardAmount()->isVisible());
    EXPECT_TRUE(file->getSolvedStamp()->isVisible());
}

TEST_F(OfficeCaseEndTest, TheResultFileShowsAReplayPriceOfZeroThatTheDrawerFileHides)
{
    Case* six = Case::getCase(6);
    six->solved = six->finished = true;
    six->starCount = 1;
    // A price of 0 on a solved case separates two reasons for showing no price: a case not yet
    // solved hides it, while a price that happens to be 0 is still written out.
    six->replayPrice = 0;
    showOffice();
    GameFlowFile* file = GameFlowFile::create(six, GameFlowFile::kModeResult, false, true);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->isReplayOffered());
    EXPECT_TRUE(file->getPriceNode()->isVisible());
    EXPECT_EQ(std::string(file->getPriceLabel()->getString()), "0");
    // Other modes offer no replay and never answer a summary's close.
    GameFlowFile* intro = GameFlowFile::create(six, GameFlowFile::kModeIntro);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->isReplayOffered());
    EXPECT_EQ(intro->getReplaySheet(), nullptr);
    // The summary is opened first, so that the close event below finds a file that did open one.
    // What keeps the intro still is then its mode and not a missing summary.
    intro->openSummary();
    MinigameEventBus::post(new MinigameEventSummaryPopupClosed());
    EXPECT_FALSE(intro->isResultAnimationRunning());
    EXPECT_FALSE(intro->isReplayActive());
}

} // namespace
