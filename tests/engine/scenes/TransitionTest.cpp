// The fade transition through a colour: the colour covers the outgoing scene over the first
// half, the scenes swap at full colour, it uncovers the incoming scene over the second half, and
// the incoming scene runs from the frame after the fade's last call-back. Touches are not
// delivered meanwhile.
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTransitionFade.h"

using namespace engine;

namespace {

using CallLog = std::vector<std::string>;

class ProbeScene : public CCScene {
public:
    ProbeScene(std::string name, CallLog* log) : m_name(std::move(name)), m_log(log) {}
    static ProbeScene* create(const std::string& name, CallLog* log)
    {
        auto* scene = new ProbeScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override { record("enter"), CCScene::onEnter(); }
    void onEnterTransitionDone() override { record("enterDone"), CCScene::onEnterTransitionDone(); }
    void onExitTransitionBegin() override { record("exitBegin"), CCScene::onExitTransitionBegin(); }
    void onExit() override { record("exit"), CCScene::onExit(); }
    void cleanup() override { record("cleanup"), CCScene::cleanup(); }
    void tick(float) { ++ticks; }
    void record(const char* what) { m_log->push_back(m_name + "." + what); }
    int ticks = 0;

private:
    std::string m_name;
    CallLog* m_log;
};

class TransitionTest : public det::test::SceneTest {
protected:
    // Outlives the test body: the director's purge in TearDown still reaches the probes.
    CallLog log;
};

TEST_F(TransitionTest, FadeSwapsScenesAtTheGivenFramesWithTouchesOff)
{
    ProbeScene* outgoing = ProbeScene::create("A", &log);
    ProbeScene* incoming = ProbeScene::create("B", &log);
    auto* outgoingLayer = det::test::TouchCountingLayer::create();
    auto* incomingLayer = det::test::TouchCountingLayer::create();
    outgoing->addChild(outgoingLayer);
    incoming->addChild(incomingLayer);
    outgoing->scheduleCallback(cc_timer_selector(ProbeScene::tick), 0.0f);
    outgoing->retain();
    incoming->retain(); // beyond the frame's pool drain
    director->runWithScene(outgoing);
    frame();
    log.clear();

    CCTransitionFade* fade = CCTransitionFade::create(0.5f, incoming, CCColorRGB8(255, 255, 255));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getColor(), CCColorRGBA8(255, 255, 255, 0));
    fade->retain();
    director->replaceScene(fade);
    frame(); // the switch to the transition
    ASSERT_EQ(director->getRunningScene(), fade);
    // The incoming scene enters now and finishes entering only when the transition exits.
    EXPECT_EQ(log, (CallLog{"A.exitBegin", "B.enter"}));
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    auto* layer = dynamic_cast<CCLayerColor*>(fade->findChildByTag(CCTransitionFade::kFadeLayerTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 2);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());

    // A touch during the transition reaches neither scene's layer.
    touchBegin(0, 50, 50);
    touchEnd(0, 50, 50);
    EXPECT_EQ(outgoingLayer->began + incomingLayer->began, 0);

    // The finish call-back resets both scenes for display (scale 1): mark them to see it.
    outgoing->setScale(0.5f);
    incoming->setScale(0.5f);

    // Frame by frame: the opacity rises to 255, the scenes swap, it falls back to 0.
    std::vector<int> opacities;
    int swapFrame = -1, finishFrame = -1, switchFrame = -1;
    for (int k = 1; k <= 30 && switchFrame < 0; ++k) {
        int ticksBefore = outgoing->ticks;
        frame();
        if (director->getRunningScene() == incoming) {
            switchFrame = k;
            break;
        }
        EXPECT_GT(outgoing->ticks, ticksBefore) << "the outgoing scene's timers keep firing, frame " << k;
        opacities.push_back(layer->getOpacity());
        if (swapFrame < 0 && incoming->isVisible() && !outgoing->isVisible()) swapFrame = k;
        if (finishFrame < 0 && incoming->getScale() == 1.0f) {
            finishFrame = k;
            EXPECT_EQ(layer->getOpacity(), 0);
        }
    }
    // 1/30 s frames: the first step of the fade applies 0 and each later one adds 1/30 s, so
    // frame 9 holds elapsed 8/30 = 0.267 >= 0.25: the colour is full and the scenes swap. The
    // fade-out ends with the finish call-back once elapsed reaches 0.5: fifteen single-precision
    // steps of 1/30 s add up to just under 0.5, so that is frame 17. The switch to the incoming
    // scene follows on the next frame.
    ASSERT_GE(opacities.size(), 9u);
    EXPECT_EQ(opacities[0], 0);
    for (size_t i = 1; i < 8; ++i) EXPECT_GT(opacities[i], opacities[i - 1]) << i;
    EXPECT_NEAR(opacities[7], 238, 1); // 255 x (7/30) / 0.25 = 238, truncated from single precision
    EXPECT_EQ(swapFrame, 9);
    EXPECT_EQ(finishFrame, 17);
    EXPECT_EQ(switchFrame, finishFrame + 1);

