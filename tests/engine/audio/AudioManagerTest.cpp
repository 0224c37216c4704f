// The audio manager on a loopback device and an injected audio session: modes, background music,
// muting, interruptions with reactivation retries; the fades and the interrupt target group.
#include "engine/audio/CDAudioInterruptTargetGroup.h"
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDNotificationCenter.h"
#include "engine/audio/CDPropertyModifier.h"
#include "engine/audio/CDSoundEngine.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/AudioSession.h"
#include "host/audio/MusicPlayer.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using host::audio::AudioSessionCategory;

namespace {

// Highest peak that still counts as silence.
constexpr int kQuiet = 4;
// Frames in one rendering step, 0.1 s at 44,100 Hz.
constexpr int kStep = 4410;

// Gives each test its own session, loopback devices and two half-second music files. The manager
// is not built in SetUp: a test calls make with the mode it wants, and the shared manager test
// does without it.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be in place before a manager is built, because the constructor already sets the
        // session's category.
        host::audio::AudioSession::setShared(&session);
        // Records the requested delays instead of sleeping. The hook captures the fixture, so
        // TearDown has to clear it before the fixture goes away.
        CDAudioManager::setRetryWait([this](double s) { waits.push_back(s); });
        det::test::WavSpec spec{2, 16, 44100};
        music = dir.write("music.wav", det::test::makeWav(spec, det::test::sineFrames(22050, 2)));  // 0.5 s
        other = dir.write("other.wav", det::test::makeWav(spec, det::test::sineFrames(22050, 2, 8000, 660.0)));
    }
    void TearDown() override {
        // The manager goes first, while the session and the retry hook it may use are still
        // installed.
        manager.reset();
        CDAudioManager::setRetryWait(nullptr);
        host::audio::AudioSession::setShared(nullptr);
    }
    void make(int mode) {
        manager = std::make_unique<CDAudioManager>(mode);
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(devices.device());
    }
    // Renders in steps of 0.1 s, pumping the music between them; the peak level.
    int play(int steps = 1) {
        // The loudest step counts, so a quiet check over several steps fails if even one of them
        // has sound.
        int peak = 0;
        for (int i = 0; i < steps; ++i) {
            peak = std::max(peak, devices.renderPeak(kStep));
            host::audio::MusicPlayer::updateAll();
        }
        return peak;
    }
    // Renders a short stretch and throws its peak away, so that sound still running out after a
    // pause or stop is not counted by the next check.
    void settle() { devices.renderPeak(4096); }

    det::test::LoopbackDevices devices;
    host::audio::LocalAudioSession session;
    det::test::TempDir dir;
    std::vector<double> waits;
    std::unique_ptr<CDAudioManager> manager;
    std::string music, other;
};

TEST_F(AudioManagerTest, ModesChooseCategoryAndWhetherMusicPlays) {
    // One manager goes through all the rows, so each mode is set on top of the one before it. The
    // two kAMM_FxPlusMusicIfNoOtherAudio rows differ only in other audio: without it music plays
    // as SoloAmbient, with it the mode falls back to Ambient and no music. 42 is not a known mode.
    struct Case {
        int mode;
        bool otherAudio;
        AudioSessionCategory category;
        bool music;
    } cases[] = {
        {kAMM_FxOnly, false, AudioSessionCategory::Ambient, true},
        {kAMM_FxPlusMusic, false, AudioSessionCategory::SoloAmbient, true},
        {kAMM_FxPlusMusicIfNoOtherAudio, false, AudioSessionCategory::SoloAmbient, true},
        {kAMM_FxPlusMusicIfNoOtherAudio, true, AudioSessionCategory::Ambient, false},
        {kAMM_MediaPlayback, true, AudioSessionCategory::Playback, true},
        {kAMM_PlayAndRecord, false, AudioSessionCategory::PlayAndRecord, true},
        {42, true, AudioSessionCategory::Ambient, false},
    };
    make(kAMM_FxOnly);
    EXPECT_EQ(session.category(), AudioSessionCategory::Ambient);
    EXPECT_TRUE(manager->willPlayBackgroundMusic());
    for (const Case& c : cases) {
        // Set before the mode, since the result of switching can depend on it.
        session.setOtherAudioPlaying(c.otherAudio);
        manager->setMode(c.mode);
        EXPECT_EQ(session.category(), c.category) << c.mode;
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music) << c.mode;
    }
    session.setAudioRoute("");
    EXPECT_TRUE(manager->isDeviceMuted());
}

