#include "LocalizedFixture.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/foundation/DetLocalizedObject.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/StringDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_visits;

// Records its name when relocalised and runs an optional action then.
class ProbeNode : public DetLocalizedNode {
public:
    static ProbeNode* create(const std::string& name)
    {
        auto* node = new ProbeNode();
        node->init();
        node->autorelease();
        node->name = name;
        return node;
    }
    void relocalize() override
    {
        g_visits.push_back(name + ":" + StringDatabase::getInstance()->getText("HELLO"));
        if (onRelocalize)
            onRelocalize(this);
    }
    std::string name;
    std::function<void(ProbeNode*)> onRelocalize;
};

class DetLocalizedObjectTest : public det::test::LocalizedTest {
protected:
    void SetUp() override
    {
        g_visits.clear();
        useStringTable("KEY|EN|DE|PL|ZH\nHELLO|Hello|Hallo|Czesc|Nihao\n");
    }
    // Runs a scene: the director takes it at the next frame.
    void run(engine::CCScene* scene)
    {
        director->runWithScene(scene);
        clock.advanceFrame();
        director->mainLoop();
    }
};

} // namespace

TEST_F(DetLocalizedObjectTest, LanguageSwitchRelocalisesTheRunningSceneDepthFirst)
{
    engine::CCScene* scene = engine::CCScene::create();
    ProbeNode* a = ProbeNode::create("a");
    engine::CCNode* plain = DetLocalizedLayer::create(); // relocalises nothing itself; its children are visited
    ProbeNode* b = ProbeNode::create("b");
    ProbeNode* c = ProbeNode::create("c");
    ProbeNode* d = ProbeNode::create("d");
    scene->addChild(a);
    a->addChild(b);
    scene->addChild(plain);
    plain->addChild(c);
    scene->addChild(d, -1); // child order follows z order
    run(scene);

    StringDatabase* db = StringDatabase::getInstance();
    db->setLanguage(kLanguageGerman, true);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"d:Hallo", "a:Hallo", "b:Hallo", "c:Hallo"}));

    g_visits.clear();
    db->setLanguage(kLanguageGerman, true); // the current language: no walk
    db->setLanguage(kLanguagePolish, false); // asked not to relocalise
    EXPECT_TRUE(g_visits.empty());
}

TEST_F(DetLocalizedObjectTest, WalkSurvivesNodesRemovedOrAddedDuringIt)
{
    engine::CCScene* scene = engine::CCScene::create();
    ProbeNode* a = ProbeNode::create("a");
    ProbeNode* b = ProbeNode::create("b");
    ProbeNode* c = ProbeNode::create("c");
    ProbeNode* child = ProbeNode::create("a.child");
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    a->addChild(child);
    // a leaves while visited (its subtree is still walked); b, moving into its place, is not skipped.
    a->onRelocalize = [](ProbeNode* self) { self->removeFromParent(); };
    // b swaps the last sibling for a new one once: the walk reads the new child, never the removed one.
    bool swapped = false;
    b->onRelocalize = [&](ProbeNode* self) {
        if (swapped)
            return;
        swapped = true;
        c->removeFromParent();
        self->getParent()->addChild(ProbeNode::create("late"));
    };
    run(scene);
    relocalizeRunningScene();
    EXPECT_EQ(g_visits, (std::vector<std::string>{"a:Hello", "a.child:Hello", "b:Hello", "late:Hello"}));
    g_visits.clear();
    relocalizeRunningScene();
    EXPECT_EQ(g_visits, (std::vector<std::string>{"b:Hello", "late:Hello"}));
}

TEST_F(DetLocalizedObjectTest, NoDirectorOrSceneIsQuiet)
{
    relocalizeRunningScene(); // a director without a running scene
    engine::CCDirector::instance()->release();
    relocalizeRunningScene();
    relocalizeNodeTree(nullptr);
    EXPECT_TRUE(g_visits.empty());
}
