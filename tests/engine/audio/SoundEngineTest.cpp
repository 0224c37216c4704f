// The effects engine on a loopback device: buffers and their table, decoding rules, source groups,
// playing, gains and muting, sound-source handles, the buffer manager.
#include "engine/audio/CDBufferManager.h"
#include "engine/audio/CDNotificationCenter.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCInteger.h"
#include "engine/core/CCString.h"
#include "host/audio/AudioDevice.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace engine;
using det::test::WavSpec;

namespace {

// Drives the effects engine directly and checks both its bookkeeping and the sound it renders.
// Most tests load a short tone into a numbered buffer, play it through a source group and then
// measure the peak of the next frames from a loopback device. Failures are told apart by return
// value: CDPlayRefused for an unusable buffer, a blocked group or a disabled engine, CDNoSource
// when a group has nothing to give or there is no current context. The last tests replace the
// device factory or use the default device, so they build their own engine without the fixture.
constexpr int kQuiet = 4;  // dither of 16-bit output

// Members are destroyed in reverse order, so the loopback devices outlive the engine even without
// the explicit reset in TearDown.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<CDSoundEngine>();
        // Checked after the engine is constructed, because constructing it is what asks the device
        // factory for a device.
        ASSERT_TRUE(devices.device()) << "OpenAL Soft without loopback support";
        // 8820 frames at 44100 Hz last 0.2 s, four times the default measuring window of 2205
        // frames.
        tone = dir.write("tone.wav", det::test::makeWav(WavSpec{1, 16, 44100}, det::test::sineFrames(8820, 1)));
    }
    void TearDown() override { engine.reset(); }
    int peak(int frames = 2205) { return devices.renderPeak(frames); }
    // Renders 4096 frames and drops the result, so that sound from before a stop or a gain change
    // has run out before the next peak is taken.
    void settle() { devices.renderPeak(4096); }

    det::test::LoopbackDevices devices;
    det::test::TempDir dir;
    std::unique_ptr<CDSoundEngine> engine;
    std::string tone;
};

TEST_F(SoundEngineTest, StartsWithAFullPoolInOneGroup) {
    EXPECT_TRUE(engine->functioning());
    EXPECT_EQ(engine->sourceTotal(), 32);
    EXPECT_EQ(engine->sourceGroupTotal(), 1);
    EXPECT_EQ(engine->sourceGroup(0)->totalSources, 32);
    EXPECT_EQ(engine->bufferTotal(), 64);
    EXPECT_TRUE(engine->getGainWorks());
    EXPECT_FLOAT_EQ(engine->masterGain(), 1.0f);
    EXPECT_NE(engine->openALContext(), nullptr);
}

TEST_F(SoundEngineTest, BufferTableGrowsBySixteenAndRefusesBadIds) {
    // Ids count from 0, so 64 is the first one outside the initial table. Loading there adds one
    // step of 16 and gives 80 slots; id 80 is then the first outside again and gives 96.
    EXPECT_TRUE(engine->loadBuffer(64, tone));
    EXPECT_EQ(engine->bufferTotal(), 80);
    EXPECT_TRUE(engine->loadBuffer(80, tone));
    EXPECT_EQ(engine->bufferTotal(), 96);
    EXPECT_FALSE(engine->loadBuffer(-1, tone));
    EXPECT_FALSE(engine->loadBuffer(CD_BUFFER_ID_LIMIT, tone)) << "a wild id must not grow the table without bound";
    // Neither refused id may have changed the table size.
    EXPECT_EQ(engine->bufferTotal(), 96);
    // Ids outside the table read as invalid everywhere, never out of range.
    for (int id : {-5, -1, 96, 1000, 1 << 30}) {
        // The ids cover both sides of the table: 96 is the first past its end, and 1 << 30 would
        // be a huge offset if it were used as an index unchecked.
        EXPECT_FALSE(engine->validateBufferId(id)) << id;
        EXPECT_EQ(engine->bufferDurationInSeconds(id), -1.0f) << id;
        EXPECT_EQ(engine->bufferSizeInBytes(id), -1) << id;
        EXPECT_EQ(engine->bufferFrequencyInHertz(id), -1) << id;
        EXPECT_FALSE(engine->unloadBuffer(id)) << id;
        EXPECT_EQ(engine->playSound(id, 0, 1, 0, 1, false), CDPlayRefused) << id;
    }
}

