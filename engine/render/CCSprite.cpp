/*
 * Keeps one textured quad (positions, texture coordinates, colour) up to date and gets it on
 * screen in one of two ways. Without a batch node, positions stay in the sprite's own space and
 * draw() sends the quad to GL itself. With one, placement setters just mark the sprite dirty, and
 * updateTransform() later computes positions in the batch node's space and copies the quad into
 * the shared atlas. setTextureRect() is the meeting point for frames, flips and rectangles, while
 * applyColorToQuad() does the same for colour and opacity. m_batchNode decides which way is taken,
 * so it must be right before either runs.
 */
#include "engine/render/CCSprite.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCAnimationCache.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

namespace {

// Bytes from one vertex to the next. Taking sizeof keeps the attribute pointers in draw() right if
// CCQuadVertex grows or gets padding.
constexpr GLsizei kStride = sizeof(CCQuadVertex);

// Runs the given init step on a new sprite. On success the caller gets an autoreleased object and
// must retain it, or add it to a parent, to keep it; on failure the result is null.
template <class Init>
CCSprite* createWith(Init init)
{
    CCSprite* sprite = new CCSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    // The sprite has not been autoreleased at this point, so deleting it directly cannot lead to a
    // second release from the pool.
    delete sprite;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

CCSprite::CCSprite() = default;

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_texture); }

