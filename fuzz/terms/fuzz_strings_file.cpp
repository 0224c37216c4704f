// ".strings" files from arbitrary bytes: never crash, never read out of bounds.
#include "platform/terms/StringsFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    terms::parseStringsFile(std::string(reinterpret_cast<const char*>(data), size), &problem);
    return 0;
}
