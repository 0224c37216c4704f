// Layers take input only while on stage; coloured layers compute their square and draw it with
// the source-alpha blend; colour and opacity cascade the node way.
#include <GLES2/gl2.h>

#include "SceneFixture.h"
#include "engine/core/CCAccelerometerBridge.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouchHandler.h"

using namespace engine;
using det::test::Rgba;

namespace {

class InputLayer : public CCLayer {
public:
    static InputLayer* create()
    {
        auto* layer = new InputLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool touchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        return true;
    }
    void touchesBegan(CCSet*, CCEvent*) override { ++setsBegan; }
    void onBackKey() override { ++backKeys; }
    int began = 0, setsBegan = 0, backKeys = 0;
};

class LayerTest : public det::test::SceneTest {
protected:
    CCTouchHandler* handlerOf(CCArray* list, CCLayer* layer)
    {
        return director->getTouchDispatcher()->findHandler(list, layer);
    }
    CCArray* targeted() { return director->getTouchDispatcher()->getTargetedHandlers(); }
    CCArray* standard() { return director->getTouchDispatcher()->getStandardHandlers(); }
};

TEST_F(LayerTest, InputRegistrationsExistOnlyWhileOnStage)
{
    CCScene* scene = stage();
    InputLayer* layer = InputLayer::create();
    layer->retain();
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    layer->setAccelerometerInterval(0.5); // not on stage: ignored

    // Built but not shown: nothing reaches it.
    EXPECT_EQ(handlerOf(targeted(), layer), nullptr);
    EXPECT_EQ(director->getKeypadDispatcher()->handlerCount(), 0u);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
    EXPECT_EQ(director->getAccelerometer()->getInterval(), 0.0f);
    touchBegin(0, 10, 10);
    touchEnd(0, 10, 10);
    director->getKeypadDispatcher()->dispatchBackKey();
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(layer->backKeys, 0);

    // On stage: all three sources know it.
    scene->addChild(layer);
    ASSERT_NE(handlerOf(targeted(), layer), nullptr);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), static_cast<CCAccelerometerDelegate*>(layer));
    layer->setAccelerometerInterval(0.25);
    EXPECT_EQ(director->getAccelerometer()->getInterval(), 0.25f);
    touchBegin(0, 10, 10);
    touchEnd(0, 10, 10);
    director->getKeypadDispatcher()->dispatchBackKey();
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->backKeys, 1);

    // Off stage again: every registration goes; the flags stay and re-register on return.
    scene->removeChild(layer, false);
    EXPECT_EQ(handlerOf(targeted(), layer), nullptr);
    EXPECT_EQ(director->getKeypadDispatcher()->handlerCount(), 0u);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled() && layer->isKeypadEnabled() && layer->isAccelerometerEnabled());
    touchBegin(0, 10, 10);
    touchEnd(0, 10, 10);
    EXPECT_EQ(layer->began, 1);

    scene->addChild(layer);
    EXPECT_NE(handlerOf(targeted(), layer), nullptr);
    EXPECT_EQ(director->getKeypadDispatcher()->handlerCount(), 1u);

    // Switching off while on stage unregisters at once, so the exit removes nothing more.
    layer->setTouchEnabled(false);
    layer->setKeypadEnabled(false);
    EXPECT_EQ(handlerOf(targeted(), layer), nullptr);
    EXPECT_EQ(director->getKeypadDispatcher()->handlerCount(), 0u);
    scene->removeChild(layer, true);
    layer->release();
}

TEST_F(LayerTest, TouchModeAndPriorityChooseTheRegistration)
{
    CCScene* scene = stage();
    InputLayer* all = InputLayer::create();
    all->setTouchPriority(-5);
    all->setTouchEnabled(true);
    scene->addChild(all);
    // All at once: a standard delegate at priority 0 whatever the layer's priority.
    CCTouchHandler* handler = handlerOf(standard(), all);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 0);
    EXPECT_EQ(handlerOf(targeted(), all), nullptr);

    // Switching the mode of an enabled layer re-registers it as a targeted delegate.
    all->setTouchMode(kCCTouchesOneByOne);
    EXPECT_EQ(handlerOf(standard(), all), nullptr);
    ASSERT_NE(handlerOf(targeted(), all), nullptr);
    EXPECT_EQ(handlerOf(targeted(), all)->getPriority(), -5);

    // A priority change moves the layer in the targeted order at once (first among equals).
    InputLayer* other = InputLayer::create();
    other->setTouchMode(kCCTouchesOneByOne);
    other->setTouchPriority(3);
    other->setTouchEnabled(true);
    scene->addChild(other);
    ASSERT_EQ(targeted()->count(), 2u);
    EXPECT_EQ(static_cast<CCTouchHandler*>(targeted()->objectAtIndex(0))->getDelegate(), all);
    all->setTouchPriority(3);
    EXPECT_EQ(static_cast<CCTouchHandler*>(targeted()->objectAtIndex(0))->getDelegate(), all);
    other->setTouchPriority(4);
    other->setTouchPriority(3);
    EXPECT_EQ(static_cast<CCTouchHandler*>(targeted()->objectAtIndex(0))->getDelegate(), other);

    // The claiming layer swallows: the other one of the same priority never sees the touch.
    touchBegin(0, 20, 20);
    touchEnd(0, 20, 20);
    EXPECT_EQ(other->began, 1);
    EXPECT_EQ(all->began, 0);
}