    // After the switch: touches are delivered again, to the incoming scene's layer only.
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_EQ(log, (CallLog{"A.exitBegin", "B.enter", "A.exit", "B.enterDone", "A.cleanup"}));
    touchBegin(0, 50, 50);
    touchEnd(0, 50, 50);
    EXPECT_EQ(incomingLayer->began, 1);
    EXPECT_EQ(outgoingLayer->began, 0);

    // The outgoing scene's timers were removed by the clean-up; the fade layer is gone.
    int ticks = outgoing->ticks;
    frames(3);
    EXPECT_EQ(outgoing->ticks, ticks);
    EXPECT_EQ(fade->findChildByTag(CCTransitionFade::kFadeLayerTag), nullptr);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());
    fade->release();
    incoming->release();
    outgoing->release();
}

TEST_F(TransitionTest, FadeDrawsTheColourOverTheScenes)
{
    CCScene* outgoing = CCScene::create();
    outgoing->addChild(CCLayerColor::create(CCColorRGBA8(255, 0, 0, 255)));
    director->runWithScene(outgoing);
    frame();
    CCScene* incoming = CCScene::create();
    incoming->addChild(CCLayerColor::create(CCColorRGBA8(0, 0, 255, 255)));
    EXPECT_EQ(view.presentedAt(10, 10), (det::test::Rgba{255, 0, 0, 255}));

    director->replaceScene(CCTransitionFade::create(0.5f, incoming, CCColorRGB8(0, 255, 0)));
    frames(1 + 4); // the switch, then half-way up: the colour mixes with the outgoing scene
    det::test::Rgba half = view.presentedAt(10, 10);
    EXPECT_GT(half.r, 60) << det::test::toString(half);
    EXPECT_GT(half.g, 60) << det::test::toString(half);
    EXPECT_EQ(half.b, 0) << det::test::toString(half);
    frames(4); // nearly full colour, still over the outgoing scene
    det::test::Rgba before = view.presentedAt(10, 10);
    EXPECT_GT(before.g, 230) << det::test::toString(before);
    EXPECT_GT(before.r, 0) << det::test::toString(before);
    EXPECT_EQ(before.b, 0) << det::test::toString(before);
    frames(1); // swapped under the colour: now over the incoming scene
    det::test::Rgba after = view.presentedAt(10, 10);
    EXPECT_GT(after.g, 230) << det::test::toString(after);
    EXPECT_EQ(after.r, 0) << det::test::toString(after);
    EXPECT_GT(after.b, 0) << det::test::toString(after);
    frames(10);
    EXPECT_EQ(view.presentedAt(10, 10), (det::test::Rgba{0, 0, 255, 255}));
}

TEST_F(TransitionTest, FadeWithoutAColourGoesThroughBlackAndWithoutARunningSceneFromAnEmptyOne)
{
    CCScene* incoming = CCScene::create();
    auto* fade = new CCTransitionFade();
    ASSERT_TRUE(fade->initWithDuration(1.0f, incoming));
    EXPECT_EQ(fade->getColor(), CCColorRGBA8(0, 0, 0, 0));
    ASSERT_NE(fade->getOutgoingScene(), nullptr);
    EXPECT_NE(fade->getOutgoingScene(), incoming);
    EXPECT_EQ(fade->getIncomingScene(), incoming);
    fade->release();
    EXPECT_EQ(CCTransitionFade::create(0.5f, nullptr), nullptr);
}

} // namespace
