/*
 * Replaces, sets aside and removes files with POSIX calls. The three public functions share one
 * pattern: change the folder entry with a rename or a remove, then call syncFolder once that has
 * succeeded. Failures are reported by the return value, and a failed write or move is also logged.
 */
#include "game/foundation/AtomicFile.h"

#include "game/foundation/GameResources.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path)
{
    // "save.xml" gives ".", "/save.xml" gives "/" and "/data/save.xml" gives "/data".
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is only durable once the folder's entry list reaches the disk.
void syncFolder(const std::string& path)
{
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const std::string& bytes)
{
    // One write may take fewer bytes than asked, so the loop goes on from the count done so far; a
    // call interrupted by a signal is simply repeated.
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool exists(const std::string& path)
{
    // lstat does not follow links, so a dangling symbolic link still counts as a taken name.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes)
{
    // A leftover from a crash is simply truncated and reused.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        gameLog("files: cannot write '%s'", temp.c_str());
        return false;
    }
    bool ok = writeAll(fd, bytes);
    // The system call stands left of && so that it runs even after a failed write; otherwise the
    // descriptor would stay open. The flush must precede the rename, or the new name could reach
    // the disk before its content.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        gameLog("files: writing '%s' failed; the previous file is kept", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}

std::string setFileAside(const std::string& path, const std::string& suffix)
{
    if (!exists(path))
        return std::string();
    std::string target = path + suffix;
    // With suffix ".bad", and "save.bad" and "save.bad.1" taken, the result is "save.bad.2".
    for (int n = 1; exists(target); ++n)
        target = path + suffix + "." + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        gameLog("files: cannot move '%s' aside to '%s'", path.c_str(), target.c_str());
        return std::string();
    }
    syncFolder(path);
    return target;
}

bool removeFileDurably(const std::string& path)
{
    // A failed removal still counts as success when there was no file to begin with.
    if (std::remove(path.c_str()) != 0)
        return !exists(path);
    syncFolder(path);
    return true;
}
