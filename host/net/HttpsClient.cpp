/*
 * Checks a GET request, sets up a libcurl easy handle for it and hands it to one process-wide set
 * of transfers. get() ends either in a refusal recorded on the transfer or in start(), and returns
 * the transfer's id in both cases. The poll calls drive the set and pass in settle(), which turns
 * the curl result and the HTTP status into the response. Cancelling and counting go to the same
 * set.
 */
#include "host/net/HttpsClient.h"

#include "host/net/CurlMulti.h"

namespace host::net {

namespace {

using Transfers = CurlTransfers<HttpsResponse>;
using Transfer = Transfers::Transfer;

// Built on first use and shared by all the calls below, so an id from get() means the same
// transfer in cancel() and isPending().
Transfers& client()
{
    static Transfers transfers;
    return transfers;
}

bool hasControlCharacter(const std::string& text)
{
    // The unsigned type matters: where char is signed, a UTF-8 byte such as 0xC3 would be
    // negative, compare below 0x20 and be refused.
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

bool isValidHost(const std::string& host)
{
    if (host.empty() || hasControlCharacter(host))
        return false;
    // These characters would move the end of the host inside the URL: with "a@b" the request would
    // go to b, with a as the user. A colon passes, since "name:port" is allowed.
    return host.find_first_of("/@?#\\ \t") == std::string::npos;
}

bool isValidHeader(const std::string& name, const std::string& value)
{
    if (name.empty() || hasControlCharacter(name) || name.find_first_of(": ") != std::string::npos)
        return false;
    // Looser than the check on names: a tab passes. CR and LF would start a new header line, and a
    // zero byte would cut the c_str() given to curl short.
    for (const unsigned char c : value)
        if (c == '\r' || c == '\n' || c == 0)
            return false;
    return true;
}

HttpsRequestId HttpsClient::get(const HttpsRequest& request, const HttpsOptions& options, HttpsDone done)
{
    Transfers& c = client();
    Transfer& transfer = c.make(std::move(done));
    transfer.maxBody = options.maxBodyBytes;

    std::string problem;
    if (!isValidHost(request.host))
        problem = "the host is not a plain host name";
    else if (request.path.empty() || request.path[0] != '/' || hasControlCharacter(request.path) ||
             request.path.find(' ') != std::string::npos)
        problem = "the path is not a plain path";
    // The empty test keeps the first problem found, so a bad header does not replace the message
    // about a bad host.
    for (const auto& header : request.headers)
        if (problem.empty() && !isValidHeader(header.first, header.second))
            problem = "a header holds a line break";
    if (!problem.empty())
        Transfers::refuse(transfer, problem);
    if (transfer.refused)
        return transfer.id;

    CURL* easy = transfer.easy;
    const std::string url = "https://" + request.host + request.path;
    // Curl copies string options, so url and the request's strings need not outlive this call.
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is therefore an ordinary answer, and settle() reports a 302 as "status 302".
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
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Transfer::collectBody);
    // Curl keeps this raw pointer, so the transfer must stay at the same address until its handle
    // is done.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    if (!request.user.empty() || !request.password.empty()) {
        // Sent with the first request, without waiting for a challenge.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
    }
    for (const auto& header : request.headers)
        transfer.headers = curl_slist_append(transfer.headers, (header.first + ": " + header.second).c_str());
    // Curl does not copy the list, unlike the strings, so the transfer holds it while the request
    // runs.
    if (transfer.headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    c.start(transfer);
    return transfer.id;
}

void HttpsClient::cancel(HttpsRequestId id)
{
    client().cancel(id);
}

bool HttpsClient::isPending(HttpsRequestId id)
{
    return client().isPending(id);
}

size_t HttpsClient::pendingCount()
{
    return client().count();
}

namespace {

// Only a whole 200 answer counts; a failed one keeps no body.
void settle(Transfer& transfer, CURLcode result)
{
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpsResponse& response = transfer.result;
    response.status = status;
    // Tested before the curl result, so a body over the cap is reported as too long even when curl
    // gives an error of its own.
    if (transfer.overflow)
        response.error = "the answer is too long";
    else if (result != CURLE_OK)
        response.error = curl_easy_strerror(result);
    else if (status != 200)
        response.error = "status " + std::to_string(status);
    else
        response.ok = true;
    if (!response.ok)
        response.body.clear();
}

} // namespace

void HttpsClient::poll()
{
    client().poll(settle);
}

void HttpsClient::pollWaiting(int timeoutMs)
{
    client().pollWaiting(timeoutMs, settle);
}

} // namespace host::net
