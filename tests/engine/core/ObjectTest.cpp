// Reference counting, copies and the autorelease pools.
#include <gtest/gtest.h>

#include <vector>

#include "DestructionProbe.h"
#include "engine/core/CCAutoreleasePool.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCObject.h"

using namespace engine;

namespace {

using Probe = det::test::DestructionProbe;

// Autoreleases a fresh object from its destructor, as a node freeing its children might.
class AutoreleasingInDestructor : public CCObject {
public:
    // The log is not used for this object's own end; it is passed to the probe created in the
    // destructor.
    explicit AutoreleasingInDestructor(std::vector<int>* log) : m_log(log) {}
    ~AutoreleasingInDestructor() override
    {
        auto* late = new Probe(99, m_log);
        late->autorelease();
        lateArrival = late;
    }
    std::vector<int>* m_log;
    // Static because the object that sets it is already gone when the test reads it. Tests clear
    // it first so that an old pointer cannot pass for a new one.
    static Probe* lateArrival;
};
Probe* AutoreleasingInDestructor::lateArrival = nullptr;

// Releases a sibling that the pool also holds (a caller error the pool must survive).
class OverReleasingInDestructor : public CCObject {
public:
    // The victim is borrowed without a retain, so the release in the destructor takes away a
    // reference that belongs to the pool.
    explicit OverReleasingInDestructor(CCObject* victim) : m_victim(victim) {}
    ~OverReleasingInDestructor() override { m_victim->release(); }
    CCObject* m_victim;
};

// Smallest class that supports copying: it overrides copyIntoZone() and adds its own field after
// the base has run.
class Copyable : public CCObject {
public:
    int value = 0;
    CCObject* copyIntoZone(CCCopyZone* zone) override
    {
        // Uses the object supplied by a subclass if there is one, so a subclass's copy keeps its
        // own type.
        Copyable* copy = zone && zone->object ? static_cast<Copyable*>(zone->object) : new Copyable();
        CCCopyZone own{copy};
        CCObject::copyIntoZone(&own);
        copy->value = value;
        return copy;
    }
};

// Starts each test with a fresh stack holding one pool. Tests autorelease probes, call endFrame()
// in place of the end of a frame, and read the probes' log to see what was destroyed and in which
// order.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCAutoreleasePoolStack::destroyInstance();
        CCAutoreleasePoolStack::instance()->push();
    }
    void TearDown() override { CCAutoreleasePoolStack::destroyInstance(); }
    // Looks the pool up on each call, because push() and pop() can change which one is current.
    CCAutoreleasePool* pool() { return CCAutoreleasePoolStack::instance()->getCurrentPool(); }
    void endFrame() { CCAutoreleasePoolStack::instance()->pop(); }
};

TEST_F(ObjectTest, UniqueIdsCountUpAndReferenceCountStartsAtOne)
{
    CCObject a;
    CCObject b;
    // Holds because b is created directly after a, with no other object in between.
    EXPECT_EQ(b.getUniqueId(), a.getUniqueId() + 1);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(a.autoreleaseCount(), 0u);
    EXPECT_EQ(a.getScriptId(), 0);
    EXPECT_TRUE(a.isSameObject(&a));
    EXPECT_FALSE(a.isSameObject(&b));
}

TEST_F(ObjectTest, ReleaseToZeroDeletes)
{
    std::vector<int> log;
    auto* p = new Probe(1, &log);
    p->retain();
    p->release();
    EXPECT_TRUE(log.empty());
    p->release();
    EXPECT_EQ(log, std::vector<int>({1}));
}

TEST_F(ObjectTest, FrameEndReleasesInReverseOrderOfAutorelease)
{
    std::vector<int> log;
    for (int id = 1; id <= 3; ++id)
        (new Probe(id, &log))->autorelease();
    EXPECT_EQ(pool()->count(), 3u);
    endFrame();
    EXPECT_EQ(log, std::vector<int>({3, 2, 1}));
    EXPECT_EQ(pool()->count(), 0u);
}

// Each pool entry stands for one reference to give back, so two entries need two references: one
// from creation and one from retain(). The object is destroyed once, at the second release.
TEST_F(ObjectTest, AutoreleasedTwiceStandsTwiceAndIsReleasedTwice)
{
    std::vector<int> log;
    auto* p = new Probe(1, &log);
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(p->autoreleaseCount(), 2u);
    EXPECT_EQ(pool()->count(), 2u);
    endFrame();
    EXPECT_EQ(log, std::vector<int>({1}));
}

TEST_F(ObjectTest, RetainedObjectSurvivesTheFrame)
{
    std::vector<int> log;
    auto* p = new Probe(1, &log);
    p->autorelease();
    // The count is now 2. The pool takes one back at the end of the frame, and the test releases
    // the remaining one itself.
    p->retain();
    endFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(p->autoreleaseCount(), 0u);
    p->release();
}

TEST_F(ObjectTest, ObjectDestroyedEarlyLeavesThePool)
{
    std::vector<int> log;
    auto* early = new Probe(1, &log);
    auto* other = new Probe(2, &log);
    early->autorelease();
    other->autorelease();
    early->autorelease();
    // The object has two entries in the pool but only one reference, so this release destroys it.
    // Both entries must go at that moment, or the drain would release a deleted object.
    early->release(); // the caller gives up a reference it did not own: destroyed now
    EXPECT_EQ(log, std::vector<int>({1}));
    EXPECT_EQ(pool()->count(), 1u);
    EXPECT_FALSE(pool()->contains(early));
    endFrame();
    EXPECT_EQ(log, std::vector<int>({1, 2}));
}

