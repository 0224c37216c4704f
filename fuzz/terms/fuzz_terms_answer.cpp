// Terms-server answers from arbitrary bytes: a configuration or none; a configuration archives and reads back.
#include "engine/core/CCLog.h"
#include "platform/terms/TermsHTTP.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const auto config = terms::termsServerDataFromJson(std::string(reinterpret_cast<const char*>(data), size));
    if (config)
        terms::TermsServerData::unarchived(*config->archived().object);
    return 0;
}
