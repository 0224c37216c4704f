/*
 * Splits the declaration's runs into words, packs them greedily into lines no wider than the view,
 * and builds a stroked label for each piece of a line. setRuns stores the runs and the look and
 * then calls layout, which discards the previous labels and link boxes before building new ones.
 * The view's size has to be set before setRuns, because layout reads it and is not run again by a
 * later resize. linkAt answers from the boxes that the last layout recorded, so taps and drawing
 * share the same geometry.
 */
#include "platform/terms/TermsDeclarationView.h"

#include "engine/render/CCImage.h"
#include "platform/terms/TermsStrokedLabel.h"
#include "platform/terms/TermsUIConfig.h"

#include <algorithm>

namespace terms {

using namespace engine;

namespace {

// Words with the blanks that follow them, so joined pieces read as the text did.
std::vector<std::string> words(const std::string& text)
{
    // For "a  b\nc" this gives "a  ", "b\n" and "c". Blanks at the start of a line become a piece
    // of their own.
    std::vector<std::string> out;
    std::string current;
    bool inBlanks = false;
    for (const char c : text) {
        if (c == '\n') {
            // A line break ends the word and the line.
            out.push_back(current + '\n');
            current.clear();
            inBlanks = false;
            continue;
        }
        if (c == ' ') {
            current += c;
            inBlanks = true;
            continue;
        }
        if (inBlanks) {
            out.push_back(current);
            current.clear();
            inBlanks = false;
        }
        current += c;
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

std::string trimmedEnd(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

} // namespace

TermsDeclarationView* TermsDeclarationView::create(const CCSize2D& size)
{
    auto* view = new TermsDeclarationView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    view->setCascadeOpacityEnabled(true);
    view->setContentSize(size);
    return view;
}

void TermsDeclarationView::setRuns(const std::vector<DeclarationRun>& runs, const DeclarationLook& look)
{
    m_runs = runs;
    m_look = look;
    layout();
}

std::string TermsDeclarationView::plainText() const
{
    std::string text;
    for (const DeclarationRun& run : m_runs)
        text += run.text;
    return text;
}

std::string TermsDeclarationView::linkAt(const CCPoint2D& point) const
{
    // The boxes are searched in the order layout added them, so the first one that holds the point
    // wins.
    for (const auto& box : m_linkBoxes)
        if (box.first.containsPoint(point))
            return box.second;
    return std::string();
}

void TermsDeclarationView::layout()
{
    removeAllChildren(true);
    m_linkBoxes.clear();
    m_lines = 0;
    const CCSize2D size = getContentSize();
    // The size is cut to a whole number, so 13.7 measures and draws as 13; zero or less becomes 1.
    const int fontSize = std::max(1, static_cast<int>(m_look.fontSize));
    auto measure = [&](const std::string& text) {
        return CCImage::measureText(text.c_str(), m_look.font.c_str(), fontSize, CCSize2D(0, 0));
    };
    // One height serves the whole block, taken from a sample with a tall letter and one that hangs
    // below the line.
    const float lineHeight = std::max(1.0f, measure("Ag").height);

    // Pieces of one line: consecutive words of one run.
    struct Piece {
        std::string text;
        size_t run;
    };
    std::vector<std::vector<Piece>> lines(1);
    float lineWidth = 0;
    for (size_t r = 0; r < m_runs.size(); ++r) {
        for (const std::string& word : words(m_runs[r].text)) {
            // The fit test ignores the word's trailing blanks, while lineWidth later counts them.
            // In a view 100 wide with 60 used, a word of 38 that measures 44 with its blank still
            // fits (98), and the line then stands at 104, so the next visible word wraps.
            const float w = measure(trimmedEnd(word)).width;
            const bool breakAfter = !word.empty() && word.back() == '\n';
            // A word wider than the view stays whole on a line of its own, since an empty line is
            // never broken.
            if (lineWidth > 0 && lineWidth + w > size.width) {
                lines.emplace_back();
                lineWidth = 0;
            }
            std::vector<Piece>& line = lines.back();
            const std::string text = breakAfter ? word.substr(0, word.size() - 1) : word;
            // Words of the same run are joined into one piece, so a line needs one label per run
            // and not one per word. The run index keeps two neighbouring runs apart even when
            // their looks agree.
            if (!line.empty() && line.back().run == r)
                line.back().text += text;
            else
                line.push_back({text, r});
            lineWidth += measure(text).width;
            if (breakAfter) {
                lines.emplace_back();
                lineWidth = 0;
            }
        }
    }
    // Drops only lines without pieces, such as the one opened after a final line break. "a\n\n"
    // keeps two lines, because its second break left an empty piece on the second line.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    m_lines = static_cast<int>(lines.size());

    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The y axis points up, so lines are placed from the top down. With a height of 100 and three
    // lines of 20, top starts at 80 and the lines sit at y 60, 40 and 20.
    float top = size.height / 2 + blockHeight / 2;
    const float pad = static_cast<float>(m_look.outlineColour ? m_look.outline : 0);
    for (const std::vector<Piece>& line : lines) {
        std::vector<float> widths;
        float total = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // The blanks at the end of a line take no room.
            const std::string shown = i + 1 == line.size() ? trimmedEnd(line[i].text) : line[i].text;
            widths.push_back(measure(shown).width);
            total += widths.back();
        }
        float x = (size.width - total) / 2;
        const float y = top - lineHeight;
        for (size_t k = 0; k < line.size(); ++k) {
            // Right-to-left text reads its pieces from the right.
            const size_t i = m_look.rightToLeft ? line.size() - 1 - k : k;
            const DeclarationRun& run = m_runs[line[i].run];
            const std::string shown = i + 1 == line.size() ? trimmedEnd(line[i].text) : line[i].text;
            // The label is larger than its text by the outline on each side, and its position is
            // moved back by the same pad, so the text stays where it was measured.
            const CCSize2D box(widths[i] + 2 * pad, lineHeight + 2 * pad);
            TermsStrokedLabel* label = TermsStrokedLabel::create(box, m_look.font, static_cast<float>(fontSize));
            if (label) {
                label->setString(shown);
                const std::optional<TermsColour>& colour = run.address.empty() ? m_look.textColour : m_look.linkColour;
                if (colour)
                    label->setTextColor(rgb8(*colour), alpha8(*colour));
                label->setOutline(m_look.outlineColour, m_look.outline);
                label->setAnchorPoint(CCPoint2D(0, 0));
                label->setPosition(CCPoint2D(x - pad, y - pad));
                addChild(label);
                // A label made while the view is partly faded takes over the opacity currently
                // shown.
                label->updateDisplayedOpacity(getDisplayedOpacity());
            }
            if (!run.address.empty())
                m_linkBoxes.push_back({CCRect2D(x, y, widths[i], lineHeight), run.address});
            x += widths[i];
        }
        top -= lineHeight;
    }
}

} // namespace terms
