// The terms-server client: its request path and headers, the installation's user id, kept answers, and
// the configuration decoded from an answer.
#include "TermsTestSupport.h"

#include "platform/terms/TermsHTTP.h"
#include "platform/terms/TermsSettings.h"
#include "support/LocalHttpsServer.h"

#include <sys/utsname.h>

using namespace terms;
using det::test::LocalHttpsServer;
using terms_test::RecordingDelegate;
using terms_test::TermsTest;

namespace {

// The helpers prepare what a client reads, the settings and the data store, so tests call them
// before they build a TermsHTTP. The client takes the store and the delegate as plain pointers, so
// both are declared ahead of it and are destroyed after it.
class TermsServerClientTest : public TermsTest {
protected:
    // ASSERT_TRUE can stand only in a function returning void, and it leaves just this helper:
    // with no running server the settings below stay untouched.
    void useServer(const LocalHttpsServer& server)
    {
        ASSERT_TRUE(server.running());
        setting(setting::kTermsHost, server.host());
        // The test server's certificate is checked against this authority, so the requests run
        // over real TLS.
        setting(setting::kCaFile, det::test::testCertificateFolder() + "/ca.pem");
        setting(setting::kTotalTimeoutMs, "3000");
    }

    // The country goes in through the store's own setter and not through state.countryCode,
    // because the store keeps it as an entry apart from the saved record. The request path takes
    // its country from that entry.
    void storeState(DataStore& store, std::optional<std::string> country, int64_t version, int64_t age)
    {
        TermsSharedData state;
        state.versionUserAccepted = version;
        state.ageOfUserOnAccept = age;
        state.saveStoredConfig(store);
        store.setCountryCode(country);
    }
};

// The expected path is built with the running system's name, so it holds on each platform the
// tests run on; on Linux the part reads "Linux".
std::string systemName()
{
    struct utsname names {};
    uname(&names);
    return names.sysname;
}

} // namespace

// Country "DE", accepted version 3 and age 15 come from the store, while "true" and "ageGated"
// follow from the client's arguments true and 2. Each value sits at a fixed place in the path, so
// swapping two of them changes the request's meaning.
TEST_F(TermsServerClientTest, TheRequestPathCarriesTheUsersSituation)
{
    setting(setting::kTermsHost, "terms.example.invalid");
    DataStore store{std::string(kTermsStoreId)};
    storeState(store, std::string("DE"), 3, 15);
    RecordingDelegate delegate;
    TermsHTTP client(&delegate, &store, true, 2);
    EXPECT_EQ(client.termsBaseURLString(), "https://terms.example.invalid");
    EXPECT_EQ(client.latestTermsPath(),
              "/getLatest/DE/3/terms-1.2-1%2Ctermsapi-1.4/detective/" + systemName() + "/true/15/ageGated");
    // The plain text has a comma, which the path carries as %2C. The header sends the same text
    // unescaped.
    EXPECT_EQ(termsSdkText(), "terms-1.2-1,termsapi-1.4");
    EXPECT_EQ(complianceLevelWireText(4), "fullyCompliantAdultContent");
    // Level 4 has a wire text and 5 has none, so the call ends the process. EXPECT_DEATH runs it
    // in a child process, and this test goes on.
    EXPECT_DEATH(complianceLevelWireText(5), "Dodgy compliance level");
}

TEST_F(TermsServerClientTest, TheUserIdIsMadeOnceAndKept)
{
    std::string first;
    {
        DataStore store{std::string(kTermsStoreId)};
        // No id exists until a factory works on the store; once userID() has returned, the same
        // text is found there.
        EXPECT_FALSE(store.text("ClientFactory_UserID"));
        TermsClientFactory factory("https://terms.example.invalid", &store);
        first = factory.userID();
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(store.text("ClientFactory_UserID"), std::optional<std::string>(first));
        // The id must be in the file before the block ends, since the second store below knows
        // nothing of the first one's memory.
        store.waitForWrites();
    }
    DataStore reopened{std::string(kTermsStoreId)};
    TermsClientFactory again("https://terms.example.invalid", &reopened);
    EXPECT_EQ(again.userID(), first);
    // Two generated ids differ, so the match above can only come from the stored id and not from a
    // generator that repeats itself.
    EXPECT_NE(ClientFactory::generateUniqueString(), ClientFactory::generateUniqueString());
    EXPECT_DEATH(TermsClientFactory("h", &reopened), "Base URL not properly set in ClientFactory init");
    EXPECT_DEATH(TermsClientFactory("https://x", nullptr), "Expecting a datastore in ClientFactory init");
    ClientFactory* base = nullptr;
    // The client is made through a hook that the base class answers by ending the process, so only
    // a derived factory can make one. The block runs in the child process, and base stays null in
    // this one.
    EXPECT_DEATH(
        {
            ClientFactory plain("https://terms.example.invalid", &reopened);
            base = &plain;
            base->rkClientForBaseURLString("https://terms.example.invalid");
        },
        "Calling setCommonAttributesForClient in base class");
}

