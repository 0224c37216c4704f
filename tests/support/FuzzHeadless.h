// What the fuzzers that draw share: the engine's log silenced and one headless GLES2 context of the given size,
// made on first use (offscreen video, GLES 2.0) and kept for the process.
#pragma once
#include <cstdlib>
#include <string>

#include "engine/core/CCLog.h"
#include "support/HeadlessGL.h"

namespace det::test {

inline GLContext* quietFuzzContext(int width, int height)
{
    static GLContext* gl = [width, height] {
        engine::setLogSink([](const std::string&) {});
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        return new GLContext(width, height);
    }();
    return gl;
}

} // namespace det::test
