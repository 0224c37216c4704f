/*
 * Shows the end-of-case summary: a reward row, a bonus row, a total row and, if the player can
 * store any resource, a panel of what is kept. init settles success and all amounts before
 * anything is drawn; open then starts a chain in which each step fills its part and hands over to
 * the following one through next. The chain runs animated, as a quieter replay, or instantly when
 * a tap calls skipToEnd, which discards the nodes and runs the same steps again without delays.
 * The busy, closing, instant and finished flags decide whether a tap skips or closes. Closing
 * tells the owner first and then posts an event on the bus.
 */
#include "game/ui/SummaryPopup.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/foundation/TunableValues.h"
#include "game/rules/Task.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/ResourceGUINode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

const CCColorRGB8 kCaptionColour{66, 53, 50};
const CCColorRGB8 kFigureColour{82, 67, 112};
const CCColorRGB8 kMultiplierColour{188, 87, 27};
const CCColorRGB8 kReplayColour{131, 131, 131};
// Resource ids run from 1 to this value inclusive.
constexpr int kLastResource = 21;
// Flying items carry their resource id as tag, so this value must stay above kLastResource for
// arrive to tell the multiplier from an item.
constexpr int kMultiplierTag = 123;
// Captions are anchored on their right edge and figures on their left, so texts of any length keep
// the 15 unit gap between the two columns.
constexpr float kCaptionRight = 162.0f;
constexpr float kFigureLeft = 177.0f;
// Distance of each row's centre from the frame's top, indexed by row. In a frame 487 high, the
// entry 103 puts its row at y = 384.
const float kRowBelowTop[3] = {103.0f, 189.0f, 264.0f};

PlayerProfile* profile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

float heightOf(CCSprite* sprite)
{
    return sprite ? sprite->getContentSize().height : 0.0f;
}

} // namespace

SummaryPopup::SummaryPopup(OfficeScene* owner, Case* caseRecord, const std::vector<int>& levels, bool replay)
    : OfficePopup(owner), caseRecord(caseRecord), cashInLevels(levels), replay(replay)
{
}

SummaryPopup* SummaryPopup::create(OfficeScene* owner, Case* caseRecord, const std::vector<int>& cashInLevels,
                                   bool replay)
{
    auto* popup = new SummaryPopup(owner, caseRecord, cashInLevels, replay);
    return finishCreate(popup, popup->init());
}

// The order matters: evaluateOutcome reads newspaper, computeFigures reads both newspaper and
// success, and buildFrame picks its height from canStore, which computeFigures sets.
bool SummaryPopup::init()
{
    if (!CCLayer::init())
        return false;
    newspaper = caseRecord && caseRecord->caseTypeId == MinigameScene::kNewspaperCaseType;
    evaluateOutcome();
    computeFigures();
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    buildFrame();
    return true;
}

// Decides success in one of three ways: by the final minigame for ordinary cases, by the task list
// for a newspaper board game, and by the case's failed flag for other newspaper minigames. Without
// a case, or for a newspaper case whose owner is not a MinigameScene, the result stays a failure.
void SummaryPopup::evaluateOutcome()
{
    success = false;
    if (!caseRecord)
        return;
    if (!newspaper) {
        // The final minigame follows the story minigames.
        const std::deque<int>& sequence = caseRecord->getMinigameSequence();
        // The count of story minigames is also the index of the step after them: with 5 story
        // minigames the final one is at index 5. The clamp keeps a negative count from turning
        // into a huge size_t, and a sequence that is too short counts as not completed.
        const size_t finalStep = static_cast<size_t>(std::max(0, caseRecord->countStoryMinigames()));
        const bool completed = finalStep < sequence.size() && caseRecord->isMinigameCompleted(sequence[finalStep]);
        success = completed || caseRecord->lastGameBoughtBack;
        return;
    }
    auto* scene = dynamic_cast<MinigameScene*>(getOwner());
    if (!scene)
        return;
    if (scene->getMinigameType() != MinigameTypeBoard) {
        success = !caseRecord->failed;
        return;
    }
    // Success holds until a level 1 task with a non-zero type is found undone; tasks of other
    // levels or of type 0 do not matter, and an empty list is a success.
    success = true;
    for (const Task* task : scene->getTasks())
        if (task->level == 1 && task->type != 0 && !task->done)
            success = false;
}

