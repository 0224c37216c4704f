/*
 * Shows an integer on a plate picture, with refresh bringing both plate and text in line with the
 * value. init creates the first plate and a placeholder label, then lets refresh choose the real
 * ones. The value is a plain public field, so a change shows only once refresh is called.
 */
#include "game/ui/Counter.h"

#include <cstdio>

#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/FontNames.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

Counter* Counter::create(int value)
{
    auto* counter = new Counter();
    return finishCreate(counter, counter->init(value));
}

bool Counter::init(int startValue)
{
    if (!CCNodeRGBA::init())
        return false;
    value = startValue;
    background_ = DetSprite::createFromFrameName("th_counter_bg_01.png");
    background_->setAnchorPoint(CCPoint2D(0, 0));
    background_->setPosition(CCPoint2D(0, 0));
    addChild(background_);
    label_ = RVKLabelTTF::createCentered("0", getRegularFontName(), 20);
    if (label_) {
        label_->setColor(CCColorRGB8{67, 54, 51});
        const CCSize2D plate = background_->getContentSize();
        label_->setPosition(CCPoint2D(plate.width / 2, plate.height / 2));
        addChild(label_);
    }
    refresh();
    // Measured after refresh, so a start value of 42 gives the size of the two-digit plate.
    setContentSize(background_->getContentSize());
    return true;
}

void Counter::refresh()
{
    // 7 takes plate 01, 42 plate 02 and 100 or more plate 03; a negative value takes 01. If the
    // sheets lack the frame, the current plate stays.
    const char* plate = value >= 100 ? "th_counter_bg_03.png" : value >= 10 ? "th_counter_bg_02.png" : "th_counter_bg_01.png";
    if (background_)
        if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(plate))
            background_->setDisplayFrame(frame);
    if (label_) {
        // The longest int, -2147483648, needs 11 characters and the terminator, so 16 are enough.
        char text[16];
        std::snprintf(text, sizeof text, "%i", value);
        label_->setString(text);
    }
}

void Counter::setLabelColor(const CCColorRGB8& color)
{
    if (label_)
        label_->setColor(color);
}

void Counter::setOpacity(uint8_t opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    if (background_)
        background_->setOpacity(opacity);
    if (label_)
        label_->setOpacity(opacity);
}
