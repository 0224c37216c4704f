// The gzip file reader over a scratch file, and in-memory inflate of the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/core/CCLog.h"
#include "engine/render/CCCompression.h"

namespace {

const std::string& scratchPath() {
    // mkstemp creates the file and only its name is kept, so one scratch file serves the whole
    // process and each input overwrites the last.
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_gzip_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setInflateOutputLimit(16u * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (FILE* f = std::fopen(scratchPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        unsigned char* out = nullptr;
        const int n = engine::inflateGzipFile(scratchPath().c_str(), &out);
        // A negative result must come with a null buffer; a length of zero still needs a buffer.
        if ((n < 0) != (out == nullptr)) std::abort();
        delete[] out;
    }
    unsigned char* out = nullptr;
    // The first byte serves as the hint and also stays part of the data.
    const unsigned n = engine::inflateBufferSized(data, static_cast<unsigned>(size), &out, size ? data[0] : 0);
    // Here zero, not a negative number, stands for failure.
    if ((n == 0) != (out == nullptr)) std::abort();
    delete[] out;
    return 0;
}
