// The small nodes of the board screen: the wooden background behind the board, the move counter, and the street's
// completed-tasks and hard-evidence counters.
#pragma once
#include <string>

#include "engine/core/CCNode.h"
#include "engine/render/CCSprite.h"

namespace engine {
class CCLabelTTF;
}

class BlackBoardBackground : public engine::CCNode {
public:
    static BlackBoardBackground* create(float height);
    using engine::CCNode::init;
    bool init(float height);
};

class BlackMoveCounter : public engine::CCSprite {
public:
    static BlackMoveCounter* create(int count);
    using engine::CCSprite::init;
    bool init(int count);
    // Shows the count (set first) with a pulse.
    void refresh();
    int count = 0;
    engine::CCLabelTTF* getLabel() const { return label_; }

private:
    engine::CCLabelTTF* label_ = nullptr;
};

class TasksCompletedCounter : public engine::CCNode {
public:
    static TasksCompletedCounter* create();
    bool init() override;
    void setCounts(int total, int done, bool burst);
    void refresh(bool burst);
    int getDone() const { return done_; }
    int getTotal() const { return total_; }
    engine::CCLabelTTF* getLabel() const { return label_; }

private:
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* cap_ = nullptr;
    engine::CCSprite* body_ = nullptr;
    int done_ = 0;
    int total_ = 0;
};

class HardEvidenceCounter : public engine::CCNode {
public:
    static HardEvidenceCounter* create(int kind, int count);
    using engine::CCNode::init;
    bool init(int kind, int count);
    // Counts down to n; animated, it pulses after the delay and plays sound 112 at the pitch when delayed.
    void setCount(int n, bool animated, float delay, float pitch);
    int getCount() const { return count_; }
    engine::CCLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getCheck() const { return check_; }

private:
    void showCount();

    int count_ = 0;
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* frame_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* check_ = nullptr;
    float pitch_ = 1.0f;
    bool delayed_ = false;
};
