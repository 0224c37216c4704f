// Draws its children only where its stencil node covers the screen, through the GL stencil
// buffer: one stencil bit per nesting level, so with 8 bits eight clipping nodes nest and a
// ninth draws unclipped. The stencil is retained but is not a child: only the clipping node visits
// it, and passes the enter and exit notifications on to it. Main thread only (the layer counter
// relies on the tree's strictly nested drawing order).
#pragma once
#include "engine/core/CCNode.h"

namespace engine {

class CCClippingNode : public CCNode {
public:
    // Autoreleased; the stencil may be null (then nothing is drawn).
    static CCClippingNode* create(CCNode* stencil);

    CCClippingNode() = default;
    ~CCClippingNode() override;

    // No stencil.
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDone() override;
    void onExit() override;
    void onExitTransitionBegin() override;
    void visit() override;

    // Retains the stencil; alpha threshold 1 and not inverted. The first call in the process reads
    // the stencil bit count from GL.
    virtual bool setupWithStencil(CCNode* stencil);

    CCNode* getStencil() const { return m_stencil; }
    // 1: no alpha test, the stencil's whole geometry counts. Nothing changes it.
    float getAlphaThreshold() const { return m_alphaThreshold; }
    // False: children show inside the stencil. Nothing changes it.
    bool isInverted() const { return m_inverted; }

    // Stencil bits read from GL (-1 until the first clipping node is set up).
    static int stencilBits();
    // States the bit count instead of reading it (a GL without a stencil buffer has 0).
    static void setStencilBits(int bits);
    // Layer of the clipping node drawing now, -1 when none is.
    static int currentStencilLayer();

private:
    CCNode* m_stencil = nullptr;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

} // namespace engine
