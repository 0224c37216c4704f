/*
 * Builds a popup with a name field and two portrait cards, and turns the player's choices into
 * profile data when the start button is pressed. initWithProfile lays the frame out from top to
 * bottom and borrows the live profile to draw both cards through addCard, then puts its values
 * back. Until the start button is pressed, card taps and edits change just the popup's own fields
 * and widgets. onStartButton then writes the sex, name and body to the current profile, saves it
 * and switches to the customization scene.
 */
#include "game/frontend/StartGamePopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCTouch.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/GameCharacter.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CustomizationScreen.h"
#include "game/office/DetectiveBody.h"
#include "game/office/Office.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/shop/SkillStars.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;
using namespace engine::extension;

namespace {
constexpr int kSoundButton = 63;
constexpr int kChineseLanguage = 3;
constexpr float kFrameWidth = 430.0f;
constexpr float kFrameHeight = 550.0f;
// Portraits are scaled to this height whatever their own size, so touch areas and check boxes can
// be placed from it.
constexpr float kCardHeight = 187.0f;

std::string text(const char* key) { return StringDatabase::getInstance()->getText(key); }
} // namespace

StartGamePopup* StartGamePopup::create(OfficeScene* owner, int)
{
    auto* popup = new StartGamePopup(owner);
    return finishCreate(popup, popup->initWithProfile());
}

// Order matters here: the frame comes first because everything hangs under it, the menu next
// because addCard puts its buttons there, and the check mark last because it needs the positions
// that addCard stores.
bool StartGamePopup::initWithProfile()
{
    if (!CCLayer::init())
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    gender = 1;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("MM_CREATE_PROFILE", CCPoint2D(win.width / 2, win.height / 2), kFrameWidth, kFrameHeight);
    if (!frame_)
        return false;
    menu = addFrameMenu(kMenuTouchPriority);
    frameSize = frame_->getContentSize();
    const float centreX = frameSize.width / 2;
    const float top = frameSize.height;

    // Each row is placed from the bottom of the one above. In a frame 550 high the label's centre
    // is at 456; a label 30 high ends at 441, the field's centre is then at 396 and its bottom at
    // 371. Without a label, its centre line stands in for its bottom.
    float labelBottom = top - 94;
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("MM_ENTER_NAME", "HelveticaNeue", 24)) {
        label->setColor(CCColorRGB8{95, 86, 71});
        label->setPosition(CCPoint2D(centreX, top - 94));
        frame_->addChild(label, 1);
        labelBottom = top - 94 - label->getContentSize().height / 2;
    }
    const CCSize2D fieldSize(300, 50);
    float fieldBottom = labelBottom - 20 - fieldSize.height;
    nameBox = CCEditBox::create(fieldSize, CCScale9Sprite::createFromFrameName("test_det_edit.png"));
    if (nameBox) {
        nameBox->setPosition(CCPoint2D(centreX, labelBottom - 20 - fieldSize.height / 2));
        nameBox->setFontColor(CCColorRGB8{0, 0, 0});
        nameBox->setPlaceholder(text("DEFAULT_NAME_M").c_str());
        nameBox->setPlaceholderFontColor(CCColorRGB8{188, 168, 134});
        // The limit is 11 for language index 3 and 15 for the others.
        nameBox->setMaxLength(StringDatabase::getInstance()->getLanguage() == kChineseLanguage ? 11 : 15);
        nameBox->setReturnType(1);
        nameBox->setDelegate(this);
        nameBox->setTouchPriority(kMenuTouchPriority);
        frame_->addChild(nameBox, 2);
    }

    // The cards draw the profile's detective: dressed as a man, then as a woman. The live profile gets its
    // own name, body and layout back afterwards; only the start button changes them.
    ProfileManager* manager = ProfileManager::getInstance();
    PlayerProfile* profile = manager->getCurrentProfile();
    // The name and the parts list are held as copies, because both are overwritten in the profile
    // before the cards are drawn.
    const std::string oldName = profile ? profile->getString(ProfileValueName) : std::string();
    const std::vector<CustomizationItem*> oldParts = profile ? profile->getActiveBodyParts() : std::vector<CustomizationItem*>();
    const int oldLayout = DetectiveBody::lastLayoutGender();
    const bool oldLayoutDefault = DetectiveBody::lastLayoutWasDefault();

    // createDetective gets just a frame name, not a sex, so layout, body parts and name must all
    // be set before each addCard call. The layout is shared by DetectiveBody as a whole and has to
    // be switched even when there is no profile.
    DetectiveBody::loadPartLayout(1, false);
    if (profile) {
        profile->resetActiveBodyParts(1);
        profile->setString(ProfileValueName, text("MM_MALE"));
    }
    addCard(true, fieldBottom);
    DetectiveBody::loadPartLayout(2, false);
    if (profile) {
        profile->resetActiveBodyParts(2);
        profile->setString(ProfileValueName, text("MM_FEMALE"));
    }
    addCard(false, fieldBottom);

    if (profile) {
        profile->setString(ProfileValueName, oldName);
        // The index in the saved list is handed back as the slot number, so the list must keep the
        // order in which it was read.
        for (size_t i = 0; i < oldParts.size(); ++i)
            profile->setActiveBodyPart(static_cast<int>(i), oldParts[i]);
    }
    // A remembered layout of 0 becomes 1; 1 and 2 are loaded again as they were, with their
    // default flag.
    DetectiveBody::loadPartLayout(oldLayout == 0 ? 1 : oldLayout, oldLayoutDefault);

    // One mark serves both cards: it is moved between the two empty boxes and drawn above them at
    // z-order 10.
    checkMark = CCSprite::createFromFrameName("sheet_sqr_empty_checked.png");
    if (checkMark) {
        checkMark->setScale(0.8f);
        frame_->addChild(checkMark, 10);
    }
    NoteButton* start = NoteButton::create(this, cc_menu_selector(StartGamePopup::onStartButton),
                                           "kartka_settings_001.png", "MM_START", "", CCSize2D(0, 0));
    if (start) {
        start->setCaptionColor(CCColorRGB8{82, 80, 119});
        start->setPosition(CCPoint2D(centreX, 69));
        if (menu)
            menu->addChild(start);
        startButton = start;
    }
    if (checkMark)
        checkMark->setPosition(gender == 1 ? maleCheckPosition : femaleCheckPosition);
    return true;
}

