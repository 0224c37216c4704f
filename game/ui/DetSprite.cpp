/*
 * Makes sprites from sheet frames, falling back to an error picture, and runs short effects on
 * them. The effects share one busy flag: starting one sets it, a call made meanwhile is dropped,
 * and a callback at the end of the action sequence clears it. The free functions below handle
 * integer lists without duplicates and sort sprites between a batch and its owner.
 */
#include "game/ui/DetSprite.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

using namespace engine;

DetSprite::DetSprite() = default;

DetSprite* DetSprite::create(CCSpriteFrame* frame, const char* name)
{
    if (!frame)
        return nullptr;
    auto* sprite = new DetSprite();
    if (!sprite->initFromFrame(frame)) {
        delete sprite;
        return nullptr;
    }
    if (name)
        sprite->name_ = name;
    sprite->autorelease();
    return sprite;
}

DetSprite* DetSprite::createFromFrameName(const std::string& frameName)
{
    // A frame that is found but cannot initialise a sprite also drops through to the error
    // picture.
    if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName))
        if (DetSprite* sprite = create(frame))
            return sprite;
    CCLog("ui: no sprite frame '%s' in the loaded sheets; showing error_texture.png", frameName.c_str());
    auto* sprite = new DetSprite();
    bool ok = false;
    if (CCTexture2D* fallback = CCTextureCache::instance()->loadTexture("error_texture.png")) {
        const CCSize2D size = fallback->sizeInPoints();
        ok = sprite->initFromTexture(fallback, CCRect2D(0.0f, 0.0f, size.width, size.height));
    }
    // Without the error texture an empty sprite still keeps callers going.
    if (!ok)
        sprite->init();
    sprite->autorelease();
    return sprite;
}

void DetSprite::disappear(float seconds)
{
    if (busy_)
        return;
    busy_ = true;
    // The fade and the shrink run side by side as two actions. The flag is cleared before the
    // removal, because removal with cleanup stops the sprite's actions. A sprite kept alive
    // elsewhere is left with scale and opacity at zero.
    startAction(CCFadeOut::create(seconds));
    startAction(CCSequence::create(CCScaleTo::create(seconds, 0.0f, 0.0f),
                                   CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&DetSprite::toggleBusy)),
                                   CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&DetSprite::removeSelf)),
                                   nullptr));
}

void DetSprite::pulse(float seconds, float scaleA, float scaleB)
{
    if (busy_)
        return;
    busy_ = true;
    // The last step's target is read now, before scaling starts, so the sprite returns to its
    // present scale. pulse(0.3, 1.2, 0.9) from scale 1 spends 0.1 seconds each on reaching 1.2,
    // 0.9 and 1.
    const float third = seconds / 3.0f;
    startAction(CCSequence::create(CCScaleTo::create(third, scaleA), CCScaleTo::create(third, scaleB),
                                   CCScaleTo::create(third, getScale()),
                                   CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&DetSprite::clearBusy)),
                                   nullptr));
}

void DetSprite::removeSelf()
{
    removeFromParent(true);
}

void DetSprite::toggleBusy()
{
    busy_ = !busy_;
}

void DetSprite::clearBusy()
{
    busy_ = false;
}

void clearIntList(std::vector<int>& list)
{
    list.clear();
}

void addUniqueInt(std::vector<int>& list, int value)
{
    // A linear search that keeps the order of first insertion, meant for short lists.
    if (!containsInt(list, value))
        list.push_back(value);
}

bool containsInt(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int> copyIntList(const std::vector<int>& list)
{
    return list;
}

CCSpriteBatchNode* createGuiBatch()
{
    CCTexture2D* texture = CCTextureCache::instance()->findTexture("gfx_gui.png");
    return texture ? CCSpriteBatchNode::createFromTexture(texture, 29) : nullptr;
}

void addToBatchOrOwner(CCSpriteBatchNode* batch, CCNode* owner, CCSprite* piece, int z)
{
    if (!piece)
        return;
    // In the batch, z orders the piece among the batch's children; in the owner it competes with
    // the batch itself. With neither a batch that fits nor an owner, the piece stays unattached.
    if (batch && piece->getTexture() == batch->getTexture())
        batch->addChild(piece, z);
    else if (owner)
        owner->addChild(piece, z);
}
