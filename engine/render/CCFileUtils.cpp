/*
 * Turns resource names into full paths and loads files, zip entries and property lists. A relative
 * name is mapped through the optional name lookup, then tried under each search path with each
 * resolution directory, and the first hit is cached under the requested name. CCFileUtils holds
 * this search, while CCFileUtilsIOS supplies the tests against the bundle folder and the property
 * list loaders. The bundle and documents roots are globals outside the instance, so they can be
 * set before it exists and they outlive purge.
 */
#include "engine/render/CCFileUtils.h"

#include "host/files/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include <unzip.h>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCPlist.h"

#ifndef DET_DEFAULT_CONTENT_DIR
// Used when the build does not define the folder. Being relative, it is placed under the working
// folder by absoluteFolder.
#define DET_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {

namespace {

CCFileUtils* g_instance = nullptr;
std::string g_bundleRoot;  // empty until first asked: the built-in content folder
std::string g_documentsRoot;  // empty: the XDG default

// Bundle lookups must give absolute paths, so a relative root is taken from the working folder.
std::string absoluteFolder(const std::string& folder) {
    // With /opt/game as the working folder, "content" becomes "/opt/game/content" and an empty
    // name "/opt/game". If getcwd fails the name comes back unchanged, still relative.
    if (!folder.empty() && folder[0] == '/') return folder;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return folder;
    return folder.empty() ? std::string(cwd) : std::string(cwd) + "/" + folder;
}

// An empty path stays empty. Turning it into "/" would make an empty search path or resolution
// directory point to the filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// True for folders as well as files, so documentsPath can use it on a directory.
bool pathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Creates each level from the top down: "/a/b/" makes "/a", then "/a/b", and the last call repeats
// it with the slash. Results are ignored because mkdir also fails for levels that already exist.
void makeDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// Reads the whole of an open file; null when it is not a regular file or cannot be read.
unsigned char* readOpenFile(FILE* file, unsigned long* size) {
    struct stat st;
    // fopen can succeed on a directory in read mode, so the type is checked before the length is
    // trusted for an allocation.
    if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
    // For an empty file new[] of 0 still gives a non-null pointer, which is how callers tell it
    // from a failed read.
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length)];
    if (!buffer) return nullptr;
    *size = static_cast<unsigned long>(std::fread(buffer, 1, static_cast<size_t>(length), file));
    return buffer;
}

// Returns a tree whose reference belongs to the caller, or null for a file that is missing or does
// not parse. The path is resolved first so that the log names the file actually tried.
CCObject* readPlist(CCFileUtils* utils, const std::string& file) {
    const std::string path = utils->resolvePath(file);
    unsigned long size = 0;
    unsigned char* bytes = utils->readWholeFile(path, "rb", &size);
    if (!bytes) return nullptr;  // missing files are quiet
    std::string why;
    CCObject* root = plistParse(reinterpret_cast<const char*>(bytes), size, &why);
    delete[] bytes;
    if (!root) CCLog("Engine: property list '%s' is not readable: %s", path.c_str(), why.c_str());
    return root;
}

} // namespace

bool CCFileUtils::s_failureNotify = true;

CCFileUtils* CCFileUtils::instance() {
    if (!g_instance) {
        g_instance = new CCFileUtilsIOS();
        g_instance->init();
    }
    return g_instance;
}

// Pointers kept from instance() dangle after this. Search paths, resolution directories, the name
// lookup and the path cache go with the object.
void CCFileUtils::purge() {
    delete g_instance;
    g_instance = nullptr;
}

void CCFileUtils::setBundleRoot(const std::string& folder) {
    g_bundleRoot = withSlash(absoluteFolder(folder));
    // Cached paths contain the old root and would keep pointing there.
    if (g_instance) g_instance->clearPathCache();
}

const std::string& CCFileUtils::bundleRoot() {
    // The working folder is read once, at the first call; changing it later does not move the
    // bundle.
    if (g_bundleRoot.empty()) g_bundleRoot = withSlash(absoluteFolder(DET_DEFAULT_CONTENT_DIR));
    return g_bundleRoot;
}

void CCFileUtils::setDocumentsRoot(const std::string& folder) { g_documentsRoot = folder; }

CCFileUtils::~CCFileUtils() { CC_SAFE_RELEASE(m_nameLookup); }

uint64_t CCFileUtils::classTypeId() { return typeIdOf<CCFileUtils>(); }

void CCFileUtils::clearPathCache() { m_pathCache.clear(); }

// Seeds one search path and one empty resolution directory, so the nested loops in resolvePath
// have a pair to try before anything is configured.
bool CCFileUtils::init() {
    m_searchPaths.push_back(m_defaultResourceRoot);
    m_resolutionDirectories.push_back("");
    return true;
}

