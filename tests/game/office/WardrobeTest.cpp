// The detective's wardrobe over the demo content: the catalogue's filters, viewed and new marks, the body's
// layout, layers and moves, the mirror's widgets, the mirror screen with its items table, the profile creation
// popup and the detective's portrait.
#include "tests/game/AchievementsPaused.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/extensions/CCEditBoxImplHost.h"
#include "engine/extensions/EditBoxTextField.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/GameCharacter.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/StartGamePopup.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/CustomizationItemsTable.h"
#include "game/office/CustomizationScreen.h"
#include "game/office/CustomizationWidgets.h"
#include "game/office/DetectiveBody.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "platform/IOSWrapper.h"
#include "game/ui/RVKLabelTTF.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using engine::extension::CCModTableView;

namespace {

// keepRecord() is a free function with no fixture to write into, so the log is a static kept
// inside this function. It lives on between tests, which is why SetUp clears it.
std::vector<SentAnalyticsRecord>& sentRecords()
{
    static std::vector<SentAnalyticsRecord> sent;
    return sent;
}
void keepRecord(const SentAnalyticsRecord& record) { sentRecords().push_back(record); }

// Reduces items to their ids in the same order, so that a comparison checks the order as well and
// a failure prints readable numbers.
std::vector<int> ids(const std::vector<CustomizationItem*>& items)
{
    std::vector<int> out;
    for (const CustomizationItem* item : items)
        out.push_back(item->id);
    return out;
}

// Gives 0 for a null node as well as for one that has no child array yet, so a layer lookup can be
// passed in directly.
uint32_t childCount(CCNode* node)
{
    return node && node->getChildren() ? node->getChildren()->count() : 0;
}

// Each test starts as a man named Sam, with the layout for sex 1 freshly loaded, the tutorial off
// and an empty analytics log. The tests work on the catalogue's own items and categories, so a
// flag or bound changed in one place is seen by every body, cell and screen built from them.
class WardrobeTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The office plays here without its tutorial script; tests of the script turn it back on.
        TutorialManager::sharedManager()->skip = true;
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist", "ipad/gfx_suspects.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        profile->setInt(ProfileValueSexID, 1);
        profile->setString(ProfileValueName, "Sam");
        // The true makes the categories take their placement from the layout again, dropping moves
        // left from before; with false a placement would be kept.
        DetectiveBody::loadPartLayout(1, true);
        sentRecords().clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::beginAnalyticsSession();
        // Set after the session has begun, so nothing sent during the start reaches the log.
        IOSWrapper::setAnalyticsObserver(keepRecord);
        clearShownMessageBoxes();
        // The mirror's own behaviour: its tutorial notes would take the taps.
        TutorialManager::sharedManager()->setForcedSkip(true);
    }
    void TearDown() override
    {
        // There are two switches to undo: the forced skip by hand, and the plain skip set in SetUp
        // through reset().
        TutorialManager::sharedManager()->setForcedSkip(false);
        TutorialManager::sharedManager()->reset();
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        ScreenTest::TearDown();
    }

    static CustomizationItem* item(int id) { return ProfileManager::getInstance()->getConfiguratorItem(id); }
    static CustomizationCategory* category(int id) { return ProfileManager::getInstance()->getConfiguratorCategory(id); }
    // Counts over everything logged since SetUp, so a test that visits the mirror twice reads
    // running totals.
    int recordsOfType(int type) const
    {
        return static_cast<int>(std::count_if(sentRecords().begin(), sentRecords().end(),
                                              [type](const SentAnalyticsRecord& r) { return r.type == type; }));
    }
    CustomizationScreen* showMirror()
    {
        CustomizationScreen* screen = CustomizationScreen::create(CCColorRGB8{200, 180, 160});
        EXPECT_NE(screen, nullptr);
        show(screen);
        return screen;
    }
    // Taps a point given in a node's space.
    void tapIn(CCNode* node, const CCPoint2D& local)
    {
        // Taps work in world coordinates, so the point is converted first. The frame afterwards
        // lets the tap take effect before the caller checks it.
        const CCPoint2D p = node->localToWorld(local);
        tap(p.x, p.y);
        frame();
    }
    // The world point of a cell's price plate (or the cell's centre for an owned item).
    CCPoint2D cellPoint(CustomizationScreen* screen, int itemId, bool onPlate)
    {
        CCModTableView* table = screen->getItemsTable()->getTable();
        // A row without a cell at the moment gives null and is passed over, and a row can hold a
        // left and a right cell. Twenty is just the search's limit.
        for (uint32_t row = 0; row < 20; ++row)
            if (CCNode* node = table ? table->findCell(row) : nullptr)
                for (int tag : {CustomizationItemsTable::kLeftCellTag, CustomizationItemsTable::kRightCellTag})
                    if (auto* cell = dynamic_cast<CustomizationItemCell*>(node->findChildByTag(tag)))
                        if (cell->getItem()->id == itemId) {
                            // The cell's own origin is its centre. The plate is placed in the same
                            // space, so its position can go through the cell's conversion
                            // unchanged.
                            CCPoint2D local(0, 0);
                            if (onPlate && cell->getPricePlate())
                                local = cell->getPricePlate()->getPosition();
                            return cell->localToWorld(local);
                        }
        // This marks the test as failed but does not stop it; the caller goes on with a default
        // point.
        ADD_FAILURE() << "no cell of item " << itemId;
        return CCPoint2D();
    }
    void tapTabOf(CustomizationScreen* screen, int categoryId)
    {
        // The rectangle is already in the coordinates that taps use, so its centre needs no
        // conversion: with x 100 and width 40 the tap lands at 120.
        const CCRect2D r = screen->tabRect(categoryId);
        tap(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        frame();
    }
};

