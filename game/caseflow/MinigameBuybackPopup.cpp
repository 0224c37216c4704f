/*
 * Builds and runs the popup that offers to contact the police for sugar or the criminals for money
 * after a failed minigame. Setup reads both prices from the case and both availabilities from the
 * profile, then lays out a veiled or open portrait with a price button for each side. Only one
 * answer is accepted: a paid contact or a refusal sets the shared answered flag, and later taps do
 * nothing. A contact passes straight to the scene, while a refusal first closes the popup and
 * reaches the scene from onClosed.
 */
#include "game/caseflow/MinigameBuybackPopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/GameCharacter.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/PriceTag.h"
#include "game/ui/TopBar.h"

using namespace engine;

MinigameBuybackPopup::MinigameBuybackPopup(Case* caseRecord, MinigameScene* owner)
    : StandardOfficePopup(owner), scene(owner), caseRecord(caseRecord)
{
}

MinigameBuybackPopup* MinigameBuybackPopup::create(Case* caseRecord, MinigameScene* owner)
{
    auto* popup = new MinigameBuybackPopup(caseRecord, owner);
    return finishCreate(popup, popup->init());
}

bool MinigameBuybackPopup::init()
{
    if (!CCLayer::init())
        return false;
    // The popup is centred in the area below the top bar: a window 768 high with a bar 68 high
    // gives y = 350.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("GF_MINIGAME_FAIL_HEADER", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2),
               448.0f, 425.0f);
    // Without a case both prices are 0 and the id is -1; without a profile both contacts count as
    // available.
    policePrice = caseRecord ? caseRecord->getPoliceBuybackPrice() : 0;
    criminalPrice = caseRecord ? caseRecord->getThiefBuybackPrice() : 0;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const int caseId = caseRecord ? caseRecord->id : -1;
    policeAvailable = !profile || profile->isPoliceAvailableForCase(caseId);
    criminalAvailable = !profile || profile->isThiefAvailableForCase(caseId);
    if (frame_)
        buildContent();
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void MinigameBuybackPopup::buildContent()
{
    const CCSize2D size = frame_->getContentSize();
    const CCSize2D inner = frame_->getInnerSize();
    const float innerBottom = frame_->getInnerCentre().y - inner.height / 2;
    menu = addFrameMenu(kMenuTouchPriority);
    if (menu) {
        CCSprite* closeNormal = CCSprite::createFromFrameName("x_button_01.png");
        CCSprite* closePressed = CCSprite::createFromFrameName("x_button_02.png");
        if (closeNormal && closePressed)
            if (CCMenuItemSprite* close = CCMenuItemSprite::create(
                    closeNormal, closePressed, this, static_cast<CCMenuCallback>(&MinigameBuybackPopup::decline))) {
                close->setPosition(CCPoint2D(size.width - 5.0f, size.height + 12.0f));
                menu->addChild(close);
            }
    }

    const bool anyAvailable = policeAvailable || criminalAvailable;
    // The zero height lets the text grow with its wrapped lines, so its own height is used to keep
    // its top edge 86 below the frame's top.
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            anyAvailable ? "GF_MINIGAME_CONTACTS_DESCRIPTION" : "GF_MINIGAME_FAIL_DESCRIPTION", getRegularFontName(),
            CCSize2D(size.width * 0.8f, 0), 1, 20.0f)) {
        text->setColor(CCColorRGB8{95, 86, 71});
        text->setPosition(CCPoint2D(size.width / 2, size.height - 86.0f - text->getContentSize().height / 2));
        frame_->addChild(text, 1);
    }
    if (!anyAvailable)
        if (CCNode* tap = OfficePopup::createTapToContinueLabel()) {
            tap->setPosition(CCPoint2D(size.width / 2, innerBottom + 27.0f + tap->getContentSize().height / 2));
            frame_->addChild(tap, 1);
            // Set only when neither contact is available; touchEnded uses it as the sign that a
            // tap on the frame declines.
            tapLabel = tap;
        }

    // The police left, the criminals right, 10 apart, the pair centred on the frame.
    const int characters[] = {kPoliceCharacter, kCriminalCharacter};
    const bool available[] = {policeAvailable, criminalAvailable};
    for (int i = 0; i < 2; ++i) {
        GameCharacter* portrait = GameCharacter::create("ramka_01.png");
        if (!portrait)
            continue;
        portrait->setCharacter(characters[i], false);
        portrait->setScale(kPortraitScale);
        frame_->addChild(portrait, -1);
        portraits[i] = portrait;
    }
    for (int i = 0; i < 2; ++i) {
        GameCharacter* portrait = portraits[i];
        if (!portrait)
            continue;
        const CCSize2D scaled(portrait->getContentSize().width * kPortraitScale,
                              portrait->getContentSize().height * kPortraitScale);
        // A scaled width of 200 puts the centres 105 to either side of the middle, so each inner
        // edge is 5 away from it.
        const float x = size.width / 2 + (i == 0 ? -1.0f : 1.0f) * (scaled.width / 2 + 5.0f);
        const float y = innerBottom + 263.0f - scaled.height / 2;
        portrait->setPosition(CCPoint2D(x, y));
        if (CCLayerColor* veil = CCLayerColor::create(CCColorRGBA8{237, 237, 237, 150}, scaled.width, scaled.height)) {
            // A colour layer is placed by its lower left corner, the portrait by its centre, hence
            // the half sizes taken off.
            veil->setPosition(CCPoint2D(x - scaled.width / 2, y - scaled.height / 2));
            veil->setVisible(!available[i]);
            frame_->addChild(veil, 0);
        }
        const int price = i == 0 ? policePrice : criminalPrice;
        // A node can have only one parent, so each button state needs its own image. Pressing
        // shrinks the price to 0.8 while the card keeps its size.
        CCNode* normal = priceImage(price, i == 0, available[i], 1.0f);
        CCNode* pressed = priceImage(price, i == 0, available[i], 0.8f);
        if (!menu || !normal || !pressed)
            continue;
        CCMenuItemSprite* button = CCMenuItemSprite::create(
            normal, pressed, this,
            i == 0 ? static_cast<CCMenuCallback>(&MinigameBuybackPopup::contactPolice)
                   : static_cast<CCMenuCallback>(&MinigameBuybackPopup::contactCriminals));
        if (!button)
            continue;
        // Lines the button's bottom edge up with the portrait's.
        button->setPosition(CCPoint2D(x, y - scaled.height / 2 + button->getContentSize().height / 2));
        button->setEnabled(available[i]);
        menu->addChild(button);
        priceButtons[i] = button;
    }
}

