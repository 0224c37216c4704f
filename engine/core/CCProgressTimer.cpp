/*
 * Shows part of a sprite, either as a sweep around a midpoint or as a growing bar, by building its
 * own small vertex array from the sprite's quad. A change of percentage leads to updateProgress(),
 * which picks the radial or the bar builder; both work in unit coordinates and turn them into
 * positions and texture coordinates through fillVertex(). draw() sends the array as it stands, so
 * once the array is freed nothing shows until a rebuild. CCProgressTo drives the same path by
 * setting the percentage over time.
 */
#include "engine/core/CCProgressTimer.h"

#include <new>

#include "engine/core/CCActionCopy.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

// draw() passes fixed byte offsets, 0 for position, 8 for colour and 12 for texture coordinates,
// that depend on this layout.
static_assert(sizeof(CCProgressTimer::Vertex) == 20, "a progress vertex is 20 bytes");

namespace {

// Corners of the unit square clockwise from the top right; 4 and beyond give (0, 0).
CCPoint2D cornerAt(int index)
{
    if (index < 0 || index > 3) return CCPoint2D(0.0f, 0.0f);
    const unsigned bits = 0x4B;
    // Two bits per corner, x above y: index 1 reads bits 3 and 2, giving (1, 0).
    return CCPoint2D(static_cast<float>((bits >> (2 * index + 1)) & 1), static_cast<float>((bits >> (2 * index)) & 1));
}

} // namespace

CCProgressTimer::~CCProgressTimer()
{
    freeVertexData();
    CC_SAFE_RELEASE(m_sprite);
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite)
{
    ENGINE_CHECK_RET(sprite, nullptr, "CCProgressTimer::create: null sprite; a progress timer shows a sprite");
    auto* timer = new CCProgressTimer();
    return finishCreate(timer, timer->initWithSprite(sprite));
}

bool CCProgressTimer::initWithSprite(CCSprite* sprite)
{
    ENGINE_CHECK_RET(sprite, false, "CCProgressTimer::initWithSprite: null sprite");
    setPercentage(0.0f);
    freeVertexData();
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    m_kind = kCCProgressTimerRadial;
    m_reverse = false;
    m_midpoint = CCPoint2D(0.5f, 0.5f);
    m_barChangeRate = CCPoint2D(1.0f, 1.0f);
    setSprite(sprite);
    setShaderProgram(CCShaderCache::instance()->getProgram(kShaderPositionTextureColor));
    return true;
}

void CCProgressTimer::freeVertexData()
{
    delete[] m_vertexData;
    m_vertexData = nullptr;
    m_vertexCount = 0;
}

void CCProgressTimer::setSprite(CCSprite* sprite)
{
    if (sprite == m_sprite) return;
    ENGINE_CHECK(sprite, "CCProgressTimer::setSprite: null sprite refused; the timer keeps its sprite");
    // Retained before the old sprite goes, since the old one may hold the last other reference to
    // the new one.
    sprite->retain();
    CC_SAFE_RELEASE(m_sprite);
    m_sprite = sprite;
    setContentSize(sprite->getContentSize());
    freeVertexData();
}

void CCProgressTimer::setType(CCProgressTimerKind kind)
{
    if (kind == m_kind) return;
    // A radial fan can also have 4 vertices, so a kept bar array could pass the radial count check
    // with the wrong corners in it.
    freeVertexData();
    m_kind = kind;
}

void CCProgressTimer::setPercentage(float percentage)
{
    // Compared before clamping: 150 on a timer at 100 still rebuilds, and ends at 100.
    if (percentage == m_percentage) return;
    m_percentage = clampFloat(percentage, 0.0f, 100.0f);
    updateProgress();
}

CCPoint2D CCProgressTimer::getMidpoint() const { return m_midpoint; }

void CCProgressTimer::setMidpoint(const CCPoint2D& midpoint)
{
    m_midpoint = pointClamp(midpoint, CCPoint2D(0.0f, 0.0f), CCPoint2D(1.0f, 1.0f));
    // Built geometry depends on the midpoint throughout: rebuild it whole.
    if (m_vertexData) {
        freeVertexData();
        updateProgress();
    }
}

CCPoint2D CCProgressTimer::getBarChangeRate() const { return m_barChangeRate; }

void CCProgressTimer::setBarChangeRate(const CCPoint2D& rate)
{
    m_barChangeRate = rate;
    if (m_vertexData) {
        freeVertexData();
        updateProgress();
    }
}

