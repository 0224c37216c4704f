// TIFF through libtiff, read from memory. libtiff's RGBA reader hands back premultiplied colour
// when the file has alpha (it converts unassociated alpha itself) and opaque pixels otherwise.
#include "host/image/codecs/CodecImageDecoder.h"
#include <tiffio.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// Decodes a TIFF held in memory into premultiplied RGBA with the top row first. The small
// callbacks present the bytes to libtiff as a read-only file, sharing the offset in TiffSource.
// decodeTiff opens the file through them, checks the size and lets libtiff's RGBA reader convert
// the pixels. The error handler leaves its text in the same TiffSource, which must therefore
// outlive the open handle.
struct TiffSource {
    const uint8_t* bytes;
    uint64_t length;
    uint64_t offset;
    std::string message;
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t size) {
    TiffSource* src = static_cast<TiffSource*>(h);
    // A seek may have left the offset past the end, so this test has to come before the
    // subtraction below. At offset 90 of 100 bytes, a request for 16 returns 10.
    if (size <= 0 || src->offset >= src->length) return 0;
    uint64_t n = static_cast<uint64_t>(size);
    if (n > src->length - src->offset) n = src->length - src->offset;
    std::memcpy(buf, src->bytes + src->offset, static_cast<size_t>(n));
    src->offset += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
    TiffSource* src = static_cast<TiffSource*>(h);
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = src->offset;
    else if (whence == SEEK_END) base = src->length;
    else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
    // Seeking past the end is allowed (reads there return nothing); overflow is not.
    if (off > UINT64_MAX - base) return static_cast<toff_t>(-1);
    src->offset = base + off;
    return src->offset;
}

int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->length; }
// Returning 0 reports that no mapping exists, so libtiff gets its data through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message only, since later ones tend to be consequences of it. Returning 1 marks
// the error as handled, which stops libtiff from passing it on to the global handler.
int tiffError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    TiffSource* src = static_cast<TiffSource*>(user);
    if (src->message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        src->message = std::string(module ? module : "libtiff") + ": " + text;
    }
    return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

} // namespace

bool decodeTiff(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why) {
    TiffSource src{bytes, length, 0, {}};
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        why = "TIFF: out of memory";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(opts, tiffError, &src);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, tiffWarning, &src);
    // Caps one allocation inside libtiff, not their sum: for maxPixels of 1,000,000 the cap is
    // 4,000,000 + 1,048,576 = 5,048,576 bytes.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, static_cast<tmsize_t>(limits.maxPixels * 4 + 1024 * 1024));
    // "m" keeps libtiff from trying to map our handle as a file.
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &src, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                  tiffUnmap, opts);
    // The options are needed only during the open call, so they can go whether it succeeded or
    // not.
    TIFFOpenOptionsFree(opts);
    if (!tif) {
        why = "TIFF: " + (src.message.empty() ? std::string("not readable") : src.message);
        return false;
    }

    bool ok = false;
    char emsg[1024] = {0};
    TIFFRGBAImage img;
    if (!TIFFRGBAImageOK(tif, emsg)) {
        why = std::string("TIFF: ") + emsg;
    } else if (!TIFFRGBAImageBegin(&img, tif, 0, emsg)) {
        why = std::string("TIFF: ") + emsg;
    } else {
        // Begin has filled in the size from the file's tags, so an oversized picture is refused
        // before its pixel buffer is allocated.
        if (sizeAllowed(img.width, img.height, limits, why)) {
            // The reader's default puts the bottom row first. This has to be set after Begin,
            // which writes the default, and before Get.
            img.req_orientation = ORIENTATION_TOPLEFT;
            out.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
            // The raster is 32-bit ABGR words, which are R, G, B, A bytes in memory on this host.
            if (TIFFRGBAImageGet(&img, reinterpret_cast<uint32_t*>(out.rgba.data()), img.width, img.height)) {
                out.width = img.width;
                out.height = img.height;
                out.hasAlpha = img.alpha != 0;
                ok = true;
            } else {
                why = "TIFF: " + (src.message.empty() ? std::string("pixel data not readable") : src.message);
            }
        }
        // Pairs with a successful Begin, also when the size was refused or the pixels could not be
        // read.
        TIFFRGBAImageEnd(&img);
    }
    // Closing may still call back into src, so it happens while src is alive.
    TIFFClose(tif);
    // Drops a buffer that was sized or partly filled before the failure.
    if (!ok) out = DecodedImage();
    return ok;
}

} // namespace host
