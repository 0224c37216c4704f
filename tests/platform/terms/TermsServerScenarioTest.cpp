// The terms module, its dialog and the country lookup together against a local HTTPS server, as the game's
// client uses them: the dialog waits behind the loading overlay and takes the country's wording, a failed
// lookup offers retry, and a retry against a healthy server ends the wait.
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"
#include "host/dispatch/MainQueue.h"
#include "host/net/HttpsClient.h"
#include "host/settings/PlatformSettings.h"
#include "platform/terms/AgeVerificationViewController.h"
#include "platform/terms/DataStore.h"
#include "platform/terms/Terms.h"
#include "platform/terms/TermsSettings.h"
#include "support/DirectorFixture.h"
#include "support/LocalHttpsServer.h"
#include "support/TestFiles.h"

#include <chrono>
#include <cstdlib>

using namespace terms;
using Overlay = AgeVerificationViewController::Overlay;

namespace {

// Shows the dialog when it is due, as the game's delegate does.
class ShowingClient : public TermsDelegate {
public:
    // The dialog is opened from within the callback. terms is null until start() has set it for
    // the first time, and a call before that is only recorded.
    void ageVerificationPendingDialogDisplay() override
    {
        heard.push_back("dialog");
        if (terms)
            terms->showUIUsingViewController();
    }
    void ageVerificationCriteriaMet() override { heard.push_back("met"); }
    void ageVerificationCriteriaNotMet() override { heard.push_back("not met"); }
    bool implementsCountryRequiresImpressum() const override { return true; }
    void countryRequiresImpressum() override { heard.push_back("impressum"); }
    // Not owned; the fixture's unique_ptr holds the object.
    Terms* terms = nullptr;
    std::vector<std::string> heard;
};

// One drawing context serves the whole suite, while folders, server, settings and client are new
// for each test. Everything runs on the test's thread: lookups and queued callbacks advance only
// when a test polls or drains.
class TermsServerScenarioTest : public det::test::HeadlessDirectorTest {
protected:
    static void SetUpTestSuite() { openContext(1024, 768); }
    static void TearDownTestSuite() { closeContext(); }
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        stage();
        // Copied into a string, because the pointer from getenv may no longer hold once start()
        // changes the variable.
        savedLang = std::getenv("LANG") ? std::optional<std::string>(std::getenv("LANG")) : std::nullopt;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so with either one set the language
        // given to start() might have no effect.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        savedRoot = engine::CCFileUtils::bundleRoot();
        engine::CCFileUtils::setBundleRoot(resources.path());
        engine::CCFileUtils::setDocumentsRoot(documents.path());
        // The EU and ROW texts differ only in the accept button, so its title tells which wording
        // the dialog is using.
        resources.write("ipad/AgeVerification.bundle/en.strings",
                        "\"pellmarrow_acceptButton EU\" = \"ACCEPT (EU)\";\n"
                        "\"pellmarrow_acceptButton ROW\" = \"ACCEPT\";\n"
                        "\"pellmarrow_iAcceptLabel EU\" = \"I accept the User Agreement.\";\n"
                        "\"pellmarrow_iAcceptLabel ROW\" = \"I accept the User Agreement.\";\n"
                        "\"pellmarrow_inlineLink_userAgreement\" = \"User Agreement\";\n");
        // The override bundle names the agreement's page.
        resources.write("ipad/AgeVerificationOverride.bundle/en.strings",
                        "\"pellmarrow_UserAgreementUrl\" = \"https://legal.example.invalid/override\";\n");
        host::settings::PlatformSettings::install(settings);
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // gone.
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        settings->set(setting::kGeoIpHost, server.host());
        settings->set(setting::kGeoIpAccountId, "123456");
        settings->set(setting::kGeoIpLicenceKey, "AbCdEfGhIjKl");
        settings->set(setting::kCaFile, det::test::testCertificateFolder() + "/ca.pem");
        settings->set(setting::kConnectTimeoutMs, "3000");
        settings->set(setting::kTotalTimeoutMs, "3000");
    }
    // The order matters. The terms object goes first, while its delegate and settings still exist;
    // then its queued writes finish in the temporary folder, and callbacks still waiting are
    // thrown away so that none runs in the next test. Only then are the log, settings and folders
    // put back.
    void TearDown() override
    {
        terms.reset();
        DataStore::waitForAllWrites();
        host::dispatch::discardMain();
        engine::setLogSink({});
        host::settings::PlatformSettings::install(nullptr);
        engine::CCFileUtils::setDocumentsRoot("");
        engine::CCFileUtils::setBundleRoot(savedRoot);
        if (savedLang)
            setenv("LANG", savedLang->c_str(), 1);
        else
            unsetenv("LANG");
        HeadlessDirectorTest::TearDown();
    }
    // LANG has to be set before the object is created, since the region behind a failed lookup
    // comes from it: "fr_FR.UTF-8" gives France, "C" gives none.
    Terms& start(const char* lang)
    {
        setenv("LANG", lang, 1);
        terms = Terms::initWithDelegate(&client, false, TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT, nullptr,
                                        false);
        client.terms = terms.get();
        return *terms;
    }
    // Each pass lets the network move on and then runs the callbacks that this queued. The
    // condition is asked once more at the end, so one met in the last pass still counts, and the
    // steady clock keeps changes of the system time out of the limit.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            host::net::HttpsClient::pollWaiting(20);
            host::dispatch::drainMain();
        }
        return done();
    }
    std::string logText() const
    {
        std::string all;
        for (const std::string& line : log)
            all += line + "\n";
        return all;
    }

    det::test::TempDir resources, documents;
    det::test::LocalHttpsServer server;
    std::shared_ptr<host::settings::MemorySettings> settings = std::make_shared<host::settings::MemorySettings>();
    std::vector<std::string> log;
    std::optional<std::string> savedLang;
    std::string savedRoot;
    ShowingClient client;
    // Declared last and so destroyed first, ahead of the client it reports to.
    std::unique_ptr<Terms> terms;
};

