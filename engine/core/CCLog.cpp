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

void CCLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    if (sinkCell())
        sinkCell()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace engine