// ---- catalogue ----

TEST_F(WardrobeTest, FiltersBySexHeadAndColourInLoadOrder)
{
    // One row per call of filterItems(), with the ids in the order they must come. A colour of -1
    // asks for none in particular. In the third row colour 2 puts 102 where 101 stood, and 13
    // keeps its place in front.
    struct Case {
        int category, sex, head, colour;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 2, 0, -1, {101, 103, 105}},   // one per colour group, its first
        {1, 1, 1, -1, {13, 101}},         // head type 1 and the man's any-head hair, no woman's hair
        {1, 1, 1, 2, {13, 102}},          // the group's black one replaces its first
        {1, 2, 0, 3, {101, 103, 105}},    // no blond in the groups: their first ones stay
        {8, 0, 0, -1, {801, 802}},        // the unlisted hat never shows
        {0, 1, 2, -1, {1, 3}},            // heads are never filtered by head type
        {7, 2, 0, -1, {702, 703}},        // a woman never sees the man's body
    };
    // The message names the row's arguments, since the rows share one test and one failure does
    // not stop the others.
    for (const Case& c : cases)
        EXPECT_EQ(ids(category(c.category)->filterItems(c.sex, c.head, c.colour)), c.expected)
            << "category " << c.category << " sex " << c.sex << " head " << c.head << " colour " << c.colour;
}

TEST_F(WardrobeTest, ViewingSpreadsToColoursAndHeadVariantsButUnviewingDoesNot)
{
    // Cleared first, so the marks checked below can only come from viewing 101.
    for (int id : {101, 102, 103, 104, 105})
        item(id)->setViewed(false);
    // The mark goes from 101 to the other colour of its group, 102, and to the versions for
    // another head, 103 and 104. Item 105 belongs to neither and stays unseen.
    item(101)->setViewed(true);
    for (int id : {101, 102, 103, 104})
        EXPECT_TRUE(item(id)->viewed) << id;
    EXPECT_FALSE(item(105)->viewed);

    // Taking the mark away touches this item alone; its three relatives keep theirs.
    item(102)->setViewed(false);
    EXPECT_FALSE(item(102)->viewed);
    for (int id : {101, 103, 104})
        EXPECT_TRUE(item(id)->viewed) << id;
    EXPECT_EQ(item(101)->findHeadVariant(category(1), 2), item(103));
    // The search stays inside the category it is given, so hair looked up among the eyes finds
    // nothing.
    EXPECT_EQ(item(101)->findHeadVariant(category(2), 2), nullptr);
    EXPECT_EQ(item(105)->findHeadVariant(category(1), 1), nullptr);  // no variant set
}

TEST_F(WardrobeTest, NewItemsAreRecountedOnlyAfterAViewedChange)
{
    CustomizationCategory* hair = category(1);
    // Starts from a category with nothing unseen, so the later answers depend only on the marks
    // changed below.
    for (CustomizationItem* each : hair->items)
        each->setViewed(true);
    EXPECT_FALSE(hair->hasNewItems());
    profile->setInt(ProfileValueSexID, 2);
    item(105)->setViewed(false);  // the woman's blond hair, unseen
    EXPECT_TRUE(hair->hasNewItems());
    profile->setInt(ProfileValueSexID, 1);  // a change of sex alone does not recount
    EXPECT_TRUE(hair->hasNewItems());
    // The pair leaves 101 as it was, but each change asks for a recount. The answer kept from the
    // woman is dropped, and the count is made for the man.
    item(101)->setViewed(false);
    item(101)->setViewed(true);
    EXPECT_FALSE(hair->hasNewItems()) << "the man cannot wear the unseen blond hair";
    item(803)->setViewed(false);  // unlisted: never new
    EXPECT_FALSE(category(8)->hasNewItems());
}

