// A node that emits short-lived particles and moves, colours, sizes and spins them every frame,
// in gravity mode (speed, gravity, radial and tangential acceleration) or radius mode (circling
// the emitter). The whole configuration comes from a particle property list; the texture is a
// file in the list's own folder or an image embedded in the list (base64 of gzip/zlib data).
// Random draws go through the process's one generator (CCRandom). Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCBlendPair.h"
#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCTextureProtocol.h"

namespace engine {

class CCDictionary;
class CCTexture2D;

// State of one pool entry. Entries come from zeroed memory without a constructor call and are
// copied by plain assignment, so a new member has to be valid when all its bytes are zero. The
// delta members are changes per second.
struct CCParticle {
    CCPoint2D pos;
    // Emitter position at birth, in world or parent space depending on the position type; not
    // written for grouped particles.
    CCPoint2D startPos;
    CCColorRGBAF color;
    CCColorRGBAF deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    // Seconds left; at 0 or below, the entry is removed in the next visible update.
    float timeToLive = 0.0f;
    uint32_t atlasIndex = 0;
    // gravity mode
    CCPoint2D dir;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    // radius mode
    float angle = 0.0f;
    // Holds radians per second, as does the angle it advances: a setting of 90 degrees is stored
    // as about 1.57.
    float degreesPerSecond = 0.0f;
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

// Most settings are copied into a particle when it is seeded, so changing them affects only later
// particles. Gravity, the emitter mode and the position type are read again in each update and so
// act on living particles too. A value with a variance is drawn as base + variance * r, with r
// from -1 to 1: 50 with variance 10 gives 40 to 60.
class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // Free particles stay where they were emitted in the world, relative ones ignore only the
    // node's own change of position, and grouped ones move along with the node.
    enum PositionType { kPositionTypeFree = 0, kPositionTypeRelative = 1, kPositionTypeGrouped = 2 };
    // The values equal the list's emitterType numbers, which are stored without conversion.
    enum EmitterMode { kEmitterModeGravity = 0, kEmitterModeRadius = 1 };
    // Most particles one system may hold; a list asking for more fails to load.
    static constexpr uint32_t kMaxParticles = 1u << 20;

    CCParticleSystem();
    ~CCParticleSystem() override;

    void update(float dt) override;
    bool init() override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;
    void setScale(float s) override;
    void setRotation(float degrees) override;

