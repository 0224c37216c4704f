/*
 * Runs the case file that slides over a scene: it shows the case, types the intro, plays the
 * result and leads on to the next step. The owner adds the file to a parent, then calls
 * prepareSlideIn and slideIn. A result file next opens the summary, whose closing event starts a
 * chain of timed actions ending in onResultDone. Taps are claimed for as long as the file is
 * registered, and flags such as sliding, resultAnimationRunning and replayActive decide whether a
 * tap counts. The file ends by sliding out or by replacing the scene.
 */
#include "game/caseflow/GameFlowFile.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/CaseReplayPrice.h"
#include "game/caseflow/CaseStart.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/DialogScript.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/rules/Task.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/SummaryPopup.h"

using namespace engine;

namespace {

constexpr float kIntroWidthFactor = 0.91f;
constexpr float kIntroTextSize = 20.0f;
constexpr int kBoardMinigame = 0;
// Transition styles: walking, by taxi, and the two returns to the office.
constexpr int kWalkStyle = 2;
constexpr int kTaxiStyle = 5;
constexpr int kCleanReturnStyle = 3;
constexpr int kPlainReturnStyle = 4;
// The office's entry for a case's end.
constexpr int kOfficeCaseEnd = 2;
constexpr float kReplayWidthFactor = 0.8f;
// The strike line runs over a row at this many points a second.
constexpr float kStrikeSpeed = 4160.0f;

// Size as drawn, with the node's own scale; a missing node counts as 0, so the layout sums still
// work without it.
float widthOf(const CCNode* node) { return node ? node->getContentSize().width * node->getScaleX() : 0.0f; }
float heightOf(const CCNode* node) { return node ? node->getContentSize().height * node->getScaleY() : 0.0f; }

// The action passes on the node it runs on, which is how the particle methods learn which star or
// stamp has landed.
CCFiniteTimeAction* callN(CCObject* target, void (GameFlowFile::*callback)(CCNode*))
{
    return CCCallFuncN::create(target, static_cast<CCCallFuncNCallback>(callback));
}

CCFiniteTimeAction* call(CCObject* target, void (GameFlowFile::*callback)())
{
    return CCCallFunc::create(target, static_cast<CCCallFuncCallback>(callback));
}

} // namespace

GameFlowFile* GameFlowFile::create(Case* c, int mode, bool solved, bool rewardPaid)
{
    auto* file = new GameFlowFile();
    return finishCreate(file, file->init(c, mode, solved, rewardPaid));
}

GameFlowFile::~GameFlowFile() = default;

void GameFlowFile::onEnter()
{
    CaseFileContent::onEnter();
    // The dispatcher keeps the file alive while it is registered: only while the file is on stage.
    if (!touchRegistered && !slidOut) {
        // The last argument makes a claimed touch stop here. touchBegan claims every touch, so
        // targeted delegates behind the file get none while it is registered.
        CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
        touchRegistered = true;
    }
}

void GameFlowFile::onExit()
{
    releaseTouch();
    CaseFileContent::onExit();
}

