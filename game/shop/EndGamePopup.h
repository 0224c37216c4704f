// Congratulates the player for finishing the story: a picture, a thank-you line and two paragraphs, with
// confetti bursting at random places twice a second from its opening until a tap closes it.
#pragma once
#include "engine/core/CCGeometry.h"
#include "game/ui/OfficePopup.h"

class EndGamePopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -9501;
    static constexpr int kOpenedSound = 26;
    static constexpr float kConfettiPeriod = 0.5f;
    static constexpr int kConfettiZ = 10;

    static EndGamePopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupEndGame; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The owner told, once.
    void close() override;
    // Sound 26 and the confetti.
    void onOpened(engine::CCNode* node) override;
    // One burst at a random point of the window.
    void burstConfetti();

    const engine::CCPoint2D& getLastConfettiPoint() const { return lastConfettiPoint_; }
    int getBursts() const { return bursts_; }

private:
    explicit EndGamePopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool init() override;

    engine::CCPoint2D lastConfettiPoint_;
    int bursts_ = 0;
    bool closed_ = false;
};
