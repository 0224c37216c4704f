// The platform-independent half of the GL view: frame size (pixels) against design resolution
// (points), the resolution policies, viewport and scissor in design points, and the five touch
// slots that turn platform touches into CCTouch sets for the touch dispatcher.
// The platform view (CCEGLView) derives from it and implements presentation, readiness, keyboard
// focus and shut-down. One GL view per process; main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCGeometry.h"

namespace engine {

class EGLTouchDelegate;

enum CCResolutionPolicy : int32_t {
    kCCResolutionExactFit = 0,
    kCCResolutionNoBorder = 1,
    kCCResolutionShowAll = 2,
    kCCResolutionFixedHeight = 3,
    kCCResolutionFixedWidth = 4,
    // The initial value: none of the policies, behaves like exact fit.
    kCCResolutionUnknown = 5,
};

class CCEGLViewProtocol {
public:
    static constexpr int kMaxTouches = 5;

    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void shutDown() = 0;
    virtual bool isReady() = 0;
    // Presents the frame.
    virtual void swapBuffers() = 0;
    virtual void setKeyboardShown(bool shown) = 0;

    virtual CCSize2D frameSize() const;
    // Frame size and design size both become (width, height).
    virtual void resizeFrame(float width, float height);
    // The surface changed size (a resized or fullscreen window): the frame becomes (width, height)
    // and a design resolution set earlier is shown whole in it, keeping its aspect (show all, bars
    // on one axis), so layouts made for it stay whole and touches keep mapping to design points.
    // Without a design resolution the design size follows the frame. A size without area is ignored.
    virtual void frameSizeChanged(float width, float height);
    virtual CCSize2D visibleSize() const;
    virtual CCPoint2D visibleOrigin() const;
    // Nothing changes when width or height is 0, or while the frame has no area. Tells the
    // director the new window size.
    virtual void setDesignResolution(float width, float height, CCResolutionPolicy policy);
    virtual CCSize2D designResolution() const;
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    // glViewport / glScissor of a rectangle in design points.
    virtual void applyViewport(float x, float y, float w, float h);
    virtual void applyScissor(float x, float y, float w, float h);
    virtual bool scissorEnabled() const;
    virtual CCRect2D scissorRect() const;
    virtual void setName(const char* name);
    // Platform touches: ids are the platform's touch identities, points in surface pixels with
    // the origin at the top left.
    virtual void onTouchesBegin(int count, const intptr_t* ids, const float* xs, const float* ys);
    virtual void onTouchesMove(int count, const intptr_t* ids, const float* xs, const float* ys);
    virtual void onTouchesEnd(int count, const intptr_t* ids, const float* xs, const float* ys);
    virtual void onTouchesCancel(int count, const intptr_t* ids, const float* xs, const float* ys);

    CCRect2D viewportRect() const { return m_viewport; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    CCResolutionPolicy getPolicy() const { return m_policy; }
    EGLTouchDelegate* getTouchDelegate() const { return m_touchDelegate; }
    const std::string& getName() const { return m_name; }

protected:
    EGLTouchDelegate* m_touchDelegate = nullptr;
    CCSize2D m_frameSize;
    CCSize2D m_designSize;
    CCRect2D m_viewport;
    std::string m_name;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    CCResolutionPolicy m_policy = kCCResolutionUnknown;
};

} // namespace engine
