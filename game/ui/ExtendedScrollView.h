// The case selector's scroll view: a vertical drawer that tells a scroll from a sideways swipe at the start of a
// drag, stays inside a bounce margin of 1 % of the view while dragged, glides until it meets a bound (and stays
// there), moves a cover picture on top with the scroll position, and tells the card of every cell (tag 666) how
// far it lies from the middle of the view. Main thread only.
#pragma once
#include "engine/extensions/CCScrollView.h"

namespace engine {
class CCSprite;
}

// What the view drives on the card of a cell: a scale from the distance to the view's middle (in view heights)
// and a drop (0..1) as the card rises into the top fifth of the view.
class ScrolledCard {
public:
    virtual ~ScrolledCard() = default;
    virtual void setScrollFactor(float factor) = 0;
    virtual void setDropFactor(float factor) = 0;
};

class ExtendedScrollView : public engine::extension::CCScrollView {
public:
    static constexpr int kCardTag = 666;
    // Points along one axis that decide a drag between scroll and sideways swipe.
    static constexpr float kSwipeDecision = 10.0f;
    static constexpr float kBounceMargin = 0.01f;

    bool initWithSize(const engine::CCSize2D& viewSize, engine::CCNode* container) override;

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void setContentOffset(const engine::CCPoint2D& offset, bool animated) override;
    engine::CCPoint2D minOffset() override;
    void updateInset() override;
    void decelerateStep(float dt) override;
    void animatedStopped(engine::CCNode* node) override;

    // Gives every card its scale from its distance to the view's middle (as a positive value).
    void updateCaseFiles();
    // Where the cover sits, lifted by half its height, in the parent's space: the anchor of the selector's
    // front file.
    engine::CCPoint2D getBackgroundAnchor() const;

    void setSwipeDetection(bool on) { swipeDetection = on; }
    bool isSwipeDetection() const { return swipeDetection; }
    void setScrollEnabled(bool on) { scrollEnabled = on; }
    bool isScrollEnabled() const { return scrollEnabled; }
    void setTouchBlocked(bool on) { touchBlocked = on; }
    void setSwipeAllowed(bool on) { swipeAllowed = on; }
    int getSwipeMode() const { return swipeMode; }
    engine::CCSprite* getTopCover() const { return topCover; }
    engine::CCPoint2D getLastOffset() const { return lastOffset; }

    static constexpr int kUndecided = 0;
    static constexpr int kSwipe = 1;
    static constexpr int kScroll = 2;

protected:
    // The card in the container's child (a cell), or null.
    static ScrolledCard* cardOf(engine::CCNode* cell);

    engine::CCSprite* topCover = nullptr;
    engine::CCPoint2D lastOffset;
    bool swipeDetection = false;
    bool scrollEnabled = true;
    int swipeMode = kUndecided;
    bool directionDecided = false;
    engine::CCPoint2D accumulatedMove;
    bool touchBlocked = false;
    bool swipeAllowed = true;
};
