/*
 * Follows analytics records from the builder that fills them to what the service receives. A
 * static builder fills an AnalyticsEvent, IOSWrapper::logAnalyticsEvent turns it into a name and a
 * list of key and value strings, and an observer gets the result. The fixture installs two free
 * functions that collect sent records and trace lines in vectors shared by the tests. Records
 * logged before beginAnalyticsSession wait for it, so tests that expect immediate delivery start
 * the session first. The analytics and crash log files are read back from a temporary documents
 * folder.
 */
#include "engine/render/CCFileUtils.h"
#include "game/foundation/GameTrace.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Filled by keep, a free function with no access to the fixture, hence at namespace scope. It
// outlives a test, so SetUp has to clear it.
std::vector<SentAnalyticsRecord> sent;
std::vector<std::string> traced;

void keep(const SentAnalyticsRecord& record)
{
    // Stores a copy, so the record can be examined after the logging call has returned.
    sent.push_back(record);
}

void trace(const std::string& line)
{
    traced.push_back(line);
}

using Params = std::vector<std::pair<std::string, std::string>>;

// A record as a builder made it, and what the service must receive for it.
struct Case {
    // Handed to logAnalyticsEvent once and not touched again by the tests.
    AnalyticsEvent* record;
    const char* name;
    // Compared as a vector, so the order of the keys matters as well as their values.
    Params parameters;
};

// Needs a started session and an empty sent list, because record i is matched with cases[i] from
// index 0. Everything is logged before anything is compared.
void expectSent(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        IOSWrapper::logAnalyticsEvent(cases[i].record);
    // A dropped or doubled record would misalign the pairs, so the comparison stops here. The
    // assertion returns from this helper only, not from the calling test.
    ASSERT_EQ(sent.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(sent[i].name, cases[i].name);
        EXPECT_EQ(sent[i].parameters, cases[i].parameters) << cases[i].name;
    }
}

// Session state, observer and trace are process-wide, so the fixture sets them before each test
// and clears them afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends analytics.jsonl and crashlog.txt to this test's own folder, which starts without
        // them.
        engine::CCFileUtils::setDocumentsRoot(dir.path());
        sent.clear();
        traced.clear();
        // Returns to the state before a session, which the tests on waiting records start from. It
        // comes before the observer is installed, so keep sees nothing from the reset.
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
    // Members are destroyed after TearDown, so the folder still exists while the wrapper and file
    // utilities are being reset.
    det::test::TempDir dir;
};

} // namespace

// Builder arguments do not follow the order of the keys. makeBuyExtraMovesPuzzles(5, 6, 3) sends 5
// as candies spent, 6 as the case and 3 as the user level.
TEST_F(AnalyticsTest, BuildersFillTheKeysOfTheirType)
{
    // The values include edge cases: a distance of 5000000000 does not fit in 32 bits, a case ID
    // of -1 keeps its sign, a price of 0 is still sent, and the last record has no parameters at
    // all.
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
    expectSent(cases, std::size(cases));
    // Starting the session writes the first trace line, so cases[i] is found at traced[i + 1].
    EXPECT_EQ(traced[0], "analytics session begins");
    EXPECT_EQ(traced[1], "analytics Buy extra moves puzzles Case ID=6, User level=3, Candies spent=5");
    // Without parameters the line ends right after the name.
    EXPECT_EQ(traced[7], "analytics Bonus Clues Fix");
}

// Separates two outcomes: a type number with no mapping sends nothing, while a known type without
// its payload still sends its name.
TEST_F(AnalyticsTest, UnknownTypesAndMissingPayloadsSendNothingOrNoParameters)
{
    IOSWrapper::beginAnalyticsSession();
    // The session is already running, so an empty sent list means these two were dropped, not that
    // they are waiting.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(41));
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(-1));
    EXPECT_TRUE(sent.empty());
    // A record of a type with keys but no payload goes out without parameters.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(kAnalyticsBonusCandy));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].parameters.empty());
}

// A record logged too early is neither sent nor written; starting the session delivers it and
// creates the file.
TEST_F(AnalyticsTest, RecordsWaitForTheSessionAndGoToTheDataFolder)
{
    // The quotes inside the bonus source check the escaping in the JSON line.
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, 6, "city \"old\"", 1));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/analytics.jsonl"));
    IOSWrapper::beginAnalyticsSession();
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the whole file fixes the layout too: one JSON object per line, the session line
    // ahead of the waiting record, and the parameters in the order they were sent.
    EXPECT_EQ(det::test::readFile(dir.path() + "/analytics.jsonl"),
              "{\"session\":\"begin\"}\n{\"name\":\"Get bonus candy\",\"type\":24,\"parameters\":{\"Case ID\":\"6\",\"Bonus source\":"
              "\"city \\\"old\\\"\",\"User level\":\"1\"}}\n");
}

