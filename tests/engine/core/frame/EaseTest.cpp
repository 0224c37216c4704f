// Ease curves, their reverses and copies, and the byte clamping of overshooting values.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNodeRGBA.h"

using namespace engine;

namespace {

using EaseTest = det::test::FrameTest;

// Records the progress values it is given.
class ProgressProbe : public CCActionInterval {
public:
    // The probe starts with one reference that belongs to the pool, so a test needs no release,
    // but the pointer is good only until the pool drains unless an action holds it.
    static ProgressProbe* create(float duration)
    {
        auto* p = new ProgressProbe();
        p->initWithDuration(duration);
        p->autorelease();
        return p;
    }
    void update(float t) override { seen.push_back(t); }
    std::vector<float> seen;
};

TEST_F(EaseTest, CurvesGiveTheirValues)
{
    // All rows can share one inner action because curve() is only asked for a number and nothing
    // is started.
    auto* inner = CCDelayTime::create(1.0f);
    struct Case {
        const char* name;
        CCActionEase* ease;
        float t, expected, tolerance;
    };
    // Some rows by hand: in at rate 2 is 0.5 squared, 0.25, and out is the square root of 0.25,
    // 0.5. Bounce out at 0.3 is 7.5625 x 0.09 = 0.680625. Back out at 0.9 mirrors back in at 0.1:
    // 1 + 0.01431422. A tolerance of 0 demands the exact float, as for exponential in, which ends
    // at 0.999 and not at 1.
    const Case cases[] = {
        {"in rate 2", CCEaseIn::create(inner, 2.0f), 0.5f, 0.25f, 1e-7f},
        {"out rate 2", CCEaseOut::create(inner, 2.0f), 0.25f, 0.5f, 1e-7f},
        {"exponential in at 0", CCEaseExponentialIn::create(inner), 0.0f, 0.0f, 0.0f},
        {"exponential in at 1", CCEaseExponentialIn::create(inner), 1.0f, 0.999f, 0.0f},
        {"exponential out at 0", CCEaseExponentialOut::create(inner), 0.0f, 0.0f, 0.0f},
        {"exponential out at 1", CCEaseExponentialOut::create(inner), 1.0f, 1.0f, 0.0f},
        {"exponential out at 0.1", CCEaseExponentialOut::create(inner), 0.1f, 0.5f, 1e-6f},
        {"sine in at 1", CCEaseSineIn::create(inner), 1.0f, 1.0f, 1e-6f},
        {"sine out at 0.5", CCEaseSineOut::create(inner), 0.5f, 0.70710677f, 1e-6f},
        {"sine in-out at 0.5", CCEaseSineInOut::create(inner), 0.5f, 0.5f, 1e-6f},
        {"elastic at 0.5", CCEaseElasticInOut::create(inner, 0.3f), 0.5f, 0.5f, 1e-6f},
        {"elastic at 1", CCEaseElasticInOut::create(inner, 0.3f), 1.0f, 1.0f, 0.0f},
        {"bounce out at 1", CCEaseBounceOut::create(inner), 1.0f, 1.0f, 1e-6f},
        {"bounce out at 0.3", CCEaseBounceOut::create(inner), 0.3f, 0.680625f, 1e-6f},
        {"bounce out at 0.5", CCEaseBounceOut::create(inner), 0.5f, 0.765625f, 1e-6f},
        {"bounce in at 0", CCEaseBounceIn::create(inner), 0.0f, 0.0f, 1e-6f},
        {"back in at 0.1", CCEaseBackIn::create(inner), 0.1f, -0.01431422f, 1e-6f},
        {"back in at 1", CCEaseBackIn::create(inner), 1.0f, 1.0f, 1e-6f},
        {"back out at 0.9", CCEaseBackOut::create(inner), 0.9f, 1.01431422f, 1e-6f},
        {"identity", CCActionEase::create(inner), 0.3f, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.ease, nullptr) << c.name;
        EXPECT_NEAR(c.ease->curve(c.t), c.expected, c.tolerance) << c.name;
    }
}

TEST_F(EaseTest, UpdatePassesTheCurveToTheInnerAction)
{
    auto* probe = ProgressProbe::create(2.0f);
    auto* ease = CCEaseIn::create(probe, 3.0f);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    CCNode* node = CCNode::create();
    ease->startWithTarget(node);
    // The first step only starts the action at progress 0. The next two add 1 s each to a duration
    // of 2 s, so the curve gets 0.5 and 1, and the probe sees 0.5 cubed = 0.125 and then 1.
    ease->step(0.0f);
    ease->step(1.0f);
    ease->step(1.0f);
    EXPECT_EQ(probe->seen, (std::vector<float>{0.0f, 0.125f, 1.0f}));
    EXPECT_TRUE(ease->isDone());
    ease->stop();
    // Stopping the ease must also stop the inner action, which would otherwise keep a pointer to
    // the node.
    EXPECT_EQ(probe->getTarget(), nullptr);
}

TEST_F(EaseTest, ElasticPeriodZeroBecomesTheSinglePrecisionProductAndCopiesCarryIt)
{
    auto* ease = CCEaseElasticInOut::create(CCDelayTime::create(1.0f), 0.0f);
    // Progress 0 leaves the period untouched; it is filled in by the first update between the
    // ends, here at 0.25.
    ease->update(0.0f);
    EXPECT_EQ(ease->getPeriod(), 0.0f);
    ease->update(0.25f);
    // This equals 0.3f x 1.5f in single precision. It is one float above the literal 0.45f, so
    // 0.45f would fail this exact comparison.
    EXPECT_EQ(ease->getPeriod(), 0.45000002f);
    auto* copy = static_cast<CCEaseElasticInOut*>(ease->copy());
    EXPECT_EQ(copy->getPeriod(), 0.45000002f);
    EXPECT_NE(copy->innerAction(), ease->innerAction());
    // copy() hands over a reference of its own, unlike create(), so the test has to release it.
    copy->release();
}

TEST_F(EaseTest, ReversesWrapTheInnerReverseAndRefuseWithoutOne)
{
    auto* ease = CCEaseIn::create(CCMoveBy::create(1.0f, CCPoint2D(10, 5)), 3.0f);
    auto* reversed = dynamic_cast<CCEaseIn*>(ease->reverse());
    ASSERT_NE(reversed, nullptr);
    // The inverse rate undoes the curve: 0.5 cubed is 0.125, and 0.125 to the power 1/3 is 0.5
    // again.
    EXPECT_FLOAT_EQ(reversed->getRate(), 1.0f / 3.0f);
    auto* move = dynamic_cast<CCMoveBy*>(reversed->innerAction());
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->getDelta().equals(CCPoint2D(-10, -5)));