TEST_F(SoundEngineTest, DurationFollowsTheFormat) {
    std::vector<unsigned char> data(176400, 0);
    ASSERT_TRUE(engine->loadBufferFromData(3, data.data(), AL_FORMAT_STEREO16, 176400, 44100));
    // Duration is bytes / (channels * bytes per sample * rate), here 176400 / (2 * 2 * 44100) = 1
    // s.
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), 1.0f);
    ASSERT_TRUE(engine->loadBufferFromData(4, data.data(), AL_FORMAT_MONO8, 22050, 22050));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(4), 1.0f);
    // Null data fails the load and marks the slot as failed, which is a different state from an
    // empty one.
    EXPECT_FALSE(engine->loadBufferFromData(5, nullptr, AL_FORMAT_MONO8, 10, 22050));
    EXPECT_EQ(engine->bufferState(5), CD_BS_FAILED);
    // Reloading a loaded id replaces it.
    ASSERT_TRUE(engine->loadBufferFromData(3, data.data(), AL_FORMAT_MONO16, 88200, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), 1.0f);
    // The old and new contents both last 1 s, so it is the size that proves the replacement: 88200
    // bytes instead of 176400.
    EXPECT_EQ(engine->bufferSizeInBytes(3), 88200);
}

struct FileCase {
    const char* file;
    WavSpec spec;
    bool loads;
    ALenum format;
};

TEST_F(SoundEngineTest, WaveFilesLoadAsStoredOnlyWhenOpenALTakesThem) {
    // The first five use 8 or 16 bits with one or two channels and must load, whatever the case or
    // absence of the extension. The other four are valid wave data in layouts that must be
    // refused, not converted.
    const FileCase cases[] = {
        {"mono8.wav", {1, 8, 22050}, true, AL_FORMAT_MONO8},
        {"stereo8.wav", {2, 8, 22050}, true, AL_FORMAT_STEREO8},
        {"mono16.wav", {1, 16, 44100}, true, AL_FORMAT_MONO16},
        {"stereo16.WAV", {2, 16, 44100}, true, AL_FORMAT_STEREO16},
        {"noextension", {1, 16, 44100}, true, AL_FORMAT_MONO16},
        {"deep.wav", {1, 24, 44100}, false, 0},
        {"bigendian.wav", {1, 16, 44100, true}, false, 0},
        {"float.wav", {1, 32, 44100, false, true}, false, 0},
        {"quad.wav", {4, 16, 44100}, false, 0},
    };
    int id = 0;
    for (const FileCase& c : cases) {
        std::string path = dir.write(c.file, det::test::makeWav(c.spec, det::test::sineFrames(1000, c.spec.channels)));
        EXPECT_EQ(engine->loadBuffer(id, path), c.loads) << c.file;
        EXPECT_EQ(engine->bufferState(id), c.loads ? CD_BS_LOADED : CD_BS_FAILED) << c.file;
        if (c.loads) {
            // The expected length is 1000 frames over the file's own rate, for example 1000 /
            // 22050 = 0.04535 s, so a wrong channel count or sample width would show up as a wrong
            // duration.
            EXPECT_NEAR(engine->bufferDurationInSeconds(id), 1000.0 / c.spec.rate, 1e-4) << c.file;
            EXPECT_EQ(engine->bufferFrequencyInHertz(id), c.spec.rate) << c.file;
        }
        // The id advances after failures too, so the state read for a file can't be left over from
        // the one before.
        ++id;
    }
    EXPECT_FALSE(engine->loadBuffer(id, dir.path() + "/missing.wav"));
    EXPECT_FALSE(engine->loadBuffer(id + 1, dir.write("junk.aac", std::string(500, 'x'))));
}

