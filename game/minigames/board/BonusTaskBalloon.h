// The balloon over a bonus task's candy: a closed cloud that only teases, the piece's incoming picture once an
// action has teased it, and the open balloon with the count while the detective is within the street's window.
#pragma once
#include "game/minigames/board/StreetEnemyNode.h"

class BonusTaskBalloon : public StreetEnemyBalloon {
public:
    enum State { kTeaser = 1, kActive = 2, kTeased = 3 };
    static constexpr int kTag = 2956;

    static BonusTaskBalloon* create(Task* task);
    void switchToFeverIcon() override;
    using StreetEnemyBalloon::init;
    bool init(Task* task) override;
    float contentCentreY() const override { return getContentSize().height / 2.0f; }
    float contentCentreX() const override { return getContentSize().width / 2.0f; }

    void setState(int state);
    int getState() const { return state_; }
    engine::CCSprite* getNormalIcon() const { return normalIcon_; }
    engine::CCSprite* getIncomingIcon() const { return incomingIcon_; }

private:
    void replaceIcon(engine::CCSprite*& slot, engine::CCSprite* picture);

    int state_ = 0;
    engine::CCSprite* normalIcon_ = nullptr;
    engine::CCSprite* incomingIcon_ = nullptr;
};

// An incoming task at the street's right edge: the picture of the piece its task needs.
class StreetNextIndicator : public engine::CCSprite {
public:
    static StreetNextIndicator* create(Task* task);
    using engine::CCSprite::init;
    bool init(Task* task);

    Task* task = nullptr;
    engine::CCSprite* icon = nullptr;
};
