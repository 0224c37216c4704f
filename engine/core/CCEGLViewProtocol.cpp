/*
 * Maps a design resolution in points onto a frame in pixels and turns platform touches into touch
 * objects in design points. setDesignResolution derives two scales and a centred viewport from the
 * frame size, so the frame is sized first; drawing rectangles go through scale and offset to
 * pixels, and touch points go back the other way. A touch takes one of the shared slots when it
 * begins, is found by its platform id when it moves, and gives the slot back before the delegate
 * hears of its end or cancellation.
 */
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLog.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/CCDirector.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDelegate.h"

namespace engine {

namespace {

// One GL view exists, so the touch slots live at file scope. A touch in a slot is owned by it.
struct TouchSlots {
    CCTouch* touches[CCEGLViewProtocol::kMaxTouches] = {};
    // Bit i is set while touches[i] is in use; mask, touches and slotOfId change together when a
    // touch begins or ends.
    unsigned mask = 0;
    std::unordered_map<intptr_t, int> slotOfId;

    int freeSlot() const
    {
        for (int i = 0; i < CCEGLViewProtocol::kMaxTouches; ++i)
            if (!(mask & (1u << i))) return i;
        return -1;
    }
};

TouchSlots& slots()
{
    static TouchSlots s;
    return s;
}

} // namespace

CCEGLViewProtocol::CCEGLViewProtocol() = default;
CCEGLViewProtocol::~CCEGLViewProtocol() = default;

CCSize2D CCEGLViewProtocol::frameSize() const { return m_frameSize; }

// Leaves scales, viewport and policy as they were; setDesignResolution brings them in line with
// the new frame.
void CCEGLViewProtocol::resizeFrame(float width, float height)
{
    m_frameSize = CCSize2D(width, height);
    m_designSize = m_frameSize;
}

void CCEGLViewProtocol::frameSizeChanged(float width, float height)
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(width > 0.0f && height > 0.0f)) return;
    m_frameSize = CCSize2D(width, height);
    // m_designSize still holds the earlier design size here. The second call also replaces the
    // policy, so after a resize a fixed or no-border view reports show all.
    if (m_policy == kCCResolutionUnknown)
        setDesignResolution(width, height, kCCResolutionUnknown);
    else
        setDesignResolution(m_designSize.width, m_designSize.height, kCCResolutionShowAll);
}

// No border crops the design area, so only the frame's share of it is visible: a 1920x1080 frame
// at scale 2 shows 960x540 points of a 960x640 design, starting at (0, 50).
CCSize2D CCEGLViewProtocol::visibleSize() const
{
    if (m_policy == kCCResolutionNoBorder) return CCSize2D(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return m_designSize;
}

CCPoint2D CCEGLViewProtocol::visibleOrigin() const
{
    if (m_policy == kCCResolutionNoBorder)
        return CCPoint2D((m_designSize.width - m_frameSize.width / m_scaleX) / 2.0f,
                         (m_designSize.height - m_frameSize.height / m_scaleY) / 2.0f);
    return CCPoint2D();
}

void CCEGLViewProtocol::setDesignResolution(float width, float height, CCResolutionPolicy policy)
{
    if (width == 0.0f || height == 0.0f) return;
    // A frame without area would turn every scale into 0 and the fixed policies' sizes into NaN.
    ENGINE_CHECK(m_frameSize.width > 0.0f && m_frameSize.height > 0.0f,
                 "design resolution needs a frame with an area; size the frame first");
    m_designSize = CCSize2D(width, height);
    m_scaleX = m_frameSize.width / width;
    m_scaleY = m_frameSize.height / height;
    // A 1920x1080 frame with a 960x640 design starts at scales 2 and 1.6875. No border takes 2 for
    // both axes, show all takes 1.6875, and exact fit keeps the two and stretches.
    switch (policy) {
    case kCCResolutionNoBorder:
        m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
        break;
    case kCCResolutionShowAll:
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
        break;
    case kCCResolutionFixedHeight:
        m_scaleX = m_scaleY;
        // The width follows from the shared scale: 1920 / 1.6875 = 1137.8, rounded up to 1138 so
        // the design area leaves no gap at the sides.
        m_designSize.width = std::ceil(m_frameSize.width / m_scaleX);
        break;
    case kCCResolutionFixedWidth:
        m_scaleY = m_scaleX;
        m_designSize.height = std::ceil(m_frameSize.height / m_scaleY);
        break;
    default:
        break;
    }
    float w = m_designSize.width * m_scaleX;
    float h = m_designSize.height * m_scaleY;
    // Centres the scaled design area. Show all gives (150, 0, 1620, 1080), with bars left and
    // right; no border gives (0, -100, 1920, 1280), its negative origin pushing the surplus off
    // the frame.
    m_viewport = CCRect2D((m_frameSize.width - w) / 2.0f, (m_frameSize.height - h) / 2.0f, w, h);
    m_policy = policy;
    // The director is told last, when sizes, scales, viewport and policy of this view agree with
    // each other.
    CCDirector::instance()->designResolutionChanged(this);
}

CCSize2D CCEGLViewProtocol::designResolution() const { return m_designSize; }
void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) { m_touchDelegate = delegate; }

