/*
 * Shows one promotional offer against one or two regular ones and starts its purchase. The mode
 * picks a table row that fixes the offers, title, frame height and printed discount; initWith
 * builds the frame first and then hangs the rows, tab, saving line, button and close item on it.
 * Buying goes through the popup's own touch handler, closing through a menu item. The flags
 * bought_ and closing_ are shared by both paths, so whichever starts first shuts out the other.
 */
#include "game/shop/InAppPromoPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/InAppFrame.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

constexpr int kButtonSound = 63;
const CCColorRGB8 kBrown{83, 61, 30};
const CCColorRGB8 kSavingRed{167, 23, 25};
const CCColorRGB8 kWhite{255, 255, 255};
const CCColorRGB8 kTabShadow{106, 34, 0};
const CCColorRGB8 kButtonShadow{109, 69, 0};

// One promotion: the offer sold, what it is compared with and how the frame is dressed.
struct PromoMode {
    int kind;
    int against;      // the regular offer shown against it
    bool twice;       // that offer in both rows
    int secondAgainst; // a second regular offer (-1: none)
    const char* title;
    // Frames with two rows are 530 high, the others 400. The layout shifts parts by half of what
    // exceeds 400.
    float height;
    // The percentage as printed on the tab. It is not worked out from the store prices, so it has
    // to be kept in step with them by hand.
    int discount;
};

// Modes count from 1 while the table counts from 0: mode 5 reads the fifth row, offer 21 set
// against offers 4 and 5. A mode outside 1 to 7 gives null, which makes initWith fail.
const PromoMode* modeOf(int mode)
{
    static const PromoMode modes[] = {
        {17, 3, false, -1, "PROMO_ONE_TIME_OFFER", 400.0f, 25}, {18, 2, false, -1, "PROMO_ONE_TIME_OFFER", 400.0f, 25},
        {19, 1, false, -1, "PROMO_ONE_TIME_OFFER", 400.0f, 25}, {20, 1, true, -1, "PROMO_LAST_OFFER", 530.0f, 50},
        {21, 4, false, 5, "PROMO_ONE_TIME_OFFER", 530.0f, 20},  {22, 4, false, -1, "PROMO_ONE_TIME_OFFER", 400.0f, 30},
        {23, 5, false, -1, "PROMO_ONE_TIME_OFFER", 400.0f, 50},
    };
    return mode >= 1 && mode <= 7 ? &modes[mode - 1] : nullptr;
}

// Without a string database the key itself is shown, so callers get a text in either case.
std::string localised(const std::string& key)
{
    StringDatabase* strings = StringDatabase::getInstance();
    return strings ? strings->getText(key) : key;
}

RVKLabelTTF* label(const std::string& text, const char* font, float size, const CCColorRGB8& colour)
{
    RVKLabelTTF* l = RVKLabelTTF::createCentered(text.c_str(), font, size);
    if (l)
        l->setColor(colour);
    return l;
}

// A missing offer or a negative price counts as 0. An offer's storePrice starts at -1, and that
// value must not leak into the saving's sum.
float priceOf(int kind)
{
    InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind);
    return offer ? std::max(offer->storePrice, 0.0f) : 0.0f;
}

} // namespace

InAppPromoPopup* InAppPromoPopup::create(OfficeScene* owner, int mode)
{
    auto* popup = new InAppPromoPopup(owner);
    return finishCreate(popup, popup->initWith(mode));
}

// Turns a window point into the frame's own coordinates by subtracting the frame's lower left
// corner, taking its position as its centre. For a frame of 486 by 400 centred at (512, 384) the
// corner is (269, 184), so (512, 434) becomes (243, 250). It needs frame_, and does not allow for
// a scaled frame.
CCPoint2D InAppPromoPopup::toFrame(const CCPoint2D& p) const
{
    const CCSize2D size = frame_->getContentSize();
    const CCPoint2D centre = frame_->getPosition();
    return CCPoint2D(p.x - (centre.x - size.width / 2), p.y - (centre.y - size.height / 2));
}

