// Alarms and the bomb: the alarm panel opened in an armed room, the judgement of a cut wire, the result plate,
// the penalty drained from the clock, and the bomb of case 47 armed by naming item 214.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Ability.h"
#include "game/minigames/rooms/AlarmRepresentationNode.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemCell.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/ui/TabbedGUI.h"

using namespace engine;

namespace {

// Shared by the result plate and the penalty plate. They are found by this tag alone, so whoever
// shows a new one removes the old one first.
constexpr int kResultTag = 111;
constexpr int kPickAlarm = 10;
constexpr int kCutSound = 156;
constexpr int kGoodSound = 148;
constexpr int kBadSound = 147;
constexpr int kBombGoodSound = 155;
constexpr int kBombArmedSound = 154;
// Clock seconds drained per second of real time: a penalty of 60 takes 3 s to run down.
constexpr float kDrainRate = 20.0f;

void play(int sound)
{
    AudioManager::getInstance()->playEffect(sound);
}

// "-mm:ss" of whole seconds.
std::string penaltyText(int seconds)
{
    char text[32];
    // 125 seconds become "-02:05".
    std::snprintf(text, sizeof text, "-%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The plates start at scale 0, so this grows them past full size and settles them at 1.
CCActionInterval* popIn()
{
    return static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCScaleTo::create(0.15f, 1.2f), CCScaleTo::create(0.15f, 1.0f)));
}

} // namespace

void RoomScene::playAlarmSection(const std::string& section, bool loop)
{
    // The name is kept even when there is no animation to play it, so the state does not depend on
    // the picture.
    alarmSection_ = section;
    if (alarmAnimation_)
        alarmAnimation_->playSection(section, loop);
}

void RoomScene::playBombSection(const std::string& section, bool loop)
{
    bombSection_ = section;
    if (bombAnimation_)
        bombAnimation_->playSection(section, loop);
}

// ---- the panel ----

void RoomScene::toggleAlarmPanel()
{
    // While the alarm is being picked as an ability's target, the press uses that ability and
    // leaves the panel as it is. The event is posted while the ability is still selected; only
    // then is the selection cleared.
    if (getPickMode() == kPickAlarm) {
        if (Ability* ability = selectedAbility)
            MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
        onAbilitySelected(nullptr);
        return;
    }
    // A second press closes the open panel. Pointer and flag are reset together, since other
    // methods test either of them.
    if (alarmPanelOpen_) {
        if (alarmPanel_)
            alarmPanel_->removeFromParent(true);
        alarmPanel_ = nullptr;
        alarmPanelOpen_ = false;
        return;
    }
    if (!currentRoom_ || !board_)
        return;
    alarmPanel_ = AlarmRepresentationNode::create(this, currentRoom_, 1);
    if (!alarmPanel_)
        return;
    alarmPanel_->setAnchorPoint(CCPoint2D(0, 1));
    // The panel hangs by its upper left corner at a fixed offset from the alarm animation, or from
    // the origin when there is none.
    const CCPoint2D at = alarmAnimation_ ? alarmAnimation_->getPosition() : CCPoint2D(0, 0);
    alarmPanel_->setPosition(CCPoint2D(at.x - 40.4f, at.y - 65.5f));
    alarmPanel_->setTouchEnabled(inputEnabled_);
    board_->addChild(alarmPanel_, 100);
    alarmPanelOpen_ = true;
}

// ---- cutting ----

void RoomScene::cutAlarmWire(bool good)
{
    play(kCutSound);
    if (!currentRoom_)
        return;
    // An armed alarm goes before the bomb: in a room with both, the first cut settles the alarm
    // and returns, and a later one reaches the bomb.
    if (currentRoom_->alarmArmed) {
        // Input stays off while the result plays; closeAlarmResult turns it on again at the end of
        // both the good and the bad course.
        disableInput();
        if (good)
            currentRoom_->disarmed = true;
        // A bad cut also spends the alarm. It can go off once, and only disarmed tells the
        // outcomes apart afterwards.
        currentRoom_->alarmArmed = false;
        writeGameTrace(std::string("alarm cut ") + (good ? "good" : "bad"));
        if (roomView_)
            roomView_->removeLasers(true);
        if (good) {
            playAlarmSection("good", false);
            play(kGoodSound);
        } else {
            play(kBadSound);
            playAlarmSection("bad", true);
            afterDelay(2.3f, static_cast<CCCallFuncCallback>(&RoomScene::resumeAlarmLoop));
        }
        if (TabbedGUI* bar = getTabBar())
            bar->refresh(false, true);
        showAlarmResult(good);
        return;
    }
    if (!currentRoom_->bombRoom || bombCut_)
        return;
    // The bomb is cut once: a later cut must not solve or end the search a second time.
    bombCut_ = true;
    writeGameTrace(std::string("bomb cut ") + (good ? "good" : "bad"));
    if (bombAnimation_)
        bombAnimation_->stopAllActions();
    // Both outcomes go on to onSolved after a second, so the difference is markSolved, which must
    // have run by then.
    if (good) {
        markSolved();
        playBombSection("bomb_good", false);
        play(kBombGoodSound);
    } else {
        playBombSection("bomb_bad", true);
        play(kBadSound);
    }
    disableInput();
    afterDelay(1.0f, static_cast<CCCallFuncCallback>(&RoomScene::onSolved));
}

