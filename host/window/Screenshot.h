// Writing what the window shows to PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Writes RGBA rows (top row first) as an 8-bit RGBA PNG. False (with a log line) on failure.
bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown);

// Reverses the order of the rows (GL reads rows bottom-up).
std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgba, int width, int height);

} // namespace host