bool GameFlowFile::init(Case* c, int fileMode, bool solved, bool rewardPaid)
{
    if (!c || !CCNode::init())
        return false;
    // build comes first because everything below moves, hides or replaces the sprites it leaves.
    build(c, true);
    mode = fileMode;
    runSolved = solved;
    rewardAlreadyPaid = rewardPaid;
    replayOffered = mode == kModeResult && !solved;
    if (mode == kModeResult && rewardAmount) {
        // A solved run that was not yet paid shows the case's reward plus the cash-in; a failed or
        // already paid one shows 0.
        const int reward = solved && !rewardPaid
                               ? c->getRewardMoney() + static_cast<int>(c->computeCashIn(1))
                               : 0;
        const float before = widthOf(rewardAmount);
        rewardAmount->setString(std::to_string(reward).c_str());
        // The icon moves by the change in text width to keep its gap: an amount growing from 40 to
        // 60 points pushes it 20 to the right.
        if (dollarIcon)
            dollarIcon->setPositionX(dollarIcon->getPositionX() + widthOf(rewardAmount) - before);
    }
    // In a result the amount stays hidden until popInReward brings it in; a failed result shows it
    // again at once in prepareResult.
    if (rewardAmount)
        rewardAmount->setVisible(mode != kModeResult);
    if (dollarIcon)
        dollarIcon->setVisible(mode != kModeResult || replayOffered);
    if (replayOffered)
        buildReplayOffer();
    setContentSize(getFileExtent());
    // The case's intro, typed, stands in the teaser's place.
    StringDatabase::getInstance()->loadCaseTexts(c->textFile);
    const std::vector<DialogLine>* intro = StringDatabase::getInstance()->findCaseText("FileCaseIntro");
    const size_t language = static_cast<size_t>(StringDatabase::getInstance()->getLanguage());
    std::string text;
    // Only the first line of the intro section is used. A language index beyond its texts leaves
    // the text empty instead of reading past the end.
    if (intro && !intro->empty() && language < intro->front().texts.size())
        text = getGenderText(intro->front().texts[language]);
    // For a note 500 wide the intro wraps at 455 points, or at 364 when the replay sheet is
    // offered.
    const float width = kIntroWidthFactor * (replayOffered ? kReplayWidthFactor : 1.0f) * widthOf(getNote(1));
    introLabel = WaitForItLabel::create(text, getTypewriterFontName(), CCSize2D(width, 0), CCLabelTTF::kAlignLeft,
                                        CCLabelTTF::kAlignTop, kIntroTextSize);
    if (introLabel) {
        introLabel->setColor(CCColorRGB8{0, 0, 0});
        if (teaser)
            introLabel->setPosition(teaser->getPosition());
        addChild(introLabel, teaser ? teaser->getZOrder() : 0);
    }
    // The teaser goes only after its position and z order were copied to the intro label. The
    // pointer is cleared because the removal may free the sprite.
    if (teaser) {
        teaser->removeFromParent(true);
        teaser = nullptr;
    }
    if (introLabel) {
        // Only the intro file types its text. In the other modes the queue stays empty, so typing
        // counts as done from the start.
        if (mode == kModeIntro) {
            introLabel->startTyping(kLetterDelay);
            typingQueue.push_back(introLabel);
            startTyping(kTypewriterSeconds);
        } else {
            introLabel->showAll();
        }
    }
    if (mode == kModeResult) {
        startTyping(kTypewriterSeconds);
        prepareResult(solved);
    }
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("GF_TAP_TO_CONTINUE", "Arial", 20.0f)) {
        label->setColor(CCColorRGB8{0, 0, 0});
        const CCPoint2D line = dottedLine ? dottedLine->getPosition() : CCPoint2D(0, 0);
        label->setPosition(CCPoint2D(line.x, line.y + 8.0f));
        // The endless fade changes opacity alone. Whether the label shows is decided by setVisible
        // elsewhere, so the pulse never has to be stopped or restarted.
        label->startAction(
            CCRepeatForever::create(CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
        label->setVisible(false);
        addChild(label, 5);
        tapLabel = label;
    }
    registerEvents();
    // Needed even with nothing to type: the first update finds the queue empty, may show the tap
    // label and then unschedules itself.
    scheduleFrameUpdate();
    return true;
}

void GameFlowFile::buildReplayOffer()
{
    const CCPoint2D topPosition = top ? top->getPosition() : CCPoint2D(0, 0);
    const float tw = widthOf(top), th = heightOf(top);
    replaySheet = CCSprite::createFromFrameName("case_paper_sheet.png");
    replaySheet->setRotation(10.0f);
    replaySheet->setPosition(topPosition + CCPoint2D(tw / 2.57f, -1.13f * th));
    addChild(replaySheet, 1);
    CCSprite* button = CCSprite::createFromFrameName("case_replay.png");
    // The button is a child of the sheet, so it takes over the sheet's tilt and position.
    button->setPosition(CCPoint2D(replaySheet->getContentSize().width / 2, replaySheet->getContentSize().height / 2));
    replaySheet->addChild(button, 1);

    priceNode = CCNode::create();
    priceNode->setRotation(10.0f);
    priceNode->setPosition(replaySheet->getPosition() + CCPoint2D(0.0f, -th / 2.0f));
    addChild(priceNode, 1);
    CCSprite* sheet = CCSprite::createFromFrameName("case_paper_sheet.png");
    priceNode->addChild(sheet);
    const float sw = widthOf(sheet), sh = heightOf(sheet);
    CCSprite* icon = CCSprite::createFromFrameName("dolar_icon.png");
    icon->setScale(0.7f);
    icon->setPosition(CCPoint2D(-sw / 4.0f, -sh / 4.0f));
    priceNode->addChild(icon);
    // The result file shows the price even when the case row's price is 0.
    priceLabel = CCLabelTTF::create(std::to_string(replayPriceOf(getCase())).c_str(), getRegularFontName(), 22.0f);
    if (priceLabel) {
        priceLabel->setColor(CCColorRGB8{0, 0, 0});
        priceLabel->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        priceLabel->setPosition(icon->getPosition() + CCPoint2D(widthOf(icon) * 0.35f + sw / 10.0f, 0.0f));
        priceNode->addChild(priceLabel);
    }
    const int stars = getCase()->starCount;
    // The price shows when isCaseSixSolved holds and the case has one or two stars; with none or
    // three it is hidden. This affects the display alone, as replay decides for itself whether to
    // charge.
    priceNode->setVisible(isCaseSixSolved() && (stars == 1 || stars == 2));
}

int GameFlowFile::countVisibleEarnedStars() const
{
    int count = 0;
    for (const CCSprite* star : earnedStars)
        if (star->isVisible())
            ++count;
    return count;
}

// Sets the still picture the result animation starts from. The one stamp created here waits hidden
// for playResultStamp, and its tag later selects the particle effect.
void GameFlowFile::prepareResult(bool solved)
{
    const CCPoint2D line = dottedLine ? dottedLine->getPosition() : CCPoint2D(0, 0);
    const float tw = widthOf(top), th = heightOf(top);
    if (!solved) {
        if (rewardAmount)
            rewardAmount->setVisible(true);
        if (dollarIcon)
            dollarIcon->setVisible(true);
        failedStamp = CCSprite::createFromFrameName("cas_stamp_failed.png");
        failedStamp->setTag(kFailedStampTag);
        failedStamp->setRotation(-15.0f);
        failedStamp->setScale(2.0f);
        failedStamp->setPosition((note3 ? note3->getPosition() : CCPoint2D(0, 0)) + CCPoint2D(0.0f, 0.8f * th));
        failedStamp->setVisible(false);
        addChild(failedStamp, 54);
        return;
    }
    // The ticks take the rule stars' place.
    for (CCSprite* star : legendStars)
        star->removeFromParent(true);
    // The removed stars may be freed, so the list must not keep their pointers.
    legendStars.clear();
    // Leaves room for the tick boxes, which playResultChecklist centres 83 points from the left
    // edge. In a file 600 wide the boxes stand at -217 and the labels start at -186.
    for (CCLabelTTF* label : legendLabels)
        label->setPositionX(-getFileExtent().width / 2.0f + 114.0f);
    // The stars held before this gain: with starCount 3 and bestImprovement 2 one star shows now,
    // and the other two stay hidden until they drop in.
    const int kept = getCase()->starCount - getCase()->bestImprovement;
    for (size_t i = 0; i < earnedStars.size(); ++i)
        earnedStars[i]->setVisible(static_cast<int>(i) < kept);
    solvedStamp = CCSprite::createFromFrameName("case_stamp_solved.png");
    solvedStamp->setTag(kSolvedStampTag);
    solvedStamp->setRotation(-10.0f);
    solvedStamp->setScale(2.0f);
    solvedStamp->setPosition(line + CCPoint2D(tw / -30.0f, th / 2.1f));
    solvedStamp->setVisible(false);
    addChild(solvedStamp, 54);
}

void GameFlowFile::registerEvents() { MinigameEventBus::subscribe(this, kEventRewardPopupClosed); }

bool GameFlowFile::handleEvent(MinigameEvent* event)
{
    // Only the summary this file opened; a popup of another screen says nothing about this file.
    if (!event || event->getId() != kEventRewardPopupClosed || mode != kModeResult || !summaryOpened)
        return false;
    // Cleared before the animation starts, so a second closing event cannot play the result again.
    // A failed run has no rows to tick and goes straight to its stamp.
    summaryOpened = false;
    if (runSolved) {
        playResultChecklist();
    } else {
        failedResultShown = true;
        playResultStamp();
    }
    return false;
}

void GameFlowFile::openSummary()
{
    if (mode != kModeResult)
        return;
    if (tapLabel)
        tapLabel->setVisible(false);
    // The summary needs an office scene as the parent. Under any other parent the popup stays null
    // and the branch below takes over.
    auto* owner = dynamic_cast<OfficeScene*>(getParent());
    SummaryPopup* popup = owner ? SummaryPopup::create(owner, getCase(), {1}, rewardAlreadyPaid) : nullptr;
    if (!popup) {
        // Without a summary the result still plays, or the file would wait for ever.
        gameLog("case file: no summary for case %d; the result plays at once", getCase()->id);
        // handleEvent ignores a closing event unless a summary counts as open, so the flag is set
        // before the event is made up and handed in.
        summaryOpened = true;
        MinigameEventSummaryPopupClosed event;
        handleEvent(&event);
        return;
    }
    owner->showAsCurrentPopup(popup, getZOrder() + 1);
    // Set before open, so that a close reported from inside that call would already be recognised.
    summaryOpened = true;
    popup->open();
}

// Lays out the whole animation in advance: t is a running clock, and each sprite gets an action
// that first waits until its moment. Rows are ticked and struck one after another, gained stars
// drop in between, and the reward follows at the end.
void GameFlowFile::playResultChecklist()
{
    resultAnimationRunning = true;
    Case* c = getCase();
    const bool special = isSpecialCaseId(c->id);
    const int oldStars = c->starCount - c->bestImprovement;
    // A special case ticks a single row. Otherwise there is one row per star of this run, held
    // between 0 and the number of labels.
    const size_t rows = special ? std::min<size_t>(1, legendLabels.size())
                                : std::min<size_t>(static_cast<size_t>(std::max(c->runStars, 0)), legendLabels.size());
    const float fileWidth = getFileExtent().width;
    float t = 0.2f;
    int lastDropped = -1;
    std::vector<std::pair<CCSprite*, float>> drops;
    for (size_t i = 0; i < rows; ++i) {
        CCLabelTTF* label = legendLabels[i];
        const float lw = widthOf(label), lh = heightOf(label);
        CCSprite* box = CCSprite::createFromFrameName("sheet_sqr_empty_checked.png");
        box->setPosition(CCPoint2D(-fileWidth / 2.0f + 83.0f, label->getPositionY() - 3.0f));
        box->setScale(4.0f);
        // Must start hidden, because the action flips visibility instead of setting it. The box
        // then shrinks from four times its size and ticks on landing.
        box->setVisible(false);
        addChild(box, 2);
        box->startAction(CCSequence::create(CCDelayTime::create(t), CCToggleVisibility::create(),
                                            CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.0f)),
                                            callN(this, &GameFlowFile::playTick), nullptr));
        label->startAction(CCSequence::createFromPair(CCDelayTime::create(t + 0.1f), CCFadeTo::create(0.0f, 77)));
        CCSprite* lineSprite = CCSprite::createFromFrameName("final_case_line.png");
        // At least 1, so that a line sprite without width does not cause a division by zero below.
        const float lineWidth = std::max(widthOf(lineSprite), 1.0f);
        CCProgressTimer* strike = CCProgressTimer::create(lineSprite);
        if (strike) {
            strike->setType(kCCProgressTimerBar);
            strike->setMidpoint(CCPoint2D(0.0f, 0.5f));
            strike->setBarChangeRate(CCPoint2D(1.0f, 0.0f));
            strike->setPercentage(0.0f);
            strike->setScaleX((lw + 20.0f) / lineWidth);
            // Labels hang from their top left corner.
            strike->setPosition(label->getPosition() + CCPoint2D(lw / 2.0f, -2.0f - lh / 2.0f));
            addChild(strike, 2);
            strike->startAction(CCSequence::createFromPair(CCDelayTime::create(t + 0.1f),
                                                           CCProgressTo::create(lw / kStrikeSpeed, 100.0f)));
        }
        // A label 416 wide is struck in 0.1 seconds, so its row moves the clock by 0.225, from 0.2
        // to 0.425.
        t += 0.1f + lw / kStrikeSpeed + 0.025f;
        if (special && i == 0) {
            // The single row releases every star, 0.3 seconds apart. Three stars starting at 1.0
            // drop at 1.0, 1.3 and 1.6; taking back the last step leaves the clock at 1.6, not
            // 1.9.
            for (size_t s = 0; s < earnedStars.size(); ++s) {
                drops.emplace_back(earnedStars[s], t);
                t += 0.3f;
            }
            if (!earnedStars.empty())
                t -= 0.3f;
        } else if (!special && static_cast<int>(i) >= oldStars && i < earnedStars.size()) {
            // Rows for stars already held drop nothing. With one old star and three rows, the
            // second and third rows drop the second and third stars.
            drops.emplace_back(earnedStars[i], t);
        }
        // Pauses only after a row that added a drop, so the next row waits until the star's 0.2
        // second fall is over. Rows without a new star follow at once.
        if (!drops.empty() && lastDropped != static_cast<int>(drops.size()) - 1) {
            lastDropped = static_cast<int>(drops.size()) - 1;
            t += 0.266f;
        }
    }
    for (auto& [star, at] : drops) {
        // A special case may drop stars that prepareResult left showing. They are hidden here so
        // that the flip brings them in rather than out.
        star->setVisible(false);
        star->setScale(5.55f);
        star->startAction(CCSequence::create(CCDelayTime::create(at), CCToggleVisibility::create(),
                                             CCEaseSineIn::create(CCScaleTo::create(0.2f, 1.0f)),
                                             callN(this, &GameFlowFile::showStarParticles), nullptr));
        shake(at + 0.2f, {-5.0f, 3.0f, -2.0f, 0.0f});
    }
    // The reward after the last star's shake, or after the rows when no star was gained.
    const float rewardAt = drops.empty() ? t + 0.025f : drops.back().second + 0.2f + 3 * 0.066f + 0.025f;
    // With the last star at 1.0 the reward comes at 1.423: 0.2 for the fall, three shake steps of
    // 0.066 and a gap of 0.025.
    startAction(CCSequence::createFromPair(CCDelayTime::create(rewardAt), call(this, &GameFlowFile::popInReward)));
}