TEST_F(TermsServerScenarioTest, ARefusedLoginInFranceGivesTheFrenchRulesAndTheEuWording)
{
    ASSERT_TRUE(server.running());
    server.script(401, R"({"code":"AUTHORIZATION_INVALID"})");
    Terms& t = start("fr_FR.UTF-8");
    // The request to show the dialog is queued for the main queue, so no dialog exists before this
    // drain.
    host::dispatch::drainMain();
    ASSERT_NE(t.dialog(), nullptr) << logText();
    EXPECT_EQ(t.dialog()->overlay(), Overlay::Loading);
    // Asked again while shown: still the one dialog.
    AgeVerificationViewController* shown = t.dialog();
    t.showUIUsingViewController();
    EXPECT_EQ(t.dialog(), shown);
    EXPECT_EQ(director->getNotificationNode()->childCount(), 1u);
    // No country is known yet, so the dialog starts with the ROW wording.
    EXPECT_EQ(t.dialog()->acceptTitle(), "ACCEPT");
    // The server refuses the login, so the country can only come from the locale. The age of 16 is
    // likewise not in the answer; it comes from the rules kept for France.
    ASSERT_TRUE(runUntil([&] { return t.sharedData().lastTermsConfig.has_value(); })) << logText();
    EXPECT_EQ(t.sharedData().countryCode, "FR");
    EXPECT_EQ(t.sharedData().lastTermsConfig->ageRequired, std::optional<int64_t>(16));
    EXPECT_EQ(t.dialog()->overlay(), Overlay::None);
    EXPECT_EQ(t.dialog()->acceptTitle(), "ACCEPT (EU)");
    EXPECT_EQ(t.urlForUserAgreement(), "https://legal.example.invalid/override");

    t.dialog()->accept();
    // Accepting closes the dialog and reports "met" through the main queue, so both are checked
    // after this drain.
    host::dispatch::drainMain();
    EXPECT_EQ(t.dialog(), nullptr);
    EXPECT_EQ(client.heard, std::vector<std::string>({"dialog", "met"}));
    EXPECT_EQ(director->getNotificationNode(), nullptr) << "the modal holder goes with the dialog";
}

TEST_F(TermsServerScenarioTest, WithoutARegionAFailureOffersRetryAndAHealthyServerEndsTheWait)
{
    ASSERT_TRUE(server.running());
    server.script(500, "oops");
    // "C" carries no region, so the failed lookup has no country to fall back on and the dialog
    // offers retry.
    Terms& t = start("C");
    host::dispatch::drainMain();
    ASSERT_NE(t.dialog(), nullptr);
    ASSERT_TRUE(runUntil([&] { return t.downloadHasFailed(); })) << logText();
    EXPECT_EQ(t.dialog()->overlay(), Overlay::Failure);

    server.script(200, R"({"country":{"iso_code":"DE"}})");
    t.userRequestedRetryDownload();
    // The overlay changes within the retry call itself, before any answer has arrived.
    EXPECT_EQ(t.dialog()->overlay(), Overlay::Loading);
    ASSERT_TRUE(runUntil([&] { return t.sharedData().lastTermsConfig.has_value(); })) << logText();
    EXPECT_EQ(t.dialog()->overlay(), Overlay::None);
    EXPECT_EQ(t.sharedData().countryCode, "DE");
    host::dispatch::drainMain();
    // The retry keeps the dialog that is open, so "dialog" is heard once. Germany adds
    // "impressum", and nothing was accepted, so there is no "met".
    EXPECT_EQ(client.heard, std::vector<std::string>({"dialog", "impressum"}));

    // A new object (the next menu opening) mid-lookup: the old one's answer never reaches anybody.
    DataStore::waitForAllWrites();
    // Without its file the next object starts with no stored country and has to look it up. The
    // writes are awaited first, as a late one would put the file back.
    std::remove((documents.path() + "/Terms_DataStore").c_str());
    server.script(200, R"({"country":{"iso_code":"DE"}})", 0.5);
    // The new object is built before the assignment frees the old one, so for a moment both exist.
    start("C");
    host::dispatch::drainMain();
    terms.reset();
    client.heard.clear();
    // Forty passes of 20 ms are 0.8 seconds when each waits in full, which reaches past the
    // answer's delay of 0.5 seconds. The list was cleared after the object went, so any entry
    // would come from a callback that outlived it.
    for (int i = 0; i < 40; ++i) {
        host::net::HttpsClient::pollWaiting(20);
        host::dispatch::drainMain();
    }
    EXPECT_TRUE(client.heard.empty());
}

} // namespace
