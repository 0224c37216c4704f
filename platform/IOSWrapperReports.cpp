// Analytics, crash log and Game Center reports of the platform bridge. This host has none of these services:
// records and crash lines are appended to files of the data folder, scores are remembered.
#include <deque>
#include <fstream>

#include "game/foundation/GameTrace.h"
#include "engine/render/CCFileUtils.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

namespace {

IOSWrapper::AnalyticsObserver analyticsObserver = nullptr;
bool sessionBegun = false;
std::deque<SentAnalyticsRecord> waitingRecords;
// Records kept in memory until the session begins; the oldest go first when a session never comes.
constexpr size_t kMaxWaitingRecords = 512;
bool droppedWaitingRecords = false;

std::string jsonString(const std::string& value)
{
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void appendLine(const char* fileName, const std::string& line)
{
    std::ofstream file(engine::CCFileUtils::instance()->documentsPath() + fileName, std::ios::app | std::ios::binary);
    if (file)
        file << line << '\n';
}

void send(const SentAnalyticsRecord& record)
{
    std::string json = "{\"name\":" + jsonString(record.name) + ",\"type\":" + std::to_string(record.type) +
                       ",\"parameters\":{";
    std::string trace = "analytics " + record.name;
    bool first = true;
    for (const auto& [key, value] : record.parameters) {
        json += (first ? "" : ",") + jsonString(key) + ":" + jsonString(value);
        trace += (first ? " " : ", ") + key + "=" + value;
        first = false;
    }
    appendLine("analytics.jsonl", json + "}}");
    writeGameTrace(trace);
    if (analyticsObserver)
        analyticsObserver(record);
}

} // namespace

void IOSWrapper::logAnalyticsEvent(AnalyticsEvent* record)
{
    if (!record)
        return;
    const int type = record->getType();
    if (type < 0 || type > kAnalyticsLastType) {
        delete record;
        return;
    }
    SentAnalyticsRecord sent{record->getName(), type, record->parameters()};
    delete record;
    if (sessionBegun) {
        send(sent);
        return;
    }
    if (waitingRecords.size() >= kMaxWaitingRecords) {
        waitingRecords.pop_front();
        if (!droppedWaitingRecords)
            writeGameTrace("analytics: no session yet; the oldest waiting records are dropped");
        droppedWaitingRecords = true;
    }
    waitingRecords.push_back(std::move(sent));
}

void IOSWrapper::beginAnalyticsSession()
{
    if (sessionBegun)
        return;
    sessionBegun = true;
    // The session line names no key: the recorder never writes a secret.
    appendLine("analytics.jsonl", "{\"session\":\"begin\"}");
    writeGameTrace("analytics session begins");
    while (!waitingRecords.empty()) {
        SentAnalyticsRecord record = std::move(waitingRecords.front());
        waitingRecords.pop_front();
        send(record);
    }
}

bool IOSWrapper::isAnalyticsSessionBegun()
{
    return sessionBegun;
}

void IOSWrapper::resetAnalyticsSession()
{
    sessionBegun = false;
    droppedWaitingRecords = false;
    waitingRecords.clear();
}

void IOSWrapper::CrashlyticsLog(const std::string& line)
{
    // The crash reporter's own line format, with the place it has always named.
    appendLine("crashlog.txt", "static void IOSWrapper::CrashlyticsLog(const char *) line 1541 $ CLS_LOG: " + line);
}

void IOSWrapper::setAnalyticsObserver(AnalyticsObserver observer)
{
    analyticsObserver = observer;
}
