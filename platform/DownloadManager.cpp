/*
 * Runs a mirroring pass as a chain of asynchronous FTPS requests. Each listing answer queues files
 * and folders and starts the next listing; once no folder waits, the files are fetched one by one,
 * each answer starting the next. The queues, state and progress are shared by the callbacks, which
 * compare a captured run number with the current one before touching them. Local paths are walked
 * one segment at a time through directory descriptors, and a file appears under its final name
 * after it is completely written. An error ends the chain in fail.
 */
#include "platform/DownloadManager.h"

#include "game/foundation/GameResources.h"
#include "host/files/DataFiles.h"
#include "host/settings/PlatformSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using host::net::FtpsClient;
using host::net::FtpsResult;

namespace {

// Empty parts are dropped: "/a//b/" gives "a" and "b", while "" and "/" give nothing. Names are
// not judged here; the callers do that.
std::vector<std::string> segmentsOf(const std::string& path)
{
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            segments.push_back(path.substr(start, end - start));
        // When end is path.size(), start becomes one more than the size and the loop ends. A start
        // equal to the size is still valid for find and gives an empty part, which is skipped.
        start = end + 1;
    }
    return segments;
}

// An open folder for root + the segments, made where missing; -1 when a part is a link, no folder or not
// plain.
int openFolderChain(const std::string& root, const std::vector<std::string>& segments, size_t count)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // One descriptor is held at a time: each folder is opened relative to its parent, then the
    // parent is closed. The caller owns the descriptor that is returned.
    for (size_t i = 0; fd >= 0 && i < count; ++i) {
        const std::string& segment = segments[i];
        if (!host::net::isPlainEntryName(segment)) {
            ::close(fd);
            return -1;
        }
        // EEXIST also comes when a file or a link has this name; the openat below refuses both
        // through O_DIRECTORY and O_NOFOLLOW.
        if (::mkdirat(fd, segment.c_str(), 0755) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool makeRoot(const std::string& root)
{
    // The Documents folder itself is the player's own; only what the server names is checked.
    std::string partial;
    // The root has to be absolute, as the leading slash is put back: "/a/b" makes "/a", then
    // "/a/b".
    for (const std::string& segment : segmentsOf(root)) {
        partial += "/" + segment;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST above does not prove a folder, so the result is checked. stat follows links, so a
    // root that is a link to a folder is accepted.
    struct stat info {};
    return ::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool makeFoldersUnder(const std::string& root, const std::string& relative)
{
    // An empty relative path makes nothing and just tests that the root can be opened.
    const std::vector<std::string> segments = segmentsOf(relative);
    const int fd = openFolderChain(root, segments, segments.size());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The last segment is the file name and the rest are folders: "/maps/a.txt" opens or makes "maps",
// writes ".a.txt.download" there and renames it to "a.txt".
bool writeFileUnder(const std::string& root, const std::string& relative, const std::string& bytes)
{
    const std::vector<std::string> segments = segmentsOf(relative);
    if (segments.empty() || !host::net::isPlainEntryName(segments.back()))
        return false;
    const int folder = openFolderChain(root, segments, segments.size() - 1);
    if (folder < 0)
        return false;
    const std::string name = segments.back();
    const std::string temp = "." + name + ".download";
    bool ok = false;
    // O_TRUNC empties a temporary file left by an interrupted write.
    const int fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The mode given to openat is reduced by the umask and has no effect on an existing file,
        // so it is set again here.
        ok = ::fchmod(fd, 0644) == 0 && host::files::writeAllAndSync(fd, bytes);
        // close stands first so that it runs even after a failed write, and its own failure counts
        // too.
        ok = ::close(fd) == 0 && ok;
        // Renaming within one folder replaces an older file in one step, so a failed download
        // leaves that older file as it was.
        ok = ok && ::renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
        if (!ok)
            ::unlinkat(folder, temp.c_str(), 0);
    }
    ::close(folder);
    return ok;
}

DownloadManager::~DownloadManager()
{
    // The request callbacks hold a bare this, so outstanding requests are cancelled before the
    // members go.
    cancelRequests();
}

void DownloadManager::cancelRequests()
{
    // An id of 0 means that no request is outstanding.
    if (listDir)
        FtpsClient::cancel(listDir);
    if (downloadFile)
        FtpsClient::cancel(downloadFile);
    listDir = 0;
    downloadFile = 0;
}

void DownloadManager::StartConnection(bool withFolders)
{
    cancelRequests();
    // A late answer of the previous run now fails its thisRun check and cannot add to the new
    // queues.
    ++run;
    progress = 0.0f;
    mbWithFolders = withFolders;
    applicationDocumentsDir =
        documentsOverride.empty() ? host::files::dataFilePath("Documents") : documentsOverride;
    _filesToDownload.clear();
    _foldersToCheck.clear();
    Done = false;
    state = State::Listing;
    if (useOverride) {
        server = serverOverride;
    } else {
        const host::settings::PlatformSettings& settings = host::settings::PlatformSettings::current();
        server = host::net::FtpsServer();
        server.host = settings.value("ftp.host");
        server.folder = settings.value("ftp.folder");
        server.user = settings.value("ftp.user");
        server.password = settings.value("ftp.password");
        server.caFile = settings.value("ftp.ca_file");
    }
    // The cap can only lower the limit; a smaller one given through setServer stays.
    server.maxFileBytes = std::min(server.maxFileBytes, kMaxFileBytes);
    // The folder and the certificate file may be empty; host, user and password may not.
    if (server.host.empty() || server.user.empty() || server.password.empty()) {
        fail("no server or account is set");
        return;
    }
    if (!makeRoot(applicationDocumentsDir)) {
        fail("the Documents folder cannot be made");
        return;
    }
    // The empty path is the top folder. Children become "" + "/" + name, so their paths start with
    // a slash.
    StartConnectionWithPath("");
}

void DownloadManager::StartConnectionWithPath(const std::string& path)
{
    const unsigned thisRun = run;
    _savedPath = path;
    state = State::Listing;
    listDir = FtpsClient::list(server, path, [this, thisRun](const FtpsResult& result) {
        if (thisRun != run)
            return;
        // Cleared before the answer is handled, because listCompleted may start the next request
        // and store its id here.
        listDir = 0;
        listCompleted(result);
    });
}

void DownloadManager::listCompleted(const FtpsResult& result)
{
    if (!result.ok) {
        fail("listing '" + _savedPath + "' failed: " + result.error);
        return;
    }
    gameLog("%s completed!", _savedPath.empty() ? "/" : _savedPath.c_str());
    // "." and ".." (and unsafe names) never come out of the parser, wherever the server lists them.
    for (const host::net::FtpEntry& entry : host::net::parseMlsdListing(result.body)) {
        // The same path serves on the server and below the Documents folder: "a.txt" listed in
        // "/maps" becomes "/maps/a.txt".
        const std::string path = _savedPath + "/" + entry.name;
        if (entry.type == host::net::FtpEntryFile) {
            _filesToDownload.push_back(path);
        } else if (entry.type == host::net::FtpEntryFolder && mbWithFolders) {
            // Made during the listing rather than when a file is saved, so folders without files
            // are mirrored too.
            if (!makeFoldersUnder(applicationDocumentsDir, path)) {
                fail("the folder '" + path + "' cannot be made");
                return;
            }
            _foldersToCheck.push_back(path);
        }
    }
    if (!_foldersToCheck.empty()) {
        // Copied, since pop_front destroys the element.
        const std::string next = _foldersToCheck.front();
        _foldersToCheck.pop_front();
        StartConnectionWithPath(next);
        return;
    }
    _savedPath.clear();
    for (const std::string& path : _filesToDownload)
        gameLog("%s", path.c_str());
    // An empty download folder is a success, not an error.
    if (_filesToDownload.empty()) {
        Done = true;
        state = State::Done;
        return;
    }
    DownloadFile(_filesToDownload.front());
}

void DownloadManager::DownloadFile(const std::string& path)
{
    const unsigned thisRun = run;
    state = State::Downloading;
    // Progress is that of the current file and starts again from zero with each one.
    progress = 0.0f;
    gameLog("Downloading: %s%s", server.host.c_str(), path.c_str());
    // The callback keeps its own copy of the path, because the argument may refer to the front of
    // the queue, which is popped later.
    downloadFile = FtpsClient::download(
        server, path,
        [this, thisRun, path](const FtpsResult& result) {
            if (thisRun != run)
                return;
            downloadFile = 0;
            downloadCompleted(path, result);
        },
        [this, thisRun](float fraction) {
            if (thisRun == run)
                progress = fraction;
        });
}

void DownloadManager::downloadCompleted(const std::string& path, const FtpsResult& result)
{
    if (!result.ok) {
        fail("download of '" + path + "' failed: " + result.error);
        return;
    }
    gameLog("Saving to: %s%s", applicationDocumentsDir.c_str(), path.c_str());
    if (!writeFileUnder(applicationDocumentsDir, path, result.body)) {
        fail("'" + path + "' cannot be written");
        return;
    }
    // Popped after the file is saved. The comparison matters when DownloadFile was called directly
    // with a path that is not at the front of the queue.
    if (!_filesToDownload.empty() && _filesToDownload.front() == path)
        _filesToDownload.pop_front();
    if (_filesToDownload.empty()) {
        Done = true;
        state = State::Done;
        return;
    }
    DownloadFile(_filesToDownload.front());
}

// Done is left untouched, so a caller that polls IsDone must ask IsFailed as well.
void DownloadManager::fail(const std::string& what)
{
    gameLog("DownloadManager: %s", what.c_str());
    cancelRequests();
    state = State::Failed;
}
