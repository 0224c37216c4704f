/*
 * Keeps the progress of one achievement against its target and picks its trophy picture.
 * AchievementManager feeds the progress and reports a gain when a step returns true.
 */
#include "game/shop/AchievementDefinition.h"

AchievementDefinition::AchievementDefinition(int id_, const std::string& nameKey_, const std::string& descriptionKey_,
                                             int tier_, int eventType_, int target_, int eventParameter_, int reward_,
                                             bool secret_, int requiredLevel_, const std::string& gameCenterId_,
                                             bool recountOnUnlock_, int order_)
    : order(order_), recountOnUnlock(recountOnUnlock_), id(id_), nameKey(nameKey_), descriptionKey(descriptionKey_),
      tier(tier_), gameCenterId(gameCenterId_), reward(reward_), target(target_), secret(secret_),
      requiredLevel(requiredLevel_), eventParameter(eventParameter_), eventType(eventType_)
{
}

bool AchievementDefinition::addProgress(int n)
{
    // Progress is widened so that a huge step (a finished case adds about 2^30) cannot overflow.
    long long next = static_cast<long long>(progress) + n;
    // With progress 2147483640, a step of 1073741823 gives 3221225463, which is stored as
    // 2147483647.
    if (next > 0x7fffffff)
        next = 0x7fffffff;
    if (next < -0x7fffffffLL - 1)
        next = -0x7fffffffLL - 1;
    progress = static_cast<int>(next);
    // True for every step that ends at or past the target, not just the first, so callers must
    // leave out completed achievements.
    return progress >= target;
}

bool AchievementDefinition::setProgress(int n)
{
    progress = n;
    return n >= target;
}

bool AchievementDefinition::isCompleted() const
{
    // Without this case, a target of 0 would count as complete at progress 0, before anything
    // happened.
    if (target == 0)
        return progress > 0;
    return progress >= target;
}

std::string AchievementDefinition::getTrophyImage() const
{
    switch (tier) {
    case 0: return "achiev_trophy_01.png";
    case 1: return "achiev_trophy_02.png";
    case 2: return "achiev_trophy_03.png";
    // Callers must test for the empty name before they ask for a sprite.
    default: return "";
    }
}
