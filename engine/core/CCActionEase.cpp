/*
 * Changes the pace of an inner interval action: the ease receives linear progress, bends it with
 * its class's curve() and passes the result to the inner action's update(). Creation goes through
 * makeEase, which takes the duration from the inner action, and start and stop are forwarded to
 * it. Reversing first reverses the inner action, then wraps it in the matching curve; if the inner
 * action has no reverse, the result is null.
 */
#include "engine/core/CCActionEase.h"

#include <cmath>

#include "engine/core/CCLog.h"

namespace engine {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

template <class T>
T* makeEase(CCActionInterval* inner, const char* name)
{
    // Tested before allocation, so a null inner action costs a log line and no object.
    if (!inner) {
        CCLog("Engine: %s::create: null inner action", name);
        return nullptr;
    }
    T* ease = new T();
    return finishCreate(ease, ease->initWithInner(inner));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CCActionEase

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_inner); }

CCActionEase* CCActionEase::create(CCActionInterval* inner) { return makeEase<CCActionEase>(inner, "CCActionEase"); }

// The duration is read once, so later changes to the inner action's duration do not reach the
// ease. The new inner action is retained before the old one is released; otherwise passing the one
// already held could destroy it.
bool CCActionEase::initWithInner(CCActionInterval* inner)
{
    if (!inner) return false;
    if (!initWithDuration(inner->getDuration())) return false;
    inner->retain();
    CC_SAFE_RELEASE(m_inner);
    m_inner = inner;
    return true;
}

CCObject* CCActionEase::copyIntoZone(CCCopyZone* zone) { return copyEase<CCActionEase>(zone); }

void CCActionEase::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The inner action receives its target through the ease, and must have it before the first
    // update.
    m_inner->startWithTarget(target);
}

void CCActionEase::stop()
{
    m_inner->stop();
    CCActionInterval::stop();
}

// The curve may leave the range 0 to 1 (back and elastic do), so the inner action must cope with
// such progress.
void CCActionEase::update(float t) { m_inner->update(curve(t)); }

float CCActionEase::curve(float t) { return t; }

CCActionInterval* CCActionEase::innerAction() const { return m_inner; }

CCActionInterval* CCActionEase::reversedInner() const
{
    // The cast gives null both for a missing reverse and for one that is not an interval action,
    // which an ease cannot wrap.
    CCActionInterval* reversed = dynamic_cast<CCActionInterval*>(m_inner->reverse());
    if (!reversed) CCLog("Engine: ease reverse: the inner action has no reverse; no reverse made");
    return reversed;
}

CCFiniteTimeAction* CCActionEase::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCActionEase::create(inner) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rate curves

CCEaseIn* CCEaseIn::create(CCActionInterval* inner, float rate)
{
    CCEaseIn* ease = makeEase<CCEaseIn>(inner, "CCEaseIn");
    if (ease) ease->m_rate = rate;
    return ease;
}

CCObject* CCEaseIn::copyIntoZone(CCCopyZone* zone)
{
    CCEaseIn* copy = copyEase<CCEaseIn>(zone);
    // The rate belongs to this class, so it is written after the shared copy step.
    if (copy) copy->m_rate = m_rate;
    return copy;
}

// With rate 2, progress 0.5 becomes 0.25: a slow start. Rate 1 is linear, and any positive rate
// keeps 0 and 1 in place.
float CCEaseIn::curve(float t) { return powf(t, m_rate); }

CCFiniteTimeAction* CCEaseIn::reverse()
{
    CCActionInterval* inner = reversedInner();
    // Stays an ease-in with the inverted rate: rate 2 becomes 0.5, which is a square root curve.
    return inner ? CCEaseIn::create(inner, 1.0f / m_rate) : nullptr;
}

CCEaseOut* CCEaseOut::create(CCActionInterval* inner, float rate)
{
    CCEaseOut* ease = makeEase<CCEaseOut>(inner, "CCEaseOut");
    if (ease) ease->m_rate = rate;
    return ease;
}