// Takes the same way as a good cut by hand, with its sounds, plate and trace, and therefore also
// settles the bomb when no alarm is armed.
void RoomScene::disableAlarm()
{
    cutAlarmWire(true);
}

void RoomScene::resumeAlarmLoop()
{
    playAlarmSection("01", true);
}

// Starts a chain in which each step calls the next when its actions end. A good cut goes straight
// to closeAlarmResult; a bad one passes through showAlarmPenalty, startPenaltyDrain and
// drainPenalty before it gets there.
void RoomScene::showAlarmResult(bool good)
{
    if (!board_)
        return;
    while (CCNode* old = board_->findChildByTag(kResultTag))
        old->removeFromParent(true);
    CCNode* node = CCNode::create();
    CCSprite* background = roomSprite("achievements_button.png");
    background->setScale(0.6f);
    node->addChild(background);
    DetLocalizedLabelTTF* label =
        DetLocalizedLabelTTF::createCentered(good ? "ALARM_GOOD" : "ALARM_BAD", getBoldFontName(), 20);
    if (label) {
        label->setColor(good ? CCColorRGB8(83, 132, 50) : CCColorRGB8(164, 48, 48));
        node->addChild(label, 1);
        const float backgroundWidth = background->getContentSize().width * 0.6f;
        const float labelWidth = label->getContentSize().width;
        // Widens the plate only when the text and its margin of 40 do not fit; the height keeps
        // its scale of 0.6. A background of 200 is shown at 120, so a label of 100 stretches it to
        // 140, a scale of 0.7.
        if (labelWidth > backgroundWidth - 40 && background->getContentSize().width > 0)
            background->setScaleX((labelWidth + 40) / background->getContentSize().width);
    }
    CCPoint2D at(0, 0);
    // Half the width of the animation plus half the scaled width of the plate puts the plate
    // beside the animation. It uses the final x scale, so it comes after the widening.
    if (alarmAnimation_)
        at = CCPoint2D(alarmAnimation_->getPositionX() + alarmAnimation_->getContentSize().width / 2 +
                           background->getContentSize().width * background->getScaleX() / 2,
                       alarmAnimation_->getPositionY());
    node->setPosition(at);
    node->setScale(0);
    board_->addChild(node, 100, kResultTag);
    CCCallFunc* next = CCCallFunc::create(this, good ? static_cast<CCCallFuncCallback>(&RoomScene::closeAlarmResult)
                                                     : static_cast<CCCallFuncCallback>(&RoomScene::showAlarmPenalty));
    node->startAction(CCSequence::create(popIn(), CCDelayTime::create(0.5f), CCScaleTo::create(0.15f, 0.5f), next,
                                         nullptr));
}

void RoomScene::showAlarmPenalty()
{
    if (!board_)
        return;
    CCPoint2D at(0, 0);
    if (CCNode* old = board_->findChildByTag(kResultTag)) {
        // The penalty appears where the result plate stood, so the position is read before that
        // plate is removed.
        at = old->getPosition();
        old->stopAllActions();
        old->removeFromParent(true);
    }
    CCNode* node = CCNode::create();
    CCSprite* background = roomSprite("achievements_button.png");
    background->setScale(0.6f);
    node->addChild(background);
    penaltyLabel_ = CCLabelTTF::create("-00:00", getRegularFontName(), 20);
    if (penaltyLabel_) {
        penaltyLabel_->setColor(CCColorRGB8(164, 48, 48));
        node->addChild(penaltyLabel_, 1);
    }
    node->setPosition(at);
    node->setScale(0);
    board_->addChild(node, 100, kResultTag);
    node->startAction(CCSequence::create(
        popIn(), CCDelayTime::create(0.2f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&RoomScene::startPenaltyDrain)), nullptr));
}

