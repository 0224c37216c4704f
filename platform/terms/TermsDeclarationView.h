// The declaration of the terms dialog: its plain and link runs laid out word by word in centred lines within
// the view's width, the whole block centred in its height. Plain words take the label colour, links the link
// colour; both carry the outline. A tap on a link's words gives its address.
#pragma once
#include "engine/core/CCNodeRGBA.h"
#include "platform/terms/TermsHTML.h"

#include <optional>
#include <string>
#include <vector>

namespace terms {

class TermsStrokedLabel;

struct DeclarationLook {
    std::string font = "HelveticaNeue";
    float fontSize = 13;
    std::optional<TermsColour> textColour;
    std::optional<TermsColour> linkColour;
    std::optional<TermsColour> outlineColour;
    int outline = 1;
    bool rightToLeft = false;
};

class TermsDeclarationView : public engine::CCNodeRGBA {
public:
    static TermsDeclarationView* create(const engine::CCSize2D& size);

    void setRuns(const std::vector<DeclarationRun>& runs, const DeclarationLook& look);
    const std::vector<DeclarationRun>& runs() const { return m_runs; }
    // The text as read, runs joined.
    std::string plainText() const;
    // The address of the link under a point in the view's space, empty when none.
    std::string linkAt(const engine::CCPoint2D& point) const;
    // Each link piece's box in the view's space with its address (a link may wrap onto two lines).
    const std::vector<std::pair<engine::CCRect2D, std::string>>& linkBoxes() const { return m_linkBoxes; }
    int lineCount() const { return m_lines; }

private:
    void layout();

    std::vector<DeclarationRun> m_runs;
    DeclarationLook m_look;
    std::vector<std::pair<engine::CCRect2D, std::string>> m_linkBoxes;
    int m_lines = 0;
};

} // namespace terms
