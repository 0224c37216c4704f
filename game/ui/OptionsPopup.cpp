/*
 * Builds the pause and options popup that the top bar opens and carries out its buttons. init
 * finds out where the game is (office, board or another minigame), sizes the frame for that, then
 * stacks the buttons and adds either challenge lines or a text. Resume, abandon and main menu
 * share one answer flag, so the first tap decides; the toggles stay usable and save their setting
 * at once. Resume and abandon both end in removeAndTell, which makes the bar forget the popup,
 * removes it and posts the matching event.
 */
#include "game/ui/OptionsPopup.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const char* const kNote = "kartka_settings_001.png";
const char* const kToggleNote = "kartka_musicfx_001.png";
const CCColorRGB8 kBlue{83, 110, 155};
const CCColorRGB8 kRed{159, 71, 69};
// One gap for the button rows, the challenge lines and the space between the two toggles.
constexpr float kGap = 5.0f;
constexpr int kMainMenuDestination = 10;

PlayerProfile* profile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

// Without a current profile a switch counts as on.
bool switchOn(int key)
{
    // The switches are the profile's flags (as its save writes them), not numbers.
    PlayerProfile* player = profile();
    return !player || player->getBool(key);
}

} // namespace

// There is no owning screen, so owner_ is null. The close path therefore must not reach the base
// onClosed, which tells the owner; the override here goes to the bar and the event bus instead.
OptionsPopup::OptionsPopup(TopBar* bar) : StandardOfficePopup(nullptr), bar_(bar) {}

OptionsPopup* OptionsPopup::create(TopBar* bar)
{
    auto* popup = new OptionsPopup(bar);
    return finishCreate(popup, popup->init());
}

bool OptionsPopup::init()
{
    if (!CCLayer::init())
        return false;
    // Read before buildButtons, which takes the caption and colour of the transitions button from
    // it.
    skipTransitions = IOSWrapper::getSkipTransitions();
    MinigameScene* scene = MinigameScene::current();
    // No running minigame means the office. The other two are told apart by type, and only the
    // board and the office list challenges.
    context = !scene ? kOffice : scene->getMinigameType() == MinigameTypeBoard ? kBoard : kOtherMinigame;
    if (context == kOtherMinigame) {
        frameWidth = 448.0f;
        frameHeight = 425.0f;
    } else {
        // Comes before the lines are collected, so challenges activated by this very opening are
        // already listed.
        offerBoardChallenges();
        float widest = 0.0f;
        PlayerProfile* player = profile();
        if (player && player->challengesActive)
            for (Task* task : TaskManager::getInstance()->getActiveTasks(MinigameTypeBoard, true))
                if (task->level == -1 && task->kind == kTaskKindChallenge)
                    if (ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(task, task->done, task->done, 0)) {
                        // The lines are made before the frame because the widest one sets its
                        // width: 320 gives a frame of 420, and layout later gets 420 - 100 = 320
                        // again.
                        challengeLines.push_back(line);
                        widest = std::max(widest, line->getNaturalWidth());
                    }
        if (!challengeLines.empty()) {
            frameWidth = widest + 100.0f;
            // The board needs the taller frame because its menu has the abandon button as an extra
            // row.
            frameHeight = context == kBoard ? 685.0f : 605.0f;
        } else {
            // Without challenge lines the frame keeps room only for the board offer.
            frameHeight = context == kBoard ? 487.0f : 425.0f;
        }
    }
    // The layer listens at -6009 and its menu at -6010, so the buttons are offered a touch before
    // the layer claims it.
    setTouchPriority(kTouchPriority);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("MM_OPTIONS", CCPoint2D(win.width / 2, win.height / 2), frameWidth, frameHeight);
    buildButtons();
    // The lines' top edges: the first 241 above the frame's bottom edge, the next ones 5 apart.
    float top = 241.0f;
    for (ChallengeDescriptionNode* line : challengeLines) {
        if (!frame_)
            break;
        line->layout(frameWidth - 100.0f);
        const float height = line->getContentSize().height;
        line->setPosition(CCPoint2D(frame_->getInnerCentre().x, top - height / 2));
        frame_->addChild(line, 1);
        top -= height + kGap;
    }
    // Takes the place of the missing lines. Anchored at its top edge, the text hangs down from 81
    // however many rows it wraps to.
    if (context != kOtherMinigame && frame_ && challengeLines.empty())
        if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
                "MM_BUYBOARD", getTypewriterFontName(), CCSize2D(frameWidth * 0.8f, 0), 1, 20.0f)) {
            text->setColor(CCColorRGB8{93, 86, 70});
            text->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            text->setPosition(CCPoint2D(frame_->getInnerCentre().x, 81.0f));
            frame_->addChild(text, 1);
            buyBoardText = text;
        }
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

