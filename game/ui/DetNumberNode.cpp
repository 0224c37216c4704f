/*
 * Builds a row of digit sprites for a number, laying them out from x 0 and then shifting the whole
 * row left by half its length. The sprites are children of the node; the list only points to them,
 * in reading order.
 */
#include "game/ui/DetNumberNode.h"

#include <string>

#include "game/ui/DetSprite.h"

using namespace engine;

DetNumberNode* DetNumberNode::create(int value)
{
    auto* node = new DetNumberNode();
    return finishCreate(node, node->initWith(value));
}

bool DetNumberNode::initWith(int value)
{
    if (!CCNode::init())
        return false;
    // Through a wider type so the smallest int has digits too.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    float advance = 0;
    float height = 0;
    // Three digits 20 wide advance by 14 each: they start at 0, 14 and 28, and after the shift by
    // half of 42 stand at -21, -7 and 7. Zero still gives one digit.
    for (char d : digits) {
        DetSprite* sprite = DetSprite::createFromFrameName("game_flow_" + std::string(1, d) + ".png");
        sprite->setAnchorPoint(CCPoint2D(0, 0.5f));
        sprite->setPositionX(advance);
        addChild(sprite);
        digits_.push_back(sprite);
        advance += sprite->getContentSize().width * 0.7f;
        height = sprite->getContentSize().height;
    }
    for (CCSprite* sprite : digits_)
        sprite->setPositionX(sprite->getPositionX() - advance / 2);
    setContentSize(CCSize2D(advance, height));
    return true;
}
