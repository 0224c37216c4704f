/*
 * Shows one delivered item and carries out its delivery on closing. init() lays the frame out and
 * switches touches on; a tap that ends on the frame and, for the newspaper pile, the end of the
 * countdown both lead to close() and from there to onClosed(). That is where the order is removed,
 * the piece marked and the owner told. The closed flag is what ties these ways together, so the
 * delivery is booked a single time.
 */
#include "game/office/ItemDeliveredPopup.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficePieceIcon.h"
#include "game/office/Office.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

#include <algorithm>

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
constexpr int kNewspaperPileSlot = 3;
constexpr float kIconSide = 69.0f;

} // namespace

ItemDeliveredPopup* ItemDeliveredPopup::create(OfficeScene* owner, IBuyableObject* item)
{
    // onClosed() uses the item without checking it, so a popup must not exist without one.
    if (!item)
        return nullptr;
    auto* popup = new ItemDeliveredPopup(owner, item);
    return finishCreate(popup, popup->init());
}

bool ItemDeliveredPopup::isNewspaperPile() const
{
    // The cast gives null for an item that is no furniture description, and such an item is never
    // the pile.
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    return piece && piece->slotType() == kNewspaperPileSlot;
}

bool ItemDeliveredPopup::init()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Centred in the height that the top bar leaves free: a window 768 high with a bar of 68 puts
    // the frame's y at 350.
    buildFrame("DELIVER_H2", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 430, 400);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    const CCPoint2D centre(size.width / 2, size.height / 2);
    if (DetLocalizedLabelTTF* arrived = DetLocalizedLabelTTF::createWithDimensions(
            "DELIVER_ARRIVED", getTypewriterFontName(), CCSize2D(size.width * 0.8f, 0), CCLabelTTF::kAlignCenter,
            20)) {
        arrived->setColor(kBrown);
        // In a frame 400 high this is 200 + 111 - 10, about 301, so the text stands well above the
        // truck.
        arrived->setPosition(CCPoint2D(centre.x, centre.y + size.height / 3.6f - 10));
        frame_->addChild(arrived, 1);
    }
    DetSprite* truck = DetSprite::createFromFrameName("shop_truck_big_icon.png");
    if (truck) {
        truck->setPosition(CCPoint2D(centre.x, centre.y - 5));
        frame_->addChild(truck, 1);
    }
    // The item's picture, when its sheet is loaded (the office's sheets come with the office).
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    // The icon is placed relative to the truck, so without a truck there is no icon either.
    if (truck && piece && CCSpriteFrameCache::instance()->getFrame(piece->image))
        if (DetSprite* icon = DetSprite::createFromFrameName(piece->image)) {
            fitOfficePieceIcon(icon, kIconSide);
            const CCSize2D truckSize = truck->getContentSize();
            // A little left of and above the truck's centre: for a truck 210 wide and 100 high, 30
            // to the left and 10 up.
            icon->setPosition(CCPoint2D(truck->getPositionX() + truckSize.width / -7,
                                        truck->getPositionY() + truckSize.height / 10));
            frame_->addChild(icon, 2);
        }
    if (CCNode* tap = createTapToContinueLabel()) {
        tapLabel = tap;
        tap->setPosition(CCPoint2D(centre.x, 27 + tap->getContentSize().height / 2));
        frame_->addChild(tap, 1);
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

CCRect2D ItemDeliveredPopup::getFrameRect()
{
    if (!tapLabel || !frame_)
        return CCRect2D();
    // The box is in the coordinates of the frame's parent; only its origin is converted, the size
    // is kept as it is.
    CCRect2D box = frame_->getBoundingBox();
    if (frame_->getParent())
        box.origin = frame_->getParent()->localToWorld(box.origin);
    return box;
}

void ItemDeliveredPopup::touchEnded(CCTouch* touch, CCEvent*)
{
    // A touch that ends beside the frame leaves the popup open, and a closed popup plays no second
    // sound.
    if (closed || !frame_ || !frame_->containsTouch(touch))
        return;
    AudioManager::getInstance()->playEffect(kButtonSound);
    close();
}

void ItemDeliveredPopup::close()
{
    // Touches go off first, so no further tap comes in while the delivery is being booked.
    // onClosed() ignores its node, hence the null.
    setTouchEnabled(false);
    onClosed(nullptr);
}

void ItemDeliveredPopup::onCountdownEnded()
{
    // Other items stay up until the player taps them.
    if (isNewspaperPile())
        close();
}

void ItemDeliveredPopup::onOpened(CCNode*)
{
    advanceOfficeTutorialForDelivery(item, owner_);
}

void ItemDeliveredPopup::onClosed(CCNode*)
{
    // Once: the countdown's end and a tap may both ask.
    if (closed)
        return;
    // Set before the calls below, so that a close() reached again through one of them stops at the
    // check above.
    closed = true;
    if (item->needsDelivery()) {
        auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
        FurnitureDeliveryManager::sharedManager()->removeOrder(piece);
        if (isNewspaperPile())
            NewspaperManager::sharedManager()->onNewspaperArrived();
        // Null for a missing owner or another kind of scene; only an Office has its tutorial moved
        // on here.
        if (auto* office = dynamic_cast<Office*>(owner_))
            office->advanceTutorial();
        if (piece) {
            piece->delivered = true;
            piece->unlockLinkedItems();
        }
        if (isNewspaperPile())
            setVisible(false);
    }
    // Last, so the owner finds the delivery already booked.
    if (owner_)
        owner_->onPopupClosed(this);
}
