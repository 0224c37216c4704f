// Settings files from arbitrary bytes: never crash; every value read back is trimmed and holds no line break.
#include "host/settings/PlatformSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader names each malformed line on stderr; keep that out of the fuzzer's own output.
    static const int quiet = open("/dev/null", O_WRONLY);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(quiet, 2);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto settings = host::settings::FileSettings::fromText(text, "fuzz");
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    for (const char* key : {"store.outcome", "video.app_key", "links.open", "a", ""}) {
        const std::string value = settings->value(key);
        if (value.find('\n') != std::string::npos)
            std::abort();
        if (!value.empty() && (value.front() == ' ' || value.back() == ' '))
            std::abort();
    }
    return 0;
}
