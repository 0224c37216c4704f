// Particle systems from property lists: emission, gravity and radius modes, determinism under a
// fixed seed, auto-removal, textures beside the list or embedded, quads, and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCImage.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "TilesFixtures.h"

using namespace engine;
using det::test::Rgba;
using det::test::TempDir;

namespace {

using Keys = std::map<std::string, std::string>;

// Builds a property list with one element per key and picks the element name from the value's
// form. Keys come out in the map's sorted order, so equal keys give equal bytes. Values go in
// unescaped, so they must not hold XML markup characters.
std::string plistXml(const Keys& keys) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : keys) {
        // These two hold a file name or base64 text. Judged by their characters alone they would
        // be written as numbers, so they are forced to be strings.
        const bool text = k == "textureFileName" || k == "textureImageData";
        // Digits and minus signs alone make an integer, so "-1" becomes an integer, while the
        // point in "0.5" makes it a real.
        const bool whole = v.find_first_not_of("-0123456789") == std::string::npos;
        const std::string element = text ? "string" : (whole ? "integer" : "real");
        out += "<key>" + k + "</key><" + element + ">" + v + "</" + element + ">\n";
    }
    return out + "</dict></plist>\n";
}

// A plain emitter: one particle per 1/rate s, white, 8 points, no variance, 1 s life.
Keys baseKeys() {
    // 10 particles over a life of 1 s give 10 births a second, and a duration of -1 never ends.
    // The map is returned by value, so a test can override single keys on its own copy.
    return {{"maxParticles", "10"},   {"particleLifespan", "1"}, {"duration", "-1"},      {"emitterType", "0"},
            {"startParticleSize", "8"}, {"finishParticleSize", "8"}, {"startColorRed", "1"}, {"startColorGreen", "1"},
            {"startColorBlue", "1"},  {"startColorAlpha", "1"},  {"finishColorRed", "1"},  {"finishColorGreen", "1"},
            {"finishColorBlue", "1"}, {"finishColorAlpha", "1"}, {"blendFuncSource", "1"}, {"blendFuncDestination", "771"}};
}

Rgba solid(uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; }

// Each test writes its lists and images into its own temporary folder, then steps the system by
// hand with update(), which makes births, ages and positions exact enough to compare with numbers.
class ParticleTest : public det::test::RenderTest {
protected:
    // The generator gets a constant seed once the base set-up is done, so a test sees the same
    // random sequence whichever tests ran before it.
    void SetUp() override {
        RenderTest::SetUp();
        ccRandomSeed(7);
    }
    // Writes the list, then creates a system from that file, which gives null when the list is
    // refused. Calls that leave out the name overwrite the same file, so a test that needs two
    // lists side by side must pass names.
    CCParticleSystemQuad* load(const Keys& keys, const std::string& name = "Particles/p.plist") {
        const std::string path = dir.write(name, plistXml(keys));
        return CCParticleSystemQuad::create(path);
    }
    std::string pngFile(const std::string& relative, Rgba colour, int side = 8) {
        return dir.write(relative, det::test::pngBytes(dir, side, side, [colour](int, int) { return colour; }));
    }
    TempDir dir;
};

} // namespace

TEST_F(ParticleTest, EmissionRateComesFromCountAndLife) {
    Keys k = baseKeys();
    // 100 particles / 2 s of life = 50 births a second, one every 0.02 s.
    k["maxParticles"] = "100";
    k["particleLifespan"] = "2";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->emissionRate(), 50.0f);
    // The emission counter goes 0.05, 0.03, 0.01 as each birth takes 0.02 s from it, so two
    // particles are born and 0.01 s is carried over.
    ps->update(0.05f);
    EXPECT_EQ(ps->particleCount(), 2u);  // the third needs the counter strictly above 0.02
    // A step of no length adds nothing to the counter and ages nothing, so the count must hold and
    // the two particles must still be drawn.
    ps->update(0.0f);
    EXPECT_EQ(ps->particleCount(), 2u);
    EXPECT_EQ(ps->particlesDrawn(), 2u);
}

