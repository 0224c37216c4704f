// Menus track one touch over their items: the item under the finger is selected, the selection
// follows the finger, and the item under it at the end is activated. Label items zoom and grey
// out; sprite items switch images; image setters refuse nulls and nodes in another role.
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/CCTouchHandler.h"

using namespace engine;

namespace {

using CallLog = std::vector<std::string>;

class Receiver : public CCObject {
public:
    void pressed(CCObject* sender) { presses.push_back(sender); }
    std::vector<CCObject*> presses;
};

class ProbeItem : public CCMenuItem {
public:
    static ProbeItem* create(const std::string& name, CallLog* log, Receiver* receiver)
    {
        auto* item = new ProbeItem();
        item->initWithCallback(receiver, cc_menu_selector(Receiver::pressed));
        item->m_name = name;
        item->m_log = log;
        item->setContentSize(CCSize2D(40, 20));
        item->autorelease();
        return item;
    }
    void selected() override { m_log->push_back(m_name + ".selected"), CCMenuItem::selected(); }
    void unselected() override { m_log->push_back(m_name + ".unselected"), CCMenuItem::unselected(); }
    void activate() override { m_log->push_back(m_name + ".activate"), CCMenuItem::activate(); }

private:
    std::string m_name;
    CallLog* m_log = nullptr;
};

CCNode* box(float w, float h)
{
    CCNode* node = CCNodeRGBA::create();
    node->setContentSize(CCSize2D(w, h));
    return node;
}

class MenuTest : public det::test::SceneTest {
protected:
    // A menu at the window centre (its origin) with A centred at GL (40, 40) and B at (120, 40).
    void build()
    {
        scene = stage();
        a = ProbeItem::create("A", &log, &receiver);
        b = ProbeItem::create("B", &log, &receiver);
        a->setPosition(CCPoint2D(-40, -20));
        b->setPosition(CCPoint2D(40, -20));
        menu = CCMenu::create(a, b, nullptr);
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
    }
    void tap(float x, float y)
    {
        touchBegin(0, x, y);
        touchEnd(0, x, y);
    }

    CallLog log;
    Receiver receiver;
    CCScene* scene = nullptr;
    CCMenu* menu = nullptr;
    ProbeItem* a = nullptr;
    ProbeItem* b = nullptr;
};

TEST_F(MenuTest, CreationPlacesItemsInOrderAndRegistersOnEnter)
{
    build();
    EXPECT_TRUE(menu->getPosition().equals(CCPoint2D(kWidth / 2, kHeight / 2)));
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    EXPECT_EQ(menu->getTouchPriority(), -128);
    EXPECT_TRUE(menu->isCascadeColorEnabled() && menu->isCascadeOpacityEnabled());
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    ASSERT_NE(dispatcher->findHandler(dispatcher->getTargetedHandlers(), menu), nullptr);
    EXPECT_EQ(dispatcher->findHandler(dispatcher->getTargetedHandlers(), menu)->getPriority(), -128);
    // Whatever the touch mode, the menu stays a targeted delegate.
    menu->setTouchMode(kCCTouchesAllAtOnce);
    EXPECT_NE(dispatcher->findHandler(dispatcher->getTargetedHandlers(), menu), nullptr);
    EXPECT_EQ(dispatcher->findHandler(dispatcher->getStandardHandlers(), menu), nullptr);
    EXPECT_NE(CCMenu::create(), nullptr);
    EXPECT_NE(CCMenu::createWithArray(nullptr), nullptr);
}

TEST_F(MenuTest, TheItemUnderTheLiftedFingerIsTheOneActivated)
{
    build();
    // Begin on A, move onto B, end there: only B is activated.
    touchBegin(0, 40, 40);
    EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
    touchMove(0, 80, 40); // between the items: nothing selected
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchMove(0, 120, 40);
    touchEnd(0, 120, 40);
    EXPECT_EQ(log, (CallLog{"A.selected", "A.unselected", "B.selected", "B.unselected", "B.activate"}));
    ASSERT_EQ(receiver.presses.size(), 1u);
    EXPECT_EQ(receiver.presses[0], b);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);

    // Begin on an item and end away from all: nothing is activated.
    log.clear();
    touchBegin(0, 40, 40);
    touchMove(0, 40, 100);
    touchEnd(0, 40, 100);
    EXPECT_EQ(log, (CallLog{"A.selected", "A.unselected"}));
    EXPECT_EQ(receiver.presses.size(), 1u);