void CCFileUtils::appendSearchPath(const std::string& path) {
    // With the default empty resource root, "ui" is stored as "ui/" and "/data" as "/data/".
    // Earlier entries win in resolvePath, so the order of calls matters.
    std::string full = isAbsolute(path) ? path : m_defaultResourceRoot + path;
    m_searchPaths.push_back(withSlash(full));
}

void CCFileUtils::replaceSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    bool hasRoot = false;
    for (const std::string& path : paths) {
        appendSearchPath(path);
        // Compares the stored form, after the prefix and slash were added, so an entry "" counts
        // as the root itself.
        if (m_searchPaths.back() == m_defaultResourceRoot) hasRoot = true;
    }
    // The root goes last, as a fallback that does not override the caller's own paths.
    if (!hasRoot) m_searchPaths.push_back(m_defaultResourceRoot);
}

const std::vector<std::string>& CCFileUtils::searchPathList() const { return m_searchPaths; }

void CCFileUtils::replaceResolutionDirectories(const std::vector<std::string>& directories) {
    m_resolutionDirectories.clear();
    bool hasEmpty = false;
    for (const std::string& dir : directories) {
        if (dir.empty()) hasEmpty = true;
        m_resolutionDirectories.push_back(withSlash(dir));
    }
    // The empty directory lets files that have no resolution variant still be found, after the
    // listed ones were tried.
    if (!hasEmpty) m_resolutionDirectories.push_back("");
}

void CCFileUtils::appendResolutionDirectory(const std::string& directory) {
    // pathUnder joins the parts by plain concatenation and no slash is added here, so the
    // directory has to bring its own.
    m_resolutionDirectories.push_back(directory);
}

const std::vector<std::string>& CCFileUtils::resolutionDirectories() const { return m_resolutionDirectories; }

void CCFileUtils::setNameLookup(CCDictionary* lookup) {
    // Retaining first matters when the same dictionary is set again: releasing first could destroy
    // it.
    CC_SAFE_RETAIN(lookup);
    CC_SAFE_RELEASE(m_nameLookup);
    m_nameLookup = lookup;
}

void CCFileUtils::loadNameLookupFile(const std::string& file) {
    CCDictionary* dict = dictionaryFromPlist(file);
    if (!dict) return;
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")));
    if (metadata) {
        CCString* version = dynamic_cast<CCString*>(metadata->objectForKey(std::string("version")));
        CCDictionary* names = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("filenames")));
        // Any other version, or a missing "filenames" table, leaves the current lookup in place.
        // setNameLookup must retain the table before dict is released below, as dict owns it.
        if (version && version->intValue() == 1 && names) setNameLookup(names);
    }
    dict->release();
}

std::string CCFileUtils::mapFileName(const std::string& name) {
    if (m_nameLookup) {
        CCString* mapped = dynamic_cast<CCString*>(m_nameLookup->objectForKey(name));
        // An empty mapping counts as none, and the original name is used.
        if (mapped && mapped->length() > 0) return mapped->getString();
    }
    return name;
}

// The outer loop runs over search paths, so any resolution variant in an earlier path beats a
// better one in a later path. The cache key is the requested name, not the mapped one, so a hit
// skips the mapping too.
std::string CCFileUtils::resolvePath(const std::string& name) {
    if (isAbsolute(name)) return name;
    auto cached = m_pathCache.find(name);
    if (cached != m_pathCache.end()) return cached->second;
    const std::string mapped = mapFileName(name);
    for (const std::string& searchPath : m_searchPaths) {
        for (const std::string& resolutionDir : m_resolutionDirectories) {
            std::string full = pathUnder(mapped, resolutionDir, searchPath);
            if (!full.empty()) {
                m_pathCache[name] = full;
                return full;
            }
        }
    }
    // Not caching the failure lets a file that appears later be found.
    return name;
}

// The resolution directory goes between the name's folder and its file part: "ui/icon.png" with
// "hd/" under "/data/" is looked for at "/data/ui/hd/icon.png".
std::string CCFileUtils::pathUnder(const std::string& name, const std::string& resolutionDir,
                                   const std::string& searchPath) {
    const size_t slash = name.rfind('/');
    const std::string directoryPart = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);
    return pathInDirectory(searchPath + directoryPart + resolutionDir, filePart);
}

std::string CCFileUtils::pathInDirectory(const std::string& directory, const std::string& file) {
    const std::string full = directory + file;
    return fileExists(full) ? full : std::string();
}

