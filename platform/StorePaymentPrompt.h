// The store's payment sheet of this host, drawn over the running scene when the settings ask the player
// ("store.outcome = prompt"): the product's title and price with Pay, Cancel and Fail. It swallows every other
// touch; a choice removes it and answers the store.
#pragma once
#include "engine/core/CCLayer.h"
#include "host/store/Store.h"

#include <functional>

class StorePaymentPrompt : public engine::CCLayerColor {
public:
    static constexpr int kZOrder = 100001;
    static constexpr int kTag = 100127;
    static constexpr int kTouchPriority = -100001;
    static constexpr int kButtonsTouchPriority = -100002;

    using Answer = std::function<void(host::store::PaymentOutcome)>;
    // Shows the sheet; without a running scene the payment fails at once.
    static void show(const host::store::Product& product, const std::string& currency, Answer answer);
    // Makes this sheet the store's way to ask.
    static void install();

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void choose(host::store::PaymentOutcome outcome);

private:
    explicit StorePaymentPrompt(Answer answer) : answer_(std::move(answer)) {}
    void onPay(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);
    void onFail(engine::CCObject* sender);

    Answer answer_;
};
