// Feeds arbitrary bytes to the settings reader through a file in a private folder.
#include "game/foundation/GameResources.h"
#include "game/foundation/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept for the whole run (never freed) so the exit handler can still read it.
    static const std::string& folder = *new std::string("/tmp/fuzz_settings." + std::to_string(getpid()));
    static bool ready = [] {
        std::atexit([] {
            std::remove((folder + "/settings.rvk").c_str());
            std::remove((folder + "/settings.rvk.tmp").c_str());
            rmdir(folder.c_str());
        });
        return makeGameDirectories(folder);
    }();
    if (!ready)
        return 0;
    setGameDocumentsPath(folder);
    FILE* file = std::fopen(Settings::filePath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Settings::destroyForTests();
    Settings::create();
    Settings::getInstance()->load();
    (void)Settings::getInstance()->getLanguage();
    return 0;
}
