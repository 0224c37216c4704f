// Shared set-up of the animation tests: a headless GLES2 context per suite, a fresh director per
// test on a manual clock with a 2D projection of the context's size, a temporary bundle for .sam
// files and their images, and every cache emptied after each test.
#pragma once
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <string>
#include <vector>

#include "../../host/image/ImageFixtures.h"
#include "SamWriter.h"
#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCScene.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/ManualClock.h"
#include "support/TestFiles.h"

namespace det::test {

class SamTest : public ::testing::Test {
public:
    static constexpr int kSize = 128;

    class View : public engine::CCEGLViewProtocol {
    public:
        void shutDown() override {}
        bool isReady() override { return gl && gl->ok(); }
        void swapBuffers() override
        {
            // Read before presenting: the back buffer is undefined afterwards.
            if (gl) pixels = gl->readPixels();
            if (gl) gl->swap();
        }
        void setKeyboardShown(bool) override {}
        // The last presented frame at GL coordinates (y from the bottom).
        Rgba at(int x, int y) const
        {
            const size_t i = (size_t(kSize - 1 - y) * kSize + size_t(x)) * 4;
            if (x < 0 || y < 0 || x >= kSize || y >= kSize || i + 3 >= pixels.size()) return Rgba{};
            return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
        }
        GLContext* gl = nullptr;
        std::vector<uint8_t> pixels;
    };

protected:
    static void SetUpTestSuite() { s_gl = new GLContext(kSize, kSize); }
    static void TearDownTestSuite()
    {
        engine::CCShaderCache::purge();
        delete s_gl;
        s_gl = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_gl && s_gl->ok());
        s_gl->makeCurrent();
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(bundle.path());
        engine::glStateInvalidate();
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
        view.gl = s_gl;
        view.resizeFrame(kSize, kSize);
        view.setDesignResolution(kSize, kSize, engine::kCCResolutionExactFit);
        director->setGLView(&view);
        director->setProjection(engine::kCCProjection2D);
        engine::clearShownMessageBoxes();
    }

    void TearDown() override
    {
        if (engine::CCDirector::hasInstance()) {
            engine::CCDirector* d = engine::CCDirector::instance();
            d->getActionManager()->clearAll();
            d->end();
            d->mainLoop();
            if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->setGLView(nullptr);
        }
        engine::CCAutoreleasePoolStack::instance()->pop();
        SamAnim::purgeDefinitionCache();
        SamAnim::purgeImageCache();
        engine::CCSpriteFrameCache::purge();
        engine::CCTextureCache::purge();
        engine::CCFileUtils::purge();
        engine::CCFileUtils::setBundleRoot(sourceDir() + "/content");
        engine::clearShownMessageBoxes();
    }

    // One display-link call after exactly 1/30 s.
    void frame()
    {
        clock.advanceFrame();
        engine::CCDirector::instance()->mainLoop();
    }
    // One display-link call after the given microseconds.
    void frameAfterMicros(int64_t us)
    {
        clock.advanceMicros(us);
        engine::CCDirector::instance()->mainLoop();
    }

    // Runs a new scene and draws one frame so that it is on stage.
    engine::CCScene* stage()
    {
        engine::CCScene* scene = engine::CCScene::create();
        director->runWithScene(scene);
        frame();
        return scene;
    }

    // Writes a .sam file into the bundle; returns the name to load it by.
    std::string writeSam(const std::string& name, const sam::File& file) const
    {
        bundle.write(name, sam::write(file));
        return name;
    }
    // A solid image of the given size and colour in the bundle.
    void writeImage(const std::string& name, int width, int height, Rgba c) const
    {
        bundle.write(name, encodePngRgba(width, height, solidRgba(width, height, c.r, c.g, c.b, c.a)));
    }

    TempDir bundle;
    View view;
    ManualClock clock;
    engine::CCDirector* director = nullptr;
    static inline GLContext* s_gl = nullptr;
};

} // namespace det::test
