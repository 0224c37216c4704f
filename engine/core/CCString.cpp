/*
 * Builds reference-counted text from literals, formats, raw bytes and files, and reads it back as
 * numbers or a truth value. The static factories end in create, which hands out an autoreleased
 * object, so a caller that wants to keep the result must retain it. File contents pass through
 * createWithData and are therefore cut at their first zero byte like any other raw bytes.
 */
#include "engine/core/CCString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"

namespace engine {

CCString::CCString(const char* text) : m_string(text ? text : "") {}

CCString::CCString(std::string text) : m_string(std::move(text)) {}

CCString* CCString::create(const std::string& text)
{
    auto* string = new CCString(text);
    string->autorelease();
    return string;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatVarArgs(format, args);
    va_end(args);
    return create(text);
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long length)
{
    // The largest length is refused because length + 1 would wrap to 0 and the copy would overrun
    // the buffer.
    if (!bytes || length == static_cast<unsigned long>(-1))
        return nullptr;
    auto* scratch = new (std::nothrow) char[length + 1];
    if (!scratch)
        return nullptr;
    // The bytes 'a', 'b', 0, 'c' with length 4 are copied whole, yet the result is "ab" with
    // length 2.
    std::memcpy(scratch, bytes, length);
    scratch[length] = '\0';
    CCString* string = create(std::string(scratch)); // ends at the first zero byte
    delete[] scratch;
    return string;
}

CCString* CCString::createWithContentsOfFile(const char* path)
{
    if (!path)
        return nullptr;
    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::instance()->readWholeFile(path, "rb", &size);
    if (!bytes)
        return nullptr;
    CCString* string = createWithData(bytes, size);
    delete[] bytes;
    return string;
}

int CCString::intValue() const { return m_string.empty() ? 0 : std::atoi(m_string.c_str()); }

float CCString::floatValue() const
{
    return m_string.empty() ? 0.0f : static_cast<float>(std::atof(m_string.c_str()));
}

bool CCString::boolValue() const
{
    if (m_string.empty())
        return false;
    // The match is exact, so "False", "0.0" and " 0" count as true.
    return !(m_string == "0" || m_string == "false");
}

int CCString::compare(const char* text) const { return std::strcmp(m_string.c_str(), text ? text : ""); }

CCObject* CCString::copyIntoZone(CCCopyZone* zone)
{
    // A zone that already carries an object gets only the text filled in. The cast is unchecked,
    // so that object must be a CCString. Without one, the caller owns the new copy, which is not
    // autoreleased.
    if (zone && zone->object) {
        auto* copy = static_cast<CCString*>(zone->object);
        copy->m_string = m_string;
        return copy;
    }
    return new CCString(m_string);
}

bool CCString::isSameObject(const CCObject* other) const
{
    auto* string = dynamic_cast<const CCString*>(other);
    return string && string->m_string == m_string;
}

} // namespace engine
