/*
 * Tests first whether a replay costs anything, so a null case returns 0 before its price is read.
 */
#include "game/caseflow/CaseReplayPrice.h"

#include <algorithm>

#include "game/foundation/Case.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"

bool isReplayCharged(const Case* c)
{
    return c && c->finished && isCaseSixSolved() && c->isSolvedBelowMaxStars();
}

int replayPriceOf(const Case* c)
{
    if (!isReplayCharged(c)) return 0;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    float discount = profile ? profile->redoDiscount : 0.0f;
    float price = static_cast<float>(c->replayPrice);
    // With a price of 200 and a discount of 25 this gives 200 - 50 = 150; the cast drops any
    // fraction.
    int lowered = static_cast<int>(price + discount * price / -100.0f);
    // A discount above 100 % would make a replay pay the player.
    return std::clamp(lowered, 0, std::max(c->replayPrice, 0));
}
