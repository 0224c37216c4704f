// A loopback FTPS server (tests/support/ftps_server.py) serving a temporary folder to one account, with TLS
// required on the control and data connections and the test CA's certificate for 127.0.0.1. Its file
// requests can be made to drop the connection or stall. The server process ends with this object.
#pragma once
#include "support/LocalHttpsServer.h"

#include <memory>
#include <string>
#include <vector>

namespace det::test {

class TempDir;

class LocalFtpsServer {
public:
    static constexpr const char* kUser = "mirror";
    static constexpr const char* kPassword = "Secret4Tests";

    LocalFtpsServer();
    ~LocalFtpsServer();
    LocalFtpsServer(const LocalFtpsServer&) = delete;
    LocalFtpsServer& operator=(const LocalFtpsServer&) = delete;

    bool running() const { return m_process.port > 0; }
    // "127.0.0.1:<port>"
    std::string host() const;
    // The served folder: files written here are listed and fetched.
    const std::string& root() const;
    // Writes a file (making folders) under the served folder.
    void put(const std::string& relative, const std::string& bytes) const;
    // "" normal, "drop" or "stall": how the next file requests are answered.
    void setMode(const std::string& mode) const;
    // The commands that reached the server, in order (the password as "***").
    std::vector<std::string> commands() const;

private:
    std::unique_ptr<TempDir> m_root;
    std::unique_ptr<TempDir> m_control;
    LoopbackProcess m_process;
};

} // namespace det::test
