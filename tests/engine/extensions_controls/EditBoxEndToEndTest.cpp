// The edit box in a launched application over an SDL window (offscreen driver): taps, typed text,
// Backspace and Return arrive as pushed SDL events and go through the window, the application
// delegate and the EAGL view's keyboard stand-in, whose notices move the view for a box the
// keyboard would cover. Frames run on a manual clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/extensions/CCEditBox.h"
#include "engine/extensions/CCEditBoxImplHost.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/platform/AppController.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "host/window/sdl/SdlWindow.h"
#include "support/ManualClock.h"

namespace {

using engine::CCPoint2D;
using engine::CCRect2D;
using engine::CCSize2D;
using namespace engine::extension;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class SceneApp : public engine::CCApplication {
public:
    bool onLaunch() override
    {
        engine::CCDirector* d = engine::CCDirector::instance();
        view = std::make_unique<engine::CCEGLView>();
        d->setGLView(view.get());
        view->setDesignResolution(kWidth, kHeight, engine::kCCResolutionNoBorder);
        scene = engine::CCScene::create();
        d->runWithScene(scene);
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    std::unique_ptr<engine::CCEGLView> view;
    engine::CCScene* scene = nullptr;
};

class Recorder : public CCEditBoxDelegate {
public:
    void editingBegan(CCEditBox*) override { log.push_back("began"); }
    void editingEnded(CCEditBox* box) override { log.push_back(std::string("ended:") + box->getText()); }
    void textChanged(CCEditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void returnPressed(CCEditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

CCScale9Sprite* blueBackground()
{
    std::vector<uint8_t> rgba(12 * 12 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 2] = 255;
        rgba[i + 3] = 255;
    }
    auto* texture = new engine::CCTexture2D();
    texture->initFromData(rgba.data(), engine::kCCPixelFormatRGBA8888, 12, 12, CCSize2D(12, 12));
    texture->autorelease();
    return CCScale9Sprite::createFromFrame(
        engine::CCSpriteFrame::create(texture, CCRect2D(0, 0, 12, 12), false, CCPoint2D(), CCSize2D(12, 12)));
}

class EditBoxEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        engine::CCDirectorCaller::destroy();
        engine::CCDirector::instance()->setClock(&clock);
        host::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        window = host::SdlWindow::create(config);
        ASSERT_NE(window, nullptr);
        controller = std::make_unique<engine::AppController>(*window);
        ASSERT_TRUE(controller->didFinishLaunching());
        pumpAndDraw();
    }
    void TearDown() override
    {
        if (engine::CCDirector::hasInstance()) {
            engine::CCDirector* d = engine::CCDirector::instance();
            d->end();
            d->mainLoop();
        }
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        engine::CCDirectorCaller::destroy();
        engine::CCTextureCache::purge();
        // The programs and the cached GL state belong to this window's context, which goes now.
        engine::CCShaderCache::purge();
        engine::glStateInvalidate();
        controller.reset();
        app.view.reset();
        window.reset();
    }

    // Routes every pending event, then draws one frame.
    void pumpAndDraw()
    {
        controller->pumpEvents();
        clock.advanceFrame();
        engine::CCDirector::instance()->mainLoop();
    }
    // A box of 120 x 30 centred at (x, y) in design points (origin bottom left).
    CCEditBox* addBox(float x, float y)
    {
        CCEditBox* box = CCEditBox::create(CCSize2D(120, 30), blueBackground());
        box->setPosition(CCPoint2D(x, y));
        box->setDelegate(&recorder);
        box->setFontColor(engine::CCColorRGB8(255, 255, 0));
        box->setPlaceholder("Name");
        box->setMaxLength(4);
        box->setReturnType(kKeyboardReturnTypeDone);
        app.scene->addChild(box);
        return box;
    }

    // Pushed SDL input, in window coordinates (origin top left).
    static void pushClick(float x, float yFromBottom)
    {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = type;
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(x);
            e.button.y = static_cast<Sint32>(kHeight - yFromBottom);
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }
    static void pushText(const char* utf8)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void pushKey(SDL_Keycode key)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Yellow text pixels inside the rectangle (design points, origin bottom left) of a frame
    // captured at the next draw.
    int yellowPixelsIn(const CCRect2D& r)
    {
        engine::EAGLView* view = controller->view();
        view->captureNextFrame();
        pumpAndDraw();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!view->takeCapture(rgba, w, h)) return -1;
        int n = 0;
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
            for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
                if (p[0] > 150 && p[1] > 150 && p[2] < 100) ++n;
            }
        return n;
    }

    det::test::ManualClock clock;
    SceneApp app;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<engine::AppController> controller;
    Recorder recorder;
};

