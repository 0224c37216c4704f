/*
 * Measures the label and the scaled icon first, then places both around the origin, so the result
 * can be positioned by its centre.
 */
#include "game/ui/PriceTag.h"

#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/ui/RVKLabelTTF.h"

#include <string>

using namespace engine;

CCNode* PriceTag::create(int price, const char* iconFrame, float fontSize, float iconScale)
{
    RVKLabelTTF* label = RVKLabelTTF::createCentered(std::to_string(price).c_str(), getRegularFontName(), fontSize);
    CCNode* pair = CCNode::create();
    if (!label || !pair)
        return nullptr;
    label->setColor(CCColorRGB8{95, 86, 71});
    CCSprite* icon = CCSprite::createFromFrameName(iconFrame);
    const float labelWidth = label->getContentSize().width;
    const float iconWidth = icon ? icon->getContentSize().width * iconScale : 0.0f;
    const float width = icon ? labelWidth + kGap + iconWidth : labelWidth;
    // With a label 40 wide and an icon 20 wide the pair is 65 wide: the label's centre is at
    // -12.5, the icon's at 22.5, and 5 points stay free between them.
    label->setPosition(CCPoint2D(labelWidth / 2 - width / 2, 0));
    pair->addChild(label);
    if (icon) {
        icon->setScale(iconScale);
        icon->setPosition(CCPoint2D(width / 2 - iconWidth / 2, 0));
        pair->addChild(icon);
    }
    return pair;
}