// Fills the cash-in and storage lists and the bonus that the rows later show. It appends to the
// lists without clearing them, so it must run once per popup; skipToEnd reuses the results instead
// of computing them again.
void SummaryPopup::computeFigures()
{
    PlayerProfile* player = profile();
    cashInFlag = player && player->isCashInEnabled();
    if (!caseRecord)
        return;
    // The cash-in of these two cases counts as already had.
    if (caseRecord->id == 150 || caseRecord->id == 3)
        caseRecord->hadCashIn = true;
    // One pass serves two lists. An id is cashed in if its puzzle's level is among the levels
    // passed in and the case holds at least one; it is saved if the player has storage for it, the
    // case was won and the amount is not zero.
    for (int id = 1; id <= kLastResource; ++id) {
        if (cashInFlag && !caseRecord->hadCashIn) {
            const PuzzleDefinition* definition = getPuzzleDefinition(id);
            if (definition &&
                std::find(cashInLevels.begin(), cashInLevels.end(), definition->level) != cashInLevels.end() &&
                caseRecord->getResource(id) >= 1)
                cashInList.push_back(id);
        }
        if (player && player->getHigherResourceMax(id) > 0) {
            // Set even when nothing will be saved, so a player with storage still gets the panel,
            // then with the text for no saved evidence.
            canStore = true;
            if (success && caseRecord->getResource(id) != 0)
                savedList.push_back(id);
        }
    }
    // A lost case keeps the factor 1, which also means no multiplier label flies in. In a won
    // ordinary case the stars are added to the tunable factor: a factor of 1 with 3 stars gives 4.
    multiplier = 1.0f;
    if (success)
        multiplier = TunableValues::cashInFactor() + (newspaper ? 0 : caseRecord->starCount);
    bonus = 0;
    // The unsigned payout is limited to the largest int before the cast, so a huge value cannot
    // turn negative. The call also reports through capped whether the case's limit cut the amount,
    // which arrive needs for the last item.
    if (!cashInList.empty())
        // The office pays the same computation.
        bonus = static_cast<int>(std::min<unsigned>(caseRecord->cashInFor(cashInLevels, multiplier, &capped), 0x7fffffffu));
}

// Stacks the frame from the bottom up, with y as the running top edge. Pieces 2 and 3 are
// stretched to fill the fixed section heights; a missing sprite counts as height 0 and is skipped.
// It reads canStore and sets frame and savedPanel, which the later steps depend on.
void SummaryPopup::buildFrame()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (CCLayerColor* dim = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 125}, win.width, win.height))
        addChild(dim, -5);
    frame = CCNode::create();
    if (!frame)
        return;
    addChild(frame, 0);
    CCSprite* pieces[8] = {};
    for (int n = 1; n <= 7; ++n) {
        // Piece 7 is the panel for saved evidence. Leaving it out keeps savedPanel null, and
        // showSavedEvidence then goes straight to finish.
        if (n == 7 && !canStore)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "final_case_popup_%02d.png", n);
        pieces[n] = CCSprite::createFromFrameName(name);
        if (pieces[n])
            frame->addChild(pieces[n], n <= 4 ? -4 : -3);
    }
    CCSprite* bottom = pieces[4];
    const float width = bottom ? bottom->getContentSize().width : 440.0f;
    const float x = width / 2;
    // The lower section is taller when it has to hold the saved evidence panel.
    const float lowerHeight = canStore ? 270.0f : 161.0f;
    const float halfDivider = heightOf(pieces[6]) / 2;
    float y = 0.0f;
    if (bottom) {
        bottom->setPosition(CCPoint2D(x, heightOf(bottom) / 2));
        y = heightOf(bottom);
    }
    if (CCSprite* lower = pieces[3]) {
        // What remains of the section after the bottom piece and half of the divider; the clamp
        // keeps the scale from going negative when the art is taller than the section.
        const float stretch = std::max(0.0f, lowerHeight - heightOf(bottom) - halfDivider);
        lower->setScaleY(heightOf(lower) > 0 ? stretch / heightOf(lower) : 1.0f);
        lower->setPosition(CCPoint2D(x, y + stretch / 2));
        y += stretch;
    }
    if (pieces[6])
        pieces[6]->setPosition(CCPoint2D(x, y));
    if (CCSprite* middle = pieces[2]) {
        const float stretch = std::max(0.0f, 227.0f - heightOf(pieces[1]) - halfDivider);
        middle->setScaleY(heightOf(middle) > 0 ? stretch / heightOf(middle) : 1.0f);
        middle->setPosition(CCPoint2D(x, y + stretch / 2));
        y += stretch;
    }
    if (pieces[1]) {
        pieces[1]->setPosition(CCPoint2D(x, y + heightOf(pieces[1]) / 2));
        y += heightOf(pieces[1]);
    }
    // Each section gives up half of the divider's height, so the full height is taken off once.
    // With a divider 10 high and the panel shown, 270 + 227 - 10 = 487, the same value y has
    // reached when all pieces are present and unclamped.
    const float height = lowerHeight + 227.0f - heightOf(pieces[6]);
    if (pieces[5])
        pieces[5]->setPosition(CCPoint2D(x, height - 146.0f));
    savedPanel = pieces[7];
    if (savedPanel) {
        savedPanel->setPosition(CCPoint2D(x, heightOf(bottom) / 2 - heightOf(bottom) / 2 + 120.0f));
        savedPanel->setRotation(-2.64f);
    }
    if (DetLocalizedLabelTTF* title = DetLocalizedLabelTTF::createCentered("S_SUMMARY", getBoldFontName(), 30.0f)) {
        title->setColor(CCColorRGB8{237, 237, 237});
        title->setPosition(CCPoint2D(x, height - 41.0f));
        frame->addChild(title, -3);
    }
    // layoutRow measures rows down from this height, so it must be set before the first addRow.
    frame->setContentSize(CCSize2D(width, height));
    frame->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    frame->setPosition(CCPoint2D(win.width / 2, win.height / 2));
}