void RoomScene::startPenaltyDrain()
{
    const int penalty = currentRoom_ ? std::max(0, currentRoom_->getAlarmPenalty()) : 0;
    const int timeLeft = getTimeLeft();
    // Compared before the drain changes the clock. With a penalty of 90 and 60 s left, 60 are
    // drained and the search ends; with 60 against 60, the clock is drained but the flag stays
    // false.
    penaltyEndsSearch_ = timeLeft < penalty;
    drained_ = 0;
    drainCharged_ = 0;
    drainRate_ = kDrainRate;
    drainTarget_ = static_cast<float>(std::min(penalty, timeLeft));
    // With nothing to drain, one direct call does the closing steps, and the callback is not
    // scheduled.
    if (drainTarget_ <= 0) {
        drainPenalty(0);
        return;
    }
    scheduleCallback(static_cast<CCTimerCallback>(&RoomScene::drainPenalty));
}

void RoomScene::drainPenalty(float dt)
{
    // At most the target, in whole seconds, however long the frame was.
    drained_ = std::min(drainTarget_, drained_ + drainRate_ * std::max(0.0f, dt));
    const int whole = static_cast<int>(std::floor(drained_));
    if (penaltyLabel_)
        penaltyLabel_->setString(penaltyText(whole).c_str());
    // The clock is charged in whole seconds and the fraction is carried on: a frame of 0.12 s adds
    // 2.4, of which 2 are charged now, and the next such frame reaches 4.8 and charges 2 more.
    if (whole > drainCharged_) {
        const int step = whole - drainCharged_;
        drainCharged_ = whole;
        changeTime(-step, false, 0.01f);
    }
    // The target is a whole number and drained_ stops exactly on it, so the full penalty has been
    // charged when this test lets the code pass.
    if (drained_ < drainTarget_)
        return;
    // Stopped before the closing actions start, or the next frame would start them again.
    unscheduleCallback(static_cast<CCTimerCallback>(&RoomScene::drainPenalty));
    CCCallFunc* close = CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&RoomScene::closeAlarmResult));
    // If the plate is gone, no action can call closeAlarmResult, so it is called directly;
    // otherwise input would stay disabled.
    if (CCNode* node = board_ ? board_->findChildByTag(kResultTag) : nullptr)
        node->startAction(CCSequence::create(CCDelayTime::create(0.35f), CCScaleTo::create(0.15f, 0.5f), close, nullptr));
    else
        closeAlarmResult();
}

void RoomScene::closeAlarmResult()
{
    if (board_)
        while (CCNode* node = board_->findChildByTag(kResultTag)) {
            node->stopAllActions();
            node->removeFromParent(true);
        }
    // The label was a child of the plate just removed, so the pointer must not outlive it.
    penaltyLabel_ = nullptr;
    if (alarmPanel_)
        alarmPanel_->removeFromParent(true);
    alarmPanel_ = nullptr;
    alarmPanelOpen_ = false;
    refreshRoomMarkers();
    // The cut changed the room's alarm state, so the room view is built anew before the player can
    // act on it.
    if (roomView_)
        roomView_->rebuild();
    // An open blocking popup keeps input off.
    if (!blockingPopupOpen_)
        enableInput();
    changeTime(0, true, 0.2f);
    if (penaltyEndsSearch_) {
        // Comes after the enabling above, so that it has the last word when the penalty used up
        // the time. endQueued_ keeps the ending from being queued twice.
        disableInput();
        blockingPopupOpen_ = true;
        if (!endQueued_) {
            endQueued_ = true;
            ActionManager::getInstance()->enqueue(new EndMinigameAction());
        }
    }
}

// ---- the alarm tools ----

bool RoomScene::canCutBadWire() const
{
    // Needs an open panel and more than two wires left, so with two remaining the player has to
    // choose. The number of wires is tested here and not in cutBadWire.
    return currentRoom_ && (currentRoom_->alarmArmed || currentRoom_->bombRoom) && alarmPanel_ &&
           alarmPanel_->remainingWires() > 2;
}

void RoomScene::cutBadWire()
{
    if (currentRoom_ && (currentRoom_->alarmArmed || currentRoom_->bombRoom) && alarmPanel_)
        alarmPanel_->cutBadWire();
}

// Looks at all rooms, not just the current one. Alarms already cut do not count, and after
// showAllAlarms the answer is false until another alarm is armed unseen.
bool RoomScene::hasHiddenAlarms() const
{
    for (const LogicalRoom* room : rooms_)
        if (room->alarmArmed && !room->alarmShown)
            return true;
    return false;
}

