/*
 * Keeps two values each for opacity and colour: the one set by the caller and the one displayed. A
 * setter makes both equal, then, if cascading is on, runs the matching update method with the
 * parent's contribution. That method recomputes the displayed value and hands it to the children,
 * so a change travels down the tree from the node that was set.
 */
#include "engine/core/CCNodeRGBA.h"


namespace engine {

CCNodeRGBA::CCNodeRGBA() = default;

CCNodeRGBA* CCNodeRGBA::create()
{
    CCNodeRGBA* node = new CCNodeRGBA();
    return finishCreate(node, node->init());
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
    if (m_cascadeOpacity) updateDisplayedOpacity(parentCascadeOpacity(m_parent));
}

void CCNodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Starts from the real value, not the last displayed one, so repeated updates do not compound:
    // real 200 under parent 128 gives 100 each time.
    m_displayedOpacity = cascadeChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacity) passOpacityToChildren(m_children, m_displayedOpacity);
}

bool CCNodeRGBA::isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
// Only stores the flag; displayed values stay as they are until the next set or update call.
void CCNodeRGBA::setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
CCColorRGB8 CCNodeRGBA::getColor() const { return m_realColor; }
CCColorRGB8 CCNodeRGBA::getDisplayedColor() const { return m_displayedColor; }

void CCNodeRGBA::setColor(const CCColorRGB8& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColor) updateDisplayedColor(parentCascadeColor(m_parent));
}

void CCNodeRGBA::updateDisplayedColor(const CCColorRGB8& parentColor)
{
    m_displayedColor = cascadeColor(m_realColor, parentColor);
    if (m_cascadeColor) passColorToChildren(m_children, m_displayedColor);
}

bool CCNodeRGBA::isCascadeColorEnabled() const { return m_cascadeColor; }
void CCNodeRGBA::setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
void CCNodeRGBA::setOpacityModifiesRGB(bool) {}
bool CCNodeRGBA::opacityModifiesRGB() const { return false; }

} // namespace engine
