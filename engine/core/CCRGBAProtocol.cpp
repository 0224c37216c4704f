/*
 * Works out how much of a parent's colour and opacity reaches a node. The parent functions fetch
 * the incoming value, the cascade functions scale the node's own value by it, and the pass
 * functions push the displayed result one level down.
 */
#include "engine/core/CCRGBAProtocol.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCNode.h"

namespace engine {

uint8_t parentCascadeOpacity(CCNode* parent)
{
    // A null parent also ends up here as a null cast and yields the neutral 255, so a root needs
    // no special case.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

CCColorRGB8 parentCascadeColor(CCNode* parent)
{
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : kColorWhite;
}

uint8_t cascadeChannel(uint8_t real, uint8_t parent)
{
    // Real 200 under parent 100 gives 78.43, stored as 78; a parent of 255 leaves the value
    // unchanged.
    return static_cast<uint8_t>(static_cast<double>(real) * static_cast<double>(parent) / 255.0);
}

CCColorRGB8 cascadeColor(const CCColorRGB8& real, const CCColorRGB8& parent)
{
    return CCColorRGB8(cascadeChannel(real.r, parent.r), cascadeChannel(real.g, parent.g),
                       cascadeChannel(real.b, parent.b));
}

void passOpacityToChildren(CCArray* children, uint8_t opacity)
{
    if (!children) return;
    for (uint32_t i = 0; i < children->count(); ++i)
        if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i)))
            child->updateDisplayedOpacity(opacity);
}

void passColorToChildren(CCArray* children, const CCColorRGB8& color)
{
    if (!children) return;
    for (uint32_t i = 0; i < children->count(); ++i)
        if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i)))
            child->updateDisplayedColor(color);
}

} // namespace engine
