// The HUD's resource icons over the demo pieces: plate and check layouts, greyed icons, the pop on a count change,
// the hit rectangle; the chain reward tooltip's need and placement; the tab bar's top part with its two rows,
// locked chains greyed, refreshes that skip greyed icons, and the held-icon tooltip on the board.
#include "tests/game/ui/ScreenFixture.h"

#include <vector>

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/Counter.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/ResourceGUINode.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"

using namespace screen_test;
using namespace engine;

namespace {

// Listens for the tooltip's removal and nothing else, so an empty list means no tooltip has gone
// and each entry stands for one removal. Events of other kinds need no filtering in the tests.
class EventProbe : public MinigameEventListener {
public:
    // A virtual call made in a constructor runs this class's own version. That is the one wanted
    // here, but an override in a further subclass would not be reached from this line.
    EventProbe() { registerEvents(); }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventChainRewardPopupRemoved); }
    bool handleEvent(MinigameEvent* event) override
    {
        // Only the number is kept, so the list stays valid however long the event object itself
        // lives.
        ids.push_back(event->getId());
        return false;
    }
    std::vector<int> ids;
};

class HudIconsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        caseRecord = Case::getCase(6);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the case without checking it again.
        ASSERT_NE(caseRecord, nullptr);
    }
    // Compares the sprite with the cached frame of that name. A name the cache does not hold gives
    // false, so a misspelt file name fails the expectation and is not dereferenced.
    static bool shows(CCSprite* sprite, const std::string& frameName)
    {
        CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName);
        return frame && sprite->isFrameDisplayed(frame);
    }
    MinigameScene* showBoardScene()
    {
        auto* scene = new MinigameScene(MinigameTypeBoard, caseRecord);
        // Hands the creating reference to the autorelease pool. From then on the scene lives
        // through whatever retains it, and the tests never release it themselves.
        scene->autorelease();
        return show(scene);
    }
    // The top part on the board scene at the panel's usual place.
    TabbedGUITopPart* boardTopPart(MinigameScene* scene)
    {
        TabbedGUITopPart* top = TabbedGUITopPart::create(caseRecord, true, 420, 150);
        top->setPosition(CCPoint2D(214, 560));
        scene->addChild(top, 5);
        return top;
    }

    Case* caseRecord = nullptr;
};

} // namespace

// The plate's centre lies on the icon's lower edge, so only half the plate adds to the height.
// With an icon 80 high and a plate 20 high, the total is 90: the icon's centre is at 45 - 40 = 5,
// its lower edge at -35, and the plate's centre at -45 + 10 = -35.
TEST_F(HudIconsTest, AnIconStacksItsPlateUnderItsLowerEdge)
{
    for (bool medium : {true, false}) {
        SCOPED_TRACE(medium);
        caseRecord->setResource(3, 12);
        ResourceGUINode* node = ResourceGUINode::createForCase(caseRecord, 3, false, medium);
        ASSERT_NE(node, nullptr);
        const std::string image = getPuzzleDefinition(3)->imageName;
        // The medium name is built from the part before the first dot, so "a.png" becomes
        // "a_medium.png". The small layout has no picture of its own and uses the definition's
        // name unchanged.
        const std::string expected = medium ? image.substr(0, image.find('.')) + "_medium.png" : image;
        EXPECT_EQ(ResourceGUINode::iconName(3, medium), expected);
        EXPECT_TRUE(shows(node->getIcon(), expected));
        // The medium picture is drawn at its own size, while the small layout shrinks the full
        // picture to 0.53.
        const float scale = medium ? 1.0f : 0.53f;
        EXPECT_FLOAT_EQ(node->getIcon()->getScale(), scale);
        ASSERT_NE(node->getCounter(), nullptr);
        EXPECT_EQ(node->getCounter()->value, 12);
        // A node's content size leaves out its own scale, so the icon's height has to be
        // multiplied here. The plate is measured as it is.
        const float h = node->getIcon()->getContentSize().height * scale;
        const float c = node->getCounter()->getContentSize().height;
        const float total = h + c / 2;
        EXPECT_FLOAT_EQ(node->getContentSize().height, total);
        EXPECT_FLOAT_EQ(node->getIcon()->getPosition().y + h / 2, total / 2) << "icon top at H/2";
        EXPECT_FLOAT_EQ(node->getCounter()->getPosition().y - c / 2, -total / 2) << "plate bottom at -H/2";
    }
}

