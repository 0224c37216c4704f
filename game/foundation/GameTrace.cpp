/*
 * Sends bus events, sound calls and directly written lines as text to the single writer in
 * g_writer.
 */
#include "game/foundation/GameTrace.h"

#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventTrace.h"

namespace {

GameTraceWriter g_writer = nullptr;

void traceEvent(const MinigameEvent& event)
{
    if (g_writer)
        g_writer(describeMinigameEvent(event));
}

} // namespace

void installGameTrace(GameTraceWriter writer)
{
    // Read before g_writer is overwritten: a null writer removes the hooks only if a trace was
    // installed, and otherwise leaves the bus observer and AudioManager alone.
    const bool wasInstalled = g_writer != nullptr;
    g_writer = writer;
    if (writer) {
        MinigameEventBus::setPostObserver(&traceEvent);
        AudioManager::getInstance()->setSoundTrace([](const char* action, int soundId, const std::string& file) {
            if (g_writer)
                g_writer(std::string("sound ") + action + " " + std::to_string(soundId) + " " + file);
        });
    } else if (wasInstalled) {
        MinigameEventBus::setPostObserver(nullptr);
        AudioManager::getInstance()->setSoundTrace(nullptr);
    }
}

void writeGameTrace(const std::string& line)
{
    if (g_writer)
        g_writer(line);
}