CCSprite* CCSprite::create()
{
    return createWith([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::createFromTexture(CCTexture2D* texture)
{
    return createWith([&](CCSprite* s) { return s->initFromTexture(texture); });
}

// Unlike createFromTexture(), this path accepts a null texture: the result is a sprite of the
// rectangle's size with no texture.
CCSprite* CCSprite::createFromTextureRect(CCTexture2D* texture, const CCRect2D& rect)
{
    return createWith([&](CCSprite* s) { return s->initFromTexture(texture, rect); });
}

CCSprite* CCSprite::createFromFile(const std::string& file)
{
    return createWith([&](CCSprite* s) { return s->initFromFile(file); });
}

CCSprite* CCSprite::createFromFrame(CCSpriteFrame* frame)
{
    if (!frame) return nullptr;
    return createWith([&](CCSprite* s) { return s->initFromFrame(frame); });
}

CCSprite* CCSprite::createFromFrameName(const std::string& name)
{
    if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(name)) return createFromFrame(frame);
    CCLog("Engine: no sprite frame '%s' in the loaded sheets; showing error_texture.png", name.c_str());
    CCTexture2D* placeholder = CCTextureCache::instance()->loadTexture("error_texture.png");
    if (!placeholder) return nullptr;
    const CCSize2D size = placeholder->sizeInPoints();
    return createFromTextureRect(placeholder, CCRect2D(0.0f, 0.0f, size.width, size.height));
}

// An empty sprite: no texture and a zero rectangle, to be filled later by setTexture() and
// setTextureRect(), or by setDisplayFrame().
bool CCSprite::init() { return initFromTexture(nullptr, kRectZero); }

bool CCSprite::initFromTexture(CCTexture2D* texture)
{
    ENGINE_CHECK_RET(texture, false, "CCSprite::initFromTexture: null texture");
    const CCSize2D size = texture->sizeInPoints();
    return initFromTexture(texture, CCRect2D(0.0f, 0.0f, size.width, size.height));
}

bool CCSprite::initFromTexture(CCTexture2D* texture, const CCRect2D& rect)
{
    return initFromTexture(texture, rect, false);
}

bool CCSprite::initFromTexture(CCTexture2D* texture, const CCRect2D& rect, bool rotated)
{
    if (!CCNodeRGBA::init()) return false;
    // Clear the batch node before the calls below: while it is set, setTexture() returns without
    // effect and setTextureRect() marks the sprite dirty instead of placing the vertices.
    m_batchNode = nullptr;
    m_recursiveDirty = false;
    setDirty(false);
    setShaderProgram(CCShaderCache::instance()->getProgram(kShaderPositionTextureColor));
    m_opacityModifiesRGB = true;
    // These premultiplied settings remain if the texture is null on a new sprite, because
    // setTexture() then sees no change and skips updateBlendFunc().
    m_blendPair = CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_flipX = m_flipY = false;
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    m_quadOrigin = kPointZero;
    m_hasChildren = false;
    m_quad = CCQuad();
    const CCColorRGBA8 white(255, 255, 255, 255);
    m_quad.tl.color = m_quad.bl.color = m_quad.tr.color = m_quad.br.color = white;
    // The texture goes in before the rectangle, since setTextureCoords() divides by the texture's
    // pixel size.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

// Initialises with the frame's bare rectangle first; setDisplayFrame() then adds what that leaves
// out: the trim offset, the rotation and the untrimmed size.
bool CCSprite::initFromFrame(CCSpriteFrame* frame)
{
    ENGINE_CHECK_RET(frame, false, "CCSprite::initFromFrame: null frame");
    const bool ok = initFromTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return ok;
}

bool CCSprite::initFromFrameName(const std::string& name)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(name);
    if (!frame) {
        CCLog("Engine: no sprite frame '%s' in the loaded sheets", name.c_str());
        return false;
    }
    return initFromFrame(frame);
}

bool CCSprite::initFromFile(const std::string& file)
{
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture(file);
    if (!texture) return false;
    const CCSize2D size = texture->sizeInPoints();
    return initFromTexture(texture, CCRect2D(0.0f, 0.0f, size.width, size.height));
}

bool CCSprite::initFromFile(const std::string& file, const CCRect2D& rect)
{
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture(file);
    if (!texture) return false;
    return initFromTexture(texture, rect);
}

// ---------------------------------------------------------------------------------------------
// Texture, blend pair, batch node

void CCSprite::setTexture(CCTexture2D* texture)
{
    // A batched sprite is drawn with its atlas's texture, so its own is left alone. Setting the
    // same texture again also returns here, which keeps a blend pair chosen through
    // setBlendFunc().
    if (m_batchNode || texture == m_texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
    // Must follow the assignment, because the premultiplied flag is read from m_texture. It
    // replaces any blend pair set by hand.
    updateBlendFunc();
}

CCTexture2D* CCSprite::getTexture() const { return m_texture; }
void CCSprite::setBlendFunc(const CCBlendPair& blend) { m_blendPair = blend; }
CCBlendPair CCSprite::getBlendFunc() const { return m_blendPair; }

// Keeps the blend pair and the colour rule in step. Premultiplied texels already carry their
// alpha, so the source factor is GL_ONE and the vertex colour has to be scaled by opacity as well,
// or a fading sprite would stay too bright. Otherwise GL_SRC_ALPHA does that scaling while
// blending. A null texture takes the second branch.
void CCSprite::updateBlendFunc()
{
    if (m_texture && m_texture->isPremultiplied()) {
        m_blendPair = CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        setOpacityModifiesRGB(true);
    } else {
        m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setOpacityModifiesRGB(false);
    }
}

CCSpriteBatchNode* CCSprite::getBatchNode() const { return m_batchNode; }

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode)
{
    m_batchNode = batchNode;
    if (batchNode) {
        m_batchTransform = affineIdentity();
        m_textureAtlas = batchNode->getTextureAtlas();
    } else {
        // Leaving a batch: the index and atlas pointer no longer apply. m_recursiveDirty is
        // cleared too, because markBatchedDirty() returns at once while it is set and would ignore
        // changes in a later batch.
        m_atlasIndex = kIndexNotInAtlas;
        m_textureAtlas = nullptr;
        m_recursiveDirty = false;
        setDirty(false);
        // updateTransform() may have left batch-space or collapsed positions in the quad. draw()
        // applies the node's matrix itself, so it needs local positions again.
        placeQuadVertices();
    }
}

// ---------------------------------------------------------------------------------------------
// Rectangle, texture coordinates, flips

void CCSprite::setTextureRect(const CCRect2D& rect) { setTextureRect(rect, false, rect.size); }

// Takes the rectangle in points, with its size as the sprite appears upright, even when it is
// stored rotated. The rotation flag is stored first because setTextureCoords() reads it.
void CCSprite::setTextureRect(const CCRect2D& rect, bool rotated, const CCSize2D& untrimmedSize)
{
    m_rotatedInTexture = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    CCPoint2D offset = m_frameOffset;
    if (m_flipX) offset.x = -offset.x;
    if (m_flipY) offset.y = -offset.y;
    // Centres the trimmed rectangle in the untrimmed size, then shifts it by the frame offset.
    // With content 100 x 80, rectangle 60 x 40 and offset (5, -10), the origin is (5 + 20, -10 +
    // 20) = (25, 10). Flipped in x, the offset becomes -5 and the origin x 15, so the left and
    // right margins of 25 and 15 change places.
    m_quadOrigin.x = offset.x + (m_contentSize.width - m_rect.size.width) / 2.0f;
    m_quadOrigin.y = offset.y + (m_contentSize.height - m_rect.size.height) / 2.0f;
    // In a batch the corner positions depend on the transform too, so they wait for
    // updateTransform(). The new texture coordinates are already in m_quad and reach the atlas
    // with it.
    if (m_batchNode) {
        setDirty(true);
        return;
    }
    placeQuadVertices();
}

void CCSprite::placeQuadVertices()
{
    const float x1 = m_quadOrigin.x;
    const float y1 = m_quadOrigin.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.position = {x1, y1, 0.0f};
    m_quad.br.position = {x2, y1, 0.0f};
    m_quad.tl.position = {x1, y2, 0.0f};
    m_quad.tr.position = {x2, y2, 0.0f};
}

// Sets the size used for the corner positions. Texture coordinates are computed from a separate
// argument, so an override can draw a quad of another size than its texture part.
void CCSprite::setVertexRect(const CCRect2D& rect) { m_rect = rect; }

// Scales the rectangle from points to pixels, then divides by the texture's pixel size to get
// coordinates from 0 to 1. With no texture the previous coordinates stay as they are.
void CCSprite::setTextureCoords(const CCRect2D& pointRect)
{
    const float scale = contentScaleFactor();
    const CCRect2D rect(pointRect.origin * scale, pointRect.size * scale);
    // Batched quads are sampled from the atlas's texture, so its size is the one to divide by.
    CCTexture2D* texture = m_batchNode ? (m_textureAtlas ? m_textureAtlas->texture() : nullptr) : m_texture;
    if (!texture) return;
    const float w = static_cast<float>(texture->widthInPixels());
    const float h = static_cast<float>(texture->heightInPixels());
    if (w <= 0.0f || h <= 0.0f) return;  // an empty texture has no coordinates
    float left, right, top, bottom;
    if (m_rotatedInTexture) {
        // The rectangle lies turned clockwise: its width runs along the texture's y axis.
        left = rect.origin.x / w;
        // Width and height trade places. A 64 x 32 rectangle at (0, 0) in a 128 x 128 texture
        // gives right = 32 / 128 = 0.25 and bottom = 64 / 128 = 0.5; the sprite's lower edge then
        // runs from (0, 0) to (0, 0.5).
        right = (rect.origin.x + rect.size.height) / w;
        top = rect.origin.y / h;
        bottom = (rect.origin.y + rect.size.width) / h;
        // The sprite's horizontal axis lies along the texture's y here, so a flip in x swaps top
        // and bottom, the reverse of the upright case.
        if (m_flipX) std::swap(top, bottom);
        if (m_flipY) std::swap(left, right);
        m_quad.bl.texCoords = {left, top};
        m_quad.br.texCoords = {left, bottom};
        m_quad.tl.texCoords = {right, top};
        m_quad.tr.texCoords = {right, bottom};
    } else {
        left = rect.origin.x / w;
        right = (rect.origin.x + rect.size.width) / w;
        top = rect.origin.y / h;
        bottom = (rect.origin.y + rect.size.height) / h;
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        // Lower corners take the larger y coordinate, because the rectangle's y is counted from
        // the image's top while the node's y points up. At scale 1, a rectangle at y = 32 with
        // height 32 in a texture 128 high gives top 0.25 and bottom 0.5.
        m_quad.bl.texCoords = {left, bottom};
        m_quad.br.texCoords = {right, bottom};
        m_quad.tl.texCoords = {left, top};
        m_quad.tr.texCoords = {right, top};
    }
}

void CCSprite::setFlipX(bool flip)
{
    if (flip == m_flipX) return;
    m_flipX = flip;
    // A flip changes the texture coordinates and also the side the trim offset lies on, so the
    // whole rectangle is applied again from the stored values.
    setTextureRect(m_rect, m_rotatedInTexture, m_contentSize);
}

void CCSprite::setFlipY(bool flip)
{
    if (flip == m_flipY) return;
    m_flipY = flip;
    setTextureRect(m_rect, m_rotatedInTexture, m_contentSize);
}

// ---------------------------------------------------------------------------------------------
// Frames

void CCSprite::setDisplayFrame(CCSpriteFrame* frame)
{
    ENGINE_CHECK(frame, "CCSprite::setDisplayFrame: null frame");
    // Store the offset before setTextureRect(), which uses it to place the quad.
    m_frameOffset = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    // Has no effect while batched, so a frame for a batched sprite has to lie in the atlas's
    // texture.
    if (texture != m_texture) setTexture(texture);
    m_colorRect = frame->getColorRect();
    m_rotatedInTexture = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getUntrimmedSize());
}

// Compares rectangle, GL texture name and offset; rotation and untrimmed size are left out. Two
// texture objects with the same GL name count as equal, and a missing texture counts as name 0.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const
{
    if (!frame) return false;
    CCTexture2D* texture = frame->getTexture();
    const GLuint frameName = texture ? texture->glName() : 0;
    const GLuint ownName = m_texture ? m_texture->glName() : 0;
    return frame->getRect().equals(m_rect) && frameName == ownName && frame->getOffset().equals(m_frameOffset);
}

// Converts points back to pixels, the reverse of what the sprite stores: at a scale factor of 2, a
// width of 50 points is passed on as 100. The flips are not part of the frame.
CCSpriteFrame* CCSprite::makeDisplayFrame()
{
    const float scale = contentScaleFactor();
    return CCSpriteFrame::create(m_texture, CCRect2D(m_rect.origin * scale, m_rect.size * scale), m_rotatedInTexture,
                                 m_frameOffset * scale, m_contentSize * scale);
}

// An unknown animation or frame index is logged, and the sprite keeps the frame it has.
void CCSprite::setFrameFromAnimation(const std::string& animationName, unsigned frameIndex)
{
    CCAnimation* animation = CCAnimationCache::instance()->findAnimation(animationName);
    if (!animation) {
        CCLog("Engine: no animation '%s' in the animation cache", animationName.c_str());
        return;
    }
    CCSpriteFrame* frame = animation->frameAt(frameIndex);
    if (!frame) {
        CCLog("Engine: animation '%s' has no frame %u", animationName.c_str(), frameIndex);
        return;
    }
    setDisplayFrame(frame);
}

// ---------------------------------------------------------------------------------------------
// Colour

void CCSprite::applyColorToQuad()
{
    CCColorRGBA8 colour(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity);
    // Scales RGB by the opacity for premultiplied blending. The product is computed as int, so it
    // cannot overflow, and the division rounds down: red 200 at opacity 128 gives 25600 / 255 =
    // 100.
    if (m_opacityModifiesRGB) {
        colour.r = static_cast<uint8_t>(colour.r * m_displayedOpacity / 255);
        colour.g = static_cast<uint8_t>(colour.g * m_displayedOpacity / 255);
        colour.b = static_cast<uint8_t>(colour.b * m_displayedOpacity / 255);
    }
    m_quad.tl.color = m_quad.bl.color = m_quad.tr.color = m_quad.br.color = colour;
    // A colour change leaves the positions alone, so a quad with an atlas slot is written at once.
    // Without a slot, the dirty mark leaves the write to updateTransform().
    if (m_batchNode) {
        if (m_atlasIndex != kIndexNotInAtlas && m_textureAtlas) m_textureAtlas->updateQuad(m_quad, m_atlasIndex);
        else setDirty(true);
    }
}

void CCSprite::setOpacity(uint8_t opacity)
{
    // The node's call comes first here and in the three methods below, because applyColorToQuad()
    // reads the displayed colour and opacity that the node keeps.
    CCNodeRGBA::setOpacity(opacity);
    applyColorToQuad();
}

void CCSprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    applyColorToQuad();
}

