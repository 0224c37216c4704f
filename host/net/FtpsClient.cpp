/*
 * Runs FTP listings and downloads over TLS on one set of transfers shared by the whole process.
 * start registers a request and configures its handle, poll moves the transfers along, and settle
 * turns libcurl's code into the result before the caller's completion runs. A request that fails
 * its checks is registered as well, so its caller learns of it through the same completion.
 * Nothing is locked, so calls must not overlap. Parsing a listing's body is a separate step left
 * to the caller.
 */
#include "host/net/FtpsClient.h"

#include "host/net/CurlMulti.h"
#include "host/net/HttpsClient.h"

namespace host::net {

namespace {

using Transfers = CurlTransfers<FtpsResult>;
using Transfer = Transfers::Transfer;

Transfers& client()
{
    static Transfers transfers;
    return transfers;
}

int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    // The total is 0 while the size is unknown, which would divide by zero. 16 MiB of 64 MiB is
    // reported as 0.25.
    if (transfer->progress && total > 0)
        transfer->progress(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
    // Any other value would make libcurl abort the transfer.
    return 0;
}

// Percent-encodes everything but letters, digits and "-._~", so "a b#1" becomes "a%20b%231" and
// the "#" cannot start a URL fragment.
std::string escapeSegment(const std::string& segment)
{
    char* escaped = curl_easy_escape(nullptr, segment.c_str(), static_cast<int>(segment.size()));
    if (!escaped)
        return std::string();
    std::string text(escaped);
    curl_free(escaped);
    return text;
}

// Appends the escaped segments of a "/"-separated path; false when one is not plain. Empty segments
// (leading, doubled or trailing slashes) are skipped.
bool appendSegments(std::string& url, const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (!segment.empty()) {
            // Checked before escaping, which leaves dots alone: a ".." would otherwise reach the
            // URL and could climb out of the server's folder. On failure the URL keeps the
            // segments added so far, and ftpsUrl discards it.
            if (!isPlainEntryName(segment))
                return false;
            url += "/" + escapeSegment(segment);
        }
        start = end + 1;
    }
    return true;
}

FtpsRequestId start(const FtpsServer& server, const std::string& path, bool listing, FtpsDone done,
                    FtpsProgress progress)
{
    Transfers& c = client();
    // The reference stays valid while other requests come and go, because the map holds each
    // transfer by pointer. That also lets libcurl keep its address for the callbacks below.
    Transfer& transfer = c.make(std::move(done));
    transfer.progress = std::move(progress);
    transfer.maxBody = listing ? server.maxListingBytes : server.maxFileBytes;

    const std::string url = ftpsUrl(server, path, listing);
    if (server.user.empty() || server.password.empty())
        Transfers::refuse(transfer, "no account is set");
    else if (url.empty())
        Transfers::refuse(transfer, "the address is not plain");
    // Also catches a transfer that make refused for want of a handle. The id is returned all the
    // same, and the error arrives at the next poll.
    if (transfer.refused)
        return transfer.id;

    CURL* easy = transfer.easy;
    // libcurl copies string options, so the local url and the server's strings need not outlive
    // this call.
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
    // TLS before the account is sent, and on every data connection; nothing goes in the clear.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Keeps the control connection encrypted after login instead of dropping back to clear text.
    curl_easy_setopt(easy, CURLOPT_FTP_SSL_CCC, static_cast<long>(CURLFTPSSL_CCC_NONE));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, server.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, server.password.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, server.connectTimeoutMs);
    if (server.totalTimeoutMs > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, server.totalTimeoutMs);
    // Fails a transfer that stays below 1 byte a second for stallSeconds. The response timeout
    // below covers a server that leaves a command unanswered.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, server.stallSeconds);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, server.stallSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback hosts are reached directly even when the environment names a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // The trailing "/" of a folder URL makes libcurl request a listing; this replaces its default
    // command with MLSD, whose lines parseMlsdListing can read.
    if (listing)
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Transfer::collectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting is off by default, and reportProgress would not be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    c.start(transfer);
    return transfer.id;
}

