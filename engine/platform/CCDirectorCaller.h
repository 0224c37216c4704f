// The clock that drives every frame: a display link firing every `interval` display refreshes
// (60 a second) and calling the director's main loop. On this host the refreshes come from the
// host ticker through onDisplayRefresh(). Changing the interval restarts the link.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class CCDirectorCaller {
public:
    static constexpr int kRefreshRate = 60;

    // Created on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    // Releases the shared caller and its display link; the next call makes a new one.
    static void destroy();

    // Drops any current display link and schedules a new one at the current interval.
    void startMainLoop();
    // interval := seconds x 60 truncated (at least 1), then a new display link as startMainLoop.
    void setAnimationInterval(double seconds);
    // The tick handler: the director's main loop.
    void doCaller();

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

    // Host side: one display refresh. When a display link is scheduled and this is its
    // interval-th refresh since it was made or last fired, calls doCaller and returns true.
    bool onDisplayRefresh();
    bool hasDisplayLink() const { return m_linked; }
    // How many display links were made so far (each start or interval change makes one).
    uint32_t displayLinksMade() const { return m_linksMade; }

    // Frames in display refreshes for an interval in seconds: x 60 truncated, at least 1.
    static int framesForInterval(double seconds);

    // Replaces the director's main loop as the tick handler (tests); empty restores it.
    void setTickHandler(std::function<void()> handler) { m_handler = std::move(handler); }

private:
    CCDirectorCaller() = default;
    void makeDisplayLink();

    int m_interval = 1;
    bool m_linked = false;
    int m_refreshesSinceFire = 0;
    uint32_t m_linksMade = 0;
    std::function<void()> m_handler;
};

} // namespace engine
