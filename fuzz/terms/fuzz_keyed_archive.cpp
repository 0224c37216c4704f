// Terms store files from arbitrary bytes: never crash; whatever reads must write and read back the same keys,
// and the records in it must decode.
#include "engine/core/CCLog.h"
#include "platform/terms/KeyedArchive.h"
#include "platform/terms/TermsRecords.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto root = terms::readKeyedArchive(bytes);
    if (!root)
        return 0;
    for (const auto& entry : *root) {
        if (const terms::ArchiveObject* state = entry.second.objectOfClass("TermsSharedData"))
            terms::TermsSharedData::unarchived(*state).archived();
        if (const terms::ArchiveObject* user = entry.second.objectOfClass("UserSharedData"))
            terms::UserSharedData::unarchived(*user).archived();
    }
    const auto again = terms::readKeyedArchive(terms::writeKeyedArchive(*root));
    if (!again || again->size() != root->size())
        std::abort();
    for (const auto& entry : *root)
        if (!again->count(entry.first) || again->at(entry.first).kind != entry.second.kind)
            std::abort();
    return 0;
}
