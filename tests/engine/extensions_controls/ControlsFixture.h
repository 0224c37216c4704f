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
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCScreenDensity.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/DirectorFixture.h"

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

// An autoreleased nine-slice sprite of one colour, made from a 12 x 12 image.
inline engine::extension::CCScale9Sprite* solidBackground(Rgba colour)
{
    Image img(12, 12);
    img.fill(0, 0, 12, 12, colour);
    return engine::extension::CCScale9Sprite::createFromFrame(engine::CCSpriteFrame::create(
        img.texture(), engine::CCRect2D(0, 0, 12, 12), false, engine::CCPoint2D(), engine::CCSize2D(12, 12)));
}

class ControlsTest : public StagedSceneTest {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    static void SetUpTestSuite()
    {
        openContext(kWidth, kHeight);
        engine::glStateInvalidate();
    }
    static void TearDownTestSuite() { closeContext(); }
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

} // namespace det::test
