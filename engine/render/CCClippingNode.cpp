#include "engine/render/CCClippingNode.h"

#include <GLES2/gl2.h>

#include "engine/render/CCMatrixStack.h"

namespace engine {

namespace {
int g_stencilBits = -1;
int g_stencilLayer = -1;

// The stencil state a clipping node changes, restored exactly after it drew.
struct SavedStencil {
    GLboolean enabled = GL_FALSE;
    GLint writeMask = 0, func = GL_ALWAYS, ref = 0, valueMask = 0, fail = GL_KEEP, depthFail = GL_KEEP,
          depthPass = GL_KEEP;

    void save()
    {
        enabled = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &func);
        glGetIntegerv(GL_STENCIL_REF, &ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &depthPass);
    }
    void restore() const
    {
        glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
        glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(depthFail), static_cast<GLenum>(depthPass));
        glStencilMask(static_cast<GLuint>(writeMask));
        if (!enabled) glDisable(GL_STENCIL_TEST);
    }
};
} // namespace

int CCClippingNode::stencilBits() { return g_stencilBits; }
void CCClippingNode::setStencilBits(int bits) { g_stencilBits = bits; }
int CCClippingNode::currentStencilLayer() { return g_stencilLayer; }

CCClippingNode* CCClippingNode::create(CCNode* stencil)
{
    CCClippingNode* node = new CCClippingNode();
    if (node->CCNode::init() && node->setupWithStencil(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

CCClippingNode::~CCClippingNode() { CC_SAFE_RELEASE(m_stencil); }

bool CCClippingNode::init() { return CCNode::init() && setupWithStencil(nullptr); }

bool CCClippingNode::setupWithStencil(CCNode* stencil)
{
    CC_SAFE_RETAIN(stencil);
    CC_SAFE_RELEASE(m_stencil);
    m_stencil = stencil;
    m_alphaThreshold = 1.0f;
    m_inverted = false;
    if (g_stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        g_stencilBits = bits;
    }
    return true;
}

void CCClippingNode::onEnter()
{
    CCNode::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void CCClippingNode::onEnterTransitionDone()
{
    CCNode::onEnterTransitionDone();
    if (m_stencil) m_stencil->onEnterTransitionDone();
}

void CCClippingNode::onExitTransitionBegin()
{
    if (m_stencil) m_stencil->onExitTransitionBegin();
    CCNode::onExitTransitionBegin();
}

void CCClippingNode::onExit()
{
    if (m_stencil) m_stencil->onExit();
    CCNode::onExit();
}

void CCClippingNode::visit()
{
    if (!m_visible) return;
    if (g_stencilBits < 1) {
        CCNode::visit();  // no stencil buffer: unclipped
        return;
    }
    if (!m_stencil || !m_stencil->isVisible()) return;
    if (g_stencilLayer + 1 >= g_stencilBits) {
        CCNode::visit();  // every bit is taken by enclosing clipping nodes
        return;
    }

    ++g_stencilLayer;
    const GLuint mask = 1u << g_stencilLayer;
    const GLuint maskAndBelow = mask | (mask - 1u);
    SavedStencil saved;
    saved.save();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask);
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    glDepthMask(GL_FALSE);

    // Clear this layer's bit over the whole framebuffer. A rectangle drawn in the parent's space
    // would miss parts of the window under a scaled or moved parent, and bits left there by an
    // earlier frame would let children through where the stencil is not drawn now.
    GLint clearValue = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(clearValue);

    // The stencil's pixels set the bit; nothing reaches the colour buffer.
    glStencilFunc(GL_NEVER, mask, mask);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    matrixStackPush();
    applyTransform();
    m_stencil->visit();
    matrixStackPop();

    glDepthMask(depthWrite);
    // Children show where this bit and every enclosing clipping node's bit are set.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(maskAndBelow), maskAndBelow);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();

    saved.restore();
    --g_stencilLayer;
}

} // namespace engine