TEST_F(TermsServerClientTest, AOneLetterCountryIsUnknownAndSendsNoCountryHeader)
{
    LocalHttpsServer server;
    useServer(server);
    // One scripted answer serves both rounds. It names a country other than the stored ones, so
    // the check on the store can tell the answer's value from the one put there first.
    server.script(200, R"({"countryCode":"FR","version":2,"ageRequired":16,"euDialogText":true})");
    // Each round has a store of its own, so nothing the first answer leaves behind, such as "FR",
    // carries into the second.
    for (const char* stored : {"D", "DE"}) {
        DataStore store{std::optional<std::string>(std::string("Store_") + stored)};
        storeState(store, std::string(stored), 0, 0);
        RecordingDelegate delegate;
        TermsHTTP client(&delegate, &store, false, 4);
        client.downloadLatestTerms();
        ASSERT_TRUE(runUntil([&] { return delegate.heard(); }));
        // The loop above ends on a failure as well as on an update, so the count is checked before
        // the first update is read.
        ASSERT_EQ(delegate.updates.size(), 1u);
        EXPECT_EQ(delegate.updates[0].ageRequired, std::optional<int64_t>(16));
        EXPECT_TRUE(delegate.updates[0].euDialogText);
        EXPECT_FALSE(delegate.updates[0].displayImpressum) << "not read from the answer";
        // The answer's country is kept in the store.
        EXPECT_EQ(store.countryCode(), std::optional<std::string>("FR"));
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test. The stored "D" becomes "unknown" in the path, while its header is left out altogether.
    EXPECT_EQ(requests[0].path.rfind("/getLatest/unknown/0/", 0), 0u) << requests[0].path;
    EXPECT_EQ(requests[0].headers.count("x-quorvin-countrycode"), 0u);
    EXPECT_EQ(requests[1].path.rfind("/getLatest/DE/0/", 0), 0u) << requests[1].path;
    EXPECT_EQ(requests[1].headers.at("x-quorvin-countrycode"), "DE");
    for (const auto& request : requests) {
        EXPECT_EQ(request.headers.at("x-quorvin-sdk"), "terms-1.2-1,termsapi-1.4");
        EXPECT_EQ(request.headers.at("x-quorvin-userid").size(), 36u);
        EXPECT_EQ(request.headers.at("x-quorvin-uname"), ClientFactory::unameForDevice());
    }
}

TEST_F(TermsServerClientTest, AnAnswerUnderFourteenDaysOldIsUsedWithoutAsking)
{
    LocalHttpsServer server;
    useServer(server);
    // The answer has to say "KR" too: its country is written back to the store, and a different
    // one would change the path of the second round.
    server.script(200, R"({"countryCode":"KR","ageRequired":18})");
    DataStore store{std::string(kTermsStoreId)};
    storeState(store, std::string("KR"), 0, 0); // the same address every time
    // Round 0 asks the server and keeps the answer. Round 1 builds a new client on the same store
    // and gets that answer again, then clears it for the last part.
    for (int round = 0; round < 2; ++round) {
        RecordingDelegate delegate;
        TermsHTTP client(&delegate, &store, false, 4);
        client.downloadLatestTerms();
        // A kept answer could be handed over at once, yet it too arrives later, so a caller never
        // has to cope with a delegate call from within downloadLatestTerms().
        EXPECT_FALSE(delegate.heard()) << "never inside the call";
        ASSERT_TRUE(runUntil([&] { return delegate.heard(); }));
        ASSERT_EQ(delegate.updates.size(), 1u);
        EXPECT_EQ(delegate.updates[0].ageRequired, std::optional<int64_t>(18));
        if (round == 1)
            client.clearData();
    }
    // Two rounds heard an answer but only one request went out.
    EXPECT_EQ(server.requests().size(), 1u);
    // Once the kept answers are cleared the server is asked again; when it fails, the delegate hears so.
    server.script(500, "{}");
    RecordingDelegate delegate;
    TermsHTTP client(&delegate, &store, false, 4);
    client.downloadLatestTerms();
    ASSERT_TRUE(runUntil([&] { return delegate.heard(); }));
    EXPECT_EQ(delegate.failures, 1);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(TermsServerClientTest, AnswersAreTypeChecked)
{
    const auto full = termsServerDataFromJson(
        R"({"termsOfService":"https://t.example.invalid","eula":"e","privacyPolicy":"p","countryCode":"cn",)"
        R"("version":5,"ageRequired":16,"ageFailureWaitTime":30.5,"chinaAdvisoryDisplaySeconds":3,)"
        R"("requiresReaccept":true,"requiresTermsAccept":false,"realNameSensitive":false,)"
        R"("shouldDisplayChinaAdvisory":true,"euDialogText":false,"displayImpressum":true})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->termsOfService, std::optional<std::string>("https://t.example.invalid"));
    // Country codes are brought to capitals: "cn" is read as "CN".
    EXPECT_EQ(full->countryCode, std::optional<std::string>("CN"));
    EXPECT_EQ(full->version, std::optional<int64_t>(5));
    EXPECT_EQ(full->ageFailureWaitTime, std::optional<double>(30.5));
    // A whole number is accepted where a fraction is allowed, so 3 reads as 3.0.
    EXPECT_EQ(full->chinaAdvisoryDisplaySeconds, std::optional<double>(3));
    EXPECT_EQ(full->shouldDisplayChinaAdvisory, std::optional<bool>(true));
    EXPECT_TRUE(full->requiresReaccept);
    EXPECT_FALSE(full->requiresTermsAccept);
    EXPECT_FALSE(full->realNameSensitive);
    // The answer says true here, but the decoder leaves the field at false.
    EXPECT_FALSE(full->displayImpressum);
    // An empty object is a valid answer: the country becomes "unknown" and the required age 13.
    const auto defaults = termsServerDataFromJson("{}");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->countryCode, std::optional<std::string>("unknown"));
    EXPECT_EQ(defaults->ageRequired, std::optional<int64_t>(13));
    int seed = 0;
    // One field of the wrong type refuses the whole answer, unlike the archives, where only that
    // field is lost. "[]" and "\"x\"" are valid JSON but not objects, and 1e300 is a number far
    // beyond the range of int64_t.
    for (const char* bad : {"", "[]", "\"x\"", R"({"version":"5"})", R"({"countryCode":7})",
                            R"({"requiresReaccept":"yes"})", R"({"ageRequired":1e300})"}) {
        EXPECT_FALSE(termsServerDataFromJson(bad)) << bad;
        det::test::writeFuzzSeed("fuzz_terms_answer", "bad_" + std::to_string(seed++), bad);
    }
    det::test::writeFuzzSeed("fuzz_terms_answer", "full", R"({"countryCode":"cn","version":5,"ageRequired":16})");
}

TEST_F(TermsServerClientTest, ABadTermsHostIsRefusedWithoutNetwork)
{
    for (const char* host : {"", "terms.example.invalid/evil", "a@terms.example.invalid", "terms%2Eexample.invalid?x",
                             "terms example"}) {
        setting(setting::kTermsHost, host);
        DataStore store{std::nullopt};
        RecordingDelegate delegate;
        TermsHTTP client(&delegate, &store, false, 4);
        EXPECT_EQ(client.termsBaseURLString(), std::string("https://") + (std::string(host).find_first_of("/@? ") ==
                                                                                   std::string::npos
                                                                               ? host
                                                                               : ""));
        // The refusal reaches the delegate as one failure, the same way a failed request does.
        client.downloadLatestTerms();
        ASSERT_TRUE(runUntil([&] { return delegate.heard(); })) << host;
        EXPECT_EQ(delegate.failures, 1) << host;
    }
    // An additional header that would break the header block is refused.
    setting(setting::kTermsHost, "terms.example.invalid");
    DataStore store{std::nullopt};
    RecordingDelegate delegate;
    // The line break in the value would end its header and start a second one named "Injected".
    // Only that header is dropped; the one beside it is kept.
    TermsHTTP client(&delegate, &store, false, 4, {{"x-extra", "a\r\nInjected: yes"}, {"x-fine", "ok"}});
    bool injected = false, fine = false;
    for (const auto& header : client.objectManagerClient().headers) {
        injected = injected || header.first == "x-extra";
        fine = fine || header.first == "x-fine";
    }
    EXPECT_FALSE(injected);
    EXPECT_TRUE(fine);
}
