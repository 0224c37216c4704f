// The intro: the sound schedule, the skip offered after 0.3 s, the hand-over to the office after 29.6 s or on
// skip (once, whoever asks), and the sounds a skip leaves playing.
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCScene.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/frontend/IntroScene.h"
#include "game/frontend/LoadingScene.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace frontend_test;

namespace {

class IntroSceneTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr);  // loads the world and the sound table
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            events.push_back(std::string(action) + " " + std::to_string(id));
        });
    }
    void TearDown() override
    {
        AudioManager::getInstance()->setSoundTrace(nullptr);
        FrontEndTest::TearDown();
    }

    IntroScene* runIntro()
    {
        IntroScene* intro = IntroScene::create();
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(intro);
        director->runWithScene(scene);
        frame();
        return intro;
    }

    DetectiveTransition* runningTransition()
    {
        return dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    }

    bool traced(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    std::vector<std::string> events;
};

} // namespace

TEST_F(IntroSceneTest, PlaysTheWholeScheduleAndHandsOverToTheOfficeAfterTwentyNineAndAHalfSeconds)
{
    IntroScene* intro = runIntro();
    ASSERT_NE(intro->getAnimation(), nullptr) << "intro.sam is in the content";
    EXPECT_TRUE(intro->getAnimation()->isPaused()) << "still waiting 0.27 s";
    // The scene's first frame has no time step: n frames later are (n - 1) / 30 s.
    frames(9);
    EXPECT_TRUE(intro->getAnimation()->isPaused()) << "0.267 s";
    frame();
    EXPECT_FALSE(intro->getAnimation()->isPaused()) << "0.3 s";
    frames(20);  // 0.97 s in: the first subtitle is showing
    EXPECT_EQ(intro->getSubtitle()->getKey(), "INTRO_1");
    EXPECT_GT(intro->getSubtitle()->getOpacity(), 0);
    // The bars opened by a fifth of the animation's height each.
    const float height = intro->getAnimation()->getContentSize().height;
    EXPECT_NEAR(intro->getBottomBar()->getPositionY(), 12 - height / 5, 0.5f);

    frames(856);  // 29.5 s after entering
    EXPECT_EQ(runningTransition(), nullptr);
    frames(6);
    ASSERT_NE(runningTransition(), nullptr);
    EXPECT_EQ(runningTransition()->getDestination(), kTransitionToOffice);
    for (int sound : {89, 116, 117, 90, 118, 119, 91, 123, 120, 121, 122})
        EXPECT_TRUE(traced("effect " + std::to_string(sound))) << sound;
    EXPECT_TRUE(traced("music 124"));
}

TEST_F(IntroSceneTest, SkipActsOnlyAfterAMomentGoesAtOnceAndLeavesTheShortEffectsPlaying)
{
    IntroScene* intro = runIntro();
    frames(5);  // 0.2 s
    intro->skip();
    EXPECT_FALSE(intro->hasHandedOver()) << "not offered yet";
    frames(5);
    EXPECT_TRUE(intro->isSkipAllowed());
    frames(110);  // 4 s: 116 and 117 are playing
    events.clear();
    intro->skip();
    EXPECT_TRUE(intro->hasHandedOver());
    EXPECT_FALSE(intro->isSkipAllowed());
    EXPECT_FALSE(intro->getSkipMenu()->isEnabled());
    EXPECT_TRUE(traced("stopmusic 124"));
    EXPECT_TRUE(traced("stop 89"));
    EXPECT_FALSE(traced("stop 116"));
    EXPECT_FALSE(traced("stop 117"));
    frame();
    ASSERT_NE(runningTransition(), nullptr);
    DetectiveTransition* transition = runningTransition();

    // The bars coming back later (or a second skip) hand over nothing more.
    intro->goToOffice();
    intro->skip();
    frame();
    EXPECT_EQ(runningTransition(), transition);
}
