// The country lookup against a local HTTPS server: the request, the country rules of each answer, and the
// device region standing in for every kind of failure.
#include "TermsTestSupport.h"

#include "platform/terms/Locale.h"
#include "platform/terms/TermsMaxmind.h"
#include "platform/terms/TermsSettings.h"
#include "support/LocalHttpsServer.h"

using namespace terms;
using det::test::LocalHttpsServer;
using terms_test::RecordingDelegate;
using terms_test::TermsTest;

namespace {

const char* const kAccount = "123456";
const char* const kLicenceKey = "AbCdEfGhIjKl";

class CountryLookupTest : public TermsTest {
protected:
    void useServer(const LocalHttpsServer& server)
    {
        ASSERT_TRUE(server.running());
        setting(setting::kGeoIpHost, server.host());
        setting(setting::kGeoIpAccountId, kAccount);
        setting(setting::kGeoIpLicenceKey, kLicenceKey);
        setting(setting::kCaFile, det::test::testCertificateFolder() + "/ca.pem");
        setting(setting::kConnectTimeoutMs, "3000");
        setting(setting::kTotalTimeoutMs, "3000");
    }

    // One lookup to its end.
    RecordingDelegate lookUp()
    {
        RecordingDelegate delegate;
        DataStore store{std::string(kTermsStoreId)};
        TermsMaxmind lookup(&delegate, &store, false, 4);
        lookup.downloadLatestTerms();
        EXPECT_FALSE(delegate.heard()) << "never inside the call that starts the lookup";
        EXPECT_TRUE(lookup.isDownloading());
        EXPECT_TRUE(runUntil([&] { return delegate.heard(); }));
        EXPECT_FALSE(lookup.isDownloading());
        return delegate;
    }
};

struct Rules {
    std::optional<std::string> code;
    int64_t age;
    bool eu;
    bool advisory;
    bool impressum;
};

void expectRules(const TermsServerData& data, const Rules& rules, const std::string& what)
{
    EXPECT_EQ(data.countryCode, rules.code) << what;
    EXPECT_EQ(data.ageRequired, std::optional<int64_t>(rules.age)) << what;
    EXPECT_EQ(data.euDialogText, rules.eu) << what;
    EXPECT_EQ(data.shouldDisplayChinaAdvisory, std::optional<bool>(rules.advisory)) << what;
    EXPECT_EQ(data.displayImpressum, rules.impressum) << what;
    EXPECT_TRUE(data.realNameSensitive) << what;
    EXPECT_TRUE(data.requiresTermsAccept) << what;
    EXPECT_FALSE(data.termsOfService) << what;
}

} // namespace

TEST_F(CountryLookupTest, SendsBasicAuthenticationFirstAndNeverLogsTheKey)
{
    LocalHttpsServer server;
    useServer(server);
    server.script(200, R"({"country":{"iso_code":"DE","confidence":99,"geoname_id":2921044,"names":{"en":"Germany"}}})");
    const RecordingDelegate delegate = lookUp();
    ASSERT_EQ(delegate.updates.size(), 1u);
    expectRules(delegate.updates[0], {"DE", 16, true, false, true}, "DE");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/geoip/v2.1/country/me");
    // base64 of "123456:AbCdEfGhIjKl", on the first and only request
    EXPECT_EQ(requests[0].headers.at("authorization"), "Basic MTIzNDU2OkFiQ2RFZkdoSWpLbA==");

    // A failing lookup logs why, but never the key.
    server.script(401, "{}");
    lookUp();
    EXPECT_TRUE(logContains("Country lookup failed")) << logText();
    EXPECT_FALSE(logContains(kLicenceKey));
    EXPECT_FALSE(logContains("MTIzNDU2OkFiQ2RFZkdoSWpLbA"));
}

TEST_F(CountryLookupTest, EachAnswerGivesItsCountrysRules)
{
    LocalHttpsServer server;
    useServer(server);
    const struct {
        const char* body;
        Rules rules;
    } cases[] = {
        {R"({"country":{"iso_code":"KR"}})", {"KR", 18, false, false, false}},
        {R"({"country":{"iso_code":"DE"}})", {"DE", 16, true, false, true}},
        {R"({"country":{"iso_code":"GB"}})", {"GB", 13, true, false, false}},
        {R"({"country":{"iso_code":"CN"}})", {"CN", 16, false, true, false}},
        {R"({"country":{"iso_code":"VT"}})", {"VT", 13, true, false, false}},
        {R"({"continent":{"code":"EU"}})", {std::nullopt, 13, false, false, false}},
        {R"({"country":{"names":{"en":"Nowhere"}}})", {std::nullopt, 13, false, false, false}},
        // Codes are upper-cased once and must be two letters.
        {R"({"country":{"iso_code":"de"}})", {"DE", 16, true, false, true}},
        {R"({"country":{"iso_code":"D"}})", {std::nullopt, 13, false, false, false}},
        {R"({"country":{"iso_code":"DEU"}})", {std::nullopt, 13, false, false, false}},
    };
    for (const auto& c : cases) {
        server.script(200, c.body);
        const RecordingDelegate delegate = lookUp();
        ASSERT_EQ(delegate.updates.size(), 1u) << c.body;
        expectRules(delegate.updates[0], c.rules, c.body);
        det::test::writeFuzzSeed("fuzz_geoip_answer", std::string("answer_") + std::to_string(&c - cases), c.body);
    }
}

