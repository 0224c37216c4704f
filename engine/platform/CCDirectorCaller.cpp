#include "engine/platform/CCDirectorCaller.h"

#include <climits>
#include <cmath>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"

namespace engine {

namespace {
CCDirectorCaller*& sharedCell() {
    static CCDirectorCaller* shared = nullptr;
    return shared;
}
} // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (!sharedCell()) sharedCell() = new CCDirectorCaller();
    return sharedCell();
}

void CCDirectorCaller::destroy() {
    delete sharedCell();
    sharedCell() = nullptr;
}

int CCDirectorCaller::framesForInterval(double seconds) {
    const double frames = seconds * kRefreshRate;
    // A display link cannot fire more than once a refresh: shorter intervals (and nonsense)
    // run at every refresh.
    if (!(frames >= 1.0)) return 1;
    if (frames >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(frames);
}

void CCDirectorCaller::makeDisplayLink() {
    // Any current link is invalidated first, so there is never more than one.
    m_linked = true;
    m_refreshesSinceFire = 0;
    ++m_linksMade;
}

void CCDirectorCaller::startMainLoop() { makeDisplayLink(); }

void CCDirectorCaller::setAnimationInterval(double seconds) {
    m_interval = framesForInterval(seconds);
    if (seconds * kRefreshRate < 1.0)
        CCLog("Engine: animation interval %g s is shorter than one display refresh; running at every refresh",
              seconds);
    makeDisplayLink();
}

void CCDirectorCaller::doCaller() {
    if (m_handler) {
        m_handler();
        return;
    }
    CCDirector::instance()->mainLoop();
}

bool CCDirectorCaller::onDisplayRefresh() {
    if (!m_linked) return false;
    if (++m_refreshesSinceFire < (m_interval < 1 ? 1 : m_interval)) return false;
    m_refreshesSinceFire = 0;
    doCaller();
    return true;
}

} // namespace engine
