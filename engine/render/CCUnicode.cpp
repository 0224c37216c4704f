/*
 * Turns zero-terminated UTF-8 into 16-bit units and offers length, search and trimming on the
 * result. Counting and converting step through the bytes with the same two helpers, one for the
 * length a lead byte announces and one for the bytes really there, so the count made first is
 * exactly the room the conversion needs. Null text is treated as empty throughout.
 */
#include "engine/render/CCUnicode.h"

#include <cstddef>
#include <new>

namespace engine {

namespace {

// Stray continuation bytes (0x80 to 0xBF) and 0xFE or 0xFF give 1, so a walker passes them singly.
int sequenceLength(uint8_t lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

// Bytes of the sequence that are present before the terminating zero (at most `length`).
int presentBytes(const uint8_t* p, int length) {
    int n = 1;
    while (n < length && p[n] != 0) ++n;
    return n;
}

} // namespace

int utf8CharCount(const char* text) {
    if (!text) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int count = 0;
    while (*p) {
        const int length = sequenceLength(*p);
        const int present = presentBytes(p, length);
        ++count;
        p += present;  // a character cut by the end of the text still counts once
    }
    return count;
}

uint16_t* utf8ToUtf16(const char* text, int* count) {
    const int characters = utf8CharCount(text);
    uint16_t* out = new (std::nothrow) uint16_t[static_cast<size_t>(characters) + 1];
    if (!out) {
        if (count) *count = 0;
        return nullptr;
    }
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text ? text : "");
    int n = 0;
    while (*p) {
        const uint8_t lead = *p;
        const int length = sequenceLength(lead);
        const int present = presentBytes(p, length);
        uint32_t value;
        if (lead < 0x80) {
            value = lead;
        } else if (lead < 0xC0 || lead >= 0xFE || present < length) {
            // The length test comes before the loop below, which can then read p[1] to p[length -
            // 1] without passing the terminator.
            value = 0xFFFF;
        } else {
            static const uint8_t masks[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
            // Example: E2 82 AC starts as 0xE2 & 0x0F = 2, becomes 0x82 and then 0x20AC.
            value = lead & masks[length];
            for (int i = 1; i < length; ++i) {
                if ((p[i] & 0xC0) != 0x80) {
                    value = 0xFFFF;
                    break;
                }
                value = (value << 6) | (p[i] & 0x3F);
            }
        }
        out[n++] = static_cast<uint16_t>(value);
        // A bad continuation byte does not shorten the step: E2 41 42 yields one 0xFFFF and both
        // letters are consumed.
        p += present;
    }
    out[n] = 0;
    if (count) *count = n;
    return out;
}

int utf16Length(const uint16_t* text) {
    if (!text) return 0;
    int n = 0;
    while (text[n]) ++n;
    return n;
}

std::vector<uint16_t> utf16ToList(const uint16_t* text) {
    return std::vector<uint16_t>(text, text + utf16Length(text));
}

int lastIndexNotEqual(const std::vector<uint16_t>& list, uint16_t unit) {
    // The signed index lets the loop run out below zero, also for an empty list.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<size_t>(i)] != unit) return i;
    return -1;
}

bool isUnicodeSpace(uint16_t u) {
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

void trimTrailingSpace(std::vector<uint16_t>& list) {
    while (!list.empty() && isUnicodeSpace(list.back())) list.pop_back();
}

} // namespace engine