// Refills only an empty offer: while one board challenge is still active nothing is added, so the
// player's running ones are not restarted.
void OptionsPopup::offerBoardChallenges()
{
    // Opening the pause menu keeps three board challenges on offer.
    TaskManager* tasks = TaskManager::getInstance();
    if (!tasks->getActiveTasks(MinigameTypeBoard, true).empty())
        return;
    std::vector<Task*> picked = tasks->pickNewTasks(MinigameTypeBoard, kBoardChallenges);
    // With two left to pick, for example, the finished tasks are made available again and the pick
    // is repeated. The second result replaces the first, so no task is taken from both.
    if (static_cast<int>(picked.size()) < kBoardChallenges) {
        tasks->resetFinishedTasks();
        picked = tasks->pickNewTasks(MinigameTypeBoard, kBoardChallenges);
    }
    for (Task* task : picked) {
        task->restart();
        task->active = true;
    }
}

// Must run after buildFrame, since the menu and the positions both come from the frame; without
// one the popup has no buttons.
void OptionsPopup::buildButtons()
{
    if (!frame_)
        return;
    menu = addFrameMenu(kMenuTouchPriority);
    if (!menu)
        return;
    const float x = frame_->getInnerCentre().x;
    CCSprite* topRow = frame_->getPiece(2);
    // The first button's top edge lies 72 below the upper edge of piece 2, or below the frame's
    // full height when that piece is missing.
    float top = topRow ? topRow->getPositionY() + topRow->getContentSize().height / 2 - 72.0f
                       : frame_->getContentSize().height - 72.0f;
    // `top` is captured by reference and moves down with each button. From 300, a button 60 high
    // is centred at 270 and the next one starts at 235. A null button takes no room.
    auto stack = [&](NoteButton* button) {
        if (!button)
            return;
        const float h = button->getContentSize().height;
        button->setPosition(CCPoint2D(x, top - h / 2));
        top -= h + kGap;
        menu->addChild(button);
    };
    NoteButton* resume =
        NoteButton::create(this, static_cast<CCMenuCallback>(&OptionsPopup::onResume), kNote, "MM_RESUME", "", {});
    if (resume)
        resume->setCaptionColor(kBlue);
    stack(resume);
    // The office has no case to abandon, so abandonButton is not created there and the rows below
    // move up.
    if (context != kOffice) {
        abandonButton = NoteButton::create(this, static_cast<CCMenuCallback>(&OptionsPopup::onAbandon), kNote,
                                           "MM_ABANDON_CASE", "", {});
        stack(abandonButton);
    }
    stack(NoteButton::create(this, static_cast<CCMenuCallback>(&OptionsPopup::onMainMenu), kNote, "MM_MAINMENU", "", {}));
    transitionsButton = NoteButton::create(this, static_cast<CCMenuCallback>(&OptionsPopup::onToggleTransitions),
                                           kNote, "MM_TRANS_ON", "", {});
    // The button was created with the "on" caption; this corrects it at once when transitions are
    // skipped.
    refreshTransitionsButton();
    stack(transitionsButton);

    const bool musicOn = switchOn(ProfileValueMusic);
    const bool soundOn = switchOn(ProfileValueSound);
    // Two separate images are needed, as a node can have one parent. The pressed one differs by
    // its icon at 0.8 size.
    musicToggle = CCMenuItemSprite::create(toggleImage("music_ico.png", musicOn, 1.0f),
                                           toggleImage("music_ico.png", musicOn, 0.8f), this,
                                           static_cast<CCMenuCallback>(&OptionsPopup::onToggleMusic));
    soundToggle = CCMenuItemSprite::create(toggleImage("fx_ico.png", soundOn, 1.0f),
                                           toggleImage("fx_ico.png", soundOn, 0.8f), this,
                                           static_cast<CCMenuCallback>(&OptionsPopup::onToggleSound));
    // The toggles line up with the outer edges of the resume button; without it the row is 160
    // wide.
    const float left = resume ? x - resume->getContentSize().width / 2 : x - 80.0f;
    const float right = resume ? x + resume->getContentSize().width / 2 : x + 80.0f;
    for (CCMenuItemSprite* toggle : {musicToggle, soundToggle}) {
        if (!toggle)
            continue;
        const CCSize2D natural = toggle->getContentSize();
        // Notes wider than half the row would lie one over the other and only one could be tapped: both are
        // drawn smaller to stand side by side.
        const float room = (right - left - kGap) / 2;
        // For a row 300 wide, room is (300 - 5) / 2 = 147.5, so a note 200 wide is scaled to
        // 0.7375. Position and height below use the scaled size.
        if (natural.width > room && natural.width > 0)
            toggle->setScale(room / natural.width);
        const CCSize2D size(natural.width * toggle->getScaleX(), natural.height * toggle->getScaleY());
        const float cx = toggle == musicToggle ? left + size.width / 2 : right - size.width / 2;
        toggle->setPosition(CCPoint2D(cx, top - size.height / 2));
        menu->addChild(toggle);
    }
}