void CCSprite::setColor(const CCColorRGB8& color)
{
    CCNodeRGBA::setColor(color);
    applyColorToQuad();
}

void CCSprite::updateDisplayedColor(const CCColorRGB8& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    applyColorToQuad();
}

void CCSprite::setOpacityModifiesRGB(bool modifies)
{
    if (modifies == m_opacityModifiesRGB) return;
    m_opacityModifiesRGB = modifies;
    applyColorToQuad();
}

bool CCSprite::opacityModifiesRGB() const { return m_opacityModifiesRGB; }

// ---------------------------------------------------------------------------------------------
// Placement: the node's work, then the dirty mark a batched sprite needs

bool CCSprite::isDirty() const { return m_dirty; }
void CCSprite::setDirty(bool dirty) { m_dirty = dirty; }

// m_recursiveDirty means the marks have already been passed down, so several setters in one frame
// walk the children once. updateTransform() clears it. Children need the mark because their batch
// transform is built on this sprite's.
void CCSprite::markBatchedDirty()
{
    if (!m_batchNode || m_recursiveDirty) return;
    m_recursiveDirty = true;
    setDirty(true);
    if (m_hasChildren) setDirtyRecursive(true);
}

void CCSprite::setDirtyRecursive(bool dirty)
{
    m_recursiveDirty = dirty;
    setDirty(dirty);
    if (!m_hasChildren || !m_children) return;
    for (CCObject* object : *m_children)
        if (CCSprite* child = dynamic_cast<CCSprite*>(object)) child->setDirtyRecursive(true);
}

