// XML property lists into engine objects: dict -> CCDictionary (string keys), array -> CCArray,
// string -> CCString, integer/real -> CCString of the number's text, true/false -> "1"/"0";
// date and data values are skipped.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

class CCObject;

// The converted top-level value (reference count 1, owned by the caller), or null with the reason
// in `why` when the bytes are not a property list.
CCObject* plistParse(const char* bytes, size_t length, std::string* why = nullptr);

} // namespace engine
