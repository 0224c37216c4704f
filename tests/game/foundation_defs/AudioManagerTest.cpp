// The audio facade: the sound table, variant choice, switches and what reaches the back end.
#include "game/foundation/AudioManager.h"
#include "game/foundation/AudioManagerImpl.h"
#include "game/foundation/PlayerProfile.h"
#include "tests/game/foundation/WorkbookFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml2.h>
#include <vector>

using foundation_test::SheetSpec;
using foundation_test::workbookXml;

namespace {

// Records every call the facade makes; effect handles count up from 100.
class RecordingBackEnd : public AudioManagerImpl {
public:
    // Kept outside the back end, which the facade owns, so tests can read it without reaching
    // through the facade. The volumes start at -1, which neither switch position produces, so a
    // volume that was never applied stands out.
    struct Log {
        std::vector<std::string> calls;
        float lastEffectVolume = -1.0f;
        float lastMusicVolume = -1.0f;
    };
    explicit RecordingBackEnd(Log& log) : log(log) {}

    // The volume argument is not recorded. Looping and a pitch other than 1 are added to the text,
    // so a plain call reads just "effect" and the file.
    unsigned playEffect(SoundDefinition* definition, bool loop, float, float pitch) override
    {
        log.calls.push_back("effect " + definition->file + (loop ? " loop" : "") +
                            (pitch != 1.0f ? " pitch" : ""));
        return next++;
    }
    void playMusic(SoundDefinition* definition) override { log.calls.push_back("music " + definition->file); }
    void stopEffect(SoundDefinition* definition) override { log.calls.push_back("stop " + definition->file); }
    void stopEffectHandle(unsigned) override {}
    void stopMusic(SoundDefinition* definition) override { log.calls.push_back("stopmusic " + definition->file); }
    void stopAllMusic() override { log.calls.push_back("stopall"); }
    void onSceneChange() override { log.calls.push_back("scene"); }
    // The call carries no value: the back end asks its owner for the volume, so the owner must be
    // set and its volume updated beforehand.
    void applyMusicVolume() override { log.lastMusicVolume = owner->getMusicVolume(); }
    void applyEffectsVolume() override { log.lastEffectVolume = owner->getEffectVolume(); }
    void onSoundTableLoaded() override { log.calls.push_back("loaded"); }

private:
    Log& log;
    unsigned next = 100;
};

// The cells follow the heading name, id, file, volume, loop. The file is given without an
// extension, which the loader adds.
std::vector<std::string> soundRow(int id, const std::string& file, const std::string& volume = "100",
                                  const std::string& loop = "0")
{
    return {"s" + std::to_string(id), std::to_string(id), file, volume, loop};
}

// The log is declared before the facade and therefore destroyed after it, so the back end's
// reference to the log stays valid to the end.
class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override { audio = makeFacade(true, true); }

    // All facades of a test write into the same log, so the last volumes seen are those of the
    // facade that acted last.
    std::unique_ptr<AudioManager> makeFacade(bool soundOn, bool musicOn)
    {
        return std::make_unique<AudioManager>(std::make_unique<RecordingBackEnd>(log), soundOn, musicOn);
    }

    // Can be used once per facade, since a second table is ignored. The document is gone when this
    // returns, while the definitions are still used afterwards.
    void loadTable(const std::vector<std::vector<std::string>>& rows)
    {
        std::vector<std::vector<std::string>> all = {{"name", "id", "file", "volume", "loop"}};
        all.insert(all.end(), rows.begin(), rows.end());
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(workbookXml({SheetSpec{"sounds_definitions", all}}).c_str());
        audio->loadSoundTableFrom(&document);
        // Drops the "loaded" entry, so the tests can compare the whole list with their own calls.
        log.calls.clear();
    }

    RecordingBackEnd::Log log;
    std::unique_ptr<AudioManager> audio;
};

} // namespace

