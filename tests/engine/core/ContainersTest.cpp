// Object vectors, arrays, dictionaries, sets, strings and integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DestructionProbe.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCInteger.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCPointerVector.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

using Probe = det::test::DestructionProbe;

// Builds object containers, takes references out of them and checks the counts, with one
// autorelease pool standing in for a frame. Containers from create() belong to that pool, so
// endFrame() or TearDown() frees them, while those from make() and copy() are given back by hand.
// Many tests store objects that live on the stack. Such an object must lose the container's
// reference before it leaves scope, so a test either calls endFrame() or empties the container at
// its end. Refused operations are counted through the captured log lines.
class ContainersTest : public ::testing::Test {
protected:
    // Destroying the stack first drops any pools an earlier test left behind. The push then
    // supplies the bottom pool that later autoreleases land in.
    void SetUp() override
    {
        CCAutoreleasePoolStack::destroyInstance();
        CCAutoreleasePoolStack::instance()->push();
        // The sink captures this fixture by pointer, so TearDown() has to take it out before the
        // fixture is destroyed.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        setLogSink(nullptr);
        CCAutoreleasePoolStack::destroyInstance();
    }
    // Popping the only pool clears it but keeps it current, so a test can go on creating
    // autoreleased objects afterwards.
    void endFrame() { CCAutoreleasePoolStack::instance()->pop(); }
    std::vector<std::string> logLines;
};

// ---- CCObjectVector and CCPointerVector

TEST_F(ContainersTest, ObjectVectorGrowsByDoublingAndReleasesLastToFirst)
{
    std::vector<int> log;
    // A requested capacity of 0 is raised to 1, since doubling could not grow from zero.
    CCObjectVector* v = CCObjectVector::make(0);
    EXPECT_EQ(v->capacity, 1u);
    for (int id = 1; id <= 5; ++id) {
        auto* p = new Probe(id, &log);
        v->appendWithGrowth(p);
        // Giving up the creator's reference leaves the vector as sole owner, so destroying the
        // vector deletes the probe and the log shows the order.
        p->release();
    }
    EXPECT_EQ(v->count, 5u);
    // Five appends take the capacity through 1, 2, 4 and 8; the fifth finds 4 slots full and
    // doubles once more.
    EXPECT_EQ(v->capacity, 8u);
    v->growToFit(4); // 9 > 8
    EXPECT_EQ(v->capacity, 16u);
    CCObjectVector::destroy(v);
    EXPECT_EQ(log, std::vector<int>({5, 4, 3, 2, 1}));
}

// Follows one vector through [a, c], [a, b, c], [b, c] and [b]. The reference counts show which
// calls give a reference back and which leave that to the caller.
TEST_F(ContainersTest, ObjectVectorInsertAndRemoveMoveTheTail)
{
    CCObject a, b, c;
    CCObjectVector* v = CCObjectVector::make(2);
    v->appendWithGrowth(&a);
    v->appendWithGrowth(&c);
    // The capacity of 2 is already full here, so the insert has to grow the storage as well as
    // move c up one slot.
    v->insertAt(&b, 1);
    ASSERT_EQ(v->count, 3u);
    EXPECT_EQ(v->items[0], &a);
    EXPECT_EQ(v->items[1], &b);
    EXPECT_EQ(v->items[2], &c);
    EXPECT_EQ(b.retainCount(), 2u);
    v->removeAt(0, false);
    EXPECT_EQ(a.retainCount(), 2u); // not released: the caller keeps the reference
    // This gives back by hand the reference that removeAt() left with the caller, so a is down to
    // its own count of 1.
    a.release();
    EXPECT_EQ(v->indexOf(&a), CCObjectVector::kNotFound);
    v->removeObject(&c, true);
    EXPECT_EQ(c.retainCount(), 1u);
    EXPECT_EQ(v->count, 1u);
    EXPECT_EQ(v->items[0], &b);
    CCObjectVector::destroy(v);
    EXPECT_EQ(b.retainCount(), 1u);
}

