// Mirrors the download folder of the developer's file server into the player's Documents folder over FTPS:
// lists the folder (and its subfolders, breadth-first, when asked), makes the matching local folders, then
// fetches the files one after another. Polled for progress and the end. Server, folder, account and the
// trusted certificates are settings ("ftp.host", "ftp.folder", "ftp.user", "ftp.password", "ftp.ca_file");
// without an account a run fails at once. Main thread only.
#pragma once
#include "host/net/FtpsClient.h"

#include <deque>
#include <string>

class DownloadManager {
public:
    enum class State { Idle, Listing, Downloading, Done, Failed };

    DownloadManager() = default;
    ~DownloadManager();
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    // A new run from the top of the download folder (a running one is dropped).
    void StartConnection(bool withFolders);
    void StartConnectionWithPath(const std::string& path);
    void DownloadFile(const std::string& path);
    bool IsDone() const { return Done; }
    // The run stopped on an error (no account, a failed listing, download or write); nothing is retried.
    bool IsFailed() const { return state == State::Failed; }
    float GetProgress() const { return progress; }
    State getState() const { return state; }

    // The server settings used by runs (read from the platform settings at each StartConnection).
    void setServer(const host::net::FtpsServer& server) { serverOverride = server; useOverride = true; }
    // The Documents folder (the data folder's "Documents" by default).
    void setDocumentsFolder(const std::string& folder) { documentsOverride = folder; }
    const std::string& documentsFolder() const { return applicationDocumentsDir; }

    // A file larger than this is not fetched (the run fails).
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

private:
    void listCompleted(const host::net::FtpsResult& result);
    void downloadCompleted(const std::string& path, const host::net::FtpsResult& result);
    void fail(const std::string& what);
    void cancelRequests();

    host::net::FtpsRequestId listDir = 0;
    host::net::FtpsRequestId downloadFile = 0;
    std::deque<std::string> _filesToDownload;
    std::deque<std::string> _foldersToCheck;
    std::string _savedPath;
    std::string applicationDocumentsDir;
    bool Done = false;
    bool mbWithFolders = false;
    float progress = 0.0f;
    State state = State::Idle;
    host::net::FtpsServer server;
    host::net::FtpsServer serverOverride;
    bool useOverride = false;
    std::string documentsOverride;
    // Each run takes a new number; answers of an older run are dropped.
    unsigned run = 0;
};

// Makes the folder and its missing parents under root (which must exist), following no symbolic link;
// false when a part of the path is a link or no folder.
bool makeFoldersUnder(const std::string& root, const std::string& relative);
// Writes the bytes to root + relative through a temporary file (mode 0644) and a rename, following no
// symbolic link on the way; false when that is not possible.
bool writeFileUnder(const std::string& root, const std::string& relative, const std::string& bytes);
