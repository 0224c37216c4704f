// Scroll view: touch handling, glide, relocation, zoom and scissor clipping.
#include "engine/extensions/CCScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCMatrixStack.h"
#include "engine/render/CCScreenDensity.h"

namespace engine::extension {

namespace {

// Tag of the animated-offset sequence on the container, so a new one replaces a running one.
constexpr int32_t kOffsetAnimationTag = 0x5C7011;

// Asks hasInstance first so that looking for the view does not create a director. Callers must
// handle null: touches then use a scale of 1 and clipping is skipped.
CCEGLViewProtocol* glView()
{
    return CCDirector::hasInstance() ? CCDirector::instance()->getGLView() : nullptr;
}

} // namespace

CCScrollView::CCScrollView() = default;

// The container is not released here, since the view took no reference of its own and holds it
// only as a child.
CCScrollView::~CCScrollView() { CC_SAFE_RELEASE_NULL(m_touches); }

CCScrollView* CCScrollView::create(const CCSize2D& viewSize, CCNode* container)
{
    auto* view = new CCScrollView();
    return finishCreate(view, view->initWithSize(viewSize, container));
}

// Sets up the container, the touch list and the default behaviour. It can succeed once per view,
// and a container passed in must not have a parent yet.
bool CCScrollView::initWithSize(const CCSize2D& viewSize, CCNode* container)
{
    if (!CCLayer::init()) return false;
    if (!container) {
        CCLayer* layer = CCLayer::create();
        if (!layer) return false;
        // The container's position doubles as the scroll offset, so it has to mean the bottom left
        // corner; a centred anchor would shift all offset limits.
        layer->setPositionIgnoresAnchor(false);
        layer->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        container = layer;
    }
    // A second init (or a container that already has a parent) keeps the first container.
    ENGINE_CHECK_RET(!m_container, false, "CCScrollView initialised twice; create a new one instead");
    ENGINE_CHECK_RET(!container->getParent(), false, "CCScrollView container already has a parent; remove it first");
    // Set before addChild below, which compares against it to attach the container to the view
    // itself instead of to its own content.
    m_container = container;
    setViewSize(viewSize);
    setTouchEnabled(true);
    CC_SAFE_RELEASE_NULL(m_touches);
    m_touches = new CCArray();
    m_delegate = nullptr;
    m_bounceable = true;
    m_clipsToBounds = true;
    m_direction = kCCScrollViewDirectionBoth;
    m_container->setPosition(CCPoint2D(0.0f, 0.0f));
    m_touchLength = 0.0f;
    addChild(m_container);
    // Equal limits pin the scale at 1, so a pinch changes nothing until they are widened.
    m_minZoom = 1.0f;
    m_maxZoom = 1.0f;
    return true;
}

bool CCScrollView::init() { return initWithSize(CCSize2D(200.0f, 200.0f), nullptr); }

void CCScrollView::setViewSize(const CCSize2D& size)
{
    m_viewSize = size;
    // Calls the base version by name, because the override in this class resizes the container
    // instead of the view.
    CCNode::setContentSize(size);
}

void CCScrollView::setContentSize(const CCSize2D& size)
{
    if (!m_container) return;
    // The content size belongs to the container. The insets follow at once because the lowest
    // offset depends on it.
    m_container->setContentSize(size);
    updateInset();
}

const CCSize2D& CCScrollView::getContentSize() const
{
    // This is the unscaled size; code that needs the visible extent has to multiply by the
    // container's scale, as minOffset does.
    return m_container ? m_container->getContentSize() : m_contentSize;
}

CCPoint2D CCScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : CCPoint2D();
}

float CCScrollView::getZoom() const { return m_container ? m_container->getScale() : 1.0f; }

void CCScrollView::setDirection(int32_t direction) { m_direction = direction; }

// At offset 0 the content's left and bottom edges meet those of the view; a larger offset would
// open a gap there.
CCPoint2D CCScrollView::maxOffset() { return CCPoint2D(0.0f, 0.0f); }

CCPoint2D CCScrollView::minOffset()
{
    if (!m_container) return CCPoint2D();
    const CCSize2D& content = m_container->getContentSize();
    // At this offset the content's right and top edges meet the view's. A view 200 high with
    // content 500 high gives -300, and -800 when the content is scaled by 2. Content smaller than
    // the view gives a positive value, above maxOffset.
    return CCPoint2D(m_viewSize.width - content.width * m_container->getScaleX(),
                     m_viewSize.height - content.height * m_container->getScaleY());
}

