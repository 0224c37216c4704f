// Crash-safe file replacement for the player's files (saves, settings, pending purchases).
// A write goes to a temporary file in the same folder, is flushed to disk and renamed over the old file,
// so at any moment the path holds either the old or the new content, never a mixture.
#pragma once
#include <string>

// Replaces the file at `path` with `bytes`; false (old file untouched) when anything fails.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// Moves a file that cannot be read out of the way so that a later save cannot overwrite it: renames it to
// `path` + suffix, adding ".1", ".2" ... when that name is taken. Returns the new path, empty on failure
// (also when the file does not exist).
std::string setFileAside(const std::string& path, const std::string& suffix);

// Removes a file and makes the removal durable; true when the file is gone afterwards.
bool removeFileDurably(const std::string& path);