TEST_F(AudioManagerTest, SharedManagerStartsInModeZeroWithoutConfiguration) {
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 0);
    int told = 0;
    // Registered before the first request, because the notice is posted while the shared manager
    // is being set up. The second request returns the same object and posts nothing, so the count
    // stays at 1.
    CDNotificationCenter::defaultCenter().addObserver(this, kCDN_AudioManagerInitialised, [&] { ++told; });
    CDAudioManager* shared = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManager(), shared);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2);
    EXPECT_EQ(shared->mode(), kAMM_FxOnly);
    EXPECT_EQ(session.category(), AudioSessionCategory::Ambient);
    CDAudioManager::end();
    EXPECT_EQ(CDAudioManager::sharedManagerIfReady(), nullptr);
    // The observer holds a reference to a local variable, so it must be gone before the test
    // returns.
    CDNotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(AudioManagerTest, BackgroundMusicPlaysLoopsAndRestartsWithoutReloading) {
    make(kAMM_FxOnly);
    manager->playBackgroundMusic(music, true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_GT(play(), 5000);
    // Twelve steps are 1.2 s, more than two lengths of the file.
    play(12);  // past the end of the half-second file: it loops
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_GT(play(), 5000);

    // Kept to compare identities: if the pointer is unchanged after the second call, the player
    // was not replaced.
    host::audio::MusicPlayer* player = manager->backgroundMusic()->audioSourcePlayer();
    manager->playBackgroundMusic(music, true);
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer(), player) << "the same file is not reloaded";
    EXPECT_NEAR(player->currentTime(), 0.0, 0.01) << "it starts again from the beginning";
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    manager->playBackgroundMusic(other, false);
    EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_EQ(manager->backgroundMusic()->audioSourceFilePath(), other);
    // Zero loops means that the file plays through once.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), 0);
}

TEST_F(AudioManagerTest, FinishedMusicCallsTheCompletionListener) {
    make(kAMM_FxOnly);
    int finished = 0;
    manager->setBackgroundMusicCompletionListener([&] { ++finished; });
    manager->playBackgroundMusic(music, false);
    // 0.8 s for a file of 0.5 s. The updates go on after the end has been reached, so the count of
    // 1 also shows that the listener is not called again.
    play(8);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, PauseResumeStopAndResumeAfterStop) {
    make(kAMM_FxOnly);
    manager->playBackgroundMusic(music, true);
    manager->pauseBackgroundMusic();
    settle();
    EXPECT_LE(play(), kQuiet);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    manager->stopBackgroundMusic();
    // Resuming continues only what was paused; a stop leaves nothing to continue.
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()) << "resume after stop does nothing";
    settle();
    EXPECT_LE(play(), kQuiet);
}

TEST_F(AudioManagerTest, MusicLoadedWhileMutedStaysSilent) {
    make(kAMM_FxOnly);
    manager->setMute(true);
    manager->playBackgroundMusic(music, true);
    EXPECT_EQ(manager->backgroundMusic()->state(), 1) << "loaded and prepared";
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()) << "but not started while muted";

    // A channel (re)loaded while muted plays at volume 0, whatever volume it remembers.
    CDLongAudioSource* second = manager->audioSourceLoad(other, 1);
    ASSERT_NE(second, nullptr);
    // Setting a volume while muted does not make the channel audible, but the value is kept for
    // when the mute is lifted.
    second->setVolume(0.9f);
    second->play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_LE(play(2), kQuiet);
    second->load(music);
    second->play();
    EXPECT_LE(play(2), kQuiet);
    second->load(music);  // the same file: rewound, still muted
    second->play();
    EXPECT_LE(play(2), kQuiet);

    // Two steps have been rendered since the last rewind, so the next one covers 0.2 to 0.3 s of
    // the half-second file and has sound to measure.
    manager->setMute(false);
    EXPECT_GT(play(), 3000) << "unmuting gives the remembered volume back";
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
    EXPECT_EQ(manager->audioSourceForChannel(-1), nullptr);
}

TEST_F(AudioManagerTest, MuteAndDisableReachEffectsAndChannels) {
    make(kAMM_FxOnly);
    manager->setMute(true);
    EXPECT_TRUE(manager->soundEngine()->mute());
    EXPECT_TRUE(manager->backgroundMusic()->mute());
    EXPECT_TRUE(manager->audioSourceForChannel(1)->mute());
    // While muted this only loads the file. Unmuting does not start it later, and it was never
    // paused, so it takes another playBackgroundMusic to hear it.
    manager->playBackgroundMusic(music, true);
    manager->setMute(false);
    manager->resumeBackgroundMusic();  // not paused: nothing
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->playBackgroundMusic(music, true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    manager->setEnabled(false);
    EXPECT_FALSE(manager->soundEngine()->enabled());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()) << "disabling pauses the music";
    // Goes straight to the channel, past the manager, to show that the channel itself refuses
    // while disabled.
    manager->backgroundMusic()->play();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying()) << "a disabled channel does not play";
}

