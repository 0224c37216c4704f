// The terms dialog's accept button: a background picture and a title per state (normal, disabled; an unset
// state uses the normal one), the title drawn through an outlined label that follows the title's place and
// colour. Disabled, it shows its disabled state.
#pragma once
#include "engine/core/CCNodeRGBA.h"
#include "platform/terms/TermsStrokedLabel.h"
#include "platform/terms/TermsUIConfig.h"

#include <optional>
#include <string>

namespace terms {

class TermsStretchableImage;

enum TermsControlState { kTermsControlStateNormal = 0, kTermsControlStateDisabled = 1 };

class TermsUIButton : public engine::CCNodeRGBA {
public:
    // The button as its layout makes it: its size, and the font of its title.
    static TermsUIButton* createFromNib(const engine::CCSize2D& size, const std::string& font, float fontSize);

    // A new outlined label with that frame and font: no outline colour, width 0, centred text.
    static TermsStrokedLabel* createTextOverlayWithFrame(const engine::CCSize2D& frame, const std::string& font,
                                                         float fontSize);

    void setTitle(const std::string& title, TermsControlState state);
    std::string titleForState(TermsControlState state) const;
    void setTitleColor(const engine::CCColorRGB8& colour, TermsControlState state);
    engine::CCColorRGB8 titleColorForState(TermsControlState state) const;
    void setBackgroundImage(const std::optional<TermsImage>& image, TermsControlState state);
    const std::optional<TermsImage>& backgroundImageForState(TermsControlState state) const;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    TermsControlState state() const { return m_enabled ? kTermsControlStateNormal : kTermsControlStateDisabled; }

    // Places the background and the title, then the overlay over the title.
    void layoutSubviews();
    void updateOverlayFromTitle();

    TermsStrokedLabel* textOverlay() const { return m_textOverlay; }
    // The title's frame within the button (centred, as large as its text).
    engine::CCRect2D titleFrame() const;
    void setContentSize(const engine::CCSize2D& size) override;

private:
    bool initFromNib(const engine::CCSize2D& size, const std::string& font, float fontSize);

    std::string m_font;
    float m_fontSize = 12;
    bool m_enabled = true;
    std::optional<std::string> m_titles[2];
    std::optional<engine::CCColorRGB8> m_titleColours[2];
    std::optional<TermsImage> m_backgrounds[2];
    TermsStretchableImage* m_background = nullptr;
    std::optional<TermsImage> m_shownBackground;
    TermsStrokedLabel* m_textOverlay = nullptr;
};

} // namespace terms
