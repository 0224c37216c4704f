// Images into textures: sizes, coordinate ranges, premultiplication, the maximum texture size,
// and pixel formats whose rows are not a multiple of four bytes.
#include "RenderTestSupport.h"

#include "../../host/image/ImageFixtures.h"
#include "engine/render/CCImage.h"

using namespace engine;
using det::test::RenderTest;
using det::test::Rgba;

using TextureTest = RenderTest;

namespace {

// Turns encoded images and raw pixel arrays into textures, then reads back sizes, GL state and
// single texels to see what arrived. Encoded bytes pass through a CCImage, by way of this helper,
// before initFromImage; raw pixels go straight to initFromData with a format and a content size.
// Images and textures are created with new, so each test releases its own.
CCImage* imageFrom(const std::string& encoded) {
    CCImage* image = new CCImage();
    if (!image->initFromImageData(reinterpret_cast<const unsigned char*>(encoded.data()),
                                  static_cast<long>(encoded.size()))) {
        // The half-made image is released here, so a caller that gets null has nothing to free.
        image->release();
        return nullptr;
    }
    return image;
}

} // namespace

TEST_F(TextureTest, OddSizedPngKeepsItsSizeAndFullCoordinateRange) {
    CCImage* image = imageFrom(det::test::encodePngRgba(3, 5, det::test::solidRgba(3, 5, 10, 20, 30, 255)));
    ASSERT_NE(image, nullptr);
    // Set to something other than 4 beforehand, so the value read back proves that initFromImage
    // set the alignment itself.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CCTexture2D* t = new CCTexture2D();
    ASSERT_TRUE(t->initFromImage(image));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(t->widthInPixels(), 3u);
    EXPECT_EQ(t->heightInPixels(), 5u);
    // A full range means no padding: a 3-pixel image in a texture 4 wide would give 0.75.
    EXPECT_FLOAT_EQ(t->coordRangeS(), 1.0f);
    EXPECT_FLOAT_EQ(t->coordRangeT(), 1.0f);
    EXPECT_EQ(t->format(), kCCPixelFormatRGBA8888);
    EXPECT_NE(t->glName(), 0u);
    EXPECT_EQ(t->program(), program("ShaderPositionTexture"));
    EXPECT_TRUE(det::test::near(texel(t, 1, 2), Rgba{10, 20, 30, 255}, 1));
    t->release();
    image->release();
}

TEST_F(TextureTest, AlphaDecidesPremultiplication) {
    CCImage* png = imageFrom(det::test::encodePngRgba(2, 2, det::test::solidRgba(2, 2, 200, 100, 50, 128)));
    std::vector<uint8_t> rgb(8 * 8 * 3, 120);
    CCImage* jpg = imageFrom(det::test::encodeJpeg(8, 8, rgb));
    ASSERT_TRUE(png && jpg);
    EXPECT_TRUE(png->hasAlpha());
    EXPECT_TRUE(jpg->hasAlpha());  // every decoded image counts as having alpha
    CCTexture2D* a = new CCTexture2D();
    CCTexture2D* b = new CCTexture2D();
    ASSERT_TRUE(a->initFromImage(png));
    ASSERT_TRUE(b->initFromImage(jpg));
    EXPECT_TRUE(a->isPremultiplied());
    EXPECT_FALSE(b->isPremultiplied());
    EXPECT_EQ(b->format(), kCCPixelFormatRGBA8888);
    // Colour times alpha over 255: 200 * 128 / 255 is about 100, 100 gives 50 and 50 gives 25.
    EXPECT_TRUE(det::test::near(texel(a, 0, 0), Rgba{100, 50, 25, 128}, 1)) << det::test::toString(texel(a, 0, 0));
    // JPEG is lossy, so the tolerance is 3 rather than 1.
    EXPECT_TRUE(det::test::near(texel(b, 3, 3), Rgba{120, 120, 120, 255}, 3));
    a->release();
    b->release();
    png->release();
    jpg->release();
}

TEST_F(TextureTest, ImagesAboveTheMaximumTextureSizeAreRefused) {
    // Fixes the limit so that the result does not depend on the driver. 2049 is then one pixel too
    // wide and 2048 just fits.
    CCConfiguration::instance()->setMaxTextureSize(2048);
    std::vector<unsigned char> raw(2049 * 10 * 4, 255);
    CCImage* wide = new CCImage();
    ASSERT_TRUE(wide->initFromRawData(raw.data(), 2049, 10, 8));
    CCTexture2D* t = new CCTexture2D();
    EXPECT_FALSE(t->initFromImage(wide));
    EXPECT_EQ(t->glName(), 0u);
    EXPECT_FALSE(t->initFromImage(nullptr));
    CCImage* fits = new CCImage();
    ASSERT_TRUE(fits->initFromRawData(raw.data(), 2048, 10, 8));
    // The same texture object is used after two refusals, so a failed init must leave it fit for
    // another try.
    EXPECT_TRUE(t->initFromImage(fits));
    t->release();
    wide->release();
    fits->release();
}

