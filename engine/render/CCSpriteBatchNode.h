// Draws every sprite below it (children and their sprite descendants) from one texture atlas with
// one draw call. The atlas order is kept equal to the tree's drawing order: z order, then arrival,
// depth first, each sprite before its children of z 0 or more and after those below 0; it is
// recomputed at the next visit after the tree changed. Children must be sprites. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCBlendPair.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCTextureProtocol.h"

namespace engine {

class CCArray;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    // Capacity 0 means this many quads.
    static constexpr unsigned kDefaultCapacity = 29;

    CCSpriteBatchNode() = default;
    ~CCSpriteBatchNode() override;

    static CCSpriteBatchNode* createFromTexture(CCTexture2D* texture, unsigned capacity = kDefaultCapacity);
    // Null (logged) when the image does not load.
    static CCSpriteBatchNode* createFromFile(const std::string& image, unsigned capacity = kDefaultCapacity);

    // An empty texture and the default capacity.
    bool init() override;
    using CCNode::addChild;
    void addChild(CCNode* child, int32_t zOrder, int32_t tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeAllChildren;
    void removeAllChildren(bool cleanup) override;
    void reorderChild(CCNode* child, int32_t zOrder) override;
    // Sorts the tree below and renumbers the atlas when the reorder flag is set.
    void sortChildren() override;
    void draw() override;
    void visit() override;

    CCTexture2D* getTexture() const override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(const CCBlendPair& blend) override;
    CCBlendPair getBlendFunc() const override;

    bool initWithTexture(CCTexture2D* texture, unsigned capacity);
    void setReorderFlag(bool flag) { m_childrenNeedSorting = flag; }
    // Puts the sprite and its descendants at the end of the atlas.
    void appendSprite(CCSprite* sprite);
    // Takes the sprite's quad and its descendants' out of the atlas; they stop being batched.
    void removeFromAtlas(CCSprite* sprite);
    // For layers whose quads exist before their sprites: the sprite's quad goes in at index ...
    void insertSpriteQuad(CCSprite* sprite, unsigned index);
    // ... and later the sprite becomes a child over the quad already at atlas index z.
    void addSpriteKeepingQuad(CCSprite* sprite, int32_t z, int32_t tag);

    CCTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    // Every batched sprite in atlas order.
    CCArray* getAtlasSprites() const { return m_atlasSprites; }

protected:
    // False when the atlas could not grow (at its limit, or out of memory).
    bool growAtlas();
    void renumberAtlas(CCSprite* sprite, uint32_t& index);
    void swapAtlasEntries(uint32_t a, uint32_t b);

    CCTextureAtlas* m_textureAtlas = nullptr;
    CCBlendPair m_blendPair;
    CCArray* m_atlasSprites = nullptr;
};

} // namespace engine
