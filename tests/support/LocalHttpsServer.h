// A scripted HTTPS server on 127.0.0.1 (tests/support/https_server.py) for network tests: certificates made
// by openssl at test time, a free port, answers scripted by status, body and delay, and a record of every
// request that reached it. The server process ends with this object (or by itself after two minutes).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace det::test {

class TempDir;

// Certificates of one test program, made on first use: "ca.pem" (the test CA), "server" (from the CA, for
// 127.0.0.1), "othername" (from the CA, for another name) and "rogue" (for 127.0.0.1 from another CA).
const std::string& testCertificateFolder();

// A loopback server script run by /usr/bin/python3 that prints "PORT <n>" once it listens and stops when its
// standard input closes.
struct LoopbackProcess {
    int pid = -1;
    int stdinFd = -1;
    int port = 0;
};
// Starts the script with the arguments and waits (at most 10 s) for its port; port 0 when it failed.
LoopbackProcess startLoopbackServer(const std::vector<std::string>& arguments);
void stopLoopbackServer(LoopbackProcess& process);

struct RecordedRequest {
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
};

class LocalHttpsServer {
public:
    // Serves with the named certificate of testCertificateFolder().
    explicit LocalHttpsServer(const std::string& certificate = "server");
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    bool running() const { return m_process.port > 0; }
    int port() const { return m_process.port; }
    // "127.0.0.1:<port>"
    std::string host() const;
    // The next answers: status, body (repeated `repeat` times), a delay before answering, extra headers.
    void script(int status, const std::string& body, double delaySeconds = 0, int repeat = 1,
                const std::map<std::string, std::string>& headers = {});
    std::vector<RecordedRequest> requests() const;

private:
    std::unique_ptr<TempDir> m_folder;
    LoopbackProcess m_process;
};

} // namespace det::test
