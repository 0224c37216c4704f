// One image of the .sam animations as a textured quad centred on the origin, shared by every
// animation that names the image's path through the process-wide image cache. Main thread only.
#pragma once
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/render/CCQuad.h"

namespace engine {
class CCTexture2D;
}

namespace SamAnim {

class ImageSprite {
public:
    ImageSprite() = default;
    ~ImageSprite();
    ImageSprite(const ImageSprite&) = delete;
    ImageSprite& operator=(const ImageSprite&) = delete;

    // Retains the texture and builds the quad of the rectangle (points) of it: vertex positions in
    // pixels around the origin, white, with the rectangle's texture coordinates. `rotated`: the
    // rectangle lies turned clockwise in the texture, as a sheet frame may.
    void setTexture(engine::CCTexture2D* texture, const engine::CCRect2D& rect, bool rotated = false);

    engine::CCTexture2D* texture() const { return m_texture; }
    const engine::CCQuad& quad() const { return m_quad; }
    const engine::CCRect2D& rect() const { return m_rect; }
    const std::string& path() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

private:
    engine::CCTexture2D* m_texture = nullptr;
    engine::CCQuad m_quad;
    engine::CCRect2D m_rect;
    std::string m_path;
};

// The cached sprite of an image path, loading it on first use; null when the image is missing
// (the "%s is missing." box is shown once per path). A name without "." gets ".png".
ImageSprite* getImageSprite(const std::string& imagePath);
// A sheet frame named by the file name first, otherwise the texture cache's texture of the path.
// Fills the texture, its rectangle in points and whether the rectangle lies turned (sheet frames
// only; may be null); false when neither gives a texture.
bool loadImageTexture(const std::string& path, const std::string& fileName, engine::CCTexture2D** texture,
                      engine::CCRect2D* rect, bool* rotated = nullptr);
// Deletes every image sprite (releasing its texture) and the cache, and with them the definitions,
// which point into it.
void purgeImageCache();
// Sprites and remembered failures in the cache (0 when it does not exist).
size_t imageCacheCount();

} // namespace SamAnim
