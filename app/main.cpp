// detective: runs the game (for now the engine demo) in a window, or headless under a script.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define DET_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DET_ASAN 1
#endif
#endif

#ifdef DET_ASAN
#include <dlfcn.h>
namespace {
// Sanitizer builds only: Mesa's libraries are unloaded at SDL's shut-down, after which
// LeakSanitizer reports their allocations without a module to blame. Keep them resident.
struct KeepDriversLoaded {
    KeepDriversLoaded() {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLESv2.so.2", "libEGL.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} keepDriversLoaded;
} // namespace
#endif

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