// The note is the base and the icon its child under kIconTag, the handle setToggleImages needs to
// swap it. The "off" mark hangs on the icon and so shrinks with it. Null without the note; a
// missing icon leaves the note bare.
CCNode* OptionsPopup::toggleImage(const char* icon, bool on, float iconScale)
{
    CCSprite* note = CCSprite::createFromFrameName(kToggleNote);
    if (!note)
        return nullptr;
    const CCPoint2D centre(note->getContentSize().width / 2, note->getContentSize().height / 2);
    if (CCSprite* picture = CCSprite::createFromFrameName(icon)) {
        picture->setScale(iconScale);
        picture->setPosition(centre);
        if (!on) {
            picture->setOpacity(100);
            if (CCSprite* off = CCSprite::createFromFrameName("off_001.png")) {
                off->setPosition(CCPoint2D(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
                picture->addChild(off);
            }
        }
        note->addChild(picture, 0, kIconTag);
    }
    return note;
}

// Swaps only the icon, leaving both image nodes in place in the menu item. A full new image is
// built, its icon moved over and the rest dropped.
void OptionsPopup::setToggleImages(CCMenuItemSprite* toggle, const char* icon, bool on)
{
    if (!toggle)
        return;
    const float scales[] = {1.0f, 0.8f};
    CCNode* images[] = {toggle->getNormalImage(), toggle->getSelectedImage()};
    for (int i = 0; i < 2; ++i) {
        if (!images[i])
            continue;
        images[i]->removeChildByTag(kIconTag, true);
        CCNode* fresh = toggleImage(icon, on, scales[i]);
        if (CCNode* picture = fresh ? fresh->findChildByTag(kIconTag) : nullptr) {
            // The temporary note may hold the only reference to the icon, so it is retained while
            // it has no parent.
            picture->retain();
            picture->removeFromParent(false);
            images[i]->addChild(picture, 0, kIconTag);
            picture->release();
        }
    }
}

void OptionsPopup::refreshTransitionsButton()
{
    if (!transitionsButton)
        return;
    transitionsButton->setCaptionKey(skipTransitions ? "MM_TRANS_OFF" : "MM_TRANS_ON");
    transitionsButton->setCaptionColor(skipTransitions ? kRed : kBlue);
}

// Claims every touch offered to the layer, wherever it lands and without looking at the touch.
bool OptionsPopup::touchBegan(CCTouch*, CCEvent*)
{
    return true;
}

void OptionsPopup::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
}

// Shared by resume, abandon and main menu: after the first of them the menu is off and the others
// get false.
bool OptionsPopup::takeAnswer()
{
    return takeFirstAnswer(answered, menu, kTapSound);
}

// The common end of resume and abandon. Removal can drop the last reference, so the popup retains
// itself until the event is posted. The bar is told first, so it holds no pointer to a removed
// popup when listeners run.
void OptionsPopup::removeAndTell(bool resumed)
{
    retain();
    setTouchEnabled(false);
    // The bar forgets the popup whichever way it leaves.
    if (bar_)
        bar_->forgetOptions(this);
    removeFromParent(true);
    if (resumed)
        MinigameEventBus::post(new EventResumeGame());
    else
        MinigameEventBus::post(new MinigameEventShowConfirmAbandonCallback());
    release();
}

// Starts the close animation and nothing more; the game resumes from onClosed, once the animation
// has ended.
void OptionsPopup::onResume(CCObject*)
{
    if (takeAnswer())
        StandardOfficePopup::close();
}

void OptionsPopup::onClosed(CCNode*)
{
    removeAndTell(true);
}

// Closes with a null target, so onClosed does not run and no resume event is posted. The close
// hides the dimmer, which is turned on again to keep the screen dark until finishAbandon. That
// comes after 0.15 s, when the 0.1 s shrink is over.
void OptionsPopup::onAbandon(CCObject*)
{
    if (!takeAnswer())
        return;
    StandardOfficePopup::close(nullptr, nullptr);
    if (dimmer_)
        dimmer_->setVisible(true);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.15f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&OptionsPopup::finishAbandon))));
}

