// The libcurl multi handle and the request bookkeeping both clients of this folder drive from the main loop
// (internal to host_net).
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

// One request of a client: its handle, completion and the result being filled. Result has `body` and `error`.
template <typename Result>
struct CurlTransfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::function<void(const Result&)> done;
    std::function<void(float)> progress;
    Result result;
    size_t maxBody = 0;
    bool overflow = false;
    bool refused = false; // never started: completes at the next poll
    ~CurlTransfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }
    // The body writer (CURLOPT_WRITEFUNCTION with the transfer as CURLOPT_WRITEDATA): past maxBody it ends the
    // transfer with a write error.
    static size_t collectBody(char* data, size_t size, size_t count, void* user)
    {
        auto* transfer = static_cast<CurlTransfer*>(user);
        const size_t bytes = size * count;
        if (transfer->result.body.size() + bytes > transfer->maxBody) {
            transfer->overflow = true;
            return 0;
        }
        transfer->result.body.append(data, bytes);
        return bytes;
    }
};

// The running requests of one client on its own multi handle.
template <typename Result>
class CurlTransfers {
public:
    using Transfer = CurlTransfer<Result>;

    ~CurlTransfers()
    {
        for (auto& entry : m_transfers)
            if (entry.second->easy && !entry.second->refused)
                m_multi.remove(entry.second->easy);
    }

    // A new transfer with its id and a handle (none when libcurl could not make one), not started yet.
    Transfer& make(std::function<void(const Result&)> done)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = m_nextId++;
        transfer->done = std::move(done);
        transfer->easy = curl_easy_init();
        Transfer& kept = *transfer;
        m_transfers.emplace(kept.id, std::move(transfer));
        if (!kept.easy)
            refuse(kept, "no transfer could be made");
        return kept;
    }
    // The transfer completes with the error at the next poll without touching the network.
    static void refuse(Transfer& transfer, const std::string& error)
    {
        transfer.refused = true;
        transfer.result.error = error;
    }
    void start(Transfer& transfer)
    {
        if (!m_multi.add(transfer.easy, transfer.id))
            refuse(transfer, "the transfer could not be started");
    }
    void cancel(uint64_t id)
    {
        auto it = m_transfers.find(id);
        if (it == m_transfers.end())
            return;
        if (it->second->easy && !it->second->refused)
            m_multi.remove(it->second->easy);
        m_transfers.erase(it);
    }
    bool isPending(uint64_t id) const { return m_transfers.count(id) != 0; }
    size_t count() const { return m_transfers.size(); }

    // Moves the transfers along; settle(transfer, code) fills in the result of each one that ended, then the
    // completions of those and of the refused ones run.
    template <typename Settle>
    void poll(Settle settle)
    {
        if (m_transfers.empty())
            return;
        std::vector<uint64_t> finished;
        for (const auto& entry : m_transfers)
            if (entry.second->refused)
                finished.push_back(entry.first);
        for (const CurlMulti::Finished& done : m_multi.perform()) {
            auto it = m_transfers.find(done.id);
            if (it == m_transfers.end())
                continue;
            settle(*it->second, done.result);
            finished.push_back(done.id);
        }
        for (const uint64_t id : finished)
            finish(id);
    }
    template <typename Settle>
    void pollWaiting(int timeoutMs, Settle settle)
    {
        if (m_transfers.empty())
            return;
        bool refusedWaiting = false;
        for (const auto& entry : m_transfers)
            refusedWaiting = refusedWaiting || entry.second->refused;
        if (!refusedWaiting)
            m_multi.wait(timeoutMs);
        poll(settle);
    }

private:
    void finish(uint64_t id)
    {
        auto it = m_transfers.find(id);
        if (it == m_transfers.end())
            return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_transfers.erase(it);
        if (transfer->easy && !transfer->refused)
            m_multi.remove(transfer->easy);
        if (transfer->done)
            transfer->done(transfer->result);
    }

    CurlMulti m_multi;
    uint64_t m_nextId = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> m_transfers;
};

} // namespace host::net
