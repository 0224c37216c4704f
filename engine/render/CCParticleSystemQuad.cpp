/*
 * Keeps one CPU-side quad and six indices per particle slot, mirrors both arrays in two GL
 * buffers, and draws the live quads with one indexed call. Initialisation settles the slot count,
 * allocates the arrays, fills the indices and only then creates the buffers, because those are
 * filled from the arrays. After that writeParticleQuad fills the slot at m_particleIdx,
 * uploadQuads copies the array to the vertex buffer, and draw takes m_particleIdx as the number of
 * quads to show. Texture coordinates are written separately, for all slots at once, when the
 * texture or its rect changes.
 */
#include "engine/render/CCParticleSystemQuad.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/core/CCDirector.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNotificationCenter.h"
#include "engine/render/CCGLExtensions.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {

const char* const kForegroundEvent = "event_come_to_foreground";
constexpr GLsizei kStride = sizeof(CCQuadVertex);

// Gives 1 when there is no director or its factor is zero, negative or NaN, so points then count
// as pixels.
float scaleFactor() {
    if (!CCDirector::hasInstance()) return 1.0f;
    const float s = CCDirector::instance()->getContentScaleFactor();
    return s > 0.0f ? s : 1.0f;
}

// Truncated toward zero, low 8 bits kept; values no integer can hold (NaN, huge) give 0.
uint8_t colourByte(float v) {
    // The negated test also catches NaN, for which every comparison is false. Converting such a
    // value to int32_t would be undefined behaviour.
    if (!(std::fabs(v) < 2147483647.0f)) return 0;
    // Values outside 0 to 255 wrap instead of clamping: 256.0 gives 0 and -1.0 gives 255.
    return static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF);
}

} // namespace

