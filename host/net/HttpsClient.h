// GET requests over verified HTTPS for the platform services: the peer's certificate and name are checked,
// redirects are not followed, connecting and the whole request are timed out, bodies are capped, and only
// a 200 answer counts as success. Credentials go in the basic-authentication header, never in the address.
// Requests run inside poll(), which the main loop calls once per frame; completions run on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host::net {

struct HttpsRequest {
    std::string host; // "name" or "name:port"; no scheme, path, user part, query or blanks
    std::string path; // starting with "/"
    std::string user; // basic authentication when user or password is set
    std::string password;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpsOptions {
    std::string caFile;        // certificates to trust in place of the system's (empty: the system's)
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxBodyBytes = 256 * 1024;
};

struct HttpsResponse {
    bool ok = false;     // transfer complete and status 200
    long status = 0;     // 0 when no answer arrived
    std::string body;
    std::string error;   // why it failed (never holds credentials)
};

using HttpsRequestId = uint64_t;
using HttpsDone = std::function<void(const HttpsResponse&)>;

// Host part accepted in an address: not empty, no "/", "@", "?", "#", "\", blanks or control characters.
bool isValidHost(const std::string& host);
// Header names and values must not break the header block.
bool isValidHeader(const std::string& name, const std::string& value);

class HttpsClient {
public:
    // Starts a GET of "https://" + host + path. A request that cannot be made (bad host, path or header)
    // completes with an error at the next poll without touching the network. Returns its id.
    static HttpsRequestId get(const HttpsRequest& request, const HttpsOptions& options, HttpsDone done);
    // Drops a request; its completion never runs.
    static void cancel(HttpsRequestId id);
    static bool isPending(HttpsRequestId id);
    static size_t pendingCount();
    // Moves every transfer along without blocking and runs the completions of finished ones.
    static void poll();
    // Waits at most timeoutMs for network activity, then polls (tests and shutdown).
    static void pollWaiting(int timeoutMs);
};

} // namespace host::net
