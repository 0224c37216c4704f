// Reading suspects' definition files: features and the answer catalogue, pruning, layers read once, the culprit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCLog.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/minigames/suspects/SuspectDefinitions.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "tests/game/DemoContent.h"
#include "tests/support/TestFiles.h"

namespace {

// The demo characters, with their definition files replaced by the test's own.
class SuspectDefinitionsTest : public ::testing::Test {
protected:
    // The demo definitions have to be loaded first, because suspect() takes its character, and the
    // name of the file to write, from getNpcDefinitions(). The resolver then redirects the one
    // folder name to the temporary directory and hands every other name back unchanged.
    void SetUp() override
    {
        det::test::loadDemoContentDefinitions();
        // A fatal failure in SetUp keeps the test body from running, so no test indexes a
        // character that is not there; the tests go up to index 2.
        ASSERT_GE(getNpcDefinitions().size(), 4u);
        const std::string folder = files.path() + "/suspects_definitions";
        // The folder is captured by value, since the resolver is still called after SetUp has
        // returned.
        setGameResourceResolver([folder](const std::string& name) {
            return name == "suspects_definitions" ? folder : name;
        });
    }
    // These settings are global and would reach the next test. The log sink goes first: one test
    // installs a sink that refers to a vector local to its body, and that vector is gone by now.
    void TearDown() override
    {
        engine::setLogSink({});
        setGameResourceResolver(nullptr);
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
    }

    // A suspect of the n-th demo character whose file has that description and one layer per image.
    SuspectRecord* suspect(size_t n, const std::string& description, bool culprit = false,
                           const std::vector<std::string>& images = {"suspect_head_1.png"})
    {
        // The file belongs to the character, not to the record: a second call with the same n
        // overwrites the file and makes another record, while the earlier record stays as it was.
        const NpcDefinition& npc = getNpcDefinitions()[n];
        std::string xml = "<items description=\"" + description + "\">";
        for (const std::string& image : images)
            xml += "<layer image=\"" + image +
                   "\"><item x=\"3\" y=\"-40\" rotation=\"5\" depth=\"2\" scaleX=\"1\" scaleY=\"0.5\" alpha=\"200.7\""
                   " anchorX=\"0.5\" anchorY=\"0\"/></layer>";
        // Two layers close each file that must not become layers of the record: one has no item,
        // the other no image name. The expected number of layers is therefore the number of images
        // passed.
        xml += "<layer image=\"no_item.png\"/><layer image=\"\"><item/></layer></items>";
        files.write("suspects_definitions/" + npc.layoutFile, xml);
        // The record gets only its id and its flag here. Features and layers stay unset until a
        // test has the definition read.
        auto record = std::make_unique<SuspectRecord>();
        record->npcId = npc.id;
        record->isCulprit = culprit;
        records.push_back(std::move(record));
        return records.back().get();
    }

    det::test::TempDir files;
    // Owns the records behind the plain pointers that suspect() returns. Each sits in its own
    // allocation, so those pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<SuspectRecord>> records;
};

// Lists the answer values a catalogue holds for one group. It uses find because operator[] would
// insert the group it asks about; a missing group and an empty one both give an empty list.
std::vector<int> values(const SuspectAnswerCatalogue& catalogue, int group)
{
    std::vector<int> out;
    auto found = catalogue.answerKeys.find(group);
    if (found != catalogue.answerKeys.end())
        for (const auto& entry : found->second) out.push_back(entry.first);
    return out;
}

} // namespace

TEST(SuspectAnswerKeys, FiftyOneKeysWithTheirOwnSpellings)
{
    ASSERT_EQ(suspectAnswerKeyTable().size(), 51u);
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureRace, 0), "Q_RACE_NONE");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureGender, 2), "Q_WOMAN");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureHairLength, 4), "Q_HAIR_NO");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureHairColour, 0), "Q_HAIR_NONE");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureHairColour, 6), "Q_HAIR_GREY");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureHat, 1), "Q_HAT_HAT");
    // The key is compared letter for letter with the table, so its spelling cannot be changed here
    // alone.
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureLowerFace, 0), "Q_FACEDONW_NONE");
    EXPECT_STREQ(suspectAnswerKey(kSuspectFeatureMiddleFace, 3), "Q_FACEMIDDLE_SCAR");
    // Never past a group's own keys, nor past the table.
    EXPECT_EQ(suspectAnswerKey(kSuspectFeatureGender, 3), nullptr);
    EXPECT_EQ(suspectAnswerKey(kSuspectFeatureMiddleFace, 4), nullptr);
    EXPECT_EQ(suspectAnswerKey(kSuspectFeatureRace, -1), nullptr);
    // Groups count from 0 and a description holds twelve numbers, so 12 is the first group number
    // past the end.
    EXPECT_EQ(suspectAnswerKey(12, 0), nullptr);
}

