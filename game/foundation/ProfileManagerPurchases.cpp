// The profile manager's side of the pending purchases: each call works on the current profile.
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"

void ProfileManager::savePendingPurchases()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->writePendingPurchases();
}

void ProfileManager::loadPendingPurchases()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->readPendingPurchases();
}

void ProfileManager::applyPendingPurchases()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->applyPendingPurchases();
}

void ProfileManager::removePendingPurchases()
{
    ::removePendingPurchases();
}
