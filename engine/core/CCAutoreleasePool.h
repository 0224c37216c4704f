// One autorelease pool: the objects whose release is deferred to the end of the frame.
// Each autorelease adds one entry; the same object may stand in the pool several times.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

struct CCObjectVector;

class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over the reference the caller gives up (appends, counts the entry, releases once).
    void addObject(CCObject* object);
    // Drops as many entries of the object as its autorelease count says, without releasing it;
    // called by the object's destructor.
    void removeObject(CCObject* object);
    // Releases every entry, last added first. Objects autoreleased while this runs (from
    // destructors) land in a fresh array and wait for the next clear.
    void clear();

    // Drops up to maxEntries entries of the object (those waiting in a running clear first);
    // returns how many were dropped.
    uint32_t removeEntries(CCObject* object, uint32_t maxEntries);

    uint32_t count() const;
    bool contains(const CCObject* object) const;

private:
    CCObjectVector* m_managed;
    CCObjectVector* m_draining = nullptr;
};

} // namespace engine
