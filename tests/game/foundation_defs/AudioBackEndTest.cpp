// The audio back end over the engine's simple audio engine, on OpenAL's null device.
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/CCFileUtils.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/AudioManagerImpliOS.h"
#include "game/foundation/SoundDefinition.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A short mono 16-bit tone as a WAV file.
std::string toneWav(int hz, int milliseconds)
{
    const int rate = 22050;
    // At 22050 samples a second, 100 milliseconds give 2205 samples.
    const int samples = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // The peak of 8000 stays well inside the 16-bit range. WAV wants the low byte first, so
        // the two bytes are split by hand, whatever the byte order of the machine.
        int16_t value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
        data.push_back(static_cast<char>(value & 0xff));
        data.push_back(static_cast<char>((value >> 8) & 0xff));
    }
    // Narrowing to char keeps the lowest 8 bits, so each shift yields one byte, lowest first.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 36 counts the header bytes after the size field: 4 for WAVE, 24 for the format chunk and
    // 8 for the data chunk's heading. A 100 millisecond tone has 4410 data bytes, so the size
    // field reads 4446. One sample takes 2 bytes, hence rate * 2 bytes a second.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// What playEffect returns in place of a handle when the file cannot be loaded.
const unsigned kLoadFailed = 0xFEEDBAB;

// Gives each test real tone files in a temporary bundle, and one definition without a file. The
// sound engine behind it is shared by the whole process, so every test has to leave it silent.
class AudioBackEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // OpenAL's null device, so that sources exist without a sound card (kept when the caller chose one).
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    void SetUp() override
    {
        bundle.write("Sound_Export_iOS/tone_a.wav", toneWav(440, 100));
        bundle.write("Sound_Export_iOS/tone_b.wav", toneWav(660, 100));
        bundle.write("Sound_Export_iOS/theme.wav", toneWav(220, 300));
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(bundle.path());
        a.file = "tone_a.wav";
        b.file = "tone_b.wav";
        theme.file = "theme.wav";
        // Volumes in a definition are percentages: 80 turns up as 0.8 in the engine once music is
        // on.
        theme.volume = 80;
        missing.file = "nothing_here.aac";
    }
    // The engine outlives the fixture, so music or effects left running would carry over into the
    // next test.
    void TearDown() override
    {
        engine::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
        engine::SimpleAudioEngine::sharedEngine()->stopAllEffects();
        engine::CCFileUtils::purge();
    }

    det::test::TempDir bundle;
    // The back end identifies sounds by the address of their definition. As members, these outlive
    // the back end that each test creates locally.
    SoundDefinition a, b, theme, missing;
};

} // namespace

TEST_F(AudioBackEnd, SwitchedOffSoundsStillPlayAtVolumeZero)
{
    // The facade takes ownership; the raw pointer is kept to call the back end directly and is
    // valid as long as the facade lives.
    auto* backEnd = new AudioManagerImpliOS();
    AudioManager audio(std::unique_ptr<AudioManagerImpl>(backEnd), false, false);
    engine::SimpleAudioEngine* engine = engine::SimpleAudioEngine::sharedEngine();
    EXPECT_FLOAT_EQ(0.0f, engine->effectsVolume());

    // Sound is off, yet a real handle comes back: the switch acts through the volume and does not
    // block playing.
    unsigned handle = backEnd->playEffect(&a, false, 0.0f, 1.0f);
    EXPECT_NE(kLoadFailed, handle);
    EXPECT_EQ(std::vector<unsigned>{handle}, backEnd->getHandles(&a));

    backEnd->playMusic(&theme);
    EXPECT_EQ(&theme, backEnd->getCurrentMusic());
    EXPECT_FLOAT_EQ(0.0f, engine->backgroundMusicVolume());
    audio.setMusicOn(true);
    EXPECT_FLOAT_EQ(0.8f, engine->backgroundMusicVolume()) << "the row's volume times the switch";
    audio.setSoundOn(true);
    EXPECT_FLOAT_EQ(1.0f, engine->effectsVolume());
    audio.setMusicOn(false);
    EXPECT_FLOAT_EQ(0.0f, engine->backgroundMusicVolume());
    EXPECT_EQ(&theme, backEnd->getCurrentMusic()) << "switching music off keeps the track";
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "music switched off still plays, at volume 0";

    // The current track is not restarted; stopping another definition forgets nothing.
    backEnd->playMusic(&theme);
    EXPECT_EQ(&theme, backEnd->getCurrentMusic());
    backEnd->stopMusic(&a);
    EXPECT_EQ(&theme, backEnd->getCurrentMusic());
    // Unlike stopping a definition that is not playing, this forgets the current track.
    backEnd->stopAllMusic();
    EXPECT_EQ(nullptr, backEnd->getCurrentMusic());
}

TEST_F(AudioBackEnd, AHandleBelongsOnlyToTheDefinitionThatPlayedOnItLast)
{
    auto* backEnd = new AudioManagerImpliOS();
    AudioManager audio(std::unique_ptr<AudioManagerImpl>(backEnd), true, true);
    unsigned first = backEnd->playEffect(&a, false, 0.0f, 1.0f);
    ASSERT_NE(kLoadFailed, first);

    // Sources are reused in turn: play b until it lands on a's source.
    bool reused = false;
    // The loop ends as soon as b is given the handle that a had. The limit of 300 keeps the test
    // finite if no source is ever reused, and the ASSERT below then fails, since the later checks
    // would prove nothing.
    for (int i = 0; i < 300 && !reused; ++i)
        reused = backEnd->playEffect(&b, false, 0.0f, 1.0f) == first;
    ASSERT_TRUE(reused) << "the engine never reused a source";

    // Stopping a must not reach the source that now plays b.
    EXPECT_TRUE(backEnd->getHandles(&a).empty());
    std::vector<unsigned> handlesOfB = backEnd->getHandles(&b);
    EXPECT_NE(handlesOfB.end(), std::find(handlesOfB.begin(), handlesOfB.end(), first));
    // Up to 300 plays may have gone to b; without this rule its list could grow with each of them.
    EXPECT_LE(handlesOfB.size(), 64u) << "each source is recorded once";
    backEnd->stopEffect(&b);
    EXPECT_TRUE(backEnd->getHandles(&b).empty());
}

TEST_F(AudioBackEnd, AFileThatDoesNotLoadRecordsTheFailureCode)
{
    auto* backEnd = new AudioManagerImpliOS();
    AudioManager audio(std::unique_ptr<AudioManagerImpl>(backEnd), true, true);
    EXPECT_EQ(kLoadFailed, backEnd->playEffect(&missing, false, 0.0f, 1.0f));
    // The failure code is recorded like a handle, so a list from getHandles can hold a value that
    // is no source. Stopping the definition has to cope with that and still empty the list.
    EXPECT_EQ(std::vector<unsigned>{kLoadFailed}, backEnd->getHandles(&missing));
    backEnd->stopEffect(&missing);
    EXPECT_TRUE(backEnd->getHandles(&missing).empty());
}
