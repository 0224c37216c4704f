/*
 * Runs the options popup of the title screen as pages that are thrown away and rebuilt: changePage
 * drops the pointers into the old page, removes the children and calls one builder. A builder
 * calls buildPageFrame, which records the page number, and then buildButtonMenu, which reads it; a
 * vertical stack of notes grows from there through stackTop. Button callbacks either store a
 * setting through IOSWrapper or switch pages. Save transfers need a press held on a note:
 * touchBegan starts a radial, and its completion, not the lift, starts the transfer. Closing
 * disables input first and ends in onClosed, which tells the menu.
 */
#include "game/frontend/MainMenuOptions.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/Settings.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/ICloudPopup.h"
#include "game/frontend/MainMenu.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace engine;

namespace {

const int kButtonSound = 63;
const int kHoldSound = 28;
const char* const kSmallNote = "kartka_musicfx_001.png";
const char* const kWideNote = "kartka_settings_001.png";
// Two small notes side by side, 140 + 140 = 280, come to about the width of one wide note, so the
// music and sound pair lines up with the buttons stacked above it.
const float kSmallNoteWidth = 140.0f;
const float kWideNoteWidth = 281.0f;
// On the options page blue marks a caption that shows a current value (transitions on, the
// language) and red marks transitions being off. Brown is for plain text on the frame.
const CCColorRGB8 kBlue{83, 110, 155};
const CCColorRGB8 kRed{159, 71, 69};
const CCColorRGB8 kBrown{95, 85, 71};
const char* const kGameTitle = "Quillmere";

void playClick()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
}

// The rectangle of a node's content size centred on its position.
bool centredRectContains(CCNode* node, const CCPoint2D& point)
{
    if (!node)
        return false;
    const CCSize2D size = node->getContentSize();
    const CCPoint2D at = node->getPosition();
    return CCRect2D(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height).containsPoint(point);
}

} // namespace

// These two arrays run in parallel: row i of the notifications page shows key i and reads and
// stores its state under default i. Reordering one without the other would make a box switch a
// different notification.
const char* const MainMenuOptions::kNotificationKeys[4] = {"MM_NOTIF_FURNITURE_DELIVERY", "MM_NOTIF_CANDIES",
                                                           "MM_NOTIF_NEWSPAPERS", "MM_NOTIF_GENERAL"};
const char* const MainMenuOptions::kNotificationDefaults[4] = {"NOTIFICATION_TYPE_ORDER", "NOTIFICATION_TYPE_SWEETS",
                                                               "NOTIFICATION_TYPE_NEWSPAPER", "NOTIFICATION_TYPE_DAY"};
// Indexed by the language number of StringDatabase, so the order here must follow that numbering.
// The length 4 is repeated in the range check of buildOptionsPage and in the wrap of onLanguage.
const char* const MainMenuOptions::kLanguageKeys[4] = {"LANG_ENG", "LANG_DE", "LANG_POL", "LANG_ZH_CN"};

MainMenuOptions::MainMenuOptions(MainMenu* menu, bool saveExists)
    : StandardOfficePopup(menu), menu(menu), saveExists(saveExists)
{
}

MainMenuOptions* MainMenuOptions::create(MainMenu* menu, bool saveExists)
{
    auto* popup = new MainMenuOptions(menu, saveExists);
    return engine::finishCreate(popup, popup->initWithSave(saveExists));
}

bool MainMenuOptions::initWithSave(bool hasSaveFlag)
{
    if (!CCLayer::init())
        return false;
    saveExists = hasSaveFlag;
    // The page comes before the stored audio state because a toggle changes the look of buttons
    // that must already be in the menu. The transitions setting can be read later, as the main
    // page does not show it.
    buildMainPage();
    const bool soundState = IOSWrapper::isSoundEnabled();
    const bool musicState = IOSWrapper::isMusicEnabled();
    skipTransitions = IOSWrapper::getSkipTransitions();
    // Both start as on: a toggle turns them off and stores and applies the value again.
    if (!soundState)
        toggleSound();
    if (!musicState)
        toggleMusic();
    return true;
}

void MainMenuOptions::onClosed(CCNode*)
{
    if (menu)
        menu->removeOptions();
}