TEST_F(SoundEngineTest, CompressedFilesDecodeTo16BitAndThreeChannelsFail) {
    if (!det::test::ffmpegAvailable()) GTEST_SKIP() << "the ffmpeg command-line tool is not installed";
    std::string wav = dir.write("src.wav", det::test::makeWav(WavSpec{2, 16, 44100}, det::test::sineFrames(4410, 2)));
    std::string aac = dir.path() + "/click.aac", mp3 = dir.path() + "/click.mp3", tri = dir.path() + "/tri.aac";
    ASSERT_TRUE(det::test::ffmpegEncode(wav, aac, "-c:a aac"));
    ASSERT_TRUE(det::test::ffmpegEncode(wav, mp3, "-c:a libmp3lame"));
    // The pan filter builds a third channel by repeating the first, giving a file that decodes but
    // has more channels than the engine accepts.
    ASSERT_TRUE(det::test::ffmpegEncode(wav, tri, "-af \"pan=3c|c0=c0|c1=c1|c2=c0\" -c:a aac"));
    ASSERT_TRUE(engine->loadBuffer(0, aac));
    // The source lasts 4410 / 44100 = 0.1 s. The wide tolerance leaves room for the padding that
    // lossy encoders add.
    EXPECT_NEAR(engine->bufferDurationInSeconds(0), 0.1, 0.05);
    ASSERT_TRUE(engine->loadBuffer(1, mp3));
    EXPECT_NEAR(engine->bufferDurationInSeconds(1), 0.1, 0.05);
    EXPECT_FALSE(engine->loadBuffer(2, tri));
    EXPECT_EQ(engine->bufferState(2), CD_BS_FAILED);
    EXPECT_GT(engine->playSound(1, 0, 1, 0, 1, false), 0u);
    EXPECT_GT(peak(), 3000);
}

TEST_F(SoundEngineTest, PlayedEffectIsAudibleAndGainZeroOrMuteIsSilent) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    // The tone loops, so a later silence can't be explained by the sound having ended.
    ALuint source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_NE(source, CDPlayRefused);
    ASSERT_NE(source, CDNoSource);
    EXPECT_GT(peak(), 5000);

    engine->setMute(true);
    settle();
    EXPECT_LE(peak(), kQuiet);
    EXPECT_FLOAT_EQ(engine->masterGain(), 1.0f) << "muted, the remembered gain is reported";
    // A gain set while muted is stored without being heard, and unmuting applies the stored value.
    engine->setMasterGain(0.5f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f) << "unmuting restores the gain changed while muted";
    settle();
    int half = peak();
    EXPECT_GT(half, 2000);

    engine->setMasterGain(0.0f);
    settle();
    EXPECT_LE(peak(), kQuiet);
    // Master gain goes back to 1 and the loud source is stopped, so the silence measured next can
    // come only from the new sound's own gain of 0, the fifth argument.
    engine->setMasterGain(1.0f);
    engine->stopSound(source);

    ALuint quiet = engine->playSound(0, 0, 1.0f, 0.0f, 0.0f, true);
    EXPECT_NE(quiet, CDNoSource) << "gain 0 still takes a source";
    settle();
    EXPECT_LE(peak(), kQuiet);
    engine->stopAllSounds();
}

TEST_F(SoundEngineTest, PauseResumeAndDisable) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    ALuint s = engine->playSound(0, 0, 1, 0, 1, true);
    // A paused source keeps its place and can be resumed, whereas stopping it below makes the
    // later resume do nothing.
    engine->pauseSound(s);
    settle();
    EXPECT_LE(peak(), kQuiet);
    engine->resumeSound(s);
    EXPECT_GT(peak(), 5000);
    engine->stopSound(s);
    engine->resumeSound(s);  // only a paused source resumes
    settle();
    EXPECT_LE(peak(), kQuiet);

    engine->setEnabled(false);
    // A disabled engine refuses the play although the buffer is loaded. Enabling it again is
    // enough, with no reload.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CDPlayRefused);
    engine->setEnabled(true);
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), CDPlayRefused);
}

