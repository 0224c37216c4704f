/*
 * Wraps HTTPS GETs and queued main-thread tasks so that their callbacks go quiet after a cancel:
 * each callback holds a weak reference to m_alive, and cancelAll replaces that pointer, which
 * expires the earlier references and leaves the tracker ready for new work.
 */
#include "platform/terms/RequestTracker.h"

#include "host/dispatch/MainQueue.h"

namespace terms {

void RequestTracker::get(const host::net::HttpsRequest& request, const host::net::HttpsOptions& options,
                         std::function<void(const host::net::HttpsResponse&)> done)
{
    std::weak_ptr<bool> alive = m_alive;
    // Shared because the callback is built before get returns the id it must erase.
    auto id = std::make_shared<host::net::HttpsRequestId>(0);
    *id = host::net::HttpsClient::get(request, options,
                                      [this, alive, id, done = std::move(done)](const host::net::HttpsResponse& response) {
                                          if (alive.expired())
                                              return;
                                          // Erased first, so busy() no longer counts this request
                                          // inside done, which may also destroy the tracker.
                                          m_requests.erase(*id);
                                          done(response);
                                      });
    m_requests.insert(*id);
}

void RequestTracker::later(std::function<void()> task)
{
    ++m_queued;
    std::weak_ptr<bool> alive = m_alive;
    host::dispatch::postToMain([this, alive, task = std::move(task)] {
        if (alive.expired())
            return;
        --m_queued;
        task();
    });
}

void RequestTracker::cancelAll()
{
    for (const host::net::HttpsRequestId id : m_requests)
        host::net::HttpsClient::cancel(id);
    m_requests.clear();
    m_alive = std::make_shared<bool>(true);
    m_queued = 0;
}

} // namespace terms