void MainMenuOptions::clearPageFields()
{
    // These point at children of the current page and would dangle once it is removed. The page
    // number is left alone, so callers can still ask afterwards which page was showing.
    languageButton = nullptr;
    transitionsButton = nullptr;
    downloadTarget = nullptr;
    uploadTarget = nullptr;
    // A running hold has to be detached while its frame still exists; otherwise the radial would
    // go away with the frame and leave holdProgress pointing at it.
    if (holdProgress)
        dropHold();
    notificationRows.clear();
}

// Values without a case of their own build the main page. The order matters: the hold and the row
// pointers go first, then the children, then the remaining pointers are emptied, so that a builder
// which stops early leaves null behind and not a stale pointer.
void MainMenuOptions::changePage(int pageValue)
{
    clearPageFields();
    removeAllChildren(true);
    frame_ = nullptr;
    dimmer_ = nullptr;
    buttonMenu = nullptr;
    cornerMenu = nullptr;
    eulaLabel = nullptr;
    switch (pageValue) {
    case kOptionsPageOptions:
        buildOptionsPage();
        break;
    case kOptionsPageICloud:
        buildICloudPage();
        break;
    case kOptionsPagePrivacy:
        buildPrivacyPage();
        break;
    case kOptionsPageNotifications:
        buildNotificationsPage();
        break;
    default:
        buildMainPage();
        break;
    }
}

