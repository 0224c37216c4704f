#include "game/caseflow/MinigameBuybackPopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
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
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("GF_MINIGAME_FAIL_HEADER", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2),
               448.0f, 425.0f);
    policePrice = caseRecord ? caseRecord->getPoliceBuybackPrice() : 0;
    criminalPrice = caseRecord ? caseRecord->getThiefBuybackPrice() : 0;
    if (frame_) {
        const CCSize2D size = frame_->getContentSize();
        if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
                "GF_MINIGAME_CONTACTS_DESCRIPTION", getRegularFontName(), CCSize2D(size.width * 0.8f, 0), 1, 20.0f)) {
            text->setColor(CCColorRGB8{95, 86, 71});
            text->setPosition(CCPoint2D(size.width / 2, size.height - 86.0f - text->getContentSize().height / 2));
            frame_->addChild(text, 1);
        }
        menu = CCMenu::create();
        if (menu) {
            menu->setPosition(CCPoint2D(0, 0));
            menu->setTouchPriority(kMenuTouchPriority);
            frame_->addChild(menu, 1);
            const char* captions[] = {"SOLVE_CONTACT_POLICE_BUTTON", "SOLVE_CONTACT_CRIME_BUTTON"};
            const CCMenuCallback callbacks[] = {static_cast<CCMenuCallback>(&MinigameBuybackPopup::contactPolice),
                                                static_cast<CCMenuCallback>(&MinigameBuybackPopup::contactCriminals)};
            for (int i = 0; i < 2; ++i)
                if (NoteButton* button = NoteButton::create(this, callbacks[i], "kartka_musicfx_001.png", captions[i],
                                                            "", CCSize2D())) {
                    const float half = button->getContentSize().width / 2 + 5.0f;
                    button->setPosition(CCPoint2D(size.width / 2 + (i == 0 ? -half : half), 110.0f));
                    menu->addChild(button);
                }
            if (NoteButton* no = NoteButton::create(this, static_cast<CCMenuCallback>(&MinigameBuybackPopup::decline),
                                                    "kartka_settings_001.png", "MM_NO", "", CCSize2D())) {
                no->setPosition(CCPoint2D(size.width / 2, 40.0f));
                menu->addChild(no);
            }
        }
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool MinigameBuybackPopup::touchBegan(CCTouch*, CCEvent*)
{
    return true;
}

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
    if (answered || !canPay(ProfileValueSugar, policePrice, false) || !scene)
        return;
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
    if (dimmer_)
        dimmer_->setVisible(true);
    declined = true;
}

void MinigameBuybackPopup::onClosed(CCNode*)
{
    if (!declined)
        return;
    MinigameScene* owner = scene;
    retain();
    if (owner)
        owner->forgetPopup(this);
    removeFromParent(true);
    if (owner)
        owner->confirmBuybackRefusal();
    release();
}