// The result is autoreleased, so a caller that keeps it must retain it. On failure the creation
// reference is dropped at once, and the destructor has to cope with a half-initialised object.
CCParticleSystemQuad* CCParticleSystemQuad::create(const std::string& plist) {
    auto* system = new CCParticleSystemQuad();
    if (system->initFromFile(plist)) {
        system->autorelease();
        return system;
    }
    system->release();
    return nullptr;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithDictionary(CCDictionary* dictionary, const std::string& directory) {
    auto* system = new CCParticleSystemQuad();
    if (system->initFromDictionary(dictionary, directory)) {
        system->autorelease();
        return system;
    }
    system->release();
    return nullptr;
}

// After an init that stopped early the arrays are null, the GL names 0 and m_observing false, so
// each step does nothing.
CCParticleSystemQuad::~CCParticleSystemQuad() {
    std::free(m_quads);
    std::free(m_indices);
    deleteGLObjects();
    if (m_observing) CCNotificationCenter::instance()->removeObserver(this, kForegroundEvent);
}

uint32_t CCParticleSystemQuad::allowedCount(uint32_t wanted) const {
    // 16,384 quads have 65,536 vertices, so the last index is 65,535, the largest a GLushort
    // holds.
    if (wanted <= kMaxQuads16 || glExt().elementIndexUint) return wanted;
    CCLog("Engine: particle system of %u particles held at %u (no 32-bit indices on this GL)", wanted, kMaxQuads16);
    return kMaxQuads16;
}

bool CCParticleSystemQuad::initWithParticleCount(uint32_t n) {
    if (!CCParticleSystem::initWithParticleCount(allowedCount(n))) return false;
    if (!allocateQuads()) return false;
    fillIndices();
    createGLObjects();
    setShaderProgram(CCShaderCache::instance()->getProgram("ShaderPositionTextureColor"));
    // A second init must not register the observer again, since the destructor removes it once.
    if (!m_observing) {
        CCNotificationCenter::instance()->addObserver(this, cc_menu_selector(CCParticleSystemQuad::onComeToForeground),
                                                     kForegroundEvent, nullptr);
        m_observing = true;
    }
    return true;
}

// Sizes both arrays from m_totalParticles, which the base initialiser must have settled. Old
// contents are discarded, so indices and texture coordinates have to be written again afterwards.
bool CCParticleSystemQuad::allocateQuads() {
    std::free(m_quads);
    std::free(m_indices);
    // calloc of zero bytes may return null, which would look like a lack of memory, so an empty
    // system still gets one slot.
    const size_t n = m_totalParticles ? m_totalParticles : 1;
    m_wideIndices = m_totalParticles > kMaxQuads16;
    m_quads = static_cast<CCQuad*>(std::calloc(n, sizeof(CCQuad)));
    m_indices = std::calloc(n * 6, m_wideIndices ? sizeof(GLuint) : sizeof(GLushort));
    if (!m_quads || !m_indices) {
        CCLog("Engine: no memory for the quads of %u particles", m_totalParticles);
        // One of the two may have succeeded. Dropping both leaves the null state that the other
        // methods test for.
        std::free(m_quads);
        std::free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        return false;
    }
    return true;
}

void CCParticleSystemQuad::fillIndices() {
    if (!m_indices) return;
    for (uint32_t i = 0; i < m_totalParticles; ++i) {
        // Vertices lie in memory as top-left, bottom-left, top-right, bottom-right, so the two
        // triangles share the bottom-left to top-right edge and wind the same way. Quad 2 gives 8,
        // 9, 10 and 11, 10, 9.
        const uint32_t v[6] = {i * 4, i * 4 + 1, i * 4 + 2, i * 4 + 3, i * 4 + 2, i * 4 + 1};
        for (int k = 0; k < 6; ++k) {
            if (m_wideIndices) static_cast<GLuint*>(m_indices)[i * 6 + k] = v[k];
            else static_cast<GLushort*>(m_indices)[i * 6 + k] = static_cast<GLushort>(v[k]);
        }
    }
}

uint32_t CCParticleSystemQuad::indexAt(uint32_t i) const {
    if (!m_indices || i >= m_totalParticles * 6) return 0;
    return m_wideIndices ? static_cast<const GLuint*>(m_indices)[i] : static_cast<const GLushort*>(m_indices)[i];
}

// The pointers are byte offsets into whatever buffer is bound to GL_ARRAY_BUFFER, so the vertex
// buffer must be bound first. Position passes two floats, and the stride steps over the unused z.
// Colour bytes are normalised, so 255 reaches the shader as 1.0.
void CCParticleSystemQuad::bindAttributes() {
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, position)));
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, color)));
    glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(CCQuadVertex, texCoords)));
}

// Zeroing the names makes a repeated call harmless and tells draw and uploadQuads that there is
// nothing to use.
void CCParticleSystemQuad::deleteGLObjects() {
    if (m_buffers[0] || m_buffers[1]) glDeleteBuffers(2, m_buffers);
    m_buffers[0] = m_buffers[1] = 0;
    if (m_vertexArray) {
        glStateBindVertexArray(0);
        if (glExt().deleteVertexArrays) glExt().deleteVertexArrays(1, &m_vertexArray);
        m_vertexArray = 0;
    }
}

void CCParticleSystemQuad::createGLObjects() {
    deleteGLObjects();
    const GLExtFunctions& ext = glExt();
    // Without vertex array support m_vertexArray stays 0, and draw sets up the attributes itself
    // each time.
    if (ext.genVertexArrays) {
        ext.genVertexArrays(1, &m_vertexArray);
        glStateBindVertexArray(m_vertexArray);
    }
    glGenBuffers(2, m_buffers);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(CCQuad) * m_totalParticles), m_quads, GL_DYNAMIC_DRAW);
    if (m_vertexArray) {
        glEnableVertexAttribArray(kVertexAttribPosition);
        glEnableVertexAttribArray(kVertexAttribColor);
        glEnableVertexAttribArray(kVertexAttribTexCoords);
        bindAttributes();
    }
    // The index buffer binding is part of the vertex array's state, so it is made while that array
    // is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(static_cast<size_t>(m_totalParticles) * 6 *
                                         (m_wideIndices ? sizeof(GLuint) : sizeof(GLushort))),
                 m_indices, GL_STATIC_DRAW);
    // The vertex array is unbound first; clearing the index buffer binding while it was bound
    // would detach the indices from it.
    if (m_vertexArray) glStateBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The CPU arrays hold everything the GL objects need, so these can be rebuilt without touching the
