/*
 * Parses "key = value" text into a map and keeps one settings object in use for the process. The
 * object is read from the default file at the first current(), or put in place by install(); both
 * hold the mutex that guards the shared pointer. fromFile() only reads the bytes and leaves the
 * parsing to fromText().
 */
#include "host/settings/PlatformSettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace host::settings {

namespace {

std::mutex g_mutex;
std::shared_ptr<const PlatformSettings> g_current;

} // namespace

std::string trimmedSettingText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    // A kept character exists by now, so this finds one too. For " a b" and a tab, first is 1 and
    // last is 3, which gives "a b".
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The reference is good only while the object is installed or otherwise held, so fetch it afresh
// instead of keeping it across an install().
const PlatformSettings& PlatformSettings::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A missing file gives an empty object, not null, so it is stored and the file is not tried
    // again.
    if (!g_current)
        g_current = FileSettings::fromFile(defaultPath());
    return *g_current;
}

void PlatformSettings::install(std::shared_ptr<const PlatformSettings> settings)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(settings);
}

void PlatformSettings::useFile(const std::string& path)
{
    install(FileSettings::fromFile(path));
}

std::string PlatformSettings::defaultPath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is passed over and HOME is tried next.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/detective/platform.conf";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/detective/platform.conf";
    return "/tmp/detective/platform.conf";
}

std::shared_ptr<FileSettings> FileSettings::fromText(const std::string& text, const std::string& origin)
{
    auto settings = std::make_shared<FileSettings>();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string content = trimmedSettingText(line);
        if (content.empty() || content[0] == '#')
            continue;
        // Only the first "=" splits the line, so "k = a=b" gives the key "k" and the value "a=b".
        // A line without one and a line such as "= x" both end with an empty key.
        const size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? std::string() : trimmedSettingText(content.substr(0, equals));
        if (key.empty()) {
            // The line may hold a secret: only its number is told.
            std::fprintf(stderr, "Settings: %s line %d is not 'key = value'; skipped\n", origin.c_str(), number);
            continue;
        }
        // The last line with a given key wins.
        settings->m_values[key] = trimmedSettingText(content.substr(equals + 1));
    }
    return settings;
}

std::shared_ptr<FileSettings> FileSettings::fromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::make_shared<FileSettings>();
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str(), path);
}

std::string FileSettings::value(const std::string& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

std::string MemorySettings::value(const std::string& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

} // namespace host::settings