void MainMenuOptions::buildPageFrame(int pageValue, const char* titleKey)
{
    // This has to be set before the corner buttons and the button menu are built, since both
    // choose their layout from it.
    page = pageValue;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame(titleKey, CCPoint2D(win.width / 2 + kWidth / 2, win.height / 2), kWidth, kHeight);
    buildCornerButtons();
    if (frame_) {
        const CCSize2D size = frame_->getContentSize();
        float top = size.height;
        // The title hangs from its position, so one height below that is its lower edge, and the
        // version line starts there. Without a title the text starts at the top edge of the frame.
        if (DetLocalizedLabelTTF* title = frame_->getTitle())
            top = title->getPositionY() - title->getContentSize().height;
        char text[128];
        std::snprintf(text, sizeof text, "%s ver %s", kGameTitle, IOSWrapper::getBundleVersion().c_str());
        CCLabelTTF* version = CCLabelTTF::create(text, getTypewriterCondensedFontName(), 30);
        float eulaTop = top;
        if (version) {
            version->setColor(kBrown);
            version->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            version->setPosition(CCPoint2D(size.width / 2, top));
            frame_->addChild(version, 1);
            eulaTop = top - 1.1f * version->getContentSize().height;
        }
        // The privacy and notifications pages put their own content higher in the frame, so the
        // licence text gets a lower box there. Pages that place content under it compute its
        // bottom edge from the label, not from these numbers.
        const float eulaHeight = pageValue == kOptionsPagePrivacy || pageValue == kOptionsPageNotifications ? 90 : 120;
        DetLocalizedLabelTTF* eula = DetLocalizedLabelTTF::create("MM_EULA", getRegularFontName(),
                                                                  CCSize2D(360, eulaHeight), CCLabelTTF::kAlignCenter,
                                                                  CCLabelTTF::kAlignTop, 16);
        if (eula) {
            eula->setColor(kBrown);
            eula->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            eula->setPosition(CCPoint2D(size.width / 2, eulaTop));
            frame_->addChild(eula, 1);
            eulaLabel = eula;
        }
        setContentSize(size);
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
}

void MainMenuOptions::buildCornerButtons()
{
    if (!frame_)
        return;
    const CCSize2D size = frame_->getContentSize();
    cornerMenu = CCMenu::create();
    // The origin is the middle of the frame's top edge, so the buttons mirror each other at plus
    // and minus 0.4 of the width. On a frame 400 wide they sit 160 from the middle, which is 40 in
    // from the sides.
    cornerMenu->setPosition(CCPoint2D(size.width / 2, size.height));
    cornerMenu->setTouchPriority(kCornerMenuPriority);
    frame_->addChild(cornerMenu, 3);
    CCSprite* closeNormal = CCSprite::createFromFrameName("x_button_01.png");
    CCSprite* closePressed = CCSprite::createFromFrameName("x_button_02.png");
    if (closeNormal && closePressed) {
        if (CCMenuItem* item = CCMenuItemSprite::create(closeNormal, closePressed, this,
                                                        static_cast<CCMenuCallback>(&MainMenuOptions::onCloseButton))) {
            item->setPosition(CCPoint2D(0.4f * size.width, -0.4f * item->getContentSize().height));
            cornerMenu->addChild(item);
        }
    }
    // The main page has nowhere to go back to, so it gets the close button alone.
    if (page == kOptionsPageMain)
        return;
    CCSprite* backNormal = CCSprite::createFromFrameName("back_button_01.png");
    CCSprite* backPressed = CCSprite::createFromFrameName("back_button_02.png");
    CCSprite* backDisabled = CCSprite::createFromFrameName("back_button_02.png");
    if (backNormal && backPressed) {
        if (CCMenuItem* item = CCMenuItemSprite::create(backNormal, backPressed, backDisabled, this,
                                                        static_cast<CCMenuCallback>(&MainMenuOptions::onBackButton))) {
            item->setPosition(CCPoint2D(-0.4f * size.width, -0.4f * item->getContentSize().height));
            cornerMenu->addChild(item);
        }
    }
}

// Sets up one of two coordinate systems. On the privacy and notifications pages the menu lies on
// the frame's origin, and its buttons use frame coordinates. Elsewhere its origin is the bottom
// middle, 30 up, so x = 0 is the centre line and buttons are stacked upwards from y = 0. Without a
// frame, buttonMenu stays null, and later helpers check for that.
void MainMenuOptions::buildButtonMenu(bool withAudio)
{
    if (!frame_)
        return;
    const CCSize2D size = frame_->getContentSize();
    buttonMenu = CCMenu::create();
    if (page == kOptionsPagePrivacy || page == kOptionsPageNotifications) {
        buttonMenu->setPosition(CCPoint2D(0, 0));
        buttonMenu->setContentSize(size);
        buttonMenu->setTouchPriority(kLowerPageMenuPriority);
    } else {
        buttonMenu->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        buttonMenu->setPosition(CCPoint2D(size.width / 2, 30));
        buttonMenu->setTouchPriority(kPageMenuPriority);
    }
    frame_->addChild(buttonMenu, 2);
    stackTop = 0;
    if (!withAudio)
        return;
    NoteButton* music = NoteButton::create(this, static_cast<CCMenuCallback>(&MainMenuOptions::onMusic), kSmallNote, "",
                                           "music_ico.png", CCSize2D(kSmallNoteWidth, 0));
    NoteButton* sound = NoteButton::create(this, static_cast<CCMenuCallback>(&MainMenuOptions::onSound), kSmallNote, "",
                                           "fx_ico.png", CCSize2D(kSmallNoteWidth, 0));
    if (music) {
        const CCSize2D note = music->getContentSize();
        // The pair meets at the centre line: notes 140 wide are centred at -70 and +70, each
        // resting on y = 0. The taller one decides where the stack above begins.
        music->setPosition(CCPoint2D(-note.width / 2, note.height / 2));
        buttonMenu->addChild(music, 0, kMusicTag);
        stackTop = std::max(stackTop, note.height);
    }
    if (sound) {
        const CCSize2D note = sound->getContentSize();
        sound->setPosition(CCPoint2D(note.width / 2, note.height / 2));
        buttonMenu->addChild(sound, 0, kSoundTag);
        stackTop = std::max(stackTop, note.height);
    }
    // New buttons show the "on" look, so the current state is applied to them after each rebuild.
    // This must follow addChild, because setAudioButton finds the buttons by tag in the menu.
    setAudioButton(kMusicTag, musicOn);
    setAudioButton(kSoundTag, soundOn);
}

// Puts a wide note on top of what is already stacked, so the first call gives the lowest button.
// With stackTop at 60 and a note 50 high, the centre goes to 85 and stackTop becomes 110. Returns
// null without a menu or a note, and stackTop is then unchanged.
NoteButton* MainMenuOptions::stackButton(const char* captionKey, CCMenuCallback callback)
{
    if (!buttonMenu)
        return nullptr;
    NoteButton* button = NoteButton::create(this, callback, kWideNote, captionKey, "", CCSize2D(kWideNoteWidth, 0));
    if (!button)
        return nullptr;
    const float height = button->getContentSize().height;
    button->setPosition(CCPoint2D(0, stackTop + height / 2));
    stackTop += height;
    buttonMenu->addChild(button);
    return button;
}

NoteButton* MainMenuOptions::findButton(const char* captionKey) const
{
    if (!buttonMenu || !buttonMenu->getChildren())
        return nullptr;
    CCArray* children = buttonMenu->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* button = dynamic_cast<NoteButton*>(children->objectAtIndex(i));
        if (button && button->getCaption() && button->getCaption()->getKey() == captionKey)
            return button;
    }
    return nullptr;
}

