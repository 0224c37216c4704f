// The declaration's HTML helpers: escaping, links that never break each other, styled paragraphs and
// divisions, CSS colours, link navigation and label shrinking.
#include "platform/terms/StringsFile.h"
#include "platform/terms/TermsHTML.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace terms;

namespace {
// The expected strings below depend on these components: 1.0 × 255 = 255 and 0.6 × 255 = 153 give
// rgb(0,255,153), so a change here has to be carried into them.
const TermsColour kLinkColour = TermsColour::rgb(0, 1.0f, 0.6f);
}

TEST(TermsHTML, CssColoursByComponentCount)
{
    EXPECT_EQ(cssRGBString(kLinkColour), "rgb(0,255,153)");
    // The single grey value is repeated for red, green and blue, and the scaled number is cut off
    // rather than rounded: 0.5 × 255 = 127.5 becomes 127.
    EXPECT_EQ(cssRGBString(TermsColour::grey(0.5f)), "rgb(127,127,127)");
    TermsColour odd;
    // A component count of 3 yields nullopt instead of a string, so a caller has to handle a
    // colour that cannot be written.
    odd.count = 3;
    EXPECT_EQ(cssRGBString(odd), std::nullopt);
}

TEST(TermsHTML, DeclarationMarksBothLinksInOnePassAndEscapesEverything)
{
    // The bare & in the address has to come out as &amp; inside the href, so addresses are handed
    // over unescaped.
    const InlineLink privacy{"Privacy Policy", "https://legal.example.invalid/privacy?a=1&b=2"};
    const InlineLink agreement{"Policy", "https://legal.example.invalid/agreement"};
    // The second link's words occur inside the first's: marked separately they would nest anchors.
    const std::string html =
        markUpDeclaration("I accept the Privacy Policy & the Policy <b>now</b>", privacy, agreement, kLinkColour);
    // The first "Policy" belongs to the longer phrase and gets no anchor of its own; the later,
    // free-standing one gets the agreement's address. The text around the anchors is escaped,
    // while the anchors' own tags are not.
    EXPECT_EQ(html, "I accept the <a href=\"https://legal.example.invalid/privacy?a=1&amp;b=2\" "
                    "style=\"color:rgb(0,255,153)\">Privacy Policy</a> &amp; the "
                    "<a href=\"https://legal.example.invalid/agreement\" style=\"color:rgb(0,255,153)\">Policy</a> "
                    "&lt;b&gt;now&lt;/b&gt;");

    // Words and addresses that would break out of the markup stay text.
    const InlineLink hostile{"\"terms\"", "https://x.invalid/\"onclick=\"alert(1)"};
    // Nothing is wrong with the words here; the scheme alone makes the link drop out.
    const InlineLink script{"here", "javascript:alert(1)"};
    const std::string refused = markUpDeclaration("Read \"terms\" here", hostile, script, std::nullopt);
    // Both links are refused, yet the sentence survives in full and its quotes are still escaped.
    EXPECT_EQ(refused, "Read &quot;terms&quot; here");

    // Empty words skip the link; no colour gives an empty style.
    EXPECT_EQ(markUpDeclaration("Read terms", {"", "https://a.invalid"}, {"terms", "http://b.invalid/t"},
                                std::nullopt),
              "Read <a href=\"http://b.invalid/t\" style=\"\">terms</a>");
    // With no words to look for, the text comes back unchanged even though the address is a web
    // address. The next check is the reverse: the words are found, but a file address gets no
    // anchor.
    EXPECT_EQ(stringByMarkingUpAnchorText("Read it", "", "https://a.invalid", kLinkColour), "Read it");
    EXPECT_EQ(stringByMarkingUpAnchorText("Read it", "it", "file:///etc/passwd", kLinkColour), "Read it");
}

TEST(TermsHTML, ParagraphAndDivisionStyles)
{
    ParagraphStyle style;
    style.displayType = "table-cell";
    style.size = "14";
    style.colour = TermsColour::grey(1.0f);
    style.font = "Helvetica, sans-serif";
    style.horizontalAlignment = "center";
    style.verticalAlignment = "middle";
    // A width of 1 becomes four text shadows, shifted 1px left, down, right and up, which together
    // surround the letters.
    style.outline = 1;
    style.outlineColour = TermsColour::rgb(0, 0, 0);
    // Already escaped text must pass through as it is; escaping it again would turn &amp; into
    // &amp;amp;.
    const std::string text = "a &amp; b";
    EXPECT_EQ(stringByApplyingStyleToText(text, text, style),
              "<p style=\"display: table-cell; font-size: 14px; color: rgb(255,255,255); font-family: Helvetica, "
              "sans-serif; text-align: center; vertical-align: middle; text-shadow: -1px 0 rgb(0,0,0), 0 1px "
              "rgb(0,0,0), 1px 0 rgb(0,0,0), 0 -1px rgb(0,0,0)\">a &amp; b</p>");
    ParagraphStyle bare;
    bare.displayType = "block";
    bare.size = "9";
    bare.outline = 2; // no outline colour: no shadow
    bare.textDirection = "rtl";
    EXPECT_EQ(stringByApplyingStyleToText("x", "x", bare),
              "<p style=\"display: block; font-size: 9px; direction: rtl\">x</p>");
    // An empty second argument returns the first one without a paragraph around it, whatever the
    // style holds.
    EXPECT_EQ(stringByApplyingStyleToText("x", "", bare), "x");

    // The width gets its px unit, and neither a height nor a direction appears for the 0 and the
    // empty last argument.
    EXPECT_EQ(stringByWrappingTextInDivElement("x", "x", "table", 300, 0, ""),
              "<div style=\"display: table; width: 300px; position: absolute; top: 0; bottom: 0; left: 0; "
              "right: 0\">x</div>");
    EXPECT_EQ(stringByWrappingTextInDivElement("x", "", "table", 1, 1, "ltr"), "x");
    // The size comes without a unit and gets px added, and the style rule is placed ahead of the
    // text.
    EXPECT_EQ(stringByApplyingBodyStyleWithFont("x", "Font's", "12"),
              "<style>body{font-size: 12px; font-family: 'Font&#39;s'}</style>x");
}

