// The accelerometer's delegate path: the receiver layers give the director's bridge is the one
// the platform dispatcher calls, with axes adapted to the interface orientation.
#include "engine/platform/AccelerometerDispatcher.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"

namespace {

class Receiver : public engine::CCAccelerometerDelegate {
public:
    void didAccelerate(engine::CCAcceleration* a) override { samples.push_back(*a); }
    std::vector<engine::CCAcceleration> samples;
};

class AccelerometerTest : public det::test::PlatformTest {
protected:
    void TearDown() override {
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
    dispatcher()->accelerometerDidAccelerate({0.1, -0.2, -0.98, 12.5});
    EXPECT_TRUE(r.samples.empty());
}

TEST_F(AccelerometerTest, AxesFollowTheInterfaceOrientation) {
    Receiver r;
    dispatcher()->addDelegate(&r);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), &r);
    struct Case {
        int orientation;
        double x, y;
    };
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
    dispatcher()->addDelegate(nullptr);
}

} // namespace
