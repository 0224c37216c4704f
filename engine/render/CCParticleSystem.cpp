/*
 * Simulates a pool of particles held in one calloc'ed array whose first m_particleCount entries
 * are alive. Configuration comes from a property list or the setters; seedParticle turns it, with
 * random variation, into start values and per-second rates for one particle. Each update first
 * emits what the elapsed time has earned, then ages and moves the live particles, hands each to
 * writeParticleQuad and finishes with uploadQuads. Both drawing hooks are empty here, so a
 * subclass supplies the visible output. initWithParticleCount must run before any other
 * configuration, because it resets the blend pair, the modes and the pool.
 */
#include "engine/render/CCParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCString.h"
#include "engine/render/CCCompression.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCImage.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

namespace {

constexpr float kParticleDegToRad = 0.017453292f;
constexpr float kParticleRadToDeg = 57.29578f;

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Varies each channel with its own random draw and clamps the result to 0..1. A base of 0.9 with
// variance 0.3 and a draw of 1 gives 1.2, stored as 1.
CCColorRGBAF varied(const CCColorRGBAF& base, const CCColorRGBAF& var) {
    CCColorRGBAF c;
    c.r = clamp01(base.r + var.r * ccRandomMinus1To1());
    c.g = clamp01(base.g + var.g * ccRandomMinus1To1());
    c.b = clamp01(base.b + var.b * ccRandomMinus1To1());
    c.a = clamp01(base.a + var.a * ccRandomMinus1To1());
    return c;
}

} // namespace

CCParticleSystem::CCParticleSystem() = default;

// The pool comes from calloc, so it goes back through free, not delete.
CCParticleSystem::~CCParticleSystem() {
    std::free(m_particles);
    CC_SAFE_RELEASE(m_texture);
}

bool CCParticleSystem::init() { return initWithParticleCount(150); }

// This and the three setters below raise m_transformChanged before passing the value on. The flag
// stays up until an update of a visible system has gone through its particles.
void CCParticleSystem::setScaleX(float s) {
    m_transformChanged = true;
    CCNode::setScaleX(s);
}
void CCParticleSystem::setScaleY(float s) {
    m_transformChanged = true;
    CCNode::setScaleY(s);
}
void CCParticleSystem::setScale(float s) {
    m_transformChanged = true;
    CCNode::setScale(s);
}
void CCParticleSystem::setRotation(float degrees) {
    m_transformChanged = true;
    CCNode::setRotation(degrees);
}

// Can be called again on a live object: the old pool is freed first, and every pointer obtained
// from particles() becomes invalid.
bool CCParticleSystem::initWithParticleCount(uint32_t n) {
    m_totalParticles = n;
    std::free(m_particles);
    // calloc(0) may return null, which would look like running out of memory, so an empty system
    // still gets one entry. m_allocatedParticles records the n asked for, not that spare entry.
    m_particles = static_cast<CCParticle*>(std::calloc(n ? n : 1, sizeof(CCParticle)));
    m_allocatedParticles = m_particles ? n : 0;
    if (!m_particles) {
        CCLog("Engine: no memory for %u particles", n);
        m_totalParticles = 0;
        return false;
    }
    m_particleCount = 0;
    m_isActive = true;
    m_blendPair = CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_positionType = kPositionTypeFree;
    m_emitterMode = kEmitterModeGravity;
    m_autoRemoveOnFinish = false;
    m_transformChanged = false;
    scheduleFrameUpdateWithPriority(1);
    return true;
}

bool CCParticleSystem::initFromFile(const std::string& plist) {
    m_plistFile = CCFileUtils::instance()->resolvePath(plist);
    CCDictionary* dictionary = CCDictionary::loadFromFile(m_plistFile.c_str());
    // The folder is cut from the path as given, not from the resolved one: "fx/fire.plist" gives
    // "fx/" and "fire.plist" gives an empty string.
    const size_t slash = plist.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : plist.substr(0, slash + 1);
    // A list that cannot be loaded is replaced by an empty dictionary, so one path handles both
    // cases and the release below applies to either.
    if (!dictionary) dictionary = new CCDictionary();
    const bool ok = initFromDictionary(dictionary, directory);
    dictionary->release();
    return ok;
}