// A failed request keeps no body.
void settle(Transfer& transfer, CURLcode result)
{
    // Tested first because collectBody stops an oversized body by returning 0, which libcurl
    // reports only as a general write error.
    if (transfer.overflow)
        transfer.result.error = "the answer is too long";
    else if (result != CURLE_OK)
        transfer.result.error = curl_easy_strerror(result);
    else
        transfer.result.ok = true;
    if (!transfer.result.ok)
        transfer.result.body.clear();
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowered(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

} // namespace

bool isPlainEntryName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // A std::string can hold a NUL, but a C string made from it would end there and name something
    // else.
    for (const char ch : name)
        if (ch == '/' || ch == '\0')
            return false;
    return true;
}

std::vector<FtpEntry> parseMlsdListing(const std::string& text)
{
    std::vector<FtpEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "fact=value;fact=value; name": the facts end at the first blank.
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0)
            continue;
        const std::string facts = line.substr(0, blank);
        FtpEntry entry;
        // Everything after the first blank is the name, so later blanks survive:
        // "Type=file;Size=12; my map.txt" gives "my map.txt".
        entry.name = line.substr(blank + 1);
        std::string type;
        size_t factStart = 0;
        while (factStart < facts.size()) {
            size_t factEnd = facts.find(';', factStart);
            if (factEnd == std::string::npos)
                factEnd = facts.size();
            const std::string fact = facts.substr(factStart, factEnd - factStart);
            const size_t equals = fact.find('=');
            // Fact names and the type's value are compared without regard to case, and other facts
            // are ignored.
            if (equals != std::string::npos && lowered(fact.substr(0, equals)) == "type")
                type = lowered(fact.substr(equals + 1));
            factStart = factEnd + 1;
        }
        if (type == "cdir" || type == "pdir" || !isPlainEntryName(entry.name))
            continue;
        // An entry with another type, or with no type fact, is kept as FtpEntryOther.
        if (type == "file")
            entry.type = FtpEntryFile;
        else if (type == "dir")
            entry.type = FtpEntryFolder;
        entries.push_back(entry);
    }
    return entries;
}

std::string ftpsUrl(const FtpsServer& server, const std::string& path, bool folder)
{
    if (!isValidHost(server.host) || path.find('\0') != std::string::npos)
        return std::string();
    std::string url = "ftp://" + server.host;
    // The server's folder comes first and passes the same checks as the path. Folder "/pub/" and
    // path "a b" give "/pub/a%20b" after the host, plus a final "/" when a folder is asked for.
    if (!appendSegments(url, server.folder) || !appendSegments(url, path))
        return std::string();
    if (folder)
        url += "/";
    return url;
}

FtpsRequestId FtpsClient::list(const FtpsServer& server, const std::string& path, FtpsDone done)
{
    return start(server, path, true, std::move(done), nullptr);
}

FtpsRequestId FtpsClient::download(const FtpsServer& server, const std::string& path, FtpsDone done,
                                   FtpsProgress progress)
{
    return start(server, path, false, std::move(done), std::move(progress));
}

// The request is dropped without calling its completion; an unknown or already finished id is
// ignored.
void FtpsClient::cancel(FtpsRequestId id)
{
    client().cancel(id);
}

bool FtpsClient::isPending(FtpsRequestId id)
{
    return client().isPending(id);
}

size_t FtpsClient::pendingCount()
{
    return client().count();
}

// Each transfer leaves the set before its completion runs, so a completion may start or cancel
// other requests.
void FtpsClient::poll()
{
    client().poll(settle);
}

// Skips the wait when a refused request is pending, so that its error is delivered at once.
void FtpsClient::pollWaiting(int timeoutMs)
{
    client().pollWaiting(timeoutMs, settle);
}

} // namespace host::net
