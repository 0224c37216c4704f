// A layer whose children are dragged with one finger and zoomed with two (around the fingers' centre), within
// its scale limits. It takes no action on taps and sets no pan limits; the city map does both.
// Main thread only.
#pragma once
#include "engine/core/CCGeometry.h"
#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCArray;
class CCSet;
class CCEvent;
} // namespace engine

class CCLayerPanZoom : public DetLocalizedLayer {
public:
    ~CCLayerPanZoom() override;

    bool init() override;
    // Raised to the minimum scale, then lowered to the maximum (the maximum wins when they cross).
    void setScale(float scale) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void touchesBegan(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesMoved(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesEnded(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesCancelled(engine::CCSet* touches, engine::CCEvent* event) override;

    // The layer itself sets no limit on its position.
    void setPosition(const engine::CCPoint2D& position) override;
    void setMaxScale(float value);
    void setMinScale(float value);
    float getMaxScale() const { return maxScale_; }
    float getMinScale() const { return minScale_; }

    virtual float getClickTravelLimit() const { return clickTravelLimit_; }
    virtual void setClickTravelLimit(float value) { clickTravelLimit_ = value; }
    virtual engine::CCArray* getTouches() const { return touches_; }
    virtual void setTouches(engine::CCArray* touches);
    virtual float getTouchTravel() const { return touchTravel_; }
    virtual void setTouchTravel(float value) { touchTravel_ = value; }
    // Stored for callers; the layer's behaviour reads none of them.
    virtual float getMaxTouchDistanceToClick() const { return speedAndEdge_[0]; }
    virtual void setMaxTouchDistanceToClick(float value) { speedAndEdge_[0] = value; }
    virtual float getMaxSpeed() const { return speedAndEdge_[1]; }
    virtual void setMaxSpeed(float value) { speedAndEdge_[1] = value; }
    virtual float getTopFrameMargin() const { return speedAndEdge_[2]; }
    virtual void setTopFrameMargin(float value) { speedAndEdge_[2] = value; }
    virtual float getBottomFrameMargin() const { return speedAndEdge_[3]; }
    virtual void setBottomFrameMargin(float value) { speedAndEdge_[3] = value; }
    virtual float getLeftFrameMargin() const { return speedAndEdge_[4]; }
    virtual void setLeftFrameMargin(float value) { speedAndEdge_[4] = value; }
    virtual float getRightFrameMargin() const { return speedAndEdge_[5]; }
    virtual void setRightFrameMargin(float value) { speedAndEdge_[5] = value; }
    virtual float getRubberEffectRecoveryTime() const { return recoveryDuration_; }
    virtual void setRubberEffectRecoveryTime(float value) { recoveryDuration_ = value; }

protected:
    float maxScale_ = 1.0f;
    float minScale_ = 1.0f;

private:
    void pinch(engine::CCPoint2D a, engine::CCPoint2D b);
    void removeTouches(engine::CCSet* touches);

    engine::CCArray* touches_ = nullptr;
    float clickTravelLimit_ = 315.0f;
    float touchTravel_ = 0.0f;
    engine::CCPoint2D previousPinch_[2];
    float recoveryDuration_ = 0.2f;
    float speedAndEdge_[6] = {100.0f, 1000.0f, 100.0f, 100.0f, 100.0f, 100.0f};
};