void CCScrollView::updateInset()
{
    if (!m_container) return;
    CCPoint2D maxO = maxOffset();
    CCPoint2D minO = minOffset();
    // Widens the offset range by a share of the view size on each side. A bouncing glide may run
    // up to these limits before decelerateStep ends it.
    m_maxInset = CCPoint2D(maxO.x + m_viewSize.width * kBounceInsetFactor, maxO.y + m_viewSize.height * kBounceInsetFactor);
    m_minInset = CCPoint2D(minO.x - m_viewSize.width * kBounceInsetFactor, minO.y - m_viewSize.height * kBounceInsetFactor);
}

// ---------------------------------------------------------------------------------------------
// Offsets

void CCScrollView::setContentOffset(const CCPoint2D& offset, bool animated)
{
    if (!m_container) return;
    // The animated way does not clamp its target, so callers choose a valid one; relocateContainer
    // clamps before it calls.
    if (animated) {
        scrollInDuration(offset, kAnimatedOffsetDuration);
        return;
    }
    CCPoint2D p = offset;
    // Bouncing views take the offset as given, which lets a drag pull the content past its edges.
    // Otherwise a range of -300 to 0 turns 40 into 0 and -350 into -300.
    if (!m_bounceable) {
        CCPoint2D minO = minOffset();
        CCPoint2D maxO = maxOffset();
        p.x = std::max(minO.x, std::min(p.x, maxO.x));
        p.y = std::max(minO.y, std::min(p.y, maxO.y));
    }
    m_container->setPosition(p);
    // Sent on every direct call, even when the position did not change, and before this method
    // returns.
    if (m_delegate) m_delegate->didScroll(this);
}

void CCScrollView::scrollInDuration(const CCPoint2D& offset, float duration)
{
    if (!m_container) return;
    // Two animations at once would fight over the position, and the first to end would stop
    // the per-frame reports while the second still moves the content.
    m_container->stopActionByTag(kOffsetAnimationTag);
    CCFiniteTimeAction* move = CCMoveTo::create(duration, offset);
    CCFiniteTimeAction* done = CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&CCScrollView::animatedStopped));
    // Running both in one sequence makes the stop callback follow the end of the move.
    CCSequence* sequence = CCSequence::createFromPair(move, done);
    if (!sequence) return;
    sequence->setTag(kOffsetAnimationTag);
    m_container->startAction(sequence);
    // The move action sets the container's position without passing through setContentOffset, so a
    // per-frame callback is needed to keep the delegate informed.
    scheduleCallback(cc_timer_selector(CCScrollView::animatedStep));
}

void CCScrollView::animatedStep(float)
{
    // A finger on the view has taken over; from here touchMoved reports the changes through
    // setContentOffset.
    if (m_dragging) {
        unscheduleCallback(cc_timer_selector(CCScrollView::animatedStep));
        return;
    }
    if (m_delegate) m_delegate->didScroll(this);
}

void CCScrollView::animatedStopped(CCNode*)
{
    // Ends the frame reports, then sends a last one so that the delegate sees the final position.
    unscheduleCallback(cc_timer_selector(CCScrollView::animatedStep));
    if (m_delegate) m_delegate->didScroll(this);
}

bool CCScrollView::isAnimating() const
{
    // The scheduler's entry is the only record of a running animation, so there is no flag to keep
    // in step. The cast is needed because the scheduler takes a non-const target.
    return m_scheduler && m_scheduler->isCallbackScheduled(cc_timer_selector(CCScrollView::animatedStep), const_cast<CCScrollView*>(this));
}

bool CCScrollView::isGliding() const
{
    return m_scheduler && m_scheduler->isCallbackScheduled(cc_timer_selector(CCScrollView::decelerateStep), const_cast<CCScrollView*>(this));
}

// Brings content that was pulled or glided past an edge back into range, on the axes that scroll.
// With a range of -300 to 0, an offset of 40 goes to 0 and one of -350 to -300.
void CCScrollView::relocateContainer(bool animated)
{
    if (!m_container) return;
    CCPoint2D minO = minOffset();
    CCPoint2D maxO = maxOffset();
    CCPoint2D old = m_container->getPosition();
    CCPoint2D p = old;
    if (m_direction == kCCScrollViewDirectionHorizontal || m_direction == kCCScrollViewDirectionBoth)
        p.x = std::min(std::max(p.x, minO.x), maxO.x);
    if (m_direction == kCCScrollViewDirectionVertical || m_direction == kCCScrollViewDirectionBoth)
        p.y = std::min(std::max(p.y, minO.y), maxO.y);
    // Content already in range causes no animation and no delegate call.
    if (p.x == old.x && p.y == old.y) return;
    setContentOffset(p, animated);
}

