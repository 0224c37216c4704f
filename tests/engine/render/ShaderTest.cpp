// The nine built-in programs on a real ES 2.0 driver: they link, their attributes sit at the
// engine's fixed locations, their uniforms exist, and two of them draw the right pixels.
#include "RenderTestSupport.h"

#include <cmath>
#include <cstring>

#include "engine/render/CCImage.h"

using namespace engine;
using det::test::RenderTest;
using det::test::Rgba;

using ShaderTest = RenderTest;

// Checks the engine's shader programs against a real driver: first their links, attribute
// locations and uniforms, then the uniform cache and matrices, and at last the pixels they draw.
// Programs come from CCShaderCache, which is purged only when the suite ends, so uniform values
// set on a program in one test are still there in the next. The fixture clears the view and resets
// the matrices before each test. The compile failure runs outside the fixture because it ends its
// process.
TEST_F(ShaderTest, NineBuiltinProgramsLinkWithFixedAttributesAndTheirUniforms) {
    struct Case {
        const char* key;
        bool color, texCoord;
        std::vector<const char*> uniforms;
    } cases[] = {
        {"ShaderPositionTextureColor", true, true, {"CC_MVPMatrix", "CC_Texture0"}},
        {"ShaderPositionTextureColorAlphaTest", true, true, {"CC_MVPMatrix", "CC_Texture0", "CC_alpha_value"}},
        {"ShaderPositionColor", true, false, {"CC_MVPMatrix"}},
        {"ShaderPositionTexture", false, true, {"CC_MVPMatrix", "CC_Texture0"}},
        {"ShaderPositionTexture_uColor", false, true, {"CC_MVPMatrix", "CC_Texture0", "u_color"}},
        {"ShaderPositionTextureA8Color", true, true, {"CC_MVPMatrix", "CC_Texture0"}},
        {"ShaderPosition_uColor", false, false, {"CC_MVPMatrix", "u_color", "u_pointSize"}},
        {"ShaderPositionLengthTextureColor", true, true, {"CC_MVPMatrix"}},
        {"ShaderGrey", true, true, {"CC_MVPMatrix", "CC_Texture0"}},
    };
    // The table is read by index, so its rows must stand in the order of the built-in kinds, and a
    // new kind needs a row here before the loop reaches it.
    for (int kind = 0; kind < CCShaderCache::kBuiltinCount; ++kind) {
        const Case& c = cases[kind];
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(CCShaderCache::builtinKey(kind), c.key);
        CCGLProgram* p = program(c.key);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->linked());
        // Zero means that the program no longer holds its shader objects once it is linked.
        EXPECT_EQ(p->vertexShader(), 0u);
        EXPECT_EQ(p->fragmentShader(), 0u);
        const GLuint name = p->programName();
        EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
        // GL answers -1 for an attribute the program does not use. Those in use sit at 0, 1 and 2
        // in every program, so one vertex set-up serves them all.
        EXPECT_EQ(glGetAttribLocation(name, "a_color"), c.color ? 1 : -1);
        EXPECT_EQ(glGetAttribLocation(name, "a_texCoord"), c.texCoord ? 2 : -1);
        for (const char* u : c.uniforms) EXPECT_NE(p->uniformLocation(u), -1) << u;
        EXPECT_EQ(p->builtinUniform(CCGLProgram::kUniformMVPMatrix), p->uniformLocation("CC_MVPMatrix"));
        EXPECT_FALSE(p->usesTime());
    }
    EXPECT_EQ(program("NoSuchShader"), nullptr);
    // Index 9 is one past the last built-in. It has no key, and building it leaves the program
    // without a GL name.
    EXPECT_EQ(CCShaderCache::builtinKey(9), nullptr);
    CCGLProgram spare;
    CCShaderCache::instance()->buildBuiltinProgram(&spare, 9);
    EXPECT_EQ(spare.programName(), 0u);
}

