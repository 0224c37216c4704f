// A terms store: one keyed-archive file in the documents folder, named by the store ID, whose root is a
// dictionary of text keys. Changes stay in memory until a write; a write takes a snapshot of the dictionary
// on the calling thread and hands it to the store file's single writer, which replaces the file through a
// temporary file (flushed, then renamed), so a crash leaves the old file or the new one whole.
#pragma once
#include "platform/terms/KeyedArchive.h"

#include <optional>
#include <string>

namespace terms {

class DataStore {
public:
    // With an ID (at least 2 characters, else the program stops): the file of that name in the documents
    // folder, read now; a missing file gives an empty store, an unreadable one an empty store and a log line.
    // Without an ID the store has no file and writes do nothing.
    explicit DataStore(const std::optional<std::string>& storeID);

    // true: writes now and gives the result; false: queues the write and gives true.
    bool writeToFileAndWait(bool wait);
    // Removes every key and queues a write.
    void clearData();

    std::optional<std::string> countryCode() const;
    void setCountryCode(const std::optional<std::string>& code);
    const ArchiveValue* firstActivationTimestamp() const;
    void setFirstActivationTimestamp(const ArchiveValue& value);

    ArchiveDictionary& dictionary() { return m_dictionary; }
    const ArchiveDictionary& dictionary() const { return m_dictionary; }
    const std::optional<std::string>& saveFilePath() const { return m_saveFilePath; }

    // The text under a key, none when absent or not a text.
    std::optional<std::string> text(const std::string& key) const;
    void set(const std::string& key, ArchiveValue value);

    // Waits until every queued write of this store's file is done.
    void waitForWrites() const;
    // Waits until the queued writes of every store are done (shutdown, tests).
    static void waitForAllWrites();

    // The documents folder with a trailing "/".
    static std::string documentsFolder();

private:
    ArchiveDictionary m_dictionary;
    std::optional<std::string> m_saveFilePath;
};

} // namespace terms