void GameFlowFile::playTick(CCNode*) { AudioManager::getInstance()->playEffect(kTickSound); }

// Offsets are measured from the resting place, not from the previous step or the current position,
// so repeated shakes do not drift. A list must end in 0 to leave the file where it belongs. The
// first offset is a jump; the others take 0.066 seconds each.
void GameFlowFile::shake(float delay, const std::vector<float>& offsets)
{
    if (offsets.empty())
        return;
    const float x = getShownPosition().x;
    const float y = getShownPosition().y;
    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCMoveTo::create(0.0f, CCPoint2D(x + offsets.front(), y)));
    for (size_t i = 1; i < offsets.size(); ++i)
        steps->addObject(CCMoveTo::create(0.066f, CCPoint2D(x + offsets[i], y)));
    startAction(CCSequence::createFromArray(steps));
}

void GameFlowFile::popInReward()
{
    float delay = 0.0f;
    for (CCNode* node : {static_cast<CCNode*>(rewardAmount), static_cast<CCNode*>(dollarIcon)}) {
        if (!node)
            continue;
        // The node's own scale is remembered and restored, since it need not be 1. The icon starts
        // 0.1 after the amount, so both have landed by 0.25, before the stamp at 0.45.
        const float scale = node->getScale();
        node->setScale(scale * 3.85f);
        node->setVisible(false);
        node->startAction(CCSequence::create(CCDelayTime::create(delay), CCToggleVisibility::create(),
                                             CCEaseSineIn::create(CCScaleTo::create(0.15f, scale)), nullptr));
        delay += 0.1f;
    }
    AudioManager::getInstance()->playEffect(kRewardSound);
    startAction(CCSequence::createFromPair(CCDelayTime::create(0.45f), call(this, &GameFlowFile::playResultStamp)));
}

