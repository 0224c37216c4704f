// Geo-IP answers from arbitrary bytes: a record or none, and a record always converts to country rules with a
// code of two capital letters or none.
#include "platform/terms/TermsMaxmind.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto country = terms::MaxmindServerData::fromJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!country)
        return 0;
    const terms::TermsServerData rules = country->asTermsData();
    if (rules.countryCode && (rules.countryCode->size() != 2 || (*rules.countryCode)[0] < 'A' ||
                              (*rules.countryCode)[0] > 'Z' || (*rules.countryCode)[1] < 'A' ||
                              (*rules.countryCode)[1] > 'Z'))
        std::abort();
    return 0;
}