TEST_F(AudioManagerTest, InterruptionDetachesTheContextAndTheEndBringsItBack) {
    make(kAMM_FxOnly);
    // Makes the session active first, so that the inactive state checked below is the work of the
    // interruption.
    manager->audioSessionSetActive(true);
    manager->playBackgroundMusic(music, true);
    // Serves as the counterpart to the music: the end of the interruption must restart only what
    // it had paused.
    manager->audioSourceLoad(other, 1);  // loaded, never played
    session.beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(manager->audioSessionActive());
    EXPECT_FALSE(host::audio::AudioDevice::anyContextCurrent());
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());

    session.endInterruption();
    EXPECT_FALSE(manager->interrupted());
    EXPECT_TRUE(session.isActive());
    // The first activation succeeded, so no retry was waited for.
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(host::audio::AudioDevice::anyContextCurrent(), true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying()) << "music the call paused plays again";
    EXPECT_FALSE(manager->audioSourceForChannel(1)->isPlaying()) << "a channel that was not playing stays quiet";

    // Stopped before the call: stays stopped after it.
    manager->stopBackgroundMusic();
    session.beginInterruption();
    session.endInterruption();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, ReactivationRetriesTenTimesHalfASecondApartThenGoesOn) {
    make(kAMM_FxOnly);
    // There is one attempt at once and up to ten retries, each after a wait, so eleven attempts at
    // most. Ten failures are overcome by the last retry; eleven use up all attempts and leave the
    // session inactive.
    struct Case {
        int failures;
        size_t waits;
        bool active;
    } cases[] = {{0, 0, true}, {3, 3, true}, {10, 10, true}, {11, 10, false}, {50, 10, false}};
    for (const Case& c : cases) {
        waits.clear();
        session.beginInterruption();
        // The counter runs on across the rows, so only the difference belongs to this one.
        int before = session.activationAttempts();
        // Set after the interruption has begun, so that the failures meet the reactivation.
        session.failActivations(c.failures);
        session.endInterruption();
        EXPECT_EQ(waits.size(), c.waits) << c.failures;
        for (double w : waits) EXPECT_DOUBLE_EQ(w, 0.5);
        EXPECT_EQ(session.activationAttempts() - before, static_cast<int>(c.waits) + 1) << c.failures;
        EXPECT_EQ(session.isActive(), c.active) << c.failures;
        EXPECT_TRUE(host::audio::AudioDevice::anyContextCurrent()) << "the context comes back in any case";
        // The last row leaves 39 of its 50 failures unused; they must not reach later activations.
        session.failActivations(0);
    }
}

TEST_F(AudioManagerTest, PlayingAnEffectDuringAnInterruptionBringsTheContextBack) {
    make(kAMM_FxOnly);
    CDSoundEngine* fx = manager->soundEngine();
    ASSERT_TRUE(fx->loadBuffer(0, music));
    session.beginInterruption();
    // The sound that meets the missing context is lost, but the attempt itself sets off the
    // recovery, so the same call succeeds afterwards.
    EXPECT_EQ(fx->playSound(0, 0, 1, 0, 1, false), CDNoSource);
    EXPECT_FALSE(manager->interrupted()) << "the bad-context notice resumes the session";
    EXPECT_TRUE(host::audio::AudioDevice::anyContextCurrent());
    EXPECT_NE(fx->playSound(0, 0, 1, 0, 1, false), CDNoSource);
}