// The placement setters from here to setRotationY() first let the node store the value, then mark
// the sprite. Outside a batch the mark does nothing.
void CCSprite::setDepthZ(float z)
{
    CCNodeRGBA::setDepthZ(z);
    markBatchedDirty();
}

void CCSprite::setScaleX(float s)
{
    CCNodeRGBA::setScaleX(s);
    markBatchedDirty();
}

void CCSprite::setScaleY(float s)
{
    CCNodeRGBA::setScaleY(s);
    markBatchedDirty();
}

void CCSprite::setScale(float s)
{
    CCNodeRGBA::setScale(s);
    markBatchedDirty();
}

void CCSprite::setPosition(const CCPoint2D& p)
{
    CCNodeRGBA::setPosition(p);
    markBatchedDirty();
}

void CCSprite::setSkewX(float degrees)
{
    CCNodeRGBA::setSkewX(degrees);
    markBatchedDirty();
}

void CCSprite::setSkewY(float degrees)
{
    CCNodeRGBA::setSkewY(degrees);
    markBatchedDirty();
}

void CCSprite::setAnchorPoint(const CCPoint2D& anchor)
{
    CCNodeRGBA::setAnchorPoint(anchor);
    markBatchedDirty();
}

// Visibility needs the mark as well: a batched sprite is hidden by collapsing its quad, which
// happens in updateTransform().
void CCSprite::setVisible(bool visible)
{
    CCNodeRGBA::setVisible(visible);
    markBatchedDirty();
}