void GameFlowFile::playResultStamp()
{
    // Set again here because a failed result arrives without the checklist; touchBegan ignores
    // taps while it holds.
    resultAnimationRunning = true;
    CCSprite* stamp = solvedStamp ? solvedStamp : failedStamp;
    // Without a stamp the result ends at once, or the file would go on ignoring taps.
    if (!stamp) {
        onResultDone();
        return;
    }
    stamp->setScale(3.08f);
    stamp->setRotation(-11.0f);
    stamp->setVisible(true);
    // Shrinking and turning run side by side for 0.15 seconds, and the particles follow the
    // shrinking, at the moment of impact.
    stamp->startAction(CCSpawn::createFromPair(
        CCSequence::createFromPair(CCEaseExponentialIn::create(CCScaleTo::create(0.15f, 1.0f)),
                                   callN(this, &GameFlowFile::showStampParticles)),
        CCRotateTo::create(0.15f, -7.2f)));
    shake(0.15f, {-10.0f, 7.0f, -5.0f, 4.0f, -2.0f, 0.0f});
    // Six offsets make five timed steps, so the end comes at 0.15 + 0.33 + 0.025 = 0.505 seconds,
    // just after the shake.
    startAction(CCSequence::createFromPair(CCDelayTime::create(0.15f + 5 * 0.066f + 0.025f),
                                           call(this, &GameFlowFile::onResultDone)));
}

