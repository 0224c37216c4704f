/*
 * Holds a sprite sheet image's geometry in pixels and derives the point values from it once, when
 * the frame is initialised. Both init methods pass through setPixelValues; they differ in whether
 * the frame holds a texture or just a file name to look up on demand. A colour rectangle has to be
 * set after initialising, because initialising clears it.
 */
#include "engine/render/CCSpriteFrame.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

float contentScaleFactor()
{
    if (!CCDirector::hasInstance()) return 1.0f;
    const float scale = CCDirector::instance()->getContentScaleFactor();
    // setPixelValues divides by this result, so it has to be above zero.
    return scale > 0.0f ? scale : 1.0f;
}

CCSpriteFrame* CCSpriteFrame::create(CCTexture2D* texture, const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                                     const CCSize2D& untrimmedSize)
{
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, untrimmedSize);
    frame->autorelease();
    return frame;
}

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_texture); }

void CCSpriteFrame::setPixelValues(const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                                   const CCSize2D& untrimmedSize)
{
    const float scale = contentScaleFactor();
    m_colorRect = kRectZero;
    m_pixelRect = rect;
    // At scale 2, a 64 x 32 pixel rectangle at (10, 20) becomes 32 x 16 points at (5, 10). A later
    // change of the scale factor does not reach existing frames.
    m_rect = CCRect2D(rect.origin / scale, rect.size / scale);
    m_rotated = rotated;
    m_pixelOffset = offset;
    m_offset = offset / scale;
    m_pixelUntrimmedSize = untrimmedSize;
    m_untrimmedSize = untrimmedSize / scale;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect2D& rect, bool rotated, const CCPoint2D& offset,
                                    const CCSize2D& untrimmedSize)
{
    setTexture(texture);
    setPixelValues(rect, rotated, offset, untrimmedSize);
    return true;
}

bool CCSpriteFrame::initWithFileName(const std::string& fileName, const CCRect2D& rect, bool rotated,
                                     const CCPoint2D& offset, const CCSize2D& untrimmedSize)
{
    CC_SAFE_RELEASE_NULL(m_texture);
    m_textureFileName = fileName;
    setPixelValues(rect, rotated, offset, untrimmedSize);
    return true;
}

CCObject* CCSpriteFrame::copyIntoZone(CCCopyZone* zone)
{
    CCSpriteFrame* copy = zone && zone->object ? dynamic_cast<CCSpriteFrame*>(zone->object) : nullptr;
    if (!copy) copy = new CCSpriteFrame();
    // The order matters: this call drops the texture and clears the colour rectangle, so both are
    // set afterwards. Pixel values are passed on, so the scale is applied once. Copying m_texture
    // directly avoids loading a file just for the copy.
    copy->initWithFileName(m_textureFileName, m_pixelRect, m_rotated, m_pixelOffset, m_pixelUntrimmedSize);
    copy->setTexture(m_texture);
    copy->setColorRect(m_colorRect);
    return copy;
}

CCTexture2D* CCSpriteFrame::getTexture() const
{
    if (m_texture) return m_texture;
    if (!m_textureFileName.empty()) return CCTextureCache::instance()->loadTexture(m_textureFileName);
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture)
{
    if (texture == m_texture) return;
    // Retaining the new texture first keeps it alive if releasing the old one would drop its last
    // other reference.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
}

} // namespace engine