// "b.png" beside "maps/level.tmx" gives "maps/b.png" if no mapping applies. The result is not
// checked for existence or made absolute.
std::string CCFileUtils::pathBesideFile(const std::string& name, const std::string& relativeFile) {
    const size_t slash = relativeFile.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return directory + mapFileName(name);
}

bool CCFileUtils::isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

void CCFileUtils::setFailureNotify(bool notify) { s_failureNotify = notify; }
bool CCFileUtils::failureNotify() const { return s_failureNotify; }

unsigned char* CCFileUtils::readWholeFile(const std::string& name, const char* mode, unsigned long* size) {
    unsigned long ignored = 0;
    if (!size) size = &ignored;
    *size = 0;
    // An unresolved name comes back as it was, so fopen then tries it against the working folder.
    const std::string path = resolvePath(name);
    FILE* file = std::fopen(path.c_str(), mode ? mode : "rb");
    if (!file) return nullptr;
    unsigned char* buffer = readOpenFile(file, size);
    std::fclose(file);
    return buffer;
}

unsigned char* CCFileUtils::readZipEntry(const char* zipPath, const char* entryName, unsigned long* size) {
    unsigned long ignored = 0;
    if (!size) size = &ignored;
    *size = 0;
    if (!zipPath || !entryName || !*zipPath) return nullptr;
    unzFile zip = unzOpen(zipPath);
    if (!zip) return nullptr;
    unsigned char* buffer = nullptr;
    unz_file_info info;
    // The order is required: locating selects the entry that the info and open calls act on. The 1
    // asks for a case-sensitive match.
    if (unzLocateFile(zip, entryName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        // The directory's size is a claim; what counts is what inflates.
        buffer = new (std::nothrow) unsigned char[info.uncompressed_size];
        if (buffer) {
            const int read = unzReadCurrentFile(zip, buffer, static_cast<unsigned>(info.uncompressed_size));
            // An entry is accepted only if it yields exactly the stated size; a read error or a
            // short entry frees the buffer and leaves size 0.
            if (read < 0 || static_cast<uLong>(read) != info.uncompressed_size) {
                delete[] buffer;
                buffer = nullptr;
            } else {
                *size = static_cast<unsigned long>(read);
            }
        }
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return buffer;
}

CCDictionary* CCFileUtils::dictionaryFromPlist(const std::string&) { return nullptr; }
CCArray* CCFileUtils::arrayFromPlist(const std::string&) { return nullptr; }

// ---- the platform's file utilities ----

uint64_t CCFileUtilsIOS::classTypeId() { return typeIdOf<CCFileUtilsIOS>(); }

// Uses the folder set by setDocumentsRoot, otherwise the host's data folder. The check runs on
// every call, so a folder deleted meanwhile is created again.
std::string CCFileUtilsIOS::documentsPath() {
    std::string root = g_documentsRoot;
    if (root.empty()) root = host::files::dataFolder();
    root = withSlash(root);
    if (!pathExists(root)) makeDirectories(root);
    return root;
}

bool CCFileUtilsIOS::fileExists(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/') return pathExists(path);
    // A relative path names a resource of the bundle.
    return pathExists(bundleRoot() + path);
}

bool CCFileUtilsIOS::isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Returns the path with the bundle root in front, not the relative one that was asked for. This is
// what makes resolvePath's answers absolute.
std::string CCFileUtilsIOS::pathInDirectory(const std::string& directory, const std::string& file) {
    if (!directory.empty() && directory[0] == '/') {
        const std::string full = directory + file;
        return pathExists(full) ? full : std::string();
    }
    const std::string full = bundleRoot() + directory + file;
    return pathExists(full) ? full : std::string();
}

// Never returns null: a missing, unreadable or wrongly typed list gives a new empty dictionary.
// Either way the caller owns one reference and must release it.
CCDictionary* CCFileUtilsIOS::dictionaryFromPlist(const std::string& file) {
    CCObject* root = readPlist(this, file);
    CCDictionary* dict = dynamic_cast<CCDictionary*>(root);
    if (dict) return dict;
    if (root) {
        CCLog("Engine: property list '%s' does not hold a dictionary", file.c_str());
        // A root of another type is not handed out, so its reference has to be dropped here.
        root->release();
    }
    return new CCDictionary();
}

// Follows dictionaryFromPlist: the caller always gets an array to release, empty when the list
// could not be used.
CCArray* CCFileUtilsIOS::arrayFromPlist(const std::string& file) {
    CCObject* root = readPlist(this, file);
    CCArray* array = dynamic_cast<CCArray*>(root);
    if (array) return array;
    if (root) {
        CCLog("Engine: property list '%s' does not hold an array", file.c_str());
        root->release();
    }
    return new CCArray();
}

void purgeSharedUserSettings() {}

} // namespace engine
