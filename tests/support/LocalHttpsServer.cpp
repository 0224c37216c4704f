/*
 * Runs Python server scripts as child processes and exchanges data with them through pipes and
 * files. startLoopbackServer forks the interpreter, keeps the write end of its standard input and
 * learns the port from its standard output; stopLoopbackServer takes the same record and ends the
 * child. LocalHttpsServer ties one such process to a temporary folder, where script() leaves
 * script.json and requests() reads requests.log. The certificates are made once and shared by the
 * servers of the test program.
 */
#include "support/LocalHttpsServer.h"

#include "support/TestFiles.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace det::test {

namespace {

std::string serverScript()
{
    return sourceDir() + "/tests/support/https_server.py";
}

} // namespace

const std::string& testCertificateFolder()
{
    static TempDir folder; // kept for the whole test program
    // The initializer runs on the first call only. A failed command is reported on stderr, and the
    // path is returned all the same.
    static const std::string path = [] {
        const std::string command =
            "/usr/bin/python3 '" + serverScript() + "' certs '" + folder.path() + "/certs'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "LocalHttpsServer: making the test certificates failed\n");
        return folder.path() + "/certs";
    }();
    return path;
}

LoopbackProcess startLoopbackServer(const std::vector<std::string>& arguments)
{
    LoopbackProcess process;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0)
        return process;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return process;
    }
    // execv wants mutable, null-terminated pointers. They point into program and copies, so
    // neither string storage may change before the fork.
    std::vector<char*> argv;
    std::string program = "python3";
    argv.push_back(&program[0]);
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // The child must not keep its own copy of toChild[1], or its standard input would never
        // reach end of file when the parent closes that end.
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        execv("/usr/bin/python3", argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stream buffers inherited
        // from the parent.
        _exit(127);
    }
    close(toChild[0]);
    // With the parent's copy of the write end closed, a child that dies early shows up as end of
    // file in the loop below.
    close(fromChild[1]);
    process.pid = pid;
    process.stdinFd = toChild[1];
    // The port line, waited for at most 10 s.
    std::string line;
    pollfd ready{fromChild[0], POLLIN, 0};
    // The line may arrive in pieces, so reads are joined until a newline; a timeout, error or end
    // of file leaves the loop with what came so far.
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(fromChild[0]);
    // "PORT 8443\n" gives 8443, as atoi starts after the five-character prefix and stops at the
    // newline. Otherwise port stays 0, but pid and stdinFd are set and still need
    // stopLoopbackServer.
    if (line.compare(0, 5, "PORT ") == 0)
        process.port = std::atoi(line.c_str() + 5);
    return process;
}

void stopLoopbackServer(LoopbackProcess& process)
{
    if (process.stdinFd >= 0)
        close(process.stdinFd);
    if (process.pid > 0) {
        kill(process.pid, SIGTERM);
        int status = 0;
        waitpid(process.pid, &status, 0);
    }
    // The defaults (-1, -1, 0) make a second stop do nothing and keep a reused descriptor or pid
    // from being touched.
    process = LoopbackProcess();
}

LocalHttpsServer::LocalHttpsServer(const std::string& certificate) : m_folder(std::make_unique<TempDir>())
{
    const std::string certs = testCertificateFolder();
    m_process = startLoopbackServer({serverScript(), "serve", m_folder->path(), certs + "/" + certificate + ".pem",
                                     certs + "/" + certificate + ".key"});
}

LocalHttpsServer::~LocalHttpsServer()
{
    stopLoopbackServer(m_process);
}

std::string LocalHttpsServer::host() const
{
    return "127.0.0.1:" + std::to_string(m_process.port);
}

void LocalHttpsServer::script(int status, const std::string& body, double delaySeconds, int repeat,
                              const std::map<std::string, std::string>& headers)
{
    nlohmann::json script = {{"status", status}, {"body", body}, {"delay", delaySeconds}, {"repeat", repeat},
                             {"headers", headers}};
    m_folder->write("script.json", script.dump());
}

std::vector<RecordedRequest> LocalHttpsServer::requests() const
{
    std::vector<RecordedRequest> out;
    std::ifstream log(m_folder->path() + "/requests.log");
    std::string line;
    while (std::getline(log, line)) {
        // With exceptions turned off, a line that is not valid JSON yields a discarded value,
        // which the object check skips.
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object())
            continue;
        RecordedRequest request;
        request.path = entry.value("path", "");
        if (entry.contains("headers") && entry["headers"].is_object())
            for (const auto& header : entry["headers"].items())
                if (header.value().is_string())
                    request.headers[header.key()] = header.value().get<std::string>();
        out.push_back(std::move(request));
    }
    return out;
}

} // namespace det::test
