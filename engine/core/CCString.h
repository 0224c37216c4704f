// Reference-counted text; also the value class of property lists, with the C library's number rules.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* text);
    explicit CCString(std::string text);

    // Autoreleased.
    static CCString* create(const std::string& text);
    static CCString* createWithFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    // The bytes up to the first zero byte; null for null bytes.
    static CCString* createWithData(const unsigned char* bytes, unsigned long length);
    // Whole file through the file utilities; null when it cannot be read.
    static CCString* createWithContentsOfFile(const char* path);

    const char* getCString() const { return m_string.c_str(); }
    const std::string& getString() const { return m_string; }
    uint32_t length() const { return static_cast<uint32_t>(m_string.size()); }

    // atoi / atof rules; 0 when empty.
    int intValue() const;
    float floatValue() const;
    // False for "", "0" and "false" (exact); true otherwise.
    bool boolValue() const;
    int compare(const char* text) const;

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    // True only for a CCString with the same bytes.
    bool isSameObject(const CCObject* other) const override;

    std::string m_string;
};

} // namespace engine
