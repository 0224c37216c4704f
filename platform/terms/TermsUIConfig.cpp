/*
 * Builds the default look of the terms dialog: its colours, and its pictures with the caps that
 * stay unstretched. Pictures are looked up by name in a folder and passed on as optional values,
 * so a missing one leaves its entry empty and the rest of the look intact. The colour helpers turn
 * float components into the bytes the engine's labels take.
 */
#include "platform/terms/TermsUIConfig.h"

#include "engine/render/CCFileUtils.h"

#include <algorithm>

namespace terms {

std::optional<TermsImage> ninePatchImageFromImage(const std::optional<TermsImage>& image, float top, float left,
                                                  float bottom, float right)
{
    if (!image)
        return std::nullopt;
    TermsImage out = *image;
    out.stretchable = true;
    // A negative inset counts as 0; left negative, it would make the middle slice reach beyond the
    // picture.
    out.top = std::max(0.0f, top);
    out.left = std::max(0.0f, left);
    out.bottom = std::max(0.0f, bottom);
    out.right = std::max(0.0f, right);
    return out;
}

std::optional<TermsImage> ninePatchImageFromImage(const std::optional<TermsImage>& image, float width, float height)
{
    // The width serves as left and right cap, the height as top and bottom cap. The accept
    // button's 31 and 0 therefore keep 31 at each side and stretch the full height.
    return ninePatchImageFromImage(image, height, width, height, width);
}

std::optional<TermsImage> ninePatchImageFromImageWithInsetSize(const std::optional<TermsImage>& image, float size)
{
    return ninePatchImageFromImage(image, size, size, size, size);
}

std::optional<TermsImage> termsImageNamed(const std::string& folder, const std::string& name)
{
    engine::CCFileUtils* files = engine::CCFileUtils::instance();
    const std::string file = folder + "/" + name + ".png";
    const std::string path = files->resolvePath(file);
    if (!files->fileExists(path))
        return std::nullopt;
    // The resolved path only serves the check for existence; the picture keeps its name relative
    // to the search paths, which is what the texture loader is given later.
    return TermsImage{file};
}

engine::CCColorRGB8 rgb8(const TermsColour& colour)
{
    // Clamps, then rounds to the nearest byte: 1/15 gives 17, 0.5 gives 128, and 1.2 gives 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Two components mean grey and alpha, so the grey fills all three channels: a third of white
    // becomes (85, 85, 85).
    if (colour.count == 2)
        return {byte(colour.components[0]), byte(colour.components[0]), byte(colour.components[0])};
    return {byte(colour.components[0]), byte(colour.components[1]), byte(colour.components[2])};
}

uint8_t alpha8(const TermsColour& colour)
{
    // Alpha is the last component, second for a grey and fourth for a colour.
    const float a = colour.count == 2 ? colour.components[1] : colour.components[3];
    return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

TermsUIConfig TermsUIConfig::initWithDefaultConfig(const std::string& imagesFolder)
{
    TermsUIConfig config;
    config.labelColor = TermsColour::rgb(1, 1, 1, 1);
    config.acceptButtonTextColor = TermsColour::rgb(1, 1, 1, 1);
    config.ageEditTextColor = TermsColour::rgb(1.0f / 15, 1.0f / 15, 1.0f / 15, 1);
    // The platform's dark grey: a third of white.
    config.textOutlineColor = TermsColour::grey(1.0f / 3, 1);
    config.acceptButtonBackgroundImage = ninePatchImageFromImage(termsImageNamed(imagesFolder, "button_bg_accept"), 31, 0);
    config.ageEditTextBackgroundImage = ninePatchImageFromImage(termsImageNamed(imagesFolder, "input_box"), 27, 17);
    config.backgroundImage = ninePatchImageFromImage(termsImageNamed(imagesFolder, "background"), 21, 100);
    // The thumb gets no caps, unlike the other pictures here.
    config.seekBarThumbImage = termsImageNamed(imagesFolder, "seekthumb");
    config.seekBarProgressMinimumImage = ninePatchImageFromImage(termsImageNamed(imagesFolder, "white_track"), 12, 0);
    config.seekBarProgressMaximumImage = ninePatchImageFromImage(termsImageNamed(imagesFolder, "white_track"), 12, 0);
    return config;
}

} // namespace terms
