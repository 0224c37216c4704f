/*
 * Numbers script handlers as they are built and provides the process's one registry. Both kinds of
 * entry pass through the base constructor, so they share one id sequence.
 */
#include "engine/core/CCScriptHooks.h"

namespace engine {

namespace {
// Raised before use, so the first entry gets 1.
int32_t g_lastEntryId = 0;
} // namespace

CCScriptHookRegistry* CCScriptHookRegistry::instance()
{
    // Built on the first call and kept until the process exits.
    static CCScriptHookRegistry registry;
    return &registry;
}

CCScriptHandlerEntry::CCScriptHandlerEntry(int32_t handler) : m_handler(handler), m_entryId(++g_lastEntryId) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int32_t handler)
{
    auto* entry = new CCScriptHandlerEntry(handler);
    // A caller that keeps the entry must retain it.
    entry->autorelease();
    return entry;
}

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int32_t handler, bool multiTouch, int32_t priority, bool swallows)
    : CCScriptHandlerEntry(handler), m_multiTouch(multiTouch), m_priority(priority), m_swallows(swallows)
{
}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int32_t handler, bool multiTouch, int32_t priority,
                                                             bool swallows)
{
    auto* entry = new CCTouchScriptHandlerEntry(handler, multiTouch, priority, swallows);
    entry->autorelease();
    return entry;
}

} // namespace engine
