// Colour and opacity of a node, real (as set) and displayed (after the parent's cascade).
#pragma once
#include <cstdint>

#include "engine/core/CCColor.h"

namespace engine {

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const CCColorRGB8& color) = 0;
    virtual CCColorRGB8 getColor() const = 0;
    virtual CCColorRGB8 getDisplayedColor() const = 0;
    virtual uint8_t getDisplayedOpacity() const = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifiesRGB(bool modifies) = 0;
    virtual bool opacityModifiesRGB() const = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual void updateDisplayedColor(const CCColorRGB8& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

} // namespace engine
