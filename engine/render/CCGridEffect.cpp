/*
 * Wraps a node's drawing: beginCapture sets a pixel-sized projection and redirects drawing into
 * the texture, and endCapture restores both and draws the result. The calls must be paired and not
 * nested on one effect, because it holds a single saved projection.
 */
#include "engine/render/CCGridEffect.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCFrameGrabber.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"

namespace engine {

CCGridEffect::CCGridEffect(GLuint texture) : m_texture(texture), m_grabber(new CCFrameGrabber())
{
    m_grabber->grab(texture);
}

CCGridEffect::~CCGridEffect() { m_grabber->release(); }

void CCGridEffect::beginCapture()
{
    CCDirector* director = CCDirector::instance();
    m_savedProjection = director->getProjection();

    // 2D projection in pixels over the whole window.
    CCSize2D size = director->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    matrixStackSelectMode(kMatrixModeProjection);
    matrixStackLoadIdentity();
    CCMat4 ortho;
    mat4Orthographic(&ortho, 0, size.width, 0, size.height, -1, 1);
    matrixStackMultiply(&ortho);
    // Model-view stays the selected mode, so transforms made while capturing do not alter the
    // projection.
    matrixStackSelectMode(kMatrixModeModelView);
    matrixStackLoadIdentity();
    glStateMarkProjectionDirty();

    m_grabber->begin();
}

void CCGridEffect::endCapture(CCNode* node)
{
    // The earlier frame buffer returns first, so the blit below lands there and not in the texture
    // it reads.
    m_grabber->end();
    CCDirector::instance()->setProjection(m_savedProjection);

    if (node && node->getCamera()->isDirty()) {
        // Moving to the anchor and back makes the camera's look-at work around the anchor point
        // instead of the node's origin.
        const CCPoint2D& anchor = node->getAnchorPointInPoints();
        matrixStackTranslate(anchor.x, anchor.y, 0);
        node->getCamera()->applyLookAt();
        matrixStackTranslate(-anchor.x, -anchor.y, 0);
    }
    glStateBindTexture(m_texture);
    blit();
}

void CCGridEffect::blit() {}

} // namespace engine