// ---- body ----

TEST_F(WardrobeTest, ThePartLayoutPlacesEachPrefixsCategoryAndSetsTheFifthIcon)
{
    DetectiveBody::loadPartLayout(2, true);
    EXPECT_EQ(DetectiveBody::lastLayoutGender(), 2);
    EXPECT_EQ(category(5)->name, "mirror_ico_07.png");  // "kolczyki"
    EXPECT_FLOAT_EQ(category(8)->baseY, 95.0f);          // "hat" at y -95, negated
    EXPECT_FLOAT_EQ(category(7)->baseY, -60.0f);         // "cialo"
    EXPECT_EQ(category(8)->depth, 6);
    EXPECT_FLOAT_EQ(category(8)->layerY, 95.0f);

    // Stands for a placement the player has moved. The reload without the reset must change the
    // icon for the other sex and still leave this value alone.
    category(8)->layerY = 100.0f;
    DetectiveBody::loadPartLayout(1, false);  // a loaded profile keeps its placement
    EXPECT_EQ(category(5)->name, "mirror_ico_06.png");  // "wasy"
    EXPECT_FLOAT_EQ(category(8)->layerY, 100.0f);
}

TEST_F(WardrobeTest, MovingClampsToTheBoundsAndTheMinimumWinsWhenTheyCross)
{
    DetectiveBody* body = DetectiveBody::create();
    ASSERT_NE(body, nullptr);
    CustomizationCategory* eyes = category(2);
    const float baseX = eyes->baseX;
    // The eyes may go 4 to the right of their base, so a move of 10 ends at 4.
    body->moveLayer(2, CCPoint2D(10, 0));
    EXPECT_FLOAT_EQ(eyes->currentX, baseX + 4);
    EXPECT_FLOAT_EQ(body->getLayer(2)->getPositionX(), baseX + 4);
    // The next move starts from the clamped place, not from the distance asked for: 4 less 1 is 3,
    // where 10 less 1 would have been clamped to 4 again.
    body->moveLayer(2, CCPoint2D(-1, 0));
    EXPECT_FLOAT_EQ(eyes->currentX, baseX + 3);

    // The bounds now cross, with the minimum at 3 above the maximum at -3. A move by nothing still
    // applies them, and 3 must come out.
    eyes->boundMinX = 3;
    eyes->boundMaxX = -3;
    body->moveLayer(2, CCPoint2D(0, 0));
    EXPECT_FLOAT_EQ(eyes->currentX, baseX + 3);
    body->moveLayer(99, CCPoint2D(1, 1));  // an unknown category moves nothing

    // A static call: the moved placement is kept in the category, not in the body, and is copied
    // there from the current to the saved value.
    DetectiveBody::commitChanges();
    EXPECT_FLOAT_EQ(eyes->layerX, baseX + 3);
}

TEST_F(WardrobeTest, ANewHeadSwapsColourlessPartsAndANoneItemHidesItsLayer)
{
    // Hair 101 as a colourless piece of variant set 1 for this test.
    CustomizationItem* hair = item(101);
    // The item belongs to the shared catalogue, so its colour is remembered here and put back once
    // the first half is over.
    const int colour = hair->colorId;
    hair->colorId = -1;
    DetectiveBody* body = DetectiveBody::create();
    ASSERT_NE(body, nullptr);
    body->applyPart(hair, 1);
    // Putting on head 3 exchanges the colourless hair 101 for 103, its version for that head.
    body->applyPart(item(3), 2);
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 0), item(3));
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 1), item(103));
    hair->colorId = colour;

    // Hair 102 has a colour of its own, so the head that follows leaves it on.
    body->applyPart(item(102), 1);  // with a colour index: kept on a new head
    body->applyPart(item(1), 1);
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 1), item(102));

    // Nothing may be created for it: the layer lookup for 42 must still find none afterwards.
    CustomizationItem stray;  // of a category the figure has no layer for
    stray.categoryId = 42;
    body->applyPart(&stray, 1);
    EXPECT_EQ(body->getLayer(42), nullptr);

    // Glasses with an image go on first, so there is something to count. The none item then hides
    // the layer without removing those children, and it still becomes the previewed part.
    body->applyPart(item(602), 1);
    const uint32_t children = childCount(body->getLayer(6));
    body->applyPart(item(601), 1);
    EXPECT_FALSE(body->getLayer(6)->isVisible());
    EXPECT_EQ(childCount(body->getLayer(6)), children) << "the old images stay underneath";
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 6), item(601));
}

