/*
 * Changes and queries a block's state: the fog flag, with the event that lifting it can post, and
 * two id lists searched from the front.
 */
#include "game/minigames/city/CityBlock.h"

#include <algorithm>

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

void CityBlock::setRevealed(bool value, bool announce)
{
    // Tests the old flag, so it must come before the assignment: a block already revealed posts
    // nothing.
    if (value && !revealed && iconId && announce)
        MinigameEventBus::post(new MinigameEventCityIconDiscovered(
            new MinigameEventCityIconDiscovered::Payload(nullptr, *iconId, getIndex())));
    revealed = value;
}

void CityBlock::setHintMatch(int index, bool present)
{
    // An index is added only when absent, so one erase is enough to remove it.
    auto it = std::find(hintMatches.begin(), hintMatches.end(), index);
    if (present && it == hintMatches.end())
        hintMatches.push_back(index);
    else if (!present && it != hintMatches.end())
        hintMatches.erase(it);
}

bool CityBlock::matchesHint(int index) const
{
    return std::find(hintMatches.begin(), hintMatches.end(), index) != hintMatches.end();
}

bool CityBlock::hasTerrain(int id) const
{
    return std::find(terrainIds.begin(), terrainIds.end(), id) != terrainIds.end();
}