void MainMenuOptions::buildMainPage()
{
    buildPageFrame(kOptionsPageMain, "MM_OPTIONS");
    buildButtonMenu(true);
    stackButton("MM_CREDITS", static_cast<CCMenuCallback>(&MainMenuOptions::onCredits));
    stackButton("BT_PRIVACY_SETTINGS", static_cast<CCMenuCallback>(&MainMenuOptions::onPrivacy));
    stackButton("MM_OPTIONS", static_cast<CCMenuCallback>(&MainMenuOptions::onOptions));
}

void MainMenuOptions::buildOptionsPage()
{
    buildPageFrame(kOptionsPageOptions, "MM_OPTIONS");
    buildButtonMenu(true);
    // The caption states whether transitions play, the opposite of the flag: skipTransitions true
    // gives "MM_TRANS_OFF" in red. onTransitions repeats this choice for the live button, so the
    // two must agree.
    transitionsButton = stackButton(skipTransitions ? "MM_TRANS_OFF" : "MM_TRANS_ON",
                                    static_cast<CCMenuCallback>(&MainMenuOptions::onTransitions));
    if (transitionsButton)
        transitionsButton->setCaptionColor(skipTransitions ? kRed : kBlue);
    stackButton("BT_NOTIFICATIONS", static_cast<CCMenuCallback>(&MainMenuOptions::onNotifications));
    stackButton("MM_ICLOUD_SYNC", static_cast<CCMenuCallback>(&MainMenuOptions::onICloud));
    const int language = StringDatabase::getInstance()->getLanguage();
    // A language number outside 0 to 3 falls back to the first key, so the array is not read out
    // of bounds.
    languageButton = stackButton(kLanguageKeys[language >= 0 && language < 4 ? language : 0],
                                 static_cast<CCMenuCallback>(&MainMenuOptions::onLanguage));
    if (languageButton)
        languageButton->setCaptionColor(kBlue);
}

void MainMenuOptions::buildPrivacyPage()
{
    buildPageFrame(kOptionsPagePrivacy, "BT_PRIVACY_SETTINGS");
    buildButtonMenu(false);
    if (!frame_ || !buttonMenu)
        return;
    const float centre = frame_->getContentSize().width / 2;
    // Centre of the highest note, in frame coordinates. Each note that was made moves y down by
    // its own height: notes 50 high land at 268, 218 and 168. One that could not be made leaves no
    // gap.
    float y = 268.0f;
    NoteButton* agreement = NoteButton::create(this, static_cast<CCMenuCallback>(&MainMenuOptions::onUserAgreement),
                                               kWideNote, "BT_USER_AGREEMENT", "", CCSize2D(kWideNoteWidth, 0));
    if (agreement) {
        agreement->setCaptionColor(kBrown);
        agreement->setPosition(CCPoint2D(centre, y));
        buttonMenu->addChild(agreement);
        y -= agreement->getContentSize().height;
    }
    NoteButton* privacy = NoteButton::create(this, static_cast<CCMenuCallback>(&MainMenuOptions::onPrivacyPolicy),
                                             kWideNote, "BT_PRIVACY", "", CCSize2D(kWideNoteWidth, 0));
    if (privacy) {
        privacy->setPosition(CCPoint2D(centre, y));
        buttonMenu->addChild(privacy);
        y -= privacy->getContentSize().height;
    }
    // The last note is for German users alone. Missing settings count as not German.
    if (!Settings::getInstance() || !Settings::getInstance()->isGermanUser())
        return;
    if (NoteButton* impressum = NoteButton::create(this, static_cast<CCMenuCallback>(&MainMenuOptions::onImpressum),
                                                   kWideNote, "Impressum", "", CCSize2D(kWideNoteWidth, 0))) {
        impressum->setPosition(CCPoint2D(centre, y));
        buttonMenu->addChild(impressum);
    }
}