CCObject* CCEaseOut::copyIntoZone(CCCopyZone* zone)
{
    CCEaseOut* copy = copyEase<CCEaseOut>(zone);
    if (copy) copy->m_rate = m_rate;
    return copy;
}

// The inverse power of the ease-in: with rate 2, progress 0.25 becomes 0.5, a fast start.
float CCEaseOut::curve(float t) { return powf(t, 1.0f / m_rate); }

CCFiniteTimeAction* CCEaseOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseOut::create(inner, 1.0f / m_rate) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Exponential and sine curves

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* inner)
{
    return makeEase<CCEaseExponentialIn>(inner, "CCEaseExponentialIn");
}

CCObject* CCEaseExponentialIn::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseExponentialIn>(zone); }

// Without the test for 0 the start would be 2^-10 - 0.001, slightly below zero. Progress 0.5 gives
// 0.03125 - 0.001 = 0.03025, and 1 gives 0.999.
float CCEaseExponentialIn::curve(float t) { return t == 0.0f ? 0.0f : powf(2.0f, 10.0f * (t - 1.0f)) - 0.001f; }

CCFiniteTimeAction* CCEaseExponentialIn::reverse()
{
    CCActionInterval* inner = reversedInner();
    // In and out swap, because running backwards turns a slow start into a slow end.
    return inner ? CCEaseExponentialOut::create(inner) : nullptr;
}

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* inner)
{
    return makeEase<CCEaseExponentialOut>(inner, "CCEaseExponentialOut");
}

CCObject* CCEaseExponentialOut::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseExponentialOut>(zone); }

float CCEaseExponentialOut::curve(float t) { return t == 1.0f ? 1.0f : 1.0f - powf(2.0f, -10.0f * t); }

CCFiniteTimeAction* CCEaseExponentialOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseExponentialIn::create(inner) : nullptr;
}

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* inner) { return makeEase<CCEaseSineIn>(inner, "CCEaseSineIn"); }

CCObject* CCEaseSineIn::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseSineIn>(zone); }

// A quarter cosine wave: progress 0.5 gives about 0.293.
float CCEaseSineIn::curve(float t) { return 1.0f - cosf(t * kHalfPi); }

CCFiniteTimeAction* CCEaseSineIn::reverse()
{
    CCActionInterval* inner = reversedInner();
    // The two sine curves mirror each other exactly, out(t) = 1 - in(1 - t), so the reverse
    // retraces the same pacing.
    return inner ? CCEaseSineOut::create(inner) : nullptr;
}

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* inner) { return makeEase<CCEaseSineOut>(inner, "CCEaseSineOut"); }

CCObject* CCEaseSineOut::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseSineOut>(zone); }

// A quarter sine wave: progress 0.5 gives about 0.707.
float CCEaseSineOut::curve(float t) { return sinf(t * kHalfPi); }

CCFiniteTimeAction* CCEaseSineOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseSineIn::create(inner) : nullptr;
}

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* inner) { return makeEase<CCEaseSineInOut>(inner, "CCEaseSineInOut"); }

CCObject* CCEaseSineInOut::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseSineInOut>(zone); }

// Half a cosine wave, slow at both ends: 0.25 gives about 0.146, 0.5 gives 0.5.
float CCEaseSineInOut::curve(float t) { return -0.5f * (cosf(t * kPi) - 1.0f); }

CCFiniteTimeAction* CCEaseSineInOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    // The curve is symmetric about its middle, so the same class serves for the reverse.
    return inner ? CCEaseSineInOut::create(inner) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Elastic

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* inner, float period)
{
    CCEaseElasticInOut* ease = makeEase<CCEaseElasticInOut>(inner, "CCEaseElasticInOut");
    if (ease) ease->m_period = period;
    return ease;
}

