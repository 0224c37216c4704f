// One image stretched to any size without distorting its border: the source rectangle is cut by
// four cap insets into nine sprites in a batch node; corners keep their size, edges stretch along
// one axis, the centre along both. Parts are laid out again at the next visit after a size change.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCNodeRGBA.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
}

namespace engine::extension {

class CCScale9Sprite : public engine::CCNodeRGBA {
public:
    // Z order and tag of each part inside the batch node.
    enum PartTag : int32_t {
        kTagCentre = 0,
        kTagTop = 1,
        kTagLeft = 2,
        kTagRight = 3,
        kTagBottom = 4,
        kTagTopRight = 5,
        kTagTopLeft = 6,
        kTagBottomRight = 7,
        kTagBottomLeft = 8,
    };

    CCScale9Sprite() = default;
    ~CCScale9Sprite() override;

    // No image yet; null when init fails.
    static CCScale9Sprite* create();
    // Null (logged) when the image does not load.
    static CCScale9Sprite* createFromFile(const std::string& file);
    static CCScale9Sprite* createFromFile(const std::string& file, const engine::CCRect2D& rect,
                                          const engine::CCRect2D& capInsets);
    // Null for a null frame.
    static CCScale9Sprite* createFromFrame(engine::CCSpriteFrame* frame);
    static CCScale9Sprite* createFromFrame(engine::CCSpriteFrame* frame, const engine::CCRect2D& capInsets);
    static CCScale9Sprite* createFromFrameName(const std::string& name);

    bool init() override;

    virtual engine::CCSize2D getSourceSize() const;
    virtual engine::CCSize2D getPreferredSize() const;
    // Sets the content size and remembers it.
    virtual void setPreferredSize(const engine::CCSize2D& size);
    virtual engine::CCRect2D getCapInsets() const;
    // Cuts the parts again with the new insets, keeping the content size.
    virtual void setCapInsets(const engine::CCRect2D& insets);
    virtual float getLeftInset() const;
    virtual void setLeftInset(float inset);
    virtual float getTopInset() const;
    virtual void setTopInset(float inset);
    virtual float getRightInset() const;
    virtual void setRightInset(float inset);
    virtual float getBottomInset() const;
    virtual void setBottomInset(float inset);
    // A rect of zero size means the batch node's whole texture; zero insets mean thirds.
    virtual bool initFromBatch(engine::CCSpriteBatchNode* batch, const engine::CCRect2D& rect, bool rotated,
                               const engine::CCRect2D& capInsets);
    virtual bool initFromBatch(engine::CCSpriteBatchNode* batch, const engine::CCRect2D& rect,
                               const engine::CCRect2D& capInsets);
    virtual bool initFromFile(const std::string& file, const engine::CCRect2D& rect, const engine::CCRect2D& capInsets);
    virtual bool initFromFile(const std::string& file, const engine::CCRect2D& rect);
    virtual bool initFromFile(const engine::CCRect2D& capInsets, const std::string& file);
    virtual bool initFromFile(const std::string& file);
    virtual bool initFromFrame(engine::CCSpriteFrame* frame, const engine::CCRect2D& capInsets);
    virtual bool initFromFrame(engine::CCSpriteFrame* frame);
    virtual bool initFromFrameName(const std::string& name, const engine::CCRect2D& capInsets);
    virtual bool initFromFrameName(const std::string& name);
    virtual bool rebuildParts(engine::CCSpriteBatchNode* batch, const engine::CCRect2D& rect, bool rotated,
                              const engine::CCRect2D& capInsets);
    // The frame's image with zero insets; the edge insets are reset.
    virtual void replaceFrame(engine::CCSpriteFrame* frame);

    void setContentSize(const engine::CCSize2D& size) override;
    void visit() override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::CCColorRGB8& color) override;
    void setOpacityModifiesRGB(bool modifies) override;
    bool opacityModifiesRGB() const override;

    // For tests and tools.
    engine::CCSprite* part(PartTag tag) const;
    engine::CCSpriteBatchNode* getBatchNode() const { return m_batch; }
    const engine::CCRect2D& getEffectiveInsets() const { return m_effectiveInsets; }
    bool arePartsDirty() const { return m_partsDirty; }

protected:
    void layoutParts();
    void updateCapInsets();
    void releaseParts();

    engine::CCSize2D m_sourceSize;
    engine::CCSize2D m_preferredSize;
    engine::CCRect2D m_capInsets;
    float m_leftInset = 0.0f;
    float m_topInset = 0.0f;
    float m_rightInset = 0.0f;
    float m_bottomInset = 0.0f;
    bool m_partsBuilt = false;
    engine::CCRect2D m_spriteRect;
    bool m_frameRotated = false;
    engine::CCRect2D m_effectiveInsets;
    bool m_partsDirty = false;
    engine::CCSpriteBatchNode* m_batch = nullptr;
    engine::CCSprite* m_topLeft = nullptr;
    engine::CCSprite* m_top = nullptr;
    engine::CCSprite* m_topRight = nullptr;
    engine::CCSprite* m_left = nullptr;
    engine::CCSprite* m_centre = nullptr;
    engine::CCSprite* m_right = nullptr;
    engine::CCSprite* m_bottomLeft = nullptr;
    engine::CCSprite* m_bottom = nullptr;
    engine::CCSprite* m_bottomRight = nullptr;
    bool m_opacityModifiesRGB = false;
    uint8_t m_opacity = 255;
    engine::CCColorRGB8 m_color = engine::kColorWhite;
};

} // namespace engine::extension