void CCSprite::setRotation(float degrees)
{
    CCNodeRGBA::setRotation(degrees);
    markBatchedDirty();
}

void CCSprite::setRotationX(float degrees)
{
    CCNodeRGBA::setRotationX(degrees);
    markBatchedDirty();
}

void CCSprite::setRotationY(float degrees)
{
    CCNodeRGBA::setRotationY(degrees);
    markBatchedDirty();
}

void CCSprite::setPositionIgnoresAnchor(bool ignores) { CCNodeRGBA::setPositionIgnoresAnchor(ignores); }

// ---------------------------------------------------------------------------------------------
// Batched drawing

void CCSprite::updateTransform()
{
    if (isDirty()) {
        // A direct child of the batch node gets no sprite parent here, as its local transform
        // already leads into the batch node's space.
        CCSprite* spriteParent = m_parent && m_parent != m_batchNode ? dynamic_cast<CCSprite*>(m_parent) : nullptr;
        if (!m_visible || (spriteParent && spriteParent->m_hiddenByAncestor)) {
            // All four corners on one point give a quad with no area, so nothing shows while the
            // sprite keeps its atlas slot. The flag set next hides dirty descendants in the same
            // way.
            m_quad.tl.position = m_quad.bl.position = m_quad.tr.position = m_quad.br.position = CCVertex3F();
            m_hiddenByAncestor = true;
        } else {
            m_hiddenByAncestor = false;
            m_batchTransform = localToParentTransform();
            // The parent's matrix must already be current. It is, because a sprite updates itself
            // before the node call at the end goes on to its children.
            if (spriteParent) m_batchTransform = affineConcat(m_batchTransform, spriteParent->m_batchTransform);
            const CCAffineMatrix& t = m_batchTransform;
            const float x1 = m_quadOrigin.x;
            const float y1 = m_quadOrigin.y;
            const float x2 = x1 + m_rect.size.width;
            const float y2 = y1 + m_rect.size.height;
            // Applies the 2D matrix to one corner. With a = d = 2, b = c = 0 and translation (10,
            // 20), the corner (5, 5) becomes (20, 30).
            auto corner = [&](float x, float y) {
                return CCVertex3F{x * t.a + y * t.c + t.tx, x * t.b + y * t.d + t.ty, m_depthZ};
            };
            m_quad.bl.position = corner(x1, y1);
            m_quad.br.position = corner(x2, y1);
            m_quad.tr.position = corner(x2, y2);
            m_quad.tl.position = corner(x1, y2);
        }
        if (m_textureAtlas && m_atlasIndex != kIndexNotInAtlas) m_textureAtlas->updateQuad(m_quad, m_atlasIndex);
        // Clearing both flags lets the next placement change mark this sprite and its children
        // again.
        m_recursiveDirty = false;
        setDirty(false);
    }
    // Runs even when this sprite is clean, since a child may be dirty on its own.
    CCNodeRGBA::updateTransform();
}