// The vector doubles as soon as count + 1 reaches the capacity, before the new value is stored, so
// a slot stays free afterwards. It holds plain pointers to integers and does no reference
// counting.
TEST_F(ContainersTest, PointerVectorKeepsOneFreeSlot)
{
    int values[4] = {0, 1, 2, 3};
    CCPointerVector* v = CCPointerVector::make(1);
    v->append(&values[0]);
    // With count 0 and capacity 1, 0 + 1 already reaches the capacity, so even the first append
    // doubles it to 2.
    EXPECT_EQ(v->capacity, 2u);
    v->append(&values[2]);
    EXPECT_EQ(v->capacity, 4u);
    v->insertAt(&values[1], 1);
    // Here count + 1 is 3, still below 4, so this insert only moves the tail.
    EXPECT_EQ(v->capacity, 4u);
    v->insertAt(&values[3], 3); // count + 1 reaches the capacity first
    EXPECT_EQ(v->capacity, 8u);
    ASSERT_EQ(v->count, 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(v->items[i], &values[i]);
    v->removeValue(&values[1]);
    // Removal closes the gap, so the value that stood at index 2 is now found at 1.
    EXPECT_EQ(v->indexOf(&values[2]), 1u);
    EXPECT_EQ(v->indexOf(&values[1]), CCPointerVector::kNotFound);
    v->removeAll();
    EXPECT_EQ(v->count, 0u);
    CCPointerVector::destroy(v);
}

// ---- CCArray

TEST_F(ContainersTest, ArrayBasicsAndMissingIndex)
{
    CCObject a, b;
    CCArray* array = CCArray::create();
    EXPECT_EQ(array->lastObject(), nullptr);
    array->addObject(&a);
    array->addObject(&b);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->lastObject(), &b);
    EXPECT_EQ(array->indexOfObject(&b), 1u);
    CCObject missing;
    // The not-found result is the largest 32-bit unsigned value, so a caller has to compare
    // against it before using the result as an index.
    EXPECT_EQ(array->indexOfObject(&missing), 4294967295u);
    EXPECT_FALSE(array->containsObject(&missing));
    EXPECT_EQ(a.retainCount(), 2u);
    // The pool frees the array here, while a and b are still alive, and that returns the array's
    // two references.
    endFrame();
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST_F(ContainersTest, ArrayRemovesFirstOccurrenceOnly)
{
    CCObject a, b;
    CCArray* array = CCArray::create();
    array->addObject(&a);
    array->addObject(&b);
    array->addObject(&a);
    // The array goes from [a, b, a] to [b, a]. One of its two references to a is given back and
    // the later entry keeps the other.
    array->removeObject(&a);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), &b);
    EXPECT_EQ(array->objectAtIndex(1), &a);
    array->removeAllObjects();
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(ContainersTest, ArrayReplaceReleasesTheOldElement)
{
    std::vector<int> log;
    CCArray* array = CCArray::create();
    auto* oldOne = new Probe(1, &log);
    array->addObject(oldOne);
    // The array is now the only owner, so replacing the element deletes it and writes its id to
    // the log.
    oldOne->release();
    CCObject fresh;
    array->replaceObjectAtIndex(0, &fresh);
    EXPECT_EQ(log, std::vector<int>({1}));
    ASSERT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), &fresh);
    // The array stays in the pool until TearDown(), after fresh has gone out of scope, so its
    // reference must be dropped here.
    array->removeAllObjects();
}

TEST_F(ContainersTest, ArrayCreateWithObjects)
{
    CCObject a, b;
    // The null ends the argument list. When it comes first there are no objects, and the result is
    // null instead of an empty array.
    EXPECT_EQ(CCArray::createWithObjects(nullptr), nullptr);
    CCArray* array = CCArray::createWithObjects(&a, &b, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(1), &b);
    array->removeAllObjects();
}

TEST_F(ContainersTest, ArrayInitReplacesTheStorage)
{
    CCObject a;
    CCArray* array = CCArray::createWithCapacity(0);
    EXPECT_EQ(array->capacity(), 1u);
    array->addObject(&a);
    // Initialising again discards the old storage and releases its elements, so a is back at 1 and
    // needs no removeAllObjects() before it leaves scope.
    EXPECT_TRUE(array->initWithCapacity(5));
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->capacity(), 5u);
    EXPECT_EQ(a.retainCount(), 1u);
}

