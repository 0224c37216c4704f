/*
 * Holds one count of spent stars for the whole program, unchecked.
 */
#include "game/shop/SkillStars.h"

namespace {
int spentStars = 0;
} // namespace

int getSpentStars()
{
    return spentStars;
}

void setSpentStars(int stars)
{
    spentStars = stars;
}
