// A real OpenGL ES 2.0 context with no display: SDL's offscreen driver over Mesa's EGL.
// Tests that draw create one GLContext, draw, and read pixels back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace det::test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class GLContext {
public:
    // Creates a width x height window with depth 24 and stencil 8 and makes its context current.
    GLContext(int width = 256, int height = 256);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    void makeCurrent();
    void swap();

    // Pixels in rows from the top of the window (GL rows come bottom-up; this flips them).
    std::vector<uint8_t> readPixels() const;
    // One pixel at window coordinates with y measured from the top.
    Rgba pixelAt(int x, int yFromTop) const;
    // One pixel at GL coordinates (y measured from the bottom).
    Rgba glPixelAt(int x, int y) const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_, height_;
};

// True when every channel differs by at most tolerance.
bool near(const Rgba& a, const Rgba& b, int tolerance = 2);
std::string toString(const Rgba& c);
// WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const Rgba& a, const Rgba& b);

// RGBA rows top-down to a PNG file; returns false on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads a PNG as RGBA rows top-down (not premultiplied).
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

// Compares an image with a stored PNG under tests/data; on mismatch writes "<name>.actual.png"
// next to the build's test output and returns a message, otherwise an empty string.
std::string compareWithStored(const std::string& storedPath, int width, int height,
                              const std::vector<uint8_t>& rgba, int tolerance = 3);

} // namespace det::test
