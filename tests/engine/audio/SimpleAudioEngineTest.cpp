// The simple audio engine and the SoundKit facade the game calls: names resolved through the bundle,
// volume clamps, effects decoded once, missing files, silent gains.
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDBufferManager.h"
#include "engine/audio/CDConfig.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/audio/SoundKitAudioEngine.h"
#include "engine/render/CCFileUtils.h"
#include "host/audio/AudioSession.h"
#include "host/audio/MusicPlayer.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using det::test::WavSpec;

namespace {

// Exercises the game-facing audio calls from end to end, from bundle-relative file name to
// rendered samples. The fixture provides a loopback device, a local audio session and a temporary
// bundle with a mono click and a stereo theme. Tests issue calls on the facade, then read the
// result back from the shared engine or measure the peak of the frames they render. Sound advances
// as frames are rendered, so the order and size of the renderPeak calls form part of what is
// tested.
constexpr int kQuiet = 4;

// The loopback devices are declared first and so destroyed last, after TearDown has ended the
// shared engine that played through them.
class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session and the bundle root are in place before the facade is fetched, so names such
        // as "sfx/click.wav" resolve inside the temporary directory.
        host::audio::AudioSession::setShared(&session);
        dir.write("sfx/click.wav", det::test::makeWav(WavSpec{1, 16, 44100}, det::test::sineFrames(4410, 1)));
        dir.write("music/theme.wav", det::test::makeWav(WavSpec{2, 16, 44100}, det::test::sineFrames(22050, 2)));
        engine::CCFileUtils::setBundleRoot(dir.path());
        facade = SoundKit::SimpleAudioEngine::instance();
    }
    void TearDown() override {
        // The engine ends while the session is still installed. The shared session pointer is
        // cleared last because it points to a member of this fixture, which is about to be
        // destroyed.
        engine::SimpleAudioEngine::end();
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
        host::audio::AudioSession::setShared(nullptr);
    }
    engine::SimpleAudioEngine* simple() { return engine::SimpleAudioEngine::sharedEngine(); }

    det::test::LoopbackDevices devices;
    host::audio::LocalAudioSession session;
    det::test::TempDir dir;
    SoundKit::SimpleAudioEngine* facade = nullptr;
};

