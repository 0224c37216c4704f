// The popup that announces an unlocked tool, bonus case or poster. A tap inside its frame closes it; it tells
// its screen and asks it for the next waiting unlock. An id naming nothing makes no popup.
#pragma once
#include "game/ui/OfficePopup.h"

class UnlockPopup : public StandardOfficePopup {
public:
    static constexpr int kTool = 0;
    static constexpr int kBonusCase = 1;
    static constexpr int kPoster = 2;
    static constexpr int kTouchPriority = -8500;
    static constexpr int kTapSound = 63;
    static constexpr float kWidth = 448.0f;
    static constexpr float kHeight = 350.0f;
    static constexpr float kBonusCaseHeight = 400.0f;
    static constexpr float kPosterIconSide = 80.0f;

    // Null (logged) for an unknown kind, or an id that names no ability, case or office item.
    static UnlockPopup* create(OfficeScene* screen, int kind, int id);
    // The frame size of every popup built from now on: 448 x 350, 448 x 400 once a bonus case was announced.
    static engine::CCSize2D frameSize();
    // Tests: back to 448 x 350.
    static void resetFrameSize();

    int getPopupType() override { return OfficePopupUnlock; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The owner told, then asked for the next unlock; once, and without a close animation.
    void close() override;
    void onClosed(engine::CCNode*) override { close(); }
    int getKind() const { return kind_; }
    int getUnlockedId() const { return id_; }
    bool isClosing() const { return closing_; }
    // The tool's or poster's icon; null for a bonus case.
    engine::CCNode* getIcon() const { return icon_; }

private:
    UnlockPopup(OfficeScene* screen, int kind, int id);
    bool build();
    void buildTool();
    void buildBonusCase();
    void buildPoster();

    int kind_;
    int id_;
    bool closing_ = false;
    engine::CCNode* icon_ = nullptr;
};