    // The pairs of the table: each reverse is the mirrored class over the inner reverse.
    auto* inner = CCDelayTime::create(1.0f);
    EXPECT_NE(dynamic_cast<CCEaseExponentialOut*>(CCEaseExponentialIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseExponentialIn*>(CCEaseExponentialOut::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseSineOut*>(CCEaseSineIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseSineIn*>(CCEaseSineOut::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseSineInOut*>(CCEaseSineInOut::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseBounceOut*>(CCEaseBounceIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseBounceIn*>(CCEaseBounceOut::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseBackOut*>(CCEaseBackIn::create(inner)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCEaseBackIn*>(CCEaseBackOut::create(inner)->reverse()), nullptr);
    // Elastic in-out is its own mirror image, so the class stays the same and the period has to be
    // carried over.
    auto* elastic = dynamic_cast<CCEaseElasticInOut*>(CCEaseElasticInOut::create(inner, 0.4f)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.4f);

    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // CCRotateTo gives no reverse, so there is nothing for the mirrored ease to wrap. This refusal
    // and the three null inner actions below log one line each, four in all.
    EXPECT_EQ(CCEaseSineIn::create(CCRotateTo::create(1.0f, 90.0f))->reverse(), nullptr);
    EXPECT_EQ(CCEaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(CCEaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(CCActionEase::create(nullptr), nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(EaseTest, OvershootingEasesClampOpacityAndColourBytes)
{
    CCNodeRGBA* node = CCNodeRGBA::create();
    auto* fadeIn = CCEaseBackIn::create(CCFadeIn::create(1.0f));
    fadeIn->startWithTarget(node);
    fadeIn->update(0.1f); // the curve dips below 0
    // The curve gives about -0.0143, and 255 times that is about -3.65. A byte that wrapped
    // instead of clamping would show a nearly opaque node.
    EXPECT_EQ(node->getOpacity(), 0);

    auto* fadeOut = CCEaseBackOut::create(CCFadeOut::create(1.0f));
    fadeOut->startWithTarget(node);
    fadeOut->update(0.9f); // above 1: 255 x (1 - 1.014) is negative
    EXPECT_EQ(node->getOpacity(), 0);

    // The fade starts from the opacity it finds, so 0 makes the value simply 250 x curve.
    node->setOpacity(0);
    auto* fadeTo = CCEaseElasticInOut::create(CCFadeTo::create(1.0f, 250), 0.3f);
    fadeTo->startWithTarget(node);
    float peak = 0.0f;
    for (float t = 0.5f; t < 1.0f; t += 0.01f) peak = std::max(peak, fadeTo->curve(t));
    // Guards the loop below: without a peak above 1.03 its check would not run even once. Both
    // loops add up t in the same way, so they visit the same values.
    ASSERT_GT(peak, 1.03f);
    for (float t = 0.5f; t < 1.0f; t += 0.01f) {
        fadeTo->update(t);
        // From 1.03 on the unclamped value is at least 250 x 1.03 = 257.5, clearly above 255, so
        // rounding cannot blur the result.
        if (fadeTo->curve(t) > 1.03f) {
            EXPECT_EQ(node->getOpacity(), 255) << t;
        }
    }

    node->setColor(CCColorRGB8(0, 250, 128));
    auto* tint = CCEaseBackOut::create(CCTintTo::create(1.0f, 250, 0, 128));
    tint->startWithTarget(node);
    tint->update(0.9f);
    // The curve is about 1.0143. Red is 250 x 1.0143 = 253.58, cut to 253; green is 250 - 253.58,
    // below 0 and clamped; blue starts at its goal and does not move.
    EXPECT_EQ(node->getColor(), CCColorRGB8(253, 0, 128));
}

} // namespace