void CCScrollView::setZoom(float scale)
{
    if (!m_container || m_container->getScale() == scale) return;
    CCPoint2D center;
    if (m_touchLength != 0.0f)
        center = m_touchPoint;
    else
        center = localToWorld(CCPoint2D(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f));
    // Must be read before the scale changes, as the same container point is looked up again
    // afterwards. For a view at the world origin with the container at 0, centre 100 and scale
    // going from 1 to 2, the point moves to 200, delta is -100, and at offset -100 it is back at
    // 100.
    CCPoint2D oldCenter = m_container->worldToLocal(center);
    m_container->setScale(std::max(m_minZoom, std::min(m_maxZoom, scale)));
    // Keep the container point under the centre where it was.
    CCPoint2D delta = center - m_container->localToWorld(oldCenter);
    // The delegate hears of the zoom while the old position still applies; the corrected offset
    // follows as a scroll report.
    if (m_delegate) m_delegate->didZoom(this);
    setContentOffset(m_container->getPosition() + delta, false);
}

// ---------------------------------------------------------------------------------------------
// Children

void CCScrollView::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }

void CCScrollView::addChild(CCNode* child, int32_t zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

// Everything except the container goes into the container, so that it scrolls and zooms with the
// content. Before init there is no container and children join the view directly.
void CCScrollView::addChild(CCNode* child, int32_t zOrder, int32_t tag)
{
    ENGINE_CHECK(child, "CCScrollView::addChild: null child");
    // Overwrites whatever anchor the child had: its position is its bottom left corner from now
    // on.
    child->setPositionIgnoresAnchor(false);
    child->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    if (child == m_container || !m_container)
        CCLayer::addChild(child, zOrder, tag);
    else
        m_container->addChild(child, zOrder, tag);
}

// ---------------------------------------------------------------------------------------------
// Touches

CCPoint2D CCScrollView::pointInView(CCTouch* touch) { return touchToLocal(touch); }

void CCScrollView::registerForTouches()
{
    if (!CCDirector::hasInstance()) return;
    // The last argument leaves touches unswallowed, so other handlers can still receive those that
    // land on this view.
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void CCScrollView::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
    // A view that is switched off gets no end event for fingers still down. Forgetting them here
    // keeps stale touches from blocking or distorting the next gesture.
    if (!enabled) {
        m_dragging = false;
        m_touchHasMoved = false;
        if (m_touches) m_touches->removeAllObjects();
    }
}

void CCScrollView::setTouchPriority(int32_t priority)
{
    // Stored first, because registerForTouches reads the priority back when it adds the handler
    // again.
    CCLayer::setTouchPriority(priority);
    // Re-registering a view that is off stage or switched off would leave a handler behind that
    // keeps the view alive and feeds it touches.
    if (!m_touchEnabled || !m_running || !CCDirector::hasInstance()) return;
    CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
    registerForTouches();
}

bool CCScrollView::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !touch || !m_container || !m_touches) return false;
    // Once a drag has passed its start distance, further fingers are refused, so a scroll cannot
    // turn into a pinch halfway.
    if (m_touches->count() > 2 || m_touchHasMoved) return false;
    // Going into container space and back yields the touch in world coordinates, the space
    // getViewRect uses.
    CCPoint2D world = m_container->localToWorld(m_container->touchToLocal(touch));
    if (!getViewRect().containsPoint(world)) return false;

    if (!m_touches->containsObject(touch)) m_touches->addObject(touch);
    // The first finger starts a possible drag. Raising m_dragging also makes a running glide stop
    // at its next step, and clearing m_scrollDistance discards its speed.
    if (m_touches->count() == 1) {
        m_touchPoint = pointInView(touch);
        m_touchHasMoved = false;
        m_dragging = true;
        m_scrollDistance = CCPoint2D();
        m_touchLength = 0.0f;
    } else if (m_touches->count() == 2) {
        // A second finger turns the gesture into a pinch. Clearing m_dragging keeps touchMoved out
        // of its scroll branch, and the finger distance becomes the reference for the zoom.
        auto* first = static_cast<CCTouch*>(m_touches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_touches->objectAtIndex(1));
        m_touchPoint = pointLerp(pointInView(first), pointInView(second), 0.5f);
        m_touchLength = pointDistance(m_container->touchToLocal(first), m_container->touchToLocal(second));
        m_dragging = false;
    }
    return true;
}

