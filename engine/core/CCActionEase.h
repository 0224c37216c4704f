// Eases: wrap one interval action and pass it a curved progress f(t) of their own linear
// progress. The inner action never steps by itself while wrapped. Back and elastic curves leave
// 0..1; the inner action applies the value unchanged (byte properties clamp).
#pragma once
#include "engine/core/CCActionCopy.h"
#include "engine/core/CCActionInterval.h"

namespace engine {

// Used directly it is the identity curve.
class CCActionEase : public CCActionInterval {
public:
    ~CCActionEase() override;
    // Null (logged) for a null inner action.
    static CCActionEase* create(CCActionInterval* inner);
    // The inner action's duration (by the duration rule), the inner action retained; false for null.
    bool initWithInner(CCActionInterval* inner);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // Null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    virtual CCActionInterval* innerAction() const;

    // The curve of this class.
    virtual float curve(float t);

protected:
    // The shared part of every ease's copy: the zone's object (or a new T) with the interval's
    // fields and a copy of the inner action; null when the inner action cannot be copied.
    template <class T>
    T* copyEase(CCCopyZone* zone);
    // The inner action's reverse as an interval action, or null.
    CCActionInterval* reversedInner() const;

    CCActionInterval* m_inner = nullptr;
};

class CCEaseRateAction : public CCActionEase {
public:
    float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

protected:
    float m_rate = 0.0f;
};

class CCEaseIn : public CCEaseRateAction {
public:
    static CCEaseIn* create(CCActionInterval* inner, float rate);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseOut : public CCEaseRateAction {
public:
    static CCEaseOut* create(CCActionInterval* inner, float rate);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Ends at 0.999, not 1: kept as the game was tuned with it.
class CCEaseExponentialIn : public CCActionEase {
public:
    static CCEaseExponentialIn* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseExponentialOut : public CCActionEase {
public:
    static CCEaseExponentialOut* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineIn : public CCActionEase {
public:
    static CCEaseSineIn* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineOut : public CCActionEase {
public:
    static CCEaseSineOut* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseSineInOut : public CCActionEase {
public:
    static CCEaseSineInOut* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseElastic : public CCActionEase {
public:
    float getPeriod() const { return m_period; }
    void setPeriod(float period) { m_period = period; }

protected:
    float m_period = 0.0f;
};

// A period of 0 becomes 0.3 x 1.5 (0.45000002) at the first update inside (0, 1), and stays.
class CCEaseElasticInOut : public CCEaseElastic {
public:
    static CCEaseElasticInOut* create(CCActionInterval* inner, float period);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBounce : public CCActionEase {
public:
    static float bounceCurve(float t);
};

class CCEaseBounceIn : public CCEaseBounce {
public:
    static CCEaseBounceIn* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBounceOut : public CCEaseBounce {
public:
    static CCEaseBounceOut* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBackIn : public CCActionEase {
public:
    static CCEaseBackIn* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCEaseBackOut : public CCActionEase {
public:
    static CCEaseBackOut* create(CCActionInterval* inner);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    float curve(float t) override;
    CCFiniteTimeAction* reverse() override;
};

template <class T>
T* CCActionEase::copyEase(CCCopyZone* zone)
{
    bool created = !(zone && zone->object);
    CCCopyZone local;
    T* copy = actionCopyTarget<T>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    CCActionInterval* inner = actionCopyOf(m_inner);
    bool ok = copy->initWithInner(inner);
    CC_SAFE_RELEASE(inner);
    if (!ok) {
        if (created) copy->release();
        return nullptr;
    }
    return copy;
}

} // namespace engine