// Adds a portrait, a touch area over it and a check box below it; area and box share one callback,
// so either tap selects the card. `male` decides the side, the callback and which fields are
// filled, not what the portrait shows. If the portrait cannot be made, null is returned before
// those fields are set.
CCNode* StartGamePopup::addCard(bool male, float fieldBottom)
{
    const float centreX = frameSize.width / 2;
    GameCharacter* card = GameCharacter::createDetective("ramka_01.png");
    if (!card)
        return nullptr;
    const CCSize2D size = card->getContentSize();
    // A portrait 260 by 374 gets scale 0.5 and a width of 130. The height test avoids a division
    // by zero.
    const float scale = size.height > 0 ? kCardHeight / size.height : 1.0f;
    const float width = size.width * scale;
    card->setScale(scale);
    card->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    // The cards stand 4 points either side of the centre. With the centre at 215 and a width of
    // 130, the man's card is centred at 146 and the woman's at 284, which leaves a gap of 8.
    const float x = male ? centreX - 4 - width / 2 : centreX + 4 + width / 2;
    const float y = fieldBottom - 18 - kCardHeight / 2;
    card->setPosition(CCPoint2D(x, y));
    frame_->addChild(card, 1);

    const CCMenuCallback choice = male ? cc_menu_selector(StartGamePopup::chooseMale)
                                       : cc_menu_selector(StartGamePopup::chooseFemale);
    // Fully transparent layers give the menu item its size without hiding the portrait, which is a
    // child of the frame and not of the menu.
    CCLayerColor* normal = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, width, kCardHeight);
    CCLayerColor* pressed = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, width, kCardHeight);
    CCMenuItemSprite* area = CCMenuItemSprite::create(normal, pressed, this, choice);
    if (area && menu) {
        // The portrait's frame coordinates are reused under the menu, so both must share the same
        // origin.
        area->setPosition(CCPoint2D(x, y));
        menu->addChild(area);
    }
    (male ? maleCardButton : femaleCardButton) = area;

    // With the field's bottom at 371, the card's centre is at 259.5 and the check box sits at 163,
    // 3 below the card's lower edge.
    const CCPoint2D check(x, y - kCardHeight / 2 - 3);
    CCSprite* boxNormal = CCSprite::createFromFrameName("sheet_sqr_empty.png");
    CCSprite* boxPressed = CCSprite::createFromFrameName("sheet_sqr_empty.png");
    if (boxNormal && boxPressed && menu)
        if (CCMenuItemSprite* box = CCMenuItemSprite::create(boxNormal, boxPressed, this, choice)) {
            box->setScale(0.8f);
            box->setPosition(check);
            menu->addChild(box);
        }
    (male ? maleCheckPosition : femaleCheckPosition) = check;
    return card;
}

