/*
 * Turns compressed or encoded bytes into new[] buffers that pass to the caller only on success.
 * inflateBufferWithHint does the zlib work for inflateBufferSized and inflateBuffer, which reduce
 * its status to a byte count and a log line. Gzip files are read through gzread in a growing loop
 * of their own, while CCZ files are read whole and handed to inflateCczData, which checks the
 * header before it allocates. The inflating paths share g_outputLimit. Base64 decoding stands
 * apart: decodeBase64 sizes the buffer and decodeBase64Into fills it.
 */
#include "engine/render/CCCompression.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <zlib.h>

#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"

namespace engine {

namespace {

// Read afresh at each check instead of being copied, so a new limit already applies to the next
// growth step or header check.
size_t g_outputLimit = 256u * 1024 * 1024;

// Smallest first buffer. Starting from 1 byte, it would take ten doublings, each with a copy, just
// to reach 1024.
constexpr unsigned int kMinimumHint = 1024;
constexpr unsigned int kGzipStartChunk = 512 * 1024;
// zlib's densest stream inflates about 1032 bytes per input byte; a header claiming more lies.
constexpr uint64_t kMaxDeflateRatio = 1032;

} // namespace

size_t inflateOutputLimit() { return g_outputLimit; }
void setInflateOutputLimit(size_t bytes) { g_outputLimit = bytes; }

// Inflates until the stream ends, doubling the buffer each time it fills. With a hint of 0 and
// 3000 bytes of output the capacity goes 1024, 2048, 4096, and the caller gets the 4096-byte
// buffer with outLength 3000.
int inflateBufferWithHint(const unsigned char* input, unsigned int length, unsigned char** out,
                          unsigned int* outLength, unsigned int hint) {
    *out = nullptr;
    *outLength = 0;
    if (!input) return Z_STREAM_ERROR;
    // A hint of 0 would never grow by doubling.
    size_t capacity = hint < kMinimumHint ? kMinimumHint : hint;
    // A hint above the limit is cut down to it. A limit of 0 still leaves one byte, so zlib is not
    // started with an empty output buffer.
    if (capacity > g_outputLimit) capacity = g_outputLimit > 0 ? g_outputLimit : 1;
    unsigned char* buffer = new (std::nothrow) unsigned char[capacity];
    if (!buffer) return Z_MEM_ERROR;

    z_stream s;
    // Zeroed fields give null zalloc and zfree, which makes zlib use its own allocator.
    std::memset(&s, 0, sizeof s);
    s.next_in = const_cast<Bytef*>(input);
    s.avail_in = length;
    s.next_out = buffer;
    s.avail_out = static_cast<uInt>(capacity);
    // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header by itself,
    // so both formats share this path.
    int status = inflateInit2(&s, 15 + 32);
    if (status != Z_OK) {
        delete[] buffer;
        return status;
    }
    for (;;) {
        status = inflate(&s, Z_NO_FLUSH);
        if (status == Z_STREAM_END) break;
        // No preset dictionary can be supplied here, so a stream that asks for one is treated as
        // bad data. The change also makes the next line leave the loop.
        if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
        if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) break;
        if (s.avail_out != 0) {  // all input used and the stream has not ended: truncated
            status = Z_BUF_ERROR;
            break;
        }
        // The buffer is full at this point. If it has already reached the limit the stream is
        // given up, not grown further.
        if (capacity >= g_outputLimit) {
            status = Z_MEM_ERROR;
            break;
        }
        size_t grown = capacity * 2;
        if (grown > g_outputLimit) grown = g_outputLimit;
        // avail_out is a 32-bit count, so the capacity must stay within what it can express.
        if (grown > UINT32_MAX) grown = UINT32_MAX;
        unsigned char* bigger = new (std::nothrow) unsigned char[grown];
        if (!bigger) {
            status = Z_MEM_ERROR;
            break;
        }
        // All capacity bytes are valid output here, because growth is reached only when avail_out
        // is 0.
        std::memcpy(bigger, buffer, capacity);
        delete[] buffer;
        buffer = bigger;
        // next_out still points into the deleted buffer, so it must move to the same offset in the
        // new one. Only the added part counts as free: growing 1024 to 2048 gives avail_out 1024.
        // The input position stays in the stream and needs no change.
        s.next_out = buffer + capacity;
        s.avail_out = static_cast<uInt>(grown - capacity);
        capacity = grown;
    }
    // total_out adds up over all rounds, so it is the real output size, which is usually below the
    // capacity.
    const uLong produced = s.total_out;
    inflateEnd(&s);
    if (status != Z_STREAM_END) {
        delete[] buffer;
        return status;
    }
    *out = buffer;
    *outLength = static_cast<unsigned int>(produced);
    return status;
}