// No session is started here: crash log lines are written at once and do not wait as analytics
// records do.
TEST_F(AnalyticsTest, CrashLogLinesAreAppended)
{
    IOSWrapper::CrashlyticsLog("first");
    IOSWrapper::CrashlyticsLog("second");
    // The prefix is fixed text, number included, and stands in front of each message.
    const std::string prefix = "static void IOSWrapper::CrashlyticsLog(const char *) line 1541 $ CLS_LOG: ";
    EXPECT_EQ(det::test::readFile(dir.path() + "/crashlog.txt"), prefix + "first\n" + prefix + "second\n");
}

TEST_F(AnalyticsTest, EveryBuilderSendsItsNameAndKeys)
{
    // This builder takes a filled payload object instead of separate arguments, so the fields are
    // set one by one.
    auto* major = new FlurryMajorCaseCompletedData;
    major->attempts = 2;
    // Flags go out as words: true becomes YES, and the minor case below sends NO for false.
    major->unlockedWithCandies = true;
    major->starsEarned = 3;
    major->toolsUsed = "lens";
    major->skillsUsed = "eye";
    major->totalCashEarned = 400;
    major->candiesSpentOnMoves = 5;
    major->gameplayTime = 600;
    // Becomes part of the event name, "Major case completed 3", and is not among the parameters.
    major->majorCaseNumber = 3;
    major->userLevel = 4;
    major->toolsUsedDuringPuzzles = 1;
    // Some values change on the way. The play time 99.9 of a minor case is cut to 99, while 1.5
    // for a user level goes out as 1.500000. The 7 given to makeDeliverNow appears only as Mass
    // delivery YES. Several numbers move into the name, as in "Buy coins 3" or "Reach user level
    // 5".
    const Case cases[] = {
        {AnalyticsEvent::makeMajorCaseCompleted(new AnalyticsEvent, major), "Major case completed 3",
         {{"Number of Attempts", "2"}, {"Case was unlocked with Candies", "YES"}, {"Stars earned", "3"},
          {"Tools used", "lens"}, {"Skills used", "eye"}, {"Total cash earned", "400"},
          {"Candies spent on more moves", "5"}, {"Cumulated gameplay time", "600"}, {"User level", "4"},
          {"Tools used during puzzles", "1"}}},
        {AnalyticsEvent::makeMinorCaseCompleted(new AnalyticsEvent, 12, false, "a", "b", 10, 2, 1, 99.9f),
         "Minor case completed",
         {{"Case ID", "12"}, {"Case was successfully completed", "NO"}, {"Tools used", "a"}, {"Skills used", "b"},
          {"Total cash earned", "10"}, {"Candies spent on more moves", "2"}, {"Cumulated gameplay time", "99"},
          {"Tools used during puzzles", "1"}}},
        {AnalyticsEvent::makeReachNewLevelAny(new AnalyticsEvent, 15), "Reach new level any",
         {{"Candies received", "15"}}},
        {AnalyticsEvent::makeReachUserLevel(new AnalyticsEvent, 5, 300, 20, 1.5f), "Reach user level 5",
         {{"CashBalance", "300"}, {"Candy balance", "20"}, {"Cumulated gameplay time", "1.500000"}}},
        {AnalyticsEvent::makeFreeCandies(new AnalyticsEvent, 2, 7), "Free candies",
         {{"User level", "2"}, {"Candies collected", "7"}}},
        {AnalyticsEvent::makeUnlockMajorCaseWithCandies(new AnalyticsEvent, 3, 2, 40), "Unlock Major Case with candies",
         {{"Major Case number", "2"}, {"User level", "3"}, {"Candies spent", "40"}}},
        {AnalyticsEvent::makeDeliverNow(new AnalyticsEvent, "Desk", 7, 12, 3), "Deliver now",
         {{"Item Name", "Desk"}, {"User level", "3"}, {"Candies spent", "12"}, {"Mass delivery", "YES"}}},
        {AnalyticsEvent::makeUnlockSkill(new AnalyticsEvent, "S4", 9, 6), "Unlock skill",
         {{"Skill ID", "S4"}, {"User level", "6"}, {"Candies spent", "9"}}},
        {AnalyticsEvent::makeBuyCosmetic(new AnalyticsEvent, "Hat", 50, 0, 2), "Buy cosmetic",
         {{"Item Name", "Hat"}, {"User level", "2"}, {"Candies spent", "0"}, {"Cash spent", "50"}}},
        {AnalyticsEvent::makeBuyFurniture(new AnalyticsEvent, "Lamp", 0, 8, 2), "Buy furniture",
         {{"Item Name", "Lamp"}, {"User level", "2"}, {"Candies spent", "8"}, {"Cash spent", "0"}}},
        {AnalyticsEvent::makeBuyPaint(new AnalyticsEvent, "green", 30, 1), "Buy paint",
         {{"Paint colour", "green"}, {"User level", "1"}, {"Cash spent", "30"}}},
        {AnalyticsEvent::makeSetPaint(new AnalyticsEvent, "green", 1), "Set paint",
         {{"Paint colour", "green"}, {"User level", "1"}}},
        {AnalyticsEvent::makeSetDecoration(new AnalyticsEvent, "Plant", 1), "Set decoration",
         {{"Item name", "Plant"}, {"User level", "1"}}},
        {AnalyticsEvent::makeChooseGender(new AnalyticsEvent, "woman"), "Choose gender", {{"Chosen Gender", "woman"}}},
        {AnalyticsEvent::makeBuyCoinsFirstTime(new AnalyticsEvent, "IAP_6_NAME", 2), "Buy coins any first time",
         {{"IAP name", "IAP_6_NAME"}, {"User level", "2"}}},
        {AnalyticsEvent::makeBuyCoinsAny(new AnalyticsEvent, "IAP_6_NAME", 2), "Buy coins any",
         {{"IAP name", "IAP_6_NAME"}, {"User level", "2"}}},
        {AnalyticsEvent::makeBuyCoins(new AnalyticsEvent, 3, 2), "Buy coins 3", {{"User level", "2"}}},
        {AnalyticsEvent::makeBuyIapAny(new AnalyticsEvent, "IAP_1_NAME", 4), "Buy IAP any",
         {{"IAP name", "IAP_1_NAME"}, {"User level", "4"}}},
        {AnalyticsEvent::makeBuyIapFirstTime(new AnalyticsEvent, "IAP_1_NAME", 4), "Buy IAP any first time",
         {{"IAP name", "IAP_1_NAME"}, {"User level", "4"}}},
        {AnalyticsEvent::makeBuyIapCandies(new AnalyticsEvent, 101, 4), "Buy IAP candies 101", {{"User level", "4"}}},
        {AnalyticsEvent::makeBuyIapTruck(new AnalyticsEvent, 4), "Buy IAP Truck", {{"User level", "4"}}},
        {AnalyticsEvent::makeBuyIapSubscription(new AnalyticsEvent, 4), "Buy IAP Subscription", {{"User level", "4"}}},
        {AnalyticsEvent::makeBuyIapLike(new AnalyticsEvent, 4), "Buy IAP Like on FB", {{"User level", "4"}}},
        {AnalyticsEvent::makeAchievementGained(new AnalyticsEvent, "A7", 4, 3), "Achievement gained",
         {{"Achievement ID", "A7"}, {"Candies earned", "3"}, {"User level", "4"}}},
        {AnalyticsEvent::makeCrossPromo(new AnalyticsEvent), "Tinkerloom promo", {}},
        {AnalyticsEvent::makePromoInappBought(new AnalyticsEvent, 21, 6, 4), "Promo In-App bought",
         {{"Promo InApp ID", "21"}, {"Case ID", "6"}, {"User level", "4"}}},
        {AnalyticsEvent::makeSkillsReset(new AnalyticsEvent, 7, 12, 30), "Skills reset",
         {{"User level", "7"}, {"Stars restored", "12"}, {"Candies restored", "30"}}},
        {AnalyticsEvent::makeSecretCaseUnlocked(new AnalyticsEvent, 9, 4, 2), "Secret case unlocked 9",
         {{"Number of attempts", "2"}, {"User level", "4"}}},
    };
    IOSWrapper::beginAnalyticsSession();
    expectSent(cases, std::size(cases));
    // Indexes 14 and 15 are the first-time and any coin purchases, whose names differ although the
    // type is shared. They depend on the table order, so a row added above them shifts both.
    EXPECT_EQ(sent[14].type, sent[15].type); // both coin records go out as one type
}