bool InAppPromoPopup::initWith(int mode)
{
    if (!CCLayer::init())
        return false;
    // The mode and the promotional offer are checked before any node is made. Later code relies on
    // promoOffer_ being set, as it is read again for the button's price and the purchase.
    const PromoMode* m = modeOf(mode);
    if (!m)
        return false;
    ProfileManager* manager = ProfileManager::getInstance();
    promoOffer_ = manager->getInAppProduct(m->kind);
    if (!promoOffer_)
        return false;
    mode_ = mode;
    promoKind_ = m->kind;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCPoint2D centre(win.width / 2, win.height / 2);
    const float frameWidth = 486.0f;
    const float frameHeight = m->height;
    buildFrame(m->title, centre, frameWidth, frameHeight);
    if (!frame_)
        return false;

    // An invisible slot that serves as a ruler: the tab, saving line and button are placed from
    // its size and position, so they do not depend on which offer rows could be built.
    referenceSlot_ = DetSprite::createFromFrameName("shop_slot.png");
    referenceSlot_->setPosition(toFrame(CCPoint2D(centre.x, centre.y + 50)));
    referenceSlot_->setVisible(false);
    frame_->addChild(referenceSlot_, 2);
    const CCSize2D slot = referenceSlot_->getContentSize();
    const CCPoint2D ref = referenceSlot_->getPosition();
    const bool bundle = mode == 4 || mode == 5;

    if (bundle) {
        // The two rows sit 75 above and 65 below the place of a single row. Mode 4 shows offer 1
        // twice; mode 5 shows offers 4 and 5. A null offer simply leaves its row out.
        addOfferRow(manager->getInAppProduct(m->against), CCPoint2D(0, 75));
        addOfferRow(manager->getInAppProduct(m->twice ? m->against : m->secondAgainst), CCPoint2D(0, -65));
    } else {
        addOfferRow(manager->getInAppProduct(m->against), CCPoint2D(0, 0));
    }

    // The discount tab over the slot's corner.
    CCSprite* tab = DetSprite::createFromFrameName("promo_tab_discount.png");
    // The last term is 0 in a 400 high frame and 65 in a 530 high one, which lifts the tab along
    // with the upper row.
    tab->setPosition(CCPoint2D(ref.x + slot.width / 2, ref.y + 0.2f * slot.height + (frameHeight - 400) / 2));
    frame_->addChild(tab, 2);
    char off[128];
    std::snprintf(off, sizeof off, "%i%% %s", m->discount, localised("PROMO_OFF").c_str());
    const CCSize2D tabSize = tab->getContentSize();
    // The first pass makes the white text, the second a dark copy 2 units left and down. The copy
    // has the lower z, so it lies behind the text although it is added later.
    for (int shadow = 0; shadow < 2; ++shadow) {
        RVKLabelTTF* text = RVKLabelTTF::create(off, getTypewriterCondensedFontName(), CCSize2D(0.7f * tabSize.width, 0),
                                                CCLabelTTF::kAlignCenter, CCLabelTTF::kAlignTop, 37.0f);
        if (!text)
            continue;
        text->setColor(shadow ? kTabShadow : kWhite);
        text->setRotation(-13.0f);
        text->setPosition(CCPoint2D(tabSize.width / 2 - (shadow ? 2.0f : 0.0f), 0.4f * tabSize.height - (shadow ? 2.0f : 0.0f)));
        tab->addChild(text, shadow ? 1 : 2);
    }

    // What the player saves, in the store's currency.
    float saving = 0.0f;
    // The kinds written here repeat the table rows of modes 4 and 5, so a change there must be
    // made here too. With offer 1 at 1.99 and offer 20 at 1.99, mode 4 saves 2 * 1.99 - 1.99 =
    // 1.99.
    if (mode == 5)
        saving = priceOf(4) + priceOf(5) - priceOf(21);
    else if (mode == 4)
        saving = 2 * priceOf(1) - priceOf(20);
    else
        saving = priceOf(m->against) - priceOf(m->kind);
    savingText_ = localised("PROMO_SAVE") + " " + IOSWrapper::formatPrice(saving);
    RVKLabelTTF* savingLine = label(savingText_, getTypewriterFontName(), 27.0f, kSavingRed);
    // One slot height below the ruler, and another 65 lower in the 530 high frame to clear the
    // second row.
    const CCPoint2D savingAt(ref.x, ref.y - slot.height - (frameHeight - 400) / 2);
    float savingHeight = 0.0f;
    if (savingLine) {
        savingLine->setPosition(savingAt);
        frame_->addChild(savingLine, 5);
        savingHeight = savingLine->getContentSize().height;
    }
    if (bundle)
        if (RVKLabelTTF* bundleLine = label(localised("PROMO_BUNDLE"), getTypewriterFontName(), 27.0f, kSavingRed)) {
            // Stands one line height above the saving line. If that line could not be made,
            // savingHeight is 0 and this text takes its place.
            bundleLine->setPosition(CCPoint2D(savingAt.x, savingAt.y + savingHeight));
            frame_->addChild(bundleLine, 5);
        }

    buyButton_ = DetSprite::createFromFrameName("promo_button.png");
    const CCSize2D button = buyButton_->getContentSize();
    buyButton_->setPosition(CCPoint2D(savingAt.x, savingAt.y - 0.25f * button.height - savingHeight));
    frame_->addChild(buyButton_, 4);
    const std::string buyFor = localised("PROMO_BUY_FOR") + " " + IOSWrapper::formatPrice(promoOffer_->storePrice);
    for (int shadow = 0; shadow < 2; ++shadow)
        if (RVKLabelTTF* text = label(buyFor, getTypewriterCondensedFontName(), 37.0f, shadow ? kButtonShadow : kWhite)) {
            text->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            text->setPosition(CCPoint2D(button.width / 2 - (shadow ? 2.0f : 0.0f), button.height / 2 - (shadow ? 2.0f : 0.0f)));
            buyButton_->addChild(text, shadow ? 1 : 2);
        }

    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPoint2D(0, 0));
    // One below the layer's own priority, so the close item is offered a touch before touchBegan,
    // which claims whatever reaches it.
    menu->setTouchPriority(kMenuPriority);
    frame_->addChild(menu, 10);
    CCMenuItemSprite* closeItem = CCMenuItemSprite::create(
        DetSprite::createFromFrameName("x_button_01.png"), DetSprite::createFromFrameName("x_button_02.png"), this,
        static_cast<CCMenuCallback>(&InAppPromoPopup::onCloseItem));
    if (closeItem) {
        // The close item goes to the frame's top right corner by its nominal size, unless the
        // frame has a piece 3 whose position can be used instead.
        CCPoint2D corner(frameWidth, frameHeight);
        if (CCSprite* piece = frame_->getPiece(3))
            corner = piece->getPosition();
        closeItem->setPosition(CCPoint2D(corner.x - 5.0f, corner.y + 12.0f));
        menu->addChild(closeItem);
    }

    // Written at the end of the build, past the last failure return, so a popup that could not be
    // created leaves the profile as it was.
    if (mode == 4)
        if (PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile())
            p->lastSeenPromo = 8;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Adds one regular offer: the slot is placed first and its icon, texts and struck-out price are
