/*
 * Turns localised declaration texts into runs or HTML, and decides which addresses may become
 * links. declarationRuns does the matching in one pass; markUpDeclaration only renders its runs,
 * so the native view and the HTML agree on where links lie. The stringBy functions each take a
 * string and return a changed copy, and those that wrap a text find it by exact match, so the text
 * passed must look as it does in the receiver, escaping included. isWebLink is the single test
 * behind both making links and following them.
 */
#include "platform/terms/TermsHTML.h"

#include "platform/terms/TermsLog.h"

#include <cctype>
#include <cstdio>
#include <regex>

namespace terms {

namespace {

// Goes through the text once from left to right and never searches what it inserted, so a
// replacement may contain the searched text. An empty search text would match at the same place
// forever, hence the early return.
std::string replaceAll(const std::string& text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, start)) {
        out.append(text, start, at - start);
        out += with;
        start = at + what.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

// The colour must be present, as it is dereferenced without a test; callers check that first.
std::string requiredCss(const std::optional<TermsColour>& colour, const char* failure)
{
    const std::optional<std::string> css = cssRGBString(*colour);
    termsAssert(css.has_value(), failure);
    return *css;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

// A component of 0.5 gives 127.5 and so 127. Opacity is not part of the result.
std::optional<std::string> cssRGBString(const TermsColour& colour)
{
    int r = 0, g = 0, b = 0;
    if (colour.count == 4) {
        r = static_cast<int>(colour.components[0] * 255);
        g = static_cast<int>(colour.components[1] * 255);
        b = static_cast<int>(colour.components[2] * 255);
    } else if (colour.count == 2) {
        r = g = b = static_cast<int>(colour.components[0] * 255);
    } else {
        return std::nullopt;
    }
    // Three integers of up to 11 characters with the fixed text and the end mark need 41 bytes at
    // most.
    char text[48];
    std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", r, g, b);
    return std::string(text);
}

// Escaping twice changes the text again ("&" becomes "&amp;" and then "&amp;amp;"), so a text must
// pass through here once only. Other bytes, UTF-8 sequences included, are copied as they are.
std::string escapeHTML(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

bool isWebLink(const std::string& address)
{
    // The number is the length of the scheme that matched, or 0 for none. An address that ends
    // right after its scheme is refused as well.
    const size_t schemeEnd = startsWithNoCase(address, "https://") ? 8 : startsWithNoCase(address, "http://") ? 7 : 0;
    if (schemeEnd == 0 || address.size() == schemeEnd)
        return false;
    for (const char c : address) {
        // Compared as unsigned, so bytes of 0x80 and above do not count as control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x21 || u == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\')
            return false;
    }
    return true;
}

// A colour that has no CSS text leaves the style empty here, unlike in the paragraph style, where
// it stops the program.
std::string anchorMarkup(const InlineLink& link, const std::optional<TermsColour>& colour)
{
    std::string style;
    if (colour) {
        if (const std::optional<std::string> css = cssRGBString(*colour))
            style = "color:" + *css;
    }
    return "<a href=\"" + escapeHTML(link.address) + "\" style=\"" + escapeHTML(style) + "\">" +
           escapeHTML(link.words) + "</a>";
}

// "See Terms now" with "Terms" as a usable link gives "See ", the link "Terms" and " now". An
// empty text gives no runs.
std::vector<DeclarationRun> declarationRuns(const std::string& plainText, const InlineLink& first,
                                            const InlineLink& second)
{
    const InlineLink* links[2] = {&first, &second};
    bool usable[2];
    // Links with empty words are left out here, which also guarantees that pos moves forward on
    // every match in the loop below.
    for (int i = 0; i < 2; ++i)
        usable[i] = !links[i]->words.empty() && isWebLink(links[i]->address);
    std::vector<DeclarationRun> runs;
    size_t pos = 0;
    while (pos < plainText.size()) {
        // The earliest match; at the same place the first link (the privacy policy) wins, as it is marked first.
        size_t best = std::string::npos;
        int which = -1;
        for (int i = 0; i < 2; ++i) {
            if (!usable[i])
                continue;
            const size_t at = plainText.find(links[i]->words, pos);
            // The strict comparison does two jobs: a link that is not found (npos) never beats the
            // initial npos, and on a tie the link tested first stays.
            if (at < best) {
                best = at;
                which = i;
            }
        }
        if (which < 0) {
            runs.push_back({plainText.substr(pos), std::string()});
            break;
        }
        if (best > pos)
            runs.push_back({plainText.substr(pos, best - pos), std::string()});
        runs.push_back({links[which]->words, links[which]->address});
        pos = best + links[which]->words.size();
    }
    return runs;
}

std::string markUpDeclaration(const std::string& plainText, const InlineLink& first, const InlineLink& second,
                              const std::optional<TermsColour>& colour)
{
    std::string out;
    for (const DeclarationRun& run : declarationRuns(plainText, first, second))
        out += run.address.empty() ? escapeHTML(run.text) : anchorMarkup({run.text, run.address}, colour);
    return out;
}

std::string stringByMarkingUpAnchorText(const std::string& text, const std::string& words, const std::string& address,
                                        const std::optional<TermsColour>& colour)
{
    if (words.empty() || !isWebLink(address))
        return text;
    // The words are escaped before the search because the text already is; words with an "&" would
    // not be found otherwise.
    return replaceAll(text, escapeHTML(words), anchorMarkup({words, address}, colour));
}

// The CSS is escaped for the attribute, but the text goes back in unchanged, so it must already be
// valid HTML. Empty settings add no property.
std::string stringByApplyingStyleToText(const std::string& receiver, const std::string& text,
                                        const ParagraphStyle& style)
{
    if (text.empty())
        return receiver;
    std::string css = "display: " + style.displayType + "; font-size: " + style.size + "px";
    if (style.colour)
        css += "; color: " + requiredCss(style.colour, "Failed to retrieve the CSS RGB colour from a UIColor for text color");
    if (!style.font.empty())
        css += "; font-family: " + style.font;
    if (!style.horizontalAlignment.empty())
        css += "; text-align: " + style.horizontalAlignment;
    if (!style.verticalAlignment.empty())
        css += "; vertical-align: " + style.verticalAlignment;
    if (style.outline > 0 && style.outlineColour) {
        const std::string c =
            requiredCss(style.outlineColour, "Failed to retrieve the CSS RGB colour from a UIColor for text outline");
        const std::string n = std::to_string(style.outline);
        // Four shadows without blur, shifted left, down, right and up by the outline width,
        // together draw the outline. For a width of 1 the offsets are -1px 0, 0 1px, 1px 0 and 0
        // -1px.
        css += "; text-shadow: -" + n + "px 0 " + c + ", 0 " + n + "px " + c + ", " + n + "px 0 " + c + ", 0 -" + n +
               "px " + c;
    }
    if (!style.textDirection.empty())
        css += "; direction: " + style.textDirection;
    return replaceAll(receiver, text, "<p style=\"" + escapeHTML(css) + "\">" + text + "</p>");
}

std::string stringByWrappingTextInDivElement(const std::string& receiver, const std::string& text,
                                             const std::string& displayType, int width, int height,
                                             const std::string& textDirection)
{
    if (text.empty())
        return receiver;
    std::string css = "display: " + displayType;
    // A width or height of zero or less is left out, which leaves that measure to the page's
    // layout.
    if (width > 0)
        css += "; width: " + std::to_string(width) + "px";
    if (height > 0)
        css += "; height: " + std::to_string(height) + "px";
    if (!textDirection.empty())
        css += "; direction: " + textDirection;
    css += "; position: absolute; top: 0; bottom: 0; left: 0; right: 0";
    return replaceAll(receiver, text, "<div style=\"" + escapeHTML(css) + "\">" + text + "</div>");
}

std::string stringByApplyingBodyStyleWithFont(const std::string& receiver, const std::string& font,
                                              const std::string& size)
{
    // Set on the body, so it is inherited by text that no paragraph or division style overrides.
    std::string body = "font-size: " + escapeHTML(size) + "px";
    if (!font.empty())
        body += "; font-family: '" + escapeHTML(font) + "'";
    return "<style>body{" + body + "}</style>" + receiver;
}

std::string stringByStrippingHTTPAnchorTags(const std::string& text)
{
    // The capture is the address, so the link's words are lost. The lazy matches end at the first
    // closing tag, which keeps two links in one text apart. The expression is static, so it is
    // built once.
    static const std::regex anchor("<a[^>]+href=\"(http.*?)\"[^>]*>.*?</a>", std::regex::icase);
    return std::regex_replace(text, anchor, "$1");
}

std::string stringByStrippingBookmarkAnchorTags(const std::string& text)
{
    // Here the capture is the words and the bookmark's address is dropped.
    static const std::regex anchor("<a[^>]+href=\"#.*?\"[^>]*>(.*?)</a>", std::regex::icase);
    return std::regex_replace(text, anchor, "$1");
}

// A label truncated at 12 and 11 that fits at 10 returns 9, the extra point being taken after the
// loop. One that starts at 5 and never fits stops at 4 and returns 3. The callback gets the label
// pointer back untouched.
int autoShrinkSize(int size, bool (*isTruncatedAt)(int size, const void* label), const void* label)
{
    if (!isTruncatedAt(size, label))
        return size;
    bool stepped = false;
    while (size > 4 && isTruncatedAt(size, label)) {
        --size;
        stepped = true;
    }
    return stepped ? size - 1 : size;
}

// Bookmarks and other schemes are refused along with malformed addresses.
LinkAction actionForNavigation(const std::string& address)
{
    return isWebLink(address) ? LinkAction::OpenInBrowser : LinkAction::Refuse;
}

} // namespace terms