    // Near a corner still hits; a cancelled touch activates nothing.
    log.clear();
    tap(20.5f, 30.5f);
    EXPECT_EQ(receiver.presses.size(), 2u);
    touchBegin(0, 120, 40);
    touchCancel(0, 120, 40);
    EXPECT_EQ(receiver.presses.size(), 2u);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MenuTest, TouchesOffItemsGoOnToLowerHandlersAndASecondTouchIsNotClaimed)
{
    build();
    auto* below = det::test::TouchCountingLayer::create();
    scene->addChild(below);
    tap(80, 100); // on no item
    EXPECT_EQ(below->began, 1);

    touchBegin(0, 40, 40);
    touchBegin(1, 120, 40); // while tracking: passed on
    EXPECT_EQ(below->began, 2);
    touchEnd(1, 120, 40);
    touchEnd(0, 40, 40);
    ASSERT_EQ(receiver.presses.size(), 1u);
    EXPECT_EQ(receiver.presses[0], a);
}

TEST_F(MenuTest, DisabledAndHiddenItemsAndMenusCannotBePressed)
{
    struct Case {
        const char* what;
        void (*apply)(CCMenu*, CCMenuItem*, CCNode*);
    } cases[] = {
        {"disabled item", [](CCMenu*, CCMenuItem* item, CCNode*) { item->setEnabled(false); }},
        {"invisible item", [](CCMenu*, CCMenuItem* item, CCNode*) { item->setVisible(false); }},
        {"disabled menu", [](CCMenu* menu, CCMenuItem*, CCNode*) { menu->setEnabled(false); }},
        {"invisible menu", [](CCMenu* menu, CCMenuItem*, CCNode*) { menu->setVisible(false); }},
        {"invisible ancestor", [](CCMenu*, CCMenuItem*, CCNode* holder) { holder->setVisible(false); }},
    };
    scene = stage();
    for (const Case& c : cases) {
        Receiver r;
        CCNode* holder = CCNode::create();
        CCMenuItem* item = CCMenuItem::create(&r, cc_menu_selector(Receiver::pressed));
        item->setContentSize(CCSize2D(40, 20));
        CCMenu* m = CCMenu::create(item, nullptr);
        holder->addChild(m);
        scene->addChild(holder);
        c.apply(m, item, holder);
        tap(80, 60);
        EXPECT_TRUE(r.presses.empty()) << c.what;
        EXPECT_EQ(m->getState(), kCCMenuStateWaiting) << c.what;
        scene->removeChild(holder, true);
    }
}

TEST_F(MenuTest, AmongOverlappingItemsTheFirstAddedIsHit)
{
    build();
    b->setPosition(CCPoint2D(-30, -20)); // overlaps A on its right part
    tap(55, 40);
    ASSERT_EQ(receiver.presses.size(), 1u);
    EXPECT_EQ(receiver.presses[0], a);
}

TEST_F(MenuTest, LeavingTheStageOrLosingTheItemEndsTheTracking)
{
    build();
    menu->retain();
    touchBegin(0, 40, 40);
    scene->removeChild(menu, false);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(a->isSelected());
    touchEnd(0, 40, 40);
    EXPECT_TRUE(receiver.presses.empty());

    scene->addChild(menu);
    touchBegin(0, 120, 40);
    menu->removeChild(b, true);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchEnd(0, 120, 40);
    EXPECT_TRUE(receiver.presses.empty());
    menu->release();
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu)
{
    struct Remover : CCObject {
        CCNode* menu = nullptr;
        int calls = 0;
        void pressed(CCObject*)
        {
            ++calls;
            menu->removeFromParent(true);
        }
    } remover;
    scene = stage();
    CCMenuItem* item = CCMenuItem::create(&remover, cc_menu_selector(Remover::pressed));
    item->setContentSize(CCSize2D(40, 20));
    CCMenu* m = CCMenu::create(item, nullptr);
    remover.menu = m;
    scene->addChild(m);
    tap(80, 60);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(scene->childCount(), 0u);
    engine::CCAutoreleasePoolStack::instance()->pop();
    tap(80, 60);
    EXPECT_EQ(remover.calls, 1);
}

