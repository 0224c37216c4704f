/*
 * Sells extra moves on the puzzle board, or extra time in the room search, for candies, and
 * supplies a card frame and label cards that other popups can use. init settles amount and price
 * first, since the price image prints the price and onBuy charges the same field. A tap leads to
 * onBuy, which charges the profile and then reports the amount to the scene, or to onDecline; both
 * end in close. Both handlers test the closing flag, which close hands to the owner's closing
 * step.
 */
#include "game/ui/BuyMoreMovesPopup.h"

#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/ui/DetSprite.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

constexpr const char* kCardImage = "kartka_musicfx_001.png";
constexpr const char* kCandyIcon = "candy_ico_medium.png";
const CCColorRGB8 kTextColour{95, 86, 71};
constexpr float kGap = 5.0f;

// The note with its content centred, sized as the note.
CCNode* createCardImage(CCNode* content)
{
    CCNode* image = CCNode::create();
    DetSprite* note = DetSprite::createFromFrameName(kCardImage);
    const CCSize2D size = note->getContentSize();
    // A bare node has no size of its own, so it takes the note's; otherwise a card would give the
    // layout nothing to measure.
    image->setContentSize(size);
    note->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    image->addChild(note);
    if (content) {
        content->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        image->addChild(content, 1);
    }
    return image;
}

} // namespace

BuyMoreMovesPopup::BuyMoreMovesPopup(MinigameScene* owner) : StandardOfficePopup(owner), scene(owner) {}

BuyMoreMovesPopup* BuyMoreMovesPopup::create(MinigameScene* owner, int offerNumber)
{
    // The owner is checked before anything is allocated, so a refusal leaves nothing to release.
    if (!owner || (owner->getMinigameType() != MinigameTypeBoard && owner->getMinigameType() != MinigameTypeRoom))
        return nullptr;
    auto* popup = new BuyMoreMovesPopup(owner);
    return finishCreate(popup, popup->init(offerNumber));
}

CCMenuItemSprite* BuyMoreMovesPopup::createLabelCard(const char* key, const CCColorRGB8& colour, CCObject* target,
                                                     CCMenuCallback callback)
{
    // A node can hang under one parent only, so the normal and the pressed image each get their
    // own note and label.
    CCNode* images[2] = {};
    for (int i = 0; i < 2; ++i) {
        DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(key, getRegularFontName(), 20.0f);
        if (label) {
            label->setColor(colour);
            label->setScale(i == 0 ? 1.0f : 0.8f);
        }
        images[i] = createCardImage(label);
    }
    return CCMenuItemSprite::create(images[0], images[1], target, callback);
}

CCMenu* BuyMoreMovesPopup::buildCardFrame(StandardOfficePopup* popup, const char* titleKey, const char* bodyKey)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The frame is centred in the space under the top bar: with a window 768 high and a bar of 68,
    // its middle is at 350.
    popup->buildFrame(titleKey, CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 460.0f,
                      300.0f);
    PopupBackgroundNode* frame = popup->getFrame();
    // A missing frame also leaves the menu null, so the one test below covers both failures.
    CCMenu* menu = frame ? CCMenu::create() : nullptr;
    if (!menu)
        return nullptr;
    const CCSize2D size = frame->getContentSize();
    menu->setPosition(CCPoint2D(0, 0));
    // The menu's -8501 goes ahead of the popup's -8500; a card therefore sees a touch before
    // touchBegan claims it.
    menu->setTouchPriority(kMenuTouchPriority);
    frame->addChild(menu, 1);
    if (DetLocalizedLabelTTF* body = DetLocalizedLabelTTF::createWithDimensions(
            bodyKey, getRegularFontName(), CCSize2D(size.width * 0.7f, 0), 1, 20.0f)) {
        body->setColor(kTextColour);
        // Anchored at its top edge, the text grows downwards from 80 below the frame's top,
        // however many lines the translation takes.
        body->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        body->setPosition(CCPoint2D(size.width / 2, size.height - 80.0f));
        frame->addChild(body, 1);
    }
    return menu;
}

void BuyMoreMovesPopup::placeCardPair(CCNode* left, CCNode* right, float x, float y)
{
    if (!left || !right)
        return;
    const float width = left->getContentSize().width;
    // The pair's total width is taken as twice the left card's plus the gap, so both cards must be
    // equally wide. For width 100 and x = 230 the centres are 177.5 and 282.5, which leaves the
    // gap from 227.5 to 232.5.
    const float leftX = x - (2 * width + kGap) / 2 + width / 2;
    left->setPosition(CCPoint2D(leftX, y));
    right->setPosition(CCPoint2D(leftX + width + kGap, y));
}

