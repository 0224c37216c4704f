/*
 * Turns drags and glides into a container position and passes the result on to the cards, the
 * cover picture and the delegate. touchMoved and decelerateStep work out the next position, then
 * hand it to setContentOffset, which moves the container and refreshes the rest in one go. They
 * share m_scrollDistance: the last drag step becomes the speed of the glide. The limits come from
 * minOffset and from the insets stored by updateInset, so updateInset has to run again after the
 * view, the content or its scale changes size.
 */
#include "game/ui/ExtendedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCScheduler.h"
#include "engine/render/CCSprite.h"

using namespace engine;
using engine::extension::CCScrollView;

namespace {
constexpr float kCoverTravel = 0.7f;
// The drop runs over the top fifth of the view: at a height of 500 it is 0 up to y 400, 0.5 at 450
// and 1 from 500 on.
constexpr float kDropStart = 0.8f;
constexpr float kDropSpan = 0.2f;
} // namespace

bool ExtendedScrollView::initWithSize(const CCSize2D& viewSize, CCNode* container)
{
    if (!CCScrollView::initWithSize(viewSize, container)) return false;
    lastOffset = m_container->getPosition();
    // The cells draw beneath the cover, which is added at order 2.
    reorderChild(m_container, -2);
    topCover = CCSprite::createFromFrameName("case_file_03_top.png");
    if (topCover) {
        // Beside the container, not in it: the container holds only the cells.
        CCLayer::addChild(topCover, 2, 0);
        // Anchored at its bottom edge, the cover stands fully raised at y 0, and a negative y
        // sinks it below the view's edge.
        topCover->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        topCover->setPosition(CCPoint2D(viewSize.width / 2.0f, 0.0f));
    }
    return true;
}

// The cast also turns away a node that carries the tag but is no ScrolledCard, so callers need
// only test for null.
ScrolledCard* ExtendedScrollView::cardOf(CCNode* cell)
{
    return cell ? dynamic_cast<ScrolledCard*>(cell->findChildByTag(kCardTag)) : nullptr;
}

bool ExtendedScrollView::touchBegan(CCTouch* touch, CCEvent* event)
{
    if (touchBlocked) return false;
    // The sum starts at zero for each touch, so movement left from the last drag cannot decide
    // this one.
    accumulatedMove = CCPoint2D();
    return CCScrollView::touchBegan(touch, event);
}

// With swipe detection on, nothing scrolls until the summed movement reaches 10 points on one
// axis. Three moves of (4, 3) add up to (12, 9), which makes a swipe, and the container stays put.
// When swipes are not allowed the mode is scroll at once, without marking the direction as
// decided.
void ExtendedScrollView::touchMoved(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !touch || !m_container || !m_touches) return;
    if (swipeDetection && !directionDecided) {
        accumulatedMove = accumulatedMove + (touch->getLocation() - touch->getPreviousLocation());
        if (!swipeAllowed) {
            swipeMode = kScroll;
        } else if (std::fabs(accumulatedMove.y) >= kSwipeDecision) {
            // The vertical test comes first, so a move that passes both thresholds in one event
            // counts as a scroll.
            directionDecided = true;
            swipeMode = kScroll;
        } else if (std::fabs(accumulatedMove.x) >= kSwipeDecision) {
            directionDecided = true;
            swipeMode = kSwipe;
        }
    }
    if (swipeDetection && swipeMode != kScroll) return;
    if (!m_touches->containsObject(touch) || !scrollEnabled || m_touches->count() != 1 || !m_dragging) return;

    m_touchHasMoved = true;
    CCPoint2D point = pointInView(touch);
    CCPoint2D move = point - m_touchPoint;
    // Stored before the bounds test below, so a finger that leaves the view and returns does not
    // make the list jump by the whole way it travelled outside.
    m_touchPoint = point;
    if (!getViewRect().containsPoint(localToWorld(point))) return;
    if (m_direction == extension::kCCScrollViewDirectionHorizontal)
        move.y = 0.0f;
    else if (m_direction == extension::kCCScrollViewDirectionVertical)
        move.x = 0.0f;
    // Only y is held within the insets here; x goes on as it is.
    float y = std::max(std::min(m_container->getPositionY() + move.y, m_maxInset.y), m_minInset.y);
    // Keeps the step as the finger made it, before the clamp on y.
    m_scrollDistance = move;
    setContentOffset(CCPoint2D(m_container->getPositionX() + move.x, y), false);
}

