// Shared pieces of the terms module's tests: a documents folder of its own, settings, locale and log capture,
// a delegate that records what it hears, and a bounded wait for network answers.
#pragma once
#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"
#include "host/dispatch/MainQueue.h"
#include "host/net/HttpsClient.h"
#include "host/settings/PlatformSettings.h"
#include "platform/terms/TermsHTTPDelegate.h"
#include "platform/terms/TermsRecords.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace terms_test {

// Every test gets its own documents folder, settings and log.
class TermsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::CCFileUtils::setDocumentsRoot(m_documents.path());
        host::settings::PlatformSettings::install(m_settings);
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            m_savedLocale[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setLocale("C");
    }
    void TearDown() override
    {
        // Writes still queued would land in the folder being removed.
        terms::DataStore::waitForAllWrites();
        host::dispatch::discardMain();
        engine::setLogSink({});
        host::settings::PlatformSettings::install(nullptr);
        engine::CCFileUtils::setDocumentsRoot("");
        for (const auto& saved : m_savedLocale) {
            if (saved.second)
                setenv(saved.first.c_str(), saved.second->c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
    }

    // LANG alone decides the locale.
    static void setLocale(const std::string& lang)
    {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", lang.c_str(), 1);
    }

    void setting(const std::string& key, const std::string& value) { m_settings->set(key, value); }

    bool logContains(const std::string& text) const
    {
        for (const std::string& line : m_log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string logText() const
    {
        std::string all;
        for (const std::string& line : m_log)
            all += line + "\n";
        return all;
    }

    // Polls the network and the main queue until the condition holds or 10 s have passed.
    static bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            host::net::HttpsClient::pollWaiting(20);
            host::dispatch::drainMain();
        }
        return done();
    }

    std::string documentsPath() const { return m_documents.path() + "/"; }

    det::test::TempDir m_documents;
    std::shared_ptr<host::settings::MemorySettings> m_settings = std::make_shared<host::settings::MemorySettings>();
    std::vector<std::string> m_log;
    std::map<std::string, std::optional<std::string>> m_savedLocale;
};

class RecordingDelegate : public terms::TermsHTTPDelegate {
public:
    void termsUpdatedWithData(const terms::TermsServerData& data) override { updates.push_back(data); }
    void termsDownloadFailed() override { ++failures; }
    bool heard() const { return !updates.empty() || failures > 0; }

    std::vector<terms::TermsServerData> updates;
    int failures = 0;
};

} // namespace terms_test
