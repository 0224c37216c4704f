// The terms module's decisions: when the dialog is due, what the client hears and when, what an acceptance
// stores, the 14-day country check, level changes between runs and the health advisory's rule.
#include "TermsTestSupport.h"

#include "platform/terms/DataStore.h"
#include "platform/terms/Terms.h"

#include <cstdio>

using namespace terms;
using terms_test::TermsTest;

namespace {

double g_now = 2000000000.0;
double testClock()
{
    return g_now;
}

class ClientDelegate : public TermsDelegate {
public:
    void ageVerificationPendingDialogDisplay() override { heard.push_back("dialog"); }
    void ageVerificationCriteriaMet() override { heard.push_back("met"); }
    void ageVerificationCriteriaNotMet() override { heard.push_back("not met"); }
    bool implementsCountryRequiresImpressum() const override { return true; }
    void countryRequiresImpressum() override { heard.push_back("impressum"); }
    std::vector<std::string> heard;
};

class TermsModuleTest : public TermsTest {
protected:
    void SetUp() override
    {
        TermsTest::SetUp();
        g_now = 2000000000.0;
        setClockForTests(&testClock);
    }
    void TearDown() override
    {
        terms.reset();
        setClockForTests(nullptr);
        TermsTest::TearDown();
    }
    // A new object over the stores of the documents folder, as a new main menu makes one.
    Terms& start(int level, const UserLocale& locale = UserLocale())
    {
        terms.reset();
        store = std::make_shared<DataStore>(std::string(kTermsStoreId));
        handler = std::make_shared<PellmarrowSharedDataHandler>();
        terms = Terms::initWithDelegate(&client, false, level, nullptr, false, std::make_shared<TermsSharedData>(),
                                        store, handler, locale);
        return *terms;
    }
    std::vector<std::string> drained()
    {
        host::dispatch::drainMain();
        std::vector<std::string> heard = client.heard;
        client.heard.clear();
        return heard;
    }
    // The terms state as the store file holds it.
    TermsSharedData stored()
    {
        DataStore::waitForAllWrites();
        DataStore reread{std::string(kTermsStoreId)};
        TermsSharedData data;
        data.loadStoredConfig(reread);
        return data;
    }

    ClientDelegate client;
    std::shared_ptr<DataStore> store;
    std::shared_ptr<PellmarrowSharedDataHandler> handler;
    std::unique_ptr<Terms> terms;
};

using Heard = std::vector<std::string>;

TEST_F(TermsModuleTest, AFirstRunAtLevelFourAsksForTheDialogAndAnAcceptanceMeetsTheCriteria)
{
    Terms& t = start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    EXPECT_EQ(t.dialogNibName(), "AgeVerificationViewController_TermsOnly");
    EXPECT_FALSE(t.sharedData().ageGateRequired);
    EXPECT_TRUE(t.sharedData().canPassUnderAge);
    EXPECT_TRUE(t.isDialogRequiredToBeDisplayed());
    EXPECT_TRUE(client.heard.empty()); // never inside the call
    EXPECT_EQ(drained(), Heard({"dialog"}));
    // Asking again within the object posts nothing more.
    t.informDelegateIfTermsDialogRequired();
    EXPECT_EQ(drained(), Heard());

    t.userAcceptedTermsForVersion(5, 0);
    EXPECT_EQ(drained(), Heard({"met"}));
    const TermsSharedData data = stored();
    EXPECT_TRUE(data.hasAcceptedOnFirstRun);
    EXPECT_EQ(data.ageOfUserOnAccept, 0);
    EXPECT_EQ(data.versionUserAccepted, 0); // no configuration yet
    EXPECT_EQ(handler->userAgeCompliance().type, AgeComplianceOver);
    handler->store().waitForWrites();
    PellmarrowSharedDataHandler reread;
    EXPECT_EQ(reread.userAgeCompliance().type, AgeComplianceOver);

    // The next main menu: no dialog, the criteria at once; a further object posts them again.
    start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    EXPECT_EQ(drained(), Heard({"met"}));
    start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    EXPECT_EQ(drained(), Heard({"met"}));
}

TEST_F(TermsModuleTest, LevelOneMeetsTheCriteriaFromTheMinimumAgeOn)
{
    for (const int age : {12, 13}) {
        SCOPED_TRACE(age);
        store.reset();
        terms.reset();
        DataStore::waitForAllWrites();
        DataStore(std::string(kTermsStoreId)).clearData();
        DataStore::waitForAllWrites();
        Terms& t = start(TERMS_COMPLIANCE_LEVEL_AGE_SENSITIVE);
        EXPECT_EQ(t.dialogNibName(), "AgeVerificationViewController");
        EXPECT_TRUE(t.sharedData().ageGateRequired);
        EXPECT_EQ(drained(), Heard({"dialog"}));
        t.userAcceptedTermsForVersion(std::nullopt, age);
        EXPECT_EQ(drained(), Heard({age >= 13 ? "met" : "not met"}));
        EXPECT_EQ(handler->userAgeCompliance().type, age >= 13 ? AgeComplianceOver : AgeComplianceUnder);
    }
}

TEST_F(TermsModuleTest, ChangingFromLevelFourToTwoAsksForTheDialogAgain)
{
    start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT).userAcceptedTermsForVersion(1, 30);
    TermsServerData config;
    terms->termsUpdatedWithData(config);
    drained();
    ASSERT_TRUE(stored().lastTermsConfig.has_value());

