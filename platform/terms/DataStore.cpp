/*
 * Keeps a dictionary of values in memory and saves it to one archive file through a background
 * writer. A store reads its file once, in the constructor; later changes touch memory alone until
 * writeToFileAndWait archives the dictionary and queues the bytes. Writers live in a process-wide
 * map keyed by path, so stores of the same file share one writer and one order of writes. A ticket
 * links a queued snapshot to the wait for its result.
 */
#include "platform/terms/DataStore.h"

#include "engine/render/CCFileUtils.h"
#include "host/files/DataFiles.h"
#include "platform/terms/TermsLog.h"

#include <condition_variable>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace terms {

namespace {

constexpr const char* kCountryCodeKey = "shared_countryCode";
constexpr const char* kFirstActivationKey = "firstActivationTimestamp";

// One writer per store file: writes run in the order they were queued on one thread, and a write waiting
// behind another is replaced by a newer snapshot (only the last state matters).
class FileWriter {
public:
    explicit FileWriter(std::string path) : m_path(std::move(path)) {}
    ~FileWriter()
    {
        // m_running turns false only once nothing is pending, so snapshots still queued when the
        // writer is destroyed are handed to replaceFile before the thread is joined.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_running; });
        lock.unlock();
        if (m_thread.joinable())
            m_thread.join();
    }

    uint64_t submit(std::string bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = std::move(bytes);
        const uint64_t ticket = ++m_queued;
        if (!m_running) {
            // The last thread has left its loop; it needs the lock no more.
            if (m_thread.joinable())
                m_thread.join();
            // Set here, under the lock, rather than by the new thread: a second submit that
            // arrives before the thread gets going then sees a running writer and only replaces
            // m_pending.
            m_running = true;
            m_thread = std::thread(&FileWriter::run, this);
        }
        return ticket;
    }

    // Waits until the write of that ticket (or a later one) is done; its result.
    bool wait(uint64_t ticket)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done >= ticket; });
        return m_lastOk;
    }

    void waitAll()
    {
        // With nothing queued so far the ticket is 0, which m_done already meets, so the wait
        // returns at once.
        uint64_t ticket;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ticket = m_queued;
        }
        wait(ticket);
    }

private:
    void run()
    {
        for (;;) {
            std::string bytes;
            uint64_t ticket;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The empty check and the clearing of m_running share one lock, so a submit either
                // leaves its bytes for this loop or finds m_running false and starts a new thread;
                // no snapshot falls in between.
                if (!m_pending) {
                    m_running = false;
                    m_changed.notify_all();
                    return;
                }
                bytes = std::move(*m_pending);
                m_pending.reset();
                // The pending bytes are the newest snapshot, so they settle every ticket up to
                // m_queued. If 2 and 3 are queued while 1 is being written, 3 replaces 2, the next
                // pass sets m_done to 3 and both waits end.
                ticket = m_queued;
            }
            // The lock is not held during the disk write, so callers can queue a newer snapshot
            // meanwhile.
            const bool ok = host::files::replaceFile(m_path, bytes, "[TermsSDK] DataStore");
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = ticket;
            m_lastOk = ok;
            m_changed.notify_all();
        }
    }

    const std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::string> m_pending;
    std::thread m_thread;
    bool m_running = false;
    bool m_lastOk = true;
    uint64_t m_queued = 0;
    uint64_t m_done = 0;
};

// Guards the map alone; each writer has its own mutex. It is released before a wait on a writer,
// so a slow write does not keep other stores from finding theirs.
std::mutex g_writersMutex;

std::map<std::string, std::unique_ptr<FileWriter>>& writers()
{
    static std::map<std::string, std::unique_ptr<FileWriter>> all;
    return all;
}

FileWriter& writerFor(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_writersMutex);
    // A new path gets a null entry here, filled below. Entries are not erased while the program
    // runs, so the returned reference outlives the lock.
    std::unique_ptr<FileWriter>& writer = writers()[path];
    if (!writer)
        writer = std::make_unique<FileWriter>(path);
    return *writer;
}

// Waits for the queued writes of a file, if it has a writer yet.
void waitForWritesOf(const std::string& path)
{
    FileWriter* writer = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_writersMutex);
        const auto it = writers().find(path);
        if (it != writers().end())
            writer = it->second.get();
    }
    if (writer)
        writer->waitAll();
}

} // namespace

std::string DataStore::documentsFolder()
{
    return engine::CCFileUtils::instance()->documentsPath();
}

DataStore::DataStore(const std::optional<std::string>& storeID)
{
    if (storeID) {
        termsAssert(storeID->size() >= 2, "Need to have a valid identifier to use this");
        m_saveFilePath = documentsFolder() + *storeID;
    }
    if (!m_saveFilePath)
        return;
    // Another store of the same file may still have a write queued: read what it wrote, not the file before it.
    waitForWritesOf(*m_saveFilePath);
    std::ifstream in(*m_saveFilePath, std::ios::binary);
    if (!in)
        return; // no file yet: a first run
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string reason;
    std::optional<ArchiveDictionary> read = readKeyedArchive(bytes.str(), &reason);
    if (read)
        m_dictionary = std::move(*read);
    else
        termsLog(kSdkTag, "Exception while reading store '%s': %s", m_saveFilePath->c_str(), reason.c_str());
}

bool DataStore::writeToFileAndWait(bool wait)
{
    if (!m_saveFilePath)
        return true;
    FileWriter& writer = writerFor(*m_saveFilePath);
    const uint64_t ticket = writer.submit(writeKeyedArchive(m_dictionary));
    return wait ? writer.wait(ticket) : true;
}

void DataStore::waitForWrites() const
{
    if (m_saveFilePath)
        writerFor(*m_saveFilePath).waitAll();
}

void DataStore::waitForAllWrites()
{
    std::vector<FileWriter*> all;
    {
        std::lock_guard<std::mutex> lock(g_writersMutex);
        for (auto& entry : writers())
            all.push_back(entry.second.get());
    }
    for (FileWriter* writer : all)
        writer->waitAll();
}

void DataStore::clearData()
{
    m_dictionary.clear();
    writeToFileAndWait(false);
}

std::optional<std::string> DataStore::text(const std::string& key) const
{
    const auto it = m_dictionary.find(key);
    if (it == m_dictionary.end() || it->second.kind != ArchiveValue::Kind::Text)
        return std::nullopt;
    return it->second.text;
}

void DataStore::set(const std::string& key, ArchiveValue value)
{
    // A null value means removal: setCountryCode without a code erases the key instead of storing
    // an empty entry.
    if (value.isNull())
        m_dictionary.erase(key);
    else
        m_dictionary[key] = std::move(value);
}

std::optional<std::string> DataStore::countryCode() const
{
    return text(kCountryCodeKey);
}

void DataStore::setCountryCode(const std::optional<std::string>& code)
{
    set(kCountryCodeKey, code ? ArchiveValue::ofText(*code) : ArchiveValue::none());
}

const ArchiveValue* DataStore::firstActivationTimestamp() const
{
    // The pointer leads into m_dictionary and dangles once the key is erased, as by clearData or
    // by setting a null value. The kind of the value is not checked here.
    const auto it = m_dictionary.find(kFirstActivationKey);
    return it == m_dictionary.end() ? nullptr : &it->second;
}

void DataStore::setFirstActivationTimestamp(const ArchiveValue& value)
{
    set(kFirstActivationKey, value);
}

} // namespace terms
