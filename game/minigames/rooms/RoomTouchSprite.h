// What the furniture pieces and the item cells share: a sprite that takes touches while it is on stage and
// runs a held search on the scene's step timer, paying for it from the clock when the timer completes.
#pragma once
#include "engine/core/CCTouchDelegate.h"
#include "engine/render/CCSprite.h"
#include "game/ui/ProgressRadial.h"

class RoomScene;

class RoomTouchSprite : public engine::CCSprite, public engine::CCTouchDelegate, public IProgressBarListener {
public:
    // Touches are taken while the node is on stage (the dispatcher keeps it alive while it is registered).
    void registerTouch();
    void unregisterTouch();
    void onEnter() override;
    void onExit() override;
    // Only the finger that holds the search lets it go.
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onProgressCompleted() override;

protected:
    explicit RoomTouchSprite(int touchPriority) : touchPriority_(touchPriority) {}
    // Starts the held search of the cost at the touch, unless another step runs.
    void startHeldSearch(int cost, engine::CCTouch* touch);
    // The search itself, once held long enough (or at once when it is free).
    virtual void completeSearch() = 0;
    // Runs the search, then pays what it cost and lets the timer go.
    void finishSearch();

    RoomScene* scene_ = nullptr;

private:
    int touchPriority_;
    int pendingCost_ = 0;
    RoomScene* searchingScene_ = nullptr;
    bool registered_ = false;
    bool wantsTouch_ = false;
};
