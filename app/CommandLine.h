// The program's command line: what to load, where to keep data, how big a window, and the
// switches that drive it from tests (headless, fixed frames, scripted input, screenshots).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    std::string contentDir;  // bundle root; empty: the installed content/
    std::string dataDir;     // saves, settings, defaults; empty: $XDG_DATA_HOME/detective
    std::string platformConfig;  // service hosts and keys; empty: $XDG_CONFIG_HOME/detective/platform.conf
    int windowWidth = 1024;
    int windowHeight = 768;
    bool fullscreen = false;
    bool headless = false;
    bool fixedStep = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<uint32_t> seed;   // instead of seeding with the time
    std::string inputFile;
    std::string screenshotFile;
    int screenshotEvery = 0;  // with screenshotDir
    std::string screenshotDir;
    std::string traceFile;
    std::string dumpNodesFile;
    bool acceptTerms = false; // the terms store says accepted before the game starts
    bool skipTutorial = false; // every profile plays without the tutorial
    bool demo = false;  // the engine demo scene instead of the game
    std::optional<int> startCase;  // a case to start once loaded, instead of the main menu
    int startStep = 0;             // the case's step to start at (from 0)
    bool help = false;
};

// Fills options from argv. False with a one-line reason on a bad command line.
bool parseCommandLine(int argc, const char* const argv[], Options& options, std::string& error);

// The --help text.
std::string usageText(const std::string& program);

} // namespace app
