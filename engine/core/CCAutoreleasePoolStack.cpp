/*
 * Routes autoreleased objects to the newest pool of a lazily created global stack, and finds them
 * again when they are destroyed early. The array m_pools owns the pools; m_current and m_clearing
 * are plain pointers into it and must be updated before a pool is released. A pop clears the
 * current pool and falls back to the one below.
 */
#include "engine/core/CCAutoreleasePoolStack.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePool.h"

namespace engine {

namespace {
CCAutoreleasePoolStack* g_stack = nullptr;
} // namespace

CCAutoreleasePoolStack* autoreleasePoolStackIfAny() { return g_stack; }

CCAutoreleasePoolStack* CCAutoreleasePoolStack::instance()
{
    if (!g_stack)
        g_stack = new CCAutoreleasePoolStack();
    return g_stack;
}

CCAutoreleasePoolStack::CCAutoreleasePoolStack() : m_pools(new CCArray(1)) {}

CCAutoreleasePoolStack::~CCAutoreleasePoolStack() { m_pools->release(); }

void CCAutoreleasePoolStack::destroyInstance()
{
    CCAutoreleasePoolStack* stack = g_stack;
    if (!stack)
        return;
    // Late arrivals from destructors are drained too, a bounded number of rounds.
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        for (CCObject* object : *stack->m_pools) {
            auto* pool = static_cast<CCAutoreleasePool*>(object);
            if (pool->count() > 0) {
                any = true;
                // Marked during the clear so that removeObject can reach entries of this pool even
                // when it is not the current one.
                stack->m_clearing = pool;
                pool->clear();
                stack->m_clearing = nullptr;
            }
        }
        // A full pass that found only empty pools means no destructor has added anything new.
        if (!any)
            break;
    }
    stack->m_current = nullptr;
    // Unset before the delete, so code run by it gets null from autoreleasePoolStackIfAny.
    g_stack = nullptr;
    delete stack;
}

void CCAutoreleasePoolStack::push()
{
    auto* pool = new CCAutoreleasePool();
    m_current = pool;
    m_pools->addObject(pool);
    pool->release(); // the array keeps the only reference
}

void CCAutoreleasePoolStack::pop()
{
    if (!m_current)
        return;
    // A destructor run by the clear may itself pop; saving and restoring keeps the outer clear's
    // mark intact.
    CCAutoreleasePool* previousClearing = m_clearing;
    m_clearing = m_current;
    m_current->clear();
    m_clearing = previousClearing;
    uint32_t count = m_pools->count();
    if (count >= 2) {
        // With three pools, index 1 becomes current and index 2 is removed. The pointer moves
        // first because the removal frees the popped pool.
        m_current = static_cast<CCAutoreleasePool*>(m_pools->objectAtIndex(count - 2));
        m_pools->removeObjectAtIndex(count - 1);
    }
}

void CCAutoreleasePoolStack::addObject(CCObject* object)
{
    if (!object)
        return;
    if (!m_current)
        push();
    m_current->addObject(object);
}

void CCAutoreleasePoolStack::removeObject(CCObject* object)
{
    if (!object)
        return;
    uint32_t remaining = object->autoreleaseCount();
    // When both pointers name the same pool, the call below is enough, since removeEntries
    // searches the array being cleared as well as the live one. Otherwise the clearing pool goes
    // first and the rest is sought in the current pool.
    if (m_clearing && m_clearing != m_current)
        remaining -= m_clearing->removeEntries(object, remaining);
    if (m_current && remaining > 0)
        m_current->removeEntries(object, remaining);
}

uint32_t CCAutoreleasePoolStack::poolCount() const { return m_pools->count(); }

} // namespace engine
