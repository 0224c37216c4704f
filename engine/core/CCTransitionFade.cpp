/*
 * Builds the colour layer and drives the transition through one action sequence. The init methods
 * store the colour, and onEnter puts a layer of it above both scenes. The sequence's two callbacks
 * are showIncomingOnly at the midpoint and finish at the end, which leads to the scene switch and
 * so to onExit.
 */
#include "engine/core/CCTransitionFade.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"

namespace engine {

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const CCColorRGB8& color)
{
    auto* transition = new CCTransitionFade();
    return finishCreate(transition, transition->initWithColor(duration, scene, color));
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene)
{
    return create(duration, scene, kColorBlack);
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene)
{
    return initWithColor(duration, scene, kColorBlack);
}

bool CCTransitionFade::initWithColor(float duration, CCScene* scene, const CCColorRGB8& color)
{
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha 0 makes the layer start out transparent, so the first frame still shows the outgoing
    // scene.
    m_color = CCColorRGBA8(color.r, color.g, color.b, 0);
    return true;
}

void CCTransitionFade::onEnter()
{
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_color);
    if (!layer) return;
    // The base has already entered the incoming scene and would draw it on top, so it is hidden
    // until the midpoint callback.
    m_incoming->setVisible(false);
    addChild(layer, 2, kFadeLayerTag);
    CCNode* fade = findChildByTag(kFadeLayerTag);
    // A duration of 1.0 gives 0.5 seconds for each fade.
    const float half = m_duration / 2;
    CCFiniteTimeAction* sequence = CCSequence::create(
        CCFadeIn::create(half), CCCallFunc::create(this, cc_callfunc_selector(CCTransitionScene::showIncomingOnly)),
        CCFadeOut::create(half), CCCallFunc::create(this, cc_callfunc_selector(CCTransitionScene::finish)), nullptr);
    fade->startAction(sequence);
}

void CCTransitionFade::onExit()
{
    CCTransitionScene::onExit();
    removeChildByTag(kFadeLayerTag, false);
}

} // namespace engine
