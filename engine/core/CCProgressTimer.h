// Shows part of a sprite's image by a percentage: a pie slice growing clockwise from twelve
// o'clock around the midpoint (radial), or a rectangle growing from the midpoint towards the
// edges (bar). The small vertex list is rebuilt when the percentage, the midpoint or the bar
// change rate changes, and drawn with the sprite's texture and blend pair. CCProgressTo animates
// the percentage. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCColor.h"
#include "engine/core/CCNodeRGBA.h"

namespace engine {

class CCSprite;

enum CCProgressTimerKind : int32_t {
    kCCProgressTimerRadial = 0,
    kCCProgressTimerBar = 1,
};

class CCProgressTimer : public CCNodeRGBA {
public:
    // One vertex as the GL attribute pointers read it (20 bytes).
    struct Vertex {
        float x, y;         // node space
        CCColorRGBA8 color;
        float u, v;
    };

    CCProgressTimer() = default;
    ~CCProgressTimer() override;
    // Null (logged) for a null sprite.
    static CCProgressTimer* create(CCSprite* sprite);
    // Radial, 0 %, midpoint (0.5, 0.5), bar change rate (1, 1); false for a null sprite.
    bool initWithSprite(CCSprite* sprite);

    virtual CCPoint2D getMidpoint() const;
    // Clamped to 0..1 per axis; built geometry is rebuilt for it.
    virtual void setMidpoint(const CCPoint2D& midpoint);
    virtual CCPoint2D getBarChangeRate() const;
    // Per axis 1 grows with the percentage, 0 stays full; built geometry is rebuilt for it.
    virtual void setBarChangeRate(const CCPoint2D& rate);

    void draw() override;
    void setOpacityModifiesRGB(bool) override {}
    bool opacityModifiesRGB() const override { return false; }

    CCSprite* getSprite() const { return m_sprite; }
    // Null is refused (logged): the timer keeps its sprite. Frees the geometry.
    void setSprite(CCSprite* sprite);
    CCProgressTimerKind getType() const { return m_kind; }
    // Frees the geometry; it is built at the next percentage change.
    void setType(CCProgressTimerKind kind);
    float getPercentage() const { return m_percentage; }
    // Clamped to 0..100; an equal value does nothing.
    void setPercentage(float percentage);
    bool isReverseDirection() const { return m_reverse; }

    int32_t getVertexCount() const { return m_vertexCount; }
    const Vertex* getVertexData() const { return m_vertexData; }

    // The unit square mapped onto the sprite's quad.
    CCPoint2D textureCoordAt(const CCPoint2D& alpha) const;
    CCPoint2D positionAt(const CCPoint2D& alpha) const;

protected:
    void updateProgress();
    void rebuildRadial();
    void rebuildBar();
    void refreshVertexColors();
    void freeVertexData();
    void fillVertex(int32_t index, const CCPoint2D& alpha);

    CCProgressTimerKind m_kind = kCCProgressTimerRadial;
    float m_percentage = 0.0f;
    CCSprite* m_sprite = nullptr;
    int32_t m_vertexCount = 0;
    Vertex* m_vertexData = nullptr;
    CCPoint2D m_midpoint;
    CCPoint2D m_barChangeRate;
    bool m_reverse = false;
};

// Animates a progress timer's percentage to a target.
class CCProgressTo : public CCActionInterval {
public:
    static CCProgressTo* create(float duration, float percentage);
    bool initWithPercentage(float duration, float percentage);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    // From the timer's percentage, except that a full timer starts again from 0.
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    // None.
    CCFiniteTimeAction* reverse() override { return nullptr; }

private:
    float m_to = 0.0f;
    float m_from = 0.0f;
};

} // namespace engine