TEST_F(EditBoxEndToEndTest, TypingIntoABoxTheKeyboardCoversMovesTheViewUpAndBack)
{
    // Bottom at 15: the keyboard's 45% of 240 (108 points) covers it.
    CCEditBox* box = addBox(160, 30);
    pumpAndDraw();
    engine::EAGLView* eagl = controller->view();
    auto* impl = static_cast<CCEditBoxImplHost*>(box->getImpl());
    EXPECT_EQ(impl->textField()->getReturnKeyType(), 9);
    // The native field's frame: the box's top-left corner in the view's top-left coordinates.
    EXPECT_NEAR(impl->textField()->getFrame().origin.x, 100, 1e-3);
    EXPECT_NEAR(impl->textField()->getFrame().origin.y, kHeight - 45, 1e-3);
    EXPECT_NEAR(impl->textField()->getFrame().size.width, 120, 1e-3);

    pushClick(160, 30);
    pumpAndDraw();  // the tap opens the field; the keyboard's notices are queued
    pumpAndDraw();  // and arrive
    EXPECT_TRUE(window->isKeyboardShown());
    EXPECT_TRUE(eagl->isKeyboardShown());
    EXPECT_TRUE(impl->isEditing());
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 108 - (15 - 4));
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 97);

    pushText("Ann");
    pushKey(SDLK_BACKSPACE);
    // Each key is its own change: the fifth unit is refused, and so is a longer chunk.
    for (const char* key : {"n", "a", "b"}) pushText(key);
    pushText("el");
    pumpAndDraw();
    EXPECT_STREQ(box->getText(), "Anna");
    // The field draws the typed text over the box.
    EXPECT_GT(yellowPixelsIn(CCRect2D(100, 15, 120, 30)), 20);

    pushKey(SDLK_RETURN);
    pumpAndDraw();
    pumpAndDraw();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"began", "changed:Ann", "changed:An", "changed:Ann",
                                                      "changed:Anna", "ended:Anna", "return"}));
    EXPECT_FALSE(window->isKeyboardShown());
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    // Idle again: the box's own label shows the text.
    EXPECT_TRUE(impl->inactiveLabel()->isVisible());
    EXPECT_STREQ(impl->inactiveLabel()->getString(), "Anna");
    EXPECT_GT(yellowPixelsIn(CCRect2D(100, 15, 120, 30)), 20);

    // Typing with no field open goes nowhere.
    pushText("zz");
    pumpAndDraw();
    EXPECT_STREQ(box->getText(), "Anna");
}

TEST_F(EditBoxEndToEndTest, ABoxAboveTheKeyboardMovesNothingAndATapElsewhereEndsEditing)
{
    CCEditBox* high = addBox(160, 200);
    CCEditBox* low = addBox(160, 30);
    pumpAndDraw();
    engine::EAGLView* eagl = controller->view();
    pushClick(160, 200);
    pumpAndDraw();
    pumpAndDraw();
    EXPECT_TRUE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(high->getAdjustHeight(), 0);
    // The low box is covered but not edited: it moves nothing either.
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    pushText("Bo");
    // A tap anywhere while the keyboard is up only closes it.
    pushClick(10, 10);
    pumpAndDraw();
    pumpAndDraw();
    EXPECT_STREQ(high->getText(), "Bo");
    EXPECT_STREQ(low->getText(), "");
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"began", "changed:Bo", "ended:Bo", "return"}));
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
}

TEST_F(EditBoxEndToEndTest, RemovingTheEditedBoxGivesTheViewBackItsPlace)
{
    CCEditBox* box = addBox(160, 30);
    pumpAndDraw();
    pushClick(160, 30);
    pumpAndDraw();
    pumpAndDraw();
    engine::EAGLView* eagl = controller->view();
    ASSERT_FLOAT_EQ(eagl->frameOffsetY(), 97);
    box->removeFromParent(true);  // leaving the scene closes the keyboard
    pumpAndDraw();
    pumpAndDraw();
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"began", "ended:", "return"}));
}

} // namespace

namespace {

TEST_F(EditBoxEndToEndTest, ABoxDestroyedWhileItHoldsTheViewUpPutsItBack)
{
    // Off stage, so nothing closes its keyboard before it goes.
    CCEditBox* box = CCEditBox::create(CCSize2D(120, 30), blueBackground());
    box->setPosition(CCPoint2D(160, 30));
    box->setDelegate(&recorder);
    box->retain();
    box->openKeyboard(nullptr, kCCControlEventTouchUpInside);
    pumpAndDraw();
    engine::EAGLView* eagl = controller->view();
    ASSERT_FLOAT_EQ(eagl->frameOffsetY(), 97);
    recorder.log.clear();
    box->release();
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    EXPECT_TRUE(recorder.log.empty());
    pumpAndDraw();
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
}

} // namespace

namespace {

TEST_F(EditBoxEndToEndTest, ABoxThatTakesTheKeyboardFromAnotherGetsTheStoredNoticeAgain)
{
    CCEditBox* high = addBox(160, 200);
    CCEditBox* low = addBox(160, 30);
    pumpAndDraw();
    pushClick(160, 200);
    pumpAndDraw();
    pumpAndDraw();
    engine::EAGLView* eagl = controller->view();
    ASSERT_TRUE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
    pushText("Hi");
    pumpAndDraw();

    // The game hands the keyboard to the low box: the high one ends, the keyboard stays up and the
    // stored will-show notice comes back for the low box, which the keyboard covers.
    low->openKeyboard(nullptr, kCCControlEventTouchUpInside);
    pumpAndDraw();
    EXPECT_TRUE(window->isKeyboardShown());
    EXPECT_TRUE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 97);
    pushText("Lo");
    pushKey(SDLK_RETURN);
    pumpAndDraw();
    pumpAndDraw();
    EXPECT_STREQ(high->getText(), "Hi");
    EXPECT_STREQ(low->getText(), "Lo");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"began", "changed:Hi", "began", "ended:Hi", "return",
                                                      "changed:Lo", "ended:Lo", "return"}));
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_FLOAT_EQ(eagl->frameOffsetY(), 0);
}

} // namespace