TEST_F(SoundEngineTest, FullInterruptibleGroupCutsOffTheNextSourceInTurn) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    std::vector<ALuint> handles;
    // Looped sounds never finish by themselves, so the 32 plays fill the pool completely.
    for (int i = 0; i < 32; ++i) handles.push_back(engine->playSound(0, 0, 1, 0, 1, true));
    EXPECT_EQ(std::set<ALuint>(handles.begin(), handles.end()).size(), 32u);
    ALuint next = engine->playSound(0, 0, 1, 0, 1, true);
    EXPECT_EQ(next, handles[0]) << "the 33rd sound takes the first source again";
    // The turn moves on with each play, so the 34th sound takes the second source. Handles are
    // source ids, which means handles[0] and handles[1] now refer to the newer sounds.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), handles[1]);

    engine->setSourceGroupNonInterruptible(0, true);
    // The same full group now keeps its sounds and answers CDNoSource instead of cutting one off.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), CDNoSource) << "nothing free in a full non-interruptible group";
    engine->stopSound(handles[5]);
    // The source stopped just before is the one free source, so it must be found wherever the turn
    // stands.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), handles[5]);
    engine->stopAllSounds();
}

TEST_F(SoundEngineTest, SourceGroupsTakeConsecutiveSlotsAndOverlargeTotalsAreCut) {
    engine->defineSourceGroups(std::vector<int>{2, 3});
    ASSERT_EQ(engine->sourceGroupTotal(), 2);
    // A status holds the slot number shifted left by one, with the lowest bit clear here. Totals
    // of 2 and 3 give slots 0 and 1, then 2, 3 and 4, stored as 0, 2 and 4, 6, 8.
    EXPECT_EQ(engine->sourceGroup(0)->sourceStatuses, (std::vector<int>{0 << 1, 1 << 1}));
    EXPECT_EQ(engine->sourceGroup(1)->sourceStatuses, (std::vector<int>{2 << 1, 3 << 1, 4 << 1}));

    // More than the 32 sources, and negative totals: groups get what is left, never slots past the pool.
    engine->defineSourceGroups(std::vector<int>{30, 10, -4, 5});
    EXPECT_EQ(engine->sourceGroup(0)->totalSources, 30);
    // The first group takes 30 of the 32 sources, so the request for 10 is cut to 2. The negative
    // total counts as 0, and the last group finds nothing left.
    EXPECT_EQ(engine->sourceGroup(1)->totalSources, 2);
    EXPECT_EQ(engine->sourceGroup(2)->totalSources, 0);
    EXPECT_EQ(engine->sourceGroup(3)->totalSources, 0);
    // With a loaded buffer, the CDNoSource results below depend on the group alone, since an
    // unusable buffer gives CDPlayRefused.
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    EXPECT_NE(engine->playSound(0, 1, 1, 0, 1, false), CDNoSource);
    EXPECT_EQ(engine->playSound(0, 3, 1, 0, 1, false), CDNoSource);
    // Four groups exist, so 4 is the first id past the end. Unknown groups behave like empty ones
    // when played, and the setters leave them alone.
    for (int group : {-1, 4, 100}) {
        EXPECT_EQ(engine->playSound(0, group, 1, 0, 1, false), CDNoSource) << group;
        EXPECT_FALSE(engine->soundSourceForSound(0, group)) << group;
        engine->setSourceGroupEnabled(group, true);  // ignored
        engine->setSourceGroupNonInterruptible(group, true);
        engine->stopSourceGroup(group);
        EXPECT_FALSE(engine->sourceGroupEnabled(group));
    }
    engine->defineSourceGroups(nullptr, 3);
    EXPECT_EQ(engine->sourceGroupTotal(), 0);

    // From an array of numbers; anything that is not a number counts as 0.
    CCArray* groups = CCArray::createWithObjects(CCInteger::create(4), CCString::create("8"), CCInteger::create(6), nullptr);
    engine->defineSourceGroups(groups);
    ASSERT_EQ(engine->sourceGroupTotal(), 3);
    EXPECT_EQ(engine->sourceGroup(0)->totalSources, 4);
    EXPECT_EQ(engine->sourceGroup(1)->totalSources, 0);
    // The totals read as 4, 0 and 6, because the string "8" is not a number object. The third
    // group therefore starts at slot 4, stored as 8.
    EXPECT_EQ(engine->sourceGroup(2)->sourceStatuses.front(), 4 << 1);
}

