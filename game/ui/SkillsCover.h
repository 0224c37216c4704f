// The book cover the minigame's tab bar slides over its tables while it turns a page or keeps them shut: a
// nine-piece frame stretched to the asked size, a badge in its middle and a clasp on its right edge.
#pragma once
#include "engine/core/CCNode.h"

class SkillsCover : public engine::CCNode {
public:
    static constexpr int kDecorationZ = 2;

    static SkillsCover* create(float width, float height);

private:
    SkillsCover() = default;
    using engine::CCNode::init;
    bool init(float width, float height);
};