void RoomScene::showAllAlarms()
{
    for (LogicalRoom* room : rooms_)
        if (room->alarmArmed)
            room->alarmShown = true;
    refreshRoomMarkers();
}

// ---- the bomb ----

void RoomScene::armBomb(RoomItemCell* cell)
{
    if (!currentRoom_ || currentRoom_->bombRoom)
        return;
    writeGameTrace("bomb armed");
    CCSprite* picture = cell ? cell->getItemSprite() : nullptr;
    if (picture && picture->getParent()) {
        // The place is converted to the scene's space while the picture still has its parent, so
        // it does not jump when it changes parents.
        const CCPoint2D at = worldToLocal(picture->getParent()->localToWorld(picture->getPosition()));
        // The parent may hold the last reference, so one is taken before the removal and given
        // back once the scene holds its own.
        picture->retain();
        picture->removeFromParent(false);
        picture->setPosition(at);
        addChild(picture, 10);
        picture->release();
    }
    if (roomView_) {
        roomView_->setItemSelection(false);
        roomView_->closeOpenFurniture();
    }
    currentRoom_->bombRoom = true;
    // The colour must be set before the wires are built, because building them decides which one
    // is good.
    currentRoom_->setAlarmColour("y");
    currentRoom_->buildAlarmWires();
    refreshGui();
    if (intuitionBar_)
        intuitionBar_->setValue(getCase()->intuitionValue, false);
    bombPicture_ = picture;
    if (picture && bombAnimation_ && bombAnimation_->getParent()) {
        // The picture is now a child of the scene, so the target is converted to the scene's space
        // too. The panel opens when the flight ends, or at once when there is no picture or no
        // animation to fly to.
        const CCPoint2D target = worldToLocal(bombAnimation_->getParent()->localToWorld(bombAnimation_->getPosition()));
        picture->startAction(CCSequence::createFromPair(
            CCEaseSineIn::create(CCMoveTo::create(0.5f, target)),
            CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&RoomScene::showBombPanel))));
    } else {
        showBombPanel();
    }
    if (roomView_)
        roomView_->fadeInDarkening(0.5f);
    play(kBombArmedSound);
}

void RoomScene::showBombPanel()
{
    // The flown picture has done its part; the bomb animation takes its place.
    if (bombPicture_) {
        bombPicture_->removeFromParent(true);
        bombPicture_ = nullptr;
    }
    if (!currentRoom_ || !currentRoom_->bombRoom || !board_)
        return;
    if (bombAnimation_) {
        bombAnimation_->setVisible(true);
        // Ends a pulse left from an earlier showing, which would compete with the bounce for the
        // scale.
        bombAnimation_->stopAllActions();
        // After a cut the section with the outcome is kept instead of going back to the waiting
        // one, and the panel with wires is not opened again below.
        if (!bombCut_)
            playBombSection("bomb", true);
        bombAnimation_->setScale(0.8f);
        bombAnimation_->startAction(CCSequence::create(
            CCScaleTo::create(0.06f, 1.14f), CCScaleTo::create(0.16f, 1.0f),
            CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&RoomScene::pulseBomb)), nullptr));
    }
    if (bombCut_)
        return;
    // An alarm panel may still be open; it is removed so that the pointer tracks the single panel
    // on the board.
    if (alarmPanel_)
        alarmPanel_->removeFromParent(true);
    alarmPanel_ = AlarmRepresentationNode::create(this, currentRoom_, 0);
    alarmPanelOpen_ = alarmPanel_ != nullptr;
    if (!alarmPanel_)
        return;
    alarmPanel_->setAnchorPoint(CCPoint2D(0, 1));
    const CCPoint2D at = bombAnimation_ ? bombAnimation_->getPosition() : CCPoint2D(0, 0);
    // The anchor is the upper left corner, so taking off half the width centres the panel on the
    // animation's x.
    alarmPanel_->setPosition(CCPoint2D(at.x - alarmPanel_->getContentSize().width / 2, at.y - 53));
    board_->addChild(alarmPanel_, 100);
}

// Started by a call at the end of the bounce, because an endless repeat cannot be a step of a
// sequence. It runs until cutAlarmWire or a new showBombPanel stops the actions.
void RoomScene::pulseBomb()
{
    if (!bombAnimation_)
        return;
    bombAnimation_->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCScaleTo::create(0.5f, 1.1f), CCScaleTo::create(0.5f, 1.0f)))));
}
