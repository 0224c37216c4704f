// The process-wide stack of autorelease pools. The director pushes the one pool of the system and
// pops (clears) it after every drawn frame.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

class CCArray;
class CCAutoreleasePool;

class CCAutoreleasePoolStack {
public:
    static CCAutoreleasePoolStack* instance();
    // Clears every pool from the first to the last, releases them and deletes the stack.
    static void destroyInstance();

    // Creates a pool and makes it current.
    void push();
    // Clears the current pool; removes it unless it is the bottom one, which stays current.
    void pop();
    // Hands the object to the current pool, pushing one first when there is none.
    void addObject(CCObject* object);
    void removeObject(CCObject* object);

    CCAutoreleasePool* getCurrentPool() const { return m_current; }
    uint32_t poolCount() const;

private:
    CCAutoreleasePoolStack();
    ~CCAutoreleasePoolStack();

    CCArray* m_pools;
    CCAutoreleasePool* m_current = nullptr;
    // The pool being cleared, so objects that die early during the clear are found there too.
    CCAutoreleasePool* m_clearing = nullptr;
};

} // namespace engine