TEST_F(LayerTest, ColourLayerSquareColoursAndBlend)
{
    CCLayerColor* layer = CCLayerColor::create(CCColorRGBA8(255, 0, 0, 128), 100, 50);
    ASSERT_NE(layer, nullptr);
    const CCLayerColor::Vertex2F* v = layer->squareVertices();
    const float expected[4][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(layer->squareColors()[i], CCColorRGBAF(1.0f, 0.0f, 0.0f, 128 / 255.0f)) << i;
    }
    EXPECT_EQ(layer->getBlendFunc(), CCBlendPair(0x302, 0x303));
    EXPECT_EQ(layer->getOpacity(), 128);

    // Default: window-sized transparent black.
    CCLayerColor* plain = CCLayerColor::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getContentSize().equals(CCSize2D(kWidth, kHeight)));
    EXPECT_EQ(plain->squareColors()[3], CCColorRGBAF(0, 0, 0, 0));

    // Own colour changes refresh the square; a parent's cascade only the displayed values.
    layer->setColor(CCColorRGB8(0, 255, 0));
    EXPECT_EQ(layer->squareColors()[0], CCColorRGBAF(0.0f, 1.0f, 0.0f, 128 / 255.0f));
    CCLayerRGBA* parent = CCLayerRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    layer->setCascadeOpacityEnabled(true);
    parent->addChild(layer);
    parent->setOpacity(51);
    EXPECT_EQ(layer->getDisplayedOpacity(), 25); // 128 x 51 / 255 = 25.6
    EXPECT_EQ(layer->squareColors()[0].a, 128 / 255.0f);
}

TEST_F(LayerTest, OpacityAndColourCascadeToRgbaChildren)
{
    CCLayerRGBA* parent = CCLayerRGBA::create();
    CCLayerRGBA* full = CCLayerRGBA::create();
    CCLayerRGBA* partial = CCLayerRGBA::create();
    partial->setOpacity(200);
    partial->setColor(CCColorRGB8(200, 100, 255));
    parent->addChild(full);
    parent->addChild(partial);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(full->getDisplayedOpacity(), 128);
    EXPECT_EQ(partial->getDisplayedOpacity(), 100); // 200 x 128 / 255 = 100.39
    EXPECT_EQ(partial->getOpacity(), 200);
    parent->setColor(CCColorRGB8(128, 255, 0));
    EXPECT_EQ(partial->getDisplayedColor(), CCColorRGB8(100, 100, 0));
    EXPECT_EQ(partial->getColor(), CCColorRGB8(200, 100, 255));
    EXPECT_FALSE(parent->opacityModifiesRGB());
}

TEST_F(LayerTest, ColourLayerDrawsItsRectangleBlendedOverTheScene)
{
    CCScene* scene = stage();
    CCLayerColor* back = CCLayerColor::create(CCColorRGBA8(0, 0, 255, 255));
    CCLayerColor* layer = CCLayerColor::create(CCColorRGBA8(255, 0, 0, 128), 40, 30);
    layer->setPosition(CCPoint2D(20, 10));
    scene->addChild(back);
    scene->addChild(layer);
    frame();
    // Source alpha over blue: red 128/255, blue 127/255.
    Rgba inside = view.presentedAt(30, 20);
    // (Destination alpha: 0.5 x 0.5 + 1 x 0.5.)
    EXPECT_TRUE(det::test::near(inside, Rgba{128, 0, 127, 191})) << det::test::toString(inside);
    EXPECT_TRUE(det::test::near(view.presentedAt(59, 39), inside)) << "top-right corner pixel";
    EXPECT_EQ(view.presentedAt(61, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(view.presentedAt(30, 41), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(view.presentedAt(19, 20), (Rgba{0, 0, 255, 255}));

    // Opacity set on the layer reaches the pixels; additive blending adds.
    layer->setOpacity(255);
    layer->setBlendFunc(CCBlendPair(1, 1));
    layer->setColor(CCColorRGB8(255, 0, 0));
    frame();
    EXPECT_EQ(view.presentedAt(30, 20), (Rgba{255, 0, 255, 255}));
}

TEST(LayerWithoutDirector, InitialisationFailureIsReported)
{
    // Nodes reach the director when they are built, so the layers are built first and the
    // director goes before their initialisation.
    auto* layer = new CCLayer();
    auto* rgba = new CCLayerRGBA();
    auto* colour = new CCLayerColor();
    if (CCDirector::hasInstance()) CCDirector::instance()->release();
    ASSERT_FALSE(CCDirector::hasInstance());
    EXPECT_FALSE(layer->init());
    EXPECT_FALSE(rgba->init());
    // The coloured layer reports its base's failure instead of answering success.
    EXPECT_FALSE(colour->initWithColor(CCColorRGBA8(1, 2, 3, 4), 10, 10));
    EXPECT_FALSE(colour->initWithColor(CCColorRGBA8(1, 2, 3, 4)));
    EXPECT_FALSE(colour->init());
    EXPECT_FALSE(CCDirector::hasInstance());
    layer->release();
    rgba->release();
    colour->release();
}

} // namespace