TEST_F(SimpleAudioEngineTest, VolumesAreClamped) {
    struct Case {
        // Values inside 0 to 1 pass unchanged, and values outside land on the nearer bound. NaN
        // has no nearer bound and is expected to become 1.
        float in, out;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {NAN, 1.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases) {
        facade->setMusicVolume(c.in);
        EXPECT_FLOAT_EQ(simple()->backgroundMusicVolume(), c.out) << c.in;
        facade->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(simple()->effectsVolume(), c.out) << c.in;
    }
}

TEST_F(SimpleAudioEngineTest, EffectDecodesOnceAndEachPlayGetsItsOwnSource) {
    unsigned a = facade->playEffect("sfx/click.wav", false, 1.0f, 1.0f);
    unsigned b = facade->playEffect("sfx/click.wav", false, 1.0f, 1.0f);
    EXPECT_NE(a, engine::CDPlayRefused);
    EXPECT_NE(a, engine::CDNoSource);
    EXPECT_NE(a, b);
    // The first play took id 0 and moved the next id to 1. A second decode would have moved it to
    // 2.
    EXPECT_EQ(simple()->bufferManager()->nextBufferId(), 1) << "decoded into one buffer";
    EXPECT_GT(devices.renderPeak(2205), 5000);
    facade->stopEffect(a);
    facade->stopEffect(b);
    devices.renderPeak(4096);
    EXPECT_LE(devices.renderPeak(2205), kQuiet);
}

TEST_F(SimpleAudioEngineTest, MissingFileGivesPlayRefusedAndStoppingItIsHarmless) {
    unsigned h = facade->playEffect("sfx/none.wav", false, 1.0f, 1.0f);
    EXPECT_EQ(h, 0xFEEDBABu);
    facade->stopEffect(h);
    EXPECT_FALSE(simple()->soundSourceForFile("sfx/none.wav"));
    // Passing false looks the name up without loading it, so -1 shows that the failed play left no
    // entry behind.
    EXPECT_EQ(simple()->bufferManager()->bufferForFile("sfx/none.wav", false), -1);
}

TEST_F(SimpleAudioEngineTest, EffectsAtGainZeroStillTakeASourceSilently) {
    facade->setEffectsVolume(0.0f);
    // The effect loops because it has to outlast the 2205 + 4096 frames rendered before the volume
    // is heard again, and the click lasts 4410.
    unsigned h = facade->playEffect("sfx/click.wav", true, 1.0f, 1.0f);
    EXPECT_NE(h, 0xFEEDBABu);
    EXPECT_NE(h, 0xFEEDFACu);
    EXPECT_LE(devices.renderPeak(2205), kQuiet);
    facade->setEffectsVolume(1.0f);
    devices.renderPeak(4096);
    EXPECT_GT(devices.renderPeak(2205), 5000);

    simple()->setMute(true);
    devices.renderPeak(4096);
    EXPECT_LE(devices.renderPeak(2205), kQuiet) << "mute silences what plays";
    EXPECT_TRUE(engine::CDAudioManager::sharedManager()->mute());
    simple()->setMute(false);
    simple()->stopAllEffects();
}

TEST_F(SimpleAudioEngineTest, MusicPlaysThroughTheFacadeAndStops) {
    facade->playMusic("music/theme.wav", true);
    EXPECT_TRUE(simple()->isBackgroundMusicPlaying());
    int peak = 0;
    for (int i = 0; i < 3; ++i) {
        // Music is advanced by hand: render 4410 frames, then let the players update. Three passes
        // use 13230 of the theme's 22050 frames, and the two later renders reach 21736, so the
        // silence below comes from the volume and not from the end of the file.
        peak = std::max(peak, devices.renderPeak(4410));
        host::audio::MusicPlayer::updateAll();
    }
    EXPECT_GT(peak, 5000);
    facade->setMusicVolume(0.0f);
    devices.renderPeak(4096);
    EXPECT_LE(devices.renderPeak(4410), kQuiet);
    facade->stopMusic(true);
    EXPECT_FALSE(simple()->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, PreloadUnloadAndSoundSource) {
    simple()->preloadEffect("sfx/click.wav");
    EXPECT_EQ(simple()->bufferManager()->bufferForFile("sfx/click.wav", false), 0);
    auto source = simple()->soundSourceForFile("sfx/click.wav");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->soundId(), 0);
    // The handle is released before unloading, so no sound source still refers to the buffer when
    // it goes.
    source.reset();
    simple()->unloadEffect("sfx/click.wav");
    EXPECT_EQ(simple()->bufferManager()->bufferForFile("sfx/click.wav", false), -1);
    EXPECT_FALSE(engine::CDAudioManager::sharedManager()->soundEngine()->validateBufferId(0));
}

// The game's four-argument call is (loop, volume, pitch): volume scales the level, pitch shortens
// the sound, a one-shot ends with its buffer and a looped one outlives it. click.wav lasts 4410 frames.
TEST_F(SimpleAudioEngineTest, EffectsKeepTheirVolumePitchAndLoopFlag) {
    struct Case {
        const char* name;
        bool loop;
        float volume, pitch;
        int peakMin, peakMax;  // level of the first 2205 frames
        bool audibleAfter;     // still sounding at frames 4800 to 5800 (past the buffer's end)
        bool audibleMid;       // still sounding at frames 2600 to 3600 (past the end at pitch 2)
    } cases[] = {
        {"one-shot", false, 1.0f, 1.0f, 6000, 32767, false, true},
        {"half volume", false, 0.5f, 1.0f, 2500, 4500, false, true},
        {"double pitch", false, 1.0f, 2.0f, 6000, 32767, false, false},
        {"looped", true, 1.0f, 1.0f, 6000, 32767, true, true},
    };
    for (const Case& c : cases) {
        // Renders past whatever the previous case left sounding, so the first window measures this
        // case alone.
        devices.renderPeak(4096);
        const unsigned h = facade->playEffect("sfx/click.wav", c.loop, c.volume, c.pitch);
        ASSERT_NE(h, 0xFEEDBABu) << c.name;
        ASSERT_NE(h, 0xFEEDFACu) << c.name;
        const int first = devices.renderPeak(2205);
        EXPECT_GE(first, c.peakMin) << c.name;
        EXPECT_LE(first, c.peakMax) << c.name;
        // Skips to frame 2600. At pitch 2 the 4410 frames are over after 2205, which leaves 395
        // frames for the sound to die away before the middle window.
        devices.renderPeak(395);
        const int mid = devices.renderPeak(1000);
        if (c.audibleMid) EXPECT_GT(mid, 2000) << c.name;
        else EXPECT_LE(mid, kQuiet) << c.name;
        // Moves from frame 3600 to 4800, which is 390 frames past the end of an unlooped click at
        // pitch 1.
        devices.renderPeak(1200);
        const int after = devices.renderPeak(1000);
        if (c.audibleAfter) EXPECT_GT(after, 5000) << c.name;
        else EXPECT_LE(after, kQuiet) << c.name;
        facade->stopEffect(h);
    }
}

TEST(SoundKitSimpleAudioEngine, TypeIdIsTheHashOfItsClassName) {
    auto* facade = SoundKit::SimpleAudioEngine::instance();
    EXPECT_EQ(facade, SoundKit::SimpleAudioEngine::instance());
    uint32_t h = 0;
    for (const char* p = "N13SoundKit17SimpleAudioEngineE"; *p; ++p)
        h = (h * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*p)));
    EXPECT_EQ(facade->classTypeId(), h);
}

} // namespace
