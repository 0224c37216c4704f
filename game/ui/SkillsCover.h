// The book cover the minigame's tab bar slides over its tables while it turns a page or keeps them shut.
// Least form: a node of the asked size; its drawing comes with the skills screens.
#pragma once
#include "engine/core/CCNode.h"

class SkillsCover : public engine::CCNode {
public:
    static SkillsCover* create(float width, float height);

private:
    SkillsCover() = default;
    using engine::CCNode::init;
    bool init(float width, float height);
};
