// The libcurl multi handle both clients of this folder drive from the main loop (internal to host_net).
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <vector>

namespace host::net {

class CurlMulti {
public:
    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Starts the transfer under the id; false when it could not be added.
    bool add(CURL* easy, uint64_t id);
    void remove(CURL* easy);

    struct Finished {
        uint64_t id;
        CURLcode result;
    };
    // Moves every transfer along without blocking; the transfers that ended since the last call.
    std::vector<Finished> perform();
    // Waits at most timeoutMs for activity on any transfer.
    void wait(int timeoutMs);

private:
    CURLM* m_multi = nullptr;
};

} // namespace host::net