TEST_F(AudioManagerTest, ResignBehaviourPausesAndResumesChannels) {
    make(kAMM_FxOnly);
    // With kAMRBStopPlay the music pauses when the application resigns and continues when it
    // becomes active again. The posted notifications reach the manager without the test calling
    // its handlers.
    manager->setResignBehavior(kAMRBStopPlay, true);
    manager->playBackgroundMusic(music, true);
    play(2);
    CDNotificationCenter::defaultCenter().post("UIApplicationWillResignActiveNotification");
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_TRUE(manager->backgroundMusic()->systemPaused());
    EXPECT_EQ(session.category(), AudioSessionCategory::Ambient);
    CDNotificationCenter::defaultCenter().post("UIApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->backgroundMusic()->systemPaused());

    // With kAMRBStop the music stays off after the return. Here the handlers are called directly.
    manager->setResignBehavior(kAMRBStop, true);
    manager->applicationWillResignActive();
    manager->applicationDidBecomeActive();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST(AudioManagerWithoutDevice, MusicAndEffectsFailQuietly) {
    host::audio::LocalAudioSession session;
    host::audio::AudioSession::setShared(&session);
    // A factory that returns null stands for a machine without sound output.
    host::audio::AudioDevice::setFactory([](float) { return std::unique_ptr<host::audio::AudioDevice>(); });
    det::test::TempDir dir;
    std::string music = dir.write("m.wav", det::test::makeWav(det::test::WavSpec{}, det::test::sineFrames(4410, 1)));
    {
        // The inner scope destroys the manager before the factory and the session are put back.
        CDAudioManager manager(kAMM_FxOnly);
        EXPECT_FALSE(manager.soundEngine()->functioning());
        manager.playBackgroundMusic(music, true);
        // Loading does not need a device, so the file counts as loaded even though it cannot play.
        EXPECT_EQ(manager.backgroundMusic()->state(), 1);
        EXPECT_FALSE(manager.isBackgroundMusicPlaying());
        host::audio::MusicPlayer::updateAll();
        session.beginInterruption();
        session.endInterruption();
        EXPECT_FALSE(manager.isBackgroundMusicPlaying());
        // Nothing is checked after these two; they only have to run through without a device.
        manager.setMute(true);
        manager.setMute(false);
    }
    host::audio::AudioDevice::setFactory(nullptr);
    host::audio::AudioSession::setShared(nullptr);
}

TEST(CDFloatInterpolator, CurvesGiveTheirValues) {
    // The S curve row at 0.25 equals t * t * (3 - 2 * t), that is 0.0625 * 2.5 = 0.15625. The
    // exponential rows are not mirror images: rising expects 2^-5 - 0.001 = 0.03025, falling
    // expects 2^-5 = 0.03125. The unknown type 7 gives 0 halfway and the end value at 1.
    struct Case {
        int type;
        float start, end, t, expect;
    } cases[] = {
        {kIT_Linear, 0, 10, 0.25f, 2.5f},       {kIT_SCurve, 0, 1, 0.5f, 0.5f},
        {kIT_SCurve, 0, 1, 0.25f, 0.15625f},     {kIT_Exponential, 0, 1, 0, 0},
        {kIT_Exponential, 0, 1, 0.5f, 0.03025f}, {kIT_Exponential, 0, 1, 1, 1},
        {kIT_Exponential, 1, 0, 0.5f, 0.03125f}, {7, 0, 1, 0.5f, 0},
        {7, 0, 1, 1.0f, 1},
    };
    for (const Case& c : cases) {
        CDFloatInterpolator i(c.type, c.start, c.end);
        // The tolerance is far below the 0.001 between the rising and falling exponential values,
        // so mixing them up fails.
        EXPECT_NEAR(i.interpolate(c.t), c.expect, 1e-5) << c.type << " at " << c.t;
    }
}

TEST(CDPropertyModifier, EngineFaderStepsTheMasterGainAndStopsAtTheEnd) {
    det::test::LoopbackDevices devices;
    CDSoundEngine engine;
    CDSoundEngineFader fader(&engine, kIT_Linear, 1.0f, 0.0f);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.25f);
    EXPECT_NEAR(engine.masterGain(), 0.75f, 1e-6);
    // Changing the end does not restart the fade from the current gain. The curve still begins at
    // 1.0, so halfway to 0.5 is 0.75, the same gain as before; starting from 0.75 would give
    // 0.625.
    fader.setEndValue(0.5f);
    fader.modify(0.5f);
    EXPECT_NEAR(engine.masterGain(), 0.75f, 1e-6);
    fader.modify(1.0f);
    EXPECT_NEAR(engine.masterGain(), 0.5f, 1e-6);
}

// The smallest possible target: it stores the last mute and enabled values it was given, and
// starts unmuted and enabled.
struct Probe : CDAudioInterruptProtocol {
    bool m = false, e = true;
    bool mute() const override { return m; }
    void setMute(bool v) override { m = v; }
    bool enabled() const override { return e; }
    void setEnabled(bool v) override { e = v; }
};

TEST(CDAudioInterruptTargetGroup, NewTargetsTakeTheGroupState) {
    CDAudioInterruptTargetGroup group;
    Probe a, b;
    group.addAudioInterruptTarget(&a);
    group.setMute(true);
    EXPECT_TRUE(a.m);
    // Joins after the group was muted, so it has to be given the present state on joining and not
    // only later changes.
    group.addAudioInterruptTarget(&b);
    EXPECT_TRUE(b.m) << "a target added to a muted group is muted";
    group.setEnabled(false);
    EXPECT_FALSE(a.e);
    EXPECT_FALSE(b.e);
    // A removed target keeps the state it was last given: a stays muted while b follows the group.
    group.removeAudioInterruptTarget(&a);
    group.setMute(false);
    EXPECT_TRUE(a.m);
    EXPECT_FALSE(b.m);
}

} // namespace