CCNode* MainMenuOptions::makeNotificationRow(int index)
{
    CCNode* row = CCNode::create();
    CCSprite* box = CCSprite::createFromFrameName("sheet_sqr_empty.png");
    CCSprite* check = CCSprite::createFromFrameName("sheet_sqr_empty_checked.png");
    const CCSize2D boxSize = box ? box->getContentSize() : (check ? check->getContentSize() : CCSize2D(32, 32));
    CCLabelTTF* caption = DetLocalizedLabelTTF::createCentered(kNotificationKeys[index], getBoldFontName(), 20);
    // A caption wider than 300 on one line is made again with a fixed width of 300 and a height of
    // 0, which lets the text wrap and set its own height. The row then grows taller, and
    // buildNotificationsPage spaces the rows by their real heights.
    if (caption && caption->getContentSize().width > 300.0f)
        caption = DetLocalizedLabelTTF::createWithDimensions(kNotificationKeys[index], getBoldFontName(),
                                                             CCSize2D(300, 0), CCLabelTTF::kAlignLeft, 20);
    const CCSize2D captionSize = caption ? caption->getContentSize() : CCSize2D(0, 0);
    const CCSize2D size(boxSize.width + captionSize.width + 12, std::max(boxSize.height, captionSize.height));
    row->setContentSize(size);
    row->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    if (box) {
        box->setPosition(CCPoint2D(boxSize.width / 2, size.height / 2));
        row->addChild(box, -1);
    }
    if (check) {
        check->setPosition(CCPoint2D(boxSize.width / 2, size.height / 2));
        // The tick's visibility is the state of the row: it is loaded here, and touchEnded flips
        // it and stores the result. The tag lets touchEnded find it among the row's children.
        check->setVisible(IOSWrapper::getUserDefaultBool(kNotificationDefaults[index]));
        row->addChild(check, 0, kCheckTag);
    }
    if (caption) {
        caption->setColor(kBrown);
        caption->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        caption->setPosition(CCPoint2D(boxSize.width + 12, size.height / 2));
        row->addChild(caption, 0);
    }
    return row;
}

void MainMenuOptions::buildNotificationsPage()
{
    buildPageFrame(kOptionsPageNotifications, "BT_NOTIFICATIONS");
    buildButtonMenu(false);
    if (!frame_)
        return;
    const CCSize2D size = frame_->getContentSize();
    float heights = 0;
    float widest = 0;
    // The rows are made before any is placed, because the start height needs their total and the
    // shared left edge needs the widest.
    for (int i = 0; i < 4; ++i) {
        CCNode* row = makeNotificationRow(i);
        notificationRows.push_back(row);
        heights += row->getContentSize().height;
        widest = std::max(widest, row->getContentSize().width);
    }
    const float eulaBottom =
        eulaLabel ? eulaLabel->getPositionY() - eulaLabel->getContentSize().height : size.height / 2;
    const float gaps = 10.0f * static_cast<float>(notificationRows.size() - 1);
    const float left = size.width / 2 - widest / 2;
    // This is the centre of the first row; the others go down from it. Four rows 32 high with the
    // licence text ending at 300 give (128 + 30 + 284) / 2 = 221, then 179, 137 and 95.
    float y = (heights + gaps + eulaBottom - 16) / 2;
    for (size_t i = 0; i < notificationRows.size(); ++i) {
        CCNode* row = notificationRows[i];
        const CCSize2D rowSize = row->getContentSize();
        // Half of each of two neighbours and 10 between: a wrapped (taller) row does not cover the one above.
        if (i > 0)
            y -= notificationRows[i - 1]->getContentSize().height / 2 + 10 + rowSize.height / 2;
        // Rows are anchored at their centres, so half of a row's own width is added to line up the
        // boxes at the left edge whatever the length of the captions.
        row->setPosition(CCPoint2D(left + rowSize.width / 2, y));
        frame_->addChild(row, 2, kFirstRowTag + static_cast<int>(i));
    }
}

// A plain node and not a menu item, so that the press reaches touchBegan and can be held. The
// sprite is scaled inside it while the node itself keeps scale 1 and a centre anchor, as
// centredRectContains requires.
CCNode* MainMenuOptions::makeHoldTarget(const char* captionKey)
{
    CCNode* target = CCNode::create();
    CCSprite* note = CCSprite::createFromFrameName(kWideNote);
    float height = 60;
    if (note) {
        const CCSize2D own = note->getContentSize();
        if (own.width > 0)
            note->setScaleX(kWideNoteWidth / own.width);
        height = own.height;
    }
    target->setContentSize(CCSize2D(kWideNoteWidth, height));
    target->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    if (note) {
        note->setPosition(CCPoint2D(kWideNoteWidth / 2, height / 2));
        target->addChild(note);
    }
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(captionKey, getBoldFontName(), 20)) {
        label->setColor(CCColorRGB8{159, 70, 70});
        label->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        label->setPosition(CCPoint2D(kWideNoteWidth / 2, height / 2));
        target->addChild(label, 1);
    }
    return target;
}