TEST_F(TextureTest, RawAndBrokenImageDataAreChecked) {
    const unsigned char four[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CCImage* image = new CCImage();
    EXPECT_TRUE(image->initFromImageData(four, 16, kCCImageFormatRawData, 2, 2, 8));
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->data()[15], 16);
    // 3 * 2 pixels of 4 bytes make 24, more than the 16 supplied.
    EXPECT_FALSE(image->initFromImageData(four, 16, kCCImageFormatRawData, 3, 2, 8)) << "needs 24 bytes";
    EXPECT_FALSE(image->initFromImageData(four, 0, kCCImageFormatPNG));
    EXPECT_FALSE(image->initFromImageData(nullptr, 16, kCCImageFormatPNG));
    EXPECT_FALSE(image->initFromImageData(four, 16, kCCImageFormatWEBP));
    // The bytes 1, 2, 3... do not form a PNG signature, so decoding fails and a reason must be
    // recorded.
    EXPECT_FALSE(image->initFromImageData(four, 16, kCCImageFormatPNG));
    EXPECT_FALSE(image->failureReason().empty());
    EXPECT_FALSE(image->initFromRawData(four, 0, 4, 8));
    // 70000 is above 65535. The refusal has to come before any pixel is copied, since the array
    // holds only 16 bytes.
    EXPECT_FALSE(image->initFromRawData(four, 70000, 1, 8)) << "sides are 16-bit";
    image->release();
}

TEST_F(TextureTest, PackedFormatsWithOddRowsUploadEveryRowRight) {
    // 2 x 2 RGB888: rows of 6 bytes, which an unpack alignment of 4 would read as 8.
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0,
                                 0, 0, 255, 255, 255, 0};
    CCTexture2D* t = new CCTexture2D();
    ASSERT_TRUE(t->initFromData(rgb, kCCPixelFormatRGB888, 2, 2, CCSize2D(2, 2)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Row 1 starts at byte 6 with 0, 0, 255, which is blue. Read with 8-byte rows it would start
    // at byte 8 and come out white.
    EXPECT_TRUE(det::test::near(texel(t, 0, 1), Rgba{0, 0, 255, 255}, 1)) << det::test::toString(texel(t, 0, 1));
    EXPECT_TRUE(det::test::near(texel(t, 1, 1), Rgba{255, 255, 0, 255}, 1)) << det::test::toString(texel(t, 1, 1));
    // 1 x 2 luminance-alpha: rows of 2 bytes.
    const unsigned char la[] = {255, 255, 0, 255};
    // Reuses the texture for a second format. At an alignment of 4, row 1 would be read from byte
    // 4, past the end of the array.
    ASSERT_TRUE(t->initFromData(la, kCCPixelFormatAI88, 1, 2, CCSize2D(1, 2)));
    EXPECT_EQ(t->format(), kCCPixelFormatAI88);
    // The second row is luminance 0, alpha 255; the luminance fills red, green and blue, giving
    // opaque black.
    EXPECT_TRUE(det::test::near(texel(t, 0, 1), Rgba{0, 0, 0, 255}, 1)) << det::test::toString(texel(t, 0, 1));
    t->release();
}

TEST_F(TextureTest, ContentSmallerThanTheTextureNarrowsTheCoordinateRange) {
    std::vector<unsigned char> pixels(8 * 4 * 4, 0);
    CCTexture2D* t = new CCTexture2D();
    // The content covers 6 of 8 columns and 1 of 4 rows, so the ranges are 6 / 8 = 0.75 and 1 / 4
    // = 0.25. The reported size is that of the content, not of the texture.
    t->initFromData(pixels.data(), kCCPixelFormatRGBA8888, 8, 4, CCSize2D(6, 1));
    EXPECT_FLOAT_EQ(t->coordRangeS(), 0.75f);
    EXPECT_FLOAT_EQ(t->coordRangeT(), 0.25f);
    EXPECT_EQ(t->sizeInPixels().width, 6.0f);
    EXPECT_EQ(t->sizeInPoints().width, 6.0f) << "content scale 1 without a director";
    t->release();
}

TEST_F(TextureTest, FilteringFollowsMipmaps) {
    CCTexture2D* t = new CCTexture2D();
    std::vector<unsigned char> pixels(4 * 4 * 4, 0);
    t->initFromData(pixels.data(), kCCPixelFormatRGBA8888, 4, 4, CCSize2D(4, 4));
    t->setPixelatedFiltering();
    GLint minFilter = 0, magFilter = 0;
    // Queries whichever texture is bound, so these checks rely on the filtering calls leaving t
    // bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    t->setSmoothFiltering();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // No mipmaps were made for t, so the minifying filter is plain GL_LINEAR and not one of the
    // mipmap variants.
    EXPECT_EQ(minFilter, GL_LINEAR);
    t->release();
}