void CCScrollView::touchMoved(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !touch || !m_container || !m_touches || !m_touches->containsObject(touch)) return;

    if (m_touches->count() == 1 && m_dragging) {
        CCPoint2D n = pointInView(touch);
        // Measured from m_touchPoint, which stays put until the drag starts, so slow small moves
        // add up to the start distance.
        CCPoint2D step = n - m_touchPoint;
        float distance;
        if (m_direction == kCCScrollViewDirectionVertical)
            distance = step.y;
        else if (m_direction == kCCScrollViewDirectionHorizontal)
            distance = step.x;
        else
            distance = pointLength(step);

        if (!m_touchHasMoved) {
            CCEGLViewProtocol* view = glView();
            // Converts points to screen pixels and then to inches, so the start distance feels
            // alike on different screens. A move of 10 points at scale 2 on 320 dots per inch is
            // 10 * 2 / 320 = 0.0625 inches.
            float scale = view ? (view->getScaleX() + view->getScaleY()) * 0.5f : 1.0f;
            int dpi = screenDotsPerInch();
            float inches = dpi > 0 ? std::fabs(distance * scale / static_cast<float>(dpi)) : 0.0f;
            if (inches < kStartDistanceInches) return;
            // The first move past the start distance only arms the drag: no jump.
            step = CCPoint2D();
        }
        // Follows the finger even outside the view, so coming back in continues from there instead
        // of jumping by the whole distance covered outside.
        m_touchPoint = n;
        m_touchHasMoved = true;

        if (getViewRect().containsPoint(localToWorld(n))) {
            if (m_direction == kCCScrollViewDirectionHorizontal)
                step = CCPoint2D(step.x, 0.0f);
            else if (m_direction == kCCScrollViewDirectionVertical)
                step = CCPoint2D(0.0f, step.y);
            // The last step doubles as the starting speed of the glide after the finger lifts.
            m_scrollDistance = step;
            setContentOffset(m_container->getPosition() + step, false);
        }
    } else if (m_touches->count() == 2 && !m_dragging) {
        auto* first = static_cast<CCTouch*>(m_touches->objectAtIndex(0));
        auto* second = static_cast<CCTouch*>(m_touches->objectAtIndex(1));
        // Both lengths are in container space, which shrinks as the scale grows, so the product
        // does not run away. Fingers starting 100 apart at scale 1 and now 150 apart give 1 * 150
        // / 100 = 1.5; at scale 1.5 the same fingers measure 100, and 1.5 * 100 / 100 stays 1.5.
        float length = pointDistance(m_container->touchToLocal(first), m_container->touchToLocal(second));
        // Two fingers that landed on one point give no scale to compare with.
        if (m_touchLength != 0.0f) setZoom(m_container->getScale() * length / m_touchLength);
    }
}

void CCScrollView::touchEnded(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !touch || !m_touches) return;
    if (m_touches->containsObject(touch)) {
        // Tested before the touch is removed: a count of 1 means this is the last finger. A tap
        // has not moved and starts no glide.
        if (m_touches->count() == 1 && m_touchHasMoved)
            scheduleCallback(cc_timer_selector(CCScrollView::decelerateStep));
        m_touches->removeObject(touch);
    }
    if (m_touches->count() == 0) {
        // Has to be cleared before the first glide step runs, since decelerateStep gives up while
        // m_dragging is set.
        m_dragging = false;
        m_touchHasMoved = false;
    }
}

void CCScrollView::touchCancelled(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !touch || !m_touches) return;
    // Same bookkeeping as an ended touch, but a cancelled one starts no glide.
    m_touches->removeObject(touch);
    if (m_touches->count() == 0) {
        m_dragging = false;
        m_touchHasMoved = false;
    }
}

