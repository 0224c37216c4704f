// What the board tells while a chain is drawn: the reward popup after a second's still hold, the bubble over the
// finger counting the rewards earned (or what the chain's enemy still needs), and the tool glows' breathing.
#include "game/minigames/board/PrototypeBoard.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "game/foundation/Case.h"
#include "game/foundation/PlayerProfile.h"
#include "game/minigames/board/ChalkLine.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/minigames/board/Puzzle.h"
#include "game/shop/NextPuzzlePopup.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/ResourceGUINode.h"

using namespace engine;

namespace {

// Differs from the board's other action tags, such as 1111 for the touch pause and 120 for phases,
// because stopping by tag would otherwise end the wrong action.
constexpr int kHoldTimerTag = 1112;
constexpr int kWildcardKind = 6;
constexpr int kCoinKind = 17;
constexpr int kTooltipZ = 10;
constexpr float kPhoneRaise = 30.0f;
// Seconds for one sweep of the glow from brightest to dimmest, so a full breath takes 1.1 seconds.
constexpr float kGlowTop = 0.55f;

// Without a profile each kind counts as locked, which suppresses the hold popup and the ordinary
// reward bubble.
bool unlocked(int kind)
{
    PlayerProfile* profile = currentPlayerProfile();
    return profile && profile->isChainUnlocked(kind);
}

// The kind whose icon an enemy's bubble shows: what the enemy's chain gives.
int enemyIconKind(int enemyKind)
{
    // Kinds 11 and 18 share an icon. Unlisted kinds give 0, and showTooltip shows no bubble if the
    // case has no definition for the result.
    switch (enemyKind) {
    case 11: case 18: return 1;
    case 12: return 4;
    case 19: return 10;
    case 20: return 2;
    case 21: return 5;
    default: return 0;
    }
}

} // namespace

// ---- hold popup ----

void PrototypeBoard::restartHoldTimer()
{
    // An open popup needs no timer. When the chain changes, afterChainTouch hides the popup before
    // calling here, so this return does not block the new countdown.
    if (holdPopup_)
        return;
    // Dropping the pending timer makes the second count from the latest change instead of the
    // first touch.
    stopActionByTag(kHoldTimerTag);
    CCAction* timer = startAction(CCSequence::createFromPair(
        CCDelayTime::create(1.0f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::showHoldPopup))));
    timer->setTag(kHoldTimerTag);
}

void PrototypeBoard::showHoldPopup()
{
    // Conditions may have changed during the delay, so they are checked when the timer fires. A
    // visible bubble takes precedence over the popup.
    if (chain_.empty() || rewardTooltip_ || holdPopup_ || !currentCase_)
        return;
    const int firstKind = chain_.front()->getKind();
    if (chain_.size() >= 2 && std::any_of(chain_.begin(), chain_.end(), [firstKind](const Puzzle* p) {
            return p->getKind() != kWildcardKind && p->getKind() != firstKind;
        }))
        return;
    PuzzleDefinition* definition = currentCase_->findPuzzleDefinition(firstKind);
    if (!definition || definition->rewardKind == -1 || !unlocked(firstKind))
        return;
    // The fever turns the shown reward into coins, except for a chain of coins, which keeps its
    // own reward.
    const int rewardKind = link()->isFeverOn() && firstKind != kCoinKind ? kCoinKind : definition->rewardKind;
    MinigameScene* scene = MinigameScene::current();
    if (!scene)
        return;
    // The touch is kept in the board's space, but the popup becomes a child of the scene, so the
    // point goes through world space.
    const CCPoint2D world = localToWorld(lastTouch_);
    holdPopup_ = ChainRewardPopup::create(firstKind, rewardKind, world.x);
    if (!holdPopup_)
        return;
    // The board holds its own reference beside the scene's, and hideHoldPopup gives it back.
    holdPopup_->retain();
    const CCPoint2D at = scene->worldToLocal(world);
    // A popup 100 high is raised by 50 on tablets and by 80 on phones.
    const float raise = holdPopup_->getContentSize().height / 2.0f + (isTabletLayout() ? 0.0f : kPhoneRaise);
    holdPopup_->setPosition(CCPoint2D(at.x, at.y + raise));
    int top = 0;
    for (uint32_t i = 0; i < scene->childCount(); ++i)
        top = std::max(top, static_cast<CCNode*>(scene->getChildren()->objectAtIndex(i))->getZOrder());
    scene->addChild(holdPopup_, top + 1);
}

