// Shared set-up of the sprite tests: one headless GLES2 context per suite with a 2D projection of
// its own size, a temporary bundle for images and sheets, engine caches emptied after each test,
// and helpers that write small sheets and images and read pixels back (GL coordinates, y up).
#pragma once
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <cstdint>
#include <string>
#include <vector>

#include "../../host/image/ImageFixtures.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCConfiguration.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCAnimationCache.h"
#include "engine/render/CCDrawPrimitives.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLExtensions.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

namespace det::test {

// Opaque colours of the test images.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// An RGBA image under construction, rows top-down.
struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void set(int x, int y, Rgba c) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
    Rgba get(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    void fill(int x0, int y0, int w, int h, Rgba c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, c);
    }
    // Quadrants top-left red, top-right green, bottom-left blue, bottom-right white.
    void quadrants(int x0, int y0, int w, int h) {
        fill(x0, y0, w / 2, h / 2, kRed);
        fill(x0 + w / 2, y0, w - w / 2, h / 2, kGreen);
        fill(x0, y0 + h / 2, w / 2, h - h / 2, kBlue);
        fill(x0 + w / 2, y0 + h / 2, w - w / 2, h - h / 2, kWhite);
    }
    // Copies src turned by 90 degrees clockwise to (x0, y0): it takes src.height x src.width texels.
    void pasteClockwise(const Picture& src, int x0, int y0) {
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) set(x0 + (src.height - 1 - y), y0 + x, src.get(x, y));
    }
    std::string png() const { return encodePngRgba(width, height, rgba); }
};

// Property-list text helpers.
inline std::string plistDocument(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>\n";
}
inline std::string entry(const std::string& key, const std::string& valueXml) {
    return "<key>" + key + "</key>" + valueXml;
}
inline std::string str(const std::string& text) { return "<string>" + text + "</string>"; }
inline std::string integer(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }
inline std::string real(float v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string boolean(bool v) { return v ? "<true/>" : "<false/>"; }
inline std::string dict(const std::string& body) { return "<dict>" + body + "</dict>"; }
inline std::string array(const std::vector<std::string>& texts) {
    std::string out = "<array>";
    for (const std::string& t : texts) out += str(t);
    return out + "</array>";
}
// A whole sheet: frames (already entry()-joined) and metadata with the format and texture name.
inline std::string sheet(const std::string& frames, int format, const std::string& textureFile = "") {
    std::string meta = entry("format", integer(format));
    if (!textureFile.empty()) meta += entry("textureFileName", str(textureFile));
    return plistDocument(entry("frames", dict(frames)) + entry("metadata", dict(meta)));
}

class SpriteTest : public ::testing::Test {
protected:
    static constexpr int kSize = 128;

    static void SetUpTestSuite() { s_context = new GLContext(kSize, kSize); }
    static void TearDownTestSuite() {
        engine::drawPrimitivesFree();
        engine::CCShaderCache::purge();
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        delete s_context;
        s_context = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_context && s_context->ok());
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(bundle.path());
        engine::glExtDisable(false, false, false);
        engine::glStateInvalidate();
        engine::glStateBindVertexArray(0);
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glClearStencil(0);
        clear();
        setOrthoProjection();
    }

    void TearDown() override {
        engine::CCAutoreleasePoolStack::instance()->pop();
        engine::CCSpriteFrameCache::purge();
        engine::CCAnimationCache::purge();
        engine::CCTextureCache::purge();
        engine::CCConfiguration::purge();
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(sourceDir() + "/content");
    }

    static void clear() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Points 0..kSize in both directions, identity model-view.
    static void setOrthoProjection() {
        engine::CCMat4 ortho;
        engine::mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1024, 1024);
        engine::matrixStackSelectMode(engine::kMatrixModeProjection);
        engine::matrixStackLoadIdentity();
        engine::matrixStackMultiply(&ortho);
        engine::matrixStackSelectMode(engine::kMatrixModeModelView);
        engine::matrixStackLoadIdentity();
    }

    // Pixel at GL coordinates (y up).
    static Rgba at(int x, int y) { return s_context->glPixelAt(x, y); }

    std::string write(const std::string& name, const std::string& bytes) const { return bundle.write(name, bytes); }

    TempDir bundle;
    static GLContext* s_context;
};

inline GLContext* SpriteTest::s_context = nullptr;

} // namespace det::test
