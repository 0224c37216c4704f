/*
 * Offers a way back into an interrupted case and turns the player's answer into a scene change, a
 * confirmation or a plain return to the menu. init builds the frame and buttons, and their
 * callbacks share answer, so that the first tap decides. Continuing replaces the running scene
 * with a DetectiveTransition whose parameters come from resumeFor. Abandoning and dismissing start
 * the close animation instead; onClosed then removes the popup and reads abandonChosen to learn
 * which of the two it was.
 */
#include "game/caseflow/ContinueMinigamePopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/MainMenu.h"
#include "game/office/GlobalTimer.h"
#include "game/rules/ActionManager.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"
#include "game/foundation/AudioManager.h"

using namespace engine;

namespace {

// Both values go to the transition as destinations. kNoStepLeft is also compared with
// getCurrentMinigameType, so it must keep matching what that call reports for a case with no
// minigame left.
constexpr int kNoStepLeft = -333;
constexpr int kOfficeCaseStart = -1;

Case* currentCase()
{
    // Null without a profile as well as without a case, so callers handle both situations with one
    // test.
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile ? profile->getCurrentCase() : nullptr;
}

} // namespace

ContinueMinigamePopup::ContinueMinigamePopup(MainMenu* owner) : StandardOfficePopup(owner), menuScene(owner) {}

ContinueMinigamePopup* ContinueMinigamePopup::create(MainMenu* owner)
{
    auto* popup = new ContinueMinigamePopup(owner);
    return finishCreate(popup, popup->init());
}

bool ContinueMinigamePopup::init()
{
    if (!CCLayer::init())
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The frame is centred in the area below the top bar: with a window 768 high and a bar of 68
    // its centre lies at y 350.
    buildFrame("P_CONTINUE", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 430.0f,
               385.0f);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    const float innerBottom = frame_->getInnerCentre().y - frame_->getInnerSize().height / 2;
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            "MM_CASE_RUNNING", getTypewriterFontName(), CCSize2D(size.width * 0.8f, 0), 1, 24.0f)) {
        text->setColor(CCColorRGB8{95, 86, 71});
        // The offset uses the measured label height, so the top edge stays 91 below the frame's
        // top however many lines the text wraps to.
        text->setPosition(CCPoint2D(size.width / 2, size.height - 91.0f - text->getContentSize().height / 2));
        frame_->addChild(text, 1);
    }
    menu = addFrameMenu(kMenuTouchPriority);
    if (!menu)
        return false;
    NoteButton* resume = NoteButton::create(this, static_cast<CCMenuCallback>(&ContinueMinigamePopup::continueCase),
                                            "kartka_settings_001.png", "MM_CONTINUE_CASE", "", {});
    NoteButton* giveUp = NoteButton::create(this, static_cast<CCMenuCallback>(&ContinueMinigamePopup::abandon),
                                            "kartka_settings_001.png", "MM_ABANDON_CASE", "", {});
    if (!resume || !giveUp)
        return false;
    resume->setCaptionColor(CCColorRGB8{83, 110, 155});
    giveUp->setCaptionColor(CCColorRGB8{159, 71, 69});
    const float resumeHeight = resume->getContentSize().height;
    resume->setPosition(CCPoint2D(size.width / 2, innerBottom + 60.0f));
    giveUp->setPosition(CCPoint2D(size.width / 2, innerBottom + 60.0f - resumeHeight - 5.0f));
    menu->addChild(resume);
    continueButton = resume;
    CCSprite* closeNormal = CCSprite::createFromFrameName("x_button_01.png");
    CCSprite* closePressed = CCSprite::createFromFrameName("x_button_02.png");
    CCSprite* closeDisabled = CCSprite::createFromFrameName("x_button_01.png");
    if (closeNormal && closePressed)
        if (CCMenuItemSprite* close = CCMenuItemSprite::create(closeNormal, closePressed, closeDisabled, this,
                                                               static_cast<CCMenuCallback>(&ContinueMinigamePopup::dismiss))) {
            close->setPosition(CCPoint2D(size.width - 5.0f, size.height + 12.0f));
            menu->addChild(close);
        }
    // Only an ordinary or solved case may be given up (the tutorial cases may not).
    Case* running = currentCase();
    // With no case at all the button is offered too. The positions set above suit a lone continue
    // button; with two, both rise by 50, which puts continue at innerBottom + 110 and giving up
    // one button height plus 5 below it.
    if (!running || running->isOrdinaryCase() || running->solved) {
        menu->addChild(giveUp);
        abandonButton = giveUp;
        for (CCNode* button : {static_cast<CCNode*>(resume), static_cast<CCNode*>(giveUp)})
            button->setPositionY(button->getPositionY() + 50.0f);
    }
    setTouchEnabled(true);
    return true;
}

