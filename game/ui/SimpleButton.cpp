/*
 * Tests touches in the node's own space against a box centred on the origin: a button 100 wide
 * takes x from -50 to 50.
 */
#include "game/ui/SimpleButton.h"

using namespace engine;

bool SimpleButton::init()
{
    CCNode::init();
    return true;
}

void SimpleButton::setVisible(bool visible)
{
    CCNode::setVisible(visible);
}

bool SimpleButton::containsTouch(CCTouch* touch)
{
    if (!enabled || !touch)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    const CCSize2D s = getContentSize();
    return p.x >= -s.width / 2 && p.x <= s.width / 2 && p.y >= -s.height / 2 && p.y <= s.height / 2;
}
