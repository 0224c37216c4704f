/*
 * Lets a sprite take touches only while it is on stage and turns a held touch into a search paid
 * for in time. A derived class calls startHeldSearch, whose radial timer reports back through
 * onProgressCompleted; the timed and the free way both end in finishSearch. The wish for touches
 * is kept apart from the actual registration, so it outlasts leaving the stage.
 */
#include "game/minigames/rooms/RoomTouchSprite.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"
#include "game/minigames/rooms/RoomScene.h"

using namespace engine;

namespace {

constexpr float kRadialSpeed = 2.0f;

} // namespace

void RoomTouchSprite::registerTouch()
{
    wantsTouch_ = true;
    // Off stage only the wish is recorded; onEnter calls this again once the node is running.
    if (registered_ || !isRunning())
        return;
    registered_ = true;
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

void RoomTouchSprite::unregisterTouch()
{
    wantsTouch_ = false;
    if (!registered_)
        return;
    registered_ = false;
    CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
}

void RoomTouchSprite::onEnter()
{
    CCSprite::onEnter();
    if (wantsTouch_)
        registerTouch();
}

void RoomTouchSprite::onExit()
{
    // wantsTouch_ stays set here, so the next onEnter registers again.
    if (registered_) {
        registered_ = false;
        CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
    }
    CCSprite::onExit();
}

void RoomTouchSprite::touchEnded(CCTouch* touch, CCEvent* event)
{
    if (scene_)
        scene_->touchEnded(touch, event);
}

void RoomTouchSprite::startHeldSearch(int cost, CCTouch* touch)
{
    if (cost <= 0) {
        pendingCost_ = 0;
        finishSearch();
        return;
    }
    // While another step runs this touch starts nothing.
    if (!scene_ || scene_->getPendingTimer())
        return;
    ProgressRadial* radial = ProgressRadial::create(cost, kRadialSpeed, 0.0f);
    // Cost and scene are noted only once the radial is placed, so a refused one leaves nothing to
    // pay.
    if (radial && scene_->placeProgressRadial(radial, touch)) {
        pendingCost_ = cost;
        searchingScene_ = scene_;
        radial->start();
        radial->addListener(this);
    }
}

void RoomTouchSprite::onProgressCompleted()
{
    finishSearch();
}

void RoomTouchSprite::finishSearch()
{
    // Kept alive while the view may rebuild the row or panel under it.
    retain();
    // The pending values are copied and cleared before completeSearch, so nothing it sets is wiped
    // afterwards. A held cost of 30 then takes 30 from the clock; a free search changes no time.
    RoomScene* scene = searchingScene_ ? searchingScene_ : scene_;
    const int cost = pendingCost_;
    pendingCost_ = 0;
    searchingScene_ = nullptr;
    completeSearch();
    if (scene && cost > 0)
        scene->changeTime(-cost, true, 0.2f);
    if (scene)
        scene->cancelPendingTimer();
    release();
}
