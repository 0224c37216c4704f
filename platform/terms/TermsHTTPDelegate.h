// Receiver of a terms configuration from the country lookup or the terms server (main thread).
#pragma once

namespace terms {

struct TermsServerData;

class TermsHTTPDelegate {
public:
    virtual ~TermsHTTPDelegate() = default;
    virtual void termsUpdatedWithData(const TermsServerData& data) = 0;
    virtual void termsDownloadFailed() = 0;
};

} // namespace terms