TEST_F(AudioFacade, SoundTableKeepsVariantsInRowOrderSkipsHighIdsAndNamesTheOneMp3)
{
    // Id 30 has two rows to make two variants. 156 and 157 stand on either side of the limit: the
    // first is kept and the second skipped, although it comes earlier in the table.
    std::vector<std::vector<std::string>> rows = {
        soundRow(1, "snd_001", "80", "1"), soundRow(30, "snd_030"), soundRow(30, "snd_030_2", "55.5"),
        soundRow(97, "snd_097"), soundRow(157, "snd_157"), soundRow(156, "snd_156")};
    std::vector<std::vector<std::string>> all = {{"name", "id", "file", "volume", "loop"}};
    all.insert(all.end(), rows.begin(), rows.end());
    tinyxml2::XMLDocument document;
    document.Parse(workbookXml({SheetSpec{"sounds_definitions", all}}).c_str());
    audio->loadSoundTableFrom(&document);

    ASSERT_TRUE(audio->isSoundTableLoaded());
    EXPECT_EQ(std::vector<std::string>{"loaded"}, log.calls);
    const std::vector<SoundDefinition*>* music = audio->getDefinitions(1);
    ASSERT_TRUE(music && music->size() == 1);
    EXPECT_EQ("snd_001.aac", (*music)[0]->file);
    EXPECT_FLOAT_EQ(80.0f, (*music)[0]->volume);
    EXPECT_TRUE((*music)[0]->loop);

    const std::vector<SoundDefinition*>* variants = audio->getDefinitions(30);
    ASSERT_TRUE(variants && variants->size() == 2);
    EXPECT_EQ("snd_030.aac", (*variants)[0]->file);
    EXPECT_EQ("snd_030_2.aac", (*variants)[1]->file);
    EXPECT_FLOAT_EQ(55.5f, (*variants)[1]->volume);
    EXPECT_FALSE((*variants)[1]->loop);

    // Id 97 alone gets .mp3; the other files checked here get .aac.
    EXPECT_EQ("snd_097.mp3", (*audio->getDefinitions(97))[0]->file);
    EXPECT_NE(nullptr, audio->getDefinitions(156));
    EXPECT_EQ(nullptr, audio->getDefinitions(157));

    // Read once: a second table changes nothing.
    tinyxml2::XMLDocument other;
    // Id 2 would be valid in a first table, so its absence afterwards shows that the whole second
    // table was ignored.
    other.Parse(workbookXml({SheetSpec{"sounds_definitions", {{"h"}, soundRow(2, "x")}}}).c_str());
    audio->loadSoundTableFrom(&other);
    EXPECT_EQ(nullptr, audio->getDefinitions(2));
}

TEST_F(AudioFacade, AMissingTableLeavesEveryIdSilent)
{
    // A null document is accepted. The log is cleared next, so what follows shows just the calls
    // made for ids without a definition.
    audio->loadSoundTableFrom(nullptr);
    log.calls.clear();
    // Without a definition the result is -1 as an unsigned number, and the back end is not called.
    EXPECT_EQ(static_cast<unsigned>(-1), audio->playEffect(63));
    audio->playMusic(1);
    audio->stopEffect(63);
    audio->stopMusic(1);
    EXPECT_TRUE(log.calls.empty());

    // A facade without a back end can be built and used too, and gives the same -1.
    AudioManager noBackEnd(nullptr, true, true);
    EXPECT_EQ(static_cast<unsigned>(-1), noBackEnd.playEffect(63));
}

TEST_F(AudioFacade, RoundRobinIdsCycleTheirVariantsAndWrapAfterFiftyPlays)
{
    loadTable({soundRow(42, "a"), soundRow(42, "b"), soundRow(42, "c")});
    std::vector<std::string> expected;
    for (int i = 0; i < 52; ++i) {
        audio->playEffect(42);
        // The counter runs 0..49 and then starts at 0 again, whatever the number of variants.
        expected.push_back(std::string("effect ") + "abc"[(i % 50) % 3] + ".aac");
    }
    EXPECT_EQ(expected, log.calls);
    // The 50th play has counter 49, and 49 % 3 is 1, so b. The next would be c in an unbroken
    // cycle, but the counter is back at 0 and gives a.
    EXPECT_EQ("effect b.aac", log.calls[49]);
    EXPECT_EQ("effect a.aac", log.calls[50]);
}

TEST_F(AudioFacade, OtherIdsDrawTheirVariantFromTheSharedGeneratorOnEveryCall)
{
    loadTable({soundRow(30, "x"), soundRow(30, "y"), soundRow(42, "a"), soundRow(42, "b")});
    // The same seed is set twice: first to write down the numbers to come, then to let the facade
    // draw those very numbers.
    std::srand(1234);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(std::rand());

    std::srand(1234);
    audio->playEffect(30);
    audio->playEffect(42);  // round robin, but it still uses up one draw
    audio->playEffect(30);
    audio->playEffect(30);
    // Four plays use up draws 0 to 3, so the next number must be draws[4]. One draw more or less
    // would shift it.
    EXPECT_EQ(draws[4], std::rand()) << "every choice draws exactly one number";
    ASSERT_EQ(4u, log.calls.size());
    // With two variants, an even number picks x and an odd one y. Draw 1 is missing from the
    // checks because id 42 takes its variant from its counter instead.
    auto expectedFor = [](int r) { return std::string("effect ") + (r % 2 ? "y" : "x") + ".aac"; };
    EXPECT_EQ(expectedFor(draws[0]), log.calls[0]);
    EXPECT_EQ("effect a.aac", log.calls[1]);
    EXPECT_EQ(expectedFor(draws[2]), log.calls[2]);
    EXPECT_EQ(expectedFor(draws[3]), log.calls[3]);
}