// then positioned from it. The offset is measured from a point 50 above the window's centre. rows_
// counts the offers that were present, not the calls.
void InAppPromoPopup::addOfferRow(InAppPurchaseObject* offer, const CCPoint2D& offset)
{
    if (!offer)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    CCSprite* slot = DetSprite::createFromFrameName("shop_slot.png");
    slot->setPosition(toFrame(CCPoint2D(win.width / 2 + offset.x, win.height / 2 + offset.y + 50)));
    frame_->addChild(slot, 1);
    ++rows_;
    const CCSize2D s = slot->getContentSize();
    const CCPoint2D at = slot->getPosition();
    if (CCNode* icon = offer->createIcon()) {
        const CCSize2D size = icon->getContentSize();
        float scale = 1.0f;
        if (size.width > 0 && size.height > 0)
            scale = std::min({0.9f * s.height / size.width, 0.9f * s.height / size.height, 1.0f});
        icon->setScale(scale);
        icon->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        icon->setPosition(CCPoint2D(at.x - s.width / 2 + 75, at.y));
        frame_->addChild(icon, 2);
    }
    // The left edge and top of the description. For a slot 360 wide the edge lies 20 + 25 = 45
    // left of the slot's centre.
    const CCPoint2D textAt(at.x + s.width / -18 - 25, at.y + s.height / 4.1f);
    if (RVKLabelTTF* description =
            RVKLabelTTF::create(localised(offer->getDescription()).c_str(), getTypewriterFontName(), CCSize2D(243, 0),
                                CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignTop, 16.0f)) {
        description->setColor(kBrown);
        description->setAnchorPoint(CCPoint2D(0, 1));
        description->setPosition(textAt);
        frame_->addChild(description, 2);
    }
    if (RVKLabelTTF* name = label(localised(offer->getName()), getTypewriterCondensedFontName(), 20.0f, kBrown)) {
        name->setAnchorPoint(CCPoint2D(0, 1));
        // Anchored at its top and raised by its own height, so the name's lower edge rests on the
        // description's top.
        name->setPosition(CCPoint2D(textAt.x, textAt.y + name->getContentSize().height));
        frame_->addChild(name, 2);
    }
    const float priceY = at.y - 0.4f * s.height + 15;
    RVKLabelTTF* old = label(localised("PROMO_OLD_PRICE"), getTypewriterFontName(), 24.0f, kBrown);
    // Stays 0 if the old price caption cannot be made; the price then starts 5 units from the
    // text's left edge.
    float oldWidth = 0.0f;
    if (old) {
        old->setAnchorPoint(CCPoint2D(0, 0.5f));
        old->setPosition(CCPoint2D(textAt.x, priceY));
        frame_->addChild(old, 2);
        oldWidth = old->getContentSize().width;
    }
    if (RVKLabelTTF* price = label(IOSWrapper::formatPrice(offer->storePrice), getTypewriterFontName(), 24.0f, kBrown)) {
        price->setAnchorPoint(CCPoint2D(0, 0.5f));
        price->setPosition(CCPoint2D(textAt.x + oldWidth + 5, priceY));
        frame_->addChild(price, 2);
        CCSprite* stroke = DetSprite::createFromFrameName("promo_price_stroke.png");
        const CCSize2D strokeSize = stroke->getContentSize();
        const CCSize2D priceSize = price->getContentSize();
        if (strokeSize.width > 0)
            stroke->setScaleX(1.1f * priceSize.width / strokeSize.width);
        stroke->setScaleY(1.1f);
        // The price is anchored at its left edge, so half its width is added to centre the stroke
        // on it.
        stroke->setPosition(CCPoint2D(price->getPositionX() + priceSize.width / 2, priceY));
        frame_->addChild(stroke, 3);
    }
}

