/*
 * Turns a progress value t into a property value and pushes it to a target. While t is below 1,
 * modify takes the value from the interpolator and hands it to a virtual setter, which the
 * subclasses map to gain, pan, pitch or volume. The start and end values are held both in the
 * modifier and in its interpolator, so the setters write both copies. With a null target, stepping
 * has no effect.
 */
#include "engine/audio/CDPropertyModifier.h"

#include "engine/audio/CDLongAudioSource.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"

#include <cmath>

namespace engine {

float CDFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f) return end;
    const float s = start, e = end;
    switch (interpolationType) {
    case kIT_Linear: return s + (e - s) * t;
    // Starts and ends gently: from 0 to 1, t = 0.25 gives 0.0625 * 2.5 = 0.15625, and t = 0.5
    // gives exactly 0.5.
    case kIT_SCurve: return s + (e - s) * (t * t * (3.0f - 2.0f * t));
    case kIT_Exponential:
        if (e > s) {
            // At t = 0 the formula would give about 0.00098 - 0.001, slightly below the start
            // value, hence the special case.
            float a = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
            return s + (e - s) * a;
        }
        // Falling values use the mirrored curve. From 1 down to 0, t = 0.5 gives 1 - 0.96875 =
        // 0.03125, about where the rising curve is at its own midpoint.
        return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t));
    default: return 0.0f;
    }
}

CDPropertyModifier::CDPropertyModifier(void* target, int interpolationType, float startVal, float endVal)
    : target_(target), interpolator_(interpolationType, startVal, endVal), startValue_(startVal), endValue_(endVal) {}

void CDPropertyModifier::setStartValue(float value) {
    startValue_ = value;
    interpolator_.start = value;
}

void CDPropertyModifier::setEndValue(float value) {
    endValue_ = value;
    interpolator_.end = value;
}

void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        setTargetProperty(interpolator_.interpolate(t));
        return;
    }
    // A step that overshoots 1 still lands exactly on the end value.
    setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) stopTarget();
}

#define CD_TARGET(Type) (static_cast<Type*>(target_))

void CDSoundSourceFader::setTargetProperty(float value) { if (target_) CD_TARGET(CDSoundSource)->setGain(value); }
float CDSoundSourceFader::getTargetProperty() { return target_ ? CD_TARGET(CDSoundSource)->gain() : 0.0f; }
void CDSoundSourceFader::stopTarget() { if (target_) CD_TARGET(CDSoundSource)->stop(); }

void CDSoundSourcePanner::setTargetProperty(float value) { if (target_) CD_TARGET(CDSoundSource)->setPan(value); }
float CDSoundSourcePanner::getTargetProperty() { return target_ ? CD_TARGET(CDSoundSource)->pan() : 0.0f; }
void CDSoundSourcePanner::stopTarget() { if (target_) CD_TARGET(CDSoundSource)->stop(); }

void CDSoundSourcePitchBender::setTargetProperty(float value) { if (target_) CD_TARGET(CDSoundSource)->setPitch(value); }
float CDSoundSourcePitchBender::getTargetProperty() { return target_ ? CD_TARGET(CDSoundSource)->pitch() : 0.0f; }
void CDSoundSourcePitchBender::stopTarget() { if (target_) CD_TARGET(CDSoundSource)->stop(); }

void CDSoundEngineFader::setTargetProperty(float value) { if (target_) CD_TARGET(CDSoundEngine)->setMasterGain(value); }
float CDSoundEngineFader::getTargetProperty() { return target_ ? CD_TARGET(CDSoundEngine)->masterGain() : 0.0f; }
void CDSoundEngineFader::stopTarget() { if (target_) CD_TARGET(CDSoundEngine)->stopAllSounds(); }

void CDLongAudioSourceFader::setTargetProperty(float value) { if (target_) CD_TARGET(CDLongAudioSource)->setVolume(value); }
float CDLongAudioSourceFader::getTargetProperty() { return target_ ? CD_TARGET(CDLongAudioSource)->volume() : 0.0f; }
void CDLongAudioSourceFader::stopTarget() { if (target_) CD_TARGET(CDLongAudioSource)->pause(); }

} // namespace engine