// Reads the pool size first, then the emitter settings, and the texture last. A false return can
// leave the object partly configured, since members are written as the keys are read.
bool CCParticleSystem::initFromDictionary(CCDictionary* d, const std::string& directory) {
    if (!d) return false;
    auto f = [d](const char* key) { return d->stringForKey(key)->floatValue(); };
    auto i = [d](const char* key) { return d->stringForKey(key)->intValue(); };

    const int maxParticles = i("maxParticles");
    // The sign is tested before the cast, because a negative count would turn into a huge unsigned
    // one.
    if (maxParticles < 0 || static_cast<uint32_t>(maxParticles) > kMaxParticles) {
        CCLog("Engine: particle list %s asks for %d particles (0 to %u allowed)", m_plistFile.c_str(), maxParticles,
              kMaxParticles);
        return false;
    }
    // Has to come before the other keys: it resets the blend pair and emitter mode to defaults
    // that the list then overrides.
    if (!initWithParticleCount(static_cast<uint32_t>(maxParticles))) return false;

    m_angle = f("angle");
    m_angleVariance = f("angleVariance");
    m_duration = f("duration");
    m_blendPair = CCBlendPair(static_cast<uint32_t>(i("blendFuncSource")), static_cast<uint32_t>(i("blendFuncDestination")));
    m_startColor = CCColorRGBAF(f("startColorRed"), f("startColorGreen"), f("startColorBlue"), f("startColorAlpha"));
    m_startColorVariance = CCColorRGBAF(f("startColorVarianceRed"), f("startColorVarianceGreen"),
                                        f("startColorVarianceBlue"), f("startColorVarianceAlpha"));
    m_endColor = CCColorRGBAF(f("finishColorRed"), f("finishColorGreen"), f("finishColorBlue"), f("finishColorAlpha"));
    m_endColorVariance = CCColorRGBAF(f("finishColorVarianceRed"), f("finishColorVarianceGreen"),
                                      f("finishColorVarianceBlue"), f("finishColorVarianceAlpha"));
    m_startSize = f("startParticleSize");
    m_startSizeVariance = f("startParticleSizeVariance");
    m_endSize = f("finishParticleSize");
    m_endSizeVariance = f("finishParticleSizeVariance");
    // The list's source position moves the node itself; m_sourcePosition, the offset inside the
    // node, is not touched.
    setPosition(CCPoint2D(f("sourcePositionx"), f("sourcePositiony")));
    m_positionVariance = CCPoint2D(f("sourcePositionVariancex"), f("sourcePositionVariancey"));
    m_startSpin = f("rotationStart");
    m_startSpinVariance = f("rotationStartVariance");
    m_endSpin = f("rotationEnd");
    m_endSpinVariance = f("rotationEndVariance");

    m_emitterMode = i("emitterType");
    if (m_emitterMode == kEmitterModeGravity) {
        m_gravity = CCPoint2D(f("gravityx"), f("gravityy"));
        m_speed = f("speed");
        m_speedVariance = f("speedVariance");
        m_radialAccel = f("radialAcceleration");
        m_radialAccelVariance = f("radialAccelVariance");
        m_tangentialAccel = f("tangentialAcceleration");
        m_tangentialAccelVariance = f("tangentialAccelVariance");
        m_rotationIsDir = d->stringForKey("rotationIsDir")->boolValue();
    } else if (m_emitterMode == kEmitterModeRadius) {
        m_startRadius = f("maxRadius");
        m_startRadiusVariance = f("maxRadiusVariance");
        m_endRadius = f("minRadius");
        // The end radius is given no spread from the list, so a value left by an earlier setup is
        // cleared.
        m_endRadiusVariance = 0.0f;
        m_rotatePerSecond = f("rotatePerSecond");
        m_rotatePerSecondVariance = f("rotatePerSecondVariance");
    } else {
        CCLog("Engine: particle list %s has emitter type %d (0 gravity or 1 radius expected)", m_plistFile.c_str(),
              m_emitterMode);
        return false;
    }
    m_life = f("particleLifespan");
    m_lifeVariance = f("particleLifespanVariance");
    // Emits one full pool per average lifetime, so that new particles replace the dying ones. With
    // 200 particles living 4 seconds the rate is 50 per second.
    m_emissionRate = static_cast<float>(m_totalParticles) / m_life;

    // A system attached to a batch node does not load a texture of its own.
    if (m_batchNode) return true;
    return loadTexture(d, directory);
}

