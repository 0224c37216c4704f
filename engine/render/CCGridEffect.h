// Base of a node's grid effect: captures the node's drawing into a texture with a 2D projection,
// then draws that texture through the effect's own blit. Nothing in the game creates one.
#pragma once
#include <GLES2/gl2.h>

#include "engine/core/CCObject.h"

namespace engine {

class CCFrameGrabber;
class CCNode;

class CCGridEffect : public CCObject {
public:
    // The texture (sized to the window in pixels) that receives the capture; not owned.
    explicit CCGridEffect(GLuint texture);
    ~CCGridEffect() override;

    void beginCapture();
    void endCapture(CCNode* node);

    GLuint getTexture() const { return m_texture; }
    CCFrameGrabber* getGrabber() const { return m_grabber; }

protected:
    // Draws the captured texture (bound on unit 0); the base draws nothing.
    virtual void blit();

private:
    GLuint m_texture;
    CCFrameGrabber* m_grabber;
    int32_t m_savedProjection = 0;
};

} // namespace engine
