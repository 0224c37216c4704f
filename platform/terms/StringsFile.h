// Localised texts of a resource bundle: ".strings" files of '"key" = "value";' pairs, with C comments,
// backslash escapes (\" \\ \n \t \r \uXXXX) and unquoted word keys or values. A file that breaks the form
// keeps the pairs read before the break and logs where it stopped.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace terms {

// The pairs of a ".strings" text; none when nothing could be read at all (not even an empty file).
std::map<std::string, std::string> parseStringsFile(const std::string& text, std::string* problem = nullptr);

// A resource bundle of the content folder ("ipad/<name>"): its texts in the user's language, else English.
class StringsBundle {
public:
    // The bundle of that name, none when the folder does not exist.
    static std::optional<StringsBundle> named(const std::string& name);
    // A bundle folder given by path (tests).
    static std::optional<StringsBundle> atPath(const std::string& folder);

    // The text of the key, or the missing value.
    std::string localizedString(const std::string& key, const std::string& missingValue) const;

private:
    std::map<std::string, std::string> m_texts;
};

// The user's language ("de" of de_DE.UTF-8) from LC_ALL, LC_MESSAGES or LANG, empty without one.
std::string userLanguage();

} // namespace terms
