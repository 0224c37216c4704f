// Small files of the player's data folder that stand in for platform stores (user defaults,
// scheduled notifications): where they live and how they are replaced without ever leaving half a file.
#pragma once
#include <string>

namespace host::files {

// "<data folder>/<name>", the data folder being $XDG_DATA_HOME/detective or ~/.local/share/detective
// (the working folder when neither is known).
std::string dataFilePath(const std::string& name);

// Writes bytes to a temporary file beside path (creating missing folders), flushes it to disk and renames
// it into place, so a crash leaves the old file or the new one whole. Logs "<logPrefix>: ..." on failure.
bool replaceFile(const std::string& path, const std::string& bytes, const char* logPrefix);

} // namespace host::files
