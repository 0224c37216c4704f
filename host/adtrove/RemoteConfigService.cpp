/*
 * Runs one session at a time and reports to a single delegate through tasks on the main queue.
 * startSession posts the login result, then schedules loadConfiguration, which reads a JSON file
 * and publishes its texts. Each task carries the generation it was posted under and does nothing
 * once a reset or a newer start has moved the counter on.
 */
#include "host/adtrove/RemoteConfigService.h"

#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace host::adtrove {

namespace {

std::string setting(const char* key)
{
    return settings::PlatformSettings::current().value(key);
}


} // namespace

bool parseConfiguration(const std::string& text, Configuration& out)
{
    out.clear();
    if (text.size() > kMaxConfigurationBytes)
        return false;
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so fails the next check.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object())
        return false;
    for (const auto& item : document.items())
        if (item.value().is_string())
            out[item.key()] = item.value().get<std::string>();
    return true;
}

RemoteConfigService& RemoteConfigService::shared()
{
    static RemoteConfigService service;
    return service;
}

void RemoteConfigService::resetForTests()
{
    m_started = false;
    ++m_generation;
    m_delegate = nullptr;
    m_configuration.clear();
    m_balances.clear();
    m_level = 0;
}

int RemoteConfigService::registeredBalance(int currency) const
{
    auto it = m_balances.find(currency);
    return it == m_balances.end() ? 0 : it->second;
}

bool RemoteConfigService::isConnected() const
{
    return m_started && setting("remote_config.connected") == "1";
}

void RemoteConfigService::forgetDelegate(SessionDelegate* delegate)
{
    if (m_delegate == delegate)
        m_delegate = nullptr;
}

void RemoteConfigService::startSession(const std::string& appKey, SessionDelegate* delegate)
{
    if (m_started)
        return;
    m_delegate = delegate;
    const unsigned generation = ++m_generation;
    // A failed login leaves m_started false, so a later call with a key can still start the
    // session.
    if (appKey.empty()) {
        dispatch::postToMain([this, generation] {
            if (generation == m_generation && m_delegate)
                m_delegate->sessionLoginFailed(-1);
        });
        return;
    }
    m_started = true;
    dispatch::postToMain([this, generation] {
        if (generation == m_generation && m_delegate)
            m_delegate->sessionStarted();
    });
    // atoi gives 0 for text without a leading number, so an empty setting adds no passes.
    const int passes = std::atoi(setting("remote_config.delay_frames").c_str());
    dispatch::postToMainAfterPasses(passes, [this, generation] { loadConfiguration(generation); });
}

void RemoteConfigService::loadConfiguration(unsigned generation)
{
    if (generation != m_generation || !isConnected())
        return;
    const std::string path = setting("remote_config.file");
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    // One byte over the limit, so a file of 65537 bytes or more fills the buffer and
    // parseConfiguration rejects it by size instead of parsing a truncated text. A shorter file
    // ends the read early, and gcount gives its length.
    std::string text(kMaxConfigurationBytes + 1, '\0');
    if (in)
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(in ? text.size() : static_cast<size_t>(in.gcount()));
    Configuration configuration;
    if (!parseConfiguration(text, configuration)) {
        std::fprintf(stderr, "remote_config: the configuration is unreadable; none is used\n");
        return;
    }
    m_configuration = std::move(configuration);
    if (m_delegate)
        m_delegate->gameConfigurationReceived();
}

} // namespace host::adtrove
