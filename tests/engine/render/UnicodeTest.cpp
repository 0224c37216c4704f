// UTF-8 to UTF-16 for bitmap-font labels, including texts that end inside a character.
#include <gtest/gtest.h>

#include "engine/render/CCUnicode.h"

using namespace engine;

namespace {

// Checks the UTF-8 conversion against a table of good, malformed and cut-off texts, then the
// helpers that classify, trim and measure UTF-16 units. This wrapper copies the converted units
// into a vector and frees the array, which the caller owns.
std::vector<uint16_t> convert(const char* text, int* count = nullptr) {
    uint16_t* units = utf8ToUtf16(text, count);
    std::vector<uint16_t> v = utf16ToList(units);
    delete[] units;
    return v;
}

} // namespace

TEST(Unicode, Utf8ToUtf16) {
    struct Case {
        const char* name;
        const char* text;
        // One unit per character, even beyond 16 bits: U+1F600 becomes 0xF600, not a surrogate
        // pair. A malformed sequence becomes a single 0xFFFF, and a bad following byte is
        // swallowed with its lead.
        std::vector<uint16_t> units;
    } cases[] = {
        {"ascii and e-acute", "a\xC3\xA9", {0x61, 0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes keep the low 16 bits", "\xF0\x9F\x98\x80", {0xF600}},
        {"stray continuation", "a\x80" "b", {0x61, 0xFFFF, 0x62}},
        {"bad following byte", "\xC3(x", {0xFFFF, 0x78}},
        {"lead byte FE", "\xFEz", {0xFFFF, 0x7A}},
        {"cut after a two-byte lead", "ab\xC3", {0x61, 0x62, 0xFFFF}},
        {"cut inside a four-byte sequence", "\xF0\x9F", {0xFFFF}},
        {"six-byte lead at the end", "x\xFC", {0x78, 0xFFFF}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a count left unwritten shows up, even for the empty text.
        int count = -1;
        EXPECT_EQ(convert(c.text, &count), c.units);
        EXPECT_EQ(count, static_cast<int>(c.units.size()));
        EXPECT_EQ(utf8CharCount(c.text), static_cast<int>(c.units.size()));
    }
    EXPECT_EQ(utf8CharCount(nullptr), 0);
}

TEST(Unicode, WhiteSpaceAndTrimming) {
    for (uint16_t u : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(isUnicodeSpace(u)) << u;
    // 0x08 and 0x0E lie just outside the control range 0x09 to 0x0D; zero-width 0x200B and 0xFEFF
    // do not count as space.
    for (uint16_t u : {0x08, 0x0E, 0x41, 0x200B, 0xFEFF}) EXPECT_FALSE(isUnicodeSpace(u)) << u;

    std::vector<uint16_t> text = {'a', ' ', 'b', ' ', ' ', 0x3000};
    trimTrailingSpace(text);
    EXPECT_EQ(text, (std::vector<uint16_t>{'a', ' ', 'b'}));
    // A second trim changes nothing: the inner space is protected by the b after it.
    trimTrailingSpace(text);
    EXPECT_EQ(text.size(), 3u);
    std::vector<uint16_t> spaces = {' ', ' '};
    trimTrailingSpace(spaces);
    EXPECT_TRUE(spaces.empty());

    EXPECT_EQ(lastIndexNotEqual({'x', 'y', 'y'}, 'y'), 0);
    EXPECT_EQ(lastIndexNotEqual({'y', 'y'}, 'y'), -1);
    EXPECT_EQ(lastIndexNotEqual({}, 'y'), -1);
    const uint16_t units[] = {'h', 'i', 0};
    EXPECT_EQ(utf16Length(units), 2);
    EXPECT_EQ(utf16Length(nullptr), 0);
}