void SummaryPopup::playEffect(int sound, float pitch)
{
    // Figures land silently in a replay and in the shown end.
    if (!replay && !instant)
        AudioManager::getInstance()->playEffect(sound, false, 0.0f, pitch);
}

// Has no parameters so that it can be passed as a ChainStep to revealRow.
void SummaryPopup::playFigureSound()
{
    playEffect(kFigureSound);
}

// Goes to the audio manager directly, because playEffect would mute it in the instant run, where
// the result should still be heard.
void SummaryPopup::playResultSound()
{
    AudioManager::getInstance()->playEffect(success ? kSuccessSound : kFailureSound);
}

bool SummaryPopup::animated() const
{
    return !instant && !replay;
}

// Links the steps of the chain. In the instant run, or without a delay, the step is called at
// once, so the whole rest of the chain may have run before this returns; callers must therefore
// not touch state after it. Otherwise the delay is an action on the popup itself, which
// stopAllActions in skipToEnd cancels.
void SummaryPopup::next(float seconds, ChainStep step)
{
    if (instant || seconds <= 0.0f) {
        (this->*step)();
        return;
    }
    startAction(CCSequence::createFromPair(CCDelayTime::create(seconds),
                                           CCCallFunc::create(this, static_cast<CCCallFuncCallback>(step))));
}

// Grows to the peak and settles at scale 1, taking 0.2 seconds in all; revealRow's return value
// counts on that length.
CCFiniteTimeAction* SummaryPopup::pop(float peak)
{
    return CCSequence::createFromPair(CCScaleTo::create(0.1f, peak), CCScaleTo::create(0.1f, 1.0f));
}

void SummaryPopup::startParticles(const CCPoint2D& at, int z)
{
    if (instant || !frame)
        return;
    CCParticleSystemQuad* effect = CCParticleSystemQuad::create("Particles/money_particle.plist");
    if (!effect)
        return;
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    frame->addChild(effect, z);
    ++particleBursts;
}

// Creates the row's nodes on the first call and afterwards only changes the figure, so a step may
// call it again for the same row. Any node that cannot be created stays null, and the other
// methods check for that.
void SummaryPopup::addRow(int row, const char* captionKey, int figure)
{
    if (!frame)
        return;
    if (!captions[row]) {
        captions[row] = DetLocalizedLabelTTF::createCentered(captionKey, getTypewriterFontName(), 30.0f);
        if (captions[row]) {
            static_cast<DetLocalizedLabelTTF*>(captions[row])->setColor(kCaptionColour);
            captions[row]->setAnchorPoint(CCPoint2D(1.0f, 0.5f));
            frame->addChild(captions[row], 0);
        }
        figures[row] = RVKLabelTTF::createCentered("0", row == kTotalRow ? getBoldFontName() : getRegularFontName(),
                                                   42.0f);
        if (figures[row]) {
            figures[row]->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
            figures[row]->setColor(replay ? kReplayColour : kFigureColour);
            if (replay)
                figures[row]->setOpacity(128);
            frame->addChild(figures[row], 0);
        }
        icons[row] = CCSprite::createFromFrameName("dolar_icon.png");
        if (icons[row]) {
            icons[row]->setScale(0.8f);
            if (replay) {
                icons[row]->setOpacity(204);
                if (CCGLProgram* grey = CCShaderCache::instance()->getProgram(kShaderGrey))
                    icons[row]->setShaderProgram(grey);
            }
            frame->addChild(icons[row], 0);
        }
    }
    if (figures[row])
        figures[row]->setString(std::to_string(figure).c_str());
    layoutRow(row);
}