TEST_F(SoundEngineTest, BlockedGroupRefusesAndStopsItsSounds) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    engine->defineSourceGroups(std::vector<int>{1, 1});
    engine->playSound(0, 0, 1, 0, 1, true);
    ALuint other = engine->playSound(0, 1, 1, 0, 1, true);
    // Passing true blocks the group, despite the method's name, and sourceGroupEnabled then
    // returns true for the blocked group. Passing false opens it again.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, true), CDPlayRefused);
    ALint state = 0;
    // Asks OpenAL for the state of the other group's source, which shows that blocking group 0 did
    // not stop it.
    alGetSourcei(other, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING) << "other groups play on";
    engine->setSourceGroupEnabled(0, false);
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, true), CDPlayRefused);
    engine->stopAllSounds();
}

TEST_F(SoundEngineTest, UnloadStopsItsSourcesAndAFailedPlayWithoutContextIsReported) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    engine->playSound(0, 0, 1, 0, 1, true);
    // The looped sound is still playing, so unloading has to stop the source that uses the buffer,
    // and the id then counts as empty again.
    EXPECT_TRUE(engine->unloadBuffer(0));
    EXPECT_EQ(engine->bufferState(0), CD_BS_EMPTY);
    settle();
    EXPECT_LE(peak(), kQuiet);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CDPlayRefused);

    ASSERT_TRUE(engine->loadBuffer(0, tone));
    int posted = 0;
    // The observer captures a local by reference, so it has to be removed before the test returns.
    CDNotificationCenter::defaultCenter().addObserver(this, kCDN_BadAlContext, [&] { ++posted; });
    host::audio::AudioDevice::clearCurrentContext();
    // The buffer is loaded again, so this failure is due to the missing context: it gives
    // CDNoSource, not CDPlayRefused, and posts one notification.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), CDNoSource);
    EXPECT_EQ(posted, 1);
    CDNotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_TRUE(engine->makeContextCurrent());
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), CDNoSource);
}

TEST_F(SoundEngineTest, SoundSourceHoldsItsSourceUntilDestroyed) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    ASSERT_TRUE(engine->loadBuffer(1, tone));
    // With exactly two sources, one held by the handle leaves a single one for ordinary plays,
    // which makes the lock visible.
    engine->defineSourceGroups(std::vector<int>{2});
    auto handle = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->soundId(), 0);
    EXPECT_FLOAT_EQ(handle->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(handle->gain(), 1.0f);
    EXPECT_FALSE(handle->looping());
    // The group hands out only its other source while the handle lives.
    ALuint a = engine->playSound(0, 0, 1, 0, 1, false);
    // The second play has to cut off the first and reuse its source, because the held one is not
    // offered even though it is idle.
    ALuint b = engine->playSound(0, 0, 1, 0, 1, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, handle->sourceId());
    engine->stopSound(a);

    handle->setLooping(true);
    handle->setPan(0.5f);
    EXPECT_FLOAT_EQ(handle->pan(), 0.5f);
    EXPECT_TRUE(handle->play());
    EXPECT_TRUE(handle->isPlaying());
    EXPECT_GT(peak(), 3000);
    handle->setMute(true);
    // While muted, the new gain must not reach the source. It takes effect when the handle is
    // unmuted.
    handle->setGain(0.8f);  // remembered only
    settle();
    EXPECT_LE(peak(), kQuiet);
    handle->setMute(false);
    EXPECT_FLOAT_EQ(handle->gain(), 0.8f);
    EXPECT_FALSE(handle->setSoundId(77)) << "an unloaded buffer is refused";
    EXPECT_TRUE(handle->setSoundId(1));
    // Disabling a handle stops what it plays and makes later calls to play return false.
    handle->setEnabled(false);
    EXPECT_FALSE(handle->isPlaying());
    EXPECT_FALSE(handle->play());

    // The id is copied now because the handle is gone when it is compared.
    ALuint held = handle->sourceId();
    handle.reset();
    std::set<ALuint> seen;
    // Two plays in a group of two take both sources in turn, so the released one must be among
    // them.
    for (int i = 0; i < 2; ++i) seen.insert(engine->playSound(0, 0, 1, 0, 1, false));
    EXPECT_TRUE(seen.count(held)) << "destroying the handle unlocks its source";
    EXPECT_FALSE(engine->soundSourceForSound(9, 0)) << "a buffer that is not loaded gives no handle";
}

