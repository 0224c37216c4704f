/*
 * Asks a geo-IP service for the user's country, reads the JSON answer into a record and turns the
 * record's country code into a terms configuration by fixed lists and an age table.
 * downloadLatestTerms starts the request through the request tracker, and answered parses the
 * reply and hands the result to the delegate. Missing settings, a failed request or an unreadable
 * body lead to failed, which puts the device's region through the same rules. Both ways meet in
 * asTermsData, so a rule changed there affects both.
 */
#include "platform/terms/TermsMaxmind.h"

#include "platform/terms/Locale.h"
#include "platform/terms/TermsHTTPDelegate.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsSettings.h"

#include <nlohmann/json.hpp>

namespace terms {

namespace {

constexpr const char* kCountryPath = "/geoip/v2.1/country/me";
constexpr const char* kCountryMediaType = "application/vnd.maxmind.com-country+json; charset=UTF-8; version=2.1";

// Entries are separated by a comma without a space, because inList compares everything between two
// commas. The comma that ends the first literal keeps AL and AD apart when the two literals are
// joined. The list is wider than the European Union: GB, CH and TR are in it, for example.
const char* const kEuCountries = "AT,BE,BG,HR,CY,CZ,DK,EE,FI,FR,DE,GR,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,RO,SK,SI,ES,SE,GB,AL,"
                                 "AD,BA,GE,XK,MK,MD,MC,ME,SM,RS,TR,VT,IS,LI,NO,CH";
const char* const kGappCountries = "CN";
const char* const kImpressumCountries = "DE";

// Scanned from the top and the first match wins, so a second row for the same code would have no
// effect.
const struct {
    const char* code;
    int64_t age;
} kMinimumAges[] = {{"AU", 13}, {"FR", 16}, {"JP", 13}, {"RU", 14}, {"BE", 16}, {"DE", 16}, {"KR", 18},
                    {"ES", 14}, {"CN", 16}, {"HU", 16}, {"NO", 15}, {"SE", 16}, {"DK", 16}, {"IE", 13},
                    {"PL", 13}, {"NL", 16}, {"FI", 15}, {"IT", 16}, {"PT", 16}};

bool inList(const std::optional<std::string>& code, const std::string& list)
{
    if (!code)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // Compares a whole entry, not a prefix. With the list "AT,BE" the first pass has start 0
        // and comma 2 and compares "AT"; the next starts at 3 and compares "BE" up to the end of
        // the list. The code "B" matches neither.
        if (list.compare(start, comma == std::string::npos ? std::string::npos : comma - start, *code) == 0)
            return true;
        if (comma == std::string::npos)
            return false;
        start = comma + 1;
    }
}

} // namespace

// ---- country record and rules ----

std::optional<MaxmindServerData> MaxmindServerData::fromJson(const std::string& body)
{
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // turns into no record.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return std::nullopt;
    MaxmindServerData data;
    const auto country = answer.find("country");
    if (country == answer.end() || country->is_null())
        return data; // an answer without a country
    if (!country->is_object())
        return std::nullopt;
    // Among the country's fields only a mistyped code rejects the whole answer, since the rules
    // depend on it. The other fields are simply left out when their type is wrong.
    const auto iso = country->find("iso_code");
    if (iso != country->end() && !iso->is_null()) {
        if (!iso->is_string())
            return std::nullopt;
        data.iso_code = normalizedCountryCode(iso->get<std::string>());
    }
    const auto confidence = country->find("confidence");
    if (confidence != country->end() && confidence->is_number())
        data.confidence = confidence->get<double>();
    const auto geoname = country->find("geoname_id");
    if (geoname != country->end() && geoname->is_number_integer())
        data.geoname_id = geoname->get<int64_t>();
    const auto names = country->find("names");
    if (names != country->end() && names->is_object())
        for (const auto& entry : names->items())
            if (entry.value().is_string())
                data.names[entry.key()] = entry.value().get<std::string>();
    return data;
}