void PrototypeBoard::hideHoldPopup()
{
    if (!holdPopup_)
        return;
    // The board's reference keeps the popup alive through the removal, so the release has to come
    // last.
    holdPopup_->removeFromParent(true);
    holdPopup_->release();
    holdPopup_ = nullptr;
}

// ---- the bubble over the finger ----

void PrototypeBoard::removeRewardTooltip()
{
    if (!rewardTooltip_)
        return;
    rewardTooltip_->removeFromParent(true);
    rewardTooltip_->release();
    rewardTooltip_ = nullptr;
    // These two fields describe the visible bubble, so they are reset with it. updateRewardTooltip
    // relies on them to choose between updating and replacing.
    enemyTooltip_ = false;
    tooltipKind_ = 0;
}

void PrototypeBoard::showTooltip(bool forEnemy, int iconKind, int count, bool countVisible)
{
    // The old bubble goes before the checks below, so a missing parent or icon definition leaves
    // no bubble at all.
    removeRewardTooltip();
    CCNode* holder = getParent();
    PuzzleDefinition* icon = currentCase_ ? currentCase_->findPuzzleDefinition(iconKind) : nullptr;
    if (!holder || !icon)
        return;
    NextPuzzlePopup* tooltip = nullptr;
    if (forEnemy) {
        // The side picture comes from the first piece that is not a wildcard, so a chain opened
        // with a wildcard still shows its enemy.
        PuzzleDefinition* enemy = chain_.empty() ? nullptr : chain_.front()->getDefinition();
        for (Puzzle* p : chain_)
            if (p->getKind() != kWildcardKind) {
                enemy = p->getDefinition();
                break;
            }
        CCSprite* picture = enemy ? CCSprite::createFromFrameName(enemy->imageName) : nullptr;
        tooltip = NextPuzzlePopup::createWithSidePicture("resource_tooltip_info_01.png", picture, 0);
    } else {
        tooltip = NextPuzzlePopup::create("resource_tooltip.png");
    }
    if (!tooltip)
        return;
    tooltip->retain();
    rewardTooltip_ = tooltip;
    enemyTooltip_ = forEnemy;
    tooltipKind_ = iconKind;
    // Anchored at the middle of its lower edge, the bubble stands above the point it is placed at.
    tooltip->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    holder->addChild(tooltip, kTooltipZ);
    tooltip->setCounterVisible(countVisible);
    tooltip->showNext(std::max(0, count), icon);
    placeTooltipAtFinger();
}

void PrototypeBoard::placeTooltipAtFinger()
{
    CCNode* holder = getParent();
    if (!rewardTooltip_ || !holder)
        return;
    CCPoint2D at = holder->worldToLocal(localToWorld(lastTouch_));
    if (!isTabletLayout())
        at.y += kPhoneRaise;
    rewardTooltip_->setPosition(at);
    keepTooltipOnScreen();
}

void PrototypeBoard::keepTooltipOnScreen()
{
    CCNode* holder = getParent();
    if (!rewardTooltip_ || !holder)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCSize2D size = rewardTooltip_->getContentSize();
    const float w = size.width * rewardTooltip_->getScaleX(), h = size.height * rewardTooltip_->getScaleY();
    const CCPoint2D anchor = rewardTooltip_->getAnchorPoint();
    CCPoint2D world = holder->localToWorld(rewardTooltip_->getPosition());
    // With the anchor at 0.5, a bubble 200 wide on a screen 1000 wide keeps x between 100 and 900.
    // The inner max matters when the bubble is wider than the screen: at 1200 the upper bound
    // would be 400, below the lower bound of 600, which std::clamp does not allow.
    world.x = std::clamp(world.x, anchor.x * w, std::max(anchor.x * w, win.width - (1.0f - anchor.x) * w));
    world.y = std::clamp(world.y, anchor.y * h, std::max(anchor.y * h, win.height - (1.0f - anchor.y) * h));
    rewardTooltip_->setPosition(holder->worldToLocal(world));
}