// A valid stream that inflates to nothing also returns 0, but with a non-null buffer that the
// caller must still delete[]. Test out, not the count, to tell it from a failure.
unsigned int inflateBufferSized(const unsigned char* input, unsigned int length, unsigned char** out,
                                unsigned int hint) {
    unsigned int produced = 0;
    const int status = inflateBufferWithHint(input, length, out, &produced, hint);
    if (status != Z_STREAM_END) {
        CCLog("Engine: inflating %u bytes failed (zlib status %d)", length, status);
        *out = nullptr;
        return 0;
    }
    return produced;
}

unsigned int inflateBuffer(const unsigned char* input, unsigned int length, unsigned char** out) {
    return inflateBufferSized(input, length, out, 256 * 1024);
}

// The output size is not known in advance, so each round asks for exactly the space just added.
// Capacity goes from 512 KB to 1.5 MB to 3.5 MB, as chunk doubles before it is added.
int inflateGzipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path) return -1;
    gzFile file = gzopen(path, "rb");
    if (!file) return -1;
    size_t chunk = kGzipStartChunk;
    size_t capacity = chunk;
    size_t total = 0;
    unsigned char* buffer = new (std::nothrow) unsigned char[capacity];
    bool failed = buffer == nullptr;
    while (!failed) {
        const int want = static_cast<int>(chunk);
        const int got = gzread(file, buffer + total, static_cast<unsigned>(want));
        if (got < 0) {
            failed = true;
            break;
        }
        total += static_cast<size_t>(got);
        // A short read means the end of the data, or a file that was cut off; the gzerror check
        // after the loop separates the two.
        if (got < want) break;
        chunk *= 2;
        // Checked before allocating. The INT32_MAX bound is there because the total is returned as
        // an int, with -1 kept for failure.
        if (capacity + chunk > g_outputLimit || capacity + chunk > static_cast<size_t>(INT32_MAX)) {
            CCLog("Engine: gzip file '%s' inflates beyond %zu bytes", path, g_outputLimit);
            failed = true;
            break;
        }
        unsigned char* bigger = new (std::nothrow) unsigned char[capacity + chunk];
        if (!bigger) {
            failed = true;
            break;
        }
        // The last read was full, so total equals the old capacity and the next read continues
        // right behind the copied bytes.
        std::memcpy(bigger, buffer, total);
        delete[] buffer;
        buffer = bigger;
        capacity += chunk;
    }
    if (!failed) {
        // zlib reports a file cut short as a short read; its error state tells.
        int err = Z_OK;
        // Must run before gzclose, which frees the state that gzerror reads.
        gzerror(file, &err);
        if (err != Z_OK) {
            CCLog("Engine: gzip file '%s' is corrupt or truncated", path);
            failed = true;
        }
    }
    gzclose(file);
    if (failed) {
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return static_cast<int>(total);
}