TEST_F(ShaderTest, TextureSamplerStartsOnUnitZero) {
    CCGLProgram* p = program("ShaderGrey");
    // The start value -1 could not pass the check, so the 0 has to come from GL.
    GLint unit = -1;
    glGetUniformiv(p->programName(), p->builtinUniform(CCGLProgram::kUniformTexture0), &unit);
    EXPECT_EQ(unit, 0);
}

TEST_F(ShaderTest, UniformCacheAnswersWhetherGLMustBeCalled) {
    CCGLProgram* p = program("ShaderPosition_uColor");
    const GLint loc = p->uniformLocation("u_pointSize");
    const float one = 1.0f, two = 2.0f;
    // True means the caller has to send the value to GL. Location -1 has nothing to send to, a
    // repeated value is already there, and a first or changed one is recorded and reported.
    EXPECT_FALSE(p->cacheUniformValue(-1, &one, sizeof one));
    // Holds only while no earlier test in the suite has set u_pointSize on this shared program.
    EXPECT_TRUE(p->cacheUniformValue(loc, &one, sizeof one));
    EXPECT_FALSE(p->cacheUniformValue(loc, &one, sizeof one));
    EXPECT_TRUE(p->cacheUniformValue(loc, &two, sizeof two));
    EXPECT_FALSE(p->cacheUniformValue(loc, &two, sizeof two));

    // A value sent behind the cache's back is not resent when the cache thinks it is current.
    p->activate();
    p->setUniformFloat(loc, 3.0f);
    glUniform1f(loc, 7.0f);
    // The cache still holds 3, so this call sends nothing and GL keeps the 7 written directly.
    // Code that calls glUniform itself therefore makes later cached sets unreliable.
    p->setUniformFloat(loc, 3.0f);
    GLfloat value = 0;
    glGetUniformfv(p->programName(), loc, &value);
    EXPECT_EQ(value, 7.0f);
    p->setUniformFloat(loc, 4.0f);
    glGetUniformfv(p->programName(), loc, &value);
    EXPECT_EQ(value, 4.0f);
}

TEST_F(ShaderTest, BuiltinUniformsCarryProjectionTimesModelView) {
    CCMat4 t;
    matrixStackSelectMode(kMatrixModeModelView);
    matrixStackLoadIdentity();
    // The order shows in the numbers: projection times model-view puts 10 / 32 - 1 = -0.6875 in
    // the x translation, while the reverse order would give 10 - 1 = 9.
    matrixStackMultiply(mat4Translation(&t, 10, 20, 0));
    CCGLProgram* p = program("ShaderPositionColor");
    p->activate();
    p->setBuiltinUniforms();
    CCMat4 proj, mv, mvp;
    matrixStackGetTop(kMatrixModeProjection, &proj);
    matrixStackGetTop(kMatrixModeModelView, &mv);
    mat4Multiply(&mvp, &proj, &mv);
    GLfloat sent[16];
    glGetUniformfv(p->programName(), p->builtinUniform(CCGLProgram::kUniformMVPMatrix), sent);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(sent[i], mvp.mat[i]) << i;
}

TEST_F(ShaderTest, ProgramWithOnlySinTimeGetsTheTimeUniformsItHas) {
    CCGLProgram* p = new CCGLProgram();
    // The sources use CC_MVPMatrix and CC_SinTime without declaring them, so they compile only if
    // initFromSources adds the declarations.
    p->initFromSources("attribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position * CC_SinTime.w; }\n",
                       "void main() { gl_FragColor = vec4(1.0); }\n");
    // GL applies an attribute binding at the next link, so this comes before link(). Uniform
    // locations exist only after linking, so findBuiltinUniforms() comes last.
    p->bindAttribute("a_position", 0);
    p->link();
    p->findBuiltinUniforms();
    EXPECT_TRUE(p->usesTime());
    // The shader never mentions the plain time uniform, so it has no location, yet usesTime() is
    // true through the sine alone.
    EXPECT_EQ(p->builtinUniform(CCGLProgram::kUniformTime), -1);
    const GLint sinTime = p->builtinUniform(CCGLProgram::kUniformSinTime);
    ASSERT_NE(sinTime, -1);
    p->setBuiltinUniforms();
    GLfloat v[4] = {9, 9, 9, 9};
    glGetUniformfv(p->programName(), sinTime, v);
    EXPECT_FLOAT_EQ(v[3], 0.0f);  // no frames drawn yet: sin(0)
    p->release();
}

