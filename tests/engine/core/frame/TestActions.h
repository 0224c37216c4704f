// Small actions for driving the action manager directly: each counts its calls and can run a
// hook from inside its step (to test changes made during the walk).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCAction.h"

namespace det::test {

class CountingAction : public engine::CCAction {
public:
    // Done after `stepsToFinish` steps; never when 0.
    static CountingAction* create(int stepsToFinish = 0, std::vector<std::string>* log = nullptr, std::string name = "")
    {
        auto* a = new CountingAction();
        a->m_stepsToFinish = stepsToFinish;
        a->m_log = log;
        a->m_name = std::move(name);
        a->autorelease();
        return a;
    }
    void step(float dt) override
    {
        ++steps;
        lastDt = dt;
        if (m_log) m_log->push_back(m_name + ".step");
        if (onStep) onStep(this);
    }
    bool isDone() const override { return m_stepsToFinish > 0 && steps >= m_stepsToFinish; }
    void stop() override
    {
        ++stops;
        if (m_log) m_log->push_back(m_name + ".stop");
        engine::CCAction::stop();
    }
    void startWithTarget(engine::CCNode* target) override
    {
        ++starts;
        engine::CCAction::startWithTarget(target);
    }

    int steps = 0;
    int stops = 0;
    int starts = 0;
    float lastDt = -1.0f;
    std::function<void(CountingAction*)> onStep;

private:
    int m_stepsToFinish = 0;
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

} // namespace det::test