TEST_F(ParticleTest, DurationStopsEmissionAndAutoRemovalFollowsTheLastParticle) {
    Keys k = baseKeys();
    k["duration"] = "0.5";
    k["particleLifespan"] = "0.3";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    // Auto-removal takes the system out of its parent, so it needs a parent for the test to
    // observe it.
    CCNode* parent = CCNode::create();
    parent->addChild(ps);
    ps->update(0.25f);
    EXPECT_TRUE(ps->isActive());
    ps->update(0.25f);
    EXPECT_TRUE(ps->isActive());  // elapsed 0.5 is not past 0.5
    ps->update(0.1f);
    EXPECT_FALSE(ps->isActive());
    // Emission has ended but particles still live. The system must stay with its parent until they
    // die, otherwise the effect would be cut off in view.
    ASSERT_GT(ps->particleCount(), 0u);
    // A life of 0.3 s runs out within the five steps of 0.1 s. The condition asks the parent
    // before each step, so ps is not updated after the parent has let go of it.
    for (int i = 0; i < 5 && parent->getChildren() && parent->getChildren()->count(); ++i) ps->update(0.1f);
    EXPECT_TRUE(!parent->getChildren() || parent->getChildren()->count() == 0u);
}

TEST_F(ParticleTest, SchedulerDrivesASystemUntilItRemovesItself) {
    Keys k = baseKeys();
    k["duration"] = "0.2";
    k["particleLifespan"] = "0.2";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    CCNode* parent = CCNode::create();
    // Held by the test through the simulated frames; the release at the end matches this.
    parent->retain();
    parent->addChild(ps);
    parent->onEnter();  // running: the update scheduled at priority 1 is resumed
    CCScheduler* scheduler = CCDirector::instance()->getScheduler();
    int frames = 0;
    bool sawParticles = false;
    // 0.2 s of emission and 0.2 s of life take about 13 frames at 1/30 s. The limit of 60 turns a
    // system that never goes away into a failed check instead of an endless loop.
    while (parent->getChildren() && parent->getChildren()->count() && frames < 60) {
        scheduler->update(1.0f / 30.0f);
        // Asked again after the update because this very frame may have removed the system; ps is
        // read only while the parent still holds it.
        if (parent->getChildren() && parent->getChildren()->count())
            sawParticles = sawParticles || ps->particleCount() > 0;
        ++frames;
    }
    EXPECT_TRUE(sawParticles);
    EXPECT_LT(frames, 60);  // gone once emission ended and the last particle died
    scheduler->update(1.0f / 30.0f);  // the removed system is no longer updated
    // Leaving the running state comes before the release, to balance the onEnter() above.
    parent->onExit();
    parent->release();
}

TEST_F(ParticleTest, EndlessEmitterIsNotRemovedWhenItRunsEmptyForAMoment) {
    Keys k = baseKeys();
    k["maxParticles"] = "1";
    k["particleLifespan"] = "0.5";  // one particle every 0.5 s, living 0.5 s
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    CCNode* parent = CCNode::create();
    parent->addChild(ps);
    // The counter reaches 0.6, past the 0.5 s interval, so one particle is born. It then ages by
    // the whole 0.6 s step, more than its 0.5 s life, and is dead when update() returns.
    ps->update(0.6f);  // born and dead in the same step; emission goes on
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(ps->isActive());
    ASSERT_NE(parent->getChildren(), nullptr);
    // An empty system is removed only if emission has also ended. With a duration of -1 it has
    // not, so the parent keeps its child.
    EXPECT_EQ(parent->getChildren()->count(), 1u);
}

TEST_F(ParticleTest, GravityModeMovesBySpeedAndGravity) {
    Keys k = baseKeys();
    k["maxParticles"] = "100";
    k["particleLifespan"] = "10";  // one particle every 0.1 s
    k["speed"] = "10";
    // Angle 0 points along x, so the starting velocity is (10, 0) and gravity alone accounts for
    // movement in y.
    k["angle"] = "0";
    k["gravityy"] = "-20";
    k["finishParticleSize"] = "-1";
    k["startParticleSize"] = "6";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ps->setPositionType(CCParticleSystem::kPositionTypeGrouped);
    // 0.15 s passes the 0.1 s interval once and leaves 0.05 s, so there is one particle. It is
    // moved by the full step in the same update, not just by the time since its birth.
    ps->update(0.15f);
    ASSERT_EQ(ps->particleCount(), 1u);
    const CCParticle& p = ps->particles()[0];
    // one step of 0.15 s: dir = (10, 0) + (0, -20) * 0.15, pos = dir * 0.15
    EXPECT_NEAR(p.dir.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.dir.y, -3.0f, 1e-4);
    EXPECT_NEAR(p.pos.x, 1.5f, 1e-4);
    // Velocity changes before position: -3 * 0.15 = -0.45. Moving first would have left y at 0
    // after this step.
    EXPECT_NEAR(p.pos.y, -0.45f, 1e-4);
    EXPECT_FLOAT_EQ(p.size, 6.0f);  // finish size -1 keeps the start size
}