// Returns true on a miss as well, so the popup claims touches that fall beside the button. The
// purchase starts on the press, without waiting for the release.
bool InAppPromoPopup::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!touch || !buyButton_ || bought_ || closing_)
        return true;
    // The button is a child of the frame and its bounding box is in frame coordinates, so the
    // touch is converted to those first.
    const CCPoint2D p = frame_->worldToLocal(touch->getLocation());
    if (buyButton_->getBoundingBox().containsPoint(p))
        buy();
    return true;
}

void InAppPromoPopup::buy()
{
    if (bought_)
        return;
    // Set before anything else and not reset in this class: further touches and the close item are
    // ignored from here on.
    bought_ = true;
    if (promoKind_ >= 17 && promoKind_ <= 23 && owner_) {
        if (InAppFrame* frame = InAppFrame::create(owner_, InAppFrameConnecting, "")) {
            // The status frame takes over at this popup's z order before the store is called, and
            // is then handed to the store call along with the product.
            owner_->showAsCurrentPopup(frame, getZOrder());
            IOSWrapper::buyProduct(promoOffer_->productId.c_str(), frame);
        }
    }
    AudioManager::getInstance()->playEffect(kButtonSound);
    setVisible(false);
    setTouchEnabled(false);
}

void InAppPromoPopup::onCloseItem(CCObject*)
{
    if (closing_ || bought_)
        return;
    // Blocks a second press and also a purchase begun while the popup is closing.
    closing_ = true;
    AudioManager::getInstance()->playEffect(kButtonSound);
    // The base class is named on purpose: this class overrides close() to do nothing, so a plain
    // close() would leave the popup open.
    StandardOfficePopup::close();
    setTouchEnabled(false);
}