void PrototypeBoard::updateRewardTooltip()
{
    Puzzle* first = nullptr;
    // The first piece that is not a wildcard decides the chain's kind. A chain of wildcards alone
    // has none and shows no bubble.
    for (Puzzle* p : chain_)
        if (p->getKind() != kWildcardKind) {
            first = p;
            break;
        }
    if (!first) {
        removeRewardTooltip();
        return;
    }
    if (first->isEnemy()) {
        if (chalkLine_)
            chalkLine_->setStarsOn(false);
        // A need of 5 with a bonus of 2 becomes 3, and a chain of two then leaves 1. The need
        // never drops below 1. Wildcards count towards an enemy's chain here, unlike in the reward
        // count further down.
        const int reduced = first->getNeed() - link()->getShorterChainBonus(first->getKind());
        const int n = reduced >= 2 ? reduced : 1;
        const int left = n - static_cast<int>(chain_.size());
        const int rewardKind = first->getEnemyRewardKind();
        // The enemy bubble counts down in place. When nothing is left and the enemy has a reward,
        // a reward bubble showing 1 replaces it.
        if (rewardTooltip_ && enemyTooltip_) {
            if (rewardKind == 0 || left > 0)
                rewardTooltip_->updateCount(std::max(left, 0));
            else
                showTooltip(false, rewardKind, 1, true);
        } else if (rewardTooltip_ && rewardKind != 0 && left < 1) {
            // The enemy's reward already shows.
        } else {
            // Reached when no bubble shows, or when the chain was shortened after the reward
            // appeared, which brings the countdown back.
            showTooltip(true, enemyIconKind(first->getKind()), std::max(0, left), true);
        }
        placeTooltipAtFinger();
        return;
    }
    const int kind = first->getKind();
    int n = 0;
    // Wildcards are passed over without being counted, and a second ordinary kind ends the bubble,
    // since a mixed chain earns no single reward.
    for (Puzzle* p : chain_) {
        if (p->getKind() == kWildcardKind)
            continue;
        if (p->getKind() != kind) {
            removeRewardTooltip();
            return;
        }
        ++n;
    }
    if (!unlocked(kind)) {
        removeRewardTooltip();
        return;
    }
    PuzzleDefinition* definition = currentCase_ ? currentCase_->findPuzzleDefinition(kind) : nullptr;
    if (!definition || definition->rewardKind < 0)
        return;
    const int perReward = piecesPerReward(kind);
    // Whole rewards only: seven pieces at three per reward show 2. The guard avoids dividing by
    // zero.
    const int count = perReward > 0 ? n / perReward : 0;
    if (rewardTooltip_ && enemyTooltip_)
        removeRewardTooltip();
    if (rewardTooltip_) {
        // Back at one piece, the bubble goes unless that piece alone already earns a reward.
        if (n >= 2)
            rewardTooltip_->updateCount(count);
        else if (count < 1)
            removeRewardTooltip();
    } else if (n >= 2) {
        // The icon is chosen only when the bubble is created, as later touches change just the
        // number. The fever comes first, then enemy 1, then enemy 3, whose icons hide the counter.
        if (link()->isFeverOn() && first->getLevel() == 1)
            showTooltip(false, kCoinKind, count, true);
        else if (link()->isEnemyActive(1))
            showTooltip(false, 11, count, false);
        else if (link()->isEnemyActive(3))
            showTooltip(false, 18, count, false);
        else
            showTooltip(false, definition->rewardKind, count, true);
    }
    placeTooltipAtFinger();
}

void PrototypeBoard::afterChainTouch(size_t sizeBefore, Puzzle* lastBefore, bool hit)
{
    Puzzle* lastNow = chain_.empty() ? nullptr : chain_.back();
    // The last piece is compared as well as the size, so replacing the end of the chain counts as
    // a change even when the length stays equal.
    if (chain_.size() != sizeBefore || lastNow != lastBefore) {
        hideHoldPopup();
        restartHoldTimer();
        updateRewardTooltip();
    } else if (!hit) {
        restartHoldTimer();
    }
    // The bubble follows the finger even when the chain is unchanged.
    placeTooltipAtFinger();
}

void PrototypeBoard::endChainFeedback()
{
    // The timer stops first, so it cannot open a popup once the chain is over.
    stopActionByTag(kHoldTimerTag);
    hideHoldPopup();
    removeRewardTooltip();
}

// ---- tool glows ----

void PrototypeBoard::glowPulse(float dt)
{
    glowPhase_ += glowDirection_ * dt;
    if (glowPhase_ >= kGlowTop) {
        // The overshoot is reflected back into the range: a phase of 0.60 becomes 0.50 and starts
        // to fall.
        glowPhase_ = kGlowTop - (glowPhase_ - kGlowTop);
        glowDirection_ = -1.0f;
    } else if (glowPhase_ < 0.0f) {
        glowPhase_ = -glowPhase_;
        glowDirection_ = 1.0f;
    }
    // Opacity is 255 at phase 0, 177.5 halfway and 100 at the top of the range.
    glowOpacity_ = (kGlowTop - glowPhase_) / kGlowTop * 155.0f + 100.0f;
    // All pieces get the same value on each frame, so newly arrived ones breathe in step with the
    // rest.
    forEachPiece([this](Puzzle* p) { p->setGlowOpacity(glowOpacity_); });
}
