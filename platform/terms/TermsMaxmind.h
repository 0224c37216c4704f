// The user's country from the geo-IP country service (HTTPS GET "/geoip/v2.1/country/me" with basic
// authentication), turned into a terms configuration by the country rules. When the service cannot be asked
// or gives no usable answer, the region of the user's locale stands in; without one the delegate hears that
// the download failed. Results arrive on the main thread, never inside downloadLatestTerms.
#pragma once
#include "host/net/HttpsClient.h"
#include "platform/terms/RequestTracker.h"
#include "platform/terms/TermsRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace terms {

class TermsHTTPDelegate;

struct MaxmindServerData {
    std::optional<double> confidence;
    std::optional<std::string> iso_code; // two letters A-Z, or none
    std::optional<int64_t> geoname_id;
    std::map<std::string, std::string> names;

    // The record of a country answer (a JSON object; its "country" object, when present, with a text
    // "iso_code"); none for any other body.
    static std::optional<MaxmindServerData> fromJson(const std::string& body);

    TermsServerData asTermsData() const;

    // Exact membership of the code in each rule's list; a missing code is in none.
    static bool isCountryCodeEu(const std::optional<std::string>& code);
    static bool isCountryCodeGAPP(const std::optional<std::string>& code);
    static bool isCountryCodeImpressum(const std::optional<std::string>& code);
    // The minimum age of the country, 13 for a code not in the table or none.
    static int64_t minimumAgeFor(const std::optional<std::string>& code);
};

class TermsMaxmind {
public:
    TermsMaxmind(TermsHTTPDelegate* delegate, DataStore* dataStore, bool preCOPPA, int32_t complianceLevel,
                 const std::map<std::string, std::string>& additionalHttpHeaders = {});
    ~TermsMaxmind();
    TermsMaxmind(const TermsMaxmind&) = delete;
    TermsMaxmind& operator=(const TermsMaxmind&) = delete;

    void downloadLatestTerms();
    bool isDownloading() const;
    void cancelAllOutstandingRequests();
    void clearData() {}

private:
    void answered(const host::net::HttpsResponse& response);
    void failed(const std::string& why);

    TermsHTTPDelegate* m_delegate;
    DataStore* m_dataStore;
    bool m_preCOPPA;
    int32_t m_complianceLevel;
    RequestTracker m_requests;
};

} // namespace terms
