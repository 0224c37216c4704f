// Store transaction files from arbitrary bytes: never crash, and what is read writes out and reads back the same.
#include "host/store/Store.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using host::store::TransactionsFile;
    const TransactionsFile file = TransactionsFile::parse(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = file.text();
    if (TransactionsFile::parse(text).text() != text)
        std::abort();
    return 0;
}