void CCSprite::draw()
{
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    glStateEnableServerFlags(static_cast<uint32_t>(m_glStateFlags));
    // Activate before setting uniforms, because GL applies them to the current program.
    program->activate();
    program->setBuiltinUniforms();
    glStateBlendFunc(m_blendPair.src, m_blendPair.dst);
    glStateBindTexture(m_texture ? m_texture->glName() : 0);
    glStateEnableVertexAttribs(kVertexAttribFlagPosColorTex);
    // The pointers lead straight into m_quad, so no buffer may be bound to GL_ARRAY_BUFFER; GL
    // would read them as offsets into it.
    const char* base = reinterpret_cast<const char*>(&m_quad.tl);
    glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(CCQuadVertex, position));
    glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(CCQuadVertex, texCoords));
    // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0 for the shader.
    glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, base + offsetof(CCQuadVertex, color));
    // Reads four vertices in memory order from tl. CCQuad therefore has to begin with tl and keep
    // a zigzag order such as tl, bl, tr, br, or the two triangles would not fill the rectangle.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glStateAddDrawCalls(1);
}

// ---------------------------------------------------------------------------------------------
// Children. Inside a batch the children's quads live in the batch node's atlas too.

void CCSprite::addChild(CCNode* child) { CCNodeRGBA::addChild(child); }
void CCSprite::addChild(CCNode* child, int32_t zOrder) { CCNodeRGBA::addChild(child, zOrder); }

