// Feeds arbitrary bytes to the string table parser in every language.
#include "game/foundation/StringDatabase.h"

#include <cstdint>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int language = 0; language < kLanguageCount; ++language) {
        std::map<std::string, std::string> texts;
        StringDatabase::parseTable(bytes, language, texts);
    }
    return 0;
}
