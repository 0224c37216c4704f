// A headless run's peak memory does not grow with its length: the frames' GL work does not pile up in
// the driver. The engine demo and the game each run 300 and 3,000 frames; the peak resident sizes
// (getrusage of the finished program) stay within 20 MB of each other: a loaded machine's driver threads
// and allocator pools add a few MB to either run. Without a bound the queue grows by 0.1 to 0.2 MB a
// frame: hundreds of MB between the two runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

struct Peak {
    int exitCode = -1;
    long kilobytes = 0;
    std::string output;
};

// Runs the program (no shell between, so the usage is the program's own) and reads its peak RSS.
Peak runHeadless(const det::test::TempDir& dir, bool demo, int frames) {
    // A small window: the queue grows per frame whatever its size, and the run stays cheap.
    std::vector<std::string> args = {DETECTIVE_EXE,  "--headless", "--fixed-step", "--window", "160x120",
                                     "--frames",     std::to_string(frames),       "--seed",   "7",
                                     "--data-dir",   dir.path() + "/data"};
    if (demo) args.push_back("--demo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir.path() + "/output.txt";
    Peak peak;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return peak;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return peak;
    peak.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    peak.kilobytes = usage.ru_maxrss;
    peak.output = det::test::readFile(out);
    return peak;
}

class HeadlessMemory : public ::testing::TestWithParam<bool> {};

TEST_P(HeadlessMemory, PeakMemoryIsTheSameForShortAndLongRuns) {
#ifdef DET_SANITIZED
    GTEST_SKIP() << "the sanitizer's quarantine of freed memory grows with the run";
#endif
    const bool demo = GetParam();
    det::test::TempDir dir;
    const Peak shortRun = runHeadless(dir, demo, 300);
    ASSERT_EQ(shortRun.exitCode, 0) << shortRun.output;
    const Peak longRun = runHeadless(dir, demo, 3000);
    ASSERT_EQ(longRun.exitCode, 0) << longRun.output;
    EXPECT_LT(longRun.kilobytes - shortRun.kilobytes, 20 * 1024)
        << "peak RSS " << shortRun.kilobytes << " KB after 300 frames, " << longRun.kilobytes << " KB after 3000";
}

INSTANTIATE_TEST_SUITE_P(Programs, HeadlessMemory, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Demo" : "Game"; });

} // namespace
