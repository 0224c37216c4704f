// The clipping node through the stencil buffer, the solid draw primitives and the screen density.
#include "SpriteTestSupport.h"

#include "engine/render/CCClippingNode.h"
#include "engine/render/CCScreenDensity.h"
#include "engine/render/CCSprite.h"

using namespace engine;
using namespace det::test;

namespace {

// Fills its content box with a solid colour (a stand-in for a colour layer).
class Box : public CCNode {
public:
    static Box* create(float x, float y, float w, float h, Rgba c) {
        Box* box = new Box();
        box->init();
        box->setPosition(CCPoint2D(x, y));
        box->setContentSize(CCSize2D(w, h));
        box->colour = CCColorRGBAF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        box->autorelease();
        return box;
    }
    void draw() override {
        glStateBlendFunc(GL_ONE, GL_ZERO);
        fillRect(CCPoint2D(0, 0), CCPoint2D(m_contentSize.width, m_contentSize.height), colour);
    }
    CCColorRGBAF colour;
};

// Records the enter and exit calls it receives.
class Recorder : public CCNode {
public:
    explicit Recorder(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onEnter() override { m_log->push_back(m_name + ".enter"); CCNode::onEnter(); }
    void onEnterTransitionDone() override { m_log->push_back(m_name + ".enterDone"); CCNode::onEnterTransitionDone(); }
    void onExitTransitionBegin() override { m_log->push_back(m_name + ".exitBegin"); CCNode::onExitTransitionBegin(); }
    void onExit() override { m_log->push_back(m_name + ".exit"); CCNode::onExit(); }
    std::vector<std::string>* m_log;
    std::string m_name;
};

class ClippingTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        CCClippingNode::setStencilBits(-1);  // read from GL again
    }
    // A clipping node over a stencil box, holding one full-screen box of the colour.
    static CCClippingNode* clipped(float x, float y, float w, float h, Rgba fill) {
        CCClippingNode* clip = CCClippingNode::create(Box::create(x, y, w, h, kWhite));
        clip->addChild(Box::create(0, 0, kSize, kSize, fill));
        return clip;
    }
    static void drawFrame(CCNode* node) {
        clear();
        node->visit();
    }
};

TEST_F(ClippingTest, ChildrenShowOnlyInsideTheStencil) {
    CCClippingNode* clip = clipped(20, 30, 40, 50, kGreen);
    EXPECT_EQ(CCClippingNode::stencilBits(), 8);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clip->isInverted());
    drawFrame(clip);
    EXPECT_EQ(at(21, 31), kGreen);
    EXPECT_EQ(at(59, 79), kGreen);
    EXPECT_EQ(at(19, 50), kClear);
    EXPECT_EQ(at(61, 50), kClear);
    EXPECT_EQ(at(40, 81), kClear);
    EXPECT_EQ(at(40, 28), kClear);
    EXPECT_EQ(CCClippingNode::currentStencilLayer(), -1);
}

TEST_F(ClippingTest, WithoutAVisibleStencilNothingIsDrawn) {
    CCClippingNode* clip = clipped(0, 0, kSize, kSize, kGreen);
    clip->getStencil()->setVisible(false);
    drawFrame(clip);
    EXPECT_EQ(at(64, 64), kClear);
    CCClippingNode* none = CCClippingNode::create(nullptr);
    none->addChild(Box::create(0, 0, kSize, kSize, kGreen));
    drawFrame(none);
    EXPECT_EQ(at(64, 64), kClear);
}

TEST_F(ClippingTest, NestedNodesShowTheIntersectionAndSiblingsAfterThemAreNotClipped) {
    CCNode* root = CCNode::create();
    CCClippingNode* outer = CCClippingNode::create(Box::create(10, 10, 60, 60, kWhite));
    CCClippingNode* inner = clipped(40, 40, 60, 60, kGreen);
    outer->addChild(inner);
    root->addChild(outer);
    // Drawn after the clipping node: a blue strip across the whole screen.
    root->addChild(Box::create(0, 100, kSize, 10, kBlue));
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0xA5);
    drawFrame(root);
    EXPECT_EQ(at(50, 50), kGreen);
    EXPECT_EQ(at(69, 69), kGreen);
    EXPECT_EQ(at(30, 30), kClear);  // outer only
    EXPECT_EQ(at(80, 80), kClear);  // inner only
    EXPECT_EQ(at(5, 105), kBlue);
    EXPECT_EQ(at(120, 105), kBlue);
    // The stencil state is as it was before.
    GLint func = 0, mask = 0, ref = -1;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &mask);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(func, GL_ALWAYS);
    EXPECT_EQ(mask, 0xA5);
    EXPECT_EQ(ref, 0);
    glDisable(GL_STENCIL_TEST);
    drawFrame(root);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(ClippingTest, ClipsInsideAScaledParentWithoutBitsOfEarlierFrames) {
    CCNode* parent = CCNode::create();
    parent->setScale(0.5f);
    CCClippingNode* clip = CCClippingNode::create(Box::create(180, 180, 40, 40, kWhite));
    clip->addChild(Box::create(0, 0, 2 * kSize, 2 * kSize, kGreen));
    parent->addChild(clip);
    // The stencil scales with the parent: 90..110 on screen, beyond the window as the parent sees it.
    drawFrame(parent);
    EXPECT_EQ(at(100, 100), kGreen);
    EXPECT_EQ(at(85, 85), kClear);
    // The stencil moves; the stencil buffer is not cleared between frames, and the bits of the
    // last frame must not let children through where the stencil no longer is.
    clip->getStencil()->setPosition(CCPoint2D(20, 20));
    glClear(GL_COLOR_BUFFER_BIT);
    parent->visit();
    EXPECT_EQ(at(15, 15), kGreen);
    EXPECT_EQ(at(35, 15), kClear);
    EXPECT_EQ(at(100, 100), kClear);
}

