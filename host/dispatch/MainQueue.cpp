/*
 * Holds posted tasks in a mutex-guarded queue and runs them in batches taken by drainMain. Delays
 * are built from tasks that post themselves again, one drain at a time.
 */
#include "host/dispatch/MainQueue.h"

#include <deque>
#include <mutex>

namespace host::dispatch {

namespace {

std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;

} // namespace

void postToMain(std::function<void()> task)
{
    if (!task)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

size_t drainMain()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        batch.swap(g_tasks);
    }
    // Runs without the lock, so tasks can post more work without deadlock.
    for (auto& task : batch)
        task();
    return batch.size();
}

size_t pendingOnMain()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_tasks.size();
}

void discardMain()
{
    // Declared before the lock, so the tasks are destroyed after it is released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(g_mutex);
    dropped.swap(g_tasks);
}

void postToMainAfterPasses(int passes, std::function<void()> task)
{
    if (passes <= 0) {
        postToMain(std::move(task));
        return;
    }
    // With passes 2, the first two drains repost and the third runs the task.
    postToMain([passes, task = std::move(task)]() mutable { postToMainAfterPasses(passes - 1, std::move(task)); });
}

} // namespace host::dispatch