// Hides the row's nodes and schedules each to appear at its own delay in seconds. onIcon, if
// given, is called when the icon appears. Returns the time at which the figure's pop ends, or 0
// without animation: a figure at 0.2 gives 0.4.
float SummaryPopup::revealRow(int row, float captionAt, float iconAt, float figureAt, ChainStep onIcon)
{
    if (!animated())
        return 0.0f;
    if (CCNode* caption = captions[row]) {
        // CCToggleVisibility flips the current state, so each node has to be hidden first or the
        // toggle would make it vanish.
        caption->setVisible(false);
        caption->startAction(
            CCSequence::create(CCDelayTime::create(captionAt), CCToggleVisibility::create(), CCFadeIn::create(0.1f), nullptr));
    }
    if (CCSprite* icon = icons[row]) {
        icon->setVisible(false);
        if (onIcon)
            icon->startAction(CCSequence::create(CCDelayTime::create(iconAt), CCToggleVisibility::create(),
                                                 CCCallFunc::create(this, static_cast<CCCallFuncCallback>(onIcon)),
                                                 nullptr));
        else
            icon->startAction(CCSequence::createFromPair(CCDelayTime::create(iconAt), CCToggleVisibility::create()));
    }
    if (RVKLabelTTF* figure = figures[row]) {
        figure->setVisible(false);
        figure->setScale(0.0f);
        figure->startAction(CCSequence::create(CCDelayTime::create(figureAt), CCToggleVisibility::create(),
                                               CCSpawn::createFromPair(CCFadeIn::create(0.1f), pop(1.2f)), nullptr));
    }
    // When the figure's pop has ended.
    return figureAt + 0.2f;
}

// Places the row by the frame's height and sets the icon 5 units right of the figure. With a
// figure 60 wide and an icon 40 wide, the bonus icon is centred at 177 + 60 + 5 + 16 = 258 and
// those of the other rows at 262. Needs a frame, and must be called again whenever a figure
// changes.
void SummaryPopup::layoutRow(int row)
{
    const float y = frame->getContentSize().height - kRowBelowTop[row];
    if (captions[row])
        captions[row]->setPosition(CCPoint2D(kCaptionRight, y));
    if (figures[row])
        figures[row]->setPosition(CCPoint2D(kFigureLeft, y));
    if (icons[row]) {
        const float figureRight = kFigureLeft + (figures[row] ? figures[row]->getContentSize().width : 0.0f);
        const float halfIcon = icons[row]->getContentSize().width * (row == kBonusRow ? 0.8f : 1.0f) / 2;
        icons[row]->setPosition(CCPoint2D(figureRight + 5.0f + halfIcon, y));
    }
}

// Starts the chain, both for the first showing and again from skipToEnd. While busy is set, a tap
// skips rather than closes; the instant run leaves it unset.
void SummaryPopup::open()
{
    float rowsAt = 0.0f;
    if (!instant) {
        busy = true;
        AudioManager::getInstance()->playEffect(kOpenSound);
        if (frame) {
            frame->setScale(0.5f);
            frame->startAction(CCSequence::createFromPair(CCScaleTo::create(0.1f, 1.05f), CCScaleTo::create(0.1f, 1.0f)));
        }
        // A replay starts its rows while the frame still grows.
        if (!replay)
            rowsAt = 0.2f;
    }
    next(rowsAt, &SummaryPopup::showRewardRow);
}

// Starts with the base reward, or 0 on failure; a bonus percent is added visibly in the steps that
// follow. Animated, the row is done at 0.4 seconds and the chain goes on at 0.55.
void SummaryPopup::showRewardRow()
{
    addRow(kRewardRow, success ? "S_SUCCESS" : "S_FAIL", success && caseRecord ? caseRecord->baseReward : 0);
    const float popped = revealRow(kRewardRow, 0.0f, 0.1f, 0.2f, &SummaryPopup::playFigureSound);
    next(animated() ? popped + 0.15f : 0.0f, &SummaryPopup::showBonusPercent);
}

