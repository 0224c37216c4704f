// The small modal frame that tells what a store request is doing: connecting (a spinner that gives up after
// 30 s), failed, succeeded, and the two fixed messages (the social reward, the request to rate the game).
// The platform bridge keeps the frame of the running request and switches its state when the store answers.
#pragma once
#include "game/ui/OfficePopup.h"

#include <string>

namespace engine {
class CCMenu;
class CCNode;
class CCObject;
}

enum InAppFrameState {
    InAppFrameConnecting = 0,
    InAppFrameError = 1,
    InAppFrameSuccess = 2,
    InAppFrameSocialReward = 3,
    InAppFrameRateGame = 5,
};

class InAppFrame : public StandardOfficePopup {
public:
    static constexpr int kContentTag = 433;
    static constexpr int kPopupTouchPriority = -8500;
    static constexpr int kButtonsTouchPriority = -9001;
    static constexpr float kTimeoutSeconds = 30.0f;

    static InAppFrame* create(OfficeScene* owner, int state, const std::string& iconName);
    ~InAppFrame() override;

    int getPopupType() override { return OfficePopupInAppFrame; }
    // Cancels a pending time-out, rebuilds the content for the state; the connecting state gives up after 30 s.
    void setState(int state, const std::string& iconName, const std::string& text);
    bool isSuccess() const { return state_ == InAppFrameSuccess; }
    int getState() const { return state_; }
    const std::string& getText() const { return text_; }
    const std::string& getIconName() const { return iconName_; }
    engine::CCNode* getTapLabel() const { return tapLabel_; }
    engine::CCMenu* getButtons() const { return buttons_; }

    // Message states close on a tap; the connecting state lets the touch through; the rate frame claims it.
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The frame leaves only by a tap or by its buttons.
    void close() override {}
    void onBack() override {}
    void onClosed(engine::CCNode* node) override;

    void onRateClose(engine::CCObject* sender);
    void onRate(engine::CCObject* sender);

private:
    explicit InAppFrame(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool initFrame(int state, const std::string& iconName);
    void rebuild();
    void timeOut(float dt);
    void leave();

    int state_ = InAppFrameConnecting;
    std::string iconName_;
    std::string text_;
    engine::CCNode* tapLabel_ = nullptr;
    engine::CCMenu* buttons_ = nullptr;
    bool leaving_ = false;
};
