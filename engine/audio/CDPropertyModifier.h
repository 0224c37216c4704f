// Fades and sweeps of one audio property over a parameter t the caller steps from 0 to 1:
// the interpolator, the modifier base and its five subclasses. Targets are not owned.
#pragma once
#include <string>

namespace engine {

// Forward declarations are enough here, since the header only passes pointers along; the casts and
// calls that need the full types are in the .cpp.
class CDSoundSource;
class CDSoundEngine;
class CDLongAudioSource;

// Passed around as a plain int, so other numbers are accepted too; the interpolator then returns 0
// until t reaches 1.
enum CDInterpolationType { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

// Holds settings but no progress: the same t gives the same result, so a fade can be stepped
// unevenly, repeated or run backwards. A t below 0 is not clamped.
class CDFloatInterpolator {
public:
    CDFloatInterpolator(int type, float startVal, float endVal) : start(startVal), end(endVal), interpolationType(type) {}
    float interpolate(float t) const;

    float start;
    float end;
    int interpolationType;
};

class CDPropertyModifier {
public:
    CDPropertyModifier(void* target, int interpolationType, float startVal, float endVal);
    virtual ~CDPropertyModifier() = default;

    // Below 1 the target takes the interpolated value; from 1 on the end value, and it is stopped
    // when stopTargetWhenComplete is set.
    void modify(float t);
    float startValue() const { return startValue_; }
    // Takes effect at the next modify call; the target is not touched here.
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const { return interpolator_.interpolationType; }
    void setInterpolationType(int type) { interpolator_.interpolationType = type; }
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    // Off by default. When on, each modify call with t at 1 or more stops the target again,
    // because completion is not remembered.
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
    void* target() const { return target_; }

protected:
    virtual void setTargetProperty(float value) { (void)value; }
    virtual float getTargetProperty() { return 0.0f; }
    virtual void stopTarget() {}
    // Reported, not enforced.
    virtual const char* allowableType() const { return "NSObject"; }

    // Untyped so that one base can serve unrelated classes. Each subclass constructor accepts just
    // the type its overrides cast back to, which is what keeps the static_cast valid. The target
    // must still exist whenever modify is called.
    void* target_;

private:
    CDFloatInterpolator interpolator_;
    float startValue_;
    float endValue_;
    bool stopTargetWhenComplete_ = false;
};

// Sweeps the gain of one source: a linear fade from 1 to 0 sets 0.75 at t = 0.25.
class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(CDSoundSource* target, int type, float startVal, float endVal)
        : CDPropertyModifier(target, type, startVal, endVal) {}
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const char* allowableType() const override { return "CDSoundSource"; }
};

class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(CDSoundSource* target, int type, float startVal, float endVal)
        : CDPropertyModifier(target, type, startVal, endVal) {}
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const char* allowableType() const override { return "CDSoundSource"; }
};

class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(CDSoundSource* target, int type, float startVal, float endVal)
        : CDPropertyModifier(target, type, startVal, endVal) {}
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const char* allowableType() const override { return "CDSoundSource"; }
};

// Works on the engine's master gain, so it fades all of its sounds together, and completion stops
// every source instead of a single one.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(CDSoundEngine* target, int type, float startVal, float endVal)
        : CDPropertyModifier(target, type, startVal, endVal) {}
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const char* allowableType() const override { return "CDSoundEngine"; }
};

// Completion pauses the target where the other modifiers stop theirs.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(CDLongAudioSource* target, int type, float startVal, float endVal)
        : CDPropertyModifier(target, type, startVal, endVal) {}
protected:
    void setTargetProperty(float value) override;
    float getTargetProperty() override;
    void stopTarget() override;
    const char* allowableType() const override { return "CDLongAudioSource"; }
};

} // namespace engine
