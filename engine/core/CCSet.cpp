/*
 * Holds one reference to each distinct member, taken on insertion and given back on removal or
 * destruction.
 */
#include "engine/core/CCSet.h"

#include "engine/core/CCLog.h"

namespace engine {

// The base is built afresh, not copied from the other set; each member gains a reference for this
// one.
CCSet::CCSet(const CCSet& other) : CCObject(), m_members(other.m_members)
{
    for (CCObject* member : m_members)
        member->retain();
}

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create()
{
    auto* set = new CCSet();
    set->autorelease();
    return set;
}

// Not autoreleased, so the caller owns the copy.
CCSet* CCSet::copySet() const { return new CCSet(*this); }

CCSet* CCSet::mutableCopySet() const { return copySet(); }

bool CCSet::containsObject(const CCObject* object) const
{
    return m_members.count(const_cast<CCObject*>(object)) > 0;
}

void CCSet::addObject(CCObject* object)
{
    ENGINE_CHECK(object, "CCSet::addObject given null; nothing added");
    // A duplicate is not inserted and so not retained twice.
    if (m_members.insert(object).second)
        object->retain();
}

void CCSet::removeObject(CCObject* object)
{
    auto it = m_members.find(object);
    if (it == m_members.end())
        return;
    // Erased before the release, which may destroy the object.
    m_members.erase(it);
    object->release();
}

void CCSet::removeAllObjects()
{
    Members members;
    // Destructors run by the releases find this set already empty.
    members.swap(m_members);
    for (CCObject* member : members)
        member->release();
}

CCObject* CCSet::anyObject() const { return m_members.empty() ? nullptr : *m_members.begin(); }

} // namespace engine
