/*
 * Keeps an array of quads in memory and mirrors it into a GL vertex buffer, uploading when a draw
 * finds the array changed. The in-memory arrays are the master copy: updateQuad, insertQuad and
 * removeQuadAt edit them and set m_dirty, and drawQuads copies the quads in use to the GL before
 * its indexed draw. The index pattern depends on the capacity alone, so it is written at init and
 * on a resize, not per draw. A resize refills the existing buffers, while a return to the
 * foreground makes new GL objects from the same arrays.
 */
#include "engine/render/CCTextureAtlas.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/core/CCLog.h"
#include "engine/core/CCNotificationCenter.h"
#include "engine/render/CCGLExtensions.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {
const char* const kForegroundEvent = "event_come_to_foreground";
constexpr GLsizei kStride = sizeof(CCQuadVertex);
}

// The atlas comes back autoreleased, so a caller that keeps it must retain it.
CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned capacity) {
    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    atlas->release();
    return nullptr;
}

CCTextureAtlas::~CCTextureAtlas() {
    std::free(m_quads);
    std::free(m_indices);
    deleteGLObjects();
    CC_SAFE_RELEASE(m_texture);
    CCNotificationCenter::instance()->removeObserver(this, kForegroundEvent);
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retaining before releasing keeps the texture alive when the one passed in is the one already
    // held.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
}

CCQuad* CCTextureAtlas::quadsForWriting() {
    // The flag is set at the time of this call. Writes through a pointer kept past the next
    // drawQuads need another call to be uploaded, and a resize frees the array the pointer refers
    // to.
    m_dirty = true;
    return m_quads;
}

void CCTextureAtlas::setQuads(CCQuad* quads) { m_quads = quads; }

// Without 32-bit indices a request for 20000 quads yields 16384 and still succeeds, so callers
// should read capacity() afterwards.
unsigned CCTextureAtlas::allowedCapacity(unsigned wanted) {
    if (wanted <= kMaxQuads16) return wanted;
    // 16-bit indices would wrap past this many quads and draw the wrong vertices.
    if (glExt().elementIndexUint) return wanted;
    CCLog("Engine: texture atlas capacity %u held at %u (no 32-bit indices on this GL)", wanted, kMaxQuads16);
    return kMaxQuads16;
}

// Relies on m_capacity and m_wideIndices, so allocate must have set both. 100 quads with 16-bit
// indices give 100 * 6 * 2 = 1200 bytes.
size_t CCTextureAtlas::indexBytes() const {
    return static_cast<size_t>(m_capacity) * 6 * (m_wideIndices ? sizeof(GLuint) : sizeof(GLushort));
}

bool CCTextureAtlas::allocate(unsigned capacity, bool keepQuads) {
    const bool wide = capacity > kMaxQuads16;
    const size_t indexBytesNew = static_cast<size_t>(capacity) * 6 * (wide ? sizeof(GLuint) : sizeof(GLushort));
    // Zero capacity still asks for one element, because an allocation of zero bytes may return
    // null and would look like a failure. calloc leaves quads that are never written as zeros.
    CCQuad* quads = static_cast<CCQuad*>(std::calloc(capacity ? capacity : 1, sizeof(CCQuad)));
    void* indices = std::malloc(indexBytesNew ? indexBytesNew : 1);
    // Both new blocks must exist before the old ones are freed, so a failure here leaves the atlas
    // unchanged.
    if (!quads || !indices) {
        std::free(quads);
        std::free(indices);
        return false;
    }
    if (keepQuads && m_quads) {
        // The smaller capacity bounds the copy: going from 100 to 60 quads copies 60, going from
        // 60 to 100 also copies 60.
        const size_t keep = static_cast<size_t>(capacity < m_capacity ? capacity : m_capacity) * sizeof(CCQuad);
        std::memcpy(quads, m_quads, keep);
    }
    std::free(m_quads);
    std::free(m_indices);
    m_quads = quads;
    m_indices = indices;
    m_capacity = capacity;
    m_wideIndices = wide;
    return true;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned capacity) {
    capacity = allowedCapacity(capacity);
    m_totalQuads = 0;
    setTexture(texture);
    if (!allocate(capacity, false)) {
        CC_SAFE_RELEASE_NULL(m_texture);
        m_capacity = 0;
        return false;
    }
    CCNotificationCenter::instance()->addObserver(this, cc_menu_selector(CCTextureAtlas::onComeToForeground),
                                                 kForegroundEvent, nullptr);
    // The indices must be filled before createGLObjects, which uploads them.
    fillIndices();
    createGLObjects();
    m_dirty = true;
    return true;
}

void CCTextureAtlas::fillIndices() {
    for (unsigned i = 0; i < m_capacity; ++i) {
        // Two triangles share the edge between corners 1 and 2. Quad 2 owns vertices 8 to 11 and
        // gets 8, 9, 10 and 11, 10, 9. At 16384 quads the last vertex is 65535, the largest a
        // 16-bit index can hold.
        const uint32_t v[6] = {i * 4, i * 4 + 1, i * 4 + 2, i * 4 + 3, i * 4 + 2, i * 4 + 1};
        for (int k = 0; k < 6; ++k) {
            if (m_wideIndices) static_cast<GLuint*>(m_indices)[i * 6 + k] = v[k];
            else static_cast<GLushort*>(m_indices)[i * 6 + k] = static_cast<GLushort>(v[k]);
        }
    }
}

