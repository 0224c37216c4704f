// Small files of the player's data folder that stand in for platform stores (user defaults,
// scheduled notifications): where they live and how they are replaced without ever leaving half a file.
#pragma once
#include <string>

namespace host::files {

// The player's data folder: $XDG_DATA_HOME/detective when that is an absolute path, else
// ~/.local/share/detective, else /tmp/detective. No trailing slash; not created here.
std::string dataFolder();

// "<data folder>/<name>".
std::string dataFilePath(const std::string& name);

// Writes all the bytes to the open file and flushes them to disk; false on any failure (the file stays open).
bool writeAllAndSync(int fd, const std::string& bytes);

// Writes bytes to a temporary file beside path (creating missing folders), flushes it to disk and renames
// it into place, so a crash leaves the old file or the new one whole. Logs "<logPrefix>: ..." on failure.
bool replaceFile(const std::string& path, const std::string& bytes, const char* logPrefix);

} // namespace host::files
