// PNG through libpng, read from memory. libpng reports errors by longjmp, so the function that
// calls setjmp keeps its changing state behind pointers only.
#include "host/image/codecs/CodecImageDecoder.h"
#include <png.h>
#include <csetjmp>
#include <cstring>

namespace host {

namespace {

// Decodes a PNG held in memory into 8-bit RGBA with premultiplied colour. decodePng creates the
// libpng structs and the row table, and runPng does the reading under one setjmp. An error raised
// inside libpng goes to pngError, which stores the text and jumps back into runPng, so decodePng
// gets a plain false and can still destroy the structs. PngSource is shared by the read and error
// callbacks and holds both the read position and the failure text.
struct PngSource {
    const uint8_t* bytes;
    size_t length;
    size_t offset;
    char message[256];
};

void pngRead(png_structp png, png_bytep data, png_size_t length) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // The offset never passes the length, so this subtraction cannot wrap, while offset + length
    // could. With 100 bytes and offset 96, a request for 8 exceeds the 4 left and ends in
    // png_error, which does not return.
    if (length > src->length - src->offset) png_error(png, "file is truncated");
    std::memcpy(data, src->bytes + src->offset, length);
    src->offset += length;
}

void pngError(png_structp png, png_const_charp message) {
    PngSource* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(src->message, sizeof src->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// The objects behind these pointers belong to decodePng's frame, which the jump does not unwind,
// so its vectors are still freed normally.
struct PngJob {
    png_structp png;
    png_infop info;
    PngSource* src;
    const DecodeLimits* limits;
    DecodedImage* out;
    std::vector<png_bytep>* rows;
    std::string* why;
};

// Returns false on a caught libpng error as well as on a refused size.
bool runPng(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) {
        *job->why = std::string("PNG: ") + job->src->message;
        return false;
    }
    png_set_read_fn(job->png, job->src, pngRead);
    png_set_chunk_malloc_max(job->png, 8 * 1024 * 1024);
    png_read_info(job->png, job->info);

    const png_uint_32 width = png_get_image_width(job->png, job->info);
    const png_uint_32 height = png_get_image_height(job->png, job->info);
    if (!sizeAllowed(width, height, *job->limits, *job->why)) return false;

    const int colorType = png_get_color_type(job->png, job->info);
    // A tRNS chunk gives transparency to files whose colour type has no alpha channel. Ask before
    // png_read_update_info, which changes the reported colour type.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(job->png, job->info, PNG_INFO_tRNS);
    // Together these steps bring each colour type to four bytes a pixel: 1-bit grey becomes 8-bit
    // grey, then RGB, then RGB with a 0xFF filler.
    png_set_expand(job->png);
    png_set_strip_16(job->png);
    png_set_gray_to_rgb(job->png);
    if (!alpha) png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    // The row pointers below lie width * 4 bytes apart; a longer row would run into the next one,
    // and the last past the buffer.
    if (png_get_rowbytes(job->png, job->info) != static_cast<png_size_t>(width) * 4) {
        *job->why = "PNG: unexpected row layout after conversion";
        return false;
    }

    job->out->rgba.resize(static_cast<size_t>(width) * height * 4);
    job->rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*job->rows)[y] = job->out->rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(job->png, job->rows->data());
    png_read_end(job->png, nullptr);

    job->out->width = width;
    job->out->height = height;
    job->out->hasAlpha = alpha;
    return true;
}

} // namespace

bool decodePng(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why) {
    PngSource src{bytes, length, 0, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngError, pngWarning);
    if (!png) {
        why = "PNG: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "PNG: out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    PngJob job{png, info, &src, &limits, &out, &rows, &why};
    const bool ok = runPng(&job);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    // PNG stores straight alpha. Opaque pixels would come out unchanged, so they skip the pass.
    if (out.hasAlpha) premultiplyRgba(out.rgba.data(), static_cast<size_t>(out.width) * out.height);
    return true;
}

} // namespace host