void GameFlowFile::onResultDone()
{
    if (tapLabel)
        tapLabel->setVisible(true);
    // Opens a result file to taps, solved ones included, although the name speaks of the replay
    // alone.
    replayActive = true;
    resultAnimationRunning = false;
    writeGameTrace(std::string("case file result ") + (runSolved ? "solved" : "failed"));
}

void GameFlowFile::showStampParticles(CCNode* stamp)
{
    const char* file = stamp && stamp->getTag() == kSolvedStampTag ? "Particles/solved_particle.plist"
                                                                   : "Particles/failed_particle.plist";
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::create(file)) {
        // The effect is added to the file and removes itself when finished, so no pointer is kept.
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(stamp->getPosition());
        particles->setRotation(stamp->getRotation());
        addChild(particles, 5);
    }
    AudioManager::getInstance()->playEffect(kStampSound);
}

void GameFlowFile::showStarParticles(CCNode* star)
{
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::create("Particles/star_dropped.plist")) {
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(star->getPosition());
        addChild(particles, 5);
    }
    AudioManager::getInstance()->playEffect(kStarDropSound);
}

bool GameFlowFile::isTouchOnReplay(CCTouch* touch) const
{
    if (!replayActive || !replaySheet || !touch)
        return false;
    // The sheet's box is in the file's coordinates, so the touch is converted to them first. The
    // cast is needed because touchToLocal is not a const method.
    return replaySheet->getBoundingBox().containsPoint(const_cast<GameFlowFile*>(this)->touchToLocal(touch));
}

