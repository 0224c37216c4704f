/*
 * Plays one section of a .sam animation on a scene node. init sets up the handler but starts
 * nothing: playSection picks the section and its time events, update moves the frame and reports
 * to the listener, and draw walks the current frame's objects and issues one quad for each
 * textured one. m_handler holds the playback position that update changes and draw reads, while
 * m_state decides whether either does its work. File sizes and matrices are in pixels, the content
 * size in points, so the content scale factor converts between them.
 */
#include "engine/animation/SamAnimNode.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/animation/DetSamAnimNodeListener.h"

#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNodeListener.h"
#include "engine/core/CCLog.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCQuad.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"

namespace SamAnim {

namespace {

constexpr GLsizei kStride = sizeof(engine::CCQuadVertex);

uint8_t toByte(int channel)
{
    // Clamped because a plain cast would wrap: 256 would become 0 and -1 would become 255.
    return static_cast<uint8_t>(channel < 0 ? 0 : channel > 255 ? 255 : channel);
}

} // namespace

SamAnimNode* SamAnimNode::create(const std::string& path, int id, SamAnimNodeListener* listener)
{
    SamAnimNode* node = new SamAnimNode();
    return engine::finishCreate(node, node->init(path, id, listener));
}

bool SamAnimNode::init(const std::string& path, int id, SamAnimNodeListener* listener)
{
    if (!engine::CCNode::init()) return false;
    const AnimationInfo info = getAnimationInfo(path);
    if (!info.valid) return false;
    m_handler = makeHandler(info);
    const float scale = engine::contentScaleFactor();
    // Pixels to points: a 200 pixel wide animation at scale 2 makes a node 100 points wide. draw
    // multiplies the scale back in.
    setContentSize(engine::CCSize2D(info.width / scale, info.height / scale));
    m_id = id;
    m_listener = listener;
    m_state = kNotStarted;
    m_flipX = false;
    m_flipY = false;
    m_speedFactor = 1.0f;
    m_loop = false;
    setShaderProgram(engine::CCShaderCache::instance()->getProgram(engine::kShaderPositionTextureColor));
    scheduleFrameUpdate();
    setAnchorPoint(engine::CCPoint2D(0.5f, 0.5f));
    return true;
}

bool SamAnimNode::playSection(const std::string& label, bool loop)
{
    ENGINE_CHECK_RET(m_state != kNoAnimation, false, "SamAnimNode::playSection: the node has no animation; create it first");
    ENGINE_CHECK_RET(!label.empty(), false, "SamAnimNode::playSection: empty section label");
    // An unknown label leaves m_state as it was but makes the handler invalid, which stops both
    // frame advance and drawing until a later call succeeds.
    if (!playSectionByLabel(m_handler, label)) {
        engine::CCLog("Engine: animation '%s' has no section '%s'", m_handler.key.c_str(), label.c_str());
        return false;
    }
    m_state = kPlaying;
    m_loop = loop;
    // The pending list is a copy that update uses up, while m_timeEvents keeps the originals, so
    // each start of the section, loops included, arms its events again. An event added during a
    // run counts from the next start.
    auto events = m_timeEvents.find(label);
    if (events != m_timeEvents.end())
        m_pendingTimeEvents = events->second;
    else
        m_pendingTimeEvents.clear();
    return true;
}

void SamAnimNode::addTimeEvent(const std::string& sectionLabel, const std::string& eventLabel, float fraction,
                               int eventId)
{
    m_timeEvents[sectionLabel].push_back(TimeEvent{eventLabel, fraction, eventId});
}

void SamAnimNode::update(float dt)
{
    if (m_state != kPlaying) return;
    const bool ended = advanceFrame(m_handler, dt, m_handler.frameRate * m_speedFactor);

    // A section of one frame (or none) has no span to divide by: it counts as run through.
    const float span = static_cast<float>(m_handler.sectionLastFrame - m_handler.sectionFirstFrame);
    // In a section from frame 10 to 20, frame 15 gives 0.5, so events with a fraction up to 0.5
    // are due. Reaching the end sets the frame to exactly 20 and progress to 1.
    const float progress =
        span > 0.0f ? (m_handler.currentFrame - static_cast<float>(m_handler.sectionFirstFrame)) / span : 1.0f;

    // The listener may remove this node; keep it alive until the update is done.
    retain();
    bool reported = false;
    TimeEvent event;
    // Reports at most one event per update: the first due one in the order they were added. Other
    // due events are removed with it, so if progress jumps from 0.1 to 0.35, events at 0.2 and 0.3
    // yield one report.
    for (auto it = m_pendingTimeEvents.begin(); it != m_pendingTimeEvents.end();) {
        if (it->fraction <= progress) {
            if (!reported) {
                event = *it;
                reported = true;
            }
            it = m_pendingTimeEvents.erase(it);
        } else {
            ++it;
        }
    }
    if (reported) {
        engine::engineLog("Trigger anim time event: %d, %s, %d", m_id, event.label.c_str(), event.eventId);
        if (m_listener) m_listener->onTimeEvent(m_id, event.label, event.eventId);
    }
    if (ended) {
        // A copy, since a section started from within the listener call overwrites
        // m_handler.label.
        const std::string label = m_handler.label;
        // The new state is set before the listener hears of the end, so a section it starts from
        // there is not overwritten afterwards. A paused node goes on drawing its last frame.
        if (m_loop)
            playSection(label, true);
        else
            m_state = kPaused;
        if (m_listener) m_listener->onSectionFinished(m_id, label);
    }
    // Balances the retain above and may delete the node, so no member may be touched after it.
    release();
}

void SamAnimNode::draw()
{
    if ((m_state != kPlaying && m_state != kPaused) || !m_handler.valid) return;
    engine::CCGLProgram* program = getShaderProgram();
    if (!program) return;

    const float scale = engine::contentScaleFactor();
    const float widthInPixels = m_contentSize.width * scale;
    const float heightInPixels = m_contentSize.height * scale;
    bool prepared = false;
    std::vector<DrawnImage> drawn;
    FrameObject object;
    beginFrameObjects(m_handler);
    while (nextFrameObject(m_handler, &object)) {
        if (!object.sprite || !object.sprite->texture()) continue;
        // GL state is set up at the first object that has a texture, so a frame with nothing to
        // show leaves it alone.
        if (!prepared) {
            engine::glStateEnableServerFlags(static_cast<uint32_t>(m_glStateFlags));
            program->activate();
            program->setBuiltinUniforms();
            engine::glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            engine::glStateEnableVertexAttribs(engine::kVertexAttribFlagPosColorTex);
            prepared = true;
        }
        // The file's y axis points down; the node's points up.
        const float (&m)[3][3] = object.matrix.m;
        // Only the translation needs flipping, as the matrix's linear part is already y-up. With a
        // height of 200, a file y of 50 becomes 150.
        const float ty = heightInPixels - m[1][2];
        const engine::CCColorRGBA8 colour(toByte(object.red), toByte(object.green), toByte(object.blue),
                                          toByte(object.alpha));
        // A copy: the sprite's own quad is shared by every animation that shows the image.
        engine::CCQuad quad = object.sprite->quad();
        for (engine::CCQuadVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            const float x = v->position.x, y = v->position.y;
            v->position.x = m[0][2] + m[0][0] * x + m[0][1] * y;
            v->position.y = ty + m[1][0] * x + m[1][1] * y;
            // Mirrors within the content width: in 100 pixels, x = 30 becomes 70.
            if (m_flipX) v->position.x = widthInPixels - v->position.x;
            v->color = colour;
        }
        if (m_drawListener) {
            // The box of the drawn corners, back in the file's y-down points.
            float left = quad.tl.position.x, right = left, bottom = quad.tl.position.y, top = bottom;
            // Rotation or mirroring can put any corner at an extreme, so all four are compared.
            for (const engine::CCQuadVertex* v : {&quad.bl, &quad.tr, &quad.br}) {
                left = std::min(left, v->position.x);
                right = std::max(right, v->position.x);
                bottom = std::min(bottom, v->position.y);
                top = std::max(top, v->position.y);
            }
            DrawnImage image;
            image.path = object.sprite->path();
            // The y-up top edge becomes the box's y. With height 200, scale 2 and corners from 140
            // to 160, the box starts at y 20 and is 10 points high.
            image.rect = engine::CCRect2D(left / scale, (heightInPixels - top) / scale, (right - left) / scale,
                                          (top - bottom) / scale);
            image.imageSize = object.sprite->rect().size;
            drawn.push_back(image);
        }
        engine::glStateBindTexture(object.sprite->texture()->glName());
        // The attributes point straight into the local quad, which glDrawArrays reads before
        // returning. This needs no buffer bound to GL_ARRAY_BUFFER, or the pointers would be taken
        // as offsets into it.
        const char* base = reinterpret_cast<const char*>(&quad.tl);
        glVertexAttribPointer(engine::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                              base + offsetof(engine::CCQuadVertex, position));
        glVertexAttribPointer(engine::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              base + offsetof(engine::CCQuadVertex, color));
        glVertexAttribPointer(engine::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                              base + offsetof(engine::CCQuadVertex, texCoords));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        engine::glStateAddDrawCalls(1);
    }
    // Reported after the loop, because a listener that began another object walk in the middle
    // would reset the process-wide one.
    if (m_drawListener && !drawn.empty()) m_drawListener->onImagesDrawn(this, drawn);
}

} // namespace SamAnim