    Terms& t = start(TERMS_COMPLIANCE_LEVEL_AGE_GATED);
    const TermsSharedData data = stored();
    EXPECT_TRUE(data.reacceptIsPending);
    EXPECT_EQ(data.ageOfUserOnAccept, 0);
    EXPECT_FALSE(data.lastTermsConfig.has_value());
    EXPECT_EQ(data.previousTermsComplianceLevel, TERMS_COMPLIANCE_LEVEL_AGE_GATED);
    EXPECT_TRUE(t.isDialogRequiredToBeDisplayed());
    EXPECT_EQ(drained(), Heard({"dialog"}));

    // The configuration's own re-accept flag replaces the level change's: no longer due, so the criteria follow
    // the dialog notice already posted.
    t.termsUpdatedWithData(config);
    EXPECT_FALSE(t.sharedData().reacceptIsPending);
    EXPECT_FALSE(t.isDialogRequiredToBeDisplayed());
    EXPECT_EQ(drained(), Heard({"met"}));
}

TEST_F(TermsModuleTest, TheCountryIsLookedUpAgainOnlyAfterFourteenDays)
{
    setLocale("C"); // no region to stand in: a lookup ends in a failure
    start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT).userAcceptedTermsForVersion(0, 0);
    TermsServerData config;
    terms->termsUpdatedWithData(config); // checked at g_now
    drained();
    for (const double back : {1209600.0, 1209601.0}) {
        SCOPED_TRACE(back);
        g_now = *stored().dateLastCheckedDate + back;
        Terms& t = start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
        EXPECT_EQ(drained(), Heard({"met"}));
        host::dispatch::drainMain(); // the lookup, when one was queued, has answered by now
        EXPECT_EQ(t.downloadHasFailed(), back > 1209600.0);
    }
}

TEST_F(TermsModuleTest, AnObjectReplacedMidLookupHearsNothingMore)
{
    setLocale("de_DE.UTF-8");
    start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    terms.reset(); // the menu opened again before the queued lookup ran
    host::dispatch::drainMain();
    host::dispatch::drainMain();
    EXPECT_TRUE(client.heard.empty());
    EXPECT_FALSE(stored().lastTermsConfig.has_value());
}

TEST_F(TermsModuleTest, AGermanAnswerAsksForTheImpressum)
{
    setLocale("de_DE.UTF-8");
    Terms& t = start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    EXPECT_EQ(drained(), Heard({"dialog"}));
    ASSERT_TRUE(runUntil([&] { return t.sharedData().lastTermsConfig.has_value(); })) << logText();
    EXPECT_EQ(t.sharedData().countryCode, "DE");
    EXPECT_EQ(drained(), Heard({"impressum"}));
    // The client lacks the real-name callback: a log line instead.
    EXPECT_TRUE(logContains("ERROR: TermsDelegate countryIsRealNameSensitive method not implemented.")) << logText();
}

TEST_F(TermsModuleTest, TheHealthAdvisoryRule)
{
    struct Case {
        const char* locale;
        std::optional<bool> configured;
        bool due;
    } cases[] = {
        {"zh_CN.UTF-8", std::nullopt, true}, {"zh_SG.UTF-8@hans", std::nullopt, true},
        {"zh_TW.UTF-8", std::nullopt, false}, {"en_US.UTF-8", std::nullopt, false},
        {"zh_CN.UTF-8", false, false}, {"en_US.UTF-8", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each case on a fresh store: a configuration stored by the last one would decide instead.
        terms.reset();
        DataStore::waitForAllWrites();
        std::remove((documentsPath() + "Terms_DataStore").c_str());
        Terms& t = start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT, parseLocaleName(c.locale));
        EXPECT_EQ(t.healthAdvisoryDisplayTimeInSeconds(), 1);
        if (c.configured) {
            TermsServerData config;
            config.shouldDisplayChinaAdvisory = c.configured;
            config.chinaAdvisoryDisplaySeconds = 3;
            t.termsUpdatedWithData(config);
            EXPECT_EQ(t.healthAdvisoryDisplayTimeInSeconds(), 3);
        }
        EXPECT_EQ(t.isGAPPAdvisoryRequired(), c.due);
        drained();
    }
    // The game's client lacks the advisory callback: a due advisory is only logged.
    TermsServerData config;
    config.shouldDisplayChinaAdvisory = true;
    terms->termsUpdatedWithData(config);
    EXPECT_TRUE(logContains("WARNING: TermsDelegate gappAdvisoryPendingDialogDisplay method not implemented."));
}

TEST_F(TermsModuleTest, ASeededStoreCountsAsAcceptedAndChecked)
{
    Terms::seedAcceptedStore(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    Terms& t = start(TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT);
    EXPECT_FALSE(t.isDialogRequiredToBeDisplayed());
    EXPECT_EQ(drained(), Heard({"met"}));
    EXPECT_FALSE(t.downloadHasFailed());
    EXPECT_EQ(handler->userAgeCompliance().type, AgeComplianceOver);
}

} // namespace
