// FreeType rasteriser with fontconfig lookup. The names the game uses are pinned to the DejaVu
// families (fonts-dejavu-core is always installed) so text looks the same on every machine:
// Helvetica, Helvetica Neue and Arial to DejaVu Sans, American Typewriter and Times to DejaVu
// Serif, Courier to DejaVu Sans Mono, with Bold, Italic/Oblique and Condensed taken from the name.
// Other names go to fontconfig as family names, which falls back to the system font.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/font/FontRenderer.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace host {

class FreeTypeFontRenderer : public FontRenderer {
public:
    FreeTypeFontRenderer();
    ~FreeTypeFontRenderer() override;

    bool hasFont(const std::string& fontName) override;
    bool measure(const std::string& text, const std::string& fontName, float pixelSize, uint32_t maxWidth,
                 uint32_t maxHeight, TextSize& out) override;
    bool draw(const std::string& text, const std::string& fontName, float pixelSize, TextAlign align, int yOffset,
              uint8_t* rgba, uint32_t width, uint32_t height) override;
    std::string fontFileFor(const std::string& fontName) override;

    struct Line {
        std::vector<uint32_t> codepoints;
        long width = 0; // 26.6 fixed point
    };

private:
    // The face for a name at a size, or null when no font can be used.
    FT_Face faceFor(const std::string& fontName, float pixelSize);
    FT_Face openFile(const std::string& path, int index);
    std::string resolve(const std::string& fontName, int* index);
    // Paragraphs split at "\n", each wrapped within maxWidth (26.6; 0 = no limit).
    std::vector<std::vector<Line>> layout(FT_Face face, const std::string& text, long maxWidth);

    FT_Library m_library = nullptr;
    bool m_fontconfigReady = false;
    std::map<std::string, std::pair<std::string, int>> m_resolved;
    std::map<std::pair<std::string, int>, FT_Face> m_faces;
};

} // namespace host
