// The ad-mediation and remote-configuration service of this host. A session starts with an application key;
// it counts as connected when the setting "remote_config.connected" is "1". The game configuration is read
// from the file named by "remote_config.file" (a JSON object of texts, e.g. content/host/remote_config.json)
// "remote_config.delay_frames" passes of the main loop after the session started (0 by default); until then
// it is empty. Main thread only.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace host::adtrove {

// What the service tells the one who started the session.
class SessionDelegate {
public:
    virtual ~SessionDelegate() = default;
    virtual void sessionStarted() {}
    virtual void sessionLoginFailed(long code) { (void)code; }
    virtual void gameConfigurationReceived() {}
};

using Configuration = std::map<std::string, std::string>;

// Reads a configuration: a JSON object whose text values are kept (other values are skipped). False, with
// nothing kept, for text that is no object or longer than kMaxConfigurationBytes.
constexpr size_t kMaxConfigurationBytes = 64 * 1024;
bool parseConfiguration(const std::string& text, Configuration& out);

class RemoteConfigService {
public:
    static RemoteConfigService& shared();

    // Starts the session once (later calls are ignored); an empty key fails the login.
    void startSession(const std::string& appKey, SessionDelegate* delegate);
    bool isSessionStarted() const { return m_started; }
    bool isConnected() const;
    const Configuration& gameConfiguration() const { return m_configuration; }
    static std::string libraryVersion() { return "1.0-local"; }
    void registerCurrencyBalance(int currency, int balance) { m_balances[currency] = balance; }
    void registerLevel(int level) { m_level = level; }
    int registeredLevel() const { return m_level; }
    int registeredBalance(int currency) const;
    // A delegate that goes away must say so.
    void forgetDelegate(SessionDelegate* delegate);

    // Tests: no session, no configuration, no delegate.
    void resetForTests();

private:
    RemoteConfigService() = default;
    void loadConfiguration(unsigned generation);

    bool m_started = false;
    unsigned m_generation = 0;
    SessionDelegate* m_delegate = nullptr;
    Configuration m_configuration;
    std::map<int, int> m_balances;
    int m_level = 0;
};

} // namespace host::adtrove
