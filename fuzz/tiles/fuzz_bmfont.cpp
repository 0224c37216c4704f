// Bitmap-font reader and label layout: the first byte picks the line width and the breaking and
// alignment modes, the first line is the label's text, the rest is the font description. Any
// input lays out without a crash or an endless line-break loop. Glyph sprites need shader
// programs, so the fuzzer runs on the tests' headless GL context.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCBMFontConfiguration.h"
#include "engine/render/CCLabelBMFont.h"
#include "support/FuzzHeadless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static det::test::GLContext* gl = det::test::quietFuzzContext(64, 64);
    if (!gl->ok()) return 0;
    static const std::string path = "/tmp/fuzz_bmfont_" + std::to_string(getpid()) + ".fnt";
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t newline = rest.find('\n');
    const std::string text = rest.substr(0, newline);
    const std::string font = newline == std::string::npos ? std::string() : rest.substr(newline + 1);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(font.data(), 1, font.size(), f);
        std::fclose(f);
    }
    const float widths[4] = {-1.0f, 1.0f, 30.0f, 200.0f};
    engine::CCLabelBMFont* label =
        engine::CCLabelBMFont::create(text.c_str(), path, widths[mode & 3], (mode >> 2) % 3, engine::kPointZero);
    if (label) {
        label->setBreakWithoutSpaces((mode & 0x10) != 0);
        label->setScale(mode & 0x20 ? 2.0f : 0.5f);
    }
    engine::CCAutoreleasePoolStack::instance()->pop();
    engine::purgeBitmapFontCache();
    return 0;
}
