/*
 * Loads image files into textures and shares them through a dictionary keyed by resolved path.
 * loadTexture looks there first, then picks a decoder from the path's extension or hands PVR files
 * to loadPvrTexture, and stores the texture once it has been made. Removing an entry drops the
 * cache's reference and leaves textures held elsewhere alive.
 */
#include "engine/render/CCTextureCache.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCImage.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {

CCTextureCache* g_cache = nullptr;

// The cast to unsigned char matters because tolower is undefined for negative values, which plain
// char can give for non-ASCII bytes. The result is used for matching extensions; dictionary keys
// keep their case.
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

CCTextureCache* CCTextureCache::instance() {
    if (!g_cache) g_cache = new CCTextureCache();
    return g_cache;
}

void CCTextureCache::purge() { CC_SAFE_RELEASE_NULL(g_cache); }

CCTextureCache::CCTextureCache() : m_textures(new CCDictionary()) {}

CCTextureCache::~CCTextureCache() {
    m_textures->release();
    // Clearing the pointer lets instance() build a new cache instead of returning a deleted one.
    if (g_cache == this) g_cache = nullptr;
}

unsigned CCTextureCache::count() const { return m_textures->count(); }

CCTexture2D* CCTextureCache::loadTexture(const std::string& file) {
    const std::string path = CCFileUtils::instance()->resolvePath(file);
    if (path.empty()) return nullptr;
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_textures->objectForKey(path))) return cached;

    const std::string lower = lowerCase(path);
    // Tested before the other types and anywhere in the path, so that "hero.pvr.ccz" is recognised
    // despite its last extension.
    if (contains(lower, ".pvr")) return loadPvrTexture(path);
    CCImageFormat format = kCCImageFormatUnknown;
    if (contains(lower, ".png")) format = kCCImageFormatPNG;
    else if (contains(lower, ".jpg") || contains(lower, ".jpeg")) format = kCCImageFormatJPEG;
    else if (contains(lower, ".tif") || contains(lower, ".tiff")) format = kCCImageFormatTIFF;
    else if (contains(lower, ".webp")) format = kCCImageFormatWEBP;

    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::instance()->readWholeFile(path, "rb", &size);
    if (!bytes) return nullptr;  // missing files are quiet
    CCImage* image = new CCImage();
    const bool decoded = image->initFromImageData(bytes, static_cast<long>(size), format);
    delete[] bytes;
    CCTexture2D* texture = nullptr;
    if (!decoded) {
        CCLog("Engine: texture '%s' does not decode: %s", path.c_str(), image->failureReason().c_str());
    } else {
        texture = new CCTexture2D();
        if (texture->initFromImage(image)) {
            m_textures->setObject(texture, path);
            // Drops the creation reference, leaving the cache's own. The caller gets a borrowed
            // pointer and must retain it to keep it beyond removal from the cache.
            texture->release();
        } else {
            // Too large for this GL: no texture rather than one without GL storage.
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

CCTexture2D* CCTextureCache::loadPvrTexture(const std::string& path) {
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_textures->objectForKey(path))) return cached;
    const std::string full = CCFileUtils::instance()->resolvePath(path);
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initFromPvrFile(full.c_str())) {
        texture->release();
        return nullptr;
    }
    m_textures->setObject(texture, path);
    // Unlike a plain release, autorelease keeps the texture alive until the pool drains, even if
    // the cache drops it before then.
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::addImageTexture(CCImage* image, const char* key) {
    if (!image) return nullptr;
    std::string path;
    if (key && *key) {
        path = CCFileUtils::instance()->resolvePath(key);
        // An existing entry wins: the image passed in is ignored and the older texture is
        // returned.
        if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_textures->objectForKey(path))) return cached;
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initFromImage(image);
    if (!path.empty()) {
        m_textures->setObject(texture, path);
        texture->autorelease();
    }
    return texture;
}

CCTexture2D* CCTextureCache::findTexture(const std::string& file) {
    return static_cast<CCTexture2D*>(m_textures->objectForKey(CCFileUtils::instance()->resolvePath(file)));
}

void CCTextureCache::removeTexture(const char* file) {
    if (!file) return;
    m_textures->removeObjectForKey(CCFileUtils::instance()->resolvePath(file));
}

// Keys are collected first because removing an entry while walking the dictionary would invalidate
// the walk. A texture with a pending autorelease has a count above 1 and stays for a later call.
void CCTextureCache::dropUnusedTextures() {
    std::vector<std::string> unused;
    for (CCDictionaryEntry* e = m_textures->firstEntry(); e; e = e->next())
        if (e->getObject()->retainCount() == 1) unused.push_back(e->getStrKey());
    for (const std::string& key : unused) m_textures->removeObjectForKey(key);
}

} // namespace engine