TEST_F(ParticleTest, RadiusModeCirclesTheEmitter) {
    Keys k = baseKeys();
    k["emitterType"] = "1";
    k["maxParticles"] = "20";
    k["particleLifespan"] = "10";  // one particle every 0.5 s
    k["maxRadius"] = "30";
    k["minRadius"] = "-1";
    k["rotatePerSecond"] = "90";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->emitterMode(), CCParticleSystem::kEmitterModeRadius);
    // The counter goes 1.1, 0.6, 0.1 with births 0.5 s apart, which makes two particles.
    ps->update(1.1f);
    ASSERT_EQ(ps->particleCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const CCParticle& p = ps->particles()[i];
        EXPECT_FLOAT_EQ(p.radius, 30.0f);  // min radius -1 keeps the radius
        // The distance from the emitter is what a circular path keeps, so this holds whatever
        // angle the particle has reached.
        EXPECT_NEAR(std::hypot(p.pos.x, p.pos.y), 30.0f, 1e-3);
    }
    // turned by 90 degrees a second for the 1.1 s step
    EXPECT_NEAR(ps->particles()[0].angle, 1.1f * 90.0f * 0.017453292f, 1e-4);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    Keys k = baseKeys();
    k["maxParticles"] = "20";
    // The variances below are what make the seed matter. Without them different seeds would give
    // the same particles and the last comparison would fail.
    k["speed"] = "40";
    k["speedVariance"] = "20";
    k["angleVariance"] = "180";
    k["particleLifespanVariance"] = "0.5";
    k["sourcePositionVariancex"] = "5";
    k["startColorVarianceRed"] = "0.5";
    auto run = [&](uint32_t seed) {
        // Seeded before loading, so that any random draw from creation onwards belongs to the run.
        ccRandomSeed(seed);
        CCParticleSystemQuad* ps = load(k);
        std::vector<float> out;
        for (int f = 0; f < 20; ++f) ps->update(1.0f / 30.0f);
        // Flattens the living particles into one list. A different number of survivors also makes
        // the lists differ, through their length.
        for (uint32_t i = 0; i < ps->particleCount(); ++i)
            out.insert(out.end(), {ps->particles()[i].pos.x, ps->particles()[i].pos.y, ps->particles()[i].color.r});
        return out;
    };
    const std::vector<float> a = run(1234), b = run(1234), c = run(99);
    ASSERT_FALSE(a.empty());
    // Compared exactly, without a tolerance: the same seed and steps must repeat every float. The
    // second run starts after the first has used up random numbers, so this also shows that
    // seeding starts the sequence afresh.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, InvisibleEmitterSpawnsButDoesNotAge) {
    Keys k = baseKeys();
    k["maxParticles"] = "3";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ps->setVisible(false);
    // 5 s in all, far beyond the 1 s life. Births at 3 a second fill the system, and as nothing
    // ages nothing dies, so it stays at its maximum of 3.
    for (int i = 0; i < 10; ++i) ps->update(0.5f);
    EXPECT_EQ(ps->particleCount(), 3u);
    EXPECT_FLOAT_EQ(ps->particles()[0].timeToLive, 1.0f);
    ps->setVisible(true);
    // Once visible again the particles age from where they stood: 1 - 0.5 = 0.5 s left.
    ps->update(0.5f);
    EXPECT_FLOAT_EQ(ps->particles()[0].timeToLive, 0.5f);
}

