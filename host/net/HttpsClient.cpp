#include "host/net/HttpsClient.h"

#include "host/net/CurlMulti.h"

#include <map>
#include <memory>

namespace host::net {

namespace {

struct Transfer {
    HttpsRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpsDone done;
    HttpsResponse response;
    size_t maxBody = 0;
    bool overflow = false;
    bool refused = false; // never started: completes at the next poll
    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }
};

struct Client {
    CurlMulti multi;
    HttpsRequestId nextId = 1;
    std::map<HttpsRequestId, std::unique_ptr<Transfer>> transfers;
    ~Client()
    {
        for (auto& entry : transfers)
            if (entry.second->easy && !entry.second->refused)
                multi.remove(entry.second->easy);
    }
};

Client& client()
{
    static Client instance;
    return instance;
}

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > transfer->maxBody) {
        transfer->overflow = true;
        return 0; // ends the transfer with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

bool hasControlCharacter(const std::string& text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

void finish(Client& c, HttpsRequestId id)
{
    auto it = c.transfers.find(id);
    if (it == c.transfers.end())
        return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    c.transfers.erase(it);
    if (transfer->easy && !transfer->refused)
        c.multi.remove(transfer->easy);
    if (transfer->done)
        transfer->done(transfer->response);
}

} // namespace

bool isValidHost(const std::string& host)
{
    if (host.empty() || hasControlCharacter(host))
        return false;
    return host.find_first_of("/@?#\\ \t") == std::string::npos;
}

bool isValidHeader(const std::string& name, const std::string& value)
{
    if (name.empty() || hasControlCharacter(name) || name.find_first_of(": ") != std::string::npos)
        return false;
    for (const unsigned char c : value)
        if (c == '\r' || c == '\n' || c == 0)
            return false;
    return true;
}

HttpsRequestId HttpsClient::get(const HttpsRequest& request, const HttpsOptions& options, HttpsDone done)
{
    Client& c = client();
    auto transfer = std::make_unique<Transfer>();
    transfer->id = c.nextId++;
    transfer->done = std::move(done);
    transfer->maxBody = options.maxBodyBytes;
    const HttpsRequestId id = transfer->id;

    std::string problem;
    if (!isValidHost(request.host))
        problem = "the host is not a plain host name";
    else if (request.path.empty() || request.path[0] != '/' || hasControlCharacter(request.path) ||
             request.path.find(' ') != std::string::npos)
        problem = "the path is not a plain path";
    for (const auto& header : request.headers)
        if (problem.empty() && !isValidHeader(header.first, header.second))
            problem = "a header holds a line break";
    if (problem.empty()) {
        transfer->easy = curl_easy_init();
        if (!transfer->easy)
            problem = "no transfer could be made";
    }
    if (!problem.empty()) {
        transfer->refused = true;
        transfer->response.error = problem;
        c.transfers.emplace(id, std::move(transfer));
        return id;
    }

    CURL* easy = transfer->easy;
    const std::string url = "https://" + request.host + request.path;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The loopback never goes through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (!request.user.empty() || !request.password.empty()) {
        // Sent with the first request, without waiting for a challenge.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
    }
    for (const auto& header : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (header.first + ": " + header.second).c_str());
    if (transfer->headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (!c.multi.add(easy, id)) {
        transfer->refused = true;
        transfer->response.error = "the transfer could not be started";
    }
    c.transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpsClient::cancel(HttpsRequestId id)
{
    Client& c = client();
    auto it = c.transfers.find(id);
    if (it == c.transfers.end())
        return;
    if (it->second->easy && !it->second->refused)
        c.multi.remove(it->second->easy);
    c.transfers.erase(it);
}

bool HttpsClient::isPending(HttpsRequestId id)
{
    return client().transfers.count(id) != 0;
}

size_t HttpsClient::pendingCount()
{
    return client().transfers.size();
}

void HttpsClient::poll()
{
    Client& c = client();
    if (c.transfers.empty())
        return;
    std::vector<HttpsRequestId> finished;
    for (const auto& entry : c.transfers)
        if (entry.second->refused)
            finished.push_back(entry.first);
    for (const CurlMulti::Finished& done : c.multi.perform()) {
        const auto id = static_cast<HttpsRequestId>(done.id);
        auto it = c.transfers.find(id);
        if (it == c.transfers.end())
            continue;
        Transfer& transfer = *it->second;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = status;
        const CURLcode result = done.result;
        if (transfer.overflow)
            transfer.response.error = "the answer is too long";
        else if (result != CURLE_OK)
            transfer.response.error = curl_easy_strerror(result);
        else if (status != 200)
            transfer.response.error = "status " + std::to_string(status);
        else
            transfer.response.ok = true;
        if (!transfer.response.ok)
            transfer.response.body.clear();
        finished.push_back(id);
    }
    for (const HttpsRequestId id : finished)
        finish(c, id);
}

void HttpsClient::pollWaiting(int timeoutMs)
{
    Client& c = client();
    if (c.transfers.empty())
        return;
    for (const auto& entry : c.transfers)
        if (entry.second->refused)
            return poll();
    c.multi.wait(timeoutMs);
    poll();
}

} // namespace host::net
