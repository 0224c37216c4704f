#include "engine/core/CCObject.h"

#include "engine/core/CCAutoreleasePoolStack.h"

namespace engine {

namespace {
uint32_t g_lastUniqueId = 0;
} // namespace

// Defined in CCAutoreleasePoolStack.cpp: the stack if it exists, without creating it.
CCAutoreleasePoolStack* autoreleasePoolStackIfAny();

CCObject* CCCopying::copyIntoZone(CCCopyZone*) { return nullptr; }

CCObject::CCObject() : m_uniqueId(++g_lastUniqueId) {}

CCObject::~CCObject()
{
    // Still in a pool (it was released early): make sure no pool keeps a pointer to it.
    if (m_autoreleaseCount > 0) {
        if (CCAutoreleasePoolStack* stack = autoreleasePoolStackIfAny())
            stack->removeObject(this);
    }
}

CCObject* CCObject::copyIntoZone(CCCopyZone*) { return nullptr; }

bool CCObject::isSameObject(const CCObject* other) const { return other == this; }

void CCObject::update(float) {}

void CCObject::retain() { ++m_referenceCount; }

void CCObject::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

CCObject* CCObject::autorelease()
{
    CCAutoreleasePoolStack::instance()->addObject(this);
    return this;
}

CCObject* CCObject::copy() { return copyIntoZone(nullptr); }

} // namespace engine
