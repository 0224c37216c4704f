/*
 * Keeps one lazily created cache of animations looked up by name, and the animation objects
 * themselves, which hold a counted reference to their frame array. A lookup does not create a
 * missing entry. After purge() the next instance() call starts a new, empty cache.
 */
#include "engine/render/CCAnimationCache.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/render/CCSpriteFrame.h"

namespace engine {

namespace {
CCAnimationCache* g_animationCache = nullptr;
}

CCAnimation* CCAnimation::create(CCArray* frames, float delayPerFrame)
{
    CCAnimation* animation = new CCAnimation();
    // Either way the animation ends up owning one reference, its own new array or a retain on the
    // caller's, which the destructor releases.
    animation->m_frames = frames ? frames : new CCArray();
    if (frames) frames->retain();
    animation->m_delay = delayPerFrame;
    animation->autorelease();
    return animation;
}

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_frames); }

unsigned CCAnimation::frameCount() const { return m_frames ? m_frames->count() : 0; }

CCSpriteFrame* CCAnimation::frameAt(unsigned index) const
{
    if (index >= frameCount()) return nullptr;
    return dynamic_cast<CCSpriteFrame*>(m_frames->objectAtIndex(index));
}

CCAnimationCache* CCAnimationCache::instance()
{
    if (!g_animationCache) g_animationCache = new CCAnimationCache();
    return g_animationCache;
}

void CCAnimationCache::purge() { CC_SAFE_RELEASE_NULL(g_animationCache); }

CCAnimationCache::CCAnimationCache()
    : m_animations(new CCDictionary())
{
}

CCAnimationCache::~CCAnimationCache()
{
    m_animations->release();
    if (g_animationCache == this) g_animationCache = nullptr;
}

CCAnimation* CCAnimationCache::findAnimation(const std::string& name) const
{
    return dynamic_cast<CCAnimation*>(m_animations->objectForKey(name));
}

} // namespace engine