TEST_F(ParticleTest, TextureFileIsLookedForInTheListsFolder) {
    // The two images share a file name but differ in size, so the texture's width tells which one
    // was loaded.
    pngFile("Particles/star.png", solid(255, 0, 0), 8);
    pngFile("other/star.png", solid(0, 255, 0), 16);
    Keys k = baseKeys();
    k["textureFileName"] = "other/star.png";
    CCParticleSystemQuad* ps = load(k, "Particles/a.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    // The list asks for "other/star.png", yet the 8 px image beside the list is used: the folder
    // in the name is dropped. A width of 16 would mean the other file.
    EXPECT_EQ(ps->getTexture()->widthInPixels(), 8u);
    // (ONE, ONE_MINUS_SRC_ALPHA) over a premultiplied image: colours are multiplied by opacity
    ASSERT_TRUE(ps->getTexture()->isPremultiplied());
    EXPECT_TRUE(ps->opacityModifiesRGB());
    // Turning additive blending on and off again must end at the pair that suits a premultiplied
    // texture, not at one that would multiply by alpha a second time.
    ps->setBlendAdditive(true);
    EXPECT_TRUE(ps->isBlendAdditive());
    ps->setBlendAdditive(false);
    EXPECT_EQ(ps->getBlendFunc(), CCBlendPair(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(ParticleTest, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    Keys k = baseKeys();
    k["maxParticles"] = "100";
    k["particleLifespan"] = "10";  // one particle every 0.1 s, standing still
    struct Case { int type; float x; };
    // born at the emitter at x 0, drawn after the emitter moved to x 10: a free particle stays
    // where it was born in the world (-10 from the emitter), a grouped one moves with it
    for (const Case& c : {Case{CCParticleSystem::kPositionTypeFree, -10}, Case{CCParticleSystem::kPositionTypeRelative, -10},
                          Case{CCParticleSystem::kPositionTypeGrouped, 0}}) {
        CCParticleSystemQuad* ps = load(k);
        ps->setPositionType(c.type);
        ps->setPosition(CCPoint2D(0, 0));
        // One particle is born while the emitter is still at x 0.
        ps->update(0.15f);
        ASSERT_EQ(ps->particleCount(), 1u);
        ps->setPosition(CCPoint2D(10, 0));
        // The short step rewrites the quads for the new emitter position. The counter only reaches
        // 0.06 s, below the 0.1 s interval, so no second particle joins.
        ps->update(0.01f);
        const CCQuad& q = ps->quads()[0];
        // The middle of two opposite corners is the particle's centre, whatever its size. Quads
        // are in the emitter's space, so a particle left behind at world x 0 shows as 0 - 10 =
        // -10.
        EXPECT_FLOAT_EQ((q.bl.position.x + q.tr.position.x) / 2, c.x) << c.type;
    }
}

TEST_F(ParticleTest, EmbeddedImagesGzipOrZlibAndNotSharedBetweenUnnamedLists) {
    // Different sizes, 4 and 2, so that the widths show which image each system ended up with.
    const std::string red = det::test::pngBytes(dir, 4, 4, [](int, int) { return solid(255, 0, 0); });
    const std::string blue = det::test::pngBytes(dir, 2, 2, [](int, int) { return solid(0, 0, 255); });
    Keys a = baseKeys();
    // Neither list names a texture file. Images shared under that missing name would hand the
    // first system's texture to the second.
    a["textureImageData"] = det::test::base64(det::test::gzipBytes(red));
    Keys b = baseKeys();
    b["textureImageData"] = det::test::base64(det::test::zlibBytes(blue));
    CCParticleSystemQuad* first = load(a, "Particles/first.plist");
    CCParticleSystemQuad* second = load(b, "Particles/second.plist");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    ASSERT_NE(second->getTexture(), nullptr);
    EXPECT_NE(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getTexture()->widthInPixels(), 4u);
    EXPECT_EQ(second->getTexture()->widthInPixels(), 2u);
    det::test::writeFuzzSeed("fuzz_particles", "embedded-gzip", plistXml(a));
    Keys gravity = baseKeys();
    gravity["gravityy"] = "-30";
    gravity["speed"] = "50";
    gravity["textureFileName"] = "missing.png";
    det::test::writeFuzzSeed("fuzz_particles", "gravity", plistXml(gravity));
    Keys radius = baseKeys();
    radius["emitterType"] = "1";
    radius["maxRadius"] = "20";
    radius["minRadius"] = "5";
    det::test::writeFuzzSeed("fuzz_particles", "radius", plistXml(radius));
}

TEST_F(ParticleTest, BadListsFailQuietly) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& l) { log.push_back(l); });
    // Valid base64 around valid gzip, so that the failure comes from decoding the image and not
    // from an earlier step.
    const std::string notImage = det::test::base64(det::test::gzipBytes("definitely not an image"));
    // Each entry spoils one key of an otherwise good list, so a refusal can be put down to that
    // key.
    const std::pair<const char*, Keys> failing[] = {
        {"emitter type 2", [] { Keys k = baseKeys(); k["emitterType"] = "2"; return k; }()},
        {"negative count", [] { Keys k = baseKeys(); k["maxParticles"] = "-5"; return k; }()},
        {"absurd count", [] { Keys k = baseKeys(); k["maxParticles"] = "2000000000"; return k; }()},
        {"not base64", [] { Keys k = baseKeys(); k["textureImageData"] = "@@@@"; return k; }()},
        {"not compressed", [] { Keys k = baseKeys(); k["textureImageData"] = det::test::base64("plain"); return k; }()},
        {"not an image", [&] { Keys k = baseKeys(); k["textureImageData"] = notImage; return k; }()},
    };
    for (const auto& [name, keys] : failing) EXPECT_EQ(load(keys), nullptr) << name;
    // The sink refers to the local vector, so it must be taken off before the test returns.
    setLogSink({});
    // an unreadable list is an empty dictionary: no particles, no texture, but a system
    CCParticleSystemQuad* empty = CCParticleSystemQuad::create(dir.path() + "/Particles/none.plist");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->totalParticles(), 0u);
    EXPECT_EQ(empty->getTexture(), nullptr);
    // With a maximum of 0 even a full second must not create a particle.
    empty->update(1.0f);
    EXPECT_EQ(empty->particleCount(), 0u);
    // a life of 0 gives an endless rate; the count still stops at the maximum
    Keys k = baseKeys();
    k["particleLifespan"] = "0";
    CCParticleSystemQuad* instant = load(k);
    ASSERT_NE(instant, nullptr);
    instant->update(0.1f);
    instant->update(0.1f);
    // Only the upper bound is checked, since particles with no life may already be gone after the
    // step.
    EXPECT_LE(instant->particleCount(), 10u);
}

