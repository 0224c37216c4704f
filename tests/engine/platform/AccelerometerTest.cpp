// The accelerometer's delegate path: the receiver layers give the director's bridge is the one
// the platform dispatcher calls, with axes adapted to the interface orientation.
#include "engine/platform/AccelerometerDispatcher.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"

namespace {

// Feeds hand-made samples straight into the shared dispatcher and checks what comes out at the
// delegate, which is a plain Receiver or a TiltLayer on a running scene. The delegate is set from
// one side (the director's accelerometer, the layer or the dispatcher) and read back from another,
// since they all lead to the same slot. That dispatcher is shared by the whole process, so a test
// has to unregister its receiver before the receiver dies, and TearDown purges the dispatcher
// itself.
class Receiver : public engine::CCAccelerometerDelegate {
public:
    // Stores a copy, so a test can read the sample after the dispatch call has returned.
    void didAccelerate(engine::CCAcceleration* a) override { samples.push_back(*a); }
    std::vector<engine::CCAcceleration> samples;
};

class AccelerometerTest : public det::test::PlatformTest {
protected:
    void TearDown() override {
        // The orientation test ends with orientation 0 but expects landscape right at its start,
        // so a dispatcher kept between tests would break a repeat in the same process.
        engine::AccelerometerDispatcher::purgeSharedDispatcher();
        PlatformTest::TearDown();
    }
    engine::AccelerometerDispatcher* dispatcher() {
        return engine::AccelerometerDispatcher::sharedAccelerometerDispather();
    }
};

TEST_F(AccelerometerTest, NoReceiverNoSample) {
    Receiver r;
    director->getAccelerometer()->setDelegate(&r);
    EXPECT_EQ(dispatcher()->delegate(), &r);
    director->getAccelerometer()->setDelegate(nullptr);  // a layer disabling it
    EXPECT_EQ(dispatcher()->delegate(), nullptr);
    // A sample without a delegate has to be dropped quietly. The receiver was registered a moment
    // ago, so its empty list also shows that no old pointer is used.
    dispatcher()->accelerometerDidAccelerate({0.1, -0.2, -0.98, 12.5});
    EXPECT_TRUE(r.samples.empty());
}

class TiltLayer : public engine::CCLayer {
public:
    static TiltLayer* create() {
        TiltLayer* l = new TiltLayer();
        l->init();
        // Hands the reference from new to the autorelease pool, so the caller must add the layer
        // to a parent before the pool drains.
        l->autorelease();
        return l;
    }
    void didAccelerate(engine::CCAcceleration* a) override { samples.push_back(*a); }
    std::vector<engine::CCAcceleration> samples;
};

TEST_F(AccelerometerTest, ALayerOnStageReceivesSamplesOnlyWhileEnabled) {
    engine::CCScene* scene = engine::CCScene::create();
    TiltLayer* layer = TiltLayer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->drawFrame();  // the scene enters
    ASSERT_TRUE(layer->isRunning());

    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(dispatcher()->delegate(), layer);
    dispatcher()->accelerometerDidAccelerate({0.5, 0.25, -1.0, 3.0});
    ASSERT_EQ(layer->samples.size(), 1u);
    // Landscape right gives (-y, x): the input (0.5, 0.25) arrives as (-0.25, 0.5).
    EXPECT_DOUBLE_EQ(layer->samples[0].x, -0.25);  // landscape right
    EXPECT_DOUBLE_EQ(layer->samples[0].y, 0.5);

    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(dispatcher()->delegate(), nullptr);
    dispatcher()->accelerometerDidAccelerate({0.5, 0.25, -1.0, 4.0});
    EXPECT_EQ(layer->samples.size(), 1u);

    // Enabled again, then off stage: the layer leaves the dispatcher when it exits.
    layer->setAccelerometerEnabled(true);
    // The scene may hold the last reference to the layer, so only the dispatcher is looked at
    // afterwards.
    layer->removeFromParent();
    EXPECT_EQ(dispatcher()->delegate(), nullptr);
}

TEST_F(AccelerometerTest, AxesFollowTheInterfaceOrientation) {
    Receiver r;
    dispatcher()->addDelegate(&r);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), &r);
    struct Case {
        int orientation;
        double x, y;
    };
    // The input is (0.1, -0.2) for each row. Landscape right gives (-y, x) = (0.2, 0.1), landscape
    // left gives (y, -x) = (-0.2, -0.1), and portrait and the unknown value 0 pass it through.
    const Case cases[] = {
        {engine::kCCOrientationLandscapeRight, 0.2, 0.1},
        {engine::kCCOrientationLandscapeLeft, -0.2, -0.1},
        {engine::kCCOrientationPortraitUpsideDown, 0.2, -0.1},
        {engine::kCCOrientationPortrait, 0.1, -0.2},
        {0, 0.1, -0.2},
    };
    EXPECT_EQ(dispatcher()->statusBarOrientation(), engine::kCCOrientationLandscapeRight);
    for (const Case& c : cases) {
        dispatcher()->setStatusBarOrientation(c.orientation);
        dispatcher()->accelerometerDidAccelerate({0.1, -0.2, -0.98, 12.5});
        ASSERT_FALSE(r.samples.empty());
        const engine::CCAcceleration& a = r.samples.back();
        EXPECT_DOUBLE_EQ(a.x, c.x) << c.orientation;
        EXPECT_DOUBLE_EQ(a.y, c.y) << c.orientation;
        EXPECT_DOUBLE_EQ(a.z, -0.98);
        EXPECT_DOUBLE_EQ(a.timestamp, 12.5);
    }
    EXPECT_EQ(r.samples.size(), 5u);
    director->getAccelerometer()->setInterval(0.1f);  // accepted, changes nothing
    dispatcher()->setAccelerometerInterval(0.1);
    // The receiver is a local and is destroyed before TearDown runs, so it is unregistered here.
    dispatcher()->addDelegate(nullptr);
}

} // namespace
