// Every texture the engine draws, loaded once and shared by full path. The cache holds one
// reference to each texture; nodes and sprite frames hold their own. Main thread only.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCDictionary;
class CCImage;
class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* instance();
    // Releases the cache and every texture nothing else holds.
    static void purge();

    ~CCTextureCache() override;

    // The texture of a file (PNG, JPEG, TIFF, or PVR plain/.gz/.ccz when the path holds ".pvr"),
    // or null when it is missing or does not decode. The cache owns the result.
    CCTexture2D* loadTexture(const std::string& file);
    CCTexture2D* loadPvrTexture(const std::string& path);
    // With a key: the cached texture of the key's full path, or a new one stored under it.
    // Without a key (null or empty): a new texture the caller owns.
    CCTexture2D* addImageTexture(CCImage* image, const char* key);
    CCTexture2D* findTexture(const std::string& file);
    void removeTexture(const char* file);
    // Removes every texture that only the cache still holds.
    void dropUnusedTextures();

    unsigned count() const;
    CCDictionary* textures() const { return m_textures; }

private:
    CCTextureCache();
    CCDictionary* m_textures;
};

} // namespace engine