// An animated call only starts the scroll and returns. Otherwise a view that may not bounce is
// clamped to its offsets, while a bouncing one takes the offset as given, so the caller must keep
// it in range.
void ExtendedScrollView::setContentOffset(const CCPoint2D& offset, bool animated)
{
    if (!m_container) return;
    if (animated) {
        scrollInDuration(offset, 0.2f);
        return;
    }
    CCPoint2D p = offset;
    if (!m_bounceable) {
        CCPoint2D low = minOffset();
        CCPoint2D high = maxOffset();
        p.x = std::max(low.x, std::min(p.x, high.x));
        p.y = std::max(low.y, std::min(p.y, high.y));
    }
    m_container->setPosition(p);

    float viewY = getPositionY();
    float viewH = m_viewSize.height;
    if (CCArray* cells = m_container->getChildren()) {
        for (uint32_t i = 0; i < cells->count(); ++i) {
            auto* cell = static_cast<CCNode*>(cells->objectAtIndex(i));
            ScrolledCard* card = cardOf(cell);
            // A view without height is skipped, as both factors divide by it.
            if (!card || viewH == 0.0f) continue;
            float y = cell->getPositionY() + p.y;
            // Signed: positive below the middle, negative above. With the view at y 0 and 500
            // high, a cell at 100 gives (250 - 100) / 500 = 0.3.
            card->setScrollFactor((viewY + viewH / 2.0f - y) / viewH);
            card->setDropFactor(std::clamp((y - kDropStart * viewH) / (kDropSpan * viewH), 0.0f, 1.0f));
        }
    }
    if (topCover) {
        float span = m_maxInset.y - m_minInset.y;
        // A list that cannot move has no span; the cover stays down.
        float share = span != 0.0f ? std::fabs((m_maxInset.y + m_container->getPositionY()) / span) : 1.0f;
        // With insets of 5 and -1005, a container at -1000 gives a share of about 0.985 and the
        // cover is almost fully up; at 0 the share is about 0.005 and it has sunk by about 0.7 of
        // its height.
        topCover->setPositionY((share - 1.0f) * topCover->getContentSize().height * kCoverTravel);
    }
    lastOffset = offset;
    // Reported last, so the delegate finds container, cards and cover already in their new places.
    if (m_delegate) m_delegate->didScroll(this);
}

// Works from the current position without moving anything, and leaves the drop alone. A cell at
// 400 in a view at y 0 and 500 high gets 0.3 here, where setContentOffset gives -0.3.
void ExtendedScrollView::updateCaseFiles()
{
    if (!m_container || m_viewSize.height == 0.0f) return;
    float middle = getPositionY() + m_viewSize.height / 2.0f;
    if (CCArray* cells = m_container->getChildren()) {
        for (uint32_t i = 0; i < cells->count(); ++i) {
            auto* cell = static_cast<CCNode*>(cells->objectAtIndex(i));
            if (ScrolledCard* card = cardOf(cell))
                card->setScrollFactor(
                    std::fabs(cell->getPositionY() + m_container->getPositionY() - middle) / m_viewSize.height);
        }
    }
}

CCPoint2D ExtendedScrollView::getBackgroundAnchor() const
{
    if (!topCover) return CCPoint2D(m_viewSize.width / 2.0f, getPositionY());
    return topCover->getPosition() + CCPoint2D(0.0f, getPositionY() + topCover->getContentSize().height / 2.0f);
}

// The end of an animated scroll is not reported: the last step already was.
void ExtendedScrollView::animatedStopped(CCNode*) { unscheduleCallback(cc_timer_selector(CCScrollView::animatedStep)); }

CCPoint2D ExtendedScrollView::minOffset()
{
    if (!m_container) return CCPoint2D();
    const CCSize2D& content = m_container->getContentSize();
    // Content shorter than the view would give a positive y; it is held at 0. A view of 500 gives
    // -300 for content of 800, and 0 for content of 300.
    float y = m_viewSize.height - content.height * m_container->getScaleY();
    return CCPoint2D(m_viewSize.width - content.width * m_container->getScaleX(), y < 0.0f ? y : 0.0f);
}

void ExtendedScrollView::updateInset()
{
    if (!m_container) return;
    CCPoint2D margin(kBounceMargin * m_viewSize.width, kBounceMargin * m_viewSize.height);
    m_maxInset = maxOffset() + margin;
    m_minInset = minOffset() - margin;
}

// One step of the glide: move by the current speed, clamp, slow down by 5 %. Starting at 10 points
// a step, it ends after 45 steps if no bound comes first, when the speed has dropped below 1. A
// new drag ends it at once.
void ExtendedScrollView::decelerateStep(float)
{
    if (m_dragging || !m_container) {
        unscheduleCallback(cc_timer_selector(CCScrollView::decelerateStep));
        return;
    }
    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    CCPoint2D low = m_bounceable ? m_minInset : minOffset();
    CCPoint2D high = m_bounceable ? m_maxInset : maxOffset();
    CCPoint2D at = m_container->getPosition();
    float x = std::max(low.x, std::min(at.x, high.x));
    float y = std::max(low.y, std::min(at.y, high.y));
    m_scrollDistance = (m_scrollDistance - CCPoint2D(x - at.x, y - at.y)) * 0.95f;
    setContentOffset(CCPoint2D(x, y), false);
    bool moving = std::fabs(m_scrollDistance.x) > 1.0f || std::fabs(m_scrollDistance.y) > 1.0f;
    // The comparison is strict because the clamp leaves a position that went too far exactly on
    // the bound.
    bool inside = x > low.x && x < high.x && y > low.y && y < high.y;
    // A glide that meets a bound stops there: the drawer does not spring back.
    if (!moving || !inside) unscheduleCallback(cc_timer_selector(CCScrollView::decelerateStep));
}
