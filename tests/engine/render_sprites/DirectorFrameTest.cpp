// One real director frame on the headless context: a scene holding a clipping node whose child is
// a batch node of sprites from a sheet, drawn with the director's own (3D) projection and view.
#include "SpriteTestSupport.h"

#include "../core/frame/FrameFixture.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCClippingNode.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"

using namespace engine;
using namespace det::test;

namespace {

class HeadlessView : public ContextView {
public:
    using ContextView::ContextView;
    void swapBuffers() override {
        presented = m_gl.readPixels();  // the back buffer is undefined after presenting
        m_gl.swap();
    }
    Rgba pixel(int x, int glY) const {
        const size_t row = static_cast<size_t>(m_gl.height() - 1 - glY);
        const uint8_t* p = &presented[(row * m_gl.width() + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    std::vector<uint8_t> presented;
};

class DirectorFrameTest : public SpriteTest {
protected:
    void TearDown() override {
        if (CCDirector::hasInstance()) {
            CCDirector* d = CCDirector::instance();
            d->getActionManager()->clearAll();
            d->end();
            d->mainLoop();
        }
        SpriteTest::TearDown();
    }
    ManualClock clock;
};

TEST_F(DirectorFrameTest, ClippedBatchOfSheetSpritesThroughTheDirector) {
    Picture image(16, 8);
    image.fill(0, 0, 8, 8, kRed);
    image.fill(8, 0, 8, 8, kBlue);
    write("tiles.png", image.png());
    write("tiles.plist", sheet(entry("red.png", dict(entry("frame", str("{{0,0},{8,8}}")) + entry("sourceSize", str("{8,8}")))) +
                                   entry("blue.png", dict(entry("frame", str("{{8,0},{8,8}}")) + entry("sourceSize", str("{8,8}")))),
                               2));
    CCSpriteFrameCache::instance()->addFramesFromFile("tiles.plist");

    if (CCDirector::hasInstance()) CCDirector::instance()->release();
    CCDirector* director = CCDirector::instance();
    director->setClock(&clock);
    HeadlessView view(*s_context);
    view.setDesignResolution(kSize, kSize, kCCResolutionExactFit);
    director->setGLView(&view);

    // A 16-wide column of alternating sprites across the whole height, clipped to y 32..96.
    CCScene* scene = CCScene::create();
    CCSprite* stencil = CCSprite::createFromFrameName("red.png");
    stencil->setAnchorPoint(CCPoint2D(0, 0));
    stencil->setPosition(CCPoint2D(0, 32));
    stencil->setScaleX(16.0f);
    stencil->setScaleY(8.0f);
    CCClippingNode* clip = CCClippingNode::create(stencil);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(CCTextureCache::instance()->loadTexture("tiles.png"));
    for (int row = 0; row < kSize / 8; ++row) {
        CCSprite* sprite = CCSprite::createFromFrameName(row % 2 ? "blue.png" : "red.png");
        sprite->setPosition(CCPoint2D(60, 4.0f + row * 8));
        sprite->setScaleX(2.0f);
        batch->addChild(sprite);
    }
    clip->addChild(batch);
    scene->addChild(clip);
    director->runWithScene(scene);
    clock.advanceFrame();
    director->mainLoop();

    ASSERT_FALSE(view.presented.empty());
    EXPECT_EQ(view.pixel(60, 36), kRed);   // row 4
    EXPECT_EQ(view.pixel(60, 44), kBlue);  // row 5
    EXPECT_EQ(view.pixel(60, 92), kBlue);  // row 11
    EXPECT_EQ(view.pixel(60, 28), kBlack);  // below the stencil: the director's clear colour
    EXPECT_EQ(view.pixel(60, 100), kBlack);
    EXPECT_EQ(view.pixel(40, 60), kBlack);  // beside the sprites
    director->setGLView(nullptr);
}

} // namespace
