// The requests of one client object: each completion, and each answer queued to the main thread, runs only
// while the object has not cancelled them (and still exists), so a destroyed client hears nothing.
#pragma once
#include "host/net/HttpsClient.h"

#include <functional>
#include <memory>
#include <set>

namespace terms {

class RequestTracker {
public:
    RequestTracker() = default;
    ~RequestTracker() { cancelAll(); }
    RequestTracker(const RequestTracker&) = delete;
    RequestTracker& operator=(const RequestTracker&) = delete;

    // A GET whose completion runs on the main thread's poll.
    void get(const host::net::HttpsRequest& request, const host::net::HttpsOptions& options,
             std::function<void(const host::net::HttpsResponse&)> done);
    // Runs the task on a later pass of the main loop (never inside the calling operation).
    void later(std::function<void()> task);
    // A request or a queued task is waiting.
    bool busy() const { return !m_requests.empty() || m_queued > 0; }
    void cancelAll();

private:
    std::set<host::net::HttpsRequestId> m_requests;
    int m_queued = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace terms
