#include "engine/core/CCNodeRGBA.h"

#include "engine/core/CCArray.h"

namespace engine {

namespace {
uint8_t scaleChannel(uint8_t real, uint8_t parent)
{
    return static_cast<uint8_t>(static_cast<double>(real) * static_cast<double>(parent) / 255.0);
}
} // namespace

CCNodeRGBA::CCNodeRGBA() = default;

CCNodeRGBA* CCNodeRGBA::create()
{
    CCNodeRGBA* node = new CCNodeRGBA();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCNodeRGBA::init()
{
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kColorWhite;
    m_cascadeColor = m_cascadeOpacity = false;
    return CCNode::init();
}

uint8_t CCNodeRGBA::getOpacity() const { return m_realOpacity; }
uint8_t CCNodeRGBA::getDisplayedOpacity() const { return m_displayedOpacity; }

void CCNodeRGBA::setOpacity(uint8_t opacity)
{
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacity) {
        uint8_t parentOpacity = 255;
        CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(m_parent);
        if (parent && parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity();
        updateDisplayedOpacity(parentOpacity);
    }
}

void CCNodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_displayedOpacity = scaleChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity && m_children) {
        for (uint32_t i = 0; i < m_children->count(); ++i)
            if (CCRGBAProtocol* child = dynamic_cast<CCRGBAProtocol*>(m_children->objectAtIndex(i)))
                child->updateDisplayedOpacity(m_displayedOpacity);
    }
}

bool CCNodeRGBA::isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
void CCNodeRGBA::setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
CCColorRGB8 CCNodeRGBA::getColor() const { return m_realColor; }
CCColorRGB8 CCNodeRGBA::getDisplayedColor() const { return m_displayedColor; }

void CCNodeRGBA::setColor(const CCColorRGB8& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColor) {
        CCColorRGB8 parentColor = kColorWhite;
        CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(m_parent);
        if (parent && parent->isCascadeColorEnabled()) parentColor = parent->getDisplayedColor();
        updateDisplayedColor(parentColor);
    }
}

void CCNodeRGBA::updateDisplayedColor(const CCColorRGB8& parentColor)
{
    m_displayedColor = CCColorRGB8(scaleChannel(m_realColor.r, parentColor.r), scaleChannel(m_realColor.g, parentColor.g),
                                   scaleChannel(m_realColor.b, parentColor.b));
    if (m_cascadeColor && m_children) {
        for (uint32_t i = 0; i < m_children->count(); ++i)
            if (CCRGBAProtocol* child = dynamic_cast<CCRGBAProtocol*>(m_children->objectAtIndex(i)))
                child->updateDisplayedColor(m_displayedColor);
    }
}

bool CCNodeRGBA::isCascadeColorEnabled() const { return m_cascadeColor; }
void CCNodeRGBA::setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
void CCNodeRGBA::setOpacityModifiesRGB(bool) {}
bool CCNodeRGBA::opacityModifiesRGB() const { return false; }

} // namespace engine
