// The boss's question in the suspect line-up's boss sequence. Least form: two answer buttons, the right one and a
// wrong one; an answer posts "boss fight answer" with whether it was right, once.
#pragma once
#include "engine/core/CCLayer.h"

namespace engine {
class CCMenu;
class CCObject;
}

class BossDecision;

class BossFightDialogue : public engine::CCLayer {
public:
    static constexpr int kTouchPriority = -7000;

    static BossFightDialogue* create(BossDecision* decision);
    void answer(bool correct);
    BossDecision* getDecision() const { return decision; }
    engine::CCMenu* getMenu() const { return menu; }

private:
    explicit BossFightDialogue(BossDecision* decision) : decision(decision) {}
    bool init() override;
    void onRight(engine::CCObject* sender);
    void onWrong(engine::CCObject* sender);

    BossDecision* decision;
    engine::CCMenu* menu = nullptr;
    bool answered = false;
};
