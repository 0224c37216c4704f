// A standard popup with an empty titled frame that claims every touch and closes on a tap, telling its owner
// once. The least form of the popups whose content comes later.
#pragma once
#include "game/ui/OfficePopup.h"

class TapClosingPopup : public StandardOfficePopup {
public:
    TapClosingPopup(OfficeScene* owner, int popupType);

    int getPopupType() override { return popupType_; }
    // The frame (centred, 480 x 320 by default) and the touch handling.
    bool initPopup(const char* titleKey, float width = 480.0f, float height = 320.0f);
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Closes once; later calls do nothing.
    void close() override;
    bool isClosing() const { return closing_; }

private:
    int popupType_;
    bool closing_ = false;
};
