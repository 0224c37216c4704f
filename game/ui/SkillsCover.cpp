#include "game/ui/SkillsCover.h"

using namespace engine;

SkillsCover* SkillsCover::create(float width, float height)
{
    auto* cover = new SkillsCover();
    return finishCreate(cover, cover->init(width, height));
}

bool SkillsCover::init(float width, float height)
{
    if (!CCNode::init())
        return false;
    setContentSize(CCSize2D(width, height));
    return true;
}
