// The action queue on a fresh director per test (frame() is 1/30 s through the real scheduler), with helpers
// to add conditions, post the events they await, record actions and read the queue's trace lines.
#pragma once
#include "engine/core/CCScene.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Action.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionManager.h"
#include "game/ui/MinigameScene.h"
#include "support/DirectorFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rules_test {

using Log = std::vector<std::string>;

// Records its start and its deletion; an optional effect runs inside execute.
class ProbeAction : public Action {
public:
    ProbeAction(Log* log, std::string name, float seconds = 0.0f, std::function<void()> effect = {})
        : log(log), name(std::move(name)), effect(std::move(effect))
    {
        duration = seconds;
    }
    ~ProbeAction() override { log->push_back(name + ".deleted"); }
    void execute() override
    {
        log->push_back(name + ".start");
        if (effect)
            effect();
    }

private:
    Log* log;
    std::string name;
    std::function<void()> effect;
};

// A minigame scene for the director to run (the current one unless made as the menu).
class ProbeScreen : public MinigameScene {
public:
    static ProbeScreen* create(int minigameType, Case* forCase)
    {
        auto* screen = new ProbeScreen(minigameType, forCase);
        screen->autorelease();
        return screen;
    }
    // Records the steps asked for; the end-step machine itself is tested with the scene.
    void endStep(int step) override { steps.push_back(step); }
    std::vector<int> steps;

private:
    ProbeScreen(int minigameType, Case* forCase) : MinigameScene(minigameType, forCase) {}
};

inline Log*& traceSink()
{
    static Log* sink = nullptr;
    return sink;
}

class RulesTest : public det::test::ClockedDirectorTest {
protected:
    void SetUp() override
    {
        ClockedDirectorTest::SetUp();
        manager = ActionManager::getInstance();
        manager->clearForTests();
        traceSink() = &trace;
        installGameTrace([](const std::string& line) {
            if (traceSink())
                traceSink()->push_back(line);
        });
    }

    void TearDown() override
    {
        manager->clearForTests();
        installGameTrace(nullptr);
        traceSink() = nullptr;
        MinigameScene::currentSlot() = nullptr;
        ClockedDirectorTest::TearDown();
    }

    struct Row {
        int id;
        int kind;
        int caseId;
        int parameter;
        int value;
        int actionType;
        float param1 = -1.0f;
        float param2 = -1.0f;
        int next = -1;
        bool resets = false;
        std::string text = {};
    };

    ActionCondition* add(const Row& row)
    {
        auto* condition = new ActionCondition();
        condition->id = row.id;
        condition->setKind(row.kind);
        condition->caseId = row.caseId;
        condition->parameter = row.parameter;
        condition->value = row.value;
        condition->actionType = row.actionType;
        condition->actionParam1 = row.param1;
        condition->actionParam2 = row.param2;
        condition->nextId = row.next;
        condition->resetsEachCase = row.resets;
        condition->text = row.text;
        manager->addCondition(condition);
        return condition;
    }

    static void post(int id, int first = -1, int second = -1)
    {
        MinigameEventBus::post(new MinigameEvent("test", id, new SpecialEventData<void*>(nullptr, first, second)));
    }
    static void postText(int id, const std::string& text)
    {
        MinigameEventBus::post(new MinigameEvent("test", id, new EventData<std::string>(text)));
    }
    static void startCase(Case* c) { MinigameEventBus::post(new EventStartCase(new EventData<Case*>(c))); }

    // Trace lines that start with the prefix, in order.
    Log lines(const std::string& prefix) const
    {
        Log out;
        for (const std::string& line : trace)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    ActionManager* manager = nullptr;
    Log log;
    Log trace;
};

} // namespace rules_test
