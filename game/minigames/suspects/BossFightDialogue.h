// One question of the boss fight at the end of the boss case's line-up: the question in a speech bubble beside an
// empty portrait frame, over three answers (character portraits for decision 1, framed pictures otherwise). A tap
// on an answer posts "boss fight answer" with whether it was the right one, once; the dialogue takes every touch
// while it waits.
#pragma once
#include "engine/core/CCGeometry.h"
#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCSprite;
}

class BossDecision;
class DetLocalizedLabelTTF;
class GameCharacter;

class BossFightDialogue : public DetLocalizedLayer {
public:
    static constexpr int kTouchPriority = -10001;
    static constexpr float kFrameWidth = 882.0f;
    static constexpr float kFrameHeight = 268.0f;

    static BossFightDialogue* create(BossDecision* decision);
    // Builds again from the same decision (also on a language change).
    void rebuild();
    void relocalize() override { rebuild(); }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The answer n (1 to 3) was tapped: touches end and the event says whether it was right.
    void answer(int n);

    BossDecision* getDecision() const { return decision; }
    engine::CCNode* getAnswer(int n) const { return n >= 1 && n <= 3 ? answers[n - 1] : nullptr; }
    bool isAnswered() const { return answered; }

private:
    explicit BossFightDialogue(BossDecision* decision) : decision(decision) {}
    using DetLocalizedLayer::init;
    bool initWithDecision();
    void buildFrame();
    void buildBubble();
    void buildAnswers();

    BossDecision* decision;
    float innerWidth = 0.0f;
    float innerHeight = 0.0f;
    GameCharacter* portraitFrame = nullptr;
    DetLocalizedLabelTTF* questionLabel = nullptr;
    engine::CCSprite* bubbleTail = nullptr;
    engine::CCNode* answers[3] = {nullptr, nullptr, nullptr};
    bool answered = false;
};
