// CCZ containers: a buffer comes back only with exactly the stated length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/CCLog.h"
#include "engine/render/CCCompression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setInflateOutputLimit(16u * 1024 * 1024);
        return true;
    }();
    (void)once;
    unsigned char* out = nullptr;
    const int n = engine::inflateCczData(data, size, &out);
    if ((n < 0) != (out == nullptr)) std::abort();
    if (n > 0 && out[n - 1] == 0xA5) out[0] ^= 1;  // touch the last byte: it must exist
    delete[] out;
    return 0;
}