// Covers the layouts that differ from the plain icon with a plate: greyed without a plate, a
// wildcard with an extra sprite behind it, and a check mark in the plate's place.
TEST_F(HudIconsTest, GreyedWildcardAndCheckedIcons)
{
    ResourceGUINode* greyed = ResourceGUINode::create(7, 4, true, true);
    // The count of 4 passed in has no plate to appear on. Code that uses the counter must
    // therefore expect null for a greyed icon, as the colour call below does.
    EXPECT_EQ(greyed->getCounter(), nullptr);
    EXPECT_EQ(greyed->getIcon()->getOpacity(), 150);
    EXPECT_EQ(greyed->getIcon()->getShaderProgram(), CCShaderCache::instance()->getProgram(kShaderGrey));
    EXPECT_FLOAT_EQ(greyed->getContentSize().height, greyed->getIcon()->getContentSize().height);
    greyed->setCounterColor(CCColorRGB8{0, 255, 0});  // nothing to colour

    // The wildcard is found by its kind, so the test does not depend on its id. If several
    // definitions had that kind, the last one visited would be used.
    int wildcard = -1;
    for (const auto& entry : getPuzzleDefinitions())
        if (entry.second->kind == 6)
            wildcard = entry.first;
    ASSERT_NE(wildcard, -1);
    ResourceGUINode* joker = ResourceGUINode::create(wildcard, 1, false, false);
    EXPECT_EQ(joker->childCount(), 3u) << "underlay, icon and plate";

    ResourceGUINode* checked = ResourceGUINode::createChecked(3, true);
    ASSERT_NE(checked->getCheck(), nullptr);
    EXPECT_TRUE(shows(checked->getCheck(), "checkbox_yes.png"));
    EXPECT_EQ(checked->getCounter(), nullptr);
    // The check mark overlaps the icon by half its height, as a plate does: an icon 80 high with a
    // mark 30 high gives 95.
    EXPECT_FLOAT_EQ(checked->getContentSize().height,
                    checked->getIcon()->getContentSize().height + checked->getCheck()->getContentSize().height / 2);
}

// The node keeps two numbers during a pop. The shown count changes as soon as the refresh sees a
// new value, while the plate keeps the old one until the node is at its largest.
TEST_F(HudIconsTest, AChangedCountPopsAndThePlateTakesItAtTheTop)
{
    TestScreen* screen = show(TestScreen::create(0));
    caseRecord->setResource(5, 2);
    ResourceGUINode* node = ResourceGUINode::createForCase(caseRecord, 5, false, true);
    node->setPosition(CCPoint2D(200, 200));
    screen->addChild(node);
    // The case still holds the 2 the node was created with. A refresh that finds the same number
    // must start no animation, since refreshes also come when some other resource has changed.
    node->refreshFromCase();
    frames(5);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f) << "no change, no pop";

    caseRecord->setResource(5, 9);
    node->refreshFromCase();
    EXPECT_EQ(node->getShownCount(), 9);
    frames(2);
    EXPECT_GT(node->getScale(), 1.0f);
    EXPECT_EQ(node->getCounter()->value, 2) << "the old count until the top of the pop";
    // Ten frames after the change the whole pop is over: the scale is back at exactly 1 and the
    // plate has caught up with the shown count.
    frames(8);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getCounter()->value, 9);
    EXPECT_STREQ(node->getCounter()->getLabel()->getString(), "9");

    // The hit rectangle is centred on the node's origin.
    const CCSize2D size = node->getContentSize();
    auto touchAt = [](float x, float y) {
        auto* touch = new CCTouch();
        // Touch points count y downwards from the top of the screen and nodes count it upwards,
        // hence the flip. Without it a point near the top would be tested near the bottom.
        touch->setTouchPoint(0, x, kHeight - y);
        touch->autorelease();
        return touch;
    };
    // One unit inside the upper left corner hits, and two units past the right edge misses. A
    // rectangle starting at the origin instead of centred on it would fail the first check.
    EXPECT_TRUE(node->containsTouch(touchAt(200 - size.width / 2 + 1, 200 + size.height / 2 - 1)));
    EXPECT_FALSE(node->containsTouch(touchAt(200 + size.width / 2 + 2, 200)));
    EXPECT_FALSE(node->containsTouch(nullptr));
}

