// Listings and downloads over FTP with TLS required on the control and the data connections (explicit
// FTPS): the peer's certificate and name are checked, credentials are sent only inside TLS, connecting,
// stalls and the whole request are timed out and bodies are capped. Requests run inside poll(), which the
// main loop calls once per frame; completions run on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::net {

struct FtpsServer {
    std::string host;   // "name" or "name:port"
    std::string folder; // the folder on the server every path is under ("" for the account's top)
    std::string user;
    std::string password;
    std::string caFile; // certificates to trust in place of the system's (empty: the system's)
    long connectTimeoutMs = 10000;
    long stallSeconds = 30;  // no byte for this long fails the request
    long totalTimeoutMs = 0; // 0: no limit on the whole request
    size_t maxListingBytes = 1024 * 1024;
    size_t maxFileBytes = 64 * 1024 * 1024;
};

enum FtpEntryType {
    FtpEntryOther = 0,
    FtpEntryFolder = 4,
    FtpEntryFile = 8,
};

struct FtpEntry {
    std::string name;
    int type = FtpEntryOther;
};

// A name that may become part of a path here: not empty, not "." or "..", no "/" and no NUL.
bool isPlainEntryName(const std::string& name);
// The entries of an MLSD answer, in order. Lines without facts or name, the current and parent folder
// entries and names that are not plain are left out.
std::vector<FtpEntry> parseMlsdListing(const std::string& text);
// "ftp://host/<folder>/<path>" with every segment escaped; a folder ends with "/". "" when the host is not a
// plain host name or a segment of the path is not plain.
std::string ftpsUrl(const FtpsServer& server, const std::string& path, bool folder);

struct FtpsResult {
    bool ok = false;
    std::string body;  // the listing or the file
    std::string error; // why it failed (never holds credentials)
};

using FtpsRequestId = uint64_t;
using FtpsDone = std::function<void(const FtpsResult&)>;
using FtpsProgress = std::function<void(float fraction)>;

class FtpsClient {
public:
    // Lists the folder at path (under the server's folder) with MLSD. A request that cannot be made (no
    // credentials, a bad host or path) completes with an error at the next poll without touching the network.
    static FtpsRequestId list(const FtpsServer& server, const std::string& path, FtpsDone done);
    // Fetches the file at path; progress is told the fraction received when the size is known.
    static FtpsRequestId download(const FtpsServer& server, const std::string& path, FtpsDone done,
                                  FtpsProgress progress = nullptr);
    static void cancel(FtpsRequestId id);
    static bool isPending(FtpsRequestId id);
    static size_t pendingCount();
    static void poll();
    // Waits at most timeoutMs for network activity, then polls (tests and shutdown).
    static void pollWaiting(int timeoutMs);
};

} // namespace host::net
