// The FTPS mirror against a loopback server: the order it walks the tree, what it writes where, and how a run
// ends when the server or the local folder misbehaves.
#include "host/dispatch/MainQueue.h"
#include "host/net/FtpsClient.h"
#include "platform/DownloadManager.h"
#include "support/LocalFtpsServer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using det::test::LocalFtpsServer;
using det::test::fileExists;
using det::test::readFile;

namespace {

// Each test has its own server, local folder and manager. Members are destroyed in reverse order,
// so the manager goes first, while the server and the folder still exist.
class DownloadManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a listening server the runs would fail for the wrong reason, so the test body is
        // skipped.
        ASSERT_TRUE(server.running());
        host::net::FtpsServer settings;
        settings.host = server.host();
        settings.user = LocalFtpsServer::kUser;
        settings.password = LocalFtpsServer::kPassword;
        settings.caFile = det::test::testCertificateFolder() + "/ca.pem";
        settings.connectTimeoutMs = 3000;
        // Shorter than the 15 s limit in run, so a stuck transfer can end as a failure of the
        // manager before the loop gives up.
        settings.totalTimeoutMs = 6000;
        manager.setServer(settings);
        manager.setDocumentsFolder(documents());
    }
    std::string documents() const { return local.path() + "/Documents"; }
    // Polls until the run ends (at most 15 s).
    void run(bool withFolders)
    {
        // StartConnection only begins the work; the transfers advance inside pollWaiting. If the
        // deadline passes, run returns without an error, which is why the tests check IsDone or
        // IsFailed afterwards.
        manager.StartConnection(withFolders);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!manager.IsDone() && !manager.IsFailed() && std::chrono::steady_clock::now() < deadline)
            host::net::FtpsClient::pollWaiting(20);
    }
    // Reads the server's command log and drops the five characters of "RETR ", so "RETR top.txt"
    // gives "top.txt". The log is not cleared between runs of one test.
    std::vector<std::string> fetched() const
    {
        std::vector<std::string> files;
        for (const std::string& command : server.commands())
            if (command.compare(0, 5, "RETR ") == 0)
                files.push_back(command.substr(5));
        return files;
    }

    LocalFtpsServer server;
    det::test::TempDir local;
    DownloadManager manager;
};

} // namespace

TEST_F(DownloadManagerTest, TwoLevelTreeIsMirroredBreadthFirst)
{
    server.put("top.txt", "top");
    server.put("b/inner.txt", "inner");
    // The explicit length keeps the leading null byte; built from the literal alone, the string
    // would be empty. It checks that content is copied as bytes.
    server.put("a/deeper/leaf.bin", std::string("\0leaf", 5));
    server.put("a/mid.txt", "mid");
    run(true);
    ASSERT_TRUE(manager.IsDone());
    EXPECT_FALSE(manager.IsFailed());
    EXPECT_EQ(readFile(documents() + "/top.txt"), "top");
    EXPECT_EQ(readFile(documents() + "/a/mid.txt"), "mid");
    EXPECT_EQ(readFile(documents() + "/b/inner.txt"), "inner");
    EXPECT_EQ(readFile(documents() + "/a/deeper/leaf.bin"), std::string("\0leaf", 5));
    // Listed folder by folder in discovery order, then fetched one after another.
    const std::vector<std::string> files = fetched();
    // Only the ends of the order are fixed: the top file first and the file two levels down last.
    // The files in a and b may come either way round. The names are bare, without their folder.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "top.txt");
    EXPECT_EQ(files.back(), "leaf.bin");
    struct stat info {};
    ASSERT_EQ(stat((documents() + "/top.txt").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: owner read and write, others
    // read only.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_FLOAT_EQ(manager.GetProgress(), 1.0f);
}

// A run without folders ignores sub altogether: its file is not fetched and no local folder is
// created.
TEST_F(DownloadManagerTest, WithoutFoldersOnlyTopFilesAreFetchedAndNoFolderIsMade)
{
    server.put("top.txt", "top");
    server.put("sub/inner.txt", "inner");
    run(false);
    ASSERT_TRUE(manager.IsDone());
    EXPECT_EQ(fetched(), std::vector<std::string>{"top.txt"});
    EXPECT_FALSE(fileExists(documents() + "/sub"));
}

TEST_F(DownloadManagerTest, AnExistingFileIsOverwrittenAndAnEmptyFolderEndsAtOnce)
{
    // The old text is longer than the new one, so a write that did not truncate would leave its
    // tail behind.
    local.write("Documents/top.txt", "old and longer");
    server.put("top.txt", "new");
    run(true);
    ASSERT_TRUE(manager.IsDone());
    EXPECT_EQ(readFile(documents() + "/top.txt"), "new");

    // Emptying the server makes the second run find nothing to fetch, which still counts as done,
    // not failed.
    std::filesystem::remove(server.root() + "/top.txt");
    run(true);
    EXPECT_TRUE(manager.IsDone());
    EXPECT_EQ(fetched().size(), 1u); // the first run's only
}

// Three failures in turn on one manager, so each run also has to start afresh after the one before
// it.
TEST_F(DownloadManagerTest, LostOrStalledConnectionsAndMissingAccountsFail)
{
    server.put("top.txt", "top");
    server.setMode("drop");
    run(true);
    EXPECT_TRUE(manager.IsFailed());
    EXPECT_FALSE(manager.IsDone());
    EXPECT_FALSE(fileExists(documents() + "/top.txt"));

    host::net::FtpsServer stalled;
    stalled.host = server.host();
    stalled.user = LocalFtpsServer::kUser;
    stalled.password = LocalFtpsServer::kPassword;
    stalled.caFile = det::test::testCertificateFolder() + "/ca.pem";
    // A short limit lets the stalled transfer time out in about 1.5 s.
    stalled.totalTimeoutMs = 1500;
    manager.setServer(stalled);
    server.setMode("stall");
    run(true);
    EXPECT_TRUE(manager.IsFailed());

    stalled.password.clear();
    manager.setServer(stalled);
    // Called directly and not through run: nothing is polled, so the failure has to be set before
    // the call returns.
    manager.StartConnection(true);
    EXPECT_TRUE(manager.IsFailed()); // at once, without a request
    EXPECT_EQ(host::net::FtpsClient::pendingCount(), 0u);
}

// Documents/a is a link to a folder outside, so mirroring a/mid.txt would put the file there. The
// whole run must fail, not just skip that file.
TEST_F(DownloadManagerTest, NothingIsWrittenThroughALinkInTheDocumentsFolder)
{
    det::test::TempDir elsewhere;
    std::filesystem::create_directories(documents());
    std::filesystem::create_directory_symlink(elsewhere.path(), documents() + "/a");
    server.put("a/mid.txt", "mid");
    run(true);
    EXPECT_TRUE(manager.IsFailed());
    EXPECT_FALSE(fileExists(elsewhere.path() + "/mid.txt"));
}
