// The drawable particle system: every live particle is one textured, coloured, optionally rotated
// square quad in the system's own vertex buffer, drawn with one indexed draw call. Indices are
// 16-bit up to 16,384 particles and 32-bit beyond where the GL has them (otherwise the count is
// held at 16,384). Main thread only.
#pragma once
#include <GLES2/gl2.h>

#include "engine/render/CCParticleSystem.h"
#include "engine/render/CCQuad.h"

namespace engine {

class CCParticleSystemQuad : public CCParticleSystem {
public:
    static constexpr uint32_t kMaxQuads16 = 16384;

    // From a particle property list; null when the list cannot be loaded.
    static CCParticleSystemQuad* create(const std::string& plist);
    // From a dictionary already read; `directory` is where a texture file is looked for.
    static CCParticleSystemQuad* createWithDictionary(CCDictionary* dictionary, const std::string& directory);

    CCParticleSystemQuad() = default;
    ~CCParticleSystemQuad() override;

    void draw() override;
    void setBatchNode(CCObject* batchNode) override;
    void setTotalParticles(uint32_t n) override;
    void setTexture(CCTexture2D* texture) override;
    bool initWithParticleCount(uint32_t n) override;
    void writeParticleQuad(CCParticle* particle, const CCPoint2D& position) override;
    void uploadQuads() override;

    // The texture and the part of it (points) every particle shows.
    void setTextureRect(CCTexture2D* texture, const CCRect2D& rect);
    void setTexCoords(const CCRect2D& rect);
    bool allocateQuads();
    void fillIndices();
    void createGLObjects();
    void onComeToForeground(CCObject* sender);

    const CCQuad* quads() const { return m_quads; }
    bool usesWideIndices() const { return m_wideIndices; }
    // Index i of the index array (16- or 32-bit).
    uint32_t indexAt(uint32_t i) const;

private:
    void deleteGLObjects();
    void bindAttributes();
    // The count the index width allows on this GL.
    uint32_t allowedCount(uint32_t wanted) const;

    CCQuad* m_quads = nullptr;   // calloc'ed, one per particle slot
    void* m_indices = nullptr;   // 6 per particle slot
    bool m_wideIndices = false;
    GLuint m_vertexArray = 0;
    GLuint m_buffers[2] = {0, 0};
    bool m_observing = false;
};

} // namespace engine