// Tries the named file first and then the image embedded in the list. Having neither still counts
// as success and leaves the texture unchanged. The blend pair must already be set, because
// setTexture may adjust it to the texture's alpha.
bool CCParticleSystem::loadTexture(CCDictionary* d, const std::string& directory) {
    m_opacityModifiesRGB = false;
    const std::string given = d->stringForKey("textureFileName")->getString();
    // The texture is always looked for in the list's own folder.
    const size_t slash = given.rfind('/');
    // Any folder in the given name is dropped: "art/spark.png" in a list from "fx/" is looked up
    // as "fx/spark.png".
    const std::string file = slash == std::string::npos ? given : given.substr(slash + 1);
    std::string name;
    if (slash != std::string::npos && given.substr(0, slash + 1) == directory) name = given;
    else name = directory + file;

    if (!file.empty()) {
        CCFileUtils* files = CCFileUtils::instance();
        // A missing file is an expected case here, since the embedded image can take its place.
        // The notification is silenced for this one lookup and the previous setting is put back.
        const bool notify = files->failureNotify();
        files->setFailureNotify(false);
        CCTexture2D* texture = CCTextureCache::instance()->loadTexture(name);
        files->setFailureNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    const std::string& data = d->stringForKey("textureImageData")->getString();
    if (data.empty()) return true;
    unsigned char* decoded = nullptr;
    // The text goes through three stages: base64 to compressed bytes, those to image file bytes,
    // and those to a CCImage. Each buffer is deleted as soon as the next stage has consumed it, on
    // the failure paths as well.
    const unsigned int decodedLength =
        decodeBase64(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned int>(data.size()), &decoded);
    if (!decoded) {
        CCLog("Engine: embedded image of particle list %s is not base64", m_plistFile.c_str());
        return false;
    }
    unsigned char* inflated = nullptr;
    const unsigned int inflatedLength = inflateBuffer(decoded, decodedLength, &inflated);
    delete[] decoded;
    if (!inflated) {
        CCLog("Engine: embedded image of particle list %s does not inflate", m_plistFile.c_str());
        return false;
    }
    auto* image = new CCImage();
    const bool decodedImage = image->initFromImageData(inflated, inflatedLength, kCCImageFormatUnknown, 0, 0, 8);
    delete[] inflated;
    if (!decodedImage) {
        CCLog("Engine: embedded image of particle list %s does not decode", m_plistFile.c_str());
        image->release();
        return false;
    }
    // A list without a texture name would cache its image under the bare folder name, and every
    // other such list in that folder would then get this image; key it by the list instead.
    const std::string key = file.empty() ? m_plistFile + "#textureImageData" : name;
    CCTexture2D* texture = CCTextureCache::instance()->addImageTexture(image, key.c_str());
    image->release();
    if (!texture) return false;
    setTexture(texture);
    return true;
}

// The new texture is retained before the old one is released. Setting the same texture again
// returns early and does not recompute the blend pair. Null is accepted and leaves the system
// without a texture.
void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (m_texture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_texture);
    m_texture = texture;
    updateBlendFunc();
}

// The pair that ends up stored can differ from the one passed in, because updateBlendFunc fits it
// to the current texture.
void CCParticleSystem::setBlendFunc(const CCBlendPair& blend) {
    if (m_blendPair == blend) return;
    m_blendPair = blend;
    updateBlendFunc();
}

bool CCParticleSystem::isBlendAdditive() const { return m_blendPair == CCBlendPair(GL_SRC_ALPHA, GL_ONE); }

// Switching additive blending off picks the normal pair that suits the texture's alpha; without a
// texture, premultiplied alpha is assumed.
void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE);
    else if (!m_texture || m_texture->isPremultiplied()) m_blendPair = CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The GL_ONE source factor expects colours already multiplied by alpha. For such a texture the