void MainMenuOptions::buildICloudPage()
{
    buildPageFrame(kOptionsPageICloud, "MM_ICLOUD");
    if (!frame_)
        return;
    const CCSize2D size = frame_->getContentSize();
    const CCColorRGB8 red{159, 71, 69};
    // The EULA label hangs from its position: one of its heights below that is its bottom edge.
    float top = eulaLabel ? eulaLabel->getPositionY() - eulaLabel->getContentSize().height : size.height / 2;
    if (DetLocalizedLabelTTF* warning =
            DetLocalizedLabelTTF::create("MM_ICLOUD_WARNING", getTypewriterCondensedFontName(), CCSize2D(360, 75),
                                         CCLabelTTF::kAlignCenter, CCLabelTTF::kAlignTop, 20)) {
        warning->setColor(red);
        warning->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        warning->setPosition(CCPoint2D(size.width / 2, top));
        frame_->addChild(warning, 1);
        top -= warning->getContentSize().height + 10;
    }
    if (DetLocalizedLabelTTF* instructions =
            DetLocalizedLabelTTF::create("MM_ICLOUD_INST", getTypewriterFontName(), CCSize2D(360, 75),
                                         CCLabelTTF::kAlignCenter, CCLabelTTF::kAlignTop, 16)) {
        instructions->setColor(red);
        instructions->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        instructions->setPosition(CCPoint2D(size.width / 2, top));
        frame_->addChild(instructions, 1);
    }
    // This must come before the targets are placed, because it sets stackTop to the height of the
    // audio row. The 30 added below is the menu's own height above the frame's bottom edge.
    buildButtonMenu(true);
    // Just above the music and sound row, in the frame's space.
    float y = 30 + stackTop;
    downloadTarget = makeHoldTarget("MM_DOWNLOAD_SAVE");
    // Half heights are added on both sides of a centre so the notes touch without overlapping.
    // With stackTop at 80 and notes 60 high, download is centred at 30 + 80 + 30 = 140 and upload
    // at 200.
    y += downloadTarget->getContentSize().height / 2;
    downloadTarget->setPosition(CCPoint2D(size.width / 2, y));
    frame_->addChild(downloadTarget, 1);
    // Without a save there is nothing to upload. uploadTarget stays null from clearPageFields, so
    // a touch cannot hit it.
    if (!saveExists)
        return;
    uploadTarget = makeHoldTarget("MM_UPLOAD_SAVE");
    y += downloadTarget->getContentSize().height / 2 + uploadTarget->getContentSize().height / 2;
    uploadTarget->setPosition(CCPoint2D(size.width / 2, y));
    frame_->addChild(uploadTarget, 1);
}