TEST_F(SoundEngineTest, HandleOutlivingTheEngineIsHarmless) {
    ASSERT_TRUE(engine->loadBuffer(0, tone));
    auto handle = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(handle);
    // The handle now has no engine behind it. Its methods report false, and its destructor must
    // manage without an engine to give the source back to.
    engine.reset();
    EXPECT_FALSE(handle->play());
    EXPECT_FALSE(handle->isPlaying());
    handle.reset();
}

TEST_F(SoundEngineTest, AsynchronousLoadFillsTheBuffersAndReportsCompletion) {
    std::string other = dir.write("other.wav", det::test::makeWav(WavSpec{2, 8, 22050}, det::test::sineFrames(500, 2)));
    std::atomic<int> completed{0};
    // The counter is atomic because the observer may run on the loading thread while the main
    // thread goes on.
    CDNotificationCenter::defaultCenter().addObserver(this, kCDN_AsynchLoadComplete, [&] { ++completed; });
    // Id 70 lies beyond the first 64 slots, so the table has to grow to 80 during the load, while
    // the loop below reads it from the main thread.
    engine->loadBuffersAsynchronously({{0, tone}, {70, other}, {2, dir.path() + "/missing.wav"}});
    // The main thread keeps using the engine meanwhile.
    for (int i = 0; i < 50; ++i) {
        engine->validateBufferId(70);
        engine->playSound(0, 0, 1, 0, 1, false);
    }
    // Waiting comes before the observer is removed and the counter read; otherwise the load could
    // still be running and its completion be missed.
    engine->waitForAsynchronousLoads();
    CDNotificationCenter::defaultCenter().removeObserver(this);
    // One notification covers the whole list, and the missing file neither holds it back nor keeps
    // the progress below 1.
    EXPECT_EQ(completed.load(), 1);
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_TRUE(engine->validateBufferId(0));
    EXPECT_TRUE(engine->validateBufferId(70));
    EXPECT_EQ(engine->bufferTotal(), 80);
    EXPECT_EQ(engine->bufferState(2), CD_BS_FAILED);
    EXPECT_NE(engine->playSound(70, 0, 1, 0, 1, false), CDPlayRefused);
}

TEST_F(SoundEngineTest, BufferManagerDecodesOnceAndReusesFreedIds) {
    // The manager works on the fixture's engine through a plain pointer. As a local it is gone
    // before TearDown destroys that engine.
    CDBufferManager manager(engine.get());
    std::string other = dir.write("other.wav", det::test::makeWav(WavSpec{1, 8, 22050}, det::test::sineFrames(500, 1)));
    EXPECT_EQ(manager.bufferForFile(tone, false), -1);
    EXPECT_EQ(manager.bufferForFile(tone, true), 0);
    EXPECT_EQ(manager.bufferForFile(tone, true), 0);
    EXPECT_EQ(manager.bufferForFile(other, true), 1);
    EXPECT_EQ(manager.bufferForFile(dir.path() + "/missing.wav", true), -1);
    // The tone took id 0, the other file 1, and the missing file was given 2 before its load
    // failed.
    EXPECT_EQ(manager.freedBuffers(), std::vector<int>{2}) << "a failed id goes back for reuse";
    manager.releaseBufferForFile(tone);
    EXPECT_EQ(engine->bufferState(0), CD_BS_EMPTY);
    EXPECT_EQ(manager.bufferForFile(other, true), 1);
    // Releasing the tone put 0 behind 2 in the freed list, and ids are taken from the back.
    EXPECT_EQ(manager.bufferForFile(tone, true), 0) << "the most recently freed id first";
    // Reusing a freed id does not advance the counter, which stays just past the highest id handed
    // out, 2.
    EXPECT_EQ(manager.nextBufferId(), 3);
}

