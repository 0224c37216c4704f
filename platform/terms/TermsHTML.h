// The text helpers of the terms dialog: the declaration's HTML (links, styled paragraph, sized division),
// colours as CSS and the rule for following a link. Words and addresses that come from localised texts are
// escaped before they go into HTML; only http and https addresses become links or are opened.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace terms {

// A colour of the look: red, green, blue and opacity from 0 to 1, or a grey of two components (value and
// opacity).
struct TermsColour {
    float components[4] = {0, 0, 0, 1};
    int count = 4;
    static TermsColour rgb(float red, float green, float blue, float alpha = 1.0f) { return {{red, green, blue, alpha}, 4}; }
    static TermsColour grey(float white, float alpha = 1.0f) { return {{white, alpha, 0, 0}, 2}; }
};

// "rgb(r,g,b)" with each component times 255 cut to an integer; a grey gives its value three times; a colour of
// any other number of components gives none.
std::optional<std::string> cssRGBString(const TermsColour& colour);

// Text for HTML content or a quoted attribute: & < > " and ' as entities.
std::string escapeHTML(const std::string& text);

// True for an "http://" or "https://" address (scheme in any case) without blanks, quotes, angle brackets or
// control characters.
bool isWebLink(const std::string& address);

struct InlineLink {
    std::string words;   // the words of the plain text that become the link
    std::string address; // http or https
};

// The link markup: <a href="address" style="color:css">words</a>, escaped; the style is empty without a colour.
std::string anchorMarkup(const InlineLink& link, const std::optional<TermsColour>& colour);

// A piece of the declaration: plain words, or a link's words with its address.
struct DeclarationRun {
    std::string text;
    std::string address; // empty for plain words
};

// The plain text cut into plain and link runs in one pass (as markUpDeclaration marks it up).
std::vector<DeclarationRun> declarationRuns(const std::string& plainText, const InlineLink& first,
                                            const InlineLink& second);

// The plain text escaped, with every occurrence of the words of either link replaced by its link, in one pass
// (the second link's words are never sought inside the first link's markup). A link whose words or address
// are empty, or whose address is no web link, is left as plain words.
std::string markUpDeclaration(const std::string& plainText, const InlineLink& first, const InlineLink& second,
                              const std::optional<TermsColour>& colour);

// Every occurrence of the words in the (already escaped) text replaced by the link; unchanged when the words
// or the address are missing or the address is no web link.
std::string stringByMarkingUpAnchorText(const std::string& text, const std::string& words, const std::string& address,
                                        const std::optional<TermsColour>& colour);

struct ParagraphStyle {
    std::string displayType;
    std::string size;
    std::optional<TermsColour> colour;
    std::string font;
    std::string horizontalAlignment;
    std::string verticalAlignment;
    int outline = 0;
    std::optional<TermsColour> outlineColour;
    std::string textDirection;
};

// Every occurrence of the text in the receiver replaced by <p style="...">text</p>; unchanged when the text is
// empty. A colour without CSS text stops the program (a programming error of the look).
std::string stringByApplyingStyleToText(const std::string& receiver, const std::string& text,
                                        const ParagraphStyle& style);

// Every occurrence of the text in the receiver wrapped in <div style="...">; the receiver when the text is empty.
std::string stringByWrappingTextInDivElement(const std::string& receiver, const std::string& text,
                                             const std::string& displayType, int width, int height,
                                             const std::string& textDirection);

// "<style>body{font-size: Npx; font-family: 'font'}</style>" before the receiver.
std::string stringByApplyingBodyStyleWithFont(const std::string& receiver, const std::string& font,
                                              const std::string& size);

// Anchors to http addresses replaced by their address; anchors to bookmarks ("#...") by their words.
std::string stringByStrippingHTTPAnchorTags(const std::string& text);
std::string stringByStrippingBookmarkAnchorTags(const std::string& text);

// The font size a label shrinks to: when it is truncated at its size, one point smaller at a time while the
// size is above 4 until it fits, then one point more when any step was taken. A label truncated at 4 points or
// less, or not truncated, keeps its size.
int autoShrinkSize(int size, bool (*isTruncatedAt)(int size, const void* label), const void* label);

// What the dialog does with a navigation its page asks for.
enum class LinkAction { OpenInBrowser, Refuse };
LinkAction actionForNavigation(const std::string& address);

} // namespace terms