void OptionsPopup::finishAbandon()
{
    removeAndTell(false);
}

// Does not close the popup: leaving replaces the scene it is in. The finger distance is logged
// only when a board game is running.
void OptionsPopup::onMainMenu(CCObject*)
{
    if (!takeAnswer())
        return;
    if (MinigameScene* scene = MinigameScene::currentOfType(MinigameTypeBoard))
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeDistanceTraced(new AnalyticsEvent, scene->getFingerDistance()));
    // The transition scene installs the way to replace the running scene (none in tests that do not leave).
    if (MinigameScene::leaveHandler() && CCDirector::hasInstance() && CCDirector::instance()->getRunningScene())
        MinigameScene::leaveHandler()(kMainMenuDestination, nullptr, 0, 1, false);
}

void OptionsPopup::onToggleTransitions(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    skipTransitions = !skipTransitions;
    IOSWrapper::setSkipTransitions(skipTransitions);
    refreshTransitionsButton();
}

void OptionsPopup::onToggleMusic(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    // The new state is worked out before the profile is written, as switchOn reads it from there.
    const bool on = !switchOn(ProfileValueMusic);
    setToggleImages(musicToggle, "music_ico.png", on);
    IOSWrapper::setMusicEnabled(on);
    if (PlayerProfile* player = profile())
        player->setBool(ProfileValueMusic, on);
    AudioManager::getInstance()->setMusicOn(on);
    AudioManager::getInstance()->playEffect(kTapSound);
}

// The tap sound is requested on both sides of the switch, once under the old setting and once
// under the new. The state goes to the platform, the profile and the audio manager alike; leaving
// one out would let them disagree.
void OptionsPopup::onToggleSound(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    const bool on = !switchOn(ProfileValueSound);
    setToggleImages(soundToggle, "fx_ico.png", on);
    IOSWrapper::setSoundEnabled(on);
    if (PlayerProfile* player = profile())
        player->setBool(ProfileValueSound, on);
    AudioManager::getInstance()->setSoundOn(on);
    AudioManager::getInstance()->playEffect(kTapSound);
}
