// Engine log: one line per call on stderr, prefixed by the caller ("Engine: ...").
// Tests can capture lines with setLogSink.
#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// printf-style; a newline is added.
void CCLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Receives every logged line (without the newline) instead of stderr; an empty function restores stderr.
using CCLogSink = std::function<void(const std::string&)>;
void setLogSink(CCLogSink sink);

// printf-style text of any length from a va_list (left untouched: the caller still ends it).
std::string formatVarArgs(const char* format, va_list args);

} // namespace engine

// Logs "Engine: <message> (file:line)" and returns `ret` when `cond` does not hold.
#define ENGINE_CHECK_RET(cond, ret, message)                                                    \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            ::engine::CCLog("Engine: %s (%s:%d)", message, __FILE__, __LINE__);                 \
            return ret;                                                                         \
        }                                                                                       \
    } while (0)

// The same for functions returning void.
#define ENGINE_CHECK(cond, message)                                                             \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            ::engine::CCLog("Engine: %s (%s:%d)", message, __FILE__, __LINE__);                 \
            return;                                                                             \
        }                                                                                       \
    } while (0)