// particles.
void CCParticleSystemQuad::onComeToForeground(CCObject*) { createGLObjects(); }

void CCParticleSystemQuad::setBatchNode(CCObject* batchNode) { CCParticleSystem::setBatchNode(batchNode); }

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    if (!texture) {
        CCParticleSystem::setTexture(nullptr);
        return;
    }
    setTextureRect(texture, CCRect2D(kPointZero, texture->sizeInPoints()));
}

void CCParticleSystemQuad::setTextureRect(CCTexture2D* texture, const CCRect2D& rect) {
    // The base setter runs only when the GL texture name changes, so moving the rect within the
    // same texture rewrites just the coordinates.
    if (!m_texture || !texture || texture->glName() != m_texture->glName()) CCParticleSystem::setTexture(texture);
    setTexCoords(rect);
}

// Scales the rect from points to pixels, then divides by the texture's pixel size. With scale 2
// and a 128x128 texture, the rect (16, 0, 32, 32) becomes (32, 0, 64, 64), giving u from 0.25 to
// 0.75 and v from 0 to 0.5.
void CCParticleSystemQuad::setTexCoords(const CCRect2D& pointRect) {
    const float s = scaleFactor();
    const CCRect2D rect(pointRect.origin.x * s, pointRect.origin.y * s, pointRect.size.width * s,
                        pointRect.size.height * s);
    float w = pointRect.size.width, h = pointRect.size.height;
    if (m_texture) {
        w = static_cast<float>(m_texture->widthInPixels());
        h = static_cast<float>(m_texture->heightInPixels());
    }
    const float left = rect.origin.x / w, right = left + rect.size.width / w;
    const float top = rect.origin.y / h, bottom = top + rect.size.height / h;
    if (!m_quads) return;
    // Every slot is written, live or not, because writeParticleQuad never sets texture
    // coordinates.
    for (uint32_t i = 0; i < m_totalParticles; ++i) {
        CCQuad& q = m_quads[i];
        q.bl.texCoords = {left, bottom};
        q.br.texCoords = {right, bottom};
        q.tl.texCoords = {left, top};
        q.tr.texCoords = {right, top};
    }
}

void CCParticleSystemQuad::writeParticleQuad(CCParticle* p, const CCPoint2D& position) {
    if (!m_quads || m_particleIdx >= m_totalParticles) return;
    CCQuad& q = m_quads[m_particleIdx];
    CCColorRGBA8 c;
    // With premultiplied colour the channels are scaled by alpha here: red 1.0 at alpha 0.5 is
    // stored as 127 instead of 255, while alpha is 127 either way.
    if (m_opacityModifiesRGB)
        c = CCColorRGBA8(colourByte(p->color.r * p->color.a * 255.0f), colourByte(p->color.g * p->color.a * 255.0f),
                         colourByte(p->color.b * p->color.a * 255.0f), colourByte(p->color.a * 255.0f));
    else
        c = CCColorRGBA8(colourByte(p->color.r * 255.0f), colourByte(p->color.g * 255.0f),
                         colourByte(p->color.b * 255.0f), colourByte(p->color.a * 255.0f));
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;

    const float h = p->size / 2.0f;
    const float x = position.x, y = position.y;
    if (p->rotation != 0.0f) {
        // Degrees to radians, negated so that positive rotation turns clockwise. At 90 the cosine
        // is 0 and the sine -1, which takes the corner (h, h) to (h, -h).
        const float a = -p->rotation * 0.017453292f;
        const float cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](CCQuadVertex& v, float u, float w) {
            v.position.x = u * cs - w * sn + x;
            v.position.y = u * sn + w * cs + y;
        };
        corner(q.bl, -h, -h);
        corner(q.br, h, -h);
        corner(q.tr, h, h);
        corner(q.tl, -h, h);
    } else {
        q.bl.position.x = x - h; q.bl.position.y = y - h;
        q.br.position.x = x + h; q.br.position.y = y - h;
        q.tl.position.x = x - h; q.tl.position.y = y + h;
        q.tr.position.x = x + h; q.tr.position.y = y + h;
    }
}