void GameFlowFile::replay()
{
    Case* c = getCase();
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!c || !profile)
        return;
    if (isReplayCharged(c)) {
        const int price = replayPriceOf(c);
        const int money = profile->getInt(ProfileValueMoney);
        // Checked before anything changes: with 50 in hand and a price of 100 the office is asked
        // to offer a purchase, and the file, the case and the money stay as they are.
        if (money < price) {
            if (auto* owner = dynamic_cast<OfficeScene*>(getParent()))
                owner->requestPurchase(false);
            return;
        }
        profile->setInt(ProfileValueMoney, money - price);
    }
    beginCaseRun(c);
    c->started = true;
    // Letting go of touches before the scene changes keeps a further tap from charging and
    // starting the case twice.
    releaseTouch();
    writeGameTrace("case replay " + std::to_string(c->id));
    if (DetectiveTransition* transition =
            DetectiveTransition::create(c->getCurrentMinigameType(), true, c, kOfficeCaseEnd, kWalkStyle, false))
        CCDirector::instance()->replaceScene(transition);
}

// Handles the sound alone; the letters are driven by the labels and update. The loop is stopped
// first so that two never overlap, and a timed action ends it unless a tap does so earlier.
void GameFlowFile::startTyping(float seconds)
{
    AudioManager* audio = AudioManager::getInstance();
    audio->stopEffect(kTypewriterSound);
    audio->playEffect(kTypewriterSound, true);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(seconds), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::stopTypewriter))));
}

