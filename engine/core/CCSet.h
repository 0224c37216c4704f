// Set of retained objects ordered by pointer value (touch sets).
#pragma once
#include <set>

#include "engine/core/CCObject.h"

namespace engine {

class CCSet : public CCObject {
public:
    using Members = std::set<CCObject*>;
    using const_iterator = Members::const_iterator;

    CCSet() = default;
    // The same members, each retained.
    CCSet(const CCSet& other);
    CCSet& operator=(const CCSet&) = delete;
    ~CCSet() override;

    // Autoreleased and empty.
    static CCSet* create();
    // A new set (reference count 1) with the same members.
    CCSet* copySet() const;
    CCSet* mutableCopySet() const;

    uint32_t count() const { return static_cast<uint32_t>(m_members.size()); }
    bool containsObject(const CCObject* object) const;
    // A new member is retained; adding a member again changes nothing. Null is refused.
    void addObject(CCObject* object);
    // A member is erased and released; anything else is ignored.
    void removeObject(CCObject* object);
    void removeAllObjects();
    // Any member (the lowest pointer), or null when empty.
    CCObject* anyObject() const;

    const_iterator begin() const { return m_members.begin(); }
    const_iterator end() const { return m_members.end(); }

private:
    Members m_members;
};

} // namespace engine
