// The textured-quad node: a rectangle of a texture (optionally stored turned by 90 degrees,
// trimmed, mirrored) tinted by the node's colour and opacity. It draws itself with one draw call,
// or, below a CCSpriteBatchNode, keeps its quad in the batch node's atlas and is drawn with it.
// A sprite made from a frame name that no loaded sheet holds shows "error_texture.png".
// Ownership: the texture is retained; the batch node and its atlas are not. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCAffineTransform.h"
#include "engine/core/CCBlendPair.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/render/CCQuad.h"
#include "engine/render/CCTextureProtocol.h"

namespace engine {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    // Atlas index of a quad that is not in an atlas.
    static constexpr uint32_t kIndexNotInAtlas = 0xFFFFFFFFu;

    CCSprite();
    ~CCSprite() override;

    static CCSprite* create();
    static CCSprite* createFromTexture(CCTexture2D* texture);
    static CCSprite* createFromTextureRect(CCTexture2D* texture, const CCRect2D& rect);
    static CCSprite* createFromFile(const std::string& file);
    // Null for a null frame.
    static CCSprite* createFromFrame(CCSpriteFrame* frame);
    // A name no loaded sheet holds gives the whole "error_texture.png" (null only when that fails too).
    static CCSprite* createFromFrameName(const std::string& name);

    // Node operations with the sprite's work added (colour into the quad, dirty marks for the batch).
    bool init() override;
    void setDepthZ(float z) override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;
    void setScale(float s) override;
    void setPosition(const CCPoint2D& p) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setAnchorPoint(const CCPoint2D& anchor) override;
    void setVisible(bool visible) override;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    void setPositionIgnoresAnchor(bool ignores) override;
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int32_t zOrder) override;
    void addChild(CCNode* child, int32_t zOrder, int32_t tag) override;
    using CCNodeRGBA::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNodeRGBA::removeAllChildren;
    void removeAllChildren(bool cleanup) override;
    void reorderChild(CCNode* child, int32_t zOrder) override;
    void sortChildren() override;
    void draw() override;
    // Inside a batch: recomputes and writes the quad when dirty, then the children's.
    void updateTransform() override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const CCColorRGB8& color) override;
    void updateDisplayedColor(const CCColorRGB8& parentColor) override;
    void setOpacityModifiesRGB(bool modifies) override;
    bool opacityModifiesRGB() const override;

    // The sprite's own operations.
    virtual bool initFromTexture(CCTexture2D* texture);
    virtual bool initFromTexture(CCTexture2D* texture, const CCRect2D& rect);
    // The one full initialisation; the others lead into it.
    virtual bool initFromTexture(CCTexture2D* texture, const CCRect2D& rect, bool rotated);
    virtual bool initFromFrame(CCSpriteFrame* frame);
    virtual bool initFromFrameName(const std::string& name);
    virtual bool initFromFile(const std::string& file);
    virtual bool initFromFile(const std::string& file, const CCRect2D& rect);
    // Ignored while batched; the blend pair follows the texture's premultiplied flag.
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() const override;
    void setBlendFunc(const CCBlendPair& blend) override;
    CCBlendPair getBlendFunc() const override;
    virtual CCSpriteBatchNode* getBatchNode() const;
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    virtual void setTextureRect(const CCRect2D& rect);
    virtual void setTextureRect(const CCRect2D& rect, bool rotated, const CCSize2D& untrimmedSize);
    virtual void setVertexRect(const CCRect2D& rect);
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame) const;
    // Autoreleased frame of what the sprite shows now.
    virtual CCSpriteFrame* makeDisplayFrame();
    virtual void setFrameFromAnimation(const std::string& animation, unsigned frameIndex);
    virtual bool isDirty() const;
    virtual void setDirty(bool dirty);
    virtual void setTextureCoords(const CCRect2D& rect);
    virtual void updateBlendFunc();
    virtual void markReorderDirtyRecursive();
    virtual void setDirtyRecursive(bool dirty);

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void applyColorToQuad();

    // Read by the batch node, other engine parts and game code.
    const CCQuad& getQuad() const { return m_quad; }
    const CCRect2D& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotatedInTexture; }
    const CCPoint2D& getQuadOrigin() const { return m_quadOrigin; }
    const CCPoint2D& getFrameOffset() const { return m_frameOffset; }
    const CCRect2D& getColorRect() const { return m_colorRect; }
    uint32_t getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(uint32_t index) { m_atlasIndex = index; }
    CCTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas) { m_textureAtlas = atlas; }
    bool isHiddenByAncestor() const { return m_hiddenByAncestor; }
    bool hasChildren() const { return m_hasChildren; }

protected:
    // After a placement change inside a batch: mark this sprite (and once, its sprite children) dirty.
    void markBatchedDirty();
    // Unbatched quad positions from quadOrigin and the rectangle size.
    void placeQuadVertices();

    CCTextureAtlas* m_textureAtlas = nullptr;
    uint32_t m_atlasIndex = kIndexNotInAtlas;
    CCSpriteBatchNode* m_batchNode = nullptr;
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_hasChildren = false;
    bool m_hiddenByAncestor = false;
    CCAffineMatrix m_batchTransform;
    CCBlendPair m_blendPair;
    CCTexture2D* m_texture = nullptr;
    CCRect2D m_rect;
    bool m_rotatedInTexture = false;
    CCPoint2D m_quadOrigin;
    CCPoint2D m_frameOffset;
    CCQuad m_quad;
    bool m_opacityModifiesRGB = true;
    bool m_flipX = false;
    bool m_flipY = false;
    CCRect2D m_colorRect;
};

} // namespace engine