// Each refused null adds one log line: three from the array, two from the dictionary and one from
// the set, six in total. The containers keep their earlier contents.
TEST_F(ContainersTest, NullInsertsAreRefusedAndLogged)
{
    CCObject a;
    CCArray* array = CCArray::create();
    array->addObject(nullptr);
    array->insertObject(nullptr, 0);
    EXPECT_EQ(array->count(), 0u);
    array->addObject(&a);
    array->replaceObjectAtIndex(0, nullptr);
    EXPECT_EQ(array->objectAtIndex(0), &a);
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(nullptr, "key");
    // The cast selects the overload for integer keys.
    dictionary->setObject(nullptr, int64_t(3));
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_EQ(dictionary->keyKind(), CCDictionary::kKeyNone); // a refused insert fixes nothing
    CCSet* set = CCSet::create();
    set->addObject(nullptr);
    EXPECT_EQ(set->count(), 0u);
    EXPECT_EQ(logLines.size(), 6u);
    for (const std::string& line : logLines)
        EXPECT_EQ(line.rfind("Engine: ", 0), 0u) << line;
    array->removeAllObjects();
}

// An index equal to the count is out of range for reading, removing and replacing, but inserting
// there would append. That is why the array insert uses 2 with one element stored. Four array
// calls and two pointer vector calls give the six log lines.
TEST_F(ContainersTest, IndexesBeyondTheCountAreRefused)
{
    CCObject a, b;
    CCArray* array = CCArray::create();
    array->addObject(&a);
    EXPECT_EQ(array->objectAtIndex(1), nullptr);
    array->insertObject(&b, 2);
    array->removeObjectAtIndex(1);
    array->replaceObjectAtIndex(1, &b);
    ASSERT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), &a);
    // The refused insert and the refused replace took no reference to b.
    EXPECT_EQ(b.retainCount(), 1u);
    int value = 0;
    CCPointerVector* pointers = CCPointerVector::make(1);
    pointers->insertAt(&value, 1);
    pointers->removeAt(0);
    EXPECT_EQ(pointers->count, 0u);
    CCPointerVector::destroy(pointers);
    EXPECT_EQ(logLines.size(), 6u);
    array->removeAllObjects();
}

// copy() duplicates the elements instead of sharing them, so each new string has the new array as
// its only owner. The array itself comes back with one reference and outside the pool, and the
// caller must release it.
TEST_F(ContainersTest, ArrayCopyHoldsCopiesWithOneReferenceEach)
{
    CCArray* array = CCArray::create();
    array->addObject(CCString::create("one"));
    array->addObject(CCString::create("two"));
    auto* copy = static_cast<CCArray*>(array->copy());
    ASSERT_EQ(copy->count(), 2u);
    EXPECT_EQ(copy->capacity(), 2u);
    EXPECT_NE(copy->objectAtIndex(0), array->objectAtIndex(0));
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u);
    EXPECT_STREQ(static_cast<CCString*>(copy->objectAtIndex(1))->getCString(), "two");
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    copy->release();

    auto* emptyCopy = static_cast<CCArray*>(CCArray::createWithCapacity(8)->copy());
    EXPECT_EQ(emptyCopy->count(), 0u);
    // The capacity of a copy follows the count and not the source's capacity of 8, with 1 as the
    // minimum for an empty source.
    EXPECT_EQ(emptyCopy->capacity(), 1u);
    emptyCopy->release();
}

// ---- CCDictionary

TEST_F(ContainersTest, DictionaryWithoutInsertFindsNothing)
{
    CCDictionary* dictionary = CCDictionary::create();
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(int64_t(0)), nullptr);
    EXPECT_EQ(dictionary->count(), 0u);
    // Removing a missing key does nothing, and neither lookups nor removals settle the key kind.
    dictionary->removeObjectForKey("a");
    EXPECT_EQ(dictionary->keyKind(), CCDictionary::kKeyNone);
}

TEST_F(ContainersTest, DictionaryKeyKindIsFixedByTheFirstInsert)
{
    CCObject a, b;
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, int64_t(7));
    EXPECT_EQ(dictionary->objectForKey(int64_t(7)), &a);
    // A text key is not converted to a number, so "7" does not find the entry stored under 7.
    EXPECT_EQ(dictionary->objectForKey("7"), nullptr);
    // The dictionary already holds integer keys, so this insert is refused and b is not retained.
    dictionary->setObject(&b, "text");
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
    dictionary->removeAllObjects();
    // Emptying the dictionary does not reset the kind, so it still accepts integer keys only.
    EXPECT_EQ(dictionary->keyKind(), CCDictionary::kKeyInteger);
    dictionary->setObject(&b, int64_t(-1));
    EXPECT_EQ(dictionary->objectForKey(int64_t(-1)), &b);
    dictionary->removeAllObjects();
}

