/*
 * Maps text or integer keys to retained objects through a uthash table whose entries the
 * dictionary allocates and deletes. The first store fixes the key kind, and lookups with the other
 * kind find nothing. Both setObject forms find the existing entry, take it out and link a new one,
 * with insertEntry and removeEntry doing the matching retain and release. Releases can run foreign
 * destructors, so the table is brought into a consistent state before each of them.
 */
#include "engine/core/CCDictionary.h"

#include <cstring>

#include "engine/core/CCArray.h"
#include "engine/core/CCInteger.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"

namespace engine {

namespace {
// The key as it is stored: up to the first zero byte, and of a longer text only the last 256 characters.
// Lookups use the same rule, so a long key is found again by the text it was stored under.
std::string storedKey(const std::string& key)
{
    size_t length = std::strlen(key.c_str());
    // A text of 300 characters starts at 44 and keeps characters 44 to 299. Two long keys with the
    // same last 256 characters therefore name the same entry.
    size_t start = length > CCDictionaryEntry::kMaxKeyLength ? length - CCDictionaryEntry::kMaxKeyLength : 0;
    return std::string(key.c_str() + start, length - start);
}
} // namespace

CCDictionary* CCDictionary::create()
{
    auto* dictionary = new CCDictionary();
    dictionary->autorelease();
    return dictionary;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* other)
{
    if (!other)
        return nullptr;
    // The copy arrives with a reference owned by this function, which the autorelease hands to the
    // pool. Values are copied too, not shared.
    auto* copy = static_cast<CCDictionary*>(other->copy());
    copy->autorelease();
    return copy;
}

CCDictionary::~CCDictionary() { removeAllObjects(); }

uint32_t CCDictionary::count() const { return m_entries ? HASH_COUNT(m_entries) : 0; }

CCDictionaryEntry* CCDictionary::findString(const std::string& key) const
{
    if (m_keyKind != kKeyString || !m_entries)
        return nullptr;
    std::string stored = storedKey(key);
    CCDictionaryEntry* entry = nullptr;
    // uthash compares raw bytes and length. The length leaves out the closing zero and must agree
    // with the one insertEntry passes.
    HASH_FIND(hh, m_entries, stored.c_str(), static_cast<unsigned>(stored.size()), entry);
    return entry;
}

CCDictionaryEntry* CCDictionary::findInteger(int64_t key) const
{
    if (m_keyKind != kKeyInteger || !m_entries)
        return nullptr;
    CCDictionaryEntry* entry = nullptr;
    HASH_FIND(hh, m_entries, &key, sizeof(key), entry);
    return entry;
}

CCObject* CCDictionary::objectForKey(const std::string& key) const
{
    CCDictionaryEntry* entry = findString(key);
    return entry ? entry->object : nullptr;
}

CCObject* CCDictionary::objectForKey(int64_t key) const
{
    CCDictionaryEntry* entry = findInteger(key);
    return entry ? entry->object : nullptr;
}

CCString* CCDictionary::stringForKey(const std::string& key) const
{
    // A missing key and a value of another type both end in the empty string, so callers that must
    // tell them apart need objectForKey.
    if (auto* string = dynamic_cast<CCString*>(objectForKey(key)))
        return string;
    return CCString::create("");
}

CCString* CCDictionary::stringForKey(int64_t key) const
{
    if (auto* string = dynamic_cast<CCString*>(objectForKey(key)))
        return string;
    return CCString::create("");
}

void CCDictionary::insertEntry(CCDictionaryEntry* entry)
{
    // This is the table's own reference; removeEntry and removeAllObjects give it back.
    entry->object->retain();
    if (m_keyKind == kKeyString) {
        // The table stores a pointer to the key inside the entry, not a copy. The key must be
        // filled in before this call and stay unchanged while the entry is linked.
        HASH_ADD_KEYPTR(hh, m_entries, entry->strKey, static_cast<unsigned>(std::strlen(entry->strKey)), entry);
    } else {
        HASH_ADD_KEYPTR(hh, m_entries, &entry->intKey, sizeof(entry->intKey), entry);
    }
}

void CCDictionary::removeEntry(CCDictionaryEntry* entry)
{
    // The object pointer is read before the entry is deleted, and the release comes last: a
    // destructor that calls back into this dictionary no longer finds the entry.
    CCObject* object = entry->object;
    HASH_DEL(m_entries, entry);
    delete entry;
    object->release();
}

void CCDictionary::setObject(CCObject* object, const std::string& key)
{
    ENGINE_CHECK(object, "CCDictionary::setObject given null; nothing stored");
    // Removing all objects does not reset the kind, so an emptied dictionary still accepts only
    // the kind it started with.
    if (m_keyKind == kKeyNone)
        m_keyKind = kKeyString;
    ENGINE_CHECK(m_keyKind == kKeyString, "CCDictionary::setObject with a text key on a dictionary of integer keys");
    std::string stored = storedKey(key);
    // Looking up the shortened key is harmless, since storedKey leaves a text within the limit
    // unchanged.
    CCDictionaryEntry* existing = findString(stored);
    // Storing the same object again changes neither its reference count nor its place in the
    // table.
    if (existing && existing->object == object)
        return;
    CCObject* old = existing ? existing->object : nullptr;
    if (old) {
        old->retain(); // keep it alive across the swap
        removeEntry(existing);
    }
    auto* entry = new CCDictionaryEntry();
    // The extra byte is the closing zero, which insertEntry needs to measure the key. storedKey
    // has already limited the length, so strKey needs room for the maximum plus one.
    std::memcpy(entry->strKey, stored.c_str(), stored.size() + 1);
    entry->object = object;
    insertEntry(entry);
    // By now the key leads to the new object, so a destructor that looks it up does not meet the
    // old one.
    if (old)
        old->release();
}

void CCDictionary::setObject(CCObject* object, int64_t key)
{
    ENGINE_CHECK(object, "CCDictionary::setObject given null; nothing stored");
    if (m_keyKind == kKeyNone)
        m_keyKind = kKeyInteger;
    ENGINE_CHECK(m_keyKind == kKeyInteger, "CCDictionary::setObject with an integer key on a dictionary of text keys");
    CCDictionaryEntry* existing = findInteger(key);
    if (existing && existing->object == object)
        return;
    CCObject* old = existing ? existing->object : nullptr;
    if (old) {
        // removeEntry drops the table's reference; this one holds the old object until the new
        // entry is linked.
        old->retain();
        removeEntry(existing);
    }
    auto* entry = new CCDictionaryEntry();
    entry->intKey = key;
    entry->object = object;
    insertEntry(entry);
    if (old)
        old->release();
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (CCDictionaryEntry* entry = findString(key))
        removeEntry(entry);
}

void CCDictionary::removeObjectForKey(int64_t key)
{
    if (CCDictionaryEntry* entry = findInteger(key))
        removeEntry(entry);
}

void CCDictionary::removeObjectsForKeys(CCArray* keys)
{
    if (!keys)
        return;
    for (uint32_t i = 0; i < keys->count(); ++i) {
        CCObject* key = keys->objectAtIndex(i);
        if (!key)
            break;
        // Elements that are not strings are passed over, and on a dictionary of integer keys the
        // text lookup matches nothing.
        if (auto* text = dynamic_cast<CCString*>(key))
            removeObjectForKey(text->getString());
    }
}

void CCDictionary::removeAllObjects()
{
    // Detach the table first: a release below may run code that uses this dictionary again.
    CCDictionaryEntry* entries = m_entries;
    m_entries = nullptr;
    CCDictionaryEntry* entry;
    CCDictionaryEntry* next;
    // HASH_ITER fetches the next entry before the body runs, which is what allows the current one
    // to be deleted inside the loop.
    HASH_ITER(hh, entries, entry, next)
    {
        CCObject* object = entry->object;
        // This updates the local head only. Objects stored by a destructor during the loop go into
        // the new table behind m_entries and are not removed here.
        HASH_DEL(entries, entry);
        delete entry;
        object->release();
    }
}

CCArray* CCDictionary::allKeys() const
{
    // The array and the key objects in it are new, so changing them leaves the dictionary alone,
    // and entries may be removed while walking the result.
    CCArray* keys = CCArray::createWithCapacity(count());
    for (CCDictionaryEntry* entry = m_entries; entry; entry = entry->next()) {
        if (m_keyKind == kKeyString)
            keys->addObject(CCString::create(entry->strKey));
        else
            keys->addObject(CCInteger::create(static_cast<int32_t>(entry->intKey)));
    }
    return keys;
}

CCObject* CCDictionary::copyIntoZone(CCCopyZone* zone)
{
    CCDictionary* copy;
    if (zone && zone->object) {
        copy = static_cast<CCDictionary*>(zone->object);
        // A dictionary supplied through the zone is emptied first, so its former entries do not
        // mix with the copied ones.
        copy->removeAllObjects();
    } else {
        copy = new CCDictionary();
    }
    // Set up front so that a copy without entries also keeps the key kind.
    copy->m_keyKind = m_keyKind;
    for (CCDictionaryEntry* entry = m_entries; entry; entry = entry->next()) {
        CCObject* value = entry->object->copy();
        if (!value) {
            CCLog("Engine: dictionary copy: the value under a key cannot be copied; left out");
            continue;
        }
        if (m_keyKind == kKeyString)
            copy->setObject(value, std::string(entry->strKey));
        else
            copy->setObject(value, entry->intKey);
        // setObject took its own reference, so the one from copy() is dropped and the new
        // dictionary is the value's remaining holder from this function.
        value->release();
    }
    return copy;
}

CCDictionary* CCDictionary::loadFromFile(const char* path)
{
    if (!path)
        return nullptr;
    // The result is not autoreleased here: the caller owns it and must release it, or use
    // createFromFile, which leaves that to the pool.
    return CCFileUtils::instance()->dictionaryFromPlist(path);
}

CCDictionary* CCDictionary::createFromFile(const char* path)
{
    CCDictionary* dictionary = loadFromFile(path);
    // A null result from the load is passed on unchanged.
    if (dictionary)
        dictionary->autorelease();
    return dictionary;
}

} // namespace engine
