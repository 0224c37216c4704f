/*
 * Owns one GL texture name along with the size, format, alpha and filtering facts needed to draw
 * it. Pixels arrive either from a decoded image, which passes through a size check and then the
 * raw data upload, or from a PVR file, whose loader makes the GL texture and hands its name over.
 * Either path deletes the name held before, so an object can be loaded again. GL calls run
 * throughout, so a current context is needed.
 */
#include "engine/render/CCTexture2D.h"

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCImage.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexturePVR.h"

namespace engine {

namespace {

// Read only while a PVR file loads; changing it later leaves textures already loaded as they are.
bool g_pvrPremultipliedDefault = false;

struct FormatGL {
    GLenum format;
    GLenum type;
    unsigned bitsPerPixel;
};

// Covers just the uncompressed formats that glTexImage2D can take here; false tells the caller
// that there is no such upload.
bool formatGL(int format, FormatGL& out) {
    switch (format) {
    case kCCPixelFormatRGBA8888: out = {GL_RGBA, GL_UNSIGNED_BYTE, 32}; return true;
    case kCCPixelFormatRGB888: out = {GL_RGB, GL_UNSIGNED_BYTE, 24}; return true;
    case kCCPixelFormatRGB565: out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16}; return true;
    case kCCPixelFormatA8: out = {GL_ALPHA, GL_UNSIGNED_BYTE, 8}; return true;
    case kCCPixelFormatI8: out = {GL_LUMINANCE, GL_UNSIGNED_BYTE, 8}; return true;
    case kCCPixelFormatAI88: out = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16}; return true;
    case kCCPixelFormatRGBA4444: out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16}; return true;
    case kCCPixelFormatRGB5A1: out = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16}; return true;
    default: return false;
    }
}

} // namespace

unsigned pixelFormatBitsPerPixel(int format) {
    FormatGL f;
    if (formatGL(format, f)) return f.bitsPerPixel;
    // The PVRTC formats are compressed, so they are missing from the table above and get their bit
    // counts here. Any other format yields 0.
    if (format == kCCPixelFormatPVRTC4) return 4;
    if (format == kCCPixelFormatPVRTC2) return 2;
    return 0;
}

void CCTexture2D::setPvrPremultipliedDefault(bool premultiplied) { g_pvrPremultipliedDefault = premultiplied; }

CCTexture2D::~CCTexture2D() {
    CC_SAFE_RELEASE(m_program);
    if (m_name) glStateDeleteTexture(m_name);
}

CCSize2D CCTexture2D::sizeInPoints() const {
    // With a scale of 2, a content width of 256 pixels is 128 points. Without a director, points
    // equal pixels.
    const float scale = CCDirector::hasInstance() ? CCDirector::instance()->getContentScaleFactor() : 1.0f;
    return CCSize2D(m_contentSize.width / scale, m_contentSize.height / scale);
}

void CCTexture2D::setProgram(CCGLProgram* program) {
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_program);
    m_program = program;
}

bool CCTexture2D::initFromImage(CCImage* image) {
    if (!image) return false;
    const int maxSize = CCConfiguration::instance()->getMaxTextureSize();
    // A side exactly at the limit is accepted. Refusal comes before any GL work, so a texture
    // already held stays intact.
    if (image->width() > maxSize || image->height() > maxSize) {
        CCLog("Engine: image of %ux%u is larger than the maximum texture size %d", image->width(), image->height(),
              maxSize);
        return false;
    }
    uploadImage(image, image->width(), image->height());
    return true;
}

void CCTexture2D::uploadImage(CCImage* image, unsigned width, unsigned height) {
    // Every image counts as having alpha, and the default format for those is RGBA8888.
    initFromData(image->data(), kCCPixelFormatRGBA8888, width, height,
                 CCSize2D(static_cast<float>(image->width()), static_cast<float>(image->height())));
    // Must follow initFromData, which resets the flag to false.
    m_premultiplied = image->isPremultiplied();
}

bool CCTexture2D::initFromData(const void* bytes, CCPixelFormat format, unsigned width, unsigned height,
                               const CCSize2D& contentSize) {
    FormatGL f{0, 0, 0};
    const bool uploadable = formatGL(format, f);
    // Rows are packed; an alignment of 4 is right only when every row is a multiple of 4 bytes.
    const unsigned long rowBytes = static_cast<unsigned long>(width) * f.bitsPerPixel / 8;
    // For example, a 3 pixel wide RGB565 row is 6 bytes; with an alignment of 4, GL would expect
    // the next row at byte 8 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, (format == kCCPixelFormatRGBA8888 || rowBytes % 4 == 0) ? 4 : 1);
    if (m_name) glStateDeleteTexture(m_name);
    m_name = 0;
    glGenTextures(1, &m_name);
    glStateBindTexture(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping also lets textures whose sides are not powers of two work on OpenGL ES 2, which
    // does not allow them to repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (uploadable)
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, f.format, f.type, bytes);
    m_contentSize = contentSize;
    m_format = format;
    m_widthInPixels = width;
    m_heightInPixels = height;
    // The share of the texture that holds content: 100 pixels in a width of 128 give 0.78125. A
    // zero side gives 0 instead of a division by zero.
    m_maxS = width ? contentSize.width / static_cast<float>(width) : 0.0f;
    m_maxT = height ? contentSize.height / static_cast<float>(height) : 0.0f;
    m_premultiplied = false;
    setProgram(CCShaderCache::instance()->getProgram(kShaderPositionTexture));
    return true;
}

bool CCTexture2D::initFromPvrFile(const char* path) {
    CCTexturePVR* pvr = new CCTexturePVR();
    // Loading comes before any member changes, so a failure keeps the old texture.
    if (!pvr->loadFile(path)) {
        pvr->release();
        return false;
    }
    // This object takes the GL name over below, so the loader must not delete it when released.
    pvr->setKeepGLName(true);
    m_maxS = 1.0f;
    m_maxT = 1.0f;
    m_widthInPixels = pvr->width();
    m_heightInPixels = pvr->height();
    if (m_name) glStateDeleteTexture(m_name);
    m_name = pvr->glName();
    m_contentSize = CCSize2D(static_cast<float>(m_widthInPixels), static_cast<float>(m_heightInPixels));
    // Version 3 files say whether their colour is premultiplied; drawing them otherwise gives
    // dark or bright fringes. Version 2 files carry no such flag and take the default.
    m_premultiplied = pvr->forcePremultiplied() ? pvr->isPremultiplied() : g_pvrPremultipliedDefault;
    m_format = pvr->pixelFormat();
    m_hasMipmaps = pvr->levelCount() > 1;
    pvr->release();
    return true;
}

void CCTexture2D::applyFiltering(GLint mipmapFilter, GLint filter) {
    glStateBindTexture(m_name);
    // A mipmap filter on a texture with a single level would leave it incomplete, and it would
    // sample as black. Magnification never uses mipmaps, so it takes the plain filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_hasMipmaps ? mipmapFilter : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// With mipmaps, the nearest level is picked and its texels are blended; levels are not mixed with
// each other.
void CCTexture2D::setSmoothFiltering() { applyFiltering(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR); }

void CCTexture2D::setPixelatedFiltering() { applyFiltering(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST); }

} // namespace engine