TEST_F(AudioFacade, CallsReachTheBackEndWithTheChosenVariant)
{
    loadTable({soundRow(1, "music"), soundRow(63, "button"), soundRow(43, "v1"), soundRow(43, "v2")});
    // The back end's first handle, 100, comes back unchanged through the facade.
    EXPECT_EQ(100u, audio->playEffect(63, true, 0.0f, 1.5f));
    audio->playMusic(1);
    audio->stopMusic(1);
    audio->stopAllMusic();
    audio->onSceneChange();
    // Stopping chooses its variant like playing: after v1 was played, the stop goes to v2.
    audio->playEffect(43);
    audio->stopEffect(43);
    EXPECT_EQ((std::vector<std::string>{"effect button.aac loop pitch", "music music.aac", "stopmusic music.aac",
                                        "stopall", "scene", "effect v1.aac", "stop v2.aac"}),
              log.calls);
}

TEST_F(AudioFacade, SwitchesSetTheVolumesAndPassThemOn)
{
    // No setter has run yet, so these values come from building the facade in SetUp.
    EXPECT_FLOAT_EQ(1.0f, log.lastEffectVolume);
    EXPECT_FLOAT_EQ(1.0f, log.lastMusicVolume);

    // Building a second facade applies its own switches at once and overwrites the effect volume
    // in the shared log.
    std::unique_ptr<AudioManager> quiet = makeFacade(false, true);
    EXPECT_FALSE(quiet->isSoundOn());
    EXPECT_TRUE(quiet->isMusicOn());
    EXPECT_FLOAT_EQ(0.0f, log.lastEffectVolume);
    EXPECT_FLOAT_EQ(1.0f, log.lastMusicVolume);

    quiet->setMusicOn(false);
    EXPECT_FALSE(quiet->isMusicOn());
    EXPECT_FLOAT_EQ(0.0f, log.lastMusicVolume);
    quiet->setSoundOn(true);
    EXPECT_TRUE(quiet->isSoundOn());
    EXPECT_FLOAT_EQ(1.0f, log.lastEffectVolume);
}

// Each row holds a kind, the sound for sex 1 and the sound for sex 2. They differ for kinds 1, 2
// and 5. Kinds 0 and 99 are outside the table and fall back to sound 4, and sex 0 is treated like
// 2.
TEST(SoundIdForPieceKind, FollowsTheTableAndTheDetectivesSex)
{
    struct Case { int kind; int man; int woman; };
    const Case cases[] = {{1, 2, 48},  {2, 3, 49},  {3, 4, 4},   {4, 5, 5},   {5, 6, 50},  {6, 7, 7},
                          {7, 8, 8},   {8, 9, 9},   {9, 10, 10}, {10, 11, 11}, {11, 12, 12}, {12, 13, 13},
                          {13, 14, 14}, {14, 4, 4}, {15, 15, 15}, {16, 16, 16}, {17, 47, 47}, {18, 12, 12},
                          {19, 13, 13}, {20, 12, 12}, {21, 12, 12}, {0, 4, 4},  {99, 4, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.man, soundIdForPieceKind(c.kind, 1)) << "kind " << c.kind;
        EXPECT_EQ(c.woman, soundIdForPieceKind(c.kind, 2)) << "kind " << c.kind;
        EXPECT_EQ(c.woman, soundIdForPieceKind(c.kind, 0)) << "kind " << c.kind;
    }
}

TEST(SoundIdForPieceKind, ReadsTheSexOfTheCurrentProfile)
{
    PlayerProfile man("m");
    man.setInt(ProfileValueSexID, 1);
    // The provider refers to a local profile and is therefore removed again below, before that
    // profile goes away. The profile is asked on each call, so changing the sex takes effect at
    // once: kind 1 goes from sound 2 to 48.
    setCurrentProfileProvider([&man] { return &man; });
    EXPECT_EQ(2, soundIdForPieceKind(1));
    man.setInt(ProfileValueSexID, 2);
    EXPECT_EQ(48, soundIdForPieceKind(1));
    setCurrentProfileProvider(nullptr);
    EXPECT_EQ(49, soundIdForPieceKind(2)) << "without a profile the detective is taken as a woman";
}

TEST_F(AudioFacade, TheSoundTraceSeesEveryCallThatReachesTheBackEnd)
{
    loadTable({soundRow(1, "music"), soundRow(63, "button")});
    std::vector<std::string> traced;
    // The trace gets the id as well as the file, which the back end's own log does not show.
    audio->setSoundTrace([&traced](const char* action, int id, const std::string& file) {
        traced.push_back(std::string(action) + " " + std::to_string(id) + " " + file);
    });
    audio->playEffect(63);
    audio->playEffect(64);  // no definition: nothing reaches the back end, nothing is traced
    audio->playMusic(1);
    audio->stopMusic(1);
    audio->stopEffect(63);
    // With the trace removed, the last play still works but adds no entry, so four remain.
    audio->setSoundTrace(nullptr);
    audio->playEffect(63);
    EXPECT_EQ((std::vector<std::string>{"effect 63 button.aac", "music 1 music.aac", "stopmusic 1 music.aac",
                                        "stop 63 button.aac"}),
              traced);
}