bool ContinueMinigamePopup::answer()
{
    return takeFirstAnswer(answered, menu, kTapSound);
}

// The order of the tests matters: a failed case goes to office mode 2 before its puzzles are
// looked at. For a started case with its puzzles entered, next minigame 7 gives {7, 0, 2} at step
// 0 and {7, 0, 5} at step 3.
ContinueMinigamePopup::Resume ContinueMinigamePopup::resumeFor(const Case& caseRecord)
{
    if (!caseRecord.started)
        return {kOfficeCaseStart, 1, 1};
    if (caseRecord.failed)
        return {kNoStepLeft, 2, 4};
    if (!caseRecord.puzzlesEntered)
        return {kOfficeCaseStart, 1, 2};
    const int next = caseRecord.getCurrentMinigameType();
    if (next == kNoStepLeft)
        return {kNoStepLeft, 2, 3};
    return {next, 0, caseRecord.getCurrentStep() != 0 ? 5 : 2};
}

void ContinueMinigamePopup::continueCase(CCObject*)
{
    Case* running = currentCase();
    if (!running) {
        // Nothing to continue: the popup goes and the player stays in the menu.
        gameLog("caseflow: no interrupted case to continue; the offer closes");
        // dismiss takes the first answer itself, so it has to run before answer is called here;
        // otherwise it would return early and the popup would stay.
        dismiss();
        return;
    }
    if (!answer())
        return;
    MinigameEventBus::post(new EventStartCase(new EventData<Case*>(running)));
    // Newspaper cases share one script, while other cases bring their own text file.
    StringDatabase::getInstance()->loadCaseTexts(
        running->caseTypeId == MinigameScene::kNewspaperCaseType ? "Dialogues/dialog_newspaper.csv" : running->textFile);
    GlobalTimer::sharedTimer()->startCounting();
    ActionManager::getInstance()->clearFiredFlags();
    const Resume resume = resumeFor(*running);
    if (running->started)
        running->addStoredHigherResources();
    if (DetectiveTransition* transition =
            DetectiveTransition::create(resume.destination, false, running, resume.officeMode, resume.style, false))
        CCDirector::instance()->replaceScene(transition);
}

void ContinueMinigamePopup::abandon(CCObject*)
{
    if (!answer())
        return;
    // The qualified call is needed because this class overrides close with an empty body.
    StandardOfficePopup::close();
    // The dimmer stays up so that the menu remains darkened until the confirmation appears.
    if (dimmer_)
        dimmer_->setVisible(true);
    abandonChosen = true;
}

void ContinueMinigamePopup::dismiss(CCObject*)
{
    if (!answer())
        return;
    StandardOfficePopup::close();
    setTouchEnabled(false);
}

void ContinueMinigamePopup::onClosed(CCNode*)
{
    MainMenu* owner = menuScene;
    const bool confirm = abandonChosen;
    // Removal from the parent may drop the last reference, so the popup holds itself until the end
    // of the method.
    retain();
    if (owner)
        owner->forgetPopup(this);
    removeFromParent(true);
    // The confirmation opens after this popup has been forgotten and removed, so the two never
    // overlap in the menu.
    if (owner && confirm)
        owner->showAbandonConfirm();
    release();
}
