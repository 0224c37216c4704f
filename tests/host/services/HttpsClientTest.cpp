// The HTTPS client against a local server: what counts as an answer, and what it refuses to send.
#include "host/net/HttpsClient.h"
#include "support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace host::net;
using det::test::LocalHttpsServer;

namespace {

// Short limits for a local server. The 1000-byte cap is what the body cases are measured against,
// and the 3 s total stays under the 10 s that fetch waits.
HttpsOptions testOptions()
{
    HttpsOptions options;
    options.caFile = det::test::testCertificateFolder() + "/ca.pem";
    options.connectTimeoutMs = 3000;
    options.totalTimeoutMs = 3000;
    options.maxBodyBytes = 1000;
    return options;
}

// One request to its end (at most 10 s).
std::optional<HttpsResponse> fetch(const HttpsRequest& request, const HttpsOptions& options = testOptions())
{
    // Stays empty if the callback never runs, so the tests can tell a missing answer from a failed
    // one.
    std::optional<HttpsResponse> answer;
    HttpsClient::get(request, options, [&](const HttpsResponse& response) { answer = response; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && std::chrono::steady_clock::now() < deadline)
        HttpsClient::pollWaiting(20);
    return answer;
}

} // namespace

TEST(HttpsClient, OnlyAWholeTwoHundredAnswerCounts)
{
    LocalHttpsServer server;
    ASSERT_TRUE(server.running());
    HttpsRequest request{server.host(), "/x", "", "", {{"x-test", "1"}}};
    // The scripted body is 10 bytes times repeat: 100 repeats give exactly 1000 and pass, 101 give
    // 1010 and fail. A failed answer has an empty body even when the server sent one.
    const struct {
        const char* what;
        int status;
        int repeat;
        std::map<std::string, std::string> headers;
        bool ok;
    } cases[] = {
        {"plain answer", 200, 1, {}, true},
        {"body at the cap", 200, 100, {}, true},
        {"body over the cap", 200, 101, {}, false},
        {"redirect not followed", 301, 1, {{"Location", "https://127.0.0.1:1/"}}, false},
        {"not found", 404, 1, {}, false},
    };
    for (const auto& c : cases) {
        server.script(c.status, "0123456789", 0, c.repeat, c.headers);
        const auto answer = fetch(request);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->ok, c.ok) << c.what << ": " << answer->error;
        EXPECT_EQ(answer->body.size(), c.ok ? 10u * c.repeat : 0u) << c.what;
    }
    const auto requests = server.requests();
    // One request for each case, so nothing was sent twice.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].headers.at("x-test"), "1");
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
}

// Each request must fail before anything is sent: user info or a path inside the host, a space in
// the path, a path without a leading slash, a line break in a header value, a space in a header
// name, and an empty host.
TEST(HttpsClient, RefusesToSendWhatWouldLeakOrInject)
{
    LocalHttpsServer server;
    ASSERT_TRUE(server.running());
    // A good answer is scripted, so a request that slipped through would come back with ok true.
    server.script(200, "{}");
    const HttpsRequest refused[] = {
        {"user:pw@" + server.host(), "/", "", "", {}},
        {server.host() + "/path", "/", "", "", {}},
        {server.host(), "/a b", "", "", {}},
        {server.host(), "relative", "", "", {}},
        {server.host(), "/", "", "", {{"x-evil", "a\r\nInjected: 1"}}},
        {server.host(), "/", "", "", {{"bad name", "v"}}},
        {"", "/", "", "", {}},
    };
    for (const auto& request : refused) {
        const auto answer = fetch(request);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->ok);
        // Status 0 means that no HTTP answer was received; the refusal still arrives through the
        // callback.
        EXPECT_EQ(answer->status, 0);
    }
    EXPECT_TRUE(server.requests().empty());
    // "?" and "#" end the host part of a URL, while a port is allowed.
    EXPECT_FALSE(isValidHost("a?b"));
    EXPECT_FALSE(isValidHost("a#b"));
    EXPECT_TRUE(isValidHost("127.0.0.1:8443"));
}

TEST(HttpsClient, TimesOutAndCancels)
{
    LocalHttpsServer server;
    ASSERT_TRUE(server.running());
    server.script(200, "{}", 5.0);
    HttpsOptions quick = testOptions();
    // The server holds its answer back for 5 s, so finishing in under 3 s shows that the 300 ms
    // limit ended the request.
    quick.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const auto answer = fetch({server.host(), "/", "", "", {}}, quick);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    bool called = false;
    const HttpsRequestId id = HttpsClient::get({server.host(), "/", "", "", {}}, testOptions(),
                                               [&](const HttpsResponse&) { called = true; });
    EXPECT_TRUE(HttpsClient::isPending(id));
    HttpsClient::cancel(id);
    EXPECT_FALSE(HttpsClient::isPending(id));
    // Polls once more so that a callback still queued after the cancel would show itself.
    HttpsClient::poll();
    EXPECT_FALSE(called);
}
