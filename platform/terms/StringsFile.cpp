/*
 * Picks a bundle's strings file by the user's language and parses it into the key-to-text map that
 * lookups read. StringsBundle::atPath hands the first file that opens to parseStringsFile, where
 * StringsParser walks the bytes once with a single position, m_pos. Each step leaves m_pos just
 * past what it consumed, and a failure reports that position and ends the parse. Pairs stored
 * before it stay in the map.
 */
#include "platform/terms/StringsFile.h"

#include "engine/render/CCFileUtils.h"
#include "platform/terms/Locale.h"
#include "platform/terms/TermsLog.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace terms {

namespace {

// Keeps a reference to the text, so the string must outlive the parser.
class StringsParser {
public:
    explicit StringsParser(const std::string& text) : m_text(text)
    {
        // A UTF-8 byte order mark is stepped over; left in, it would fail the first token as
        // neither a quote nor a word character.
        if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_pos = 3;
    }

    // Reads pairs until the end or a break; false with the problem at a break.
    bool parse(std::map<std::string, std::string>& out, std::string& problem)
    {
        for (;;) {
            if (!skipBlanks(problem))
                return false;
            if (m_pos >= m_text.size())
                return true;
            std::string key, value;
            if (!token(key, problem))
                return false;
            if (!skipBlanks(problem))
                return false;
            if (peek() == ';') { // a key alone stands for itself
                ++m_pos;
                out[key] = key;
                continue;
            }
            if (peek() != '=')
                return fail(problem, "'=' expected");
            ++m_pos;
            if (!skipBlanks(problem) || !token(value, problem) || !skipBlanks(problem))
                return false;
            if (peek() != ';')
                return fail(problem, "';' expected");
            ++m_pos;
            // A duplicate key overwrites the earlier text.
            out[key] = value;
        }
    }

private:
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    bool fail(std::string& problem, const char* what)
    {
        problem = std::string(what) + " at byte " + std::to_string(m_pos);
        return false;
    }

    // Skips white space and both comment forms in any mix. A line comment may end with the text,
    // but an unclosed block comment is a failure.
    bool skipBlanks(std::string& problem)
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "//") == 0) {
                const size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string::npos ? m_text.size() : end + 1;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                const size_t end = m_text.find("*/", m_pos + 2);
                if (end == std::string::npos)
                    return fail(problem, "unclosed comment");
                m_pos = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // The slash and colon let unquoted paths through, so a comment after a bare word needs a blank
    // before it: a//b is one word.
    static bool isWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-' || c == '$' || c == '/' || c == ':';
    }

    // The lead byte carries the top bits and each following byte six more: U+20AC gives 0xE2 0x82
    // 0xAC. token() combines or replaces surrogates before calling this.
    static void appendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Shifts in exactly four hex digits: 00e9 gives 0xE9. With fewer than four bytes left m_pos
    // stays put; at a bad digit it has already moved past it.
    bool hex4(uint32_t& code)
    {
        if (m_pos + 4 > m_text.size())
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Appends to out, which must come in empty, since the bare-word branch takes an empty out as
    // nothing read. A quoted token may be empty.
    bool token(std::string& out, std::string& problem)
    {
        if (peek() != '"') {
            while (m_pos < m_text.size() && isWordChar(m_text[m_pos]))
                out += m_text[m_pos++];
            return out.empty() ? fail(problem, "a key or value expected") : true;
        }
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                break;
            const char e = m_text[m_pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'U':
            case 'u': {
                uint32_t code = 0;
                if (!hex4(code))
                    return fail(problem, "bad \\u escape");
                if (code >= 0xD800 && code < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
                    m_pos += 2;
                    uint32_t low = 0;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return fail(problem, "bad surrogate pair");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xD800 && code <= 0xDFFF) {
                    // A lone half has no valid UTF-8 form, so the replacement character takes its
                    // place and the parse goes on.
                    code = 0xFFFD;
                }
                appendUtf8(out, code);
                break;
            }
            // Covers the escaped quote and backslash; an unknown escape just loses its backslash,
            // so \q gives q.
            default: out += e; break;
            }
        }
        return fail(problem, "unclosed text");
    }

    const std::string& m_text;
    size_t m_pos = 0;
};

// found tells a missing file from an empty one, as both give an empty string; atPath moves on only
// for the missing one.
std::string readText(const std::string& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    if (!found)
        return std::string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::map<std::string, std::string> parseStringsFile(const std::string& text, std::string* problem)
{
    std::map<std::string, std::string> out;
    std::string why;
    // problem is left untouched on success, so atPath can read an empty string as no problem.
    if (!StringsParser(text).parse(out, why) && problem)
        *problem = why;
    return out;
}

std::optional<StringsBundle> StringsBundle::named(const std::string& name)
{
    return atPath(engine::CCFileUtils::bundleRoot() + "ipad/" + name);
}

std::optional<StringsBundle> StringsBundle::atPath(const std::string& folder)
{
    if (!isFolder(folder))
        return std::nullopt;
    StringsBundle bundle;
    std::string language = userLanguage();
    // When neither file opens, the bundle is still returned without texts, and each lookup gives
    // its missing value.
    for (const std::string& candidate : {language, std::string("en")}) {
        if (candidate.empty())
            continue;
        bool found = false;
        const std::string path = folder + "/" + candidate + ".strings";
        const std::string text = readText(path, found);
        if (!found)
            continue;
        std::string problem;
        bundle.m_texts = parseStringsFile(text, &problem);
        if (!problem.empty())
            termsLog(kSdkTag, "Strings file '%s': %s; the rest is skipped", path.c_str(), problem.c_str());
        // The first file that opens settles it, even a damaged one: keys it lacks are not looked
        // up in English.
        break;
    }
    return bundle;
}

std::string StringsBundle::localizedString(const std::string& key, const std::string& missingValue) const
{
    const auto it = m_texts.find(key);
    return it == m_texts.end() ? missingValue : it->second;
}

std::string userLanguage()
{
    return localeFromEnvironment().language;
}

} // namespace terms
