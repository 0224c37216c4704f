// The engine's seam for an embedded script language. No script engine is ever registered, so every
// place that would call a script checks the registry (or an object's script id) and does nothing.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

// A script engine would implement this; none exists.
class CCScriptEngine {
public:
    virtual ~CCScriptEngine() = default;
};

class CCScriptHookRegistry {
public:
    static CCScriptHookRegistry* instance();
    CCScriptEngine* getScriptEngine() const { return m_engine; }

private:
    CCScriptEngine* m_engine = nullptr;
};

class CCScriptHandlerEntry : public CCObject {
public:
    explicit CCScriptHandlerEntry(int32_t handler);
    static CCScriptHandlerEntry* create(int32_t handler);
    int32_t getHandler() const { return m_handler; }
    int32_t getEntryId() const { return m_entryId; }

protected:
    int32_t m_handler;
    int32_t m_entryId;
};

class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    CCTouchScriptHandlerEntry(int32_t handler, bool multiTouch, int32_t priority, bool swallows);
    static CCTouchScriptHandlerEntry* create(int32_t handler, bool multiTouch, int32_t priority, bool swallows);
    bool isMultiTouch() const { return m_multiTouch; }
    int32_t getPriority() const { return m_priority; }
    bool swallows() const { return m_swallows; }

private:
    bool m_multiTouch;
    int32_t m_priority;
    bool m_swallows;
};

} // namespace engine
