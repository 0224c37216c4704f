// The library-backed image decoder: every format into top-down RGBA8888, premultiplied exactly
// when the source has alpha, and a quiet refusal of anything broken.
#include <gtest/gtest.h>

#include <zlib.h>

#include "ImageFixtures.h"
#include "host/image/ImageDecoder.h"
#include "support/TestFiles.h"

using host::DecodedImage;
using host::ImageDecoder;
using host::ImageKind;

namespace {

// Looks up platform() on each call, so a decoder installed with setPlatform takes effect here at
// once.
bool decode(const std::string& bytes, DecodedImage& out, std::string* why = nullptr) {
    return ImageDecoder::platform().decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, why);
}

// Rows are packed without padding, four bytes to a pixel: (1, 1) in a picture 2 wide starts at
// byte (1 * 2 + 1) * 4 = 12. There is no bounds check, so the caller must know that the decode
// succeeded and the pixel exists.
std::vector<uint8_t> px(const DecodedImage& img, uint32_t x, uint32_t y) {
    const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A 2x2 picture with four distinct colours, straight alpha.
std::vector<uint8_t> quadrants() {
    // The pixels cover the alpha cases: opaque, half, fully transparent with colour left in it,
    // and a low alpha whose products need rounding.
    return {255, 0, 0, 255,   0, 255, 0, 128,
            0, 0, 255, 0,     200, 100, 50, 64};
}

// Assembles one PNG chunk: big-endian length, type, data, CRC. The length counts the data alone,
// while the CRC covers type and data but not the length. The type must have at least four
// characters, as exactly four are read.
std::string chunk(const char* type, const std::string& data) {
    std::string out;
    const uint32_t n = static_cast<uint32_t>(data.size());
    out += static_cast<char>(n >> 24);
    out += static_cast<char>(n >> 16);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n);
    std::string body = std::string(type, 4) + data;
    out += body;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    out += static_cast<char>(crc >> 24);
    out += static_cast<char>(crc >> 16);
    out += static_cast<char>(crc >> 8);
    out += static_cast<char>(crc);
    return out;
}

// A PNG whose header claims a picture of the given size but holds almost no data.
std::string lyingPngHeader(uint32_t w, uint32_t h) {
    std::string ihdr;
    for (uint32_t v : {w, h}) {
        ihdr += static_cast<char>(v >> 24);
        ihdr += static_cast<char>(v >> 16);
        ihdr += static_cast<char>(v >> 8);
        ihdr += static_cast<char>(v);
    }
    // The explicit length keeps the zero bytes, at which a plain C string would end. With the two
    // sizes above, this makes up the 13 bytes that an IHDR holds.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // Since chunk() computes correct CRCs, a refusal of this file cannot be put down to a checksum
    // error in the header.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           chunk("IEND", "");
}

} // namespace