int inflateCczData(const unsigned char* data, unsigned long size, unsigned char** out) {
    *out = nullptr;
    // The header takes 16 bytes: the mark at 0, type at 4, version at 6 and length at 12, with the
    // stream from 16 on. Shorter input would make the reads below run past the end, and size - 16
    // would wrap.
    if (!data || size < 16) return -1;
    if (std::memcmp(data, "CCZ!", 4) != 0) return -1;
    const unsigned type = static_cast<unsigned>(data[4]) << 8 | data[5];
    const unsigned version = static_cast<unsigned>(data[6]) << 8 | data[7];
    if (version >= 3 || type != 0) return -1;
    const uint32_t claimed = static_cast<uint32_t>(data[12]) << 24 | static_cast<uint32_t>(data[13]) << 16 |
                             static_cast<uint32_t>(data[14]) << 8 | data[15];
    const uint64_t compressed = size - 16;
    // The stated length is checked before it is used to allocate. For 100 compressed bytes the
    // most accepted is 100 * 1032 + 64 = 103264; the 64-bit product cannot wrap as a 32-bit one
    // could.
    if (claimed > g_outputLimit || claimed > static_cast<uint32_t>(INT32_MAX) ||
        claimed > compressed * kMaxDeflateRatio + 64) {
        CCLog("Engine: CCZ data claims %u bytes from %llu compressed bytes", claimed,
              static_cast<unsigned long long>(compressed));
        return -1;
    }
    // A stated length of 0 still gets one byte, so success gives a non-null buffer.
    unsigned char* buffer = new (std::nothrow) unsigned char[claimed ? claimed : 1];
    if (!buffer) return -1;
    uLongf produced = claimed;
    const int status = uncompress(buffer, &produced, data + 16, static_cast<uLong>(compressed));
    // uncompress reports Z_OK for a stream shorter than the buffer, so the length must be compared
    // as well. A longer stream fails with a status of its own.
    if (status != Z_OK || produced != claimed) {
        CCLog("Engine: CCZ data does not inflate to its stated %u bytes (zlib status %d)", claimed, status);
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return static_cast<int>(claimed);
}

// The file's bytes are needed only during the call, as the result goes into a separate buffer, so
// they are deleted whether or not inflating worked.
int inflateCczFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path) return -1;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::instance()->readWholeFile(path, "rb", &size);
    if (!data) return -1;
    const int result = inflateCczData(data, size, out);
    delete[] data;
    return result;
}

namespace {

// Gives the 6-bit value of a character in the standard alphabet. -1 marks everything else, which
// decodeBase64Into skips instead of rejecting.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

// Collects four 6-bit values and writes them as three bytes: "TWFu" gives 19, 22, 5, 46 and so 77,
// 97, 110. The first "=" ends decoding, and text after it is ignored.
int decodeBase64Into(const unsigned char* text, unsigned int length, unsigned char* buffer, unsigned int* produced) {
    unsigned int n = 0;
    unsigned int pending[4];
    int count = 0;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c == '=') {
            if (count == 1) {
                *produced = n;
                return 1;
            }
            // Two pending values carry 12 bits, enough for one byte: "TQ==" gives 19, 16 and so
            // 77. Three carry 18 bits and give two bytes; the bits left over are dropped.
            if (count == 2) {
                buffer[n++] = static_cast<unsigned char>(pending[0] << 2 | pending[1] >> 4);
            } else if (count == 3) {
                buffer[n++] = static_cast<unsigned char>(pending[0] << 2 | pending[1] >> 4);
                buffer[n++] = static_cast<unsigned char>((pending[1] & 0x0F) << 4 | pending[2] >> 2);
            }
            *produced = n;
            return 0;
        }
        const int v = base64Value(c);
        if (v < 0) continue;  // line breaks and spaces
        pending[count++] = static_cast<unsigned int>(v);
        if (count == 4) {
            buffer[n++] = static_cast<unsigned char>(pending[0] << 2 | pending[1] >> 4);
            buffer[n++] = static_cast<unsigned char>((pending[1] & 0x0F) << 4 | pending[2] >> 2);
            buffer[n++] = static_cast<unsigned char>((pending[2] & 0x03) << 6 | pending[3]);
            count = 0;
        }
    }
    *produced = n;
    return 0;
}

unsigned int decodeBase64(const unsigned char* text, unsigned int length, unsigned char** out) {
    *out = nullptr;
    if (!text) return 0;
    // Widened to size_t before multiplying, since length * 3 could overflow 32 bits. The extra
    // byte covers the rounding down and a length of 0.
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length) * 3 / 4 + 1];
    if (!buffer) return 0;
    unsigned int produced = 0;
    // Nothing decoded counts as a failure too, so no caller keeps an empty buffer.
    if (decodeBase64Into(text, length, buffer, &produced) != 0 || produced == 0) {
        delete[] buffer;
        return 0;
    }
    *out = buffer;
    return produced;
}

} // namespace engine
