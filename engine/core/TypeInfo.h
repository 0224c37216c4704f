// Per-class 32-bit identifiers derived from the run-time type name (widened to 64 bits).
// A class answers with typeIdOf<itself>(), so a subclass that does not override keeps its base's id.
#pragma once
#include <cstdint>
#include <typeinfo>

namespace engine {

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual uint64_t classTypeId() = 0;

    // h := h * 16777619 (mod 2^32), then h ^= upper-case byte; h starts at 0, not the FNV basis.
    static uint32_t hashTypeName(const char* name);
};

// Computed once per class, from the name the run-time type information reports
// (for example "N6engine10CCDirectorE").
template <class T>
uint64_t typeIdOf() {
    static const uint64_t id = TypeInfo::hashTypeName(typeid(T).name());
    return id;
}

} // namespace engine