void CCSprite::addChild(CCNode* child, int32_t zOrder, int32_t tag)
{
    ENGINE_CHECK(child, "CCSprite::addChild: null child");
    if (m_batchNode) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        ENGINE_CHECK(sprite, "CCSprite::addChild: a sprite inside a batch node takes only sprites as children");
        // Refused children must not reach the atlas: check what the node's addChild would refuse.
        ENGINE_CHECK(!child->getParent(), "CCSprite::addChild: the child already has a parent; remove it first");
        for (CCNode* n = this; n; n = n->getParent())
            ENGINE_CHECK(n != child, "CCSprite::addChild: a node cannot become a child of its own descendant");
        // The child enters the batch before it joins the node's list, so it has no parent yet
        // during this call.
        m_batchNode->appendSprite(sprite);
        if (!m_childrenNeedSorting) markReorderDirtyRecursive();
    }
    CCNodeRGBA::addChild(child, zOrder, tag);
    // The dirty marks are passed down only while this is set.
    m_hasChildren = true;
}

void CCSprite::removeChild(CCNode* child, bool cleanup)
{
    // Stops a sprite that belongs to another parent from losing its atlas quad.
    if (!child || child->getParent() != this) return;
    if (m_batchNode) {
        // The quad leaves the atlas first, while the child is still attached; the node's removal
        // may release its last reference.
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) m_batchNode->removeFromAtlas(sprite);
    }
    CCNodeRGBA::removeChild(child, cleanup);
}

void CCSprite::removeAllChildren(bool cleanup)
{
    // The atlas is cleared of the children's quads while the list still holds them; the node call
    // afterwards empties it.
    if (m_batchNode && m_children) {
        for (CCObject* object : *m_children)
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(object)) m_batchNode->removeFromAtlas(sprite);
    }
    CCNodeRGBA::removeAllChildren(cleanup);
    m_hasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int32_t zOrder)
{
    ENGINE_CHECK(child && child->getParent() == this, "CCSprite::reorderChild: the node is not a child of this sprite");
    if (child->getZOrder() == zOrder) return;
    // If the mark is already set, the sprites above carry it too, so the walk and the batch node's
    // flag are skipped.
    if (m_batchNode && !m_childrenNeedSorting) {
        markReorderDirtyRecursive();
        m_batchNode->setReorderFlag(true);
    }
    CCNodeRGBA::reorderChild(child, zOrder);
}

// Marks this sprite and each sprite ancestor below the batch node, stopping at one already marked.
// For a batch node holding A, A holding B and B holding C, a change among C's children marks C,
// then B, then A.
void CCSprite::markReorderDirtyRecursive()
{
    if (m_childrenNeedSorting) return;
    m_childrenNeedSorting = true;
    for (CCNode* n = m_parent; n && n != m_batchNode; n = n->getParent()) {
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(n)) {
            sprite->markReorderDirtyRecursive();
            break;  // that sprite passes the mark further up
        }
    }
}

void CCSprite::sortChildren()
{
    if (!m_childrenNeedSorting) return;
    CCNodeRGBA::sortChildren();
    if (m_batchNode && m_children) {
        // In a batch the drawing order covers the whole subtree, so sorting follows the marks
        // down. Sprites without the mark return at once.
        for (CCObject* object : *m_children) static_cast<CCNode*>(object)->sortChildren();
    }
    m_childrenNeedSorting = false;
}

} // namespace engine