TEST(ImageDecoder, SniffsFormatsByTheirBytesNotTheirNames) {
    const std::string png = det::test::encodePngRgba(1, 1, det::test::solidRgba(1, 1, 1, 2, 3, 4));
    const std::string jpg = det::test::encodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 90));
    const std::string tif = det::test::encodeTiff(1, 1, {1, 2, 3}, det::test::TiffAlpha::None);
    auto kind = [](const std::string& s) { return host::sniffImage(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
    EXPECT_EQ(kind(png), ImageKind::Png);
    EXPECT_EQ(kind(jpg), ImageKind::Jpeg);
    EXPECT_EQ(kind(tif), ImageKind::Tiff);
    // The length of 16 is given because the zero bytes in the size field would otherwise cut the
    // string after "RIFF".
    EXPECT_EQ(kind(std::string("RIFF\0\0\0\0WEBPVP8 ", 16)), ImageKind::Webp);
    EXPECT_EQ(kind("GIF89a"), ImageKind::Unknown);
    // One byte short of the 8-byte PNG signature, so a partial match must not count.
    EXPECT_EQ(kind(png.substr(0, 7)), ImageKind::Unknown);
    det::test::writeFuzzSeed("fuzz_image", "rgba.png", png);
    det::test::writeFuzzSeed("fuzz_image", "grey.jpg", jpg);
    det::test::writeFuzzSeed("fuzz_image", "rgb.tif", tif);
}

TEST(ImageDecoder, PngWithAlphaIsPremultipliedAndRowsStayTopDown) {
    DecodedImage img;
    ASSERT_TRUE(decode(det::test::encodePngRgba(2, 2, quadrants()), img));
    EXPECT_EQ(img.width, 2u);
    EXPECT_EQ(img.height, 2u);
    EXPECT_TRUE(img.hasAlpha);
    ASSERT_EQ(img.rgba.size(), 16u);
    EXPECT_EQ(px(img, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(px(img, 1, 0), (std::vector<uint8_t>{0, 128, 0, 128}));
    // Full transparency wipes the stored blue, as premultiplying by 0 leaves no colour.
    EXPECT_EQ(px(img, 0, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The last channel tells rounding from truncation: 50 * 64 / 255 is 12.55, which must give 13
    // and not 12.
    EXPECT_EQ(px(img, 1, 1), (std::vector<uint8_t>{50, 25, 13, 64}));  // 200*64/255 rounded
}

TEST(ImageDecoder, PngColourTypesAllBecomeRgba) {
    struct Case {
        const char* name;
        det::test::PngOptions options;
        std::vector<uint8_t> samples;  // 2x1 pixels
        bool alpha;
        std::vector<uint8_t> expected;  // both pixels
    };
    std::vector<Case> cases;
    {
        det::test::PngOptions o; o.colorType = 2;
        cases.push_back({"rgb", o, {10, 20, 30, 40, 50, 60}, false, {10, 20, 30, 255, 40, 50, 60, 255}});
    }
    {
        det::test::PngOptions o; o.colorType = 0;
        cases.push_back({"grey", o, {7, 250}, false, {7, 7, 7, 255, 250, 250, 250, 255}});
    }
    {
        det::test::PngOptions o; o.colorType = 0; o.bitDepth = 16;
        // Each 16-bit sample is reduced to 8 bits: 0x1234 gives 0x12 and 0xFFFF gives 255.
        cases.push_back({"grey16", o, {0x12, 0x34, 0xFF, 0xFF}, false, {0x12, 0x12, 0x12, 255, 255, 255, 255, 255}});
    }
    {
        det::test::PngOptions o; o.colorType = 4;
        cases.push_back({"grey+alpha", o, {200, 255, 200, 0}, true, {200, 200, 200, 255, 0, 0, 0, 0}});
    }
    {
        det::test::PngOptions o; o.colorType = 3; o.palette = {255, 0, 0, 0, 0, 255}; o.trns = {255, 128};
        // Palette entry 1 is blue with a tRNS alpha of 128, so its blue comes out premultiplied as
        // 128.
        cases.push_back({"palette+tRNS", o, {0, 1}, true, {255, 0, 0, 255, 0, 0, 128, 128}});
    }
    {
        det::test::PngOptions o; o.colorType = 3; o.bitDepth = 1; o.palette = {1, 2, 3, 4, 5, 6};
        // One-bit pixels are packed from the high bit down: 0x40 is 01000000, so the first pixel
        // has index 0 and the second index 1.
        cases.push_back({"palette 1-bit", o, {0x40}, false, {1, 2, 3, 255, 4, 5, 6, 255}});
    }
    {
        det::test::PngOptions o; o.colorType = 2; o.trns = {0, 10, 0, 20, 0, 30};
        // The key is stored as 16-bit values, here 10, 20, 30. The first pixel matches it and
        // turns fully transparent, which also zeroes its colour; the second stays opaque. The
        // picture counts as having alpha although its samples carry none.
        cases.push_back({"rgb colour key", o, {10, 20, 30, 40, 50, 60}, true, {0, 0, 0, 0, 40, 50, 60, 255}});
    }
    {
        det::test::PngOptions o; o.colorType = 6; o.bitDepth = 16;
        // Two bytes per sample make eight per pixel: opaque red, then a fully transparent pixel.
        cases.push_back({"rgba16", o, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, true,
                         {255, 0, 0, 255, 0, 0, 0, 0}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = det::test::encodePng(2, 1, c.samples, c.options);
        // Stops on an encoder failure, so that it is not mistaken for a decoder fault.
        ASSERT_FALSE(bytes.empty());
        DecodedImage img;
        std::string why;
        ASSERT_TRUE(decode(bytes, img, &why)) << why;
        EXPECT_EQ(img.hasAlpha, c.alpha);
        EXPECT_EQ(img.rgba, c.expected);
    }
}

TEST(ImageDecoder, InterlacedPngDecodesLikeAPlainOne) {
    // Adam7 interlacing works on 8x8 tiles; 9x7 runs one column past a tile and stops one row
    // short of it, so the passes have uneven sizes.
    std::vector<uint8_t> rgba(9 * 7 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    // Opaque alpha makes premultiplying a no-op, so the decoded bytes can be compared directly
    // with the input.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    det::test::PngOptions interlaced;
    interlaced.interlace = true;
    DecodedImage plain, adam7;
    ASSERT_TRUE(decode(det::test::encodePng(9, 7, rgba, {}), plain));
    ASSERT_TRUE(decode(det::test::encodePng(9, 7, rgba, interlaced), adam7));
    EXPECT_EQ(plain.rgba, rgba);
    EXPECT_EQ(adam7.rgba, rgba);
}

TEST(ImageDecoder, JpegIsOpaqueAndNotPremultiplied) {
    const int w = 16, h = 8;
    std::vector<uint8_t> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(y * w + x) * 3];
            p[0] = x < 8 ? 220 : 20;  // left half red-ish, right half blue-ish
            p[1] = 40;
            p[2] = x < 8 ? 30 : 210;
        }
    DecodedImage img;
    ASSERT_TRUE(decode(det::test::encodeJpeg(w, h, rgb), img));
    EXPECT_EQ(img.width, 16u);
    EXPECT_EQ(img.height, 8u);
    EXPECT_FALSE(img.hasAlpha);
    for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255);
    // Both pixels lie well away from the colour edge at x = 8, where lossy coding may blend the
    // halves. The tolerance of 12 below allows for the remaining JPEG error.
    const auto left = px(img, 2, 4), right = px(img, 13, 4);
    EXPECT_NEAR(left[0], 220, 12);
    EXPECT_NEAR(left[2], 30, 12);
    EXPECT_NEAR(right[0], 20, 12);
    EXPECT_NEAR(right[2], 210, 12);
}

TEST(ImageDecoder, TiffAlphaKindsComeOutPremultiplied) {
    const std::vector<uint8_t> rgb = {255, 128, 0, 10, 20, 30};
    const std::vector<uint8_t> straight = {200, 100, 50, 128, 10, 20, 30, 255};
    // This is the straight row already premultiplied: 200, 100, 50 at alpha 128 give 100, 50, 25
    // after rounding. Both alpha kinds should therefore end up at the same picture, and this one
    // must pass through without being multiplied again.
    const std::vector<uint8_t> associated = {100, 50, 25, 128, 10, 20, 30, 255};
    DecodedImage img;

    ASSERT_TRUE(decode(det::test::encodeTiff(2, 1, rgb, det::test::TiffAlpha::None), img));
    EXPECT_FALSE(img.hasAlpha);
    EXPECT_EQ(img.rgba, (std::vector<uint8_t>{255, 128, 0, 255, 10, 20, 30, 255}));

    const std::string unassoc = det::test::encodeTiff(2, 1, straight, det::test::TiffAlpha::Unassociated);
    ASSERT_TRUE(decode(unassoc, img));
    EXPECT_TRUE(img.hasAlpha);
    // Must hold before the bytes are indexed below, so it is an ASSERT and ends the test on
    // failure.
    ASSERT_EQ(img.rgba.size(), 8u);
    EXPECT_NEAR(img.rgba[0], 100, 1);
    EXPECT_NEAR(img.rgba[1], 50, 1);
    EXPECT_NEAR(img.rgba[2], 25, 1);
    EXPECT_EQ(img.rgba[3], 128);
    EXPECT_EQ(px(img, 1, 0), (std::vector<uint8_t>{10, 20, 30, 255}));

    ASSERT_TRUE(decode(det::test::encodeTiff(2, 1, associated, det::test::TiffAlpha::Associated), img));
    EXPECT_TRUE(img.hasAlpha);
    EXPECT_EQ(img.rgba, associated);
    det::test::writeFuzzSeed("fuzz_image", "rgba.tif", unassoc);
}

TEST(ImageDecoder, BrokenInputIsRefusedWithAReason) {
    const std::string png = det::test::encodePngRgba(8, 8, det::test::solidRgba(8, 8, 9, 9, 9, 200));
    std::vector<uint8_t> rgb(32 * 32 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 31);
    const std::string jpg = det::test::encodeJpeg(32, 32, rgb);
    std::vector<uint8_t> tiffPixels(16 * 16 * 3, 77);
    const std::string tif = det::test::encodeTiff(16, 16, tiffPixels, det::test::TiffAlpha::None);
    std::string badCrc = png;
    badCrc[40] ^= 0x55;  // inside IDAT

    // Each case damages a different stage, from the signature to the pixel data. Cutting 12 bytes
    // off the PNG removes just its IEND chunk, which is a length, a type and a CRC of four bytes
    // each and no data.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"garbage", std::string("hello, not an image")},
        {"png signature only", png.substr(0, 8)},
        {"png cut in IDAT", png.substr(0, png.size() / 2)},
        {"png without IEND", png.substr(0, png.size() - 12)},
        {"png with bad CRC", badCrc},
        {"png claiming 100000x100000", lyingPngHeader(100000, 100000)},
        {"png claiming 0 pixels", lyingPngHeader(0, 5)},
        {"jpeg cut short", jpg.substr(0, jpg.size() / 2)},
        {"jpeg marker only", jpg.substr(0, 3)},
        {"tiff header only", tif.substr(0, 8)},
        {"tiff cut short", tif.substr(0, tif.size() / 3)},
        {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 \0\0\0\0", 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        // A stale width shows that a failed decode clears the result and does not merely leave it
        // untouched.
        img.width = 99;
        std::string why;
        EXPECT_FALSE(decode(c.bytes, img, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(img.width, 0u);
        EXPECT_TRUE(img.rgba.empty());
    }
    DecodedImage img;
    // A null pointer with a nonzero length must be refused without being read.
    EXPECT_FALSE(ImageDecoder::platform().decode(nullptr, 10, img));
}

TEST(ImageDecoder, LimitsRefuseLargePicturesBeforeAllocating) {
    const std::string png = det::test::encodePngRgba(64, 64, det::test::solidRgba(64, 64, 1, 1, 1, 255));
    const std::string tif = det::test::encodeTiff(64, 64, std::vector<uint8_t>(64 * 64 * 3, 5), det::test::TiffAlpha::None);
    const std::string jpg = det::test::encodeJpeg(64, 64, std::vector<uint8_t>(64 * 64 * 3, 5));
    // The limits are shared by all decodes in the process, so they are put back further down. The
    // checks in between are EXPECTs, which let the test go on to that line even when one fails.
    const host::DecodeLimits saved = ImageDecoder::limits();
    host::DecodeLimits small;
    // One less than the side of the 64x64 pictures, so the smallest possible excess must already
    // be refused.
    small.maxSide = 63;
    ImageDecoder::setLimits(small);
    DecodedImage img;
    std::string why;
    EXPECT_FALSE(decode(png, img, &why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
    EXPECT_FALSE(decode(tif, img));
    EXPECT_FALSE(decode(jpg, img));
    small.maxSide = 64;
    // The side limit now equals the picture's side, which leaves the area as the reason to refuse:
    // 64 * 64 = 4096 pixels against 4032 allowed.
    small.maxPixels = 64 * 63;
    ImageDecoder::setLimits(small);
    EXPECT_FALSE(decode(png, img));
    ImageDecoder::setLimits(saved);
    // The same bytes decode under the old limits, which proves that the refusals came from the
    // limits and not from bad fixtures.
    EXPECT_TRUE(decode(png, img));
    EXPECT_TRUE(decode(tif, img));
    EXPECT_TRUE(decode(jpg, img));
}

TEST(ImageDecoder, ReplacementDecoderIsUsedUntilReset) {
    // Ignores its input and always succeeds with one fixed pixel, so a result of 1, 2, 3, 4 can
    // only come from this decoder.
    struct Fixed : ImageDecoder {
        bool decode(const uint8_t*, size_t, DecodedImage& out, std::string*) override {
            out.width = out.height = 1;
            out.rgba = {1, 2, 3, 4};
            return true;
        }
    } fixed;
    // The decoder lives on this test's stack, so it must be uninstalled before the test returns,
    // or later decodes would use a dead object.
    ImageDecoder::setPlatform(&fixed);
    DecodedImage img;
    EXPECT_TRUE(decode("anything", img));
    EXPECT_EQ(img.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
    ImageDecoder::setPlatform(nullptr);
    // The replacement accepted these same bytes, so the refusal shows that the built-in decoder is
    // back.
    EXPECT_FALSE(decode("anything", img));
}
