// The user's locale as the environment gives it (LC_ALL, then LC_MESSAGES, then LANG; the first one set):
// "de_DE.UTF-8" is language "de", region "DE"; "zh_SG.UTF-8@hans" also has the script "Hans"; "C" and
// "POSIX" have neither.
#pragma once
#include <optional>
#include <string>

namespace terms {

struct UserLocale {
    std::string language;              // lower case, empty when none
    std::optional<std::string> region; // a country code (see normalizedCountryCode)
    std::string script;                // "Hans" of a "@hans" modifier (title case), empty when none
};

UserLocale localeFromEnvironment();
UserLocale parseLocaleName(const std::string& name);

// A country code upper-cased: exactly two letters A-Z, else none.
std::optional<std::string> normalizedCountryCode(const std::optional<std::string>& code);

} // namespace terms
