// Source and destination blend factors (GL enum values) of a draw.
#pragma once
#include <cstdint>

namespace engine {

struct CCBlendPair {
    uint32_t src = 1;     // GL_ONE
    uint32_t dst = 0x303; // GL_ONE_MINUS_SRC_ALPHA
    constexpr CCBlendPair() = default;
    constexpr CCBlendPair(uint32_t source, uint32_t destination) : src(source), dst(destination) {}
    bool operator==(const CCBlendPair& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const CCBlendPair& o) const { return !(*this == o); }
};

} // namespace engine
