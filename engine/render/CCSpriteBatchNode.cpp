/*
 * Batches sprites by keeping two parallel sequences: m_atlasSprites, the list of sprites, and the
 * quads of m_textureAtlas, tied together by the atlas index stored in each sprite. Adding a child
 * appends it and its sprite descendants at the end and sets m_childrenNeedSorting. The next visit
 * sorts the tree, walks it depth first and swaps entries until both sequences follow the drawing
 * order, then draws the quads together. Code that moves an entry in one sequence has to move it in
 * the other and correct the stored index. The init methods create the atlas and both lists, so
 * they come before adding or removing children.
 */
#include "engine/render/CCSpriteBatchNode.h"

#include <utility>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    // Sprites that outlive the node must not keep pointers to it or to its atlas.
    if (m_atlasSprites)
        for (CCObject* object : *m_atlasSprites) static_cast<CCSprite*>(object)->setBatchNode(nullptr);
    CC_SAFE_RELEASE(m_textureAtlas);
    CC_SAFE_RELEASE(m_atlasSprites);
}

CCSpriteBatchNode* CCSpriteBatchNode::createFromTexture(CCTexture2D* texture, unsigned capacity)
{
    CCSpriteBatchNode* node = new CCSpriteBatchNode();
    return finishCreate(node, node->initWithTexture(texture, capacity));
}

CCSpriteBatchNode* CCSpriteBatchNode::createFromFile(const std::string& image, unsigned capacity)
{
    CCTexture2D* texture = CCTextureCache::instance()->loadTexture(image);
    if (!texture) {
        CCLog("Engine: sprite batch node not created: image '%s' does not load", image.c_str());
        return nullptr;
    }
    return createFromTexture(texture, capacity);
}

bool CCSpriteBatchNode::init()
{
    // The reference from new is given up once initWithTexture has handed the texture to the atlas.
    // Capacity 0 turns into kDefaultCapacity there.
    CCTexture2D* empty = new CCTexture2D();
    const bool ok = initWithTexture(empty, 0);
    empty->release();
    return ok;
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned capacity)
{
    if (capacity == 0) capacity = kDefaultCapacity;
    // Colours of a premultiplied texture already contain their alpha, so the source factor is
    // GL_ONE. The pair is replaced further down for a null texture or one with plain alpha, where
    // blending has to do the multiplication.
    m_blendPair = CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    CC_SAFE_RELEASE_NULL(m_textureAtlas);
    m_textureAtlas = new CCTextureAtlas();
    if (!m_textureAtlas->initWithTexture(texture, capacity)) {
        CCLog("Engine: sprite batch node: no memory for an atlas of %u quads", capacity);
        return false;
    }
    if (!texture || !texture->isPremultiplied()) m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The child list is replaced, not emptied: sprites in an old list are not detached from the
    // node. Initialise before adding children.
    CC_SAFE_RELEASE(m_children);
    m_children = new CCArray(capacity);
    CC_SAFE_RELEASE(m_atlasSprites);
    m_atlasSprites = new CCArray(capacity);
    setShaderProgram(CCShaderCache::instance()->getProgram(kShaderPositionTextureColor));
    return true;
}

CCTexture2D* CCSpriteBatchNode::getTexture() const { return m_textureAtlas ? m_textureAtlas->texture() : nullptr; }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    if (!m_textureAtlas) return;
    m_textureAtlas->setTexture(texture);
    // A premultiplied texture leaves the blend pair as it was, including one set through
    // setBlendFunc.
    if (!texture || !texture->isPremultiplied()) m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCSpriteBatchNode::setBlendFunc(const CCBlendPair& blend) { m_blendPair = blend; }
CCBlendPair CCSpriteBatchNode::getBlendFunc() const { return m_blendPair; }

// ---------------------------------------------------------------------------------------------
// The atlas

bool CCSpriteBatchNode::growAtlas()
{
    const unsigned before = m_textureAtlas->capacity();
    // Grows by about a third: 29 quads become (116 + 4) / 3 = 40. The added 4 keeps small atlases
    // growing: 1 becomes 2 and 2 becomes 4, where a plain 4/3 would round back to the same number.
    const uint32_t wanted = (static_cast<uint32_t>(before) * 4u + 4u) / 3u;
    // The capacity is compared as well as the result, because insertSpriteQuad calls this in a
    // loop that would not end if a resize reported success without adding room.
    if (!m_textureAtlas->resizeCapacity(wanted) || m_textureAtlas->capacity() <= before) {
        CCLog("Engine: sprite batch node: the atlas cannot grow beyond %u quads", m_textureAtlas->capacity());
        return false;
    }
    return true;
}