TEST_F(WardrobeTest, ACategoryWithoutAnItemForTheSexLeavesItsLayerEmptyAndHidden)
{
    // Unlisting every body of the category leaves the new figure nothing to fall back on. The
    // vector is a copy, but its pointers lead to the catalogue's own items.
    std::vector<CustomizationItem*> bodies = category(7)->items;
    for (CustomizationItem* each : bodies)
        each->listed = false;
    // The call wants the category's position in the map, not its id, so the distance from the
    // start is measured. Were a lower id missing, the two would differ.
    profile->setActiveBodyPart(static_cast<int>(std::distance(
                                   ProfileManager::getInstance()->getConfiguratorCategories().begin(),
                                   ProfileManager::getInstance()->getConfiguratorCategories().find(7))),
                               nullptr);
    DetectiveBody* body = DetectiveBody::create();
    // Listed again right after the creation and before the first assert, so a failure cannot leave
    // the catalogue without bodies.
    for (CustomizationItem* each : bodies)
        each->listed = true;
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->getLayer(7), nullptr);
    EXPECT_FALSE(body->getLayer(7)->isVisible());
    EXPECT_EQ(childCount(body->getLayer(7)), 0);
    // The other layers must not be hidden along with it. A hat item without variants is let
    // through, as it may have nothing to show.
    EXPECT_TRUE(body->getLayer(8)->isVisible() || item(801)->noVariants);
}

// ---- widgets ----

TEST_F(WardrobeTest, ArrowsFollowTheBoundsAndMoveAPointAFrameWhileHeld)
{
    DetectiveBody* body = DetectiveBody::create();
    CustomizationArrowButtonsGroup* none = CustomizationArrowButtonsGroup::create(body, 7);  // bounds 0
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getButtons().empty());

    CustomizationCategory* nose = category(3);
    // With no sideways range the group gets just the up and down arrows. The range counts while
    // the group is being built, so it can be set again straight after.
    nose->minX = nose->maxX = 0;
    CustomizationArrowButtonsGroup* upDown = CustomizationArrowButtonsGroup::create(body, 3);
    nose->minX = -4;
    nose->maxX = 4;
    // Asserted before the buttons are read by index.
    ASSERT_EQ(upDown->getButtons().size(), 2u);
    EXPECT_EQ(upDown->getButtons()[0]->getDirection(), CustomizationArrowButton::kUp);
    EXPECT_EQ(upDown->getButtons()[1]->getDirection(), CustomizationArrowButton::kDown);
    const float w = upDown->getButtons()[0]->getContentSize().width;
    // The two arrows stand side by side around the group's origin: with a width of 40 their
    // centres are at -20 and 20.
    EXPECT_FLOAT_EQ(upDown->getButtons()[0]->getPositionX(), -w / 2);
    EXPECT_FLOAT_EQ(upDown->getButtons()[1]->getPositionX(), w / 2);
    // A direction outside the known ones makes a button that moves nothing.
    EXPECT_FLOAT_EQ(CustomizationArrowButton::create(9)->getStep().x, 0.0f);
    EXPECT_FLOAT_EQ(CustomizationArrowButton::create(9)->getStep().y, 0.0f);

    // On the mirror: the head has no bounds and no arrows; the hair's, held up, stop at its bound of 6.
    CustomizationScreen* screen = showMirror();
    EXPECT_TRUE(screen->getArrows()->getButtons().empty());
    tapTabOf(screen, 1);
    CustomizationArrowButtonsGroup* arrows = screen->getArrows();
    ASSERT_EQ(arrows->getButtons().size(), 4u);
    CustomizationArrowButton* up = arrows->getButtons()[0];
    const float hairY = category(1)->currentY;
    // Taken before the press shrinks the arrow, and used again for the release.
    const CCPoint2D hairAt = up->localToWorld(CCPoint2D(0, 0));
    touchBegin(0, hairAt.x, hairAt.y);
    // The press itself moves the hair by one point, before any frame has run; each frame held then
    // adds another.
    EXPECT_FLOAT_EQ(category(1)->currentY, hairY + 1);
    EXPECT_FLOAT_EQ(up->getScale(), 0.8f);
    frame();
    EXPECT_FLOAT_EQ(category(1)->currentY, hairY + 2);
    // Ten more frames would carry the hair well past its range, so it must stop at 6 above the
    // base.
    frames(10);
    EXPECT_FLOAT_EQ(category(1)->currentY, category(1)->baseY + 6);
    touchEnd(0, hairAt.x, hairAt.y);
    EXPECT_FLOAT_EQ(up->getScale(), 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(category(1)->currentY, category(1)->baseY + 6);
}

