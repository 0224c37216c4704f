// The popup that announces an unlocked tool, bonus case or poster. When it has closed it tells its screen and
// asks it for the next waiting unlock. Least form: an empty titled frame that closes on a tap.
#pragma once
#include "game/ui/TapClosingPopup.h"

class UnlockPopup : public TapClosingPopup {
public:
    static constexpr int kTool = 0;
    static constexpr int kBonusCase = 1;
    static constexpr int kPoster = 2;

    static UnlockPopup* create(OfficeScene* screen, int kind, int id);

    void onClosed(engine::CCNode* node) override;
    int getKind() const { return kind_; }
    int getUnlockedId() const { return id_; }

private:
    UnlockPopup(OfficeScene* screen, int kind, int id);

    int kind_;
    int id_;
};