// The anchor decides how the bubble's width is shared around the finger. At 0.9 nine tenths of it
// lie to the left, which suits the right screen edge; at 0.2 only a fifth does, which suits the
// left one. The arrow's anchor moves the same way.
TEST_F(HudIconsTest, TheTooltipShowsTheNeedAndKeepsInsideTheWindow)
{
    const int need = getPuzzleDefinition(3)->piecesPerReward;
    const struct {
        float x;
        float anchorX;
        float arrowAnchorX;
    } cases[] = {{kWidth - 10.0f, 0.9f, 1.0f}, {10.0f, 0.2f, 0.0f}, {kWidth / 2.0f, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ChainRewardPopup* popup = ChainRewardPopup::create(3, 13, c.x);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getNeed(), need);
        EXPECT_EQ(popup->getNeedIcon()->getCounter()->value, need);
        EXPECT_FLOAT_EQ(popup->getAnchorPoint().x, c.anchorX);
        EXPECT_FLOAT_EQ(popup->getArrow()->getAnchorPoint().x, c.arrowAnchorX);
    }
}

// Icons are stored column by column, a chain at each even index and its reward right after it.
// Chain 3 with reward 13 fills indices 0 and 1, chain 5 with reward 7 fills 2 and 3, so unlocking
// 3 and locking 5 decides how icons 1 and 3 look.
TEST_F(HudIconsTest, TheTopPartShowsTwoRowsAndGreysLockedRewards)
{
    profile->setChainUnlocked(3, true);
    profile->setChainUnlocked(5, false);
    MinigameScene* scene = showBoardScene();
    TabbedGUITopPart* top = boardTopPart(scene);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TabbedGUITopPart::create(nullptr, true, 420, 150), nullptr);
    const std::vector<ResourceGUINode*>& icons = top->getIcons();
    ASSERT_EQ(icons.size(), 10u);
    const int order[] = {3, 13, 5, 7, 2, 8, 1, 9, 4, 10};
    for (size_t k = 0; k < icons.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(icons[k]->getResourceId(), order[k]);
        EXPECT_LT(icons[k]->getPosition().y, 150.0f);
        if (k % 2 == 1) {
            EXPECT_FLOAT_EQ(icons[k]->getPosition().x, icons[k - 1]->getPosition().x);
        }
    }
    // Columns centred on the part's origin.
    EXPECT_NEAR(icons[0]->getPosition().x + icons[8]->getPosition().x, 0.0f, 1e-3f);
    EXPECT_NE(icons[1]->getCounter(), nullptr) << "an unlocked chain's reward has a plate";
    EXPECT_EQ(icons[3]->getCounter(), nullptr) << "a locked chain's reward is greyed";
    auto* clues = dynamic_cast<DetLocalizedLabelTTF*>(top->findChildByTag(TabbedGUITopPart::kCluesHeadingTag));
    auto* evidence = dynamic_cast<DetLocalizedLabelTTF*>(top->findChildByTag(TabbedGUITopPart::kEvidenceHeadingTag));
    ASSERT_NE(clues, nullptr);
    ASSERT_NE(evidence, nullptr);
    EXPECT_EQ(clues->getKey(), "MM_CLUES");
    EXPECT_EQ(evidence->getKey(), "MM_EVIDENCE");

    // A refresh follows every plate and passes over the greyed icons.
    caseRecord->setResource(7, 5);
    caseRecord->setResource(13, 4);
    top->refresh();
    EXPECT_EQ(icons[1]->getShownCount(), 4);
    EXPECT_EQ(icons[3]->getShownCount(), 0);
    // The answer tells whether an icon with that id exists, not whether its plate changed: 7 is
    // greyed and still gives true, while 42 has no icon.
    EXPECT_TRUE(top->refreshResource(7));
    EXPECT_FALSE(top->refreshResource(42));
    EXPECT_EQ(top->getResourceIconPosition(42).x, 0.0f);

    // The case's subtraction reaches the tab bar of the running scene.
    TabbedGUI bar;
    bar.setTopPart(top);
    scene->setTabBar(&bar);
    caseRecord->setResource(3, 6);
    // No refresh is called here. The 6 - 1 = 5 reaches the icon through the scene's tab bar alone.
    caseRecord->subtractResource(3, 1);
    EXPECT_EQ(icons[0]->getShownCount(), 5);
    // The bar is a local object, so the scene has to drop its pointer before the function returns
    // and the bar is destroyed.
    scene->setTabBar(nullptr);
    top->releaseTouch();
}

