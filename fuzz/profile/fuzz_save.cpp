// Reads arbitrary text (the save document after unscrambling) into the current profile, then writes it again.
#include "fuzz/profile/ProfileFuzzWorld.h"
#include "game/foundation/PlayerProfile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayerProfile* profile = profileFuzzWorld();
    profile->reset("Fuzz");
    profile->setCurrentCase(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    profile->parse(text);
    (void)profile->buildSaveText();
    (void)profile->countAffordableBodyParts();
    (void)profile->countPlayableCases();
    profile->updateLevel();
    return 0;
}