TEST_F(ParticleTest, QuadsIndicesCornersTextureCoordinatesAndColours) {
    Keys k = baseKeys();
    k["maxParticles"] = "3";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    // Two triangles per quad, (0, 1, 2) and (3, 2, 1), share the edge between corners 1 and 2.
    // Each further quad adds 4 to the indices.
    const uint32_t expected[] = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(ps->indexAt(i), expected[i]) << i;

    CCParticle p;
    p.size = 10;
    p.color = CCColorRGBAF(1, 1, 1, 0.5f);
    // No particle has been updated, so the write goes to quad 0. The corners lie half the size
    // away from the centre: 100 - 5 = 95 and 50 - 5 = 45.
    ps->writeParticleQuad(&p, CCPoint2D(100, 50));
    const CCQuad& q = ps->quads()[0];
    EXPECT_FLOAT_EQ(q.bl.position.x, 95);
    EXPECT_FLOAT_EQ(q.bl.position.y, 45);
    EXPECT_FLOAT_EQ(q.tr.position.x, 105);
    EXPECT_FLOAT_EQ(q.tr.position.y, 55);
    // 0.5 * 255 = 127.5 is cut to 127, not rounded.
    EXPECT_EQ(q.bl.color, CCColorRGBA8(255, 255, 255, 127));
    p.rotation = 90;
    ps->setOpacityModifiesRGB(true);
    ps->writeParticleQuad(&p, CCPoint2D(100, 50));
    // Positive rotation turns clockwise: the corner offset (-5, -5) becomes (-5, 5), hence (95,
    // 55). q still refers to quad 0, which the second call has overwritten.
    EXPECT_NEAR(q.bl.position.x, 95, 1e-4);
    EXPECT_NEAR(q.bl.position.y, 55, 1e-4);
    // With opacity applied to the colour, each channel is 1 * 0.5 * 255, cut to 127.
    EXPECT_EQ(q.tl.color, CCColorRGBA8(127, 127, 127, 127));
    // colours past 1 keep their low 8 bits; NaN colours write 0 instead of undefined values
    p.color = CCColorRGBAF(1.2f, NAN, 0, 1);
    ps->setOpacityModifiesRGB(false);
    ps->writeParticleQuad(&p, CCPoint2D(0, 0));
    // 1.2 * 255 = 306, and 306 - 256 = 50 is what remains in 8 bits.
    EXPECT_EQ(q.br.color, CCColorRGBA8(50, 0, 0, 255));

    auto* texture = new CCTexture2D();
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    auto* image = new CCImage();
    ASSERT_TRUE(image->initFromRawData(pixels.data(), 64, 64, 8));
    ASSERT_TRUE(texture->initFromImage(image));
    image->release();
    ps->setTextureRect(texture, CCRect2D(0, 0, 32, 32));
    // 32 of 64 pixels is 0.5. Quad 2 was never written as a particle, so this shows that the
    // rectangle is applied to all quads; v is 0 at the top corner and grows downwards.
    EXPECT_FLOAT_EQ(ps->quads()[2].tr.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(ps->quads()[2].bl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(ps->quads()[2].tl.texCoords.v, 0.0f);
    texture->release();
}

TEST_F(ParticleTest, ManyParticlesUseWideIndicesOrAreHeldAtTheShortLimit) {
    Keys k = baseKeys();
    k["maxParticles"] = "20000";
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    // 20000 quads need 80000 vertices, more than the 65536 that 16-bit indices can reach. Wide
    // indices depend on an extension, so this part is checked only where it exists.
    if (glExt().elementIndexUint) {
        EXPECT_EQ(ps->totalParticles(), 20000u);
        EXPECT_TRUE(ps->usesWideIndices());
        // The fourth index of the last quad is its corner 3, vertex 79999, a value that would have
        // wrapped in 16 bits.
        EXPECT_EQ(ps->indexAt(6 * 19999 + 3), 4u * 19999 + 3);
    }
    // From here on the wide-index extension counts as absent, so a system created now must fall
    // back to short indices and a lower maximum.
    glExtDisable(false, false, true);
    CCParticleSystemQuad* held = load(k, "Particles/held.plist");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->totalParticles(), CCParticleSystemQuad::kMaxQuads16);
    EXPECT_FALSE(held->usesWideIndices());
    // growing past the limit is held too
    held->setTotalParticles(30000);
    EXPECT_EQ(held->totalParticles(), CCParticleSystemQuad::kMaxQuads16);
}

TEST_F(ParticleTest, DrawsTexturedQuadsWhereTheParticlesAre) {
    pngFile("Particles/red.png", solid(255, 0, 0), 8);
    Keys k = baseKeys();
    k["maxParticles"] = "100";
    k["particleLifespan"] = "10";
    k["startParticleSize"] = "16";
    k["finishParticleSize"] = "-1";
    k["sourcePositionx"] = "20";
    k["sourcePositiony"] = "40";
    k["textureFileName"] = "red.png";
    k["blendFuncDestination"] = "0";  // (ONE, ZERO): the texel as it is
    CCParticleSystemQuad* ps = load(k);
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    // One birth at 10 a second. The list sets no speed, so the particle stays at the source
    // position.
    ps->update(0.15f);
    ASSERT_EQ(ps->particlesDrawn(), 1u);
    glClear(GL_COLOR_BUFFER_BIT);
    // Reset right before the visit, so that the count covers this system alone.
    glStateResetDrawCalls();
    ps->visit();
    EXPECT_EQ(glStateDrawCalls(), 1u);
    // a 16-point square centred on (20, 40) in GL coordinates
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(20, 40), solid(255, 0, 0)));
    // The square spans 12..28 by 32..48. This pixel lies just inside its lower left corner, and
    // the two below lie 2 px outside its left and top edges, so a wrong size or centre shows.
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(13, 33), solid(255, 0, 0)));
    EXPECT_EQ(s_context->glPixelAt(10, 40).a, 0);
    EXPECT_EQ(s_context->glPixelAt(20, 50).a, 0);
}
