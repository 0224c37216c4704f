// Shared set-up of the rendering tests: one headless GLES2 context per test suite, engine caches
// emptied after every test, and small drawing helpers that read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <string>
#include <vector>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCConfiguration.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLExtensions.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCMatrixStack.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"

namespace det::test {

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    static void SetUpTestSuite() { s_context = new GLContext(kSize, kSize); }
    static void TearDownTestSuite() {
        engine::CCShaderCache::purge();
        delete s_context;
        s_context = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_context && s_context->ok());
        engine::glExtDisable(false, false, false);
        engine::glStateInvalidate();
        engine::glStateBindVertexArray(0);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        setOrthoProjection();
    }

    void TearDown() override {
        engine::CCAutoreleasePoolStack::instance()->pop();
        engine::CCTextureCache::purge();
        engine::CCConfiguration::purge();
        engine::CCFileUtils::purge();
        engine::glExtDisable(false, false, false);
    }

    // Projection 0..kSize in both directions, identity model-view.
    static void setOrthoProjection() {
        engine::CCMat4 ortho;
        engine::mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1, 1);
        engine::matrixStackSelectMode(engine::kMatrixModeProjection);
        engine::matrixStackLoadIdentity();
        engine::matrixStackMultiply(&ortho);
        engine::matrixStackSelectMode(engine::kMatrixModeModelView);
        engine::matrixStackLoadIdentity();
    }

    static engine::CCGLProgram* program(const char* key) {
        return engine::CCShaderCache::instance()->getProgram(key);
    }

    // A quad from (x0, y0) to (x1, y1) in GL coordinates with one colour per corner and texture
    // coordinates 0..1 (v = 0 at the top), drawn with the given program.
    static void drawQuad(engine::CCGLProgram* p, float x0, float y0, float x1, float y1, const uint8_t colour[4],
                         GLuint texture = 0) {
        const GLfloat pos[] = {x0, y1, 0, x0, y0, 0, x1, y1, 0, x1, y0, 0};
        const GLfloat uv[] = {0, 0, 0, 1, 1, 0, 1, 1};
        uint8_t colours[16];
        for (int i = 0; i < 16; ++i) colours[i] = colour[i % 4];
        p->activate();
        p->setBuiltinUniforms();
        engine::glStateBlendFunc(GL_ONE, GL_ZERO);
        if (texture) engine::glStateBindTexture(texture);
        engine::glStateEnableVertexAttribs(engine::kVertexAttribFlagPosColorTex);
        glVertexAttribPointer(engine::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, 0, pos);
        glVertexAttribPointer(engine::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
        glVertexAttribPointer(engine::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, uv);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Draws a texture over the whole viewport with nearest filtering and returns the pixel at the
    // centre of texel (tx, ty) (ty from the top of the image).
    static Rgba texel(engine::CCTexture2D* texture, unsigned tx, unsigned ty) {
        texture->setPixelatedFiltering();
        static const uint8_t white[4] = {255, 255, 255, 255};
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(program("ShaderPositionTextureColor"), 0, 0, kSize, kSize, white, texture->glName());
        const int x = static_cast<int>((tx + 0.5f) * kSize / texture->widthInPixels());
        const int y = static_cast<int>((ty + 0.5f) * kSize / texture->heightInPixels());
        return s_context->pixelAt(x, y);
    }

    static GLContext* s_context;
};

inline GLContext* RenderTest::s_context = nullptr;

inline std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

} // namespace det::test
