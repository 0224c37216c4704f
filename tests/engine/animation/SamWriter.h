// Writes .sam animation files from a small declarative description: images, frames of removal,
// addition and move records (short and long positions, matrix, rotation, colour) and section
// labels. Used by the animation tests and to store the fuzzer's seeds. Values are given in the
// file's own units (1/20 pixel, 1/65,536, 1/1000 radian) unless a helper says otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace det::test::sam {

struct Image {
    std::string name;
    int16_t width = 0, height = 0;
    // Matrix in 1/1,310,720 and offset in 1/20 pixel; identity at (0, 0) by default.
    int32_t a = 1310720, b = 0, c = 0, d = 1310720;
    int16_t x = 0, y = 0;
};

struct Addition {
    int id = 0;           // 11 bits
    int imageIndex = 0;   // one byte
};

struct Matrix {
    int32_t a = 65536, b = 0, c = 0, d = 65536;  // 1/65,536
};

struct Colour {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Move {
    int id = 0;                      // 10 bits
    int32_t x = 0, y = 0;            // 1/20 pixel
    bool longPosition = false;       // int32 position; set automatically when a value needs it
    std::optional<Matrix> matrix;
    std::optional<int16_t> angle;    // 1/1000 radian; used only without a matrix
    std::optional<Colour> colour;
    uint8_t extraFlags = 0;          // unused flag bits to set as well

    // A move to (x, y) in whole pixels.
    static Move toPixels(int id, int px, int py)
    {
        Move m;
        m.id = id;
        m.x = px * 20;
        m.y = py * 20;
        return m;
    }
};

struct Frame {
    std::vector<int16_t> removals;
    std::vector<Addition> additions;
    std::vector<Move> moves;
    std::optional<std::string> label;
    // Flag bits written even when their list is empty, and unknown bits to add.
    uint8_t extraFlags = 0;

    Frame& remove(int16_t id) { removals.push_back(id); return *this; }
    Frame& add(int id, int imageIndex) { additions.push_back(Addition{id, imageIndex}); return *this; }
    Frame& move(const Move& m) { moves.push_back(m); return *this; }
    Frame& at(int id, int px, int py) { moves.push_back(Move::toPixels(id, px, py)); return *this; }
    Frame& labelled(const std::string& text) { label = text; return *this; }
};

struct File {
    int32_t magic = 0x2E53414D;  // "MAS."
    int32_t version = 1;
    uint8_t frameRate = 12;
    int32_t rect[4] = {0, 0, 0, 0};  // x, y, width, height in 1/20 pixel
    std::vector<Image> images;
    std::vector<Frame> frames;
    // Written instead of images.size() / frames.size() when set.
    std::optional<int16_t> imageCountOverride;
    std::optional<int16_t> frameCountOverride;

    File& sizePixels(int width, int height)
    {
        rect[2] = width * 20;
        rect[3] = height * 20;
        return *this;
    }
    File& image(const std::string& name, int16_t width, int16_t height)
    {
        Image i;
        i.name = name;
        i.width = width;
        i.height = height;
        images.push_back(i);
        return *this;
    }
    Frame& frame()
    {
        frames.emplace_back();
        return frames.back();
    }
    // Adds frames with no records up to a total of n.
    File& padFrames(size_t n)
    {
        while (frames.size() < n) frames.emplace_back();
        return *this;
    }
};

// The file's bytes.
std::string write(const File& file);

// Samples covering every record encoding, named for fuzz seeds.
std::vector<std::pair<std::string, File>> sampleFiles();

} // namespace det::test::sam
