// The streaming music player and the audio session, on a loopback device whose time advances only
// by the frames the test renders.
#include "host/audio/AudioDevice.h"
#include "host/audio/AudioSession.h"
#include "host/audio/MusicPlayer.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <AL/al.h>
#include <gtest/gtest.h>

using namespace host::audio;

namespace {

constexpr int kRate = 44100;
// This is also how often the players are pumped, so a finish is noticed up to one step late.
constexpr int kStep = 4410;  // 0.1 s
// The mixer dithers 16-bit output by a step or two; and it fades a source out over a few hundred
// frames after it stops or pauses, so quiet is measured after settle().
constexpr int kQuiet = 4;

struct Recorder : MusicPlayerDelegate {
    int finished = 0;
    int began = 0;
    int ended = 0;
    // A good finish adds 1 and a failed one 100, so a count of exactly 1 means one finish, and a
    // successful one.
    void musicPlayerDidFinishPlaying(MusicPlayer&, bool ok) override { finished += ok ? 1 : 100; }
    void musicPlayerBeginInterruption(MusicPlayer&) override { ++began; }
    void musicPlayerEndInterruption(MusicPlayer&) override { ++ended; }
};

class MusicPlayerTest : public ::testing::Test {
protected:
    // The session is shared before any player exists, and this is how an interruption started on
    // it reaches the players. The assertion on the device keeps the test body from running without
    // one.
    void SetUp() override {
        AudioSession::setShared(&session);
        device = LoopbackAudioDevice::create(kRate);
        ASSERT_TRUE(device) << "OpenAL Soft without loopback support";
        // Half a second of a mono tone.
        det::test::WavSpec spec{1, 16, kRate, false, false};
        path = dir.write("tune.wav", det::test::makeWav(spec, det::test::sineFrames(kRate / 2, 1)));
    }
    // The device goes while the session is still shared. The shared pointer is then cleared,
    // because the session is a member that dies with the fixture.
    void TearDown() override {
        device.reset();
        AudioSession::setShared(nullptr);
    }
    // Renders `frames` in steps, pumping the players between steps; returns the peak level.
    int play(int frames) {
        // The length is rounded up to whole steps: play(1) still renders 4410 frames. The peak is
        // the highest over all steps, so one loud step is enough to fail a check for silence.
        int peak = 0;
        for (int done = 0; done < frames; done += kStep) {
            peak = std::max(peak, peakLevel(device->render(kStep)));
            MusicPlayer::updateAll();
        }
        return peak;
    }

    // About 23 ms are rendered and thrown away, and the players are not pumped meanwhile.
    void settle() { device->render(1024); }

    // Members are destroyed in reverse order, so the directory with the tune outlasts the device
    // and the session.
    det::test::TempDir dir;
    LocalAudioSession session;
    std::unique_ptr<LoopbackAudioDevice> device;
    std::string path;
};

TEST_F(MusicPlayerTest, PlaysLoopsTheAskedNumberOfTimesThenFinishesOnce) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    Recorder rec;
    player->setDelegate(&rec);
    // The number counts repeats after the first pass, so 1 gives 1.0 s of sound in all.
    player->setNumberOfLoops(1);  // two passes of 0.5 s
    EXPECT_NEAR(player->duration(), 0.5, 1e-3);
    ASSERT_TRUE(player->play());
    EXPECT_GT(play(kStep), 5000);
    play(7 * kStep);  // 0.8 s in: inside the second pass
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(rec.finished, 0);
    // Eight steps are 0.8 s, and less the first pass of 0.5 s that leaves 0.3 s. The position is
    // therefore counted within the pass and not from the start of playing.
    EXPECT_NEAR(player->currentTime(), 0.3, 0.06);
    // Twelve steps make 1.2 s, past the end at 1.0 s, so the finish must have been reported by
    // now.
    play(4 * kStep);
    EXPECT_EQ(rec.finished, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_LE(play(2 * kStep), kQuiet) << "nothing plays after the finish";
    // Two more steps were rendered and pumped since, and they must not report the finish again.
    EXPECT_EQ(rec.finished, 1);
}

TEST_F(MusicPlayerTest, EndlessLoopKeepsPlaying) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    Recorder rec;
    player->setDelegate(&rec);
    // A negative number means no end; 30 steps are 3 s, or six passes of 0.5 s.
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    play(30 * kStep);  // six passes
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(rec.finished, 0);
    EXPECT_GT(play(kStep), 5000);
}

