// The cloud document container of this host: a folder named by the setting "icloud.folder" (none: the player
// has no cloud account). Documents are whole files, written through a temporary file and a rename; reads
// and writes answer on the main queue after "icloud.delay_frames" passes of the main loop (0 by default).
// Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace host::cloud {

// The container folder, or "" when there is none.
std::string containerPath();

using WriteAnswer = std::function<void(bool ok)>;
// ok is false when the file could not be read (then bytes is empty).
using ReadAnswer = std::function<void(bool ok, const std::string& bytes)>;

// Replaces the document at path (creating its folder) with the bytes.
void writeDocument(const std::string& path, const std::string& bytes, WriteAnswer answer);
// Reads the document at path, but at most maxBytes + 1 bytes: a longer document shows as longer than maxBytes.
void readDocument(const std::string& path, size_t maxBytes, ReadAnswer answer);

} // namespace host::cloud