// Lets a label such as "+10%" pop up beside the reward icon and fly into it, after which
// applyBonusPercent changes the figure. On failure or without a percent the reward stays as it is;
// if the label cannot be shown, the new figure is set directly so the amount is still right.
void SummaryPopup::showBonusPercent()
{
    PlayerProfile* player = profile();
    const int percent = player ? player->getBonusCaseReward() : 0;
    if (!success || percent < 1) {
        showBonusRow();
        return;
    }
    CCSprite* icon = icons[kRewardRow];
    if (!animated() || !icon || !frame) {
        applyBonusPercent();
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "+%i%%", percent);
    RVKLabelTTF* label = RVKLabelTTF::createCentered(text, getRegularFontName(), 32.0f);
    if (!label) {
        applyBonusPercent();
        return;
    }
    label->setColor(kFigureColour);
    label->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
    // The label is anchored on its left edge, so it starts at the right edge of the icon, whose
    // drawn width is 0.8 of its content width.
    label->setPosition(
        CCPoint2D(icon->getPositionX() + icon->getContentSize().width * 0.8f / 2, icon->getPositionY()));
    label->setScale(0.0f);
    frame->addChild(label, -1);
    label->startAction(CCSequence::create(
        CCSpawn::createFromPair(CCFadeIn::create(0.1f), pop(1.2f)), CCDelayTime::create(0.15f),
        CCMoveTo::create(0.15f, icon->getPosition()),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SummaryPopup::applyBonusPercent)),
        CCRemoveSelf::create(true), nullptr));
}

void SummaryPopup::applyBonusPercent()
{
    // Both bonus percents, rounded as the office pays the reward.
    const int reward = caseRecord ? caseRecord->getRewardMoney() : 0;
    if (figures[kRewardRow]) {
        figures[kRewardRow]->setString(std::to_string(reward).c_str());
        // The new amount may be wider, so the icon has to move before the particles start at its
        // position.
        layoutRow(kRewardRow);
    }
    if (!animated()) {
        showBonusRow();
        return;
    }
    playEffect(kFigureSound, 1.05f);
    if (figures[kRewardRow])
        figures[kRewardRow]->startAction(pop(1.2f));
    if (reward >= 1 && icons[kRewardRow])
        startParticles(icons[kRewardRow]->getPosition(), 5);
    next(0.35f, &SummaryPopup::showBonusRow);
}

void SummaryPopup::showBonusRow()
{
    addRow(kBonusRow, "MM_BONUS", 0);
    // The counters start from zero here because skipToEnd runs the chain a second time, and items
    // that had already arrived would otherwise count twice.
    running = 0.0;
    shownBonus = 0;
    arrivals = 0;
    const float popped = revealRow(kBonusRow, 0.05f, 0.15f, 0.15f, nullptr);
    next(animated() ? popped + 0.15f : 0.0f, &SummaryPopup::flyCashInItems);
}

// Sends the cashed-in items one after another into the bonus icon, with the multiplier last; each
// landing goes through arrive. With nothing to cash in it moves on to the total. A non-empty
// cashInList implies a case, so caseRecord needs no check here.
void SummaryPopup::flyCashInItems()
{
    if (!cashInFlag || cashInList.empty() || !frame) {
        showTotalRow();
        return;
    }
    if (!animated()) {
        // Every item and the multiplier arrive at once, in order.
        for (int id : cashInList)
            arrive(id);
        if (multiplier > 1.0f)
            arrive(kMultiplierTag);
        showMaxStamp();
        return;
    }
    flyers.clear();
    const float y = frame->getContentSize().height - kRowBelowTop[kBonusRow];
    const CCPoint2D target = icons[kBonusRow] ? icons[kBonusRow]->getPosition() : CCPoint2D(kFigureLeft, y);
    // Item k starts at 0.4 * k seconds and lands 0.55 later: 0.1 + 0.1 for the pop, 0.15 of rest
    // and 0.2 of flight. The first lands at 0.55, the second at 0.95. Landing follows the order of
    // flyers, which onCashInArrived relies on to recognise the last one.
    auto fly = [&](CCNode* item, int k, float shrink, float shrinkSeconds) {
        item->setScale(0.0f);
        item->setVisible(false);
        item->setPosition(CCPoint2D(345.0f, y));
        flyers.push_back(item);
        item->startAction(CCSequence::create(
            CCDelayTime::create(0.4f * k), CCToggleVisibility::create(),
            CCSpawn::createFromPair(
                CCFadeIn::create(0.15f),
                CCSequence::create(CCScaleTo::create(0.1f, 1.08f), CCScaleTo::create(0.1f, 0.9f),
                                   CCDelayTime::create(0.15f),
                                   CCSpawn::createFromPair(CCMoveTo::create(0.2f, target),
                                                           CCScaleTo::create(shrinkSeconds, shrink)),
                                   nullptr)),
            CCToggleVisibility::create(),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&SummaryPopup::onCashInArrived)), nullptr));
    };
    int k = 0;
    for (int id : cashInList)
        if (ResourceGUINode* item = ResourceGUINode::createForCase(caseRecord, id, false, true)) {
            // The tag is the resource id, which onCashInArrived hands to arrive.
            frame->addChild(item, -1, id);
            fly(item, k++, 0.18f, 0.1f);
        }
    if (multiplier > 1.0f)
        if (RVKLabelTTF* label = RVKLabelTTF::createCentered(multiplierCaption().c_str(), getRegularFontName(), 42.0f)) {
            label->setColor(kMultiplierColour);
            frame->addChild(label, -1, kMultiplierTag);
            multiplierLabel = label;
            // Uses the size of the whole list, not k, so the multiplier still comes after all
            // items if one of them could not be created.
            fly(label, static_cast<int>(cashInList.size()), 0.27f, 0.2f);
        }
    // With nothing in flight no landing would continue the chain, so it is continued here.
    if (flyers.empty())
        showMaxStamp();
}

