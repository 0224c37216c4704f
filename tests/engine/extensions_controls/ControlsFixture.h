// A fresh director per test on a real headless GLES2 context: a view of kWidth x kHeight design
// points at scale 1 with the 2D projection, a manual clock (frame() advances 1/30 s and runs one
// main loop), touches fed to the touch dispatcher in GL coordinates, and small solid or patterned
// textures made in memory. Also a target that records the control events it receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/extensions/CCInvocation.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCScreenDensity.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/ManualClock.h"

namespace det::test {

// Records "<name>:<event>" for every control event it is sent.
class EventRecorder : public engine::CCObject {
public:
    explicit EventRecorder(std::vector<std::string>* log, std::string name = "A") : log_(log), name_(std::move(name)) {}
    void onEvent(engine::CCObject*, uint32_t event) { log_->push_back(name_ + ":" + std::to_string(event)); }
    void onOther(engine::CCObject*, uint32_t event) { log_->push_back(name_ + "-other:" + std::to_string(event)); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// An opaque image made of pixel rows from the top.
struct Image {
    int width, height;
    std::vector<uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void set(int x, int y, Rgba c)
    {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    Rgba get(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    void fill(int x0, int y0, int w, int h, Rgba c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, c);
    }
    // Autoreleased texture of the image (not premultiplied, opaque).
    engine::CCTexture2D* texture() const
    {
        auto* t = new engine::CCTexture2D();
        t->initFromData(rgba.data(), engine::kCCPixelFormatRGBA8888, static_cast<unsigned>(width),
                        static_cast<unsigned>(height),
                        engine::CCSize2D(static_cast<float>(width), static_cast<float>(height)));
        t->autorelease();
        return t;
    }
};

class ControlsTest : public ::testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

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
            size_t i = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
            if (i + 3 >= pixels.size()) return Rgba{};
            return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
        }
        GLContext* gl = nullptr;
        std::vector<uint8_t> pixels;
    };

protected:
    static void SetUpTestSuite()
    {
        s_gl = new GLContext(kWidth, kHeight);
        engine::glStateInvalidate();
    }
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
        engine::setScreenTraits(engine::CCScreenTraits{});
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
        view.gl = s_gl;
        view.resizeFrame(kWidth, kHeight);
        view.setDesignResolution(kWidth, kHeight, engine::kCCResolutionExactFit);
        director->setGLView(&view);
        director->setProjection(engine::kCCProjection2D);
        scene = engine::CCScene::create();
        director->runWithScene(scene);
        frame();
    }

    void TearDown() override
    {
        for (engine::CCTouch*& t : touches)
            if (t) {
                t->release();
                t = nullptr;
            }
        if (!engine::CCDirector::hasInstance()) return;
        engine::CCDirector* d = engine::CCDirector::instance();
        d->getActionManager()->clearAll();
        d->end();
        d->mainLoop();
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->setGLView(nullptr);
        engine::CCTextureCache::purge();
    }

    void frame()
    {
        clock.advanceFrame();
        engine::CCDirector::instance()->mainLoop();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

    // Touch phases at GL coordinates (origin bottom left) for finger id.
    void touchBegin(int id, float x, float y) { send(engine::kCCTouchBegan, id, x, y); }
    void touchMove(int id, float x, float y) { send(engine::kCCTouchMoved, id, x, y); }
    void touchEnd(int id, float x, float y) { send(engine::kCCTouchEnded, id, x, y); }
    void touchCancel(int id, float x, float y) { send(engine::kCCTouchCancelled, id, x, y); }
    void tap(float x, float y)
    {
        touchBegin(0, x, y);
        touchEnd(0, x, y);
    }
    void send(engine::CCTouchKind kind, int id, float x, float y)
    {
        if (!touches[id]) touches[id] = new engine::CCTouch();
        touches[id]->setTouchPoint(id, x, kHeight - y);
        engine::CCSet* set = engine::CCSet::create();
        set->addObject(touches[id]);
        engine::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        switch (kind) {
        case engine::kCCTouchBegan: dispatcher->touchesBegan(set, nullptr); break;
        case engine::kCCTouchMoved: dispatcher->touchesMoved(set, nullptr); break;
        case engine::kCCTouchEnded: dispatcher->touchesEnded(set, nullptr); break;
        default: dispatcher->touchesCancelled(set, nullptr); break;
        }
        if (kind == engine::kCCTouchEnded || kind == engine::kCCTouchCancelled) {
            touches[id]->release();
            touches[id] = nullptr;
        }
    }

    static inline GLContext* s_gl = nullptr;
    View view;
    ManualClock clock;
    engine::CCDirector* director = nullptr;
    engine::CCScene* scene = nullptr;
    engine::CCTouch* touches[5] = {};
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

} // namespace det::test