void CCScrollView::decelerateStep(float)
{
    if (m_dragging || !m_container) {
        unscheduleCallback(cc_timer_selector(CCScrollView::decelerateStep));
        return;
    }
    // The speed is in points per step, not per second; the elapsed time passed in is ignored.
    CCPoint2D p = m_container->getPosition() + m_scrollDistance;
    m_container->setPosition(p);
    CCPoint2D low = m_bounceable ? m_minInset : minOffset();
    CCPoint2D high = m_bounceable ? m_maxInset : maxOffset();
    m_scrollDistance = m_scrollDistance * kDeceleration;
    // Applies the clamp of a view that does not bounce and tells the delegate. The limit test
    // below still uses the unclamped p, so a step beyond the edge is noticed.
    setContentOffset(m_container->getPosition(), false);

    // Only the axes that scroll can end the glide: a vertical list that is exactly as wide as
    // its view sits on its x limit all the time and would otherwise never glide.
    bool checkX = m_direction != kCCScrollViewDirectionVertical;
    bool checkY = m_direction != kCCScrollViewDirectionHorizontal;
    // Both axes must have slowed to a point per step or less.
    bool slow = std::fabs(m_scrollDistance.x) <= 1.0f && std::fabs(m_scrollDistance.y) <= 1.0f;
    bool atLimit = (checkX && (p.x <= low.x || p.x >= high.x)) || (checkY && (p.y <= low.y || p.y >= high.y));
    if (slow || atLimit) {
        // The glide is taken off the schedule before the return animation starts, so the two do
        // not move the container together.
        unscheduleCallback(cc_timer_selector(CCScrollView::decelerateStep));
        relocateContainer(true);
    }
}

// ---------------------------------------------------------------------------------------------
// View rectangle and drawing

CCRect2D CCScrollView::getViewRect()
{
    // World coordinates are needed because touches and the scissor rectangle are compared with it.
    // Scales multiply up the parent chain: a view 200 wide at scale 0.5 inside a parent at scale 2
    // covers 200. Rotation is not taken into account.
    CCPoint2D origin = localToWorld(CCPoint2D(0.0f, 0.0f));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (CCNode* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    return CCRect2D(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
}

void CCScrollView::beginClipping()
{
    if (!m_clipsToBounds) return;
    // Cleared on every pass, so endClipping acts on this frame's outer scissor and not on one from
    // an earlier frame.
    m_scissorRestored = false;
    CCEGLViewProtocol* view = glView();
    if (!view) return;
    CCRect2D r = getViewRect();
    if (view->scissorEnabled()) {
        // Inside another clipped view the outer rectangle is saved for endClipping, and the
        // scissor is narrowed to the overlap. A view from 0 to 200 in an outer one from 100 to 300
        // gets left 100 and width 100.
        m_scissorRestored = true;
        m_parentScissorRect = view->scissorRect();
        if (r.intersectsRect(m_parentScissorRect)) {
            float left = std::max(r.getMinX(), m_parentScissorRect.getMinX());
            float bottom = std::max(r.getMinY(), m_parentScissorRect.getMinY());
            float right = std::min(r.getMaxX(), m_parentScissorRect.getMaxX());
            float top = std::min(r.getMaxY(), m_parentScissorRect.getMaxY());
            view->applyScissor(left, bottom, right - left, top - bottom);
        }
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->applyScissor(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
}

void CCScrollView::endClipping()
{
    if (!m_clipsToBounds) return;
    CCEGLViewProtocol* view = glView();
    if (!view) return;
    // Switching the test off inside an outer clipped view would let that view's remaining children
    // draw past its bounds, so its rectangle is put back instead.
    if (m_scissorRestored)
        view->applyScissor(m_parentScissorRect.origin.x, m_parentScissorRect.origin.y, m_parentScissorRect.size.width,
                           m_parentScissorRect.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

// Replaces the base walk so that clipping encloses the node's own drawing and all its children.
// The matrix push and the clip start each need their counterpart at the end.
void CCScrollView::visit()
{
    if (!isVisible()) return;
    matrixStackPush();
    applyTransform();
    beginClipping();
    // Children keep their stored order here (no sort before the walk).
    uint32_t i = 0;
    if (m_children) {
        while (i < m_children->count()) {
            auto* child = static_cast<CCNode*>(m_children->objectAtIndex(i));
            // Children with negative z are drawn behind the node itself. The index stays at the
            // first other child, where the second loop goes on, so this relies on the list being
            // ordered by z.
            if (child->getZOrder() >= 0) break;
            i = visitChildAt(i, child);
        }
    }
    draw();
    if (m_children)
        while (i < m_children->count()) i = visitChildAt(i, static_cast<CCNode*>(m_children->objectAtIndex(i)));
    endClipping();
    m_arrivalOrder = 0;
    matrixStackPop();
}

} // namespace engine::extension
