// Where the foundation finds bundle files and the documents folder.
// By default both come from the engine's file utilities; tests and tools can point them elsewhere.
#pragma once
#include <functional>
#include <string>

using ResourceResolver = std::function<std::string(const std::string& name)>;

// Full path of a bundle resource (a missing file resolves to its own name).
std::string resolveGameResource(const std::string& name);
// Folder of the player's files (settings, saves), with a trailing '/' unless empty.
std::string gameDocumentsPath();

// Replaces the resolver (an empty function restores the default).
void setGameResourceResolver(ResourceResolver resolver);
// Replaces the documents folder (an empty text restores the default).
void setGameDocumentsPath(const std::string& path);

// Reads a whole file; false when it cannot be opened.
bool readGameFile(const std::string& path, std::string& out);
// Creates a folder and its missing parents; true when it exists afterwards.
bool makeGameDirectories(const std::string& folder);
// Writes a file through a temporary file renamed into place, so a crash never leaves half a file.
bool writeGameFileAtomically(const std::string& path, const std::string& bytes);

// One engine log line; the caller gives the subsystem prefix ("strings: ...").
void gameLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