TEST_F(WardrobeTest, SelectingABoughtCellOwnsItsVariantsAndColoursAndSavesOnce)
{
    // All four start unbought and unseen, so what is owned afterwards comes from this one
    // selection.
    for (int id : {101, 102, 103, 104}) {
        item(id)->setOwned(0);
        item(id)->setViewed(false);
    }
    screen_test::EventCounter saves({kEventRequestSave});
    CustomizationItemCell* cell = CustomizationItemCell::create(item(102), nullptr);
    ASSERT_NE(cell, nullptr);
    // The cell has no parent to hold it, so the test keeps its own reference until the release
    // below.
    cell->retain();
    ASSERT_NE(cell->getPricePlate(), nullptr);
    ASSERT_NE(cell->getNewMarker(), nullptr);
    // The same point is tried before and after buying. While there is a price only the plate
    // answers; once the item is owned the wider cell does.
    EXPECT_FALSE(cell->hitsButton(CCPoint2D(70, 40)));
    EXPECT_TRUE(cell->hitsButton(cell->getPricePlate()->getPosition()));
    // Selecting 102 also gives 101, the other colour of its group, and 104, its version for
    // another head. Item 103 is related only through 101, so it stays unbought.
    EXPECT_TRUE(cell->select());
    // Its colour group (101) and its versions for other heads (104) come with it.
    for (int id : {101, 102, 104}) {
        EXPECT_EQ(item(id)->owned, 1) << id;
        EXPECT_TRUE(item(id)->viewed) << id;
    }
    EXPECT_EQ(item(103)->owned, 0) << "another colour's version for the second head";
    EXPECT_EQ(saves.counts[kEventRequestSave], 1);
    EXPECT_EQ(cell->getPricePlate(), nullptr);
    EXPECT_TRUE(cell->getCheckMark()->isVisible());
    EXPECT_TRUE(cell->hitsButton(CCPoint2D(70, 40)));
    // A selected cell refuses a second selection, and the save count must stay where it was.
    EXPECT_FALSE(cell->select());
    EXPECT_EQ(saves.counts[kEventRequestSave], 1);
    cell->release();

    // A cell that goes marks its item seen.
    item(602)->setViewed(false);
    CustomizationItemCell* glasses = CustomizationItemCell::create(item(602), nullptr);
    // The two calls cancel out, so the last reference is the pool's. The cell goes when the next
    // frame drains the pool, and its going sets the mark.
    glasses->retain();
    glasses->release();
    EXPECT_FALSE(item(602)->viewed) << "still in the autorelease pool";
    frame();
    EXPECT_TRUE(item(602)->viewed);
}

// ---- mirror ----