void CCProgressTimer::updateProgress()
{
    if (m_kind == kCCProgressTimerRadial)
        rebuildRadial();
    else
        rebuildBar();
}

CCPoint2D CCProgressTimer::textureCoordAt(const CCPoint2D& alpha) const
{
    if (!m_sprite) return CCPoint2D(0.0f, 0.0f);
    const CCQuad& quad = m_sprite->getQuad();
    CCPoint2D a = alpha;
    // A rotated texture rect has its axes exchanged, so x runs along v and y along u.
    if (m_sprite->isTextureRectRotated()) a = CCPoint2D(a.y, a.x);
    const CCTex2F& min = quad.bl.texCoords;
    const CCTex2F& max = quad.tr.texCoords;
    return CCPoint2D(min.u * (1.0f - a.x) + max.u * a.x, min.v * (1.0f - a.y) + max.v * a.y);
}

CCPoint2D CCProgressTimer::positionAt(const CCPoint2D& alpha) const
{
    if (!m_sprite) return CCPoint2D(0.0f, 0.0f);
    const CCQuad& quad = m_sprite->getQuad();
    const CCVertex3F& min = quad.bl.position;
    const CCVertex3F& max = quad.tr.position;
    return CCPoint2D(min.x * (1.0f - alpha.x) + max.x * alpha.x, min.y * (1.0f - alpha.y) + max.y * alpha.y);
}

void CCProgressTimer::refreshVertexColors()
{
    if (!m_sprite || !m_vertexData || m_vertexCount <= 0) return;
    const CCColorRGBA8 color = m_sprite->getQuad().tl.color;
    for (int32_t i = 0; i < m_vertexCount; ++i) m_vertexData[i].color = color;
}

void CCProgressTimer::fillVertex(int32_t index, const CCPoint2D& alpha)
{
    const CCPoint2D tex = textureCoordAt(alpha);
    const CCPoint2D pos = positionAt(alpha);
    m_vertexData[index].u = tex.x;
    m_vertexData[index].v = tex.y;
    m_vertexData[index].x = pos.x;
    m_vertexData[index].y = pos.y;
}

void CCProgressTimer::rebuildRadial()
{
    if (!m_sprite) return;
    const float alpha = m_percentage / 100.0f;
    // Turns back from a full circle: at 25% the angle is three quarters of a turn anticlockwise,
    // which points right, a clockwise quarter from the top.
    const float angle = 6.2831855f * (1.0f - alpha);
    const CCPoint2D top(m_midpoint.x, 1.0f);
    const CCPoint2D sweep = pointRotateAround(top, m_midpoint, angle);

    int index = 0;
    CCPoint2D hit;
    // At both ends the ray points straight up, so the angle cannot tell empty from full; index 0
    // gives 3 vertices with no area, index 4 gives all 7.
    if (alpha == 0.0f) {
        hit = top;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = top;
        index = 4;
    } else {
        float bestT = 3.4028235e38f;
        for (int i = 0; i <= 4; ++i) {
            CCPoint2D edgeA = cornerAt(i % 4);
            CCPoint2D edgeB = cornerAt((i + 3) % 4);
            // The top edge is split at the midpoint: i = 0 is the part right of it, where the
            // sweep starts, and i = 4 the part left of it, where the sweep ends. With midpoint x
            // 0.3 the split lies at 1 - 0.7 = 0.3.
            if (i == 0) edgeB = pointLerp(edgeA, edgeB, 1.0f - m_midpoint.x);
            if (i == 4) edgeA = pointLerp(edgeA, edgeB, 1.0f - m_midpoint.x);
            float s = 0.0f, t = 0.0f;
            if (!lineIntersectParams(edgeA, edgeB, m_midpoint, sweep, &s, &t)) continue;
            // Both top parts lie on one line and give the same t, so only s tells them apart. For
            // the other edges the smallest t at or above 0 marks where the ray leaves the square.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) continue;
            if (t >= 0.0f && t < bestT) {
                bestT = t;
                index = i;
            }
        }
        hit = m_midpoint + (sweep - m_midpoint) * bestT;
    }

    const int32_t needed = index + 3;
    // An equal count means the same corners are passed, so only the last vertex moves: with a
    // centred midpoint, 30% and 35% both end on the right edge with 4 vertices.
    if (m_vertexCount == needed && m_vertexData) {
        refreshVertexColors();
    } else {
        freeVertexData();
        m_vertexData = new (std::nothrow) Vertex[needed]();
        // On failure the count is still 0 from freeVertexData(), and draw() skips the timer.
        if (!m_vertexData) return;
        m_vertexCount = needed;
        refreshVertexColors();
        fillVertex(0, m_midpoint);
        fillVertex(1, top);
        for (int i = 0; i < index; ++i) fillVertex(i + 2, cornerAt(i));
    }
    fillVertex(m_vertexCount - 1, hit);
}