void StartGamePopup::chooseMale(CCObject*) { choose(1); }
void StartGamePopup::chooseFemale(CCObject*) { choose(2); }

// Shared by both cards and both boxes. The placeholder follows the sex until an edit has ended; it
// matters beyond looks, since onStartButton takes it as the name when the field is empty.
void StartGamePopup::choose(int sex)
{
    gender = sex;
    if (!nameEdited && nameBox)
        nameBox->setPlaceholder(text(sex == 1 ? "DEFAULT_NAME_M" : "DEFAULT_NAME_F").c_str());
    if (checkMark)
        checkMark->setPosition(sex == 1 ? maleCheckPosition : femaleCheckPosition);
    AudioManager::getInstance()->playEffect(kSoundButton);
}

bool StartGamePopup::touchBegan(CCTouch* touch, CCEvent* event)
{
    if (nameBox && touch) {
        // The touch is converted to the space of the box's parent because the box's position is
        // given there. The bounds assume a centred anchor: a 300 by 50 box at (215, 396) covers x
        // 65 to 365 and y 371 to 421, edges included.
        const CCPoint2D p = nameBox->getParent() ? nameBox->getParent()->touchToLocal(touch) : CCPoint2D();
        const CCSize2D s = nameBox->getContentSize();
        const CCPoint2D c = nameBox->getPosition();
        if (p.x >= c.x - s.width / 2 && p.x <= c.x + s.width / 2 && p.y >= c.y - s.height / 2 &&
            p.y <= c.y + s.height / 2) {
            nameBox->touchBegan(touch, event);
            editBoxTouched = true;
        }
    }
    // Touches outside the box are claimed too, so the popup also gets their end.
    return true;
}

void StartGamePopup::touchEnded(CCTouch* touch, CCEvent* event)
{
    // The end is forwarded when the touch began in the box, even if the finger has left it since;
    // the flag is then cleared for the next touch.
    if (editBoxTouched && nameBox)
        nameBox->touchEnded(touch, event);
    editBoxTouched = false;
}

void StartGamePopup::editingBegan(CCEditBox* box)
{
    CCLog("editBox %p DidBegin !", static_cast<void*>(box));
}

void StartGamePopup::editingEnded(CCEditBox* box)
{
    CCLog("editBox %p DidEnd !", static_cast<void*>(box));
    // Ending an edit counts even if nothing was typed, and from then on choose leaves the
    // placeholder alone.
    nameEdited = true;
}

void StartGamePopup::textChanged(CCEditBox* box, const std::string& changed)
{
    CCLog("editBox %p TextChanged, text: %s ", static_cast<void*>(box), changed.c_str());
}

void StartGamePopup::onStartButton(CCObject*)
{
    // The scene switch happens at the end of the frame: a second tap must not start the game twice.
    if (started)
        return;
    started = true;
    if (menu)
        menu->setEnabled(false);
    AudioManager::getInstance()->playEffect(kSoundButton);
    resetAllCaseProgress();
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeChooseGender(new AnalyticsEvent, gender == 1 ? "m" : "f"));
    ProfileManager* manager = ProfileManager::getInstance();
    PlayerProfile* profile = manager->getCurrentProfile();
    if (profile) {
        profile->setInt(ProfileValueSexID, gender);
        // A null text is treated as empty. An empty name falls back to the placeholder, or to the
        // default name for the chosen sex when there is no box.
        std::string name = nameBox && nameBox->getText() ? nameBox->getText() : "";
        if (name.empty())
            name = nameBox ? nameBox->getPlaceholder() : text(gender == 1 ? "DEFAULT_NAME_M" : "DEFAULT_NAME_F");
        profile->setString(ProfileValueName, name);
        // The layout is loaded before the body is reset, as for the cards, but here with the
        // default flag set.
        DetectiveBody::loadPartLayout(gender, true);
        profile->resetActiveBodyParts(gender);
        setSpentStars(0);
        profile->noName = false;
    }
    // Changes to the profile must come before this call to be part of the save.
    manager->saveCurrentProfile(false);
    writeGameTrace("profile created");
    if (CustomizationScreen* screen = CustomizationScreen::create(Office::paintColour()))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(screen));
    if (TutorialManager* tutorial = TutorialManager::sharedManager())
        tutorial->setStepStatus(1, 1);
}
