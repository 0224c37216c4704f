/*
 * Drives a set of libcurl transfers without blocking. add tags an easy handle with the caller's
 * id, and perform hands that id back with the result once the transfer ends. The easy handles stay
 * the caller's to remove and clean up.
 */
#include "host/net/CurlMulti.h"

namespace host::net {

CurlMulti::CurlMulti()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
}

CurlMulti::~CurlMulti()
{
    curl_multi_cleanup(m_multi);
}

bool CurlMulti::add(CURL* easy, uint64_t id)
{
    // The id itself is stored as the pointer value, so nothing is allocated or freed for it.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    return curl_multi_add_handle(m_multi, easy) == CURLM_OK;
}

void CurlMulti::remove(CURL* easy)
{
    curl_multi_remove_handle(m_multi, easy);
}

std::vector<CurlMulti::Finished> CurlMulti::perform()
{
    std::vector<Finished> finished;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        finished.push_back({static_cast<uint64_t>(reinterpret_cast<uintptr_t>(privateData)), message->data.result});
    }
    return finished;
}

void CurlMulti::wait(int timeoutMs)
{
    int ready = 0;
    curl_multi_poll(m_multi, nullptr, 0, timeoutMs, &ready);
}

} // namespace host::net