TEST_F(ClippingTest, TheWholeStencilGeometryCountsWithoutAnAlphaTest) {
    // A stencil sprite that is transparent except for one corner still clips to its whole quad.
    Picture image(16, 16);
    image.fill(0, 0, 4, 4, kWhite);
    write("mostly_clear.png", image.png());
    CCSprite* stencil = CCSprite::createFromFile("mostly_clear.png");
    stencil->setPosition(CCPoint2D(64, 64));
    CCClippingNode* clip = CCClippingNode::create(stencil);
    clip->addChild(Box::create(0, 0, kSize, kSize, kGreen));
    drawFrame(clip);
    EXPECT_EQ(at(58, 58), kGreen);  // a transparent texel of the stencil
    EXPECT_EQ(at(70, 70), kGreen);
    EXPECT_EQ(at(50, 64), kClear);
}

TEST_F(ClippingTest, WithoutFreeStencilBitsNodesDrawUnclipped) {
    // A GL without a stencil buffer.
    CCClippingNode::setStencilBits(0);
    drawFrame(clipped(20, 20, 10, 10, kGreen));
    EXPECT_EQ(at(100, 100), kGreen);
    // One bit: the outer node clips, the nested one draws as a plain node.
    CCClippingNode::setStencilBits(1);
    CCClippingNode* outer = CCClippingNode::create(Box::create(0, 0, 64, 64, kWhite));
    outer->addChild(clipped(0, 0, 10, 10, kGreen));
    drawFrame(outer);
    EXPECT_EQ(at(40, 40), kGreen);
    EXPECT_EQ(at(80, 80), kClear);
    // Eight bits: eight levels clip, the ninth does not add its own clip.
    CCClippingNode::setStencilBits(8);
    CCNode* level = CCNode::create();
    CCNode* top = level;
    for (int i = 0; i < 9; ++i) {
        const float inset = static_cast<float>(i * 4);
        CCClippingNode* clip = CCClippingNode::create(Box::create(inset, inset, kSize - 2 * inset, kSize - 2 * inset, kWhite));
        level->addChild(clip);
        level = clip;
    }
    level->addChild(Box::create(0, 0, kSize, kSize, kGreen));
    drawFrame(top);
    EXPECT_EQ(at(29, 64), kGreen);  // inside the eighth (inset 28), outside the ninth (inset 32)
    EXPECT_EQ(at(27, 64), kClear);
}

TEST_F(ClippingTest, EnterAndExitReachTheStencil) {
    std::vector<std::string> log;
    auto* stencil = new Recorder(&log, "stencil");
    stencil->autorelease();
    CCClippingNode* clip = CCClippingNode::create(stencil);
    auto* child = new Recorder(&log, "child");
    child->autorelease();
    clip->addChild(child);
    clip->onEnter();
    clip->onEnterTransitionDone();
    clip->onExitTransitionBegin();
    clip->onExit();
    EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "stencil.enter", "child.enterDone", "stencil.enterDone",
                                             "stencil.exitBegin", "child.exitBegin", "stencil.exit", "child.exit"}));
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ClippingTest, PrimitivesFillInOneDrawEach) {
    glStateResetDrawCalls();
    glStateBlendFunc(GL_ONE, GL_ZERO);
    fillRect(CCPoint2D(10, 10), CCPoint2D(30, 20), CCColorRGBAF(1, 0, 0, 1));
    const CCPoint2D triangle[3] = {CCPoint2D(60, 60), CCPoint2D(100, 60), CCPoint2D(60, 100)};
    fillPolygon(triangle, 3, CCColorRGBAF(0, 0, 1, 1));
    fillPolygon(nullptr, 3, CCColorRGBAF(0, 0, 1, 1));
    EXPECT_EQ(glStateDrawCalls(), 2u);
    EXPECT_EQ(at(11, 11), kRed);
    EXPECT_EQ(at(29, 19), kRed);
    EXPECT_EQ(at(31, 15), kClear);
    EXPECT_EQ(at(65, 65), kBlue);
    EXPECT_EQ(at(95, 95), kClear);
    // Freed and taken again on the next use.
    drawPrimitivesFree();
    fillRect(CCPoint2D(0, 0), CCPoint2D(4, 4), CCColorRGBAF(0, 1, 0, 1));
    EXPECT_EQ(at(2, 2), kGreen);
}

TEST(ScreenDensityTest, ScaleTimesTheIdiomsDensity) {
    struct Case {
        CCScreenTraits traits;
        int dpi;
    };
    const Case cases[] = {
        {{true, 2.0f, true, CCDeviceIdiom::Tablet}, 264},
        {{true, 2.0f, true, CCDeviceIdiom::Phone}, 326},
        {{true, 1.0f, true, CCDeviceIdiom::Other}, 160},
        {{false, 3.0f, true, CCDeviceIdiom::Tablet}, 132},
        {{true, 2.0f, false, CCDeviceIdiom::Tablet}, 326},
        {{true, 1.5f, true, CCDeviceIdiom::Tablet}, 198},
        {{true, 0.0f, true, CCDeviceIdiom::Phone}, 163},
    };
    for (const Case& c : cases) {
        setScreenTraits(c.traits);
        EXPECT_EQ(screenDotsPerInch(), c.dpi);
    }
    // Computed once: later changes of the traits in place do not count until they are set anew.
    setScreenTraits(CCScreenTraits());
    EXPECT_EQ(screenDotsPerInch(), 132);
}

} // namespace