TEST(TermsHTML, AnchorStrippingAndNavigation)
{
    // The anchor is replaced by its address and the words "this" are lost; upper-case tag and
    // attribute names are matched too.
    EXPECT_EQ(stringByStrippingHTTPAnchorTags("see <A HREF=\"https://a.invalid/x\" style=\"\">this</a>!"),
              "see https://a.invalid/x!");
    // A bookmark works the other way round: the words stay and the "#top" target goes.
    EXPECT_EQ(stringByStrippingBookmarkAnchorTags("go <a href=\"#top\">up</a> now"), "go up now");

    EXPECT_EQ(actionForNavigation("https://legal.example.invalid/p"), LinkAction::OpenInBrowser);
    EXPECT_EQ(actionForNavigation("HTTP://legal.example.invalid/p"), LinkAction::OpenInBrowser);
    for (const char* refused : {"httpx://a.invalid", "javascript:alert(1)", "file:///etc/passwd", "about:blank",
                                "https://", "https://a.invalid/ b", "data:text/html,x", ""})
        EXPECT_EQ(actionForNavigation(refused), LinkAction::Refuse) << refused;
}

TEST(TermsHTML, ShrinkingStopsAtFourAndTakesOneStepMore)
{
    struct Label {
        int fitsAt; // the largest size that fits; 0 never fits
    };
    // The label travels as an untyped pointer and is cast back here, so the third argument of the
    // calls below must point to a Label.
    auto truncated = [](int size, const void* label) { return size > static_cast<const Label*>(label)->fitsAt; };
    const Label fitsAtFive{5}, neverFits{0}, fitsAtTen{10};
    // Size 6 is truncated and 5 fits, which ends the search; the further step then gives 4, one
    // below the size that fitted.
    EXPECT_EQ(autoShrinkSize(6, truncated, &fitsAtFive), 4);
    // 6, 5 and 4 are tried down to the stop at 4, and the further step gives 3.
    EXPECT_EQ(autoShrinkSize(6, truncated, &neverFits), 3);
    // Starting at the stop, no shrinking takes place and so no further step follows, although the
    // text does not fit.
    EXPECT_EQ(autoShrinkSize(4, truncated, &neverFits), 4);
    EXPECT_EQ(autoShrinkSize(8, truncated, &fitsAtTen), 8);
}

// Every language of the content's bundle has every dialog text, and both declarations can carry both links.
TEST(TermsHTML, ContentBundleDeclarationsHoldBothLinkPhrases)
{
    // The keys must match the files letter by letter, including the space before EU and ROW.
    const char* keys[] = {"pellmarrow_userAgreementButton", "pellmarrow_privacyPolicyButton",
                          "pellmarrow_acceptButtonNoTerms", "pellmarrow_acceptButton EU", "pellmarrow_acceptButton ROW",
                          "pellmarrow_ageLabel", "pellmarrow_criteriaNotMetDescription", "pellmarrow_loading",
                          "pellmarrow_unableToConnect", "pellmarrow_retry", "pellmarrow_healthAdvisoryDialogTitle",
                          "pellmarrow_healthAdvisoryDialogText", "pellmarrow_declaration_fontSize",
                          "pellmarrow_textDirection"};
    for (const char* language : {"en", "de", "pl", "zh"}) {
        const std::string path =
            det::test::sourceDir() + "/content/ipad/AgeVerification.bundle/" + language + ".strings";
        std::string problem;
        const auto texts = parseStringsFile(det::test::readFile(path), &problem);
        EXPECT_TRUE(problem.empty()) << language << ": " << problem;
        // The count is tested first because at() throws for a missing key. EXPECT lets the loop go
        // on, so one run names all the gaps.
        for (const char* key : keys)
            EXPECT_FALSE(texts.count(key) == 0 || (texts.at(key).empty())) << language << " " << key;
        const std::string privacy = texts.at("pellmarrow_inlineLink_privacyPolicy");
        const std::string agreement = texts.at("pellmarrow_inlineLink_userAgreement");
        for (const char* declaration : {"pellmarrow_iAcceptLabel EU", "pellmarrow_iAcceptLabel ROW"}) {
            // The addresses are placeholders that occur in no other argument, so finding one in
            // the result proves that its phrase was marked.
            const std::string html = markUpDeclaration(texts.at(declaration), {privacy, "https://p.invalid/"},
                                                       {agreement, "https://u.invalid/"}, std::nullopt);
            // A translation that words a link phrase differently in the declaration than in the
            // inlineLink text fails here.
            EXPECT_NE(html.find("https://p.invalid/"), std::string::npos) << language << " " << declaration;
            EXPECT_NE(html.find("https://u.invalid/"), std::string::npos) << language << " " << declaration;
        }
    }
    // Checks that the files exist, not that they can be decoded.
    for (const char* image : {"button_bg_accept", "background", "input_box", "seekthumb", "white_track"})
        EXPECT_TRUE(det::test::fileExists(det::test::sourceDir() + "/content/ipad/AgeVerification.bundle/images/" +
                                          image + ".png"))
            << image;
}
