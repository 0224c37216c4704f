// Hash dictionary of retained objects. Keys are all strings or all integers, fixed by the first
// insert; entries iterate in insertion order. A string key longer than 256 characters is kept as
// its last 256 characters, on insert and on lookup alike. Null objects are refused.
#pragma once
#include <cstdint>
#include <string>

#include <uthash.h>

#include "engine/core/CCObject.h"

namespace engine {

class CCArray;
class CCString;

struct CCDictionaryEntry {
    static constexpr size_t kMaxKeyLength = 256;

    char strKey[kMaxKeyLength + 1] = {0};
    int64_t intKey = 0;
    CCObject* object = nullptr;
    UT_hash_handle hh;

    const char* getStrKey() const { return strKey; }
    int64_t getIntKey() const { return intKey; }
    CCObject* getObject() const { return object; }
    // The next entry in insertion order, or null.
    CCDictionaryEntry* next() const { return static_cast<CCDictionaryEntry*>(hh.next); }
};

class CCDictionary : public CCObject {
public:
    enum KeyKind { kKeyNone = 0, kKeyString = 1, kKeyInteger = 2 };

    // Autoreleased and empty.
    static CCDictionary* create();
    // An autoreleased copy of the other dictionary.
    static CCDictionary* createWithDictionary(CCDictionary* other);
    // A property-list file through the file utilities; loadFromFile is not autoreleased.
    static CCDictionary* loadFromFile(const char* path);
    static CCDictionary* createFromFile(const char* path);

    CCDictionary() = default;
    ~CCDictionary() override;

    uint32_t count() const;
    KeyKind keyKind() const { return m_keyKind; }

    // Null when absent or when the dictionary uses the other kind of key.
    CCObject* objectForKey(const std::string& key) const;
    CCObject* objectForKey(int64_t key) const;
    // The CCString under the key, or a new autoreleased empty string.
    CCString* stringForKey(const std::string& key) const;
    CCString* stringForKey(int64_t key) const;

    // Inserts or replaces; the first insert fixes the key kind. A key of the other kind is refused.
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int64_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int64_t key);
    // removeObjectForKey for the text of each CCString, stopping at a null element.
    void removeObjectsForKeys(CCArray* keys);
    // Releases everything; the key kind stays.
    void removeAllObjects();

    // Autoreleased array of the keys in insertion order (CCString or CCInteger).
    CCArray* allKeys() const;

    // First entry in insertion order; walk with entry->next(). Do not insert while walking.
    CCDictionaryEntry* firstEntry() const { return m_entries; }

    // A new dictionary (reference count 1) with copies of the values in entry order.
    CCObject* copyIntoZone(CCCopyZone* zone) override;

private:
    CCDictionaryEntry* findString(const std::string& key) const;
    CCDictionaryEntry* findInteger(int64_t key) const;
    void removeEntry(CCDictionaryEntry* entry);
    void insertEntry(CCDictionaryEntry* entry);

    CCDictionaryEntry* m_entries = nullptr;
    KeyKind m_keyKind = kKeyNone;
};

} // namespace engine
