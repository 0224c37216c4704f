// MLSD listings from arbitrary bytes: never crash; every entry kept is a plain name of a known type.
#include "host/net/FtpsClient.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const host::net::FtpEntry& entry : host::net::parseMlsdListing(text)) {
        if (!host::net::isPlainEntryName(entry.name))
            std::abort();
        if (entry.type != host::net::FtpEntryFile && entry.type != host::net::FtpEntryFolder &&
            entry.type != host::net::FtpEntryOther)
            std::abort();
        host::net::FtpsServer server;
        server.host = "127.0.0.1:21";
        if (host::net::ftpsUrl(server, "/" + entry.name, false).empty())
            std::abort();
    }
    return 0;
}