TEST_F(WardrobeTest, TheMirrorShowsTabsByOrderTheShelfInTheFloorsTintAndTheWornItemSelected)
{
    CustomizationScreen* screen = showMirror();
    ASSERT_EQ(screen->getCategoryTabs().size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(screen->getCategoryTabs()[i]->getCategory()->id, static_cast<int>(i));
    EXPECT_TRUE(screen->getCategoryTabs()[0]->isSelected());
    EXPECT_EQ(screen->getCurrentCategory(), 0);
    OfficeFurnitureSlot* floor = ProfileManager::getInstance()->getOfficeCategory(0);
    ASSERT_NE(floor, nullptr);
    // The floor may have no piece, and then the shelf must be hidden. The exact tint is checked
    // for pieces 0 and 1; for another piece only the visibility is.
    if (const SingleFurnitureItemDescription* piece = floor->currentItem()) {
        EXPECT_TRUE(screen->getShelf()->isVisible());
        const CCColorRGB8 c = screen->getShelf()->getColor();
        EXPECT_EQ(c.r, piece->id == 1 ? 127 : piece->id == 0 ? 121 : c.r) << piece->id;
    } else {
        EXPECT_FALSE(screen->getShelf()->isVisible());
    }
    // The screen opens on the heads, and the selection must already be on the one being worn.
    EXPECT_EQ(screen->getItemsTable()->getSelectedItemId(), 1);
    ASSERT_NE(screen->getItemsTable()->getSelectedCell(), nullptr);
    EXPECT_EQ(screen->getItemsTable()->getSelectedCell()->getItem(), item(1));
    EXPECT_EQ(screen->getNameBox()->getMaxLength(), 15);

    // The hair comes in two colours: two tabs, in colour order; a colour tab keeps the scroll, a tab resets it.
    tapTabOf(screen, 1);
    EXPECT_EQ(screen->getCurrentCategory(), 1);
    ASSERT_EQ(screen->getColourTabs().size(), 2u);
    EXPECT_EQ(screen->getColourTabs()[0]->getItem(), item(101));
    EXPECT_TRUE(screen->getColourTabs()[0]->isSelected());
    CCModTableView* view = screen->getItemsTable()->getTable();
    // The resting offset. The extra 20 points make a kept scroll and a reset one tell apart.
    const float initial = view->getContentOffset().y;
    view->setContentOffset(CCPoint2D(0, initial + 20), false);
    CustomizationColorTab* black = screen->getColourTabs()[1];
    tapIn(black, CCPoint2D(0, 0));
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 1), item(102));
    EXPECT_FLOAT_EQ(screen->getItemsTable()->getTable()->getContentOffset().y, initial + 20);
    // The table has an order of its own: filterItems() lists 13 before 102 in the catalogue test.
    EXPECT_EQ(ids(screen->getItemsTable()->getItems()), (std::vector<int>{102, 13}));
    tapTabOf(screen, 2);
    EXPECT_FLOAT_EQ(screen->getItemsTable()->getTable()->getContentOffset().y, initial);

    // The tutorial's dimming goes after its delay.
    screen->addChild(CCNode::create(), 29, 7999);
    screen->removeTutorialNodesAfter(0.5f, 3);
    // The two runs bracket the delay: after 5 frames the node must still be there, and after 20 in
    // all it must be gone.
    frames(5);
    EXPECT_NE(screen->findChildByTag(7999), nullptr);
    frames(15);
    EXPECT_EQ(screen->findChildByTag(7999), nullptr);
}

TEST_F(WardrobeTest, BuyingWithExactlyTheCandiesPaysAndSelectsWithoutTheButtonSound)
{
    AchievementsPaused paused;
    // Exactly the price of body 703, so the purchase must go through and leave 0. The next test
    // has 9 and must be turned down.
    profile->setInt(ProfileValueSugar, 10);
    CustomizationScreen* screen = showMirror();
    tapTabOf(screen, 7);
    // Both the counter and the cleared sounds come after the tab was opened, so they hold what the
    // purchase causes and nothing from the tab.
    screen_test::EventCounter events({kAchievementBuyDetectivePart, kEventCustomizationCategoryCheck});
    sounds.clear();
    const CCPoint2D plate = cellPoint(screen, 703, true);
    tap(plate.x, plate.y);
    frame();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0);
    EXPECT_EQ(item(703)->owned, 1);
    EXPECT_EQ(DetectiveBody::previewPartOf(profile, 7), item(703));
    EXPECT_EQ(events.counts[kAchievementBuyDetectivePart], 1);
    EXPECT_EQ(events.counts[kEventCustomizationCategoryCheck], 1);
    EXPECT_EQ(recordsOfType(10), 1);
    EXPECT_EQ(countSound(63), 0);
    EXPECT_EQ(screen->getItemsTable()->getSelectedItemId(), 703);

    // Touching the worn item again does nothing.
    sounds.clear();
    // The item is owned and worn now, so the tap goes to the cell's centre and must not even play
    // the button sound.
    const CCPoint2D again = cellPoint(screen, 703, false);
    tap(again.x, again.y);
    frame();
    EXPECT_EQ(countSound(63), 0);
}

TEST_F(WardrobeTest, OneCandyShortOnlyOffersThePurchase)
{
    // One less than the price: no candy is taken, the item is neither owned nor put on, and a
    // popup opens in place of the purchase.
    profile->setInt(ProfileValueSugar, 9);
    CustomizationScreen* screen = showMirror();
    tapTabOf(screen, 7);
    const CCPoint2D plate = cellPoint(screen, 703, true);
    tap(plate.x, plate.y);
    frame();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 9);
    EXPECT_EQ(item(703)->owned, 0);
    EXPECT_NE(DetectiveBody::previewPartOf(profile, 7), item(703));
    EXPECT_NE(screen->getCurrentPopup(), nullptr);
    EXPECT_EQ(recordsOfType(10), 0);
}

