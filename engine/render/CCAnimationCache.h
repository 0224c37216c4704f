// Named animations (sequences of sprite frames). Only lookup and purge exist: nothing in this
// system adds an animation, so the cache stays empty unless a later feature fills it.
#pragma once
#include <string>

#include "engine/core/CCObject.h"

namespace engine {

class CCArray;
class CCDictionary;
class CCSpriteFrame;

class CCAnimation : public CCObject {
public:
    // Autoreleased; keeps the frames (CCSpriteFrame elements) and the delay between them.
    static CCAnimation* create(CCArray* frames, float delayPerFrame);
    ~CCAnimation() override;

    unsigned frameCount() const;
    // Null for an index outside the frames or an element that is not a sprite frame.
    CCSpriteFrame* frameAt(unsigned index) const;
    float delayPerFrame() const { return m_delay; }

private:
    CCArray* m_frames = nullptr;
    float m_delay = 0.0f;
};

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* instance();
    static void purge();
    ~CCAnimationCache() override;

    // The animation stored under the name, or null.
    CCAnimation* findAnimation(const std::string& name) const;

private:
    CCAnimationCache();
    CCDictionary* m_animations;
};

} // namespace engine
