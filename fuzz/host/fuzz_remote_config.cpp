// Remote configurations from arbitrary bytes: never crash; a refused text keeps nothing.
#include "host/adtrove/RemoteConfigService.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::adtrove::Configuration configuration;
    if (!host::adtrove::parseConfiguration(text, configuration) && !configuration.empty())
        std::abort();
    return 0;
}