TEST_F(WardrobeTest, AnEmptyNameIsRefusedWithTheAlertAndAGoodOneIsKept)
{
    CustomizationScreen* screen = showMirror();
    extension::CCEditBox* box = screen->getNameBox();
    // An empty box must bring up the alert and leave the profile's name as it was.
    box->setText("");
    screen->returnPressed(box);
    ASSERT_EQ(shownMessageBoxes().size(), 1u);
    EXPECT_EQ(shownMessageBoxes()[0].title, StringDatabase::getInstance()->getText("P_SHORTNAME_HEADER"));
    EXPECT_EQ(profile->getString(ProfileValueName), "Sam");

    box->setText("Ann");
    // The edit box's callbacks are called by hand in the order typing gives them: first the
    // change, then the return that keeps the name.
    screen->textChanged(box, "Ann");
    screen->returnPressed(box);
    EXPECT_EQ(profile->getString(ProfileValueName), "Ann");
    EXPECT_STREQ(screen->getNameLabel()->getString(), "Ann");
    // This is also the longest name the box takes, so the smaller font covers the widest case by
    // count.
    screen->textChanged(box, "ABCDEFGHIJKLMNO");  // 15 bytes: the smaller size
    EXPECT_FLOAT_EQ(screen->getNameLabel()->getFontSize(), 30.0f);
}

TEST_F(WardrobeTest, LeavingSendsSetCosmeticOnlyForChangesAndAlwaysSaves)
{
    // Made before the first visit and kept over both, so the save count goes to 1 and then 2.
    screen_test::EventCounter saves({kEventRequestSave});
    CustomizationScreen* screen = showMirror();
    screen->goBack();
    EXPECT_EQ(recordsOfType(16), 0);
    EXPECT_EQ(saves.counts[kEventRequestSave], 1);
    // Lets the first leaving finish before another mirror is shown.
    frames(2);

    screen = showMirror();
    screen->selectItem(item(602));
    screen->goBack();
    EXPECT_EQ(recordsOfType(16), 1);
    EXPECT_EQ(saves.counts[kEventRequestSave], 2);
    // Leaving turns the previewed glasses into the active part; until then a choice lives in the
    // preview.
    EXPECT_EQ(DetectiveBody::activePartOf(profile, 6), item(602));
}

// ---- profile creation ----

