// UTF-8 to UTF-16 conversion and UTF-16 white-space helpers for the bitmap-font labels.
// The walkers never step past the terminating zero, even inside a truncated character.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Characters of a zero-terminated UTF-8 text, one per lead byte.
int utf8CharCount(const char* text);
// New[] array of one 16-bit unit per character, ending in a zero unit; the caller delete[]s it.
// Broken sequences give 0xFFFF; values above 0xFFFF keep their low 16 bits.
uint16_t* utf8ToUtf16(const char* text, int* count = nullptr);
int utf16Length(const uint16_t* text);
std::vector<uint16_t> utf16ToList(const uint16_t* text);
// Index of the last element that differs from unit, or -1.
int lastIndexNotEqual(const std::vector<uint16_t>& list, uint16_t unit);
bool isUnicodeSpace(uint16_t unit);
// Removes the trailing run of white space, if any.
void trimTrailingSpace(std::vector<uint16_t>& list);

} // namespace engine