TermsServerData MaxmindServerData::asTermsData() const
{
    // For "DE" this gives age 16, the EU text and the impressum, and no China advisory. Without a
    // code it gives age 13 and every flag false; the advisory flag is then set to false, not left
    // empty.
    TermsServerData data;
    data.ageRequired = minimumAgeFor(iso_code);
    data.countryCode = iso_code;
    data.euDialogText = isCountryCodeEu(iso_code);
    data.shouldDisplayChinaAdvisory = isCountryCodeGAPP(iso_code);
    data.displayImpressum = isCountryCodeImpressum(iso_code);
    return data;
}

bool MaxmindServerData::isCountryCodeEu(const std::optional<std::string>& code)
{
    return inList(code, kEuCountries);
}

bool MaxmindServerData::isCountryCodeGAPP(const std::optional<std::string>& code)
{
    return inList(code, kGappCountries);
}

bool MaxmindServerData::isCountryCodeImpressum(const std::optional<std::string>& code)
{
    return inList(code, kImpressumCountries);
}

int64_t MaxmindServerData::minimumAgeFor(const std::optional<std::string>& code)
{
    // The table is independent of the EU list: GB is in that list but has no row here, so it gets
    // 13.
    if (code)
        for (const auto& row : kMinimumAges)
            if (*code == row.code)
                return row.age;
    return 13;
}

// ---- the client ----

TermsMaxmind::TermsMaxmind(TermsHTTPDelegate* delegate, DataStore* dataStore, bool preCOPPA,
                           int32_t complianceLevel, const std::map<std::string, std::string>&)
    : m_delegate(delegate), m_dataStore(dataStore), m_preCOPPA(preCOPPA), m_complianceLevel(complianceLevel)
{
    (void)m_dataStore;
    (void)m_preCOPPA;
    (void)m_complianceLevel;
}

// The request callbacks capture this, so what is outstanding is cancelled before the object goes
// away.
TermsMaxmind::~TermsMaxmind()
{
    cancelAllOutstandingRequests();
}

void TermsMaxmind::downloadLatestTerms()
{
    const std::string host = settingValue(setting::kGeoIpHost);
    const std::string account = settingValue(setting::kGeoIpAccountId);
    const std::string key = settingValue(setting::kGeoIpLicenceKey);
    std::string problem;
    // Empty settings are caught first, so the host check only decides about a host that was
    // actually entered.
    if (host.empty() || account.empty() || key.empty())
        problem = "the geo-IP service is not set up";
    else if (!host::net::isValidHost(host))
        problem = "the geo-IP host setting is not a plain host name";
    if (!problem.empty()) {
        // The failure is queued so that the delegate is not called while the caller is still
        // inside downloadLatestTerms. The text is captured by value because the local is gone when
        // the callback runs.
        m_requests.later([this, problem] { failed(problem); });
        return;
    }
    host::net::HttpsRequest request;
    request.host = host;
    request.path = kCountryPath;
    request.user = account;
    request.password = key;
    request.headers.emplace_back("Accept", kCountryMediaType);
    m_requests.get(request, httpsOptionsFromSettings(),
                   [this](const host::net::HttpsResponse& response) { answered(response); });
}

bool TermsMaxmind::isDownloading() const
{
    return m_requests.busy();
}

void TermsMaxmind::cancelAllOutstandingRequests()
{
    m_requests.cancelAll();
}

void TermsMaxmind::answered(const host::net::HttpsResponse& response)
{
    if (!response.ok) {
        failed(response.error);
        return;
    }
    // A valid answer without a country still yields a record, so it counts as a success: the
    // delegate gets the rules for a missing code, and the device's region is not consulted.
    const std::optional<MaxmindServerData> country = MaxmindServerData::fromJson(response.body);
    if (!country) {
        failed("the answer is not a country record");
        return;
    }
    m_delegate->termsUpdatedWithData(country->asTermsData());
}

void TermsMaxmind::failed(const std::string& why)
{
    const std::optional<std::string> region = localeFromEnvironment().region;
    termsLog(kSdkTag, "Country lookup failed (%s); %s", why.c_str(),
             region ? "using the device's region" : "the device has no region");
    if (region) {
        // Only the code is filled in, which is enough because asTermsData reads no other field of
        // the record.
        MaxmindServerData data;
        data.iso_code = region;
        m_delegate->termsUpdatedWithData(data.asTermsData());
    } else {
        m_delegate->termsDownloadFailed();
    }
}

} // namespace terms
