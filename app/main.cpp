// detective: runs the game (for now the engine demo) in a window, or headless under a script.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "detective: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usageText("detective").c_str(), stdout);
        return 0;
    }
    app::Runner runner(options);
    return runner.run();
}