// An unavailable contact gets the price without the card behind it, but the image keeps the card's
// size so the button's position doesn't change.
CCNode* MinigameBuybackPopup::priceImage(int price, bool police, bool available, float groupScale)
{
    CCSprite* card = CCSprite::createFromFrameName("kartka_musicfx_001.png");
    CCNode* image = CCNode::create();
    if (!card || !image)
        return nullptr;
    const CCSize2D size = card->getContentSize();
    image->setContentSize(size);
    if (available) {
        card->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        image->addChild(card);
    }
    if (CCNode* group = PriceTag::create(price, police ? "candy_ico_medium.png" : "dolar_icon.png", 20.0f,
                                         police ? 1.0f : 0.7f)) {
        group->setScale(groupScale);
        group->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        image->addChild(group, 1, kPriceGroupTag);
    }
    return image;
}

// Claiming every touch, wherever it lands, is what lets touchEnded receive its end.
bool MinigameBuybackPopup::touchBegan(CCTouch*, CCEvent*)
{
    return true;
}

void MinigameBuybackPopup::touchEnded(CCTouch* touch, CCEvent*)
{
    // With no contact to call, a tap on the frame declines.
    if (tapLabel && frame_ && frame_->containsTouch(touch))
        decline(nullptr);
}

// Only compares and deducts nothing; a balance equal to the price is enough. When it falls short,
// the scene is asked for the purchase page, and the caller returns with answered still false, so
// the player can try again.
bool MinigameBuybackPopup::canPay(int balanceKey, int price, bool moneyPage)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile || profile->getInt(balanceKey) >= price)
        return true;
    if (scene)
        scene->requestPurchase(moneyPage);
    return false;
}

void MinigameBuybackPopup::contactPolice(CCObject*)
{
    // The answered test comes first so that a tap after an answer can't open the purchase page.
    if (answered || !canPay(ProfileValueSugar, policePrice, false) || !scene)
        return;
    // The popup isn't closed here, and declined stays false, so onClosed does nothing after a paid
    // contact.
    answered = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    MinigameEventBus::post(new MinigameEvent("", kAchievementContactPolice, nullptr));
    scene->contactPolice();
}

void MinigameBuybackPopup::contactCriminals(CCObject*)
{
    if (answered || !canPay(ProfileValueMoney, criminalPrice, true) || !scene)
        return;
    answered = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    MinigameEventBus::post(new MinigameEvent("", kAchievementContactCriminals, nullptr));
    scene->contactCriminals();
}

void MinigameBuybackPopup::decline(CCObject*)
{
    if (answered || !scene)
        return;
    answered = true;
    if (menu)
        menu->setEnabled(false);
    AudioManager::getInstance()->playEffect(kTapSound);
    StandardOfficePopup::close();
    // Must follow close(), so the screen is dimmed whatever close() did to the dimmer.
    if (dimmer_)
        dimmer_->setVisible(true);
    // Tells onClosed that this closing is a refusal; onClosed has to run after this line, or it
    // returns early.
    declined = true;
}

void MinigameBuybackPopup::onClosed(CCNode*)
{
    if (!declined)
        return;
    MinigameScene* owner = scene;
    // Forgetting and removing the popup may drop its last references, so it holds itself until the
    // refusal has been passed on. The scene forgets it first, and so no longer has it as its popup
    // when confirmBuybackRefusal runs. No member may be used after release().
    retain();
    if (owner)
        owner->forgetPopup(this);
    removeFromParent(true);
    if (owner)
        owner->confirmBuybackRefusal();
    release();
}
