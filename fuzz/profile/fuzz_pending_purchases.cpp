// Reads arbitrary "i.sv" text (after unscrambling) into the current profile's pending list, grants it and
// writes it back.
#include "fuzz/profile/ProfileFuzzWorld.h"
#include "game/foundation/PlayerProfile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayerProfile* profile = profileFuzzWorld();
    profile->clearPendingPurchases();
    profile->setInt(ProfileValueSugar, 0);
    const std::string text(reinterpret_cast<const char*>(data), size);
    profile->parsePendingPurchases(text);
    profile->applyPendingPurchases();
    profile->parsePendingPurchases(text);
    profile->applyPendingPurchases();
    (void)profile->buildPendingPurchasesText();
    return 0;
}
