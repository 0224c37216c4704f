/*
 * Parses the bytes with tinyxml2, then converts the element tree recursively into engine objects.
 * Each conversion returns an object carrying one reference; the dictionary and array builders
 * release theirs after storing it, while the top-level one passes to the caller. Unsupported
 * elements come back as null and are left out of their container.
 */
#include "engine/render/CCPlist.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCString.h"

namespace engine {

namespace {

// Bounds the recursion. The root is depth 0, and an element nested deeper than this is dropped
// with all its contents.
constexpr int kMaxDepth = 128;

// GetText returns null for an empty element, and the string code below needs a real pointer.
const char* textOf(const tinyxml2::XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

std::string trimmed(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    std::string s(text);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string integerText(const char* text) {
    const std::string s = trimmed(text);
    // strtoll sets errno only on failure, so an old ERANGE has to be cleared first.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);  // property-list integers are decimal
    // Parsing stops at the first non-digit and the number is written out afresh: "007" becomes "7"
    // and "12abc" becomes "12".
    if (end != s.c_str() && errno != ERANGE) return std::to_string(v);
    // Beyond 64 bits: keep the digits as written.
    if (errno == ERANGE) return s;
    return "0";
}

// Shortest text that reads back as the same double, as the platform prints numbers.
std::string realText(const char* text) {
    const std::string s = trimmed(text);
    const double v = std::strtod(s.c_str(), nullptr);
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[40];
    // Tries ever more digits until the text reads back equal: "0.10" already stops at "0.1".
    // Seventeen significant digits are enough for any double. Text that is no number parses as 0.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

CCObject* convert(const tinyxml2::XMLElement* e, int depth);

CCDictionary* convertDict(const tinyxml2::XMLElement* e, int depth) {
    CCDictionary* dict = new CCDictionary();
    for (const tinyxml2::XMLElement* key = e->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) continue;  // a value without its key
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) break;
        // Of two keys in a row the first is dropped, and the loop goes on with the second, which
        // may still have a value.
        if (std::strcmp(value->Name(), "key") == 0) continue;  // a key without its value
        CCObject* object = convert(value, depth + 1);
        if (object) {
            dict->setObject(object, std::string(textOf(key)));
            object->release();
        }
        // Moves past the value, even one that was skipped, so that the next step lands on the
        // following key.
        key = value;
    }
    return dict;
}

CCArray* convertArray(const tinyxml2::XMLElement* e, int depth) {
    CCArray* array = new CCArray();
    for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CCObject* object = convert(child, depth + 1);
        // Skipped entries leave no gap: a string, a date and a string give an array of two.
        if (object) {
            array->addObject(object);
            object->release();
        }
    }
    return array;
}

// A new object (reference count 1) or null for kinds that are skipped.
CCObject* convert(const tinyxml2::XMLElement* e, int depth) {
    if (depth > kMaxDepth) return nullptr;
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) return convertDict(e, depth);
    if (std::strcmp(name, "array") == 0) return convertArray(e, depth);
    if (std::strcmp(name, "string") == 0) return new CCString(textOf(e));
    if (std::strcmp(name, "integer") == 0) return new CCString(integerText(textOf(e)));
    if (std::strcmp(name, "real") == 0) return new CCString(realText(textOf(e)));
    if (std::strcmp(name, "true") == 0) return new CCString("1");
    if (std::strcmp(name, "false") == 0) return new CCString("0");
    return nullptr;  // date, data and anything unknown
}

} // namespace

CCObject* plistParse(const char* bytes, size_t length, std::string* why) {
    if (!bytes || length == 0) {
        if (why) *why = "empty file";
        return nullptr;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes, length) != tinyxml2::XML_SUCCESS) {
        if (why) *why = doc.ErrorStr() ? doc.ErrorStr() : "not XML";
        return nullptr;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional; a bare dict or array as root is converted too.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        if (why) *why = "no value in the property list";
        return nullptr;
    }
    CCObject* object = convert(root, 0);
    if (!object && why) *why = std::string("top-level value <") + root->Name() + "> is not supported";
    return object;
}

} // namespace engine