void GameFlowFile::stopTypewriter() { AudioManager::getInstance()->stopEffect(kTypewriterSound); }

void GameFlowFile::update(float)
{
    // A label starts only when the one before it has finished. The loop lets several finished
    // labels be passed in one frame.
    while (typingIndex < typingQueue.size() && typingQueue[typingIndex]->isFinished()) {
        ++typingIndex;
        if (typingIndex < typingQueue.size())
            typingQueue[typingIndex]->startTyping(kLetterDelay);
    }
    if (typingIndex < typingQueue.size())
        return;
    // In a result the label must wait while the summary is open or the animation runs;
    // onResultDone shows it then.
    if (tapLabel && !replayOffered && !resultAnimationRunning && !summaryOpened)
        tapLabel->setVisible(true);
    unscheduleFrameUpdate();
}

void GameFlowFile::finishTyping()
{
    for (size_t i = typingIndex; i < typingQueue.size(); ++i)
        typingQueue[i]->showAll();
    // Moving the index to the end marks typing as done at once. The frame update is stopped here
    // because update has nothing left to do.
    typingIndex = typingQueue.size();
    if (tapLabel && !replayOffered)
        tapLabel->setVisible(true);
    unscheduleFrameUpdate();
}

void GameFlowFile::releaseTouch()
{
    if (!touchRegistered)
        return;
    // Cleared before the removal, because the dispatcher's hold may be the last one and no member
    // may be used after it is dropped. The instance check avoids creating a director just to
    // unregister.
    touchRegistered = false;
    if (CCDirector::hasInstance())
        CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
}

void GameFlowFile::prepareSlideIn()
{
    // Must run before slideIn, which does nothing without it and uses the permission up, so one
    // preparation gives one slide.
    setPosition(getHiddenPosition());
    canSlideIn = true;
}

void GameFlowFile::slideIn()
{
    if (!canSlideIn)
        return;
    canSlideIn = false;
    sliding = true;
    startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlideSeconds, getShownPosition())),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::onSlidInDone))));
    // The dimmer is a sibling one z below the file, so the file needs its parent before it slides
    // in. As it is no child, it must be faded and removed separately.
    if (CCNode* parent = getParent()) {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, win.width, win.height);
        if (dimmer) {
            parent->addChild(dimmer, getZOrder() - 1);
            dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlideSeconds, 125)));
        }
    }
    AudioManager::getInstance()->playEffect(kSlideInSound);
}

void GameFlowFile::onSlidInDone()
{
    // Cleared before the summary opens; otherwise taps would stay blocked after the slide.
    sliding = false;
    openSummary();
}

