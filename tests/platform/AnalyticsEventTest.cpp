#include "engine/render/CCFileUtils.h"
#include "game/foundation/GameTrace.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

std::vector<SentAnalyticsRecord> sent;
std::vector<std::string> traced;

void keep(const SentAnalyticsRecord& record)
{
    sent.push_back(record);
}

void trace(const std::string& line)
{
    traced.push_back(line);
}

using Params = std::vector<std::pair<std::string, std::string>>;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::CCFileUtils::setDocumentsRoot(dir.path());
        sent.clear();
        traced.clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::setAnalyticsObserver(keep);
        installGameTrace(trace);
    }
    void TearDown() override
    {
        installGameTrace(nullptr);
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        engine::CCFileUtils::purge();
    }
    det::test::TempDir dir;
};

} // namespace

TEST_F(AnalyticsTest, BuildersFillTheKeysOfTheirType)
{
    struct Case {
        AnalyticsEvent* record;
        const char* name;
        Params parameters;
    };
    const Case cases[] = {
        {AnalyticsEvent::makeBuyExtraMovesPuzzles(new AnalyticsEvent, 5, 6, 3), "Buy extra moves puzzles",
         {{"Case ID", "6"}, {"User level", "3"}, {"Candies spent", "5"}}},
        {AnalyticsEvent::makeBuyExtraMovesRooms(new AnalyticsEvent, 4, 2, 7), "Buy extra moves rooms",
         {{"Major Case number", "2"}, {"User level", "7"}, {"Candies spent", "4"}}},
        {AnalyticsEvent::makeBuyTool(new AnalyticsEvent, "Magnifier", 100, 0, 2), "Buy tool",
         {{"Tool name", "Magnifier"}, {"User level", "2"}, {"Candies spent", "0"}, {"Cash spent", "100"}}},
        {AnalyticsEvent::makeDistanceTraced(new AnalyticsEvent, 5000000000ULL), "Distance traced with finger",
         {{"Distance", "5000000000"}}},
        {AnalyticsEvent::makeBonusCoins(new AnalyticsEvent, 6, 40, 1), "Money from bonus coins",
         {{"Case ID", "6"}, {"Money amount", "40"}, {"User level", "1"}}},
        {AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, -1, "candy truck", 4), "Get bonus candy",
         {{"Case ID", "-1"}, {"Bonus source", "candy truck"}, {"User level", "4"}}},
        {AnalyticsEvent::makeBonusCluesFix(new AnalyticsEvent), "Bonus Clues Fix", {}},
    };
    IOSWrapper::beginAnalyticsSession();
    for (const Case& c : cases)
        IOSWrapper::logAnalyticsEvent(c.record);
    ASSERT_EQ(sent.size(), std::size(cases));
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].name, cases[i].name);
        EXPECT_EQ(sent[i].parameters, cases[i].parameters) << cases[i].name;
    }
    EXPECT_EQ(traced[0], "analytics Buy extra moves puzzles Case ID=6, User level=3, Candies spent=5");
    EXPECT_EQ(traced[6], "analytics Bonus Clues Fix");
}

TEST_F(AnalyticsTest, UnknownTypesAndMissingPayloadsSendNothingOrNoParameters)
{
    IOSWrapper::beginAnalyticsSession();
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(41));
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(-1));
    EXPECT_TRUE(sent.empty());
    // A record of a type with keys but no payload goes out without parameters.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(kAnalyticsBonusCandy));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].parameters.empty());
}

TEST_F(AnalyticsTest, RecordsWaitForTheSessionAndGoToTheDataFolder)
{
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, 6, "city \"old\"", 1));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/analytics.jsonl"));
    IOSWrapper::beginAnalyticsSession();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(det::test::readFile(dir.path() + "/analytics.jsonl"),
              "{\"name\":\"Get bonus candy\",\"type\":24,\"parameters\":{\"Case ID\":\"6\",\"Bonus source\":"
              "\"city \\\"old\\\"\",\"User level\":\"1\"}}\n");
}

TEST_F(AnalyticsTest, CrashLogLinesAreAppended)
{
    IOSWrapper::CrashlyticsLog("first");
    IOSWrapper::CrashlyticsLog("second");
    EXPECT_EQ(det::test::readFile(dir.path() + "/crashlog.txt"), "first\nsecond\n");
}