CCObject* CCEaseElasticInOut::copyIntoZone(CCCopyZone* zone)
{
    CCEaseElasticInOut* copy = copyEase<CCEaseElasticInOut>(zone);
    if (copy) copy->m_period = m_period;
    return copy;
}

float CCEaseElasticInOut::curve(float t)
{
    // The formula only comes near 0 and 1 at the ends, so these are returned exactly.
    if (t == 0.0f || t == 1.0f) return t;
    // A zero period would divide by zero below. The default is stored, so later samples, copies
    // and reverses use it too.
    if (m_period == 0.0f) {
        m_period = 0.3f * 1.5f; // the single-precision product, 0.45000002
    }
    // The quarter-period shift makes both halves meet: at t = 0.5, u is 0, w is -pi/2 and the sine
    // is -1, so either formula gives 0.5. Around the middle the result swings below 0 and above 1.
    float s = m_period * 0.25f;
    float u = 2.0f * t - 1.0f;
    float w = (u - s) * kPi * 2.0f / m_period;
    if (u < 0.0f) return -0.5f * powf(2.0f, 10.0f * u) * sinf(w);
    return powf(2.0f, -10.0f * u) * sinf(w) * 0.5f + 1.0f;
}

CCFiniteTimeAction* CCEaseElasticInOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseElasticInOut::create(inner, m_period) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bounce

float CCEaseBounce::bounceCurve(float t)
{
    // Four parabolas of equal steepness, 7.5625 being 2.75 squared. Each join, at 1/2.75, 2/2.75
    // and 2.5/2.75, touches 1, and the dips between get shallower: 0.75, 0.9375, 0.984375. For t =
    // 0.5 the second arc applies: u is about -0.045, giving 0.765625.
    double td = t;
    if (td < 1.0 / 2.75) return 7.5625f * t * t;
    if (td < 2.0 / 2.75) {
        float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* inner) { return makeEase<CCEaseBounceIn>(inner, "CCEaseBounceIn"); }

CCObject* CCEaseBounceIn::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseBounceIn>(zone); }

float CCEaseBounceIn::curve(float t) { return 1.0f - bounceCurve(1.0f - t); }

CCFiniteTimeAction* CCEaseBounceIn::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseBounceOut::create(inner) : nullptr;
}

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* inner) { return makeEase<CCEaseBounceOut>(inner, "CCEaseBounceOut"); }

CCObject* CCEaseBounceOut::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseBounceOut>(zone); }

float CCEaseBounceOut::curve(float t) { return bounceCurve(t); }

CCFiniteTimeAction* CCEaseBounceOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseBounceIn::create(inner) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Back

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* inner) { return makeEase<CCEaseBackIn>(inner, "CCEaseBackIn"); }

CCObject* CCEaseBackIn::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseBackIn>(zone); }

// The two constants differ by exactly 1, which puts the end at 1. The value is negative until t is
// about 0.63, so the inner action first moves backwards: 0.5 gives about -0.088.
float CCEaseBackIn::curve(float t) { return t * t * (2.70158f * t - 1.70158f); }

CCFiniteTimeAction* CCEaseBackIn::reverse()
{
    CCActionInterval* inner = reversedInner();
    return inner ? CCEaseBackOut::create(inner) : nullptr;
}

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* inner) { return makeEase<CCEaseBackOut>(inner, "CCEaseBackOut"); }

CCObject* CCEaseBackOut::copyIntoZone(CCCopyZone* zone) { return copyEase<CCEaseBackOut>(zone); }

float CCEaseBackOut::curve(float t)
{
    // Measured back from the end, u runs from -1 to 0. The result overshoots 1 before settling: t
    // = 0.5 gives about 1.088.
    float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

CCFiniteTimeAction* CCEaseBackOut::reverse()
{
    CCActionInterval* inner = reversedInner();
    // Back-in is the exact mirror of back-out, so the overshoot at the end becomes the initial
    // pull back.
    return inner ? CCEaseBackIn::create(inner) : nullptr;
}

} // namespace engine