void CCEGLViewProtocol::applyViewport(float x, float y, float w, float h)
{
    glViewport(static_cast<GLint>(x * m_scaleX + m_viewport.origin.x), static_cast<GLint>(y * m_scaleY + m_viewport.origin.y),
               static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

void CCEGLViewProtocol::applyScissor(float x, float y, float w, float h)
{
    glScissor(static_cast<GLint>(x * m_scaleX + m_viewport.origin.x), static_cast<GLint>(y * m_scaleY + m_viewport.origin.y),
              static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

bool CCEGLViewProtocol::scissorEnabled() const { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

CCRect2D CCEGLViewProtocol::scissorRect() const
{
    // Undoes the mapping of applyScissor; as its casts drop fractions of a pixel, the result can
    // differ slightly from the rectangle passed in there.
    GLfloat box[4] = {0, 0, 0, 0};
    glGetFloatv(GL_SCISSOR_BOX, box);
    return CCRect2D((box[0] - m_viewport.origin.x) / m_scaleX, (box[1] - m_viewport.origin.y) / m_scaleY, box[2] / m_scaleX,
                    box[3] / m_scaleY);
}

void CCEGLViewProtocol::setName(const char* name)
{
    // Null or empty keeps the current name; a longer one is cut to its first 50 bytes.
    if (!name || !*name) return;
    m_name.assign(name, std::min<size_t>(50, std::char_traits<char>::length(name)));
}

void CCEGLViewProtocol::onTouchesBegin(int count, const intptr_t* ids, const float* xs, const float* ys)
{
    TouchSlots& s = slots();
    CCSet* set = new CCSet();
    for (int i = 0; i < count; ++i) {
        // An id that already holds a slot is skipped, so a repeated begin neither makes a second
        // touch nor loses the first.
        if (s.slotOfId.count(ids[i])) continue;
        int slot = s.freeSlot();
        if (slot < 0) continue; // a sixth finger waits until a slot frees
        s.mask |= 1u << slot;
        CCTouch* touch = new CCTouch();
        s.touches[slot] = touch;
        touch->setTouchPoint(slot, (xs[i] - m_viewport.origin.x) / m_scaleX, (ys[i] - m_viewport.origin.y) / m_scaleY);
        s.slotOfId[ids[i]] = slot;
        set->addObject(touch);
    }
    if (set->count() > 0 && m_touchDelegate) m_touchDelegate->touchesBegan(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::onTouchesMove(int count, const intptr_t* ids, const float* xs, const float* ys)
{
    TouchSlots& s = slots();
    CCSet* set = new CCSet();
    for (int i = 0; i < count; ++i) {
        auto it = s.slotOfId.find(ids[i]);
        if (it == s.slotOfId.end()) continue;
        CCTouch* touch = s.touches[it->second];
        if (!touch) {
            set->release();
            return;
        }
        touch->setTouchPoint(it->second, (xs[i] - m_viewport.origin.x) / m_scaleX, (ys[i] - m_viewport.origin.y) / m_scaleY);
        set->addObject(touch);
    }
    if (set->count() > 0 && m_touchDelegate) m_touchDelegate->touchesMoved(set, nullptr);
    set->release();
}

namespace {

// Moves the ended touches, hands their ownership to the set and frees their slots.
CCSet* takeEndedTouches(const CCEGLViewProtocol& view, int count, const intptr_t* ids, const float* xs, const float* ys)
{
    TouchSlots& s = slots();
    CCSet* set = new CCSet();
    CCRect2D viewport = view.viewportRect();
    for (int i = 0; i < count; ++i) {
        auto it = s.slotOfId.find(ids[i]);
        if (it == s.slotOfId.end()) continue;
        int slot = it->second;
        CCTouch* touch = s.touches[slot];
        if (touch) {
            touch->setTouchPoint(slot, (xs[i] - viewport.origin.x) / view.getScaleX(), (ys[i] - viewport.origin.y) / view.getScaleY());
            // The set takes its reference before the slot's own is released, so the touch lives
            // until the caller releases the set after the delegate call.
            set->addObject(touch);
            touch->release();
        }
        s.touches[slot] = nullptr;
        s.mask &= ~(1u << slot);
        s.slotOfId.erase(it);
    }
    return set;
}

} // namespace

void CCEGLViewProtocol::onTouchesEnd(int count, const intptr_t* ids, const float* xs, const float* ys)
{
    CCSet* set = takeEndedTouches(*this, count, ids, xs, ys);
    if (m_touchDelegate) m_touchDelegate->touchesEnded(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::onTouchesCancel(int count, const intptr_t* ids, const float* xs, const float* ys)
{
    CCSet* set = takeEndedTouches(*this, count, ids, xs, ys);
    if (m_touchDelegate) m_touchDelegate->touchesCancelled(set, nullptr);
    set->release();
}

} // namespace engine
