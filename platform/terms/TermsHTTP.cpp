/*
 * Asks the terms server for the latest terms, keeps good answers for the whole process and reports
 * the result to a delegate. TermsHTTP builds an address from stored user data, and
 * downloadLatestTerms either delivers a fresh kept answer or sends a request that ends in
 * answered. Both ways meet in deliver, which parses the body, stores the country code and calls
 * the delegate. ClientFactory supplies the user ID and the common headers, and has its own set of
 * requests beside those of TermsHTTP, so cancelling has to cover both.
 */
#include "platform/terms/TermsHTTP.h"

#include "platform/terms/Locale.h"
#include "platform/terms/TermsHTTPDelegate.h"
#include "platform/terms/TermsLog.h"
#include "platform/terms/TermsSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <sys/utsname.h>

namespace terms {

namespace {

// The stored user ID is found by this key; with another key, existing installations would be given
// a new ID.
constexpr const char* kUserIdKey = "ClientFactory_UserID";
constexpr const char* kBundleIdentifier = "detective";
constexpr double kCacheSeconds = 1209600.0; // 14 days

// The body is kept as text and parsed again on delivery. Age alone does not remove an entry: an
// old one no longer replaces a request, but still serves when the request fails.
struct KeptAnswer {
    double time = 0;
    std::string body;
};

// Kept answers by full address, shared by every client of the process.
std::map<std::string, KeptAnswer>& keptAnswers()
{
    static std::map<std::string, KeptAnswer> answers;
    return answers;
}

// None when there is no store or when its code does not pass normalisation.
std::optional<std::string> storedCountryCode(const DataStore* store)
{
    return store ? normalizedCountryCode(store->countryCode()) : std::nullopt;
}

// "https://host/path?query" into the base "https://host" and "/path?query"; none when it is not https.
std::optional<std::pair<std::string, std::string>> splitUrl(const std::string& url)
{
    const std::string scheme = "https://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const size_t slash = url.find('/', scheme.size());
    if (slash == std::string::npos)
        return std::make_pair(url, std::string("/"));
    return std::make_pair(url.substr(0, slash), url.substr(slash));
}

} // namespace

// ---- RestClient ----

void RestClient::setHeader(const std::string& name, const std::string& value)
{
    // An existing name has its value replaced in place, so a later call overrides an earlier one.
    // Names are compared by exact case.
    for (auto& header : headers)
        if (header.first == name) {
            header.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

std::optional<std::string> RestClient::host() const
{
    const auto parts = splitUrl(baseUrl);
    if (!parts || parts->second != "/" || baseUrl.back() == '/')
        return std::nullopt;
    const std::string name = parts->first.substr(8);
    if (!host::net::isValidHost(name))
        return std::nullopt;
    return name;
}

// ---- ClientFactory ----

ClientFactory::ClientFactory(const std::string& baseUrlString, DataStore* dataStore)
    : m_baseUrlString(baseUrlString), m_dataStore(dataStore)
{
    termsAssert(baseUrlString.size() >= 2, "Base URL not properly set in ClientFactory init");
    termsAssert(dataStore != nullptr, "Expecting a datastore in ClientFactory init");
    // The ID is made once and then reused, so the server sees the same user on later launches. A
    // missing or empty stored value counts as no ID, and a new one is written out right away.
    const std::optional<std::string> stored = dataStore->text(kUserIdKey);
    if (stored && !stored->empty()) {
        m_userID = *stored;
    } else {
        m_userID = generateUniqueString();
        dataStore->set(kUserIdKey, ArchiveValue::ofText(m_userID));
        dataStore->writeToFileAndWait(false);
    }
}

ClientFactory::~ClientFactory()
{
    cancelAllOutstandingRequests();
}

// One client is kept per base address. Headers and cache time are set only when it is created, so
// a country code stored later does not reach an existing client.
RestClient& ClientFactory::rkClientForBaseURLString(const std::string& baseUrl)
{
    termsAssert(baseUrl.size() >= 6, "Invalid urlString in rkClientForBaseURLString");
    auto found = m_clientDict.find(baseUrl);
    if (found != m_clientDict.end())
        return found->second;
    RestClient client;
    client.baseUrl = baseUrl;
    // These two calls go to the derived class; the versions in ClientFactory stop the program, so
    // a usable factory has to override both.
    setCommonAttributesForClient(client);
    setCommonCachePolicyForClient(client);
    return m_clientDict.emplace(baseUrl, std::move(client)).first->second;
}

// Takes a full https address or a path. Anything splitUrl cannot split is used as the path on the
// factory's own base.
host::net::HttpsRequestId ClientFactory::requestForUrlString(const std::string& url, host::net::HttpsDone done)
{
    termsAssert(!url.empty(), "Invalid URL in requestForUrlString [URL %@]");
    const auto parts = splitUrl(url);
    const RestClient& client = rkClientForBaseURLString(parts ? parts->first : m_baseUrlString);
    host::net::HttpsRequest request;
    request.host = client.host().value_or(std::string());
    request.path = parts ? parts->second : url;
    request.headers = client.headers;
    const host::net::HttpsRequestId id =
        host::net::HttpsClient::get(request, httpsOptionsFromSettings(), std::move(done));
    // Remembered so that cancelAllOutstandingRequests can reach the request.
    m_requests.insert(id);
    return id;
}

void ClientFactory::setCommonAttributesForClient(RestClient&)
{
    termsAssert(false, "Calling setCommonAttributesForClient in base class");
}

void ClientFactory::setCommonCachePolicyForClient(RestClient&)
{
    termsAssert(false, "Calling setCommonCachePolicyForClient in base class");
}

void ClientFactory::cancelAllOutstandingRequests()
{
    for (const host::net::HttpsRequestId id : m_requests)
        host::net::HttpsClient::cancel(id);
    // Emptied so that a second call finds nothing to cancel; the destructor calls this again after
    // an explicit cancel.
    m_requests.clear();
}

// Removes kept answers whose address begins with the base of a client in m_clientDict. The map is
// shared, so answers fetched by other objects from the same base go too.
void ClientFactory::clearAllClientCaches()
{
    auto& answers = keptAnswers();
    for (const auto& client : m_clientDict)
        for (auto it = answers.begin(); it != answers.end();)
            it = it->first.compare(0, client.first.size(), client.first) == 0 ? answers.erase(it) : std::next(it);
}

// Gives a random UUID in upper-case hexadecimal: 36 characters and the end mark fill the 37 bytes.
std::string ClientFactory::generateUniqueString()
{
    std::random_device device;
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(device() & 0xFF);
    // Only the upper bits are fixed and the rest stay random: 0xA7 in byte 6 becomes 0x47, and
    // 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string ClientFactory::unameForDevice()
{
    struct utsname names {};
    if (uname(&names) != 0)
        return "unknown";
    return names.machine;
}

void TermsClientFactory::setCommonAttributesForClient(RestClient& client)
{
    client.setHeader("x-quorvin-sdk", termsSdkText());
    client.setHeader("x-quorvin-userid", m_userID);
    // Without a usable stored code the header is left out, whereas the path sends "unknown" in
    // that case.
    if (const std::optional<std::string> code = storedCountryCode(m_dataStore))
        client.setHeader("x-quorvin-countrycode", *code);
    client.setHeader("x-quorvin-uname", unameForDevice());
}

void TermsClientFactory::setCommonCachePolicyForClient(RestClient& client)
{
    // Read by downloadLatestTerms to decide whether a kept answer is still fresh.
    client.cacheSeconds = kCacheSeconds;
}

// ---- texts and answers ----

std::string termsSdkText()
{
    // Lowers ASCII letters only, so the result does not depend on the device's locale.
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    // Gives "terms-1.2-1,termsapi-1.4". The text is sent as a header and is also part of the path,
    // so changing it also changes the address under which answers are kept.
    return lower(std::string("Terms") + "-" + "1.2" + "-" + "1") + "," + lower(std::string("TermsAPI") + "-" + "1.4");
}

// The names are part of the request path. A level outside 0 to 4 is noticed only when the path is
// built, not when TermsHTTP is constructed.
std::string complianceLevelWireText(int32_t level)
{
    switch (level) {
    case 0: return "fullyCompliant";
    case 1: return "ageSensitive";
    case 2: return "ageGated";
    case 3: return "fullyCompliantChildSafeContent";
    case 4: return "fullyCompliantAdultContent";
    default: termsAssert(false, "Dodgy compliance level"); return std::string();
    }
}

// Gives none for a body that is not a JSON object or that has a known field of the wrong type.
// Missing and null fields keep their defaults, and unknown fields are ignored.
std::optional<TermsServerData> termsServerDataFromJson(const std::string& body)
{
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return std::nullopt;
    TermsServerData data;
    // Cleared by the readers below on a wrong type. They carry on reading, and the result is
    // judged once at the end.
    bool typed = true;
    auto field = [&](const char* key) -> const nlohmann::json* {
        const auto it = answer.find(key);
        return it == answer.end() || it->is_null() ? nullptr : &*it;
    };
    auto text = [&](const char* key, std::optional<std::string>& out) {
        if (const nlohmann::json* value = field(key)) {
            if (value->is_string())
                out = value->get<std::string>();
            else
                typed = false;
        }
    };
    auto integer = [&](const char* key, std::optional<int64_t>& out) {
        if (const nlohmann::json* value = field(key)) {
            if (value->is_number_integer())
                out = value->get<int64_t>();
            else if (value->is_number_float() && std::abs(value->get<double>()) < 9e18)
                out = static_cast<int64_t>(value->get<double>());
            else
                typed = false;
        }
    };
    auto real = [&](const char* key, std::optional<double>& out) {
        if (const nlohmann::json* value = field(key)) {
            if (value->is_number())
                out = value->get<double>();
            else
                typed = false;
        }
    };
    // Numbers are accepted as well: 0 is false and anything else is true.
    auto flag = [&](const char* key, bool& out) {
        if (const nlohmann::json* value = field(key)) {
            if (value->is_boolean())
                out = value->get<bool>();
            else if (value->is_number())
                out = value->get<double>() != 0;
            else
                typed = false;
        }
    };
    text("termsOfService", data.termsOfService);
    text("eula", data.eula);
    text("privacyPolicy", data.privacyPolicy);
    std::optional<std::string> country;
    text("countryCode", country);
    // Assigned only when the field is present, so an answer without a country leaves the default
    // in place.
    if (field("countryCode"))
        data.countryCode = normalizedCountryCode(country);
    integer("version", data.version);
    integer("ageRequired", data.ageRequired);
    real("ageFailureWaitTime", data.ageFailureWaitTime);
    real("chinaAdvisoryDisplaySeconds", data.chinaAdvisoryDisplaySeconds);
    if (const nlohmann::json* value = field("shouldDisplayChinaAdvisory")) {
        bool advisory = false;
        flag("shouldDisplayChinaAdvisory", advisory);
        // A wrong type has already cleared typed in flag; the value is written only when it was
        // really read.
        if (value->is_boolean() || value->is_number())
            data.shouldDisplayChinaAdvisory = advisory;
    }
    flag("requiresReaccept", data.requiresReaccept);
    flag("requiresTermsAccept", data.requiresTermsAccept);
    flag("realNameSensitive", data.realNameSensitive);
    flag("euDialogText", data.euDialogText);
    // One wrong type rejects the whole answer: a "version" of "7" in quotes is enough, even if the
    // other fields are fine.
    if (!typed)
        return std::nullopt;
    return data;
}

// ---- TermsHTTP ----

namespace {

std::string termsBaseFromSettings()
{
    const std::string host = settingValue(setting::kTermsHost);
    if (!host.empty() && !host::net::isValidHost(host))
        termsLog(kSdkTag, "The terms host setting is not a plain host name; the terms server is not asked");
    return "https://" + (host::net::isValidHost(host) ? host : std::string());
}

} // namespace

// The delegate is called without a null test, so it must be set and must outlive the downloads.
// m_termsBaseURLString has to be declared before m_clientFactory, since members are initialised in
// declaration order and the factory reads it.
TermsHTTP::TermsHTTP(TermsHTTPDelegate* delegate, DataStore* dataStore, bool preCOPPA, int32_t complianceLevel,
                     const std::map<std::string, std::string>& additionalHttpHeaders)
    : m_delegate(delegate), m_termsBaseURLString(termsBaseFromSettings()),
      m_clientFactory(m_termsBaseURLString, dataStore), m_dataStore(dataStore), m_preCOPPA(preCOPPA),
      m_complianceLevel(complianceLevel)
{
    // This client belongs to TermsHTTP and is not in the factory's dictionary. Its common headers
    // are fixed here, with the country code stored at this moment.
    m_client.baseUrl = m_termsBaseURLString;
    m_clientFactory.setCommonAttributesForClient(m_client);
    m_clientFactory.setCommonCachePolicyForClient(m_client);
    // Added after the common headers, so a caller's header of the same name replaces the common
    // one.
    for (const auto& header : additionalHttpHeaders) {
        if (host::net::isValidHeader(header.first, header.second))
            m_client.setHeader(header.first, header.second);
        else
            termsLog(kSdkTag, "An additional header with a line break is refused");
    }
}

TermsHTTP::~TermsHTTP()
{
    // Pending callbacks hold this object's address, so they have to be cancelled before it goes
    // away.
    cancelAllOutstandingRequests();
}

// The whole path is also part of the key for kept answers, so a new country, accepted version or
// age leads to a new request.
std::string TermsHTTP::latestTermsPath() const
{
    TermsSharedData shared;
    shared.loadStoredConfig(*m_dataStore);
    struct utsname names {};
    const std::string system = uname(&names) == 0 ? names.sysname : "Linux";
    // The parts are told apart by position alone, so missing values get a placeholder ("unknown"
    // or 0) and are not skipped.
    const std::string parts[] = {
        storedCountryCode(m_dataStore).value_or("unknown"),
        std::to_string(shared.versionUserAccepted.value_or(0)),
        termsSdkText(),
        kBundleIdentifier,
        system,
        m_preCOPPA ? "true" : "false",
        std::to_string(shared.ageOfUserOnAccept.value_or(0)),
        complianceLevelWireText(m_complianceLevel),
    };
    std::string path = "/getLatest";
    for (const std::string& part : parts)
        path += "/" + percentEncoded(part);
    return path;
}

void TermsHTTP::downloadLatestTerms()
{
    const std::string path = latestTermsPath();
    const std::string url = m_termsBaseURLString + path;
    const auto kept = keptAnswers().find(url);
    // A kept answer is fresh for less than cacheSeconds. The path is rebuilt on each call, so an
    // answer kept for other user data is not found here.
    if (kept != keptAnswers().end() && secondsNow() - kept->second.time < m_client.cacheSeconds) {
        // Copied, because the entry may be erased by clearData before the delivery runs.
        const std::string body = kept->second.body;
        m_requests.later([this, body] { deliver(body); });
        return;
    }
    const std::optional<std::string> host = m_client.host();
    // The failure goes through m_requests too, like the other outcomes, and not straight to the
    // delegate from here.
    if (!host) {
        m_requests.later([this] { m_delegate->termsDownloadFailed(); });
        return;
    }
    host::net::HttpsRequest request;
    request.host = *host;
    request.path = path;
    request.headers = m_client.headers;
    m_requests.get(request, httpsOptionsFromSettings(),
                   [this, url](const host::net::HttpsResponse& response) { answered(url, response); });
}

bool TermsHTTP::isDownloading() const
{
    // Covers this object's own requests and not those started through the factory.
    return m_requests.busy();
}

void TermsHTTP::cancelAllOutstandingRequests()
{
    m_clientFactory.cancelAllOutstandingRequests();
    m_requests.cancelAll();
}

// The factory clears only the bases in its dictionary, and m_client is not among them, so answers
// under the terms base are removed here as well.
void TermsHTTP::clearData()
{
    m_clientFactory.clearAllClientCaches();
    auto& answers = keptAnswers();
    for (auto it = answers.begin(); it != answers.end();)
        it = it->first.compare(0, m_termsBaseURLString.size(), m_termsBaseURLString) == 0 ? answers.erase(it)
                                                                                          : std::next(it);
}

void TermsHTTP::answered(const std::string& url, const host::net::HttpsResponse& response)
{
    // The body is parsed before it is kept, so an unusable answer never replaces a good one.
    if (response.ok && termsServerDataFromJson(response.body)) {
        keptAnswers()[url] = KeptAnswer{secondsNow(), response.body};
        deliver(response.body);
        return;
    }
    // Any kept answer will do here, whatever its age. Its time is not renewed, so a stale one
    // leads to another request on the next call.
    const auto kept = keptAnswers().find(url);
    termsLog(kSdkTag, "Terms server request failed (%s)%s",
             response.ok ? "the answer is not a terms configuration" : response.error.c_str(),
             kept != keptAnswers().end() ? "; using the kept answer" : "");
    if (kept != keptAnswers().end())
        deliver(kept->second.body);
    else
        m_delegate->termsDownloadFailed();
}

void TermsHTTP::deliver(const std::string& body)
{
    const std::optional<TermsServerData> data = termsServerDataFromJson(body);
    if (!data) {
        m_delegate->termsDownloadFailed();
        return;
    }
    // Stored before the delegate is told, so the delegate already finds the new code in the store.
    // An answer without a usable code leaves the stored one alone. A changed code also changes the
    // next request's path.
    if (const std::optional<std::string> code = normalizedCountryCode(data->countryCode)) {
        m_dataStore->setCountryCode(code);
        m_dataStore->writeToFileAndWait(false);
    }
    m_delegate->termsUpdatedWithData(*data);
}

} // namespace terms
