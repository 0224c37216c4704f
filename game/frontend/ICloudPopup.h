// The iCloud transfer's message popup. Type 8 waits: it polls the bridge's status every frame and, on a result
// or after 10 s without one, replaces itself by the popup of that result (1 to 7), which a tap closes.
#pragma once
#include "game/ui/OfficePopup.h"

class ICloudPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8505;
    static constexpr int kWaiting = 8;
    static constexpr int kCannotConnect = 5;
    static constexpr int kDownloaded = 2;
    static constexpr float kTimeout = 10.0f;

    static ICloudPopup* create(OfficeScene* owner, int messageType);

    int getPopupType() override { return OfficePopupICloud; }
    // Unless the download succeeded the status goes back to idle; then the owner removes the popup.
    void close() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Type 8, every frame.
    void pollStatus(float dt);
    void update(float dt) override { pollStatus(dt); }
    virtual void onMessageShown() {}

    int getMessageType() const { return messageType; }
    float getWaitedTime() const { return waitedTime; }
    // The header and body keys of a type (empty for 0 and unknown types).
    static const char* headerKey(int type);
    static const char* bodyKey(int type);

private:
    ICloudPopup(OfficeScene* owner, int messageType);
    bool initWithType();
    void showResult(int result);

    int messageType;
    float waitedTime = 0.0f;
    bool closed = false;
};
