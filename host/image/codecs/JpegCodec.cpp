// JPEG through libjpeg, read from memory. Errors come back by longjmp; the function holding the
// setjmp keeps its changing state behind pointers only. A file cut short is refused rather than
// shown half grey.
#include "host/image/codecs/CodecImageDecoder.h"
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <csetjmp>

namespace host {

namespace {

// Progressive files with thousands of tiny scans take very long to decode; real art has few.
constexpr int kMaxScans = 500;

// mgr must stay the first member: libjpeg hands back only a pointer to it, and the callbacks cast
// that to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. The text is formatted before the jump, so
// runJpeg can report it.
void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

void jpegEmit(j_common_ptr cinfo, int level) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    // Negative levels are warnings; the others are trace messages and are ignored.
    if (level < 0) {
        // When the data runs out, libjpeg only warns and carries on with a made-up end marker, so
        // the flag is what reveals the cut.
        if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
        cinfo->err->num_warnings++;
    }
}

// Replaces the default, which prints to stderr.
void jpegOutput(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // A baseline file stays far below this; the 501st scan ends the decoding through the same
        // jump as an error.
        if (d->input_scan_number > kMaxScans) {
            JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
            longjmp(err->jump, 1);
        }
    }
}

// Points at objects living in decodeJpeg's frame. The jump back into runJpeg does not unwind that
// frame, so the vector is still destroyed normally.
struct JpegJob {
    jpeg_decompress_struct* cinfo;
    JpegError* err;
    const uint8_t* bytes;
    size_t length;
    const DecodeLimits* limits;
    DecodedImage* out;
    std::vector<uint8_t>* line;
    jpeg_progress_mgr* progress;
    std::string* why;
};

bool runJpeg(JpegJob* job) {
    jpeg_decompress_struct* cinfo = job->cinfo;
    // Returns 0 when first called and 1 after a jump. It has to come before the first libjpeg
    // call, as even creation can fail.
    if (setjmp(job->err->jump)) {
        *job->why = std::string("JPEG: ") + job->err->message;
        return false;
    }
    jpeg_create_decompress(cinfo);  // zeroes everything but the error manager
    // Must follow creation, which would have cleared the pointer.
    cinfo->progress = job->progress;
    jpeg_mem_src(cinfo, job->bytes, static_cast<unsigned long>(job->length));
    jpeg_read_header(cinfo, TRUE);
    // The header alone gives the size, so an oversized picture is refused before any pixel memory
    // is requested.
    if (!sizeAllowed(cinfo->image_width, cinfo->image_height, *job->limits, *job->why)) return false;
    // Comes after creation, which makes mem, and before jpeg_start_decompress, which allocates the
    // image-sized buffers a progressive file needs.
    cinfo->mem->max_memory_to_use = 512L * 1024 * 1024;

    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those two are converted by hand in
    // the loop below.
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(cinfo);
    const JDIMENSION width = cinfo->output_width;
    const JDIMENSION height = cinfo->output_height;
    const int comps = cinfo->output_components;
    if ((!cmyk && comps != 3) || (cmyk && comps != 4)) {
        *job->why = "JPEG: unexpected component count";
        return false;
    }
    // The cast makes the product size_t; in 32 bits it could wrap for large limits.
    job->out->rgba.resize(static_cast<size_t>(width) * height * 4);
    job->line->resize(static_cast<size_t>(width) * comps);
    // Adobe writes CMYK inverted; the marker tells.
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < height) {
        JSAMPROW row = job->line->data();
        // Taken before the read, which advances output_scanline.
        const JDIMENSION y = cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
        uint8_t* dst = job->out->rgba.data() + static_cast<size_t>(y) * width * 4;
        const uint8_t* src = job->line->data();
        for (JDIMENSION x = 0; x < width; ++x, dst += 4) {
            if (cmyk) {
                unsigned c = src[0], m = src[1], yy = src[2], k = src[3];
                // Brings both conventions to 255 = no ink. Plain values c = 55, k = 155 become 200
                // and 100, and red is then 200 * 100 / 255 = 78.
                if (!inverted) { c = 255 - c; m = 255 - m; yy = 255 - yy; k = 255 - k; }
                dst[0] = static_cast<uint8_t>(c * k / 255);
                dst[1] = static_cast<uint8_t>(m * k / 255);
                dst[2] = static_cast<uint8_t>(yy * k / 255);
                src += 4;
            } else {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                src += 3;
            }
            dst[3] = 255;
        }
        // Later rows would only be filler.
        if (job->err->truncated) break;
    }
    // Covers both a warning raised during the rows and a read that delivered no row.
    if (job->err->truncated || cinfo->output_scanline < height) {
        *job->why = "JPEG: file is truncated";
        return false;
    }
    jpeg_finish_decompress(cinfo);
    job->out->width = width;
    job->out->height = height;
    job->out->hasAlpha = false;
    return true;
}

} // namespace

bool decodeJpeg(const uint8_t* bytes, size_t length, const DecodeLimits& limits, DecodedImage& out, std::string& why) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Fills in all the default handlers, so the replacements have to be set after it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmit;
    err.mgr.output_message = jpegOutput;
    err.truncated = false;
    err.message[0] = 0;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    std::vector<uint8_t> line;
    cinfo.mem = nullptr;  // lets the destroy below run even when creation itself failed
    JpegJob job{&cinfo, &err, bytes, length, &limits, &out, &line, &progress, &why};
    const bool ok = runJpeg(&job);
    // Reached after success and failure alike, because the jump lands inside runJpeg, which then
    // returns normally.
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

} // namespace host
