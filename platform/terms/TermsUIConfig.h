// The look of the terms dialog: colours and pictures, every one optional. Unset fields leave the dialog's
// controls as its layout made them. The default look takes its pictures from the bundle's "images" folder.
#pragma once
#include "platform/terms/TermsHTML.h"

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"

#include <optional>
#include <string>

namespace terms {

// A picture of the look: a file, and for a stretchable one the cap insets in points that keep their size
// while the middle stretches.
struct TermsImage {
    std::string file;
    bool stretchable = false;
    float top = 0, left = 0, bottom = 0, right = 0;
};

// The picture made stretchable with those cap insets; none for none.
std::optional<TermsImage> ninePatchImageFromImage(const std::optional<TermsImage>& image, float top, float left,
                                                  float bottom, float right);
// Caps of width at the left and right and of height at the top and bottom.
std::optional<TermsImage> ninePatchImageFromImage(const std::optional<TermsImage>& image, float width, float height);
std::optional<TermsImage> ninePatchImageFromImageWithInsetSize(const std::optional<TermsImage>& image, float size);

// "<folder>/<name>.png" when that file exists, else none.
std::optional<TermsImage> termsImageNamed(const std::string& folder, const std::string& name);

engine::CCColorRGB8 rgb8(const TermsColour& colour);
uint8_t alpha8(const TermsColour& colour);

struct TermsUIConfig {
    std::optional<TermsColour> introTitleColor;
    std::optional<TermsColour> introTextColor;
    std::optional<TermsColour> labelColor;
    std::optional<TermsColour> acceptButtonTextColor;
    std::optional<TermsColour> acceptButtonDisabledTextColor;
    std::optional<TermsColour> declineButtonTextColor;
    std::optional<TermsColour> linkButtonTextColor;
    std::optional<TermsColour> ageEditTextColor;
    std::optional<TermsColour> textOutlineColor;
    std::optional<TermsImage> acceptButtonBackgroundImage;
    std::optional<TermsImage> acceptButtonDisabledBackgroundImage;
    std::optional<TermsImage> declineButtonBackgroundImage;
    std::optional<TermsImage> linkButtonBackgroundImage;
    std::optional<TermsImage> ageEditTextBackgroundImage;
    std::optional<TermsImage> backgroundImage;
    std::optional<TermsImage> seekBarThumbImage;
    std::optional<TermsImage> seekBarProgressMinimumImage;
    std::optional<TermsImage> seekBarProgressMaximumImage;

    // The default look, its pictures from that folder (the bundle's "images").
    static TermsUIConfig initWithDefaultConfig(const std::string& imagesFolder = "AgeVerification.bundle/images");
};

} // namespace terms
