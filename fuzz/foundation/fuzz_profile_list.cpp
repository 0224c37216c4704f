// Feeds arbitrary bytes to the profile list reader through "profilelist.rvk" in a private folder, then writes
// the list back and reads it again (the written list must read back the same).
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string& folder = *new std::string("/tmp/fuzz_profile_list." + std::to_string(getpid()));
    static bool ready = [] {
        std::atexit([] {
            std::remove((folder + "/profilelist.rvk").c_str());
            rmdir(folder.c_str());
        });
        return makeGameDirectories(folder);
    }();
    if (!ready)
        return 0;
    setGameDocumentsPath(folder + "/");
    FILE* file = std::fopen(ProfileManager::profileListPath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ProfileManager* manager = ProfileManager::getInstance();
    manager->readProfileList();
    const std::map<int, std::string> first = manager->getProfileList();
    if (manager->writeProfileList()) {
        manager->readProfileList();
        if (manager->getProfileList() != first)
            std::abort();
    }
    return 0;
}
