/*
 * Formats printf-style messages into tagged engine log lines, and ends the program with a stderr
 * message when a checked condition fails.
 */
#include "platform/terms/TermsLog.h"

#include "engine/core/CCLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace terms {

void termsLog(const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = engine::formatVarArgs(format, args);
    va_end(args);
    // The finished text is passed as an argument, so percent signs in it stay literal.
    engine::CCLog("[%s] %s", tag, text.c_str());
}

void termsAssert(bool condition, const char* message)
{
    if (condition)
        return;
    std::fprintf(stderr, "[%s] %s\n", kSdkTag, message);
    std::abort();
}

} // namespace terms