TEST_F(ContainersTest, DictionarySetObjectReplacesAndKeepsCounts)
{
    std::vector<int> log;
    CCDictionary* dictionary = CCDictionary::create();
    auto* first = new Probe(1, &log);
    dictionary->setObject(first, "k");
    EXPECT_EQ(first->retainCount(), 2u);
    dictionary->setObject(first, "k"); // same object: nothing changes
    EXPECT_EQ(first->retainCount(), 2u);
    // The dictionary becomes the sole owner, so the replacement below deletes the first probe.
    first->release();
    auto* second = new Probe(2, &log);
    dictionary->setObject(second, "k");
    second->release();
    EXPECT_EQ(log, std::vector<int>({1}));
    EXPECT_EQ(dictionary->objectForKey("k"), second);
    EXPECT_EQ(dictionary->count(), 1u);
    dictionary->removeObjectForKey("k");
    EXPECT_EQ(log, std::vector<int>({1, 2}));
}

// The full key has 44 + 256 = 300 characters and is stored as its last 256. Lookup and removal
// shorten their key in the same way, so the full text still finds its entry. Two long keys with
// equal endings therefore share one entry, and the second insert replaces the first object.
TEST_F(ContainersTest, DictionaryLongKeysKeepTheirLast256CharactersAndAreFoundAgain)
{
    CCObject a, b;
    std::string head(44, 'h');
    std::string tail(256, 't');
    // The X marks the first character that is kept. Storing one character fewer would lose it, and
    // one more would put an h in front, so the comparison below catches either.
    tail[0] = 'X';
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(&a, head + tail);
    ASSERT_NE(dictionary->firstEntry(), nullptr);
    EXPECT_EQ(std::string(dictionary->firstEntry()->getStrKey()), tail);
    EXPECT_EQ(dictionary->objectForKey(head + tail), &a);
    EXPECT_EQ(dictionary->objectForKey(tail), &a); // the same stored key
    // A different long key with the same last 256 characters lands on the same entry.
    dictionary->setObject(&b, std::string(100, 'z') + tail);
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_EQ(dictionary->objectForKey(head + tail), &b);
    dictionary->removeObjectForKey(head + tail);
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_EQ(b.retainCount(), 1u);
    EXPECT_EQ(a.retainCount(), 1u);
}

TEST_F(ContainersTest, DictionaryIteratesInInsertionOrderAndCopiesKeepIt)
{
    CCDictionary* dictionary = CCDictionary::create();
    const char* keys[] = {"delta", "alpha", "charlie", "bravo"};
    for (const char* key : keys)
        dictionary->setObject(CCString::create(std::string("v-") + key), key);
    dictionary->removeObjectForKey("alpha");
    // A key that was removed and inserted again goes to the end and does not regain its old place,
    // which gives delta, charlie, bravo, alpha.
    dictionary->setObject(CCString::create("v-alpha"), "alpha");

    auto* copy = static_cast<CCDictionary*>(dictionary->copy());
    std::vector<std::string> order;
    for (CCDictionaryEntry* e = copy->firstEntry(); e; e = e->next()) {
        order.push_back(e->getStrKey());
        EXPECT_EQ(e->getObject()->retainCount(), 1u);
        // The copy owns a different string object with equal text: the pointers differ while
        // isSameObject() holds.
        EXPECT_NE(e->getObject(), dictionary->objectForKey(e->getStrKey()));
        EXPECT_TRUE(e->getObject()->isSameObject(dictionary->objectForKey(e->getStrKey())));
    }
    EXPECT_EQ(order, std::vector<std::string>({"delta", "charlie", "bravo", "alpha"}));
    EXPECT_EQ(copy->keyKind(), CCDictionary::kKeyString);
    copy->release();

    CCArray* allKeys = dictionary->allKeys();
    ASSERT_EQ(allKeys->count(), 4u);
    EXPECT_STREQ(static_cast<CCString*>(allKeys->objectAtIndex(0))->getCString(), "delta");
}

