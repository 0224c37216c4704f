// A layer that shows a fixed-size window onto a larger content node (the container) and moves it
// under the finger: drag, glide with bounce-back, animated offsets, pinch zoom and scissor
// clipping to the window. Offsets are container positions in the scroll view's space; the
// maximum offset is (0, 0). Main thread only: touches, steps and drawing come from the frame loop.
#pragma once
#include <cstdint>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCLayer.h"

namespace engine {
class CCArray;
}

namespace engine::extension {

class CCScrollView;

enum CCScrollViewDirection : int32_t {
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical = 1,
    kCCScrollViewDirectionBoth = 2,
};

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void didScroll(CCScrollView* view) = 0;
    virtual void didZoom(CCScrollView* view) = 0;
};

class CCScrollView : public CCLayer {
public:
    // Duration of every animated offset asked for through setContentOffset.
    static constexpr float kAnimatedOffsetDuration = 0.15f;
    // Finger travel before a drag starts to scroll.
    static constexpr float kStartDistanceInches = 0.04375f;
    // Share of the view size a glide may overshoot the content's edges.
    static constexpr float kBounceInsetFactor = 0.2f;
    // Glide speed kept from one frame to the next.
    static constexpr float kDeceleration = 0.95f;

    CCScrollView();
    ~CCScrollView() override;
    // Autoreleased; null when init fails. A null container gets a plain layer anchored at (0, 0).
    static CCScrollView* create(const CCSize2D& viewSize, CCNode* container = nullptr);

    virtual bool initWithSize(const CCSize2D& viewSize, CCNode* container);
    // 200 x 200 with its own container.
    bool init() override;

    virtual void setContentOffset(const CCPoint2D& offset, bool animated);
    // Moves the container there over the duration, unclamped, reporting didScroll every frame.
    virtual void scrollInDuration(const CCPoint2D& offset, float duration);
    virtual CCPoint2D minOffset();
    virtual CCPoint2D maxOffset();
    virtual void setDirection(int32_t direction);
    virtual void updateInset();
    // Scheduled steps; dt is not used (the glide runs per frame).
    virtual void decelerateStep(float dt);
    virtual void animatedStep(float dt);
    virtual void animatedStopped(CCNode* node);

    void setContentSize(const CCSize2D& size) override;
    const CCSize2D& getContentSize() const override;
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int32_t zOrder) override;
    void addChild(CCNode* child, int32_t zOrder, int32_t tag) override;
    void visit() override;

    bool touchBegan(CCTouch* touch, CCEvent* event) override;
    void touchMoved(CCTouch* touch, CCEvent* event) override;
    void touchEnded(CCTouch* touch, CCEvent* event) override;
    void touchCancelled(CCTouch* touch, CCEvent* event) override;
    // Targeted at the touch priority, not swallowing.
    void registerForTouches() override;
    void setTouchEnabled(bool enabled) override;
    void setTouchPriority(int32_t priority) override;

    void setViewSize(const CCSize2D& size);
    const CCSize2D& getViewSize() const { return m_viewSize; }
    CCNode* getContainer() const { return m_container; }
    CCPoint2D getContentOffset() const;
    float getZoom() const;
    void setZoom(float scale);
    void setMinZoom(float zoom) { m_minZoom = zoom; }
    void setMaxZoom(float zoom) { m_maxZoom = zoom; }
    float getMinZoom() const { return m_minZoom; }
    float getMaxZoom() const { return m_maxZoom; }
    // Moves the container back inside the offset limits along its direction.
    void relocateContainer(bool animated);
    // World rectangle of the window; rotation is ignored.
    CCRect2D getViewRect();

    int32_t getDirection() const { return m_direction; }
    CCScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(CCScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isBounceable() const { return m_bounceable; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isClippingToBounds() const { return m_clipsToBounds; }
    void setClippingToBounds(bool on) { m_clipsToBounds = on; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchHasMoved; }
    CCPoint2D getMaxInset() const { return m_maxInset; }
    CCPoint2D getMinInset() const { return m_minInset; }
    CCPoint2D getScrollDistance() const { return m_scrollDistance; }
    CCArray* getTouches() const { return m_touches; }
    bool isGliding() const;
    bool isAnimating() const;

protected:
    void beginClipping();
    void endClipping();
    // The touch's GL location in this node's space.
    CCPoint2D pointInView(CCTouch* touch);

    CCScrollViewDelegate* m_delegate = nullptr;
    int32_t m_direction = kCCScrollViewDirectionBoth;
    bool m_dragging = false;
    CCNode* m_container = nullptr;
    bool m_touchHasMoved = false;
    CCPoint2D m_maxInset;
    CCPoint2D m_minInset;
    bool m_bounceable = false;
    bool m_clipsToBounds = false;
    CCPoint2D m_scrollDistance;
    CCPoint2D m_touchPoint;
    float m_touchLength = 0.0f;
    CCArray* m_touches = nullptr;
    CCSize2D m_viewSize;
    float m_minZoom = 0.0f;
    float m_maxZoom = 0.0f;
    CCRect2D m_parentScissorRect;
    bool m_scissorRestored = false;
};

} // namespace engine::extension