bool GameFlowFile::touchBegan(CCTouch*, CCEvent*)
{
    // A file that lost its scene only cleans up after itself.
    if (!getParent()) {
        releaseTouch();
        return true;
    }
    // The result file waits for its summary and its stamp before a tap may close it.
    if (sliding || resultAnimationRunning || (mode == kModeResult && !replayActive))
        return true;
    // A tap during typing only completes the text; the next one acts. An intro then starts the
    // case, while a minigame file or a solved result slides out.
    if (!isTypingDone()) {
        finishTyping();
    } else if (mode == kModeIntro) {
        getCase()->started = true;
        goToNextStep();
        if (tapLabel)
            tapLabel->setVisible(false);
    } else if (!(mode == kModeResult && replayOffered)) {
        slideOut();
    }
    AudioManager::getInstance()->stopEffect(kTypewriterSound);
    return true;
}

void GameFlowFile::touchEnded(CCTouch* touch, CCEvent*)
{
    // Only the failed result decides at the touch's end, once its stamp is down.
    if (mode != kModeResult || !replayOffered || !isTypingDone() || !failedResultShown || resultAnimationRunning ||
        sliding || !getParent())
        return;
    // A failed result has two outcomes: a touch ending on the sheet starts the replay, one ending
    // anywhere else closes the file.
    if (isTouchOnReplay(touch))
        replay();
    else
        slideOut();
}

void GameFlowFile::goToNextStep()
{
    releaseTouch();
    Case* c = getCase();
    const int type = c->getCurrentMinigameType();
    // The board is reached on foot, any other step by taxi; the case without a further step is
    // settled below.
    int style = type == kBoardMinigame ? kWalkStyle : kTaxiStyle;
    if (type == MinigameScene::kNoFurtherStepDestination) {
        // Back to the office with the case: a clean return when the running minigame's tasks are all done.
        MinigameScene* scene = MinigameScene::current();
        // Starts false without a running minigame, giving the plain return. A scene with an empty
        // task list counts as done, and a single open task is enough for the plain style.
        bool allDone = scene != nullptr;
        if (scene)
            for (const Task* task : scene->getTasks())
                allDone = allDone && task->done;
        style = allDone ? kCleanReturnStyle : kPlainReturnStyle;
    }
    if (DetectiveTransition* transition = DetectiveTransition::create(type, true, c, kOfficeCaseEnd, style, false))
        CCDirector::instance()->replaceScene(transition);
}

void GameFlowFile::slideOut()
{
    // Makes a second call harmless, so the slide and its closing callback run once. sliding is set
    // as well because the touch methods look at that flag.
    if (slidingOut)
        return;
    slidingOut = true;
    sliding = true;
    if (tapLabel)
        tapLabel->setVisible(false);
    if (dimmer)
        dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlideSeconds, 0)));
    startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlideSeconds, getHiddenPosition())),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::onSlidOutDone))));
    AudioManager::getInstance()->playEffect(kSlideOutSound);
}

void GameFlowFile::onSlidOutDone()
{
    // The dimmer hangs on the parent and would stay behind when the file removes itself.
    if (dimmer) {
        dimmer->removeFromParent(true);
        dimmer = nullptr;
    }
    if (mode == kModeMinigame)
        if (MinigameScene* scene = MinigameScene::current())
            if (scene->getCaseFile() == this)
                scene->forgetCaseFile();
    // Set before touches are released, so that entering a stage again does not register a closed
    // file.
    slidOut = true;
    releaseTouch();
    if (mode != kModeMinigame && closedHandler) {
        // The handler may drop the office's hold on the file: keep it for the rest of this call.
        retain();
        closedHandler(getCase());
        // Balances the retain above, but with a delayed release, so the lines below can still use
        // the file.
        autorelease();
    }
    // Removed once the callback that runs this is over.
    setVisible(false);
    startAction(CCRemoveSelf::create(true));
}