CCNode* BuyMoreMovesPopup::createPriceImage(float fontSize, float scale) const
{
    char text[16];
    // Sixteen characters hold any 32-bit price: at most eleven with the sign, plus the terminator.
    std::snprintf(text, sizeof text, "%i", price);
    CCNode* pair = CCNode::create();
    RVKLabelTTF* label = RVKLabelTTF::createCentered(text, getRegularFontName(), fontSize);
    DetSprite* candy = DetSprite::createFromFrameName(kCandyIcon);
    const float labelWidth = label ? label->getContentSize().width : 0.0f;
    const CCSize2D candySize = candy->getContentSize();
    // A label 30 wide and a candy 40 wide give 75: the label is centred at 15 and the candy at 55,
    // leaving 5 between them.
    const float width = labelWidth + kGap + candySize.width;
    pair->setContentSize(CCSize2D(width, candySize.height));
    // createCardImage places its content by the middle, so the pair needs a central anchor; the
    // scaling then also shrinks it around that point.
    pair->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    if (label) {
        label->setColor(kTextColour);
        label->setPosition(CCPoint2D(labelWidth / 2, candySize.height / 2));
        pair->addChild(label);
    }
    candy->setPosition(CCPoint2D(width - candySize.width / 2, candySize.height / 2));
    pair->addChild(candy);
    pair->setScale(scale);
    return createCardImage(pair);
}

bool BuyMoreMovesPopup::init(int offerNumber)
{
    if (!CCLayer::init())
        return false;
    const bool board = scene->getMinigameType() == MinigameTypeBoard;
    amount = board ? TunableValues::boughtMoves() : TunableValues::boughtSearchTime();
    // The board's price grows with the offer number: a factor of 10 makes the third offer cost 30.
    // The room search ignores the number and keeps one price.
    price = board ? TunableValues::movesCandyFactor() * offerNumber : TunableValues::searchTimeCandyPrice();

    menu = buildCardFrame(this, board ? "P_BUYTIMEPUZZLE_H" : "P_BUYTIMESEARCH_H",
                          board ? "P_BUYTIMEPUZZLE_T" : "P_BUYTIMESEARCH_T");
    if (!menu)
        return false;
    const CCSize2D size = frame_->getContentSize();

    buyImage = createPriceImage(24.0f, 1.0f);
    CCMenuItemSprite* buy = CCMenuItemSprite::create(buyImage, createPriceImage(20.0f, 0.8f), this,
                                                     static_cast<CCMenuCallback>(&BuyMoreMovesPopup::onBuy));
    CCMenuItemSprite* decline = createLabelCard(board ? "P_BUYTIMEPUZZLE_X" : "P_BUYTIMESEARCH_X",
                                                CCColorRGB8{159, 71, 69}, this,
                                                static_cast<CCMenuCallback>(&BuyMoreMovesPopup::onDecline));
    if (!buy || !decline)
        return false;
    declineImage = decline->getNormalImage();
    menu->addChild(buy);
    menu->addChild(decline);
    placeCardPair(buy, decline, size.width / 2, 68.0f);

    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool BuyMoreMovesPopup::touchBegan(CCTouch*, CCEvent*)
{
    // Claims whatever touch reaches the popup, so a tap beside the cards neither closes it nor
    // counts as an answer.
    return true;
}

void BuyMoreMovesPopup::onBuy(CCObject*)
{
    if (closing)
        return;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // Exactly the price is enough: at price 20, 20 candies buy and leave 0, while 19 open the
    // shop. Nothing has been charged at that point and closing is untouched, so the player can tap
    // the card again afterwards.
    if (!profile || profile->getInt(ProfileValueSugar) < price) {
        // The shop opens over the popup, which stays.
        scene->requestPurchase(false);
        return;
    }
    Case* caseRecord = scene->getCase();
    // The case may be missing; the purchase still goes through, its spending is not recorded, and
    // the analytics event carries -1 instead.
    if (caseRecord)
        caseRecord->candiesSpentOnMoreMoves += price;
    profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) - price);
    TopBar::bumpCounter(true, TopBarCandy, true);
    // The candies are already deducted when the scene hears of the purchase, so it sees the new
    // balance.
    scene->onExtraMovesBought(this, amount);
    if (scene->getMinigameType() == MinigameTypeBoard)
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyExtraMovesPuzzles(
            new AnalyticsEvent, price, caseRecord ? caseRecord->id : -1, profile->level));
    else
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyExtraMovesRooms(
            new AnalyticsEvent, price, caseRecord ? caseRecord->getDisplayNumber() : -1, profile->level));
    AudioManager::getInstance()->playEffect(kBuySound);
    close();
}

void BuyMoreMovesPopup::onDecline(CCObject*)
{
    if (closing)
        return;
    AudioManager::getInstance()->playEffect(kDeclineSound);
    close();
}

void BuyMoreMovesPopup::close()
{
    // Passes on the same flag that onBuy and onDecline test, together with the menu.
    closeThroughOwner(closing, menu);
}
