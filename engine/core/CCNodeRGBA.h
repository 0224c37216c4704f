// A node with colour and opacity that can cascade to its children: displayed = real x parent's
// displayed / 255 (truncated), passed on to every child that has colour when cascading is on.
#pragma once
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"

namespace engine {

class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    static CCNodeRGBA* create();
    // Opacity 255 and white, displayed and real; cascades off.
    bool init() override;

    uint8_t getOpacity() const override;
    uint8_t getDisplayedOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override;
    void setCascadeOpacityEnabled(bool enabled) override;
    CCColorRGB8 getColor() const override;
    CCColorRGB8 getDisplayedColor() const override;
    void setColor(const CCColorRGB8& color) override;
    void updateDisplayedColor(const CCColorRGB8& parentColor) override;
    bool isCascadeColorEnabled() const override;
    void setCascadeColorEnabled(bool enabled) override;
    // Ignored here; sprites and labels override.
    void setOpacityModifiesRGB(bool modifies) override;
    bool opacityModifiesRGB() const override;

protected:
    uint8_t m_displayedOpacity = 255;
    uint8_t m_realOpacity = 255;
    CCColorRGB8 m_displayedColor = kColorWhite;
    CCColorRGB8 m_realColor = kColorWhite;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;
};

} // namespace engine
