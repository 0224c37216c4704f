// A fresh director per test, driven by a manual clock: frame() advances exactly 1/30 s and runs
// one main-loop call. Also a probe node that records its life-cycle calls in a shared log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCActionManager.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCScene.h"
#include "support/ManualClock.h"

namespace det::test {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
    }
    // The director's purge: unschedules everything, exits and cleans up the running scene and
    // releases the director, which breaks the node <-> scheduler and node <-> action-manager
    // reference cycles a test leaves behind.
    void TearDown() override
    {
        if (!engine::CCDirector::hasInstance()) return;
        engine::CCDirector* d = engine::CCDirector::instance();
        d->getActionManager()->clearAll();
        d->end();
        d->mainLoop();
    }
    // One display-link call after exactly 1/30 s.
    void frame()
    {
        clock.advanceFrame();
        engine::CCDirector::instance()->mainLoop();
    }
    // Releases what the frame's pool holds, as the end of a frame does.
    static void drainPool() { engine::CCAutoreleasePoolStack::instance()->pop(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

    ManualClock clock;
    engine::CCDirector* director = nullptr;
};

using CallLog = std::vector<std::string>;

// Records "<name>.enter", ".enterDone", ".exitBegin", ".exit", ".cleanup", ".draw" and ".update".
template <class Base = engine::CCNode>
class Probe : public Base {
public:
    Probe(std::string name, CallLog* log) : m_name(std::move(name)), m_log(log) {}
    static Probe* create(const std::string& name, CallLog* log)
    {
        Probe* p = new Probe(name, log);
        p->init();
        p->autorelease();
        return p;
    }
    void onEnter() override
    {
        record("enter");
        Base::onEnter();
    }
    void onEnterTransitionDone() override
    {
        record("enterDone");
        Base::onEnterTransitionDone();
    }
    void onExitTransitionBegin() override
    {
        record("exitBegin");
        Base::onExitTransitionBegin();
    }
    void onExit() override
    {
        record("exit");
        Base::onExit();
    }
    void cleanup() override
    {
        record("cleanup");
        Base::cleanup();
    }
    void draw() override { record("draw"); }
    void update(float) override { record("update"); }

    void record(const char* what)
    {
        if (m_log) m_log->push_back(m_name + "." + what);
    }
    std::string m_name;
    CallLog* m_log;
};

using ProbeNode = Probe<engine::CCNode>;
using ProbeScene = Probe<engine::CCScene>;

} // namespace det::test
