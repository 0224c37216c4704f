// main() of every test executable: the headless environment is set here, so a test binary run by hand
// behaves as under CTest (no display, software GLES 2.0, silent OpenAL).
#include "engine/audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    // No shader disk-cache thread: it writes to the home folder and races LeakSanitizer at exit.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The player's data folder of a test run is a fresh folder, never the real home's.
    char dataHome[] = "/tmp/det-test-home-XXXXXX";
    const bool ownHome = mkdtemp(dataHome) != nullptr;
    if (ownHome) setenv("XDG_DATA_HOME", dataHome, 1);
    // Nor the real home's settings of outside services.
    if (ownHome) setenv("XDG_CONFIG_HOME", dataHome, 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Close the sound device as the game does on quitting: its mixer thread, left running, can crash
    // LeakSanitizer's thread tracer at exit.
    engine::SimpleAudioEngine::end();
    if (ownHome) {
        std::error_code ec;
        std::filesystem::remove_all(dataHome, ec);
    }
    return result;
}
