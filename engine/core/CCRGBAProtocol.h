// Colour and opacity of a node, real (as set) and displayed (after the parent's cascade).
#pragma once
#include <cstdint>

#include "engine/core/CCColor.h"

namespace engine {

class CCArray;
class CCNode;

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

// The cascade rules shared by the nodes with colour.
// What a node takes from its parent: the parent's displayed value when the parent has colour and
// cascades it, else full opacity / white.
uint8_t parentCascadeOpacity(CCNode* parent);
CCColorRGB8 parentCascadeColor(CCNode* parent);
// Displayed = real x parent's displayed / 255, truncated.
uint8_t cascadeChannel(uint8_t real, uint8_t parent);
CCColorRGB8 cascadeColor(const CCColorRGB8& real, const CCColorRGB8& parent);
// Hands a displayed value on to every child that has colour.
void passOpacityToChildren(CCArray* children, uint8_t opacity);
void passColorToChildren(CCArray* children, const CCColorRGB8& color);

} // namespace engine