// Popping the last pool empties it without removing it, so objects autoreleased in the next frame
// still have a pool to go to.
TEST_F(ObjectTest, PopOfTheBottomPoolClearsItAndKeepsItCurrent)
{
    CCAutoreleasePool* bottom = pool();
    endFrame();
    EXPECT_EQ(pool(), bottom);
    EXPECT_EQ(CCAutoreleasePoolStack::instance()->poolCount(), 1u);
    std::vector<int> log;
    (new Probe(1, &log))->autorelease();
    EXPECT_EQ(bottom->count(), 1u);
    endFrame();
    EXPECT_EQ(log, std::vector<int>({1}));
}

TEST_F(ObjectTest, PopOfAnUpperPoolRemovesItAndTheOneBelowBecomesCurrent)
{
    CCAutoreleasePool* bottom = pool();
    std::vector<int> log;
    (new Probe(1, &log))->autorelease();
    CCAutoreleasePoolStack::instance()->push();
    EXPECT_NE(pool(), bottom);
    (new Probe(2, &log))->autorelease();
    // Only the upper pool is drained, so probe 1 stays alive in the bottom pool until the next
    // pop.
    endFrame();
    EXPECT_EQ(log, std::vector<int>({2}));
    EXPECT_EQ(pool(), bottom);
    EXPECT_EQ(CCAutoreleasePoolStack::instance()->poolCount(), 1u);
    endFrame();
    EXPECT_EQ(log, std::vector<int>({2, 1}));
}

// With no stack left, autorelease() creates one with a pool itself, so the object is still
// released at shutdown.
TEST_F(ObjectTest, AutoreleaseWithoutAPoolPushesOne)
{
    CCAutoreleasePoolStack::destroyInstance();
    std::vector<int> log;
    (new Probe(1, &log))->autorelease();
    ASSERT_NE(pool(), nullptr);
    EXPECT_EQ(pool()->count(), 1u);
    CCAutoreleasePoolStack::destroyInstance();
    EXPECT_EQ(log, std::vector<int>({1}));
}

// The drain runs from last to first: probe 2, then the object whose destructor autoreleases probe
// 99, then probe 1. Probe 99 joins the same pool during the walk, is left alone by it, and is
// released one frame later.
TEST_F(ObjectTest, ObjectAutoreleasedByADestructorDuringTheDrainWaitsForTheNextFrame)
{
    std::vector<int> log;
    AutoreleasingInDestructor::lateArrival = nullptr;
    (new Probe(1, &log))->autorelease();
    (new AutoreleasingInDestructor(&log))->autorelease();
    (new Probe(2, &log))->autorelease();
    endFrame();
    EXPECT_EQ(log, std::vector<int>({2, 1}));
    ASSERT_NE(AutoreleasingInDestructor::lateArrival, nullptr);
    EXPECT_TRUE(pool()->contains(AutoreleasingInDestructor::lateArrival));
    EXPECT_EQ(AutoreleasingInDestructor::lateArrival->autoreleaseCount(), 1u);
    endFrame();
    EXPECT_EQ(log, std::vector<int>({2, 1, 99}));
    EXPECT_EQ(pool()->count(), 0u);
}

// The releasing object was added last and is destroyed first, which takes the victim's only
// reference. The victim's entry has to leave the pool while the walk is running; a single 1 in the
// log shows it was destroyed once.
TEST_F(ObjectTest, ObjectOverReleasedDuringTheDrainIsNotTouchedAgain)
{
    std::vector<int> log;
    auto* victim = new Probe(1, &log);
    victim->autorelease();
    (new OverReleasingInDestructor(victim))->autorelease();
    endFrame(); // the second object's destructor destroys the victim before the walk reaches it
    EXPECT_EQ(log, std::vector<int>({1}));
    EXPECT_EQ(pool()->count(), 0u);
}

TEST_F(ObjectTest, LateArrivalsDuringShutdownAreReleasedToo)
{
    std::vector<int> log;
    AutoreleasingInDestructor::lateArrival = nullptr;
    (new AutoreleasingInDestructor(&log))->autorelease();
    // No later frame follows a shutdown, so probe 99, added while the pool is being emptied, must
    // be released within this same call.
    CCAutoreleasePoolStack::destroyInstance();
    EXPECT_EQ(log, std::vector<int>({99}));
}

TEST_F(ObjectTest, CopyOfAClassWithoutCopySupportIsNull)
{
    CCObject plain;
    // The base class creates no object of its own, so callers must expect null from a class that
    // does not override copyIntoZone().
    EXPECT_EQ(plain.copy(), nullptr);
}

TEST_F(ObjectTest, CopyFillsANewObjectWithReferenceCountOne)
{
    Copyable original;
    original.value = 7;
    auto* copy = static_cast<Copyable*>(original.copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->value, 7);
    EXPECT_EQ(copy->retainCount(), 1u);
    // The copy is not in the pool, so the caller owns its one reference and has to release it.
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    copy->release();
}

} // namespace
