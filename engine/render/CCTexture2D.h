// A GL ES texture and what nodes need to draw it: size in pixels and points, coordinate range,
// premultiplied alpha, pixel format and a default program. Made from a decoded image, raw bytes or
// the levels of a PVR file. Deleting the texture deletes its GL texture.
#pragma once
#include <GLES2/gl2.h>
#include <cstdint>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

class CCGLProgram;
class CCImage;

enum CCPixelFormat {
    kCCPixelFormatRGBA8888 = 0,
    kCCPixelFormatRGB888 = 1,
    kCCPixelFormatRGB565 = 2,
    kCCPixelFormatA8 = 3,
    kCCPixelFormatI8 = 4,
    kCCPixelFormatAI88 = 5,
    kCCPixelFormatRGBA4444 = 6,
    kCCPixelFormatRGB5A1 = 7,
    kCCPixelFormatPVRTC4 = 8,
    kCCPixelFormatPVRTC2 = 9,
};

// Bits per pixel of a format (0 for an unknown value).
unsigned pixelFormatBitsPerPixel(int format);

class CCTexture2D : public CCObject {
public:
    CCTexture2D() = default;
    ~CCTexture2D() override;

    virtual CCPixelFormat format() const { return m_format; }
    virtual unsigned widthInPixels() const { return m_widthInPixels; }
    virtual unsigned heightInPixels() const { return m_heightInPixels; }
    virtual GLuint glName() const { return m_name; }
    virtual float coordRangeS() const { return m_maxS; }
    virtual void setCoordRangeS(float s) { m_maxS = s; }
    virtual float coordRangeT() const { return m_maxT; }
    virtual void setCoordRangeT(float t) { m_maxT = t; }
    // Content size divided by the director's content scale factor.
    virtual CCSize2D sizeInPoints() const;
    virtual CCGLProgram* program() const { return m_program; }
    virtual void setProgram(CCGLProgram* program);

    CCSize2D sizeInPixels() const { return m_contentSize; }
    bool isPremultiplied() const { return m_premultiplied; }
    bool hasMipmaps() const { return m_hasMipmaps; }

    // False for a null image or one larger than the maximum texture size.
    bool initFromImage(CCImage* image);
    void uploadImage(CCImage* image, unsigned width, unsigned height);
    // Uploads level 0 (compressed formats upload nothing here); always true.
    bool initFromData(const void* bytes, CCPixelFormat format, unsigned width, unsigned height,
                      const CCSize2D& contentSize);
    // Text in a system font through CCImage::initFromText; alignments 0 left/top, 1 centre, 2 right/bottom.
    bool initFromText(const char* text, const char* fontName, const CCSize2D& dimensions, int horizontalAlignment,
                      int verticalAlignment, float fontSize);
    // The levels of a PVR file (plain, ".gz" or ".ccz").
    bool initFromPvrFile(const char* path);

    void setSmoothFiltering();
    void setPixelatedFiltering();

    // The process-wide default for PVR textures' premultiplied flag (false).
    static void setPvrPremultipliedDefault(bool premultiplied);

private:
    void applyFiltering(GLint mipmapFilter, GLint filter);

    bool m_pvrAlpha = true;
    CCPixelFormat m_format = kCCPixelFormatRGBA8888;
    unsigned m_widthInPixels = 0;
    unsigned m_heightInPixels = 0;
    GLuint m_name = 0;
    float m_maxS = 0.0f;
    float m_maxT = 0.0f;
    CCSize2D m_contentSize;
    bool m_premultiplied = false;
    bool m_hasMipmaps = false;
    CCGLProgram* m_program = nullptr;
};

} // namespace engine
