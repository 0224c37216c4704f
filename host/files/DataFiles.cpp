/*
 * Picks the data folder from the environment and replaces files by writing a sibling, syncing it
 * and renaming it over the target.
 */
#include "host/files/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::files {

std::string dataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') // relative values are to be ignored
        return std::string(xdg) + "/detective";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/detective";
    return "/tmp/detective";
}

std::string dataFilePath(const std::string& name)
{
    return dataFolder() + "/" + name;
}

namespace {

void makeParentFolders(const std::string& path)
{
    // For "/a/b/c.xml" this makes "/a" and "/a/b". Errors are ignored: existing folders are
    // normal, and a real failure shows when the file is opened.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

} // namespace

bool writeAllAndSync(int fd, const std::string& bytes)
{
    // A write may take only part of the bytes, so it continues from where the last one stopped.
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

bool replaceFile(const std::string& path, const std::string& bytes, const char* logPrefix)
{
    makeParentFolders(path);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", logPrefix, temp.c_str());
        return false;
    }
    bool ok = writeAllAndSync(fd, bytes);
    // The descriptor is closed even after a failed write, and a failing close counts as failure.
    // Only then may the rename replace the old file.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "%s: writing '%s' failed\n", logPrefix, path.c_str());
        return false;
    }
    return true;
}

} // namespace host::files
