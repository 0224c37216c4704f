// Bounds the GL work of presented frames that nothing else waits for. An offscreen surface's swap
// neither flushes nor blocks, so a loop that never reads pixels back queues frames in the driver
// faster than a software renderer executes them, and the queue grows without end.
// After each present, waits until the frame before it has been executed: at most one frame is in
// flight, and drawing the next frame still overlaps the rendering of the last. Uses an EGL fence
// where the current context is EGL's, glFinish otherwise.
#pragma once
#include <memory>

namespace host {

class FrameFence {
public:
    FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;
    ~FrameFence();

    // Call right after presenting, with the frame's context current.
    void framePresented();
    // Drops the pending fence; call before the context goes away.
    void release();
    // True once the first presented frame found EGL fences (false on the glFinish fallback).
    bool usesFences() const;

private:
    struct Egl;
    std::unique_ptr<Egl> m_egl;
    bool m_lookedUp = false;
};

} // namespace host