TEST(SoundEngineOnTheDefaultDevice, PlaysOnWhateverOpenALSoftOpens) {
    // Under ctest that is the null driver; with no driver and no sound card there is no device.
    CDSoundEngine engine;
    det::test::TempDir dir;
    std::string tone = dir.write("t.wav", det::test::makeWav(WavSpec{}, det::test::sineFrames(4410, 1)));
    // A machine without audio output is a valid setup: plays are refused, and the rest is skipped
    // rather than failed.
    if (!engine.functioning()) {
        EXPECT_EQ(engine.playSound(0, 0, 1, 0, 1, false), CDPlayRefused);
        GTEST_SKIP() << "no OpenAL output device here";
    }
    EXPECT_EQ(engine.sourceTotal(), 32);
    ASSERT_TRUE(engine.loadBuffer(0, tone));
    ALuint s = engine.playSound(0, 0, 1, 0, 1, false);
    EXPECT_NE(s, CDPlayRefused);
    EXPECT_NE(s, CDNoSource);
}

TEST(SoundEngineMixerRate, TheRateSetBeforeStartIsTheDevicesAndDefaultsTo44100) {
    std::vector<float> rates;
    // The factory notes the requested rate and returns no device, so the rates can be checked
    // without opening any output.
    host::audio::AudioDevice::setFactory([&](float rate) {
        rates.push_back(rate);
        return std::unique_ptr<host::audio::AudioDevice>();
    });
    { CDSoundEngine first; }
    EXPECT_FLOAT_EQ(CDSoundEngine::mixerSampleRate(), 44100.0f);
    CDSoundEngine::setMixerSampleRate(22050.0f);
    { CDSoundEngine second; }
    // The rate is static and outlives both engines, so it is put back for later tests. The factory
    // is reset too, because its lambda refers to the local vector.
    CDSoundEngine::setMixerSampleRate(44100.0f);
    host::audio::AudioDevice::setFactory(nullptr);
    EXPECT_EQ(rates, (std::vector<float>{44100.0f, 22050.0f}));
}

TEST(SoundEngineWithoutDevice, RunsSilentAndRefusesEverything) {
    host::audio::AudioDevice::setFactory([](float) { return std::unique_ptr<host::audio::AudioDevice>(); });
    {
        // The inner scope destroys the engine while the empty factory is still installed.
        CDSoundEngine engine;
        EXPECT_FALSE(engine.functioning());
        EXPECT_EQ(engine.sourceTotal(), 0);
        det::test::TempDir dir;
        std::string tone = dir.write("t.wav", det::test::makeWav(WavSpec{}, det::test::sineFrames(100, 1)));
        EXPECT_FALSE(engine.loadBuffer(0, tone));
        EXPECT_EQ(engine.playSound(0, 0, 1, 0, 1, false), CDPlayRefused);
        EXPECT_FALSE(engine.soundSourceForSound(0, 0));
        engine.setMute(true);
        engine.setMasterGain(0.3f);
        engine.setMute(false);
        // Muting and gain are plain bookkeeping that works without a device: the value set while
        // muted is still there afterwards.
        EXPECT_FLOAT_EQ(engine.masterGain(), 0.3f);
        engine.stopAllSounds();
        engine.defineSourceGroups(std::vector<int>{4, 4});
        // Groups can be defined as usual, but they share a pool of 0 sources, so the requested 4
        // is cut to 0.
        EXPECT_EQ(engine.sourceGroup(0)->totalSources, 0);
    }
    host::audio::AudioDevice::setFactory(nullptr);
}

} // namespace