TEST_F(CountryLookupTest, FailuresFallBackToTheDeviceRegion)
{
    LocalHttpsServer server;
    useServer(server);
    setting(setting::kTotalTimeoutMs, "400");
    const struct {
        const char* what;
        int status;
        const char* body;
        double delay;
        int repeat;
        std::map<std::string, std::string> headers;
    } cases[] = {
        {"refused login", 401, R"({"code":"AUTHORIZATION_INVALID"})", 0, 1, {}},
        {"server error", 500, "oops", 0, 1, {}},
        {"not JSON", 200, "<html>country</html>", 0, 1, {}},
        {"not an object", 200, R"(["DE"])", 0, 1, {}},
        {"country of the wrong type", 200, R"({"country":"DE"})", 0, 1, {}},
        {"code of the wrong type", 200, R"({"country":{"iso_code":49}})", 0, 1, {}},
        {"too long", 200, "{\"country\":{}}                                ", 0, 4096, {}},
        {"redirect", 302, "{}", 0, 1, {{"Location", "https://127.0.0.1:1/elsewhere"}}},
        {"stall", 200, R"({"country":{"iso_code":"KR"}})", 5.0, 1, {}},
    };
    for (const auto& c : cases) {
        server.script(c.status, c.body, c.delay, c.repeat, c.headers);
        setLocale("de_DE.UTF-8");
        const RecordingDelegate delegate = lookUp();
        ASSERT_EQ(delegate.updates.size(), 1u) << c.what;
        expectRules(delegate.updates[0], {"DE", 16, true, false, true}, c.what);
        det::test::writeFuzzSeed("fuzz_geoip_answer", std::string("failure_") + std::to_string(&c - cases), c.body);
    }
    // Without a region the delegate hears of the failure.
    server.script(500, "oops");
    setLocale("C");
    const RecordingDelegate delegate = lookUp();
    EXPECT_TRUE(delegate.updates.empty());
    EXPECT_EQ(delegate.failures, 1);
}

TEST_F(CountryLookupTest, CertificatesFromAnotherAuthorityOrForAnotherNameAreRefused)
{
    for (const char* certificate : {"rogue", "othername"}) {
        LocalHttpsServer server(certificate);
        useServer(server);
        server.script(200, R"({"country":{"iso_code":"KR"}})");
        setLocale("fr_FR.UTF-8");
        const RecordingDelegate delegate = lookUp();
        ASSERT_EQ(delegate.updates.size(), 1u) << certificate;
        expectRules(delegate.updates[0], {"FR", 16, true, false, false}, certificate);
        EXPECT_TRUE(server.requests().empty()) << certificate << ": the credentials never left";
    }
}

TEST_F(CountryLookupTest, NoSettingsOrABadHostMeansNoNetwork)
{
    LocalHttpsServer server;
    useServer(server);
    const std::string port = std::to_string(server.port());
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {setting::kGeoIpHost, ""},
        {setting::kGeoIpAccountId, ""},
        {setting::kGeoIpLicenceKey, ""},
        {setting::kGeoIpHost, "127.0.0.1:" + port + "/x"},
        {setting::kGeoIpHost, "user@127.0.0.1:" + port},
        {setting::kGeoIpHost, "127.0.0.1:" + port + "?a"},
        {setting::kGeoIpHost, "127.0.0.1 :" + port},
    };
    for (const auto& c : cases) {
        useServer(server);
        setting(c.key, c.value);
        setLocale("C");
        const RecordingDelegate delegate = lookUp();
        EXPECT_EQ(delegate.failures, 1) << c.key << "=" << c.value;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CountryLookupTest, CancellingSilencesTheLookup)
{
    setLocale("C");
    RecordingDelegate delegate;
    DataStore store{std::nullopt};
    TermsMaxmind lookup(&delegate, &store, false, 4);
    lookup.downloadLatestTerms();
    lookup.cancelAllOutstandingRequests();
    EXPECT_FALSE(lookup.isDownloading());
    host::dispatch::drainMain();
    EXPECT_FALSE(delegate.heard());
}

TEST(CountryRules, RegionsAndCodes)
{
    const struct {
        const char* name;
        std::optional<std::string> region;
        const char* language;
    } locales[] = {
        {"de_DE.UTF-8", "DE", "de"}, {"C", std::nullopt, ""}, {"POSIX", std::nullopt, ""},
        {"en_GB", "GB", "en"},       {"fr", std::nullopt, "fr"}, {"sr_RS@latin", "RS", "sr"},
        {"C.UTF-8", std::nullopt, ""}, {"xx_1.UTF-8", std::nullopt, "xx"},
    };
    for (const auto& l : locales) {
        const UserLocale locale = parseLocaleName(l.name);
        EXPECT_EQ(locale.region, l.region) << l.name;
        EXPECT_EQ(locale.language, l.language) << l.name;
    }
    EXPECT_TRUE(MaxmindServerData::isCountryCodeEu(std::string("DE")));
    EXPECT_FALSE(MaxmindServerData::isCountryCodeEu(std::string("D")));
    EXPECT_FALSE(MaxmindServerData::isCountryCodeEu(std::string("E,")));
    EXPECT_FALSE(MaxmindServerData::isCountryCodeImpressum(std::nullopt));
    EXPECT_EQ(MaxmindServerData::minimumAgeFor(std::string("RU")), 14);
    EXPECT_EQ(MaxmindServerData::minimumAgeFor(std::nullopt), 13);
}

TEST_F(CountryLookupTest, TheFirstLocaleVariableSetDecides)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    EXPECT_EQ(localeFromEnvironment().region, std::optional<std::string>("KR"));
    setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(localeFromEnvironment().region);
}
