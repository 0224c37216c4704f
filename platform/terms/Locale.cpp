/*
 * Turns a POSIX locale name into language, region and script, taking the name from the environment
 * if asked. Letters are tested and converted by ASCII ranges, so the result does not depend on the
 * active C locale. A part that does not fit its form is left empty.
 */
#include "platform/terms/Locale.h"

#include <cstdlib>

namespace terms {

std::optional<std::string> normalizedCountryCode(const std::optional<std::string>& code)
{
    if (!code || code->size() != 2)
        return std::nullopt;
    std::string upper;
    for (char c : *code) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        upper += c;
    }
    return upper;
}

UserLocale parseLocaleName(const std::string& name)
{
    // "pt_BR.UTF-8" is cut to "pt_BR" and gives language "pt" and region "BR".
    UserLocale locale;
    // language[_territory][.codeset][@modifier]
    const std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX")
        return locale;
    const size_t underscore = base.find('_');
    const std::string language = base.substr(0, underscore);
    bool letters = !language.empty() && language.size() <= 3;
    for (const char c : language)
        letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (letters)
        for (const char c : language)
            locale.language += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (underscore != std::string::npos)
        locale.region = normalizedCountryCode(base.substr(underscore + 1));
    const size_t at = name.find('@');
    // Only a modifier of exactly four characters counts as a script: "uz_UZ@cyrl" gives "Cyrl",
    // while the five letters of "@latin" give none.
    if (at != std::string::npos && name.size() - at == 5) {
        for (size_t i = at + 1; i < name.size(); ++i) {
            const char c = name[i];
            const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            locale.script += static_cast<char>(i == at + 1 && lower >= 'a' && lower <= 'z' ? lower - 'a' + 'A' : lower);
        }
    }
    return locale;
}

UserLocale localeFromEnvironment()
{
    // The first variable that is not empty decides, even if its value is "C" and yields an empty
    // locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return parseLocaleName(value);
    }
    return UserLocale();
}

} // namespace terms
