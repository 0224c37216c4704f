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
#include "support/DirectorFixture.h"

namespace det::test {

class FrameTest : public ClockedDirectorTest {
protected:
    // Releases what the frame's pool holds, as the end of a frame does.
    static void drainPool() { engine::CCAutoreleasePoolStack::instance()->pop(); }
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
