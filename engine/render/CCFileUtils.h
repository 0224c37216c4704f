// File lookup and loading: relative resource names become full paths by trying every search path
// with every resolution directory (answers cached), whole files are read into memory, property
// lists become CCDictionary/CCArray/CCString trees, and saves live under the documents path.
// One instance per process, main thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

class CCArray;
class CCDictionary;

class CCFileUtils : public TypeInfo {
public:
    // The one instance; the first call creates the platform's CCFileUtilsIOS and runs init.
    static CCFileUtils* instance();
    // Deletes the instance; the next instance() builds a fresh one.
    static void purge();

    // Folder that stands for the application bundle (default: the project's content/ folder).
    static void setBundleRoot(const std::string& folder);
    static const std::string& bundleRoot();
    // The player's data folder (default: $XDG_DATA_HOME/detective/ or ~/.local/share/detective/).
    static void setDocumentsRoot(const std::string& folder);

    ~CCFileUtils() override;
    uint64_t classTypeId() override;

    virtual void clearPathCache();
    // Whole file as a new[] buffer the caller delete[]s; no terminating zero. Null and size 0 when
    // the file cannot be read; an empty file gives a non-null buffer and size 0.
    virtual unsigned char* readWholeFile(const std::string& name, const char* mode, unsigned long* size);
    // One entry of a zip archive by exact name (the zip path is not resolved); null on any failure.
    virtual unsigned char* readZipEntry(const char* zipPath, const char* entryName, unsigned long* size);
    // Full path of a resource, or the name itself when nothing is found (failures are not cached).
    virtual std::string resolvePath(const std::string& name);
    // Reads a name-lookup property list ("metadata"/"version" 1, "filenames").
    virtual void loadNameLookupFile(const std::string& file);
    // Retains the dictionary (null clears the lookup).
    virtual void setNameLookup(CCDictionary* lookup);
    // The directory part of relativeFile followed by the mapped name.
    virtual std::string pathBesideFile(const std::string& name, const std::string& relativeFile);
    virtual void replaceResolutionDirectories(const std::vector<std::string>& directories);
    virtual void appendResolutionDirectory(const std::string& directory);
    virtual const std::vector<std::string>& resolutionDirectories() const;
    virtual void replaceSearchPaths(const std::vector<std::string>& paths);
    virtual const std::vector<std::string>& searchPathList() const;
    // Writable folder for saves, with a trailing "/".
    virtual std::string documentsPath() = 0;
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool isAbsolute(const std::string& path);
    virtual void setFailureNotify(bool notify);
    virtual bool failureNotify() const;
    virtual bool init();
    virtual std::string mapFileName(const std::string& name);
    // Searches searchPath + the name's own directory + resolutionDir for the name's file part.
    virtual std::string pathUnder(const std::string& name, const std::string& resolutionDir,
                                  const std::string& searchPath);
    virtual std::string pathInDirectory(const std::string& directory, const std::string& file);
    // New dictionary (reference count 1, not autoreleased); empty when the file is missing or bad.
    virtual CCDictionary* dictionaryFromPlist(const std::string& file);
    // New array (reference count 1, not autoreleased); empty when the file is missing or bad.
    virtual CCArray* arrayFromPlist(const std::string& file);

    // Appends a search path ("/" added; relative paths are put under the default resource root).
    void appendSearchPath(const std::string& path);

    // Entries of the path cache (requested name -> full path), for inspection.
    const std::map<std::string, std::string>& pathCache() const { return m_pathCache; }

protected:
    CCFileUtils() = default;

    CCDictionary* m_nameLookup = nullptr;
    std::vector<std::string> m_resolutionDirectories;
    std::vector<std::string> m_searchPaths;
    std::string m_defaultResourceRoot;
    std::map<std::string, std::string> m_pathCache;

    static bool s_failureNotify;
};

// The platform's file utilities: the bundle is a folder (bundleRoot), property lists are XML read
// with tinyxml2.
class CCFileUtilsIOS : public CCFileUtils {
public:
    uint64_t classTypeId() override;
    std::string documentsPath() override;
    bool fileExists(const std::string& path) override;
    bool isAbsolute(const std::string& path) override;
    std::string pathInDirectory(const std::string& directory, const std::string& file) override;
    CCDictionary* dictionaryFromPlist(const std::string& file) override;
    CCArray* arrayFromPlist(const std::string& file) override;
};

// Forgets the shared user-settings object; nothing creates one, so this has no further effect.
void purgeSharedUserSettings();

} // namespace engine
