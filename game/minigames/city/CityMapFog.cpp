/*
 * Builds a badge from a background picture with a number over it and switches it between an active
 * and an off look.
 */
#include "game/minigames/city/CityMapFog.h"

#include <string>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"

using namespace engine;

CityMapFog* CityMapFog::create(int count)
{
    auto* fog = new CityMapFog();
    if (fog->initWithCount(count)) {
        fog->autorelease();
        return fog;
    }
    fog->release();
    return nullptr;
}

bool CityMapFog::initWithCount(int count)
{
    if (!CCNode::init())
        return false;
    count_ = count;
    sprite_ = CCSprite::createFromFrameName("map_footprint_bg.png");
    // An empty sprite replaces a missing frame, so setActive can use sprite_ without a null check.
    if (!sprite_)
        sprite_ = CCSprite::create();
    sprite_->setAnchorPoint(CCPoint2D(0, 0));
    sprite_->setPosition(CCPoint2D(0, 0));
    addChild(sprite_);
    const CCSize2D size = sprite_->getContentSize();
    label_ = CCLabelTTF::create(std::to_string(count).c_str(), "HelveticaNeue", 18);
    if (label_) {
        label_->setColor(CCColorRGB8(73, 71, 71));
        label_->setAnchorPoint(CCPoint2D(1.0f, 0.5f));
        // The anchor is the right edge, so longer numbers grow to the left; on an 80 by 40 picture
        // it sits at (30, 18.8).
        label_->setPosition(CCPoint2D(0.375f * size.width, 0.47f * size.height));
        addChild(label_);
    }
    setContentSize(size);
    return true;
}

void CityMapFog::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (label_)
        label_->setVisible(active);
    if (CCSpriteFrame* frame =
            CCSpriteFrameCache::instance()->getFrame(active ? "map_footprint_bg.png" : "map_footprint_bg_off.png"))
        sprite_->setDisplayFrame(frame);
}
