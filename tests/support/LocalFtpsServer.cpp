/*
 * Keeps an FTPS server process running on the loopback address for the object's lifetime. Tests
 * steer it through two temporary folders: one is the served root, the other carries the mode in
 * and the command log out.
 */
#include "support/LocalFtpsServer.h"

#include "support/TestFiles.h"

#include <fstream>

namespace det::test {

LocalFtpsServer::LocalFtpsServer() : m_root(std::make_unique<TempDir>()), m_control(std::make_unique<TempDir>())
{
    const std::string certs = testCertificateFolder();
    m_process = startLoopbackServer({sourceDir() + "/tests/support/ftps_server.py", "serve", m_root->path(),
                                     certs + "/server.pem", certs + "/server.key", kUser, kPassword,
                                     m_control->path()});
}

LocalFtpsServer::~LocalFtpsServer()
{
    // The server is stopped before the members, and with them its two folders, are destroyed.
    stopLoopbackServer(m_process);
}

std::string LocalFtpsServer::host() const
{
    return "127.0.0.1:" + std::to_string(m_process.port);
}

const std::string& LocalFtpsServer::root() const
{
    return m_root->path();
}

void LocalFtpsServer::put(const std::string& relative, const std::string& bytes) const
{
    m_root->write(relative, bytes);
}

void LocalFtpsServer::setMode(const std::string& mode) const
{
    m_control->write("mode", mode);
}

std::vector<std::string> LocalFtpsServer::commands() const
{
    std::vector<std::string> lines;
    // A log that does not exist yet gives an empty list.
    std::ifstream log(m_control->path() + "/commands.log");
    std::string line;
    while (std::getline(log, line))
        lines.push_back(line);
    return lines;
}

} // namespace det::test
