/*
 * Resolves bundle names, locates the documents folder and wraps basic file and log calls. Each of
 * the two locations has a slot for an override. The lookups read their slot on every call and use
 * CCFileUtils while it is empty, so a new override affects the next call.
 */
#include "game/foundation/GameResources.h"

#include "game/foundation/AtomicFile.h"

#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"

#include <cstdarg>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ResourceResolver& resolverSlot()
{
    static ResourceResolver resolver;
    return resolver;
}

std::string& documentsSlot()
{
    static std::string path;
    return path;
}

std::string withSlash(std::string path)
{
    // An empty path stays empty, since gameDocumentsPath takes that as no override.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string defaultDocumentsPath()
{
    return engine::CCFileUtils::instance()->documentsPath();
}

} // namespace

std::string resolveGameResource(const std::string& name)
{
    const ResourceResolver& resolver = resolverSlot();
    if (resolver)
        return resolver(name);
    return engine::CCFileUtils::instance()->resolvePath(name);
}

std::string gameDocumentsPath()
{
    if (!documentsSlot().empty())
        return documentsSlot();
    return defaultDocumentsPath();
}

void setGameResourceResolver(ResourceResolver resolver)
{
    resolverSlot() = std::move(resolver);
}

void setGameDocumentsPath(const std::string& path)
{
    documentsSlot() = withSlash(path);
}

bool readGameFile(const std::string& path, std::string& out)
{
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, got);
    // fread returns 0 both at the end and on an error; after an error, out keeps the bytes read so
    // far.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool makeGameDirectories(const std::string& folder)
{
    if (folder.empty())
        return true;
    // Searching from 1 skips a leading slash: "/a/b" makes "/a", then "/a/b" when find returns
    // npos.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty())
            mkdir(part.c_str(), 0755);
        if (slash == std::string::npos)
            break;
    }
    // mkdir also fails for folders that exist, so its results are ignored and stat decides.
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeGameFileAtomically(const std::string& path, const std::string& bytes)
{
    return writeFileAtomically(path, bytes);
}

void gameLog(const char* format, ...)
{
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line is passed as an argument so that a % in it is not read as a format.
    engine::CCLog("%s", line);
}
