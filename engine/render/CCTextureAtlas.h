// Textured quads over one texture, kept in GL vertex and index buffers (bound to one vertex array
// object where the GL has them) and drawn N at a time with one indexed draw call. The caller sets
// the program, its uniforms and the blend pair before drawQuads. Main thread only.
#pragma once
#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>

#include "engine/core/CCObject.h"
#include "engine/render/CCQuad.h"

namespace engine {

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    // Quads that 16-bit indices can address; beyond it 32-bit indices are used where the GL has
    // them, otherwise the capacity is held at this value.
    static constexpr unsigned kMaxQuads16 = 16384;

    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned capacity);

    CCTextureAtlas() = default;
    ~CCTextureAtlas() override;

    virtual unsigned totalQuads() const { return m_totalQuads; }
    virtual unsigned capacity() const { return m_capacity; }
    virtual CCTexture2D* texture() const { return m_texture; }
    virtual void setTexture(CCTexture2D* texture);
    // Marks the atlas dirty and returns the quad array for writing.
    virtual CCQuad* quadsForWriting();
    // Replaces the quad array; the atlas frees the new one (malloc'ed, capacity entries) and not the old.
    virtual void setQuads(CCQuad* quads);

    bool initWithTexture(CCTexture2D* texture, unsigned capacity);
    // Copies the quad to index (below the capacity); total grows to include it.
    void updateQuad(const CCQuad& quad, unsigned index);
    // Inserts before index (at most total; total must stay within the capacity).
    void insertQuad(const CCQuad& quad, unsigned index);
    void removeQuadAt(unsigned index);
    void removeAllQuads() { m_totalQuads = 0; }
    bool resizeCapacity(unsigned newCapacity);
    void drawQuads();

    // Rebuilds the GL objects (the application came back to the foreground).
    void onComeToForeground(CCObject* sender);

    const CCQuad* quads() const { return m_quads; }
    bool isDirty() const { return m_dirty; }
    // True when indices are 32-bit (capacity above kMaxQuads16).
    bool usesWideIndices() const { return m_wideIndices; }
    GLuint vertexArray() const { return m_vao; }

private:
    void fillIndices();
    void createGLObjects();
    void deleteGLObjects();
    void refillBuffers();
    void bindAttributes();
    bool allocate(unsigned capacity, bool keepQuads);
    unsigned allowedCapacity(unsigned wanted);
    size_t indexBytes() const;

    void* m_indices = nullptr;  // 6 per quad of capacity, 16- or 32-bit
    bool m_wideIndices = false;
    GLuint m_vao = 0;
    GLuint m_buffers[2] = {0, 0};
    bool m_dirty = false;
    unsigned m_totalQuads = 0;
    unsigned m_capacity = 0;
    CCTexture2D* m_texture = nullptr;
    CCQuad* m_quads = nullptr;  // malloc'ed
};

} // namespace engine