    virtual CCObject* batchNode() const { return m_batchNode; }
    // The pointer is stored without a retain, so it has to be cleared before the batch node goes
    // away.
    virtual void setBatchNode(CCObject* batchNode) { m_batchNode = batchNode; }
    virtual uint32_t atlasIndex() const { return m_atlasIndex; }
    virtual void setAtlasIndex(uint32_t index) { m_atlasIndex = index; }
    virtual uint32_t particleCount() const { return m_particleCount; }
    virtual float duration() const { return m_duration; }
    // In seconds of emission, with -1 for no limit. It does not bound how long the last particles
    // live.
    virtual void setDuration(float v) { m_duration = v; }
    virtual const CCPoint2D& sourcePosition() const { return m_sourcePosition; }
    // An offset in the node's own space, used by gravity mode; radius mode circles the node's
    // origin.
    virtual void setSourcePosition(const CCPoint2D& v) { m_sourcePosition = v; }
    virtual const CCPoint2D& positionVariance() const { return m_positionVariance; }
    virtual void setPositionVariance(const CCPoint2D& v) { m_positionVariance = v; }
    virtual float life() const { return m_life; }
    // Leaves the emission rate as it was, so a changed lifetime also changes how many particles
    // are alive at once.
    virtual void setLife(float v) { m_life = v; }
    virtual float lifeVariance() const { return m_lifeVariance; }
    virtual void setLifeVariance(float v) { m_lifeVariance = v; }
    virtual float angle() const { return m_angle; }
    // In degrees; seedParticle converts to radians.
    virtual void setAngle(float v) { m_angle = v; }
    virtual float angleVariance() const { return m_angleVariance; }
    virtual void setAngleVariance(float v) { m_angleVariance = v; }
    virtual const CCPoint2D& gravity() const { return m_gravity; }
    virtual void setGravity(const CCPoint2D& v) { m_gravity = v; }
    virtual float speed() const { return m_speed; }
    virtual void setSpeed(float v) { m_speed = v; }
    virtual float speedVariance() const { return m_speedVariance; }
    virtual void setSpeedVariance(float v) { m_speedVariance = v; }
    virtual float tangentialAccel() const { return m_tangentialAccel; }
    // Acts at right angles to the line from the node's origin to the particle; a positive value
    // pushes counter-clockwise with y pointing up.
    virtual void setTangentialAccel(float v) { m_tangentialAccel = v; }
    virtual float tangentialAccelVariance() const { return m_tangentialAccelVariance; }
    virtual void setTangentialAccelVariance(float v) { m_tangentialAccelVariance = v; }
    virtual float radialAccel() const { return m_radialAccel; }
    // A positive value pushes away from the node's origin, a negative one pulls towards it.
    virtual void setRadialAccel(float v) { m_radialAccel = v; }
    virtual float radialAccelVariance() const { return m_radialAccelVariance; }
    virtual void setRadialAccelVariance(float v) { m_radialAccelVariance = v; }
    virtual bool rotationIsDir() const { return m_rotationIsDir; }
    // Only gravity mode looks at this, and only when a particle is born; its rotation does not
    // follow later turns of its path.
    virtual void setRotationIsDir(bool v) { m_rotationIsDir = v; }
    virtual float startRadius() const { return m_startRadius; }
    virtual void setStartRadius(float v) { m_startRadius = v; }
    virtual float startRadiusVariance() const { return m_startRadiusVariance; }
    virtual void setStartRadiusVariance(float v) { m_startRadiusVariance = v; }
    virtual float endRadius() const { return m_endRadius; }
    // -1 keeps each particle at its start radius.
    virtual void setEndRadius(float v) { m_endRadius = v; }
    virtual float endRadiusVariance() const { return m_endRadiusVariance; }
    virtual void setEndRadiusVariance(float v) { m_endRadiusVariance = v; }
    virtual float rotatePerSecond() const { return m_rotatePerSecond; }
    // In degrees per second.
    virtual void setRotatePerSecond(float v) { m_rotatePerSecond = v; }
    virtual float rotatePerSecondVariance() const { return m_rotatePerSecondVariance; }
    virtual void setRotatePerSecondVariance(float v) { m_rotatePerSecondVariance = v; }
    virtual bool isActive() const { return m_isActive; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual float startSize() const { return m_startSize; }
    virtual void setStartSize(float v) { m_startSize = v; }
    virtual float startSizeVariance() const { return m_startSizeVariance; }
    virtual void setStartSizeVariance(float v) { m_startSizeVariance = v; }
    virtual float endSize() const { return m_endSize; }
    // -1 keeps each particle at its start size, and the end size variance is then ignored.
    virtual void setEndSize(float v) { m_endSize = v; }
    virtual float endSizeVariance() const { return m_endSizeVariance; }
    virtual void setEndSizeVariance(float v) { m_endSizeVariance = v; }
    virtual const CCColorRGBAF& startColor() const { return m_startColor; }
    // Channels are clamped to 0..1 after the variance is applied.
    virtual void setStartColor(const CCColorRGBAF& v) { m_startColor = v; }
    virtual const CCColorRGBAF& startColorVariance() const { return m_startColorVariance; }
    virtual void setStartColorVariance(const CCColorRGBAF& v) { m_startColorVariance = v; }
    virtual const CCColorRGBAF& endColor() const { return m_endColor; }
    virtual void setEndColor(const CCColorRGBAF& v) { m_endColor = v; }
    virtual const CCColorRGBAF& endColorVariance() const { return m_endColorVariance; }
    virtual void setEndColorVariance(const CCColorRGBAF& v) { m_endColorVariance = v; }
    virtual float startSpin() const { return m_startSpin; }
    virtual void setStartSpin(float v) { m_startSpin = v; }
    virtual float startSpinVariance() const { return m_startSpinVariance; }
    virtual void setStartSpinVariance(float v) { m_startSpinVariance = v; }
    virtual float endSpin() const { return m_endSpin; }
    // The angle reached at the end of the lifetime, not a speed: from 0 to 360 over 2 seconds
    // turns 180 degrees per second.
    virtual void setEndSpin(float v) { m_endSpin = v; }
    virtual float endSpinVariance() const { return m_endSpinVariance; }
    virtual void setEndSpinVariance(float v) { m_endSpinVariance = v; }
    virtual float emissionRate() const { return m_emissionRate; }
    // In particles per second. At 0 the elapsed time stands still as well, so the duration does
    // not run out.
    virtual void setEmissionRate(float v) { m_emissionRate = v; }
    virtual uint32_t totalParticles() const { return m_totalParticles; }
    // Changes only the limit, not the pool. Above the allocated size, spawning stops at the
    // allocated size; below the live count, the surplus particles live out their time.
    virtual void setTotalParticles(uint32_t n) { m_totalParticles = n; }
    CCTexture2D* getTexture() const override { return m_texture; }
    // Retains the new texture; the blend pair follows it.
    void setTexture(CCTexture2D* texture) override;
    CCBlendPair getBlendFunc() const override { return m_blendPair; }
    void setBlendFunc(const CCBlendPair& blend) override;
    virtual bool opacityModifiesRGB() const { return m_opacityModifiesRGB; }
    // Holds until updateBlendFunc next runs with a texture set, which computes the flag anew.
    virtual void setOpacityModifiesRGB(bool v) { m_opacityModifiesRGB = v; }
    virtual int32_t positionType() const { return m_positionType; }
    virtual void setPositionType(int32_t v) { m_positionType = v; }
    virtual bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    // The removal happens in update, when the last particle dies after emission has stopped.
    virtual void setAutoRemoveOnFinish(bool v) { m_autoRemoveOnFinish = v; }
    virtual int32_t emitterMode() const { return m_emitterMode; }
    // Particles already alive carry only the motion values of the mode they were born in, so the
    // mode is best chosen before emission starts.
    virtual void setEmitterMode(int32_t v) { m_emitterMode = v; }
    // Allocates n zeroed particles and resets the emitter; schedules the update at priority 1.
    virtual bool initWithParticleCount(uint32_t n);
    // Writes the drawable form of the particle being updated (the quad at particleIdx).
    virtual void writeParticleQuad(CCParticle* particle, const CCPoint2D& position);
    // Called once at the end of update, hidden or not, but skipped when the system has just
    // removed itself.
    virtual void uploadQuads();
    virtual void refresh();
    virtual void updateBlendFunc();

    // The property list (through the file utilities) and its texture; false when it fails.
    bool initFromFile(const std::string& plist);
    // `directory` is the list's folder with its trailing "/" (or empty).
    bool initFromDictionary(CCDictionary* dictionary, const std::string& directory);
    void stopEmitting();
    void restart();
    // Returns false when the pool or the particle limit is full.
    bool spawnParticle();
    // Writes only the entry given; counting it as alive is up to the caller, as spawnParticle
    // does.
    void seedParticle(CCParticle* particle);

    bool isFull() const { return m_particleCount == m_totalParticles; }
    // Equals the live count after an update of a visible system and 0 after one of a hidden
    // system.
    uint32_t particlesDrawn() const { return m_particleIdx; }
    // Only the first particleCount() entries are alive, and their order changes as particles die.
    const CCParticle* particles() const { return m_particles; }
    float elapsed() const { return m_elapsed; }
    const std::string& plistFile() const { return m_plistFile; }

protected:
    bool loadTexture(CCDictionary* dictionary, const std::string& directory);

    std::string m_plistFile;
    // Seconds of emission so far; stopEmitting sets it to the duration.
    float m_elapsed = 0.0f;
    CCPoint2D m_gravity;
    float m_speed = 0.0f, m_speedVariance = 0.0f;
    float m_tangentialAccel = 0.0f, m_tangentialAccelVariance = 0.0f;
    float m_radialAccel = 0.0f, m_radialAccelVariance = 0.0f;
    bool m_rotationIsDir = false;
    float m_startRadius = 0.0f, m_startRadiusVariance = 0.0f;
    float m_endRadius = 0.0f, m_endRadiusVariance = 0.0f;
    float m_rotatePerSecond = 0.0f, m_rotatePerSecondVariance = 0.0f;
    CCParticle* m_particles = nullptr;  // calloc'ed, m_allocatedParticles entries
    // Emission time in seconds not yet spent on a particle.
    float m_emitCounter = 0.0f;
    // Position of the update loop, which tells writeParticleQuad which quad to fill.
    uint32_t m_particleIdx = 0;
    CCObject* m_batchNode = nullptr;
    uint32_t m_atlasIndex = 0;
    bool m_transformChanged = false;
    // The real size of the pool, which m_totalParticles may differ from after a setter call.
    uint32_t m_allocatedParticles = 0;
    bool m_isActive = true;
    uint32_t m_particleCount = 0;
    float m_duration = 0.0f;
    CCPoint2D m_sourcePosition;
    CCPoint2D m_positionVariance;
    float m_life = 0.0f, m_lifeVariance = 0.0f;
    float m_angle = 0.0f, m_angleVariance = 0.0f;
    float m_startSize = 0.0f, m_startSizeVariance = 0.0f;
    float m_endSize = 0.0f, m_endSizeVariance = 0.0f;
    CCColorRGBAF m_startColor, m_startColorVariance, m_endColor, m_endColorVariance;
    float m_startSpin = 0.0f, m_startSpinVariance = 0.0f;
    float m_endSpin = 0.0f, m_endSpinVariance = 0.0f;
    float m_emissionRate = 0.0f;
    uint32_t m_totalParticles = 0;
    // Owned through a retain and released in the destructor.
    CCTexture2D* m_texture = nullptr;
    CCBlendPair m_blendPair;
    bool m_opacityModifiesRGB = false;
    int32_t m_positionType = kPositionTypeFree;
    bool m_autoRemoveOnFinish = false;
    int32_t m_emitterMode = kEmitterModeGravity;
};

} // namespace engine