TEST_F(HudIconsTest, HoldingAnUnlockedChainShowsItsRewardUntilRelease)
{
    profile->setChainUnlocked(3, true);
    profile->setChainUnlocked(5, false);
    MinigameScene* scene = showBoardScene();
    TabbedGUITopPart* top = boardTopPart(scene);
    EventProbe probe;
    // Icon positions are relative to the top part, while touches are given in world coordinates.
    // The conversion also keeps the test independent of where the part was placed.
    auto at = [&](int k) { return top->localToWorld(top->getIcons()[k]->getPosition()); };

    const CCPoint2D reward = at(1);
    touchBegin(0, reward.x, reward.y);
    ChainRewardPopup* popup = top->getChainRewardPopup();
    ASSERT_NE(popup, nullptr);
    // The tooltip hangs on the scene and not on the top part, so its position is compared with the
    // world x of the icon. The z order is the largest 32-bit integer, which no sibling can exceed.
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getZOrder(), 2147483647);
    EXPECT_FLOAT_EQ(popup->getPosition().x, reward.x);
    touchEnd(0, reward.x, reward.y);
    EXPECT_EQ(top->getChainRewardPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(probe.ids, std::vector<int>{70});

    const CCPoint2D locked = at(3);
    touchBegin(0, locked.x, locked.y);
    EXPECT_EQ(top->getChainRewardPopup(), nullptr);
    touchEnd(0, locked.x, locked.y);
    EXPECT_EQ(probe.ids, std::vector<int>{70}) << "a release without a tooltip posts nothing";
    top->releaseTouch();
}

// Judges the tail by the pixels on screen, since its shape comes from the picture and not from a
// node property. The frame drawn before the readings is what puts the popup into them.
TEST_F(HudIconsTest, TheTooltipsTailNarrowsDownToTheFinger)
{
    MinigameScene* scene = showBoardScene();
    ChainRewardPopup* popup = ChainRewardPopup::create(3, 13, kWidth / 2.0f);
    ASSERT_NE(popup, nullptr);
    popup->setPosition(CCPoint2D(kWidth / 2.0f, 300));
    scene->addChild(popup, 10);
    frame();
    CCSprite* tail = popup->getArrow();
    const CCSize2D size = tail->getContentSize();
    const CCPoint2D low = tail->localToWorld(CCPoint2D(0, 0));
    const int left = static_cast<int>(low.x), right = static_cast<int>(low.x + size.width);
    const int bottom = static_cast<int>(low.y);
    auto paper = [&](int x, int y) {
        const det::test::Rgba p = view.presentedAt(x, y);
        // Bright means a channel average above 170, a sum above 510. A pixel of 200, 180 and 150
        // sums to 530 and counts, while 170 in all three channels does not.
        return p.r + p.g + p.b > 3 * 170;
    };
    auto paperSpan = [&](int y) {
        int n = 0;
        for (int x = left; x < right; ++x)
            n += paper(x, y) ? 1 : 0;
        return n;
    };
    // Below the bubble: paper down the middle, narrowing, with the scene showing in the lower corners.
    const int high = bottom + static_cast<int>(size.height * 0.6f), lowRow = bottom + static_cast<int>(size.height * 0.25f);
    EXPECT_TRUE(paper((left + right) / 2, lowRow));
    // The corner samples lie one pixel inside the tail's box. The last column is right - 1, so
    // right - 2 mirrors left + 1.
    EXPECT_FALSE(paper(left + 1, bottom + 1));
    EXPECT_FALSE(paper(right - 2, bottom + 1));
    // The upper row must be at least five pixels wider, so that a few softened edge pixels cannot
    // pass for a narrowing tail.
    EXPECT_GT(paperSpan(high), paperSpan(lowRow) + 4);
    EXPECT_GT(paperSpan(lowRow), 0);
}
