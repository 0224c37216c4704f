/*
 * Reads the module's values from the platform settings, builds the options of its requests from
 * them and escapes text for addresses. The lookups here go through settingValue, which asks the
 * current PlatformSettings on each call and keeps no copy.
 */
#include "platform/terms/TermsSettings.h"

#include "host/settings/PlatformSettings.h"

#include <cerrno>
#include <cstdlib>

namespace terms {

namespace {

long milliseconds(const char* key, long fallback)
{
    const std::string text = settingValue(key);
    if (text.empty())
        return fallback;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be one positive number in range: "5000" gives 5000, while "5s", "0",
    // "-1" or a value too large for long give the fallback.
    if (errno != 0 || !end || *end != '\0' || value <= 0)
        return fallback;
    return value;
}

} // namespace

std::string settingValue(const char* key)
{
    return host::settings::PlatformSettings::current().value(key);
}

host::net::HttpsOptions httpsOptionsFromSettings()
{
    host::net::HttpsOptions options;
    options.caFile = settingValue(setting::kCaFile);
    options.connectTimeoutMs = milliseconds(setting::kConnectTimeoutMs, 10000);
    options.totalTimeoutMs = milliseconds(setting::kTotalTimeoutMs, 30000);
    options.maxBodyBytes = 64 * 1024;
    return options;
}

std::string percentEncoded(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, a byte from 0x80 up stays positive, so c >> 4 is a valid index into hex. A
    // space (0x20) becomes %20.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace terms
