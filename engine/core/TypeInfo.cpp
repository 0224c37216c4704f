/*
 * Hashes a type name without regard to letter case, giving 0 for a null or empty name.
 */
#include "engine/core/TypeInfo.h"

#include <cctype>

namespace engine {

uint32_t TypeInfo::hashTypeName(const char* name) {
    uint32_t h = 0;
    if (!name) return h;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        h *= 16777619u;
        h ^= static_cast<uint32_t>(static_cast<unsigned char>(std::toupper(*p)));
    }
    return h;
}

} // namespace engine