void MainMenuOptions::setAudioButton(int tag, bool on)
{
    auto* button = buttonMenu ? dynamic_cast<NoteButton*>(buttonMenu->findChildByTag(tag)) : nullptr;
    if (!button)
        return;
    // The normal and the pressed image each carry an icon of their own, so both are changed;
    // otherwise the look would flip back while the button is held down.
    for (CCNode* image : {button->getNormalImage(), button->getSelectedImage()}) {
        if (!image || !image->getChildren())
            continue;
        CCArray* children = image->getChildren();
        // The icon is the last sprite on the note.
        CCSprite* icon = nullptr;
        for (unsigned i = 0; i < children->count(); ++i)
            if (auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
                if (sprite->getTag() != kOffMarkTag)
                    icon = sprite;
        if (!icon)
            continue;
        icon->setOpacity(on ? 255 : 100);
        // Old marks are taken off before a new one is added, so calling this twice with "off" does
        // not stack two marks.
        while (icon->findChildByTag(kOffMarkTag))
            icon->removeChildByTag(kOffMarkTag, true);
        if (on)
            continue;
        if (CCSprite* mark = CCSprite::createFromFrameName("off_001.png")) {
            mark->setScale(0.8f);
            const CCSize2D iconSize = icon->getContentSize();
            mark->setPosition(CCPoint2D(iconSize.width / 2, iconSize.height / 2));
            icon->addChild(mark, 1, kOffMarkTag);
        }
    }
}

void MainMenuOptions::toggleMusic()
{
    musicOn = !musicOn;
    setAudioButton(kMusicTag, musicOn);
    AudioManager::getInstance()->setMusicOn(musicOn);
    IOSWrapper::setMusicEnabled(musicOn);
    playClick();
}

// The click comes after the new setting has been applied, so switching sound on is answered by a
// click under that setting. The value is also stored, which is how initWithSave finds it next
// time.
void MainMenuOptions::toggleSound()
{
    soundOn = !soundOn;
    setAudioButton(kSoundTag, soundOn);
    AudioManager::getInstance()->setSoundOn(soundOn);
    IOSWrapper::setSoundEnabled(soundOn);
    playClick();
}

void MainMenuOptions::onMusic(CCObject*)
{
    toggleMusic();
}

void MainMenuOptions::onSound(CCObject*)
{
    toggleSound();
}

void MainMenuOptions::onCloseButton(CCObject*)
{
    closeOptions();
}

void MainMenuOptions::closeOptions()
{
    playClick();
    // Input is cut before the close begins, so a second press cannot change pages or close again
    // while the popup is leaving.
    setTouchEnabled(false);
    if (buttonMenu)
        buttonMenu->setEnabled(false);
    if (cornerMenu)
        cornerMenu->setEnabled(false);
    StandardOfficePopup::close();
}

void MainMenuOptions::onCredits(CCObject*)
{
    // The click is left to closeOptions, which plays it for this button as well.
    if (menu)
        menu->showCredits();
    closeOptions();
}

void MainMenuOptions::onPrivacy(CCObject*)
{
    playClick();
    changePage(kOptionsPagePrivacy);
}

void MainMenuOptions::onOptions(CCObject*)
{
    playClick();
    changePage(kOptionsPageOptions);
}

void MainMenuOptions::onNotifications(CCObject*)
{
    playClick();
    changePage(kOptionsPageNotifications);
}

void MainMenuOptions::onICloud(CCObject*)
{
    playClick();
    changePage(kOptionsPageICloud);
}

void MainMenuOptions::onTransitions(CCObject*)
{
    playClick();
    skipTransitions = !skipTransitions;
    IOSWrapper::setSkipTransitions(skipTransitions);
    if (!transitionsButton)
        return;
    transitionsButton->setCaptionKey(skipTransitions ? "MM_TRANS_OFF" : "MM_TRANS_ON");
    transitionsButton->setCaptionColor(skipTransitions ? kRed : kBlue);
}

void MainMenuOptions::onLanguage(CCObject*)
{
    playClick();
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
        profile->chineseCheck = true;
    StringDatabase* strings = StringDatabase::getInstance();
    // Steps through the four languages and wraps: 3 is followed by 0.
    const int next = (strings->getLanguage() + 1) % 4;
    strings->setLanguage(next, true);
    // The re-localisation rebuilt this page; its new button gets the caption as well.
    if (languageButton)
        languageButton->setCaptionKey(kLanguageKeys[next]);
}

void MainMenuOptions::onUserAgreement(CCObject*)
{
    playClick();
    IOSWrapper::openUserAgreement();
}

void MainMenuOptions::onPrivacyPolicy(CCObject*)
{
    playClick();
    IOSWrapper::openPrivacyPolicy();
}

void MainMenuOptions::onImpressum(CCObject*)
{
    playClick();
    IOSWrapper::openImpressum();
}

void MainMenuOptions::onBackButton(CCObject*)
{
    playClick();
    clearPageFields();
    // clearPageFields did not touch the page number, so it still names the page being left.
    // Notifications and iCloud were opened from the options page and return there; options and
    // privacy return to the main page.
    switch (page) {
    case kOptionsPageMain:
        closeOptions();
        break;
    case kOptionsPageOptions:
    case kOptionsPagePrivacy:
        changePage(kOptionsPageMain);
        break;
    default:
        changePage(kOptionsPageOptions);
        break;
    }
}

void MainMenuOptions::relocalize()
{
    clearPageFields();
    if (page == kOptionsPageMain || page == kOptionsPageOptions)
        changePage(page);
}

// Returning true claims the touch, which is what brings the matching touchEnded here; the
// notification rows depend on that as they react on the lift. A press during a running hold starts
// no second one.
bool MainMenuOptions::touchBegan(CCTouch* touch, CCEvent*)
{
    if (page != kOptionsPageICloud || !frame_ || holdProgress)
        return true;
    const CCPoint2D point = frame_->touchToLocal(touch);
    if (centredRectContains(downloadTarget, point))
        startHold(kDownloadCode, point);
    else if (centredRectContains(uploadTarget, point))
        startHold(kUploadCode, point);
    return true;
}

void MainMenuOptions::touchEnded(CCTouch* touch, CCEvent*)
{
    if (holdProgress) {
        // Lifted before the indicator was full: no transfer.
        holdProgress->reset();
        dropHold();
        AudioManager::getInstance()->stopEffect(kHoldSound);
        return;
    }
    if (page != kOptionsPageNotifications || !frame_)
        return;
    const CCPoint2D point = frame_->touchToLocal(touch);
    for (size_t i = 0; i < notificationRows.size(); ++i) {
        CCNode* row = notificationRows[i];
        if (!centredRectContains(row, point))
            continue;
        CCNode* check = row->findChildByTag(kCheckTag);
        if (!check)
            continue;
        // The flip comes first and the new visibility is what gets stored, so the screen and the
        // setting agree.
        check->setVisible(!check->isVisible());
        IOSWrapper::setUserDefaultBool(kNotificationDefaults[i], check->isVisible());
    }
}

void MainMenuOptions::startHold(int code, const CCPoint2D& point)
{
    ProgressRadial* radial = ProgressRadial::create(2, 1.0f, 0.25f);
    if (!radial || !frame_)
        return;
    holdProgress = radial;
    radial->addListener(this);
    // The code of the transfer travels as the radial's tag, and onHoldCompleted reads it back from
    // there. The pointer and the listener are set before start, so a completion finds both in
    // place.
    frame_->addChild(radial, 2, code);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const bool side1024 = win.width == 1024.0f || win.height == 1024.0f;
    const bool side2048 = win.width == 2048.0f || win.height == 2048.0f;
    const CCSize2D size = radial->getContentSize();
    // The lift is dropped when one side of the window is exactly 1024 and neither is 2048: 1024 by
    // 768 gives 0, while 2048 by 1536 gives 30. For a radial 100 high, the total offset above the
    // touch is then 20 or 50.
    const float lift = side1024 && !side2048 ? 0.0f : 30.0f;
    radial->setPosition(CCPoint2D(point.x - size.width / 2, point.y + 0.2f * size.height + lift));
    // The radial plays the hold's sound (28) while it fills.
    radial->start();
}

void MainMenuOptions::dropHold()
{
    if (!holdProgress)
        return;
    ProgressRadial* radial = holdProgress;
    // The member is emptied before the radial is touched, so a nested call returns at the check
    // above and does not remove it twice.
    holdProgress = nullptr;
    radial->removeListener(this);
    // It may be telling its listeners right now: keep it until the frame is over.
    radial->retain();
    radial->autorelease();
    radial->removeFromParent(true);
}

void MainMenuOptions::onHoldCompleted()
{
    // The hold may already have been dropped by a lift or a change of page; a completion is then
    // ignored.
    if (!holdProgress)
        return;
    AudioManager::getInstance()->stopEffect(kHoldSound);
    // The tag has to be read before dropHold, which empties the pointer.
    const int code = holdProgress->getTag();
    dropHold();
    if (code == kDownloadCode)
        startDownload();
    else if (code == kUploadCode)
        startUpload();
}

void MainMenuOptions::startDownload()
{
    IOSWrapper::downloadSaveFromICloud();
    if (!menu)
        return;
    if (ICloudPopup* waiting = ICloudPopup::create(menu, ICloudPopup::kWaiting)) {
        // The waiting popup is a child of the menu, one step above this popup, so it covers the
        // options and does not disappear with their page. Without a menu the transfer has still
        // been started, just with nothing shown.
        menu->addChild(waiting, getZOrder() + 1);
        waiting->open(0.0f);
    }
}

void MainMenuOptions::startUpload()
{
    IOSWrapper::uploadSaveToICloud();
    if (!menu)
        return;
    if (ICloudPopup* waiting = ICloudPopup::create(menu, ICloudPopup::kWaiting)) {
        menu->addChild(waiting, getZOrder() + 1);
        waiting->open(0.0f);
    }
}