// The cast drops the fraction, so 3.5 reads "x3"; a factor of 1 or less gives an empty text.
std::string SummaryPopup::multiplierCaption() const
{
    if (multiplier <= 1.0f)
        return "";
    char text[16];
    std::snprintf(text, sizeof text, "x%i", static_cast<int>(multiplier));
    return text;
}

// Books one landing, animated or not. Items add their value to running and the multiplier scales
// the sum, so it has to come last. Items worth 1.25 and 1 add 2 and 1, and a multiplier of 2 makes
// that 6.
void SummaryPopup::arrive(int tag)
{
    const bool last = tag == kMultiplierTag || (multiplier <= 1.0f && !cashInList.empty() && tag == cashInList.back());
    if (tag == kMultiplierTag) {
        running *= multiplier;
    } else {
        ++arrivals;
        const PuzzleDefinition* definition = getPuzzleDefinition(tag);
        const double part = definition ? caseRecord->getResource(tag) * static_cast<double>(definition->cashInRate) : 0.0;
        // Each item is rounded up on its own. The small subtraction keeps float noise from adding
        // a unit: 3.0000001 stays 3, while 1.25 becomes 2.
        running += std::ceil(part - 1e-6);
    }
    // The limit keeps the cast within int; the small addition keeps a sum just below a whole
    // number, such as 5.9999999, from losing a unit.
    shownBonus = static_cast<int>(std::min(std::floor(running + 1e-6), 2147483647.0));
    // A cap of -1 means there is none.
    const int cap = caseRecord ? caseRecord->cashInCap : -1;
    bool cut = cap != -1 && shownBonus > cap;
    if (last) {
        // The last arrival shows what the office pays.
        shownBonus = bonus;
        cut = capped;
    }
    if (cut) {
        shownBonus = bonus;
        // Later landings continue from the limited amount rather than from the uncut sum.
        running = shownBonus;
    }
    // Remembered before reachMax sets the flag, so the landing that first hits the limit still
    // gets its particles and later ones do not.
    const bool wasMax = maxReached;
    if (cut)
        reachMax();
    if (figures[kBonusRow]) {
        figures[kBonusRow]->setString(std::to_string(shownBonus).c_str());
        layoutRow(kBonusRow);
    }
    if (!animated())
        return;
    // The pitch climbs by 0.05 per landing: the first item plays at 1.05, the third at 1.15, and a
    // multiplier after three items at 1.2.
    playEffect(kFigureSound, 1.0f + 0.05f * (tag == kMultiplierTag ? arrivals + 1 : arrivals));
    if (!wasMax && shownBonus >= 1 && icons[kBonusRow])
        startParticles(icons[kBonusRow]->getPosition(), 5);
    if (figures[kBonusRow])
        figures[kBonusRow]->startAction(pop(1.2f));
}

// Called at the end of each flight. The item at the back of flyers lands last and carries the
// chain on.
void SummaryPopup::onCashInArrived(CCNode* item)
{
    if (!item || instant)
        return;
    arrive(item->getTag());
    if (item == flyers.back())
        next(0.2f, &SummaryPopup::showMaxStamp);
}

// The flag is not reset by skipToEnd, so the achievement event is posted at most once per popup
// even though the landings are replayed.
void SummaryPopup::reachMax()
{
    if (maxReached)
        return;
    maxReached = true;
    MinigameEventBus::post(new MinigameEvent("", kAchievementMaxBonusAchieved, nullptr));
}

