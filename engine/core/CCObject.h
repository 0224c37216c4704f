// Base of every engine and game object: intrusive reference count, deferred release through the
// autorelease pool, and the copy protocol. Main thread only; nothing here is locked.
#pragma once
#include <cstdint>

namespace engine {

class CCObject;

// The object a copy should fill; empty when the copying class must create the object itself.
struct CCCopyZone {
    CCObject* object = nullptr;
};

// Copy protocol: a class that supports copying overrides copyIntoZone.
class CCCopying {
public:
    virtual CCObject* copyIntoZone(CCCopyZone* zone);
    virtual ~CCCopying() = default;
};

class CCObject : public CCCopying {
public:
    CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    // Returns null here; copying classes return a new object with reference count 1 (not autoreleased).
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    ~CCObject() override;
    // Pointer identity here; value classes compare contents.
    virtual bool isSameObject(const CCObject* other) const;
    // Per-frame hook, time step in seconds; empty here.
    virtual void update(float dt);

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands the caller's reference to the current autorelease pool; returns this object.
    CCObject* autorelease();
    uint32_t retainCount() const { return m_referenceCount; }
    // copyIntoZone with no zone.
    CCObject* copy();

    uint32_t getUniqueId() const { return m_uniqueId; }
    int32_t getScriptId() const { return m_scriptId; }
    // How many entries of this object the autorelease pools hold.
    uint32_t autoreleaseCount() const { return m_autoreleaseCount; }

protected:
    uint32_t m_uniqueId;
    int32_t m_scriptId = 0;
    uint32_t m_referenceCount = 1;
    uint32_t m_autoreleaseCount = 0;

    friend class CCAutoreleasePool;
};

// Member-function pointers on CCObject: timers and scheduled updates take the elapsed seconds,
// menu items and notification observers take the sender.
typedef void (CCObject::*CCTimerCallback)(float);
typedef void (CCObject::*CCMenuCallback)(CCObject*);

// The last step of the two-phase creation: the object autoreleased when its init succeeded, else
// deleted and null. Usage: `auto* layer = new CCLayer(); return finishCreate(layer, layer->init());`
template <class T>
T* finishCreate(T* object, bool initialised)
{
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine

// Turn a subclass's member function into a callback: cc_timer_selector(MyNode::tick).
#define cc_timer_selector(member) static_cast<::engine::CCTimerCallback>(&member)
#define cc_menu_selector(member) static_cast<::engine::CCMenuCallback>(&member)

// The two-phase creation used by every engine class: construct, init, autorelease; null when init fails.
// Inside a class: CC_CREATE_FUNC(MyLayer) gives `static MyLayer* create()` calling `bool init()`.
#define CC_CREATE_FUNC(Type)                                                                    \
    static Type* create()                                                                       \
    {                                                                                           \
        Type* object = new Type();                                                              \
        return ::engine::finishCreate(object, object->init());                                  \
    }

#define CC_SAFE_RETAIN(p)                                                                       \
    do {                                                                                        \
        if (p) (p)->retain();                                                                   \
    } while (0)
#define CC_SAFE_RELEASE(p)                                                                      \
    do {                                                                                        \
        if (p) (p)->release();                                                                  \
    } while (0)
#define CC_SAFE_RELEASE_NULL(p)                                                                 \
    do {                                                                                        \
        if (p) {                                                                                \
            (p)->release();                                                                     \
            (p) = nullptr;                                                                      \
        }                                                                                       \
    } while (0)
#define CC_SAFE_DELETE(p)                                                                       \
    do {                                                                                        \
        delete (p);                                                                             \
        (p) = nullptr;                                                                          \
    } while (0)
