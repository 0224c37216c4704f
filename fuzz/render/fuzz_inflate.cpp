// In-memory inflate with every hint, and base64 decoding of the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <zlib.h>

#include "engine/core/CCLog.h"
#include "engine/render/CCCompression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setInflateOutputLimit(16u * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size < 2) return 0;
    // The first two bytes form the hint, high byte first: 1 and 2 give 258.
    const unsigned hint = static_cast<unsigned>(data[0]) << 8 | data[1];
    unsigned char* out = nullptr;
    unsigned length = 0;
    const int status = engine::inflateBufferWithHint(data + 2, static_cast<unsigned>(size - 2), &out, &length, hint);
    // A buffer may come back only when the stream reached its end.
    if ((status == Z_STREAM_END) != (out != nullptr)) std::abort();
    delete[] out;

    unsigned char* decoded = nullptr;
    // The base64 pass reads the whole input again, hint bytes included.
    const unsigned n = engine::decodeBase64(data, static_cast<unsigned>(size), &decoded);
    // Four characters carry three bytes, so 10 input bytes may give at most 7 + 1 = 8.
    if (n > size * 3 / 4 + 1) std::abort();
    delete[] decoded;
    return 0;
}
