// One image of a sprite sheet: its rectangle in the texture (pixels, origin top-left), whether it
// lies turned by 90 degrees, its trim offset and untrimmed size, and the visible area the sheet
// states. Pixel values are kept with their point equivalents (pixels / content scale factor).
#pragma once
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    // Autoreleased; all values in pixels.
    static CCSpriteFrame* create(CCTexture2D* texture, const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                                 const CCSize2D& untrimmedSize);

    CCSpriteFrame() = default;
    ~CCSpriteFrame() override;

    // A new frame (reference count 1) of the same file name, rectangle, rotation, offset and size,
    // sharing the texture, with the same colour rectangle.
    CCObject* copyIntoZone(CCCopyZone* zone) override;

    bool initWithTexture(CCTexture2D* texture, const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                         const CCSize2D& untrimmedSize);
    bool initWithFileName(const std::string& fileName, const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                          const CCSize2D& untrimmedSize);

    // The texture; when only a file name is known, the texture cache's texture of it (not kept).
    CCTexture2D* getTexture() const;
    void setTexture(CCTexture2D* texture);
    void setColorRect(const CCRect2D& rect) { m_colorRect = rect; }
    const CCPoint2D& getOffset() const { return m_offset; }

    const CCSize2D& getUntrimmedSize() const { return m_untrimmedSize; }
    const CCRect2D& getPixelRect() const { return m_pixelRect; }
    const CCRect2D& getColorRect() const { return m_colorRect; }
    bool isRotated() const { return m_rotated; }
    const CCRect2D& getRect() const { return m_rect; }
    const CCPoint2D& getPixelOffset() const { return m_pixelOffset; }
    const CCSize2D& getPixelUntrimmedSize() const { return m_pixelUntrimmedSize; }
    const std::string& getTextureFileName() const { return m_textureFileName; }

private:
    void setPixelValues(const CCRect2D& rect, bool rotated, const CCPoint2D& offset, const CCSize2D& untrimmedSize);

    CCPoint2D m_offset;
    CCSize2D m_untrimmedSize;
    CCRect2D m_pixelRect;
    CCRect2D m_colorRect;
    bool m_rotated = false;
    CCRect2D m_rect;
    CCPoint2D m_pixelOffset;
    CCSize2D m_pixelUntrimmedSize;
    CCTexture2D* m_texture = nullptr;
    std::string m_textureFileName;
};

// The director's content scale factor (1 when there is no director or the factor is not positive).
float contentScaleFactor();

} // namespace engine
