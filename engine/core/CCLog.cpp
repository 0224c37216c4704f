/*
 * Formats printf-style text and passes it to the sink held in sinkCell(), or to stderr when that
 * is empty. setLogSink and CCLog share this one object.
 */
#include "engine/core/CCLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
CCLogSink& sinkCell()
{
    static CCLogSink sink;
    return sink;
}
} // namespace

void setLogSink(CCLogSink sink) { sinkCell() = std::move(sink); }

std::string formatVarArgs(const char* format, va_list args)
{
    // Formatting consumes a va_list, so both passes use copies. The first measures: "ab" gives
    // length 2 and a buffer of 3, terminator included.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        va_copy(copy, args);
        std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    return text;
}

void CCLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatVarArgs(format, args);
    va_end(args);
    if (sinkCell())
        sinkCell()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace engine