// Goes parent first, then descendants in child order, whatever their z. That order is provisional;
// the flag set here makes sortChildren put children of negative z before their parent.
void CCSpriteBatchNode::appendSprite(CCSprite* sprite)
{
    if (!sprite || !m_textureAtlas) return;
    m_childrenNeedSorting = true;
    if (m_textureAtlas->totalQuads() >= m_textureAtlas->capacity() && !growAtlas()) {
        // Left out of the batch: it stays in the tree but is not drawn.
        return;
    }
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    m_atlasSprites->addObject(sprite);
    const uint32_t index = m_atlasSprites->count() - 1;
    // The new list position is also the quad's index, which keeps both sequences aligned. When the
    // atlas is full the method has already returned, so the sprite's descendants are left out with
    // it.
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(sprite->getQuad(), index);
    if (CCArray* children = sprite->getChildren()) {
        for (CCObject* object : *children)
            if (CCSprite* child = dynamic_cast<CCSprite*>(object)) appendSprite(child);
    }
}

void CCSpriteBatchNode::removeFromAtlas(CCSprite* sprite)
{
    // A sprite without this batch node has no entry here. This also covers sprites that
    // appendSprite had to leave out.
    if (!sprite || sprite->getBatchNode() != this) return;
    const uint32_t index = sprite->getAtlasIndex();
    if (index < m_textureAtlas->totalQuads()) m_textureAtlas->removeQuadAt(index);
    sprite->setBatchNode(nullptr);
    const uint32_t position = m_atlasSprites->indexOfObject(sprite);
    if (position != CCArray::kNotFound) {
        m_atlasSprites->removeObjectAtIndex(position);
        for (uint32_t i = position; i < m_atlasSprites->count(); ++i) {
            CCSprite* later = static_cast<CCSprite*>(m_atlasSprites->objectAtIndex(i));
            // Closing the gap lowers later indexes by one: after removing index 2 of five, 3 and 4
            // become 2 and 3. The stored index is decremented instead of being set to i, since
            // sprites added by addSpriteKeepingQuad can have indexes that differ from their list
            // positions.
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }
    if (CCArray* children = sprite->getChildren()) {
        for (CCObject* object : *children)
            if (CCSprite* child = dynamic_cast<CCSprite*>(object)) removeFromAtlas(child);
    }
}

void CCSpriteBatchNode::insertSpriteQuad(CCSprite* sprite, unsigned index)
{
    ENGINE_CHECK(sprite && m_textureAtlas, "CCSpriteBatchNode::insertSpriteQuad: null sprite");
    // One growth step may not reach the index, so it repeats: for index 50 a capacity of 29 goes
    // to 40, then 54. If growth fails, the sprite is left untouched.
    while (index >= m_textureAtlas->capacity() || m_textureAtlas->totalQuads() >= m_textureAtlas->capacity())
        if (!growAtlas()) return;
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(sprite->getQuad(), index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

// Here z is both the z order and the atlas index, so it must not be negative: the cast would make
// it a huge index. No quad is inserted; insertSpriteQuad has to have put it there.
void CCSpriteBatchNode::addSpriteKeepingQuad(CCSprite* sprite, int32_t z, int32_t tag)
{
    ENGINE_CHECK(sprite && !sprite->getParent(), "CCSpriteBatchNode::addSpriteKeepingQuad: null sprite, or one with a parent");
    sprite->setAtlasIndex(static_cast<uint32_t>(z));
    uint32_t position = 0;
    const uint32_t count = m_atlasSprites->count();
    // Finds the first listed sprite whose index is not below z, so the list stays ordered by atlas
    // index even when the indexes have gaps. With 0, 3 and 7 listed, a sprite of z 5 goes to
    // position 2.
    while (position < count &&
           static_cast<CCSprite*>(m_atlasSprites->objectAtIndex(position))->getAtlasIndex() < static_cast<uint32_t>(z))
        ++position;
    m_atlasSprites->insertObject(sprite, position);
    // The base method is called directly because this class's addChild would append a second quad
    // for the sprite.
    CCNode::addChild(sprite, z, tag);
    // With the flag clear, the next visit does not renumber. Renumbering counts up from 0 without
    // gaps and would pull the sprite away from its quad's index.
    m_childrenNeedSorting = false;
}

// ---------------------------------------------------------------------------------------------
// Children

void CCSpriteBatchNode::addChild(CCNode* child, int32_t zOrder, int32_t tag)
{
    ENGINE_CHECK(child, "CCSpriteBatchNode::addChild: null child");
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    ENGINE_CHECK(sprite, "CCSpriteBatchNode::addChild: a batch node takes only sprites as children");
    // GL names are compared, not pointers, so two texture objects over one GL texture count as the
    // same. A mismatch is logged and the sprite still joins.
    if (sprite->getTexture() && getTexture() && sprite->getTexture()->glName() != getTexture()->glName())
        CCLog("Engine: a sprite of another texture joins a batch node; it is drawn with the batch node's texture");
    CCNode::addChild(child, zOrder, tag);
    // Only a child the node accepted goes into the atlas.
    if (child->getParent() == this) appendSprite(sprite);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child || child->getParent() != this) return;
    // The atlas entries go first, while the child is still attached and its descendants can be
    // reached through it.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) removeFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildren(bool cleanup)
{
    // The atlas list also holds deeper descendants, so they are unlinked through it before it is
    // emptied.
    for (CCObject* object : *m_atlasSprites) static_cast<CCSprite*>(object)->setBatchNode(nullptr);
    CCNode::removeAllChildren(cleanup);
    m_atlasSprites->removeAllObjects();
    m_textureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int32_t zOrder)
{
    ENGINE_CHECK(child && child->getParent() == this, "CCSpriteBatchNode::reorderChild: the node is not a child of this batch node");
    // With an unchanged z the child keeps its place among siblings of equal z and no sort is
    // requested.
    if (child->getZOrder() == zOrder) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::sortChildren()
{
    if (!m_childrenNeedSorting) return;
    CCNode::sortChildren();
    if (m_children && m_children->count() > 0) {
        // The children's own lists must be sorted before renumbering, because renumberAtlas takes
        // their order as it finds it. The single counter then runs on through the whole tree.
        for (CCObject* object : *m_children) static_cast<CCNode*>(object)->sortChildren();
        uint32_t index = 0;
        for (CCObject* object : *m_children)
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(object)) renumberAtlas(sprite, index);
    }
    m_childrenNeedSorting = false;
}

// Gives the sprite and its descendants the next indexes in drawing order. For sorted children of z
// -1, 0 and 2 starting at index 0, the first child gets 0, the sprite 1 and the other two 2 and 3.
// If all children are below 0, the sprite comes last.
void CCSpriteBatchNode::renumberAtlas(CCSprite* sprite, uint32_t& index)
{
    // A sprite the atlas could not take has no quad to move.
    if (sprite->getBatchNode() != this) return;
    auto place = [&](CCSprite* s) {
        const uint32_t old = s->getAtlasIndex();
        s->setAtlasIndex(index);
        s->setArrivalOrder(0);
        // The entry now at index moves to old, so positions below index are final. To turn A B C
        // into C A B, placing C swaps 2 with 0 and gives C B A; placing A swaps 2 with 1 and gives
        // C A B.
        if (old != index) swapAtlasEntries(old, index);
        ++index;
    };
    CCArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        place(sprite);
        return;
    }
    bool placed = false;
    if (static_cast<CCNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        place(sprite);
        placed = true;
    }
    for (CCObject* object : *children) {
        CCSprite* child = dynamic_cast<CCSprite*>(object);
        if (!child) continue;
        if (!placed && child->getZOrder() >= 0) {
            place(sprite);
            placed = true;
        }
        renumberAtlas(child, index);
    }
    if (!placed) place(sprite);
}

// Corrects only the index of the sprite leaving b; place has already stored b in the one arriving
// from a. The list's pointers are swapped in place, so no reference counts change.
void CCSpriteBatchNode::swapAtlasEntries(uint32_t a, uint32_t b)
{
    const uint32_t count = m_atlasSprites->count();
    if (a >= count || b >= count) return;
    CCObject** sprites = m_atlasSprites->data()->items;
    static_cast<CCSprite*>(sprites[b])->setAtlasIndex(a);
    std::swap(sprites[a], sprites[b]);
    if (a < m_textureAtlas->totalQuads() && b < m_textureAtlas->totalQuads()) {
        CCQuad* quads = m_textureAtlas->quadsForWriting();
        std::swap(quads[a], quads[b]);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing: the children reach the screen only through the atlas.

void CCSpriteBatchNode::visit()
{
    if (!m_visible) return;
    matrixStackPush();
    // Sorting comes before drawing, so the quads are in their final order when they are sent.
    // Children are not visited one by one.
    sortChildren();
    applyTransform();
    draw();
    matrixStackPop();
    m_arrivalOrder = 0;
}

void CCSpriteBatchNode::draw()
{
    if (!m_textureAtlas || m_textureAtlas->totalQuads() == 0) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    glStateEnableServerFlags(static_cast<uint32_t>(m_glStateFlags));
    program->activate();
    program->setBuiltinUniforms();
    if (m_children) {
        // Children update before drawQuads, so that changes they make to their quads are part of
        // this frame.
        for (uint32_t i = 0; i < m_children->count(); ++i)
            static_cast<CCNode*>(m_children->objectAtIndex(i))->updateTransform();
    }
    glStateBlendFunc(m_blendPair.src, m_blendPair.dst);
    m_textureAtlas->drawQuads();
}

} // namespace engine
