// Settings of the outside services (hosts, account ids, keys): a small "key = value" file kept outside the
// repository, in $XDG_CONFIG_HOME/detective/platform.conf (or ~/.config/...) unless a file is named.
// An empty or missing key leaves its service off. Values are never logged.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace host::settings {

// The text without the blanks, tabs and carriage returns at either end (for this file and its kin).
std::string trimmedSettingText(const std::string& text);

class PlatformSettings {
public:
    virtual ~PlatformSettings() = default;
    // The value of the key, empty when it is not set.
    virtual std::string value(const std::string& key) const = 0;

    // The settings in use (read from defaultPath() on first use unless another source is installed).
    static const PlatformSettings& current();
    // Installs a source (a file's, or a test's); null goes back to the default file.
    static void install(std::shared_ptr<const PlatformSettings> settings);
    // Reads the file at path and installs it; a missing file gives empty settings.
    static void useFile(const std::string& path);
    static std::string defaultPath();
};

// Values read from text: one "key = value" a line; blank lines and lines starting with "#" are skipped;
// blanks around keys and values are dropped. Malformed lines are skipped (the line number is logged).
class FileSettings : public PlatformSettings {
public:
    static std::shared_ptr<FileSettings> fromText(const std::string& text, const std::string& origin);
    static std::shared_ptr<FileSettings> fromFile(const std::string& path);
    std::string value(const std::string& key) const override;

private:
    std::map<std::string, std::string> m_values;
};

// The test double: values set in code.
class MemorySettings : public PlatformSettings {
public:
    MemorySettings() = default;
    explicit MemorySettings(std::map<std::string, std::string> values) : m_values(std::move(values)) {}
    void set(const std::string& key, const std::string& value) { m_values[key] = value; }
    std::string value(const std::string& key) const override;

private:
    std::map<std::string, std::string> m_values;
};

} // namespace host::settings
