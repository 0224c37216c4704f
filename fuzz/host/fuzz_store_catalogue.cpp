// Store catalogues from arbitrary bytes: never crash; every product kept has a one-word id and a sane price.
#include "host/store/Store.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const host::store::Catalogue catalogue =
        host::store::Catalogue::parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const host::store::Product& product : catalogue.products) {
        if (product.id.empty() || product.id.find_first_of(" \t\r\n") != std::string::npos)
            std::abort();
        if (!(product.price >= 0.0 && product.price < 1e9))
            std::abort();
        if (catalogue.find(product.id) == nullptr)
            std::abort();
    }
    return 0;
}
