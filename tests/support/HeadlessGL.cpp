/*
 * Opens a hidden SDL window with a GLES2 context, reads its pixels back and compares them with
 * colours or stored PNGs. A failure while opening prints the reason and leaves context_ null, so
 * callers must check ok() before they draw. The usual path is draw, readPixels, compareWithStored;
 * reading uses whichever context is current, so makeCurrent comes first when there are several.
 * Images are RGBA, four bytes a pixel without padding, rows from the top.
 */
#include "support/HeadlessGL.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <sstream>

namespace det::test {

namespace {
// Keep Mesa's driver libraries resident after SDL_Quit: unloading them makes LeakSanitizer
// report allocations it can no longer attribute.
struct KeepDriversLoaded {
    KeepDriversLoaded() {
        const char* libs[] = {"libEGL_mesa.so.0", "libGLESv2.so.2", "libEGL.so.1",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        // RTLD_NODELETE is what keeps them mapped; a library that is not installed just makes
        // dlopen return null, which is ignored.
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} keepDriversLoaded;
} // namespace

GLContext::GLContext(int width, int height) : width_(width), height_(height) {
    // The last argument 0 keeps a value that is already in the environment, so a run can choose
    // another driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "test: SDL video init failed: %s\n", SDL_GetError());
        return;
    }
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::fprintf(stderr, "test: window failed: %s\n", SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "test: GL context failed: %s\n", SDL_GetError());
        return;
    }
    makeCurrent();
    glViewport(0, 0, width, height);
}

GLContext::~GLContext() {
    // Undone in reverse: context, window, then this object's count on the video subsystem, which
    // SDL keeps open for other holders.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLContext::makeCurrent() {
    if (context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GLContext::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::vector<uint8_t> GLContext::readPixels() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // Copies whole rows in reverse: with height 4, y = 0 takes GL row 3 and y = 3 takes row 0.
    for (int y = 0; y < height_; ++y)
        std::copy(bottomUp.begin() + (height_ - 1 - y) * row, bottomUp.begin() + (height_ - y) * row,
                  topDown.begin() + y * row);
    return topDown;
}

Rgba GLContext::glPixelAt(int x, int y) const {
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgba{p[0], p[1], p[2], p[3]};
}

Rgba GLContext::pixelAt(int x, int yFromTop) const { return glPixelAt(x, height_ - 1 - yFromTop); }

// The uint8_t channels are promoted to int before subtracting, so 3 - 5 is -2 and does not wrap.
bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Alpha is not used, and the lighter colour goes on top whichever comes first: white and black
// give 1.05 / 0.05 = 21.
double contrastRatio(const Rgba& a, const Rgba& b) {
    auto luminance = [](const Rgba& c) {
        auto channel = [](uint8_t value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string toString(const Rgba& c) {
    std::ostringstream s;
    // Without int() a uint8_t would print as a character.
    s << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
    return s.str();
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set between the two calls: it picks the conversion to RGBA and gives
    // PNG_IMAGE_SIZE its four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

std::string compareWithStored(const std::string& storedPath, int width, int height,
                              const std::vector<uint8_t>& rgba, int tolerance) {
    int w = 0, h = 0;
    std::vector<uint8_t> expected;
    std::string actualPath = storedPath + ".actual.png";
    if (const char* out = std::getenv("DET_TEST_OUTPUT")) {
        // Keeps the file name alone: a/b.png becomes b.png.actual.png in the output folder;
        // without a slash npos + 1 wraps to 0 and the whole name stays.
        std::string base = storedPath.substr(storedPath.find_last_of('/') + 1);
        actualPath = std::string(out) + "/" + base + ".actual.png";
    }
    if (!readPng(storedPath, w, h, expected)) {
        writePng(actualPath, width, height, rgba);
        return "no stored image " + storedPath + "; wrote " + actualPath;
    }
    // Equal sizes are needed before the loop, which uses one index for both buffers.
    if (w != width || h != height) {
        writePng(actualPath, width, height, rgba);
        return "size differs from " + storedPath + "; wrote " + actualPath;
    }
    size_t bad = 0;
    // Counts channels, not pixels: one pixel off in red and green adds 2.
    for (size_t i = 0; i < rgba.size(); ++i)
        if (std::abs(int(rgba[i]) - int(expected[i])) > tolerance) ++bad;
    if (bad == 0) return {};
    writePng(actualPath, width, height, rgba);
    return std::to_string(bad) + " channel values differ from " + storedPath + "; wrote " + actualPath;
}

} // namespace det::test