// The payload's class has to fit the type number. A mismatch costs the record its parameters, but
// the record itself is still sent.
TEST_F(AnalyticsTest, APayloadOfAnotherClassSendsNoParameters)
{
    IOSWrapper::beginAnalyticsSession();
    // Type 31 reads a one-int payload; a text payload must not be read as one.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(kAnalyticsBuyIapCandies, new FlurryEventData<std::string>("x")));
    // Cosmetic and furniture records send the same four keys, yet the payload is refused: what
    // counts is the class, not similar fields.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(kAnalyticsBuyFurniture, new FlurryBuyCosmeticData));
    // Types without a builder still map a one-int payload.
    IOSWrapper::logAnalyticsEvent(new AnalyticsEvent(19, new FlurryEventData<int>(8)));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[0].parameters.empty());
    EXPECT_TRUE(sent[1].parameters.empty());
    // The single int of type 19 is sent as the user level.
    EXPECT_EQ(sent[2].parameters, (Params{{"User level", "8"}}));
}

// 600 records wait but 512 are kept, so the oldest 88, numbered 0 to 87, are lost and the first
// one sent is number 88.
TEST_F(AnalyticsTest, WaitingRecordsAreCappedKeepingTheNewest)
{
    // No session has begun yet, so these records pile up. The loop index doubles as the candy
    // count, which shows later which records survived.
    for (int i = 0; i < 600; ++i)
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeReachNewLevelAny(new AnalyticsEvent, i));
    IOSWrapper::beginAnalyticsSession();
    IOSWrapper::beginAnalyticsSession(); // a second start sends nothing again
    // Also proves that the second session start did not deliver the waiting records again, which
    // would have given 1024.
    ASSERT_EQ(sent.size(), 512u);
    EXPECT_EQ(sent.front().parameters, (Params{{"Candies received", "88"}}));
    EXPECT_EQ(sent.back().parameters, (Params{{"Candies received", "599"}}));
}