TEST_F(MusicPlayerTest, VolumePauseAndPosition) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    // Set before playing starts, so the very first step must be silent. Raising it later acts on a
    // player that is already running.
    player->setVolume(0.0f);
    ASSERT_TRUE(player->play());
    EXPECT_LE(play(kStep), kQuiet) << "volume 0 is silent";
    player->setVolume(1.0f);
    EXPECT_GT(play(kStep), 5000);

    player->pause();
    EXPECT_FALSE(player->isPlaying());
    double at = player->currentTime();
    // The silent step counts as well: two steps of 0.1 s have been played.
    EXPECT_NEAR(at, 0.2, 0.01);
    settle();
    EXPECT_LE(play(2 * kStep), kQuiet) << "paused is silent";
    // The device went on rendering during the pause, so the position follows the player's own
    // progress and not the device's clock.
    EXPECT_DOUBLE_EQ(player->currentTime(), at);
    ASSERT_TRUE(player->play());
    play(kStep);
    EXPECT_NEAR(player->currentTime(), at + 0.1, 0.01);

    // Moving the position does not stop the player. Nothing is rendered before the stop, so the
    // end at 0.5 s is not reached.
    player->setCurrentTime(0.45);
    EXPECT_NEAR(player->currentTime(), 0.45, 0.01);
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.45, 0.01) << "stop keeps the position";
}

TEST_F(MusicPlayerTest, TheEffectsListenerGainDoesNotReachTheMusic) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    // alListenerf acts on the current context, so the device's own has to be current before the
    // gain is set.
    ASSERT_TRUE(device->makeContextCurrent());
    alListenerf(AL_GAIN, 0.0f);  // the effects' master gain at 0
    ASSERT_TRUE(player->play());
    EXPECT_GT(play(kStep), 5000);
    // The start value of -1 shows whether the query wrote anything. The 0 set above can be read
    // back only if the current context is again the one it was set on.
    float gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f) << "the player puts the engine's context back";
}

TEST_F(MusicPlayerTest, InterruptionPausesAndTellsTheDelegateWithoutRestarting) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    Recorder rec;
    player->setDelegate(&rec);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    play(kStep);
    session.beginInterruption();
    EXPECT_EQ(rec.began, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->pausedByInterruption());
    settle();
    EXPECT_LE(play(kStep), kQuiet);
    session.endInterruption();
    EXPECT_EQ(rec.ended, 1);
    // The end of an interruption is only reported; starting again is left to the delegate. The
    // mark stays until then, so its owner can tell which players to resume, and play() clears it.
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->pausedByInterruption());
    ASSERT_TRUE(player->play());
    EXPECT_FALSE(player->pausedByInterruption());
    EXPECT_GT(play(kStep), 5000);

    // A player that was not playing is not marked.
    player->pause();
    // The player is already paused here, so the interruption has nothing to stop and must not mark
    // it for resuming.
    session.beginInterruption();
    EXPECT_FALSE(player->pausedByInterruption());
    session.endInterruption();
}

TEST_F(MusicPlayerTest, WithoutADeviceNothingPlaysAndClosingTheDeviceIsSafe) {
    auto player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    // The player outlives its device from here on. It must report itself stopped, refuse to play,
    // and still accept update and a new volume, which it keeps as a plain setting.
    device.reset();  // the device goes first
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->play());
    player->update();
    player->setVolume(0.5f);
    EXPECT_EQ(player->volume(), 0.5f);

    std::string why;
    EXPECT_FALSE(MusicPlayer::create(dir.path() + "/none.wav", &why));
    EXPECT_FALSE(why.empty());
}

TEST(AudioSession, CategoriesActivationAndInjectedFailures) {
    LocalAudioSession session;
    EXPECT_TRUE(session.setCategory(AudioSessionCategory::Playback));
    EXPECT_EQ(session.category(), AudioSessionCategory::Playback);
    // The next two activations fail and the third works. The attempts counted below include the
    // failed ones.
    session.failActivations(2);
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.setActive(true));
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.activationAttempts(), 3);
    session.beginInterruption();
    EXPECT_FALSE(session.isActive()) << "an interruption takes the audio away";
    EXPECT_TRUE(session.interrupted());
    session.setAudioRoute("");
    EXPECT_EQ(session.audioRoute(), "");
}

TEST(AudioDevice, NullDriverOpensASilentDeviceAndAFailedOpenGivesNull) {
    // ctest runs with ALSOFT_DRIVERS=null: a real device that plays into nothing.
    auto device = AudioDevice::open(44100.0f);
    // On a machine where no device opens, these checks are skipped and the rest of the test still
    // runs.
    if (device) {
        EXPECT_TRUE(device->hasContext());
        EXPECT_EQ(AudioDevice::active(), device.get());
        EXPECT_TRUE(AudioDevice::anyContextCurrent());
        // Only the current context is cleared; the device keeps its own and can make it current
        // again.
        AudioDevice::clearCurrentContext();
        EXPECT_FALSE(AudioDevice::anyContextCurrent());
        EXPECT_TRUE(device->makeContextCurrent());
    }
    device.reset();
    EXPECT_EQ(AudioDevice::active(), nullptr);
    // The factory is set for the whole process, so the last line takes it out again; otherwise
    // later tests could open no device.
    AudioDevice::setFactory([](float) { return std::unique_ptr<AudioDevice>(); });
    EXPECT_FALSE(AudioDevice::open(44100.0f));
    AudioDevice::setFactory(nullptr);
}

} // namespace