// stringForKey() gives an empty string for a missing key and for an object that is not a string,
// so its result can be used without a null check. The list of keys to remove holds string objects.
TEST_F(ContainersTest, DictionaryStringForKeyAndRemoveForKeys)
{
    CCDictionary* dictionary = CCDictionary::create();
    CCObject notAString;
    dictionary->setObject(CCString::create("12"), "number");
    dictionary->setObject(&notAString, "object");
    dictionary->setObject(CCString::create("x"), "other");
    EXPECT_EQ(dictionary->stringForKey("number")->intValue(), 12);
    EXPECT_STREQ(dictionary->stringForKey("object")->getCString(), "");
    EXPECT_STREQ(dictionary->stringForKey("missing")->getCString(), "");
    CCArray* keys = CCArray::createWithObjects(CCString::create("number"), CCString::create("object"), nullptr);
    dictionary->removeObjectsForKeys(keys);
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_NE(dictionary->objectForKey("other"), nullptr);
    EXPECT_EQ(notAString.retainCount(), 1u);
}

TEST_F(ContainersTest, DictionaryCreateWithDictionaryIsAnAutoreleasedCopy)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCString::create("a"), int64_t(1));
    CCDictionary* copy = CCDictionary::createWithDictionary(dictionary);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->autoreleaseCount(), 1u);
    EXPECT_EQ(copy->keyKind(), CCDictionary::kKeyInteger);
    EXPECT_NE(copy->objectForKey(int64_t(1)), nullptr);
}

// ---- CCSet

TEST_F(ContainersTest, SetAddsOnceAndRemovesOnce)
{
    CCObject member;
    CCSet* set = CCSet::create();
    set->addObject(&member);
    // Adding a member again takes no second reference, so a single removal is enough to bring the
    // count back to 1.
    set->addObject(&member);
    EXPECT_EQ(set->count(), 1u);
    EXPECT_EQ(member.retainCount(), 2u);
    set->removeObject(&member);
    EXPECT_FALSE(set->containsObject(&member));
    EXPECT_EQ(member.retainCount(), 1u);
    set->removeObject(&member); // not a member: nothing
    EXPECT_EQ(member.retainCount(), 1u);
}

// The elements of an array have rising addresses, so inserting 2, 0, 1 must iterate as 0, 1, 2.
// The copied set holds the same objects with a reference of its own: one from the test, one from
// each set, three in all.
TEST_F(ContainersTest, SetIteratesInPointerOrderAndCopiesRetain)
{
    CCObject objects[3];
    CCSet* set = CCSet::create();
    set->addObject(&objects[2]);
    set->addObject(&objects[0]);
    set->addObject(&objects[1]);
    std::vector<CCObject*> order(set->begin(), set->end());
    EXPECT_EQ(order, std::vector<CCObject*>({&objects[0], &objects[1], &objects[2]}));
    CCSet* copy = set->mutableCopySet();
    EXPECT_EQ(copy->count(), 3u);
    EXPECT_EQ(objects[1].retainCount(), 3u);
    // The caller owns the copied set and releases it, whereas the first set waits for the pool.
    copy->release();
    endFrame();
    EXPECT_EQ(objects[1].retainCount(), 1u);
}

// ---- CCString and CCInteger

struct TextCase {
    // Holds one input text and the results the three conversions must give for it.
    const char* text;
    int intValue;
    float floatValue;
    bool boolValue;
};

// Numbers are read from the start of the text, after any blanks, up to the first character that
// does not fit. So "12abc" gives 12, and "1.5e1" gives 1 as an integer but 15 as a float. The
// truth value is false for an empty text, "0" and "false" in exactly that spelling; "00", "FALSE"
// and "off" are true.
TEST_F(ContainersTest, StringNumberAndTruthRules)
{
    const TextCase cases[] = {
        {"", 0, 0.0f, false},       {"0", 0, 0.0f, false},       {"false", 0, 0.0f, false},
        {"FALSE", 0, 0.0f, true},   {"off", 0, 0.0f, true},      {"no", 0, 0.0f, true},
        {"False", 0, 0.0f, true},   {"12abc", 12, 12.0f, true},  {"abc", 0, 0.0f, true},
        {"  -7", -7, -7.0f, true},  {"1.5e1", 1, 15.0f, true},   {"00", 0, 0.0f, true},
    };
    for (const TextCase& c : cases) {
        CCString string(c.text);
        EXPECT_EQ(string.intValue(), c.intValue) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(string.floatValue(), c.floatValue) << '"' << c.text << '"';
        EXPECT_EQ(string.boolValue(), c.boolValue) << '"' << c.text << '"';
    }
}