// pair stays and m_opacityModifiesRGB is set, so opacity has to scale the colour too. For a
// straight-alpha texture the pair changes to GL_SRC_ALPHA, which multiplies while blending. Other
// pairs are kept as they are.
void CCParticleSystem::updateBlendFunc() {
    if (!m_texture) return;
    m_opacityModifiesRGB = false;
    if (m_blendPair == CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA)) {
        if (m_texture->isPremultiplied()) m_opacityModifiesRGB = true;
        else m_blendPair = CCBlendPair(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Ends emission only; live particles go on until their time runs out.
void CCParticleSystem::stopEmitting() {
    m_isActive = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

void CCParticleSystem::restart() {
    m_isActive = true;
    m_elapsed = 0.0f;
    // Zero time left makes the next visible update drop these particles; they are not removed
    // here.
    for (uint32_t k = 0; k < m_particleCount; ++k) m_particles[k].timeToLive = 0.0f;
}

bool CCParticleSystem::spawnParticle() {
    // Both limits are needed: setTotalParticles can raise m_totalParticles without enlarging the
    // pool, and the second test keeps the write inside the array.
    if (m_particleCount >= m_totalParticles || m_particleCount >= m_allocatedParticles) return false;
    seedParticle(&m_particles[m_particleCount]);
    ++m_particleCount;
    return true;
}

// Fills one pool entry from the settings. Each rate is (end - start) / lifetime, so the lifetime
// is drawn first: growing from size 10 to 30 over 4 seconds gives 5 per second. A lifetime clamped
// to 0 makes the rates non-finite, but update drops that particle before applying them.
void CCParticleSystem::seedParticle(CCParticle* p) {
    p->timeToLive = std::max(0.0f, m_life + m_lifeVariance * ccRandomMinus1To1());
    p->pos.x = m_sourcePosition.x + m_positionVariance.x * ccRandomMinus1To1();
    p->pos.y = m_sourcePosition.y + m_positionVariance.y * ccRandomMinus1To1();

    const CCColorRGBAF start = varied(m_startColor, m_startColorVariance);
    const CCColorRGBAF end = varied(m_endColor, m_endColorVariance);
    p->color = start;
    p->deltaColor = CCColorRGBAF((end.r - start.r) / p->timeToLive, (end.g - start.g) / p->timeToLive,
                                 (end.b - start.b) / p->timeToLive, (end.a - start.a) / p->timeToLive);

    const float startSize = std::max(0.0f, m_startSize + m_startSizeVariance * ccRandomMinus1To1());
    p->size = startSize;
    // An end size of -1 means the particle keeps its start size.
    if (m_endSize == -1.0f) {
        p->deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVariance * ccRandomMinus1To1());
        p->deltaSize = (endSize - startSize) / p->timeToLive;
    }

    const float startSpin = m_startSpin + m_startSpinVariance * ccRandomMinus1To1();
    const float endSpin = m_endSpin + m_endSpinVariance * ccRandomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / p->timeToLive;

    // Remembers where the emitter was at birth, in world space for free particles and in the
    // parent's space for relative ones. update compares it with the current place; grouped
    // particles do not use it.
    if (m_positionType == kPositionTypeFree) p->startPos = localToWorld(kPointZero);
    else if (m_positionType == kPositionTypeRelative) p->startPos = getPosition();

    const float a = (m_angle + m_angleVariance * ccRandomMinus1To1()) * kParticleDegToRad;
    if (m_emitterMode == kEmitterModeGravity) {
        const float speed = m_speed + m_speedVariance * ccRandomMinus1To1();
        p->dir = CCPoint2D(std::cos(a) * speed, std::sin(a) * speed);
        p->radialAccel = m_radialAccel + m_radialAccelVariance * ccRandomMinus1To1();
        p->tangentialAccel = m_tangentialAccel + m_tangentialAccelVariance * ccRandomMinus1To1();
        // Replaces the start spin with the direction of travel, in degrees and with the sign
        // reversed: a particle heading along (0, 1) gets -90. The spin rate computed above still
        // applies.
        if (m_rotationIsDir) p->rotation = -std::atan2(p->dir.y, p->dir.x) * kParticleRadToDeg;
    } else {
        const float startRadius = m_startRadius + m_startRadiusVariance * ccRandomMinus1To1();
        const float endRadius = m_endRadius + m_endRadiusVariance * ccRandomMinus1To1();
        p->radius = startRadius;
        // An end radius of -1 keeps the particle at its starting distance. Otherwise the radius
        // reaches endRadius when the lifetime ends.
        p->deltaRadius = m_endRadius == -1.0f ? 0.0f : (endRadius - startRadius) / p->timeToLive;
        p->angle = a;
        p->degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVariance * ccRandomMinus1To1()) * kParticleDegToRad;
    }
}

// Emission runs even while the node is hidden, but ageing and movement do not, so a hidden system
// holds its particles as they were.
void CCParticleSystem::update(float dt) {
    if (m_isActive && m_emissionRate != 0.0f) {
        // This is the number of seconds between two particles. At 50 per second it is 0.02; a
        // frame of 0.05 spawns two and leaves about 0.01 in the counter for the next frame.
        const float rate = 1.0f / m_emissionRate;
        // Time is not saved up while the pool is full, which prevents a burst once places become
        // free.
        if (m_particleCount < m_totalParticles) m_emitCounter += dt;
        while (m_particleCount < m_totalParticles && m_emitCounter > rate) {
            if (!spawnParticle()) break;
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        // A duration of -1 emits without end.
        if (m_duration != -1.0f && m_duration < m_elapsed) stopEmitting();
    }

    m_particleIdx = 0;
    CCPoint2D reference;
    if (m_positionType == kPositionTypeFree) reference = localToWorld(kPointZero);
    else if (m_positionType == kPositionTypeRelative) reference = getPosition();

    if (isVisible()) {
        while (m_particleIdx < m_particleCount) {
            CCParticle* p = &m_particles[m_particleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0.0f) {
                if (m_emitterMode == kEmitterModeGravity) {
                    CCPoint2D radial;
                    // At the origin there is no outward direction, so a zero-length vector is not
                    // normalised.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) radial = pointNormalize(p->pos);
                    // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1).
                    const CCPoint2D tangential(-radial.y, radial.x);
                    const CCPoint2D accel = radial * p->radialAccel + tangential * p->tangentialAccel + m_gravity;
                    // Velocity changes before position, so this frame's acceleration already
                    // affects this frame's move.
                    p->dir += accel * dt;
                    p->pos += p->dir * dt;
                } else {
                    p->angle += p->degreesPerSecond * dt;
                    p->radius += p->deltaRadius * dt;
                    // The position is rebuilt from angle and radius, so the one set by
                    // seedParticle has no effect in this mode. Angle 0 and radius 50 give x = -50.
                    p->pos = CCPoint2D(-std::cos(p->angle) * p->radius, -std::sin(p->angle) * p->radius);
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                // Subtracting the emitter's own movement leaves the particle behind where it was
                // born. If an unrotated, unscaled emitter moves from x = 100 to 130, a free
                // particle at x = 5 is drawn at -25, which is still 105 in the world.
                const CCPoint2D drawAt =
                    m_positionType == kPositionTypeGrouped ? p->pos : p->pos - (reference - p->startPos);
                writeParticleQuad(p, drawAt);
                ++m_particleIdx;
            } else {
                // Order is not kept: the last live particle takes the dead one's place.
                if (m_particleIdx != m_particleCount - 1) *p = m_particles[m_particleCount - 1];
                // The index is not advanced, so the particle moved into this slot is aged in the
                // same pass.
                --m_particleCount;
                // A system that still emits stays, even when it is empty for a moment.
                if (m_particleCount == 0 && m_autoRemoveOnFinish && !m_isActive) {
                    unscheduleFrameUpdate();
                    removeFromParent(true);
                    // Removal may release the last reference to this object, so no member is
                    // touched afterwards.
                    return;
                }
            }
        }
        m_transformChanged = false;
    }
    uploadQuads();
}

void CCParticleSystem::writeParticleQuad(CCParticle*, const CCPoint2D&) {}
void CCParticleSystem::uploadQuads() {}
// With no time passing, particles keep their place and age, yet their quads are written and
// uploaded again.
void CCParticleSystem::refresh() { update(0.0f); }

} // namespace engine
