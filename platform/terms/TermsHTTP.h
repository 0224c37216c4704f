// The terms server's client: asks "https://<terms host>/getLatest/..." for the terms configuration of the
// user's situation and hands it to a TermsHTTPDelegate. Answers are kept for 14 days: a younger one is used
// without asking, and a kept one of any age stands in when the server cannot be reached. The game uses the
// country lookup instead; this client completes the module.
#pragma once
#include "host/net/HttpsClient.h"
#include "platform/terms/RequestTracker.h"
#include "platform/terms/TermsRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace terms {

class TermsHTTPDelegate;

// One base address ("https://host") with the headers and answer-keeping time of its requests.
struct RestClient {
    std::string baseUrl;
    std::vector<std::pair<std::string, std::string>> headers;
    double cacheSeconds = 0;

    void setHeader(const std::string& name, const std::string& value);
    // The host of the base address; none when it is not "https://" and a plain host.
    std::optional<std::string> host() const;
};

class ClientFactory {
public:
    ClientFactory(const std::string& baseUrlString, DataStore* dataStore);
    virtual ~ClientFactory();

    RestClient& rkClientForBaseURLString(const std::string& baseUrl);
    // GET of a full address (or a path of the default base) through the client of its base address.
    host::net::HttpsRequestId requestForUrlString(const std::string& url, host::net::HttpsDone done);
    virtual void setCommonAttributesForClient(RestClient& client);
    virtual void setCommonCachePolicyForClient(RestClient& client);
    void cancelAllOutstandingRequests();
    void clearAllClientCaches();

    static std::string generateUniqueString();
    static std::string unameForDevice();

    const std::string& userID() const { return m_userID; }
    const std::string& baseUrlString() const { return m_baseUrlString; }
    DataStore* dataStore() const { return m_dataStore; }

protected:
    std::map<std::string, RestClient> m_clientDict;
    std::string m_baseUrlString;
    std::string m_userID;
    DataStore* m_dataStore;
    std::set<host::net::HttpsRequestId> m_requests;
};

class TermsClientFactory : public ClientFactory {
public:
    using ClientFactory::ClientFactory;
    void setCommonAttributesForClient(RestClient& client) override;
    void setCommonCachePolicyForClient(RestClient& client) override;
};

// "terms-1.2-1,termsapi-1.4"
std::string termsSdkText();
// The level's text in requests ("fullyCompliantAdultContent" for 4); the program stops on other levels.
std::string complianceLevelWireText(int32_t level);
// The configuration in a terms-server answer; none when the body is not an object of the expected types.
std::optional<TermsServerData> termsServerDataFromJson(const std::string& body);

class TermsHTTP {
public:
    TermsHTTP(TermsHTTPDelegate* delegate, DataStore* dataStore, bool preCOPPA, int32_t complianceLevel,
              const std::map<std::string, std::string>& additionalHttpHeaders = {});
    ~TermsHTTP();
    TermsHTTP(const TermsHTTP&) = delete;
    TermsHTTP& operator=(const TermsHTTP&) = delete;

    void downloadLatestTerms();
    bool isDownloading() const;
    void cancelAllOutstandingRequests();
    void clearData();

    // The request's path for the current state of the store.
    std::string latestTermsPath() const;
    const std::string& termsBaseURLString() const { return m_termsBaseURLString; }
    const RestClient& objectManagerClient() const { return m_client; }
    TermsClientFactory& clientFactory() { return m_clientFactory; }

private:
    void answered(const std::string& url, const host::net::HttpsResponse& response);
    void deliver(const std::string& body);

    TermsHTTPDelegate* m_delegate;
    std::string m_termsBaseURLString;
    TermsClientFactory m_clientFactory;
    RestClient m_client;
    DataStore* m_dataStore;
    bool m_preCOPPA;
    int32_t m_complianceLevel;
    RequestTracker m_requests;
};

} // namespace terms
