// The pulsing bubble over the office's skills board with the number of skills the player can afford now.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}

class StarReminder : public engine::CCNode {
public:
    using engine::CCNode::update;

    static StarReminder* create(int count);

    // Shows the count of affordable skills; false, and nothing changed, when there is none.
    bool update();
    int getCount() const { return count_; }
    engine::CCLabelTTF* getLabel() const { return label_; }

private:
    bool initWith(int count);
    void show(int count);

    int count_ = 0;
    engine::CCSprite* bubble_ = nullptr;
    engine::CCLabelTTF* label_ = nullptr;
};