TEST_F(WardrobeTest, ANamelessProfilesMirrorOpensTheProfileCreation)
{
    profile->noName = true;
    Office* office = Office::create(Office::kModePlain, nullptr, false);
    show(office);
    // For a profile without a name the office puts up the creation popup instead of going to the
    // mirror, and the popup's cards fill in the missing name and body.
    office->openCustomisation();
    ASSERT_NE(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(office->getCurrentPopup()->getPopupType(), 15);
    EXPECT_EQ(profile->getString(ProfileValueName), "Sam") << "the cards give the profile its name back";
    EXPECT_EQ(DetectiveBody::activePartOf(profile, 7), item(701)) << "and the man's body";
    EXPECT_EQ(DetectiveBody::lastLayoutGender(), 1);
}

TEST_F(WardrobeTest, StartUntouchedMakesAManNamedByTheDefaultAndOpensTheMirror)
{
    // Undoes the skip from SetUp, because the start button must be able to show tutorial step 1.
    TutorialManager::sharedManager()->setForcedSkip(false);
    TutorialManager::sharedManager()->reset();
    profile->noName = true;
    screen_test::TestScreen* owner = show(screen_test::TestScreen::create());
    StartGamePopup* popup = StartGamePopup::create(owner, 0);
    ASSERT_NE(popup, nullptr);
    owner->addChild(popup, 20);
    screen_test::EventCounter saves({kEventRequestSave});
    popup->onStartButton(nullptr);
    // The switch to the mirror waits for the next frame, so the popup can still be pressed. The
    // repeat must not save or report again.
    popup->onStartButton(nullptr);  // a second tap before the switch
    EXPECT_EQ(saves.counts[kEventRequestSave], 1);
    EXPECT_EQ(recordsOfType(25), 1);
    // The record is read from the back of the log, which needs at least one entry.
    ASSERT_FALSE(sentRecords().empty());
    EXPECT_EQ(sentRecords().back().parameters.at(0).second, "m");
    EXPECT_EQ(profile->getString(ProfileValueName), StringDatabase::getInstance()->getText("DEFAULT_NAME_M"));
    EXPECT_EQ(profile->getInt(ProfileValueSexID), 1);
    EXPECT_FALSE(profile->noName);
    EXPECT_EQ(TutorialManager::sharedManager()->stepStatus(1), 1);
    // The new scene takes over in this frame; before it the running scene would still be the
    // owner.
    frame();
    auto* mirror = dynamic_cast<CustomizationScreen*>(OfficeScene::getRunning());
    ASSERT_NE(mirror, nullptr);
    // In the colour of the office's walls, white without a paint.
    const CCColorRGB8 walls = Office::paintColour();
    EXPECT_EQ(mirror->getBackground()->getColor().r, walls.r);
    EXPECT_EQ(mirror->getBackground()->getColor().b, walls.b);
}

TEST_F(WardrobeTest, TheWomansCardGivesHerDefaultNameAndATypedNameSurvivesACardChange)
{
    screen_test::TestScreen* owner = show(screen_test::TestScreen::create());
    StartGamePopup* popup = StartGamePopup::create(owner, 0);
    owner->addChild(popup, 20);
    popup->chooseFemale(nullptr);
    EXPECT_EQ(std::string(popup->getNameBox()->getPlaceholder()), StringDatabase::getInstance()->getText("DEFAULT_NAME_F"));
    EXPECT_EQ(countSound(63), 1);
    // The mark must have moved over to the woman's card, on the right of this x.
    EXPECT_EQ(popup->getCheckMark()->getPosition().x > 215.0f, true);

    StartGamePopup* typed = StartGamePopup::create(owner, 0);
    owner->addChild(typed, 21);
    typed->getNameBox()->setText("Ann");
    // Setting the text does not by itself tell the popup that a name was typed; this callback
    // does. From then on the woman's card changes the sex but leaves the placeholder at the man's
    // default name.
    typed->editingEnded(typed->getNameBox());
    typed->chooseFemale(nullptr);
    EXPECT_EQ(std::string(typed->getNameBox()->getPlaceholder()), StringDatabase::getInstance()->getText("DEFAULT_NAME_M"));
    typed->onStartButton(nullptr);
    EXPECT_EQ(profile->getString(ProfileValueName), "Ann");
    EXPECT_EQ(profile->getInt(ProfileValueSexID), 2);
    EXPECT_EQ(DetectiveBody::activePartOf(profile, 7), item(702));
    EXPECT_EQ(sentRecords().back().parameters.at(0).second, "f");
    // Lets the scene switch asked for by the start button happen inside the test, before TearDown.
    frame();
}

TEST_F(WardrobeTest, TheNameFieldTakesFifteenCharactersOrElevenInChinese)
{
    screen_test::TestScreen* owner = show(screen_test::TestScreen::create());
    // Types through the host's text field one character at a time, as a keyboard would, so the
    // field's length limit applies to each insertion. It returns what the box kept.
    auto typeInto = [](StartGamePopup* popup, const std::string& text) {
        auto* impl = static_cast<extension::CCEditBoxImplHost*>(popup->getNameBox()->getImpl());
        popup->getNameBox()->openKeyboard(nullptr, 0);
        for (size_t i = 0; i < text.size();) {
            // A lead byte with its top three bits set begins a three-byte character here; the
            // plain letters take one byte. A character must go in whole, or the field would get
            // broken UTF-8.
            const size_t n = (static_cast<unsigned char>(text[i]) & 0xE0) == 0xE0 ? 3 : 1;
            impl->textField()->insertText(text.substr(i, n));
            i += n;
        }
        return std::string(popup->getNameBox()->getText());
    };
    StartGamePopup* popup = StartGamePopup::create(owner, 0);
    owner->addChild(popup, 20);
    EXPECT_EQ(typeInto(popup, "ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
    owner->removeChild(popup, true);

    // Set before the popup is created, so that its name field is built for this language.
    StringDatabase::getInstance()->setLanguage(3, false);
    StartGamePopup* chinese = StartGamePopup::create(owner, 0);
    owner->addChild(chinese, 20);
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "侦";
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "侦";
    // The limit counts characters, not bytes: the eleven kept take 33 bytes, more than the fifteen
    // letters allowed above.
    EXPECT_EQ(typeInto(chinese, wide), eleven);
    // The database is shared, so later tests would otherwise run in this language.
    StringDatabase::getInstance()->setLanguage(0, false);
}

TEST_F(WardrobeTest, TheDetectivesPortraitShowsTheFigureAtItsScale)
{
    GameCharacter* portrait = GameCharacter::createDetective("ramka_01.png");
    ASSERT_NE(portrait, nullptr);
    auto* body = dynamic_cast<DetectiveBody*>(portrait->getBody());
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getScale(), 0.642f);
    // One layer for each of the nine categories that the mirror shows as tabs.
    EXPECT_EQ(body->getLayers().size(), 9u);
}

} // namespace