// Sends all slots, not just the live ones. glBufferSubData writes into storage sized by
// createGLObjects and cannot enlarge it.
void CCParticleSystemQuad::uploadQuads() {
    if (!m_buffers[0] || !m_quads) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(CCQuad) * m_totalParticles), m_quads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw() {
    if (m_particleIdx == 0 || !m_buffers[0]) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->activate();
    program->setBuiltinUniforms();
    glStateBindTexture(m_texture ? m_texture->glName() : 0);
    glStateBlendFunc(m_blendPair.src, m_blendPair.dst);
    // Must match the width fillIndices wrote, or GL would misread the index buffer.
    const GLenum type = m_wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // Live quads occupy the first m_particleIdx slots, so three particles draw the first 18
    // indices.
    const GLsizei count = static_cast<GLsizei>(m_particleIdx * 6);
    if (m_vertexArray) {
        glStateBindVertexArray(m_vertexArray);
        glDrawElements(GL_TRIANGLES, count, type, nullptr);
        glStateBindVertexArray(0);
    } else {
        // No vertex array has recorded the state, so attributes and both buffers are bound for
        // this draw. The null pointer below then means offset 0 in the index buffer.
        glStateEnableVertexAttribs(kVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        bindAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glDrawElements(GL_TRIANGLES, count, type, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glStateAddDrawCalls(1);
}

void CCParticleSystemQuad::setTotalParticles(uint32_t wanted) {
    const uint32_t n = allowedCount(wanted);
    if (n > m_allocatedParticles) {
        const bool wide = n > kMaxQuads16;
        // A successful realloc may have freed the old block, so each new pointer is stored at
        // once, even if a later one fails. After a failure some blocks are merely larger than
        // needed; count and index width still describe the old contents.
        auto* particles = static_cast<CCParticle*>(std::realloc(static_cast<void*>(m_particles), n * sizeof(CCParticle)));
        if (particles) m_particles = particles;
        auto* quads = static_cast<CCQuad*>(std::realloc(static_cast<void*>(m_quads), n * sizeof(CCQuad)));
        if (quads) m_quads = quads;
        void* indices = std::realloc(m_indices, n * 6 * (wide ? sizeof(GLuint) : sizeof(GLushort)));
        if (indices) m_indices = indices;
        if (!particles || !quads || !indices) {
            CCLog("Engine: no memory to grow a particle system to %u particles; it keeps %u", n, m_totalParticles);
            return;
        }
        // realloc leaves the added tail uninitialised, and growing starts over with no live
        // particles, so everything is cleared.
        std::memset(static_cast<void*>(m_particles), 0, n * sizeof(CCParticle));
        std::memset(static_cast<void*>(m_quads), 0, n * sizeof(CCQuad));
        m_wideIndices = wide;
        m_allocatedParticles = m_totalParticles = n;
        m_particleCount = 0;
        // Growth adds slots and may switch from 16- to 32-bit indices, so the whole index array is
        // rewritten before the buffers are recreated from it.
        fillIndices();
        createGLObjects();
        // Clearing the quads wiped their texture coordinates, so they are set again, for the whole
        // texture.
        if (m_texture) setTexCoords(CCRect2D(kPointZero, m_texture->sizeInPoints()));
    } else {
        // Shrinking keeps the memory and the index width: going from 20,000 to 100 still uses
        // 32-bit indices, as the existing index buffer does.
        m_totalParticles = n;
        if (m_particleCount > n) m_particleCount = n;
    }
    restart();
}

} // namespace engine
