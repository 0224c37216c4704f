/*
 * Builds a button face from a label and three plate pieces, all placed around the node's origin,
 * and tests touches against that same centred rectangle. The label comes first because its width
 * sets the plate's.
 */
#include "game/ui/TextButton.h"

#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/DetSprite.h"

using namespace engine;

TextButton* TextButton::create(const char* key, int fontSize, const CCColorRGB8& color)
{
    auto* button = new TextButton();
    return finishCreate(button, button->initWith(key, fontSize, color));
}

bool TextButton::initWith(const char* key, int fontSize, const CCColorRGB8& color)
{
    if (!CCNode::init())
        return false;
    left_ = DetSprite::createFromFrameName("top_bar_side.png");
    left_->setFlipX(true);
    middle_ = DetSprite::createFromFrameName("top_bar_middle.png");
    right_ = DetSprite::createFromFrameName("top_bar_side.png");
    addChild(left_, -1);
    addChild(middle_, -1);
    addChild(right_, -1);
    label_ = DetLocalizedLabelTTF::createCentered(key ? key : "", getRegularFontName(), static_cast<float>(fontSize));
    float labelWidth = 0;
    if (label_) {
        label_->setColor(color);
        addChild(label_);
        labelWidth = label_->getContentSize().width;
    }
    // A text 100 wide gives a middle of 110, so a 20 wide piece is scaled by 5.5. Sides 15 wide
    // then stand at -62.5 and 62.5, and the content width is 140.
    const float m = labelWidth * 1.1f;
    const float middleWidth = middle_->getContentSize().width;
    middle_->setScaleX(middleWidth > 0 ? m / middleWidth : 0.0f);
    const float side = left_->getContentSize().width;
    left_->setPositionX(-m / 2 - side / 2);
    right_->setPositionX(m / 2 + side / 2);
    setContentSize(CCSize2D(m + 2 * side, left_->getContentSize().height));
    return true;
}

bool TextButton::containsTouch(CCTouch* touch)
{
    if (!touch)
        return false;
    // The pieces surround the origin, so the test runs from minus half to plus half of the size.
    const CCPoint2D p = touchToLocal(touch);
    const CCSize2D s = getContentSize();
    return p.x >= -s.width / 2 && p.x <= s.width / 2 && p.y >= -s.height / 2 && p.y <= s.height / 2;
}