// Stamps the bonus icon if the limit was reached, and otherwise goes on to the total after a short
// pause.
void SummaryPopup::showMaxStamp()
{
    if (!maxReached || !frame || !icons[kBonusRow]) {
        next(0.15f, &SummaryPopup::showTotalRow);
        return;
    }
    CCSprite* icon = icons[kBonusRow];
    stamp = CCSprite::createFromFrameName("stamp_max.png");
    if (!stamp) {
        next(0.15f, &SummaryPopup::showTotalRow);
        return;
    }
    const CCPoint2D at(icon->getPositionX() + 20.0f, icon->getPositionY());
    stamp->setPosition(at);
    frame->addChild(stamp, icon->getZOrder());
    if (instant) {
        stamp->setRotation(-7.2f);
        icon->setVisible(false);
        showTotalRow();
        return;
    }
    // The stamp comes down, money flies off it and the frame shakes; a replay sees this too.
    stamp->setScale(3.08f);
    stamp->setRotation(-11.0f);
    stamp->startAction(CCSequence::createFromPair(
        CCSpawn::createFromPair(CCEaseExponentialIn::create(CCScaleTo::create(0.15f, 1.0f)),
                                CCRotateTo::create(0.15f, -7.2f)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SummaryPopup::onStampLanded))));
    // The icon disappears at the moment the stamp lands on it, 0.15 seconds in.
    icon->startAction(CCSequence::createFromPair(CCDelayTime::create(0.15f), CCToggleVisibility::create()));
    // The shake swings around this place with shrinking offsets and ends on it exactly. Landing,
    // five swings of 0.066 and the final pause take 0.63 seconds before the total appears.
    const CCPoint2D place = frame->getPosition();
    auto to = [&](float dx) { return CCMoveTo::create(0.066f, CCPoint2D(place.x + dx, place.y)); };
    frame->startAction(CCSequence::create(
        CCDelayTime::create(0.15f), CCMoveTo::create(0.0f, CCPoint2D(place.x - 10.0f, place.y)), to(7.0f), to(-5.0f),
        to(4.0f), to(-2.0f), to(0.0f), CCDelayTime::create(0.15f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SummaryPopup::showTotalRow)), nullptr));
}

void SummaryPopup::onStampLanded()
{
    if (stamp)
        startParticles(stamp->getPosition(), stamp->getZOrder());
}

// Adds up the texts of the two rows as displayed, so the total cannot differ from them; a missing
// figure counts as 0.
void SummaryPopup::showTotalRow()
{
    // The total is what the two rows show.
    const int shown = (figures[kRewardRow] ? std::atoi(figures[kRewardRow]->getString()) : 0) +
                      (figures[kBonusRow] ? std::atoi(figures[kBonusRow]->getString()) : 0);
    addRow(kTotalRow, "MM_TOTAL", shown);
    if (instant) {
        // In the instant run only a won replay stays silent.
        if (!success || !replay)
            playResultSound();
        showSavedEvidence();
        return;
    }
    if (replay) {
        next(0.15f, &SummaryPopup::showSavedEvidence);
        return;
    }
    const float popped = revealRow(kTotalRow, 0.0f, 0.1f, 0.2f, &SummaryPopup::playResultSound);
    next(popped + 0.15f, &SummaryPopup::showSavedEvidence);
}

// Fills the panel with the resources the player keeps, centred as one row, and ends the chain.
// Without the panel it finishes at once.
void SummaryPopup::showSavedEvidence()
{
    if (!canStore || !savedPanel) {
        finish();
        return;
    }
    const CCSize2D panel = savedPanel->getContentSize();
    const bool none = savedList.empty();
    if (DetLocalizedLabelTTF* caption = DetLocalizedLabelTTF::createCentered(
            none ? "MM_NOSAVED_EVID" : "MM_SAVED_EVID", getTypewriterFontName(), none ? 24.0f : 22.0f)) {
        caption->setColor(kCaptionColour);
        caption->setPosition(CCPoint2D(panel.width / 2, panel.height / 2 + (none ? 0.0f : 42.0f)));
        savedPanel->addChild(caption);
        if (!instant)
            caption->startAction(CCFadeIn::create(0.1f));
    }
    PlayerProfile* player = profile();
    std::vector<ResourceGUINode*> items;
    for (int id : savedList) {
        // The kept amount is limited by the player's storage: room for 5 and 8 in the case shows
        // 5.
        const int kept = std::min(std::max(player ? player->getHigherResourceMax(id) : 0, 0), caseRecord->getResource(id));
        if (ResourceGUINode* item = ResourceGUINode::create(id, kept, false, true))
            items.push_back(item);
    }
    // Besides ending the step early, this protects front() and the unsigned size() - 1 below,
    // which would wrap around for an empty list.
    if (items.empty()) {
        next(0.1f, &SummaryPopup::finish);
        return;
    }
    // The items rest at scale 0.9, so the spacing uses that width. Three items 100 wide make a row
    // of 3 * 90 + 2 * 15 = 300; in a panel 400 wide their centres are at 95, 200 and 305.
    const float itemWidth = items.front()->getContentSize().width * 0.9f;
    const float rowWidth = items.size() * itemWidth + (items.size() - 1) * 15.0f;
    float x = panel.width / 2 - rowWidth / 2 + itemWidth / 2;
    float last = 0.0f;
    for (size_t k = 0; k < items.size(); ++k) {
        ResourceGUINode* item = items[k];
        item->setPosition(CCPoint2D(x, panel.height / 2 - 18.0f));
        savedPanel->addChild(item);
        x += itemWidth + 15.0f;
        if (instant) {
            item->setScale(0.9f);
            continue;
        }
        const float at = 0.1f * static_cast<float>(k + 1);
        item->setVisible(false);
        item->setScale(0.0f);
        item->startAction(CCSequence::create(
            CCDelayTime::create(at), CCToggleVisibility::create(),
            CCSpawn::createFromPair(CCFadeIn::create(0.1f),
                                    CCSequence::createFromPair(CCScaleTo::create(0.1f, 1.08f), CCScaleTo::create(0.1f, 0.9f))),
            nullptr));
        // The end of the latest pop; with three items that is 0.3 + 0.2 = 0.5 seconds. It stays 0
        // in the instant run.
        last = at + 0.2f;
    }
    next(last, &SummaryPopup::finish);
}

