// The developer message box of windowed runs: a panel with the title, the message and "OK",
// drawn over the running scene as a modal layer on the director's notification node. It never blocks: the game
// runs on underneath, and a tap anywhere closes the box (the tap goes no further). Boxes shown
// while one is open wait their turn.
#pragma once
#include <deque>
#include <functional>

#include "engine/core/CCLayer.h"
#include "engine/platform/CCPlatformCommon.h"

namespace app {

class MessageBoxOverlay : public engine::CCLayerColor {
public:
    static MessageBoxOverlay* create();
    bool init() override;

    void present(const engine::CCMessageBoxRecord& box);
    bool isShowing() const { return m_showing; }
    size_t waiting() const { return m_queue.size(); }

    // Closes the open box and shows the next one.
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Before every other touch receiver.
    static constexpr int32_t kTouchPriority = -2147483647;
    enum Tag { kTagPanel = 1, kTagTitle = 2, kTagMessage = 3, kTagButton = 4 };
    // Its tag among the modal layers.
    static constexpr int kTagMessageBox = 0x6d62;

private:
    void showFront();
    void close();
    std::deque<engine::CCMessageBoxRecord> m_queue;
    bool m_showing = false;
};

// Routes engineMessageBox to an overlay over the running scene, or back to the log only (false).
// record, when given, hears of every box as it is shown (the trace of a run).
void installMessageBoxOverlay(bool install, std::function<void(const engine::CCMessageBoxRecord&)> record = nullptr);

} // namespace app