TEST_F(SuspectDefinitionsTest, SameGenderDropsTheGroupAndOneHatKeepsItsAnswer)
{
    // The columns carry the cases. Gender is 1 for all three, so it tells nobody apart and the
    // group goes. Height is 1, 2, 3 and stays whole. Hat is 1, 0, 0: a single answer, but not
    // everyone has it, so it stays. Upper face is 0, 0, 2 and keeps its 2 in the same way.
    const std::vector<SuspectRecord*> lineup = {
        suspect(0, "1,1,1,1,1,1,1,1,1,0,0,0"),
        suspect(1, "2,1,2,1,1,1,1,1,0,0,0,0"),
        suspect(2, " 3, 1,3,1,1,1,1,1,0,2,0,0", true),
    };
    SuspectAnswerCatalogue catalogue;
    EXPECT_EQ(readLineupDefinitions(lineup, catalogue), lineup[2]);

    EXPECT_EQ(lineup[2]->features[0], 3);  // leading blanks are skipped
    EXPECT_EQ(values(catalogue, kSuspectFeatureRace), (std::vector<int>{1, 2, 3}));  // kept, never asked
    EXPECT_TRUE(values(catalogue, kSuspectFeatureGender).empty());
    EXPECT_EQ(values(catalogue, kSuspectFeatureHeight), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(values(catalogue, kSuspectFeatureNose).empty());
    EXPECT_EQ(values(catalogue, kSuspectFeatureHat), (std::vector<int>{1}));
    // operator[] would add an empty text for a missing entry, which then fails the comparison.
    EXPECT_EQ(catalogue.answerKeys[kSuspectFeatureHat][1], "Q_HAT_HAT");
    EXPECT_EQ(values(catalogue, kSuspectFeatureUpperFace), (std::vector<int>{2}));
    EXPECT_TRUE(values(catalogue, kSuspectFeatureLowerFace).empty());  // nobody has one
    // The dropped groups keep their answered flags.
    EXPECT_EQ(catalogue.yesAnswered.count(kSuspectFeatureGender), 1u);
    // Every lower face value is 0, and 0 adds no answer, so no flag was ever made for this group,
    // unlike gender, where an answer was added and later dropped.
    EXPECT_EQ(catalogue.yesAnswered.count(kSuspectFeatureLowerFace), 0u);
}

TEST_F(SuspectDefinitionsTest, LayersAreReadOnceAndTheDescriptionAtEverySetUp)
{
    SuspectRecord* record = suspect(0, "1,2,3,0,0,0,0,0,0,0,0,0", false, {"a.png", "b.png"});
    SuspectAnswerCatalogue first;
    // The result is the record's culprit flag, not a sign of success; false here only means that
    // this suspect is not the culprit.
    EXPECT_FALSE(loadSuspectDefinition(*record, first));
    ASSERT_EQ(record->layers.size(), 2u);  // the layer without an item and the empty one add nothing
    EXPECT_TRUE(record->layersLoaded);
    const SuspectLayer& layer = record->layers[0];
    EXPECT_EQ(layer.image, "a.png");
    EXPECT_FLOAT_EQ(layer.x, 3.0f);
    EXPECT_FLOAT_EQ(layer.y, 40.0f);  // negated by the layout reader, and only there
    EXPECT_FLOAT_EQ(layer.rotation, 5.0f);
    EXPECT_EQ(layer.depth, 2);
    EXPECT_FLOAT_EQ(layer.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(layer.anchorY, 0.0f);
    EXPECT_FLOAT_EQ(layer.alpha, 200.7f);

    // Called only for the file it writes, so the new record is ignored. The first record names the
    // same character and will find the new text.
    suspect(0, "2,1,1,0,0,0,0,0,1,0,0,0", false, {"c.png"});  // same character, file rewritten
    // A fresh catalogue, so the hat answer checked below can come only from the second reading.
    SuspectAnswerCatalogue second;
    loadSuspectDefinition(*record, second);
    EXPECT_EQ(record->features[8], 1);
    // The file now names only c.png, yet the two old layers remain because layersLoaded was
    // already set. The features did change: number 8 went from 0 to 1.
    ASSERT_EQ(record->layers.size(), 2u);
    EXPECT_EQ(record->layers[0].image, "a.png");
    EXPECT_EQ(values(second, kSuspectFeatureHat), (std::vector<int>{1}));
}

TEST_F(SuspectDefinitionsTest, TheLaterOfTwoFlaggedRowsIsTheCulprit)
{
    const std::vector<SuspectRecord*> lineup = {
        suspect(0, "1,1,1,1,1,1,1,1,0,0,0,0", true),
        suspect(1, "1,2,1,1,1,1,1,1,0,0,0,0", true),
        suspect(2, "1,1,1,1,1,1,1,1,0,0,0,0"),
    };
    SuspectAnswerCatalogue catalogue;
    // The first flagged row does not end the search: rows 0 and 1 are both flagged and row 1 is
    // returned.
    EXPECT_EQ(readLineupDefinitions(lineup, catalogue), lineup[1]);
    SuspectAnswerCatalogue none;
    EXPECT_EQ(readLineupDefinitions({lineup[2]}, none), nullptr);
}

TEST_F(SuspectDefinitionsTest, BadFilesAndValuesAreReadQuietly)
{
    std::vector<std::string> log;
    // The sink refers to the local vector above, so it must not be called after this body ends;
    // TearDown removes it.
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });

    // A value past its group's keys is read as 0 with a log line.
    SuspectRecord* wild = suspect(0, "9,3,1,1,1,1,1,1,7,0,0,4");
    SuspectAnswerCatalogue catalogue;
    // Four of the twelve numbers are too high: 9 for race, 3 for gender, 7 for hat and 4 for
    // middle face. Gender has keys 0 to 2 and middle face 0 to 3, so those two are just one past
    // the end. Each gives one log line, four in all.
    loadSuspectDefinition(*wild, catalogue);
    EXPECT_EQ(wild->features[0], 0);
    EXPECT_EQ(wild->features[1], 0);
    EXPECT_EQ(wild->features[8], 0);
    EXPECT_EQ(wild->features[11], 0);
    EXPECT_EQ(wild->features[2], 1);
    EXPECT_EQ(log.size(), 4u);
    // The gender was read as 0, which is no answer, so the group was not even created.
    EXPECT_EQ(catalogue.answerKeys.count(kSuspectFeatureGender), 0u);

    // Unreadable, without "items", or an unknown character: nothing changes, the flag is still returned.
    SuspectRecord* broken = suspect(1, "1", true);
    // Replaces the file that suspect() has just written, so the record's character has a file that
    // can be opened but has no "items" root.
    files.write("suspects_definitions/" + getNpcDefinitions()[1].layoutFile, "<other/>");
    // A value other than 0, to show that a failed reading leaves the old features alone instead of
    // clearing them.
    broken->features[3] = 2;
    SuspectAnswerCatalogue untouched;
    EXPECT_TRUE(loadSuspectDefinition(*broken, untouched));
    EXPECT_EQ(broken->features[3], 2);
    EXPECT_FALSE(broken->layersLoaded);
    EXPECT_TRUE(untouched.answerKeys.empty());

    SuspectRecord stranger;
    stranger.npcId = -12345;
    stranger.isCulprit = true;
    // The same catalogue goes through both failed readings, so the last check shows that neither
    // added anything.
    EXPECT_TRUE(loadSuspectDefinition(stranger, untouched));
    EXPECT_TRUE(stranger.layers.empty());
    EXPECT_TRUE(untouched.answerKeys.empty());
}