TEST_F(MenuTest, LabelItemZoomsWhilePressedAndRestoresBeforeTheCallback)
{
    scene = stage();
    struct ScaleProbe : CCObject {
        float scaleAtCall = 0.0f;
        void pressed(CCObject* sender) { scaleAtCall = static_cast<CCNode*>(sender)->getScale(); }
    } probe;
    CCNode* label = box(40, 20);
    CCMenuItemLabel* item = CCMenuItemLabel::create(label, &probe, cc_menu_selector(ScaleProbe::pressed));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize2D(40, 20)));
    EXPECT_TRUE(label->getAnchorPoint().equals(CCPoint2D(0, 0)));
    item->setScale(2.0f);
    CCMenu* m = CCMenu::create(item, nullptr);
    scene->addChild(m);

    touchBegin(0, 80, 60);
    frames(5); // the zoom's first step applies 0, then 4 x 1/30 s > 0.1 s
    EXPECT_FLOAT_EQ(item->getScale(), 2.4f);
    EXPECT_FLOAT_EQ(item->getRestingScale(), 2.0f);
    touchEnd(0, 80, 60);
    EXPECT_FLOAT_EQ(probe.scaleAtCall, 2.0f);
    EXPECT_FLOAT_EQ(item->getScale(), 2.0f);
    frames(5);
    EXPECT_FLOAT_EQ(item->getScale(), 2.0f);

    // Pressed again mid-zoom: the running zoom stops and the resting scale is kept.
    touchBegin(0, 80, 60);
    frames(2);
    touchMove(0, 150, 110); // off the item: zooms back
    frames(2);
    touchMove(0, 80, 60); // back on it before the zoom-out ended
    frames(6);
    EXPECT_FLOAT_EQ(item->getRestingScale(), 2.0f);
    EXPECT_FLOAT_EQ(item->getScale(), 2.4f);
    touchEnd(0, 80, 60);
}

TEST_F(MenuTest, LabelItemGreysOutWhileDisabled)
{
    CCNodeRGBA* label = CCNodeRGBA::create();
    label->setColor(CCColorRGB8(255, 255, 0));
    CCMenuItemLabel* item = CCMenuItemLabel::create(label, nullptr, nullptr);
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), CCColorRGB8(126, 126, 126));
    item->setEnabled(false); // unchanged: the backup stays yellow
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), CCColorRGB8(255, 255, 0));
    // Disabled items neither zoom nor call back.
    item->setEnabled(false);
    item->selected();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->findActionByTag(CCMenuItemLabel::kZoomActionTag), nullptr);

    // Replacing the label removes the old one; the same label again changes nothing.
    CCNodeRGBA* other = CCNodeRGBA::create();
    item->setLabel(other);
    EXPECT_EQ(label->getParent(), nullptr);
    item->setLabel(other);
    EXPECT_EQ(item->childCount(), 1u);
    EXPECT_EQ(item->getLabel(), other);
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState)
{
    CCNode* normal = box(30, 10);
    CCNode* selected = box(30, 10);
    CCNode* disabled = box(30, 10);
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize2D(30, 10)));
    EXPECT_EQ(item->findChildByTag(1), normal);
    EXPECT_EQ(item->findChildByTag(2), selected);
    EXPECT_EQ(item->findChildByTag(3), disabled);
    auto shown = [&] {
        return std::string(normal->isVisible() ? "N" : "") + (selected->isVisible() ? "S" : "") +
               (disabled->isVisible() ? "D" : "");
    };
    EXPECT_EQ(shown(), "N");
    item->selected();
    EXPECT_EQ(shown(), "S");
    item->unselected();
    EXPECT_EQ(shown(), "N");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "D");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "N");

    // Without a disabled image a disabled item shows its normal image.
    CCNode* plain = box(20, 20);
    CCMenuItemSprite* two = CCMenuItemSprite::create(plain, nullptr, nullptr, nullptr);
    two->setEnabled(false);
    EXPECT_TRUE(plain->isVisible());
    two->selected();
    EXPECT_TRUE(plain->isVisible());
}

TEST_F(MenuTest, SpriteItemImageSettersRefuseNullsAndDoubleRoles)
{
    CCNode* normal = box(30, 10);
    CCNode* selected = box(30, 10);
    CCNode* disabled = box(30, 10);
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
    ASSERT_EQ(item->childCount(), 3u);

    // Null is refused: the item keeps its images (and its size).
    item->setNormalImage(nullptr);
    item->setSelectedImage(nullptr);
    item->setDisabledImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), normal);
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getDisabledImage(), disabled);
    EXPECT_EQ(item->childCount(), 3u);

    // Setting an image that already holds the role adds no second child.
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setNormalImage(normal);
    EXPECT_EQ(item->childCount(), 3u);
    // A node serving in another role is refused.
    item->setSelectedImage(normal);
    item->setDisabledImage(selected);
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getDisabledImage(), disabled);
    EXPECT_EQ(item->childCount(), 3u);

    // A real replacement swaps the child and takes the new normal image's size.
    CCNode* bigger = box(50, 25);
    item->setNormalImage(bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->findChildByTag(1), bigger);
    EXPECT_TRUE(item->getContentSize().equals(CCSize2D(50, 25)));
    EXPECT_EQ(item->childCount(), 3u);
}

} // namespace