// The offsets are relative to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// m_buffers[0] must be bound first. Colour bytes are normalised: 255 reaches the shader as 1.0.
void CCTextureAtlas::bindAttributes() {
    glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, position)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, color)));
    glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, texCoords)));
}

void CCTextureAtlas::createGLObjects() {
    const GLExtFunctions& ext = glExt();
    if (ext.genVertexArrays) {
        ext.genVertexArrays(1, &m_vao);
        glStateBindVertexArray(m_vao);
    }
    glGenBuffers(2, m_buffers);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(CCQuad) * m_capacity), m_quads, GL_DYNAMIC_DRAW);
    if (m_vao) {
        glEnableVertexAttribArray(kVertexAttribPosition);
        glEnableVertexAttribArray(kVertexAttribColor);
        glEnableVertexAttribArray(kVertexAttribTexCoords);
        bindAttributes();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes()), m_indices, GL_STATIC_DRAW);
    // The vertex array object records the index buffer binding, so it must be unbound before that
    // binding is cleared; otherwise its draws would have no indices.
    if (m_vao) glStateBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::deleteGLObjects() {
    if (m_buffers[0] || m_buffers[1]) glDeleteBuffers(2, m_buffers);
    // Zeroed names let this run again, from the foreground handler or the destructor, without
    // deleting anything twice.
    m_buffers[0] = m_buffers[1] = 0;
    if (m_vao) {
        const GLExtFunctions& ext = glExt();
        glStateBindVertexArray(0);
        if (ext.deleteVertexArrays) ext.deleteVertexArrays(1, &m_vao);
        m_vao = 0;
    }
}

void CCTextureAtlas::refillBuffers() {
    // An array object left bound by an earlier draw would record the index buffer changes below.
    // The buffer names stay the same, so this atlas's own array object remains valid after the
    // refill.
    glStateBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(CCQuad) * m_capacity), m_quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Without a vertex array object bound, this binding is plain context state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes()), m_indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::onComeToForeground(CCObject*) {
    deleteGLObjects();
    createGLObjects();
    m_dirty = true;
}

void CCTextureAtlas::updateQuad(const CCQuad& quad, unsigned index) {
    ENGINE_CHECK(index < m_capacity, "texture atlas: quad index beyond the capacity; resize the atlas first");
    m_quads[index] = quad;
    // The total grows to cover the index: writing index 9 with 4 in use makes it 10, and the
    // skipped quads are drawn with whatever the array holds.
    if (index + 1 > m_totalQuads) m_totalQuads = index + 1;
    m_dirty = true;
}

void CCTextureAtlas::insertQuad(const CCQuad& quad, unsigned index) {
    ENGINE_CHECK(m_totalQuads < m_capacity, "texture atlas is full; resize it before inserting");
    ENGINE_CHECK(index <= m_totalQuads, "texture atlas: insert index beyond the quads in use");
    // memmove is needed because the ranges overlap. Inserting at 2 with 5 in use shifts 3 quads up
    // by one, using the total from before the increment.
    if (index < m_totalQuads)
        std::memmove(&m_quads[index + 1], &m_quads[index], sizeof(CCQuad) * (m_totalQuads - index));
    ++m_totalQuads;
    m_quads[index] = quad;
    m_dirty = true;
}

void CCTextureAtlas::removeQuadAt(unsigned index) {
    ENGINE_CHECK(index < m_totalQuads, "texture atlas: removing a quad that is not in use");
    // Removing index 1 of 5 moves the 3 quads after it down, so drawing order is kept.
    const unsigned after = m_totalQuads - index - 1;
    if (after) std::memmove(&m_quads[index], &m_quads[index + 1], sizeof(CCQuad) * after);
    --m_totalQuads;
    m_dirty = true;
}

bool CCTextureAtlas::resizeCapacity(unsigned newCapacity) {
    newCapacity = allowedCapacity(newCapacity);
    if (newCapacity == m_capacity) return true;
    if (!allocate(newCapacity, true)) {
        // allocate left the old arrays in place; they are dropped here, so a failed resize empties
        // the atlas and later updates fail the capacity check.
        std::free(m_quads);
        std::free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        m_totalQuads = m_capacity = 0;
        return false;
    }
    // Shrinking cuts off the quads at the end; without this the total would run past the new
    // array.
    if (m_totalQuads > m_capacity) m_totalQuads = m_capacity;
    fillIndices();
    refillBuffers();
    m_dirty = true;
    return true;
}

void CCTextureAtlas::drawQuads() {
    const unsigned n = m_totalQuads;
    if (n == 0 || !m_quads) return;
    glStateBindTexture(m_texture ? m_texture->glName() : 0);
    const GLExtFunctions& ext = glExt();
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(sizeof(CCQuad) * n);
    if (m_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        // Orphan the old storage so the driver need not wait for draws still reading it.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        void* mapped = ext.mapBuffer ? ext.mapBuffer(GL_ARRAY_BUFFER, 0x88B9 /* GL_WRITE_ONLY_OES */) : nullptr;
        // A missing map function and a failed mapping both end in the plain copy below.
        if (mapped) {
            std::memcpy(mapped, m_quads, static_cast<size_t>(bytes));
            ext.unmapBuffer(GL_ARRAY_BUFFER);
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_quads);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_dirty = false;
    }
    const GLenum indexType = m_wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (m_vao) {
        glStateBindVertexArray(m_vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), indexType, nullptr);
    } else {
        // Without an array object the attribute and index bindings are set up for every draw and
        // cleared after it.
        glStateEnableVertexAttribs(kVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        bindAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), indexType, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glStateAddDrawCalls(1);
}

} // namespace engine
