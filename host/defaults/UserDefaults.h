// The standard user defaults in place of the platform's: values by key, kept in memory and written to a small
// XML file ("userdefaults.xml" in the data folder) on synchronize. Main thread only.
// An absent key reads as false, 0 or "".
#pragma once
#include <map>
#include <string>

namespace host::defaults {

class UserDefaults {
public:
    // The process-wide store; reads its file on first use.
    static UserDefaults& standard();
    // Points the store at a file and reloads from it (the data folder is chosen at start-up; tests use temp dirs).
    static void useFile(const std::string& path);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    bool boolForKey(const std::string& key) const;
    int intForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes the file (through a temporary file renamed into place); false when it could not be written.
    bool synchronize();
    const std::string& path() const { return path_; }

private:
    UserDefaults() = default;
    void load();

    struct Value {
        char type = 's'; // 'b' bool, 'i' int, 's' string
        std::string text;
    };
    std::map<std::string, Value> values_;
    std::string path_;
};

} // namespace host::defaults
