// Log lines of the terms module, each beginning with its tag in brackets ("[TermsSDK] ...").
// Programming errors of the module's client stop the program with their message.
#pragma once

namespace terms {

constexpr const char* kSdkTag = "TermsSDK";
constexpr const char* kApiTag = "TermsAPI";

void termsLog(const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Logs the message and aborts when the condition does not hold.
void termsAssert(bool condition, const char* message);

} // namespace terms
