/*
 * Turns image paths into textured quads and keeps them in a lazily created map that owns them.
 * getImageSprite looks in the map first, then has loadImageTexture find a texture and setTexture
 * build the quad from it. The pointers it hands out stay valid until purgeImageCache, which first
 * drops the definitions holding them.
 */
#include "engine/animation/ImageSprite.h"

#include "engine/animation/AnimationDefinition.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/CCLog.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

namespace SamAnim {

namespace {

// Path -> sprite; a null entry remembers a path that failed, so its alert shows once.
using ImageCache = std::map<std::string, std::unique_ptr<ImageSprite>>;
ImageCache* g_imageCache = nullptr;

ImageCache& imageCache()
{
    if (!g_imageCache) g_imageCache = new ImageCache();
    return *g_imageCache;
}

std::string fileNameOf(const std::string& path)
{
    // Accepts both separators: "anim/hero.png" and "anim\hero.png" both give "hero.png"; a path
    // without one is returned whole.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

ImageSprite::~ImageSprite()
{
    CC_SAFE_RELEASE(m_texture);
}

void ImageSprite::setTexture(engine::CCTexture2D* texture, const engine::CCRect2D& rect, bool rotated)
{
    // Retained before the old one is released: when both are the same texture, releasing first
    // could destroy it.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
    m_rect = rect;
    if (!texture) return;
    const float s = engine::contentScaleFactor();
    const float x = rect.origin.x * s, y = rect.origin.y * s;
    const float w = rect.size.width * s, h = rect.size.height * s;
    // An empty texture has no coordinate range; keep the coordinates finite.
    const float wt = texture->widthInPixels() ? static_cast<float>(texture->widthInPixels()) : 1.0f;
    const float ht = texture->heightInPixels() ? static_cast<float>(texture->heightInPixels()) : 1.0f;
    engine::CCQuadVertex* v[4] = {&m_quad.tl, &m_quad.bl, &m_quad.tr, &m_quad.br};
    const float px[4] = {-w / 2, -w / 2, w / 2, w / 2};
    const float py[4] = {h / 2, -h / 2, h / 2, -h / 2};
    float u[4], tv[4];
    // Both branches list corners as tl, bl, tr, br. Example at scale 1: a 30x40 rectangle at (20,
    // 40) in a 200x200 texture. Upright, it spans u 0.1 to 0.25 and v 0.2 to 0.4. Turned, it takes
    // 40 across and 30 down, so u 0.1 to 0.3 and v 0.2 to 0.35, and the top left corner samples
    // (0.3, 0.2).
    if (rotated) {
        // Turned clockwise: the image's width runs down the texture's y axis, its top along the right.
        const float left = x / wt, right = (x + h) / wt, top = y / ht, bottom = (y + w) / ht;
        const float ru[4] = {right, left, right, left};
        const float rv[4] = {top, top, bottom, bottom};
        std::copy(ru, ru + 4, u);
        std::copy(rv, rv + 4, tv);
    } else {
        const float left = x / wt, right = (x + w) / wt, top = y / ht, bottom = (y + h) / ht;
        const float pu[4] = {left, left, right, right};
        const float pv[4] = {top, bottom, top, bottom};
        std::copy(pu, pu + 4, u);
        std::copy(pv, pv + 4, tv);
    }
    for (int i = 0; i < 4; ++i) {
        v[i]->position = engine::CCVertex3F{px[i], py[i], 0.0f};
        v[i]->color = engine::CCColorRGBA8{255, 255, 255, 255};
        v[i]->texCoords = engine::CCTex2F{u[i], tv[i]};
    }
}

bool loadImageTexture(const std::string& path, const std::string& fileName, engine::CCTexture2D** texture,
                      engine::CCRect2D* rect, bool* rotated)
{
    *texture = nullptr;
    if (rotated) *rotated = false;
    if (engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::instance()->getFrame(fileName)) {
        // A sheet frame without a texture does not end the search; the path is still tried as a
        // texture of its own.
        if (engine::CCTexture2D* t = frame->getTexture()) {
            *texture = t;
            *rect = frame->getRect();
            if (rotated) *rotated = frame->isRotated();
            return true;
        }
    }
    engine::CCTexture2D* t = engine::CCTextureCache::instance()->loadTexture(path);
    if (!t) return false;
    *texture = t;
    *rect = engine::CCRect2D(engine::CCPoint2D(0, 0), t->sizeInPoints());
    return true;
}

ImageSprite* getImageSprite(const std::string& imagePath)
{
    ImageCache& cache = imageCache();
    auto found = cache.find(imagePath);
    // A remembered failure returns null here, before any new load or alert.
    if (found != cache.end()) return found->second.get();

    std::string path = imagePath;
    std::string fileName = fileNameOf(imagePath);
    // Only the file name is searched, so a dot in a folder does not count: "ui.v2/hero" still
    // becomes "ui.v2/hero.png".
    if (fileName.find('.') == std::string::npos) {
        path += ".png";
        fileName += ".png";
    }
    engine::CCTexture2D* texture = nullptr;
    engine::CCRect2D rect;
    bool rotated = false;
    std::unique_ptr<ImageSprite> sprite;
    if (loadImageTexture(path, fileName, &texture, &rect, &rotated)) {
        sprite.reset(new ImageSprite());
        sprite->setTexture(texture, rect, rotated);
        sprite->setPath(imagePath);
    } else {
        std::string message = fileName + " is missing.";
        engine::engineMessageBox(message.c_str(), "Error");
    }
    ImageSprite* result = sprite.get();
    // Keyed by the path as asked for, not the one with ".png" added, so the next lookup with the
    // same string finds it. Failures are stored too, as null.
    cache[imagePath] = std::move(sprite);
    return result;
}

void purgeImageCache()
{
    // Definitions point into this cache: purging the images alone would leave them dangling.
    purgeDefinitionCache();
    // Destroys the owned sprites, whose destructors release their textures. Remembered failures go
    // as well, so a missing image is tried, and its alert shown, again.
    delete g_imageCache;
    g_imageCache = nullptr;
}

size_t imageCacheCount()
{
    return g_imageCache ? g_imageCache->size() : 0;
}

} // namespace SamAnim
