/*
 * Turns raw sample rows into complete PNG, JPEG or TIFF files held in a std::string. PNG bytes
 * arrive through a write callback that appends to the result, JPEG goes through a buffer that
 * libjpeg allocates, and TIFF takes a detour through a temporary file that is read back and
 * removed. Rows must be tightly packed, and the sample buffer has to cover width times height
 * because its size is not checked. A libpng error or a failed temporary file gives an empty
 * string.
 */
#include "ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

namespace det::test {

namespace {

// The io pointer is the output string that encodePng hands to png_set_write_fn, so each chunk of
// bytes lands at its end.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// The string needs no flushing, but the function must exist: given a null flush callback, libpng
// falls back to one that treats the io pointer as a FILE.
void pngFlush(png_structp) {}

// Samples per pixel as stored in a row. A palette pixel is one index, not three colours; RGBA
// takes the default branch.
int channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    default: return 4;
    }
}

} // namespace

std::string encodePng(int width, int height, const std::vector<uint8_t>& samples, const PngOptions& o) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so whatever was already appended to the output
    // is dropped in favour of an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, o.bitDepth, o.colorType,
                 o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!o.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(o.palette.data()), static_cast<int>(o.palette.size() / 3));
    // For palette images tRNS is a list of alpha values by palette index; for the other types it
    // is a single colour key built from big-endian 16-bit values.
    if (!o.trns.empty()) {
        if (o.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, o.trns.data(), static_cast<int>(o.trns.size()), nullptr);
        } else {
            png_color_16 key{};
            // Two bytes make one grey key: 0x01, 0x02 gives 258. Six bytes are read as red, green
            // and blue instead, and fewer than two leave the key at 0.
            key.gray = static_cast<png_uint_16>(o.trns.size() >= 2 ? (o.trns[0] << 8 | o.trns[1]) : 0);
            key.red = key.gray;
            if (o.trns.size() >= 6) {
                key.red = static_cast<png_uint_16>(o.trns[0] << 8 | o.trns[1]);
                key.green = static_cast<png_uint_16>(o.trns[2] << 8 | o.trns[3]);
                key.blue = static_cast<png_uint_16>(o.trns[4] << 8 | o.trns[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    // Rounds up to whole bytes, since PNG rows start on a byte boundary: 5 grey pixels of 1 bit
    // take (5 + 7) / 8 = 1 byte, 3 RGB pixels of 16 bits take (144 + 7) / 8 = 18.
    const size_t rowBytes = (static_cast<size_t>(width) * channels(o.colorType) * o.bitDepth + 7) / 8;
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);
    // Takes all rows at once because an interlaced image goes over them in several passes, which
    // png_write_image handles itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    return encodePng(width, height, rgba, PngOptions{});
}

std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&c, &mem, &memSize);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + c.next_scanline * width * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The size is final only after jpeg_finish_compress. The buffer came from malloc inside
    // libjpeg and is freed here by hand, after the copy.
    std::string out(reinterpret_cast<const char*>(mem), memSize);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

std::string encodeTiff(int width, int height, const std::vector<uint8_t>& samples, TiffAlpha alpha) {
    char path[] = "/tmp/det_tiff_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::string();
    // Only the unique name is needed; TIFFOpen opens the file again by path.
    close(fd);
    TIFF* tif = TIFFOpen(path, "w");
    const int spp = alpha == TiffAlpha::None ? 3 : 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    if (alpha != TiffAlpha::None) {
        // Tells readers whether the fourth sample is premultiplied. The samples themselves are
        // written unchanged, so the caller must supply them in the matching form.
        uint16_t extra = alpha == TiffAlpha::Associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tif, const_cast<uint8_t*>(samples.data() + static_cast<size_t>(y) * width * spp), y, 0);
    // Closing writes out the remaining data and the directory, so the file can be read back only
    // after this.
    TIFFClose(tif);
    std::string out;
    if (FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    std::remove(path);
    return out;
}

std::vector<uint8_t> solidRgba(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> v(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < v.size(); i += 4) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
        v[i + 3] = a;
    }
    return v;
}

} // namespace det::test