void CCProgressTimer::rebuildBar()
{
    if (!m_sprite) return;
    const float alpha = m_percentage / 100.0f;
    // A rate of 0 keeps that axis full, and 1 scales it with the percentage: rate (1, 0) at 50%
    // gives half sizes 0.25 and 0.5.
    const CCPoint2D half = CCPoint2D((1.0f - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                                     (1.0f - m_barChangeRate.y) + alpha * m_barChangeRate.y) *
                           0.5f;
    CCPoint2D min = m_midpoint - half;
    CCPoint2D max = m_midpoint + half;
    // A box that overhangs is shifted, not cut: midpoint x 0 with half size 0.25 turns -0.25..0.25
    // into 0..0.5, so the bar fills from the left.
    if (min.x < 0.0f) {
        max.x -= min.x;
        min.x = 0.0f;
    }
    if (max.x > 1.0f) {
        min.x -= max.x - 1.0f;
        max.x = 1.0f;
    }
    if (min.y < 0.0f) {
        max.y -= min.y;
        min.y = 0.0f;
    }
    if (max.y > 1.0f) {
        min.y -= max.y - 1.0f;
        max.y = 1.0f;
    }
    if (!m_vertexData) {
        m_vertexData = new (std::nothrow) Vertex[4]();
        if (!m_vertexData) return;
        m_vertexCount = 4;
    }
    // Left pair then right pair, top before bottom, the zigzag a triangle strip needs to cover the
    // rectangle.
    fillVertex(0, CCPoint2D(min.x, max.y));
    fillVertex(1, CCPoint2D(min.x, min.y));
    fillVertex(2, CCPoint2D(max.x, max.y));
    fillVertex(3, CCPoint2D(max.x, min.y));
    refreshVertexColors();
}

void CCProgressTimer::draw()
{
    if (!m_vertexData || !m_sprite) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->activate();
    program->setBuiltinUniforms();
    const CCBlendPair blend = m_sprite->getBlendFunc();
    glStateBlendFunc(blend.src, blend.dst);
    glStateEnableVertexAttribs(kVertexAttribFlagPosColorTex);
    CCTexture2D* texture = m_sprite->getTexture();
    glStateBindTexture(texture ? texture->glName() : 0);
    const char* base = reinterpret_cast<const char*>(m_vertexData);
    constexpr GLsizei kStride = sizeof(Vertex);
    // These are addresses in client memory, not buffer offsets, so no array buffer may be bound
    // here.
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride, base);
    glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride, base + 12);
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, base + 8);
    glDrawArrays(m_kind == kCCProgressTimerRadial ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, 0, m_vertexCount);
    glStateAddDrawCalls(1);
}

// ---- CCProgressTo ----

CCProgressTo* CCProgressTo::create(float duration, float percentage)
{
    auto* action = new CCProgressTo();
    action->initWithPercentage(duration, percentage);
    action->autorelease();
    return action;
}

bool CCProgressTo::initWithPercentage(float duration, float percentage)
{
    CCActionInterval::initWithDuration(duration);
    m_to = percentage;
    return true;
}

CCObject* CCProgressTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCProgressTo* copy = actionCopyTarget<CCProgressTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    // m_from is not passed on, because startWithTarget() reads it from the timer.
    copy->initWithPercentage(m_duration, m_to);
    return copy;
}

void CCProgressTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<CCProgressTimer*>(target);
    if (!timer) {
        CCLog("Engine: CCProgressTo runs on a node that is no progress timer; it changes nothing");
        return;
    }
    m_from = timer->getPercentage();
    // A full timer starts over from empty, so a run from 100 to 30 goes from 0 to 30.
    if (m_from == 100.0f) m_from = 0.0f;
}

void CCProgressTo::update(float t)
{
    // From 20 to 80, t = 0.25 sets 35; the setter clamps any overshoot.
    if (auto* timer = dynamic_cast<CCProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

} // namespace engine
