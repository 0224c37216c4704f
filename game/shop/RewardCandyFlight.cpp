/*
 * Builds a node holding the candy sprite and runs its turn and its move side by side, with a
 * particle trail following the same path as a separate child of the parent. Both moves share one
 * duration and easing, which keeps the sparks on the candy. The move's end calls onArrived().
 */
#include "game/shop/RewardCandyFlight.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/ui/TopBar.h"

using namespace engine;

RewardCandyFlight* RewardCandyFlight::fly(CCNode* parent, int z, const char* frameName, const CCPoint2D& worldFrom,
                                          float scale, float rotation)
{
    if (!parent)
        return nullptr;
    CCSprite* candy = CCSprite::createFromFrameName(frameName);
    if (!candy)
        return nullptr;
    auto* flight = new RewardCandyFlight();
    if (!finishCreate(flight, flight->init()))
        return nullptr;
    // Both end points are converted to the parent's space, since the flight and the trail are its
    // children and move in its coordinates.
    const CCPoint2D from = parent->worldToLocal(worldFrom);
    const CCPoint2D to = parent->worldToLocal(TopBar::getCandyPosition());
    flight->addChild(candy);
    flight->setPosition(from);
    flight->setScale(scale);
    flight->setRotation(rotation);
    parent->addChild(flight, z);
    flight->startAction(CCEaseExponentialIn::create(CCRotateBy::create(kFlightTime, 360.0f)));
    flight->startAction(CCSequence::createFromPair(
        CCEaseBackIn::create(CCMoveTo::create(kFlightTime, to)),
        CCCallFunc::create(flight, static_cast<CCCallFuncCallback>(&RewardCandyFlight::onArrived))));
    if (CCParticleSystemQuad* trail = CCParticleSystemQuad::create("Particles/tray_particle.plist")) {
        trail->setPosition(from);
        trail->setAutoRemoveOnFinish(true);
        parent->addChild(trail, kTrailZ);
        // On arrival the trail just stops emitting; sparks already in the air live out their time,
        // and then the auto-remove flag set above takes the node away.
        trail->startAction(CCSequence::createFromPair(
            CCEaseBackIn::create(CCMoveTo::create(kFlightTime, to)),
            CCCallFunc::create(trail, static_cast<CCCallFuncCallback>(&CCParticleSystem::stopEmitting))));
    }
    return flight;
}

void RewardCandyFlight::onArrived()
{
    TopBar::bumpCounter(true, TopBarCandy, true);
    // Removal may drop the last reference to this node, so it comes last.
    removeFromParent(true);
}
