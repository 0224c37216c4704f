/*
 * Converts between raw RGBA pixels and what screenshots need: flipRows() turns GL's bottom-up rows
 * over, and writePngFile() saves top-down rows to disk. Both take tightly packed rows of width * 4
 * bytes.
 */
#include "host/window/Screenshot.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace host {

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown) {
    // Both factors are widened to size_t before multiplying, so a large image cannot overflow int.
    // A 1024x768 image needs 3145728 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 ||
        rgbaTopDown.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::printf("host: screenshot %s: %dx%d image with %zu bytes of pixels\n", path.c_str(), width,
                    height, rgbaTopDown.size());
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride tells libpng that rows are packed without gaps.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgbaTopDown.data(), 0, nullptr)) {
        std::printf("host: cannot write screenshot %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out(rgba.size());
    if (width <= 0 || height <= 0) return out;
    const size_t row = static_cast<size_t>(width) * 4;
    // Too few bytes for the stated size: the input comes back unflipped instead of being read past
    // its end.
    if (rgba.size() < row * static_cast<size_t>(height)) return rgba;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    out.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return out;
}

} // namespace host