TEST_F(ShaderTest, PositionColorQuadFillsItsRectangleWithTheVertexColour) {
    const uint8_t orange[4] = {255, 128, 0, 255};
    drawQuad(program("ShaderPositionColor"), 16, 16, 48, 40, orange);
    // GL coordinates: x 16..48, y 16..40 from the bottom.
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(20, 20), Rgba{255, 128, 0, 255}, 1))
        << det::test::toString(s_context->glPixelAt(20, 20));
    // The far corner pixel is still covered: its centre at (47.5, 39.5) lies inside the edges at
    // 48 and 40.
    EXPECT_TRUE(det::test::near(s_context->glPixelAt(47, 39), Rgba{255, 128, 0, 255}, 1));
    // Points left of and above the quad keep the transparent black that SetUp cleared to.
    EXPECT_EQ(s_context->glPixelAt(10, 20), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(s_context->glPixelAt(20, 45), (Rgba{0, 0, 0, 0}));
}

TEST_F(ShaderTest, GreyQuadShowsTheLuminanceOfTheTintedTexel) {
    // Left texel red, right texel green at half alpha (premultiplied), drawn over the whole view.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 128, 0, 128};
    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initFromRawData(pixels, 2, 1, 8));
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initFromImage(image));
    // Two texels are stretched over 64 pixels, and linear filtering would mix red and green around
    // the middle.
    texture->setPixelatedFiltering();
    const uint8_t tint[4] = {255, 255, 255, 255};
    drawQuad(program("ShaderGrey"), 0, 0, kSize, kSize, tint, texture->glName());
    const Rgba left = s_context->pixelAt(10, 32), right = s_context->pixelAt(54, 32);
    // The weights apply to the premultiplied channels: red gives 255 * 0.222, rounded to 57, and
    // green 128 * 0.707, rounded to 90.
    const int greyRed = static_cast<int>(std::lround(255 * 0.222));
    const int greyGreen = static_cast<int>(std::lround(128 * 0.707));
    EXPECT_TRUE(det::test::near(left, Rgba{uint8_t(greyRed), uint8_t(greyRed), uint8_t(greyRed), 255}, 2))
        << det::test::toString(left);
    EXPECT_TRUE(det::test::near(right, Rgba{uint8_t(greyGreen), uint8_t(greyGreen), uint8_t(greyGreen), 128}, 2))
        << det::test::toString(right);
    // A premultiplied half-transparent tint halves the grey and the alpha.
    const uint8_t halfTint[4] = {128, 128, 128, 128};
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(program("ShaderGrey"), 0, 0, kSize, kSize, halfTint, texture->glName());
    // The tint scales by 128 / 255, about a half: grey 57 becomes 28 and alpha 255 becomes 128.
    // The tolerance of 2 takes up the rounding.
    EXPECT_TRUE(det::test::near(s_context->pixelAt(10, 32), Rgba{uint8_t(greyRed / 2), uint8_t(greyRed / 2), uint8_t(greyRed / 2), 128}, 2))
        << det::test::toString(s_context->pixelAt(10, 32));
    texture->release();
    image->release();
}

TEST(ShaderDeathTest, ASourceThatDoesNotCompileEndsTheProcess) {
    // This style starts the test binary afresh for the child and does not just fork, which matters
    // when a GL driver may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The context is made inside the statement so that it belongs to the child process. With no
    // vertex source given, the fragment shader is the one that has to fail, and its message is
    // matched against the child's error output.
    EXPECT_DEATH(
        {
            det::test::GLContext context(8, 8);
            CCGLProgram p;
            p.initFromSources(nullptr, "void main() { this is not glsl }");
        },
        "fragment shader does not compile");
}