// Adds the tap label and clears busy, from which point a tap closes the popup. The guard keeps a
// second call from adding another label.
void SummaryPopup::finish()
{
    if (finished)
        return;
    finished = true;
    if (CCNode* tap = OfficePopup::createTapToContinueLabel()) {
        if (auto* label = dynamic_cast<DetLocalizedLabelTTF*>(tap))
            label->setFontSize(18.0f);
        if (frame) {
            tap->setPosition(CCPoint2D(frame->getContentSize().width / 2, 41.0f));
            frame->addChild(tap, 1);
        }
    }
    busy = false;
}

// Rebuilds the popup in its end state. Setting instant first makes next, revealRow and the
// particles skip their timing, so open runs the chain to finish before it returns. The second call
// does nothing.
void SummaryPopup::skipToEnd()
{
    if (instant)
        return;
    instant = true;
    busy = false;
    // The tap may have come while the close was shrinking the frame; that close is called off and
    // its action goes with the frame.
    closing = false;
    // Both calls are needed: the delays of next run on the popup, while the flights, the shake and
    // the stamp run on its children.
    stopAllActions();
    removeAllChildren(true);
    // The removed nodes must not be used again, and addRow builds a row only where its caption
    // pointer is null.
    for (int row = 0; row < 3; ++row) {
        captions[row] = nullptr;
        figures[row] = nullptr;
        icons[row] = nullptr;
    }
    multiplierLabel = nullptr;
    flyers.clear();
    stamp = nullptr;
    savedPanel = nullptr;
    frame = nullptr;
    // Lets finish run again, since its label went with the old frame.
    finished = false;
    buildFrame();
    open();
}

// Claims every touch, including those outside the frame, which have no other effect. The point is
// converted to the popup's own space because the frame's bounding box is given there.
bool SummaryPopup::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!touch || !frame)
        return true;
    const CCPoint2D at = worldToLocal(touch->getLocation());
    if (!frame->getBoundingBox().containsPoint(at))
        return true;
    AudioManager::getInstance()->playEffect(kTapSound);
    // A tap during the chain, or during the close before the end was shown, shows the end; the next closes.
    if (busy && !instant)
        skipToEnd();
    else
        close();
    return true;
}

void SummaryPopup::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
}

// Does nothing while the chain or another close is running. Setting busy again lets a tap during
// the shrinking reach skipToEnd if the end has not been shown yet.
void SummaryPopup::close()
{
    if (busy || closing)
        return;
    closing = true;
    busy = true;
    if (!frame) {
        onCloseFinished();
        return;
    }
    frame->startAction(CCSequence::createFromPair(
        CCScaleTo::create(0.1f, 0.5f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SummaryPopup::onCloseFinished))));
}

void SummaryPopup::onCloseFinished()
{
    // The owner removes the popup; it stays alive until 37 has been posted.
    retain();
    if (getOwner())
        getOwner()->onPopupClosed(this);
    MinigameEventBus::post(new MinigameEventSummaryPopupClosed());
    // This may drop the last reference and destroy the popup, so no member may be used after it.
    release();
}

// Gives an empty text for a row outside 0 to 2 or one not built yet.
std::string SummaryPopup::figureText(int row) const
{
    return row >= 0 && row < 3 && figures[row] ? figures[row]->getString() : "";
}

// The label exists only when the multiplier flew in, so a replay or the instant run gives an empty
// text even with a multiplier above 1.
std::string SummaryPopup::multiplierText() const
{
    auto* label = dynamic_cast<RVKLabelTTF*>(multiplierLabel);
    return label ? label->getString() : "";
}

bool SummaryPopup::isStampShown() const
{
    return stamp != nullptr;
}