TEST_F(ContainersTest, StringCompareCopyAndSameness)
{
    CCString hello("hello");
    EXPECT_EQ(hello.compare("hello"), 0);
    EXPECT_LT(hello.compare("world"), 0);
    EXPECT_EQ(hello.length(), 5u);
    auto* copy = static_cast<CCString*>(hello.copy());
    EXPECT_NE(copy, &hello);
    EXPECT_TRUE(hello.isSameObject(copy));
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
    CCString other("hellO");
    EXPECT_FALSE(hello.isSameObject(&other));
    CCObject plain;
    // An object that is not a string is unequal to a string, whatever the text.
    EXPECT_FALSE(hello.isSameObject(&plain));
}

// A subclass copies through the zone: it creates its own object and lets the base fill it.
class TaggedString : public CCString {
public:
    explicit TaggedString(const char* text) : CCString(text) {}
    // The base class knows nothing of this field, so a correct value in a copy shows that the
    // override ran.
    int tag = 0;
    CCObject* copyIntoZone(CCCopyZone* zone) override
    {
        // An object already in the zone was made by a further subclass and is filled in place;
        // otherwise this class creates its own.
        auto* copy = zone && zone->object ? static_cast<TaggedString*>(zone->object) : new TaggedString("");
        // Handing the copy to the base in a new zone makes the base write the text into it instead
        // of creating a plain string.
        CCCopyZone own{copy};
        CCString::copyIntoZone(&own);
        copy->tag = tag;
        return copy;
    }
};

TEST_F(ContainersTest, CopyFillsTheObjectGivenInTheZone)
{
    TaggedString original("text");
    original.tag = 3;
    // The dynamic cast checks the real type: a plain string made by the base would give null here.
    auto* copy = dynamic_cast<TaggedString*>(original.copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "text");
    EXPECT_EQ(copy->tag, 3);
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
}

// The text stops at the zero byte or at the given length, whichever comes first: four bytes with a
// zero third give "ab", and two bytes without one give "xy". Null data gives a null result, not an
// empty string.
TEST_F(ContainersTest, StringFromDataEndsAtTheFirstZeroByte)
{
    const unsigned char bytes[] = {'a', 'b', 0, 'c'};
    CCString* string = CCString::createWithData(bytes, sizeof bytes);
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->getCString(), "ab");
    EXPECT_EQ(string->autoreleaseCount(), 1u);
    const unsigned char unterminated[] = {'x', 'y'};
    EXPECT_STREQ(CCString::createWithData(unterminated, 2)->getCString(), "xy");
    EXPECT_EQ(CCString::createWithData(nullptr, 4), nullptr);
    EXPECT_STREQ(CCString::createWithFormat("%d-%s", 4, "x")->getCString(), "4-x");
}

TEST_F(ContainersTest, StringAndDictionaryFromFiles)
{
    det::test::TempDir dir;
    std::string text = dir.write("note.txt", std::string("line one\nline two"));
    CCString* string = CCString::createWithContentsOfFile(text.c_str());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->getString(), "line one\nline two");
    // A missing file gives null, which a caller can tell apart from an empty file's text.
    EXPECT_EQ(CCString::createWithContentsOfFile((dir.path() + "/missing.txt").c_str()), nullptr);

    std::string plist = dir.write("values.plist",
                                  std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                              "<key>size</key><string>{2,3}</string></dict></plist>"));
    CCDictionary* dictionary = CCDictionary::createFromFile(plist.c_str());
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->autoreleaseCount(), 1u);
    EXPECT_STREQ(dictionary->stringForKey("size")->getCString(), "{2,3}");
    CCFileUtils::purge();
}

TEST_F(ContainersTest, IntegerHoldsItsValue)
{
    CCInteger* integer = CCInteger::create(-42);
    EXPECT_EQ(integer->getValue(), -42);
    EXPECT_EQ(integer->autoreleaseCount(), 1u);
}

} // namespace
