// The next-piece bubble: its layout with and without a side picture, the wildcard mark, and the counter's pulse.
#include "BoardFixture.h"

#include "game/shop/NextPuzzlePopup.h"
#include "engine/core/CCActionManager.h"
#include "game/ui/Counter.h"

using namespace board_test;

namespace {

class NextPuzzlePopupTest : public BoardTest {
protected:
    // Makes a popup on the scene without building a board. It also replaces boardCase, so
    // definitions have to be looked up after this call and not kept from an earlier one.
    NextPuzzlePopup* makePopup(bool side)
    {
        boardCase = makeBoardCase(2);
        NextPuzzlePopup* popup = side ? NextPuzzlePopup::createWithSidePicture("resource_tooltip_info_01.png",
                                                                               engine::CCSprite::createFromFrameName("puzzle_ico_gui_001.png"), 0)
                                      : NextPuzzlePopup::create("resource_tooltip.png");
        scene->addChild(popup);
        return popup;
    }
};

TEST_F(NextPuzzlePopupTest, ShowNextPlacesIconAndCounterBySideMode)
{
    for (bool side : {false, true}) {
        NextPuzzlePopup* popup = makePopup(side);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->hasSidePicture(), side);
        popup->showNext(4, boardCase->findPuzzleDefinition(3));
        const engine::CCSize2D size = popup->getContentSize();
        ASSERT_NE(popup->getIcon(), nullptr);
        // With a side picture, the icon moves to the right half at 0.75 of the width and the
        // picture takes the left half at 0.25. Without one, the icon is centred and sits a little
        // higher.
        EXPECT_FLOAT_EQ(popup->getIcon()->getPosition().x, (side ? 0.75f : 0.5f) * size.width);
        EXPECT_FLOAT_EQ(popup->getIcon()->getPosition().y, (side ? 0.55f : 0.64f) * size.height);
        EXPECT_FLOAT_EQ(popup->getIcon()->getScale(), 0.7f);
        EXPECT_EQ(popup->getCounter()->value, 4);
        EXPECT_EQ(popup->getShownCount(), 4);
        if (side) {
            EXPECT_FLOAT_EQ(popup->getSidePicture()->getPosition().x, 0.25f * size.width);
        }
        // Filling again replaces the icon and the counter.
        const size_t children = popup->childCount();
        popup->showNext(2, boardCase->findPuzzleDefinition(6));
        // Kind 6 is a wildcard and has one mark more than kind 3. Had the old icon or counter
        // stayed behind, the difference would be larger than 1.
        EXPECT_EQ(popup->childCount(), children + 1);  // the wildcard's mark
        popup->removeFromParent(true);
    }
}

TEST_F(NextPuzzlePopupTest, UpdateCountPulsesOnlyOnAVisibleChange)
{
    NextPuzzlePopup* popup = makePopup(false);
    popup->showNext(5, boardCase->findPuzzleDefinition(1));
    // The count is already 5, so nothing changes on screen and no pulse starts.
    popup->updateCount(5);
    EXPECT_EQ(popup->findActionByTag(NextPuzzlePopup::kPulseTag), nullptr);

    popup->updateCount(4);
    engine::CCAction* first = popup->findActionByTag(NextPuzzlePopup::kPulseTag);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(popup->getCounter()->value, 4);
    // This change comes while the first pulse is still running. One action on the popup means the
    // pulse was replaced, not stacked.
    popup->updateCount(3);
    EXPECT_EQ(popup->getActionManager()->numberOfRunningActionsInTarget(popup), 1u);

    // Lets the running pulse finish; otherwise the search by tag below would still find it.
    frame();
    frameAfterMicros(1000000);
    frame();
    popup->setCounterVisible(false);
    // While the counter is hidden, an update is dropped and not saved up: the value stays 3, even
    // after the counter is shown again.
    popup->updateCount(2);
    EXPECT_EQ(popup->findActionByTag(NextPuzzlePopup::kPulseTag), nullptr);
    EXPECT_EQ(popup->getCounter()->value, 3);
    popup->setCounterVisible(true);
    EXPECT_TRUE(popup->getCounter()->isVisible());
    EXPECT_EQ(popup->getCounter()->value, 3);
    // The same 2 that was ignored before now counts as a change from 3 and pulses.
    popup->updateCount(2);
    EXPECT_NE(popup->findActionByTag(NextPuzzlePopup::kPulseTag), nullptr);
}

} // namespace
