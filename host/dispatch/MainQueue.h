// Work queued to the main thread, run on a later pass of the main loop: the app loop drains the queue once
// per frame. Posting is safe from any thread; a task never runs inside the call that posted it.
#pragma once
#include <cstddef>
#include <functional>

namespace host::dispatch {

void postToMain(std::function<void()> task);

// Posts the task so that it runs that many drains later than a plain post would (0: as postToMain). Main
// thread only.
void postToMainAfterPasses(int passes, std::function<void()> task);

// Runs the tasks queued before this call, in posting order (tasks they post wait for the next drain).
// Main thread only. Returns how many ran.
size_t drainMain();

// Tasks waiting to run.
size_t pendingOnMain();

// Drops every waiting task without running it (tests).
void discardMain();

} // namespace host::dispatch
