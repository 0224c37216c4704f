// The FTPS client: the MLSD parser and addresses, and listings and files from a loopback FTPS server.
#include "host/net/FtpsClient.h"
#include "support/LocalFtpsServer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace host::net;
using det::test::LocalFtpsServer;

namespace {

// Client settings that match the local server's account and certificate authority. The 8 s total
// limit is shorter than the 10 s that waitFor allows, so a stalled transfer should end with the
// client's own failure answer rather than with no answer.
FtpsServer serverFor(const LocalFtpsServer& local)
{
    FtpsServer server;
    server.host = local.host();
    server.user = LocalFtpsServer::kUser;
    server.password = LocalFtpsServer::kPassword;
    server.caFile = det::test::testCertificateFolder() + "/ca.pem";
    server.connectTimeoutMs = 3000;
    server.totalTimeoutMs = 8000;
    return server;
}

// Drives the client until the callback has filled the answer. The answer is taken by reference
// because the callback writes to the caller's variable while this loop polls. An empty result
// means that the request ended without calling back or that 10 s went by, which is why the tests
// check for an answer before looking at ok.
std::optional<FtpsResult> waitFor(FtpsRequestId id, std::optional<FtpsResult>& answer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && FtpsClient::isPending(id) && std::chrono::steady_clock::now() < deadline)
        FtpsClient::pollWaiting(20);
    return answer;
}

std::optional<FtpsResult> listFolder(const FtpsServer& server, const std::string& path)
{
    std::optional<FtpsResult> answer;
    const FtpsRequestId id = FtpsClient::list(server, path, [&](const FtpsResult& result) { answer = result; });
    return waitFor(id, answer);
}

std::optional<FtpsResult> fetchFile(const FtpsServer& server, const std::string& path)
{
    std::optional<FtpsResult> answer;
    const FtpsRequestId id = FtpsClient::download(server, path, [&](const FtpsResult& result) { answer = result; });
    return waitFor(id, answer);
}

} // namespace

// Thirteen lines go in and six entries come out. Dropped are the cdir and pdir lines, files named
// "." or "..", and lines whose name is absent or empty. Fact names and values match in any letter
// case, and an unknown type is kept as Other.
TEST(MlsdListing, KeepsFilesAndFoldersAndDropsWhatMustNotBecomeAPath)
{
    const std::string listing = "type=cdir;modify=20240101000000; .\r\n"
                                "type=pdir;modify=20240101000000; ..\r\n"
                                "type=file;size=3;modify=20240101000000; a.txt\r\n"
                                "Type=Dir;modify=20240101000000; sub folder\r\n"
                                "type=file;size=1; ..\r\n"
                                "type=file;size=1; .\r\n"
                                "type=cdir; /pub/whole/path\r\n"
                                "type=OS.unix=slink:/etc;size=1; link\r\n"
                                "no facts here\r\n"
                                "type=file;size=1;\r\n"
                                "type=file; \r\n"
                                "type=file; spaced  name.bin\n"
                                "type=file; last";
    det::test::writeFuzzSeed("fuzz_mlsd_listing", "mixed", listing);
    const std::vector<FtpEntry> entries = parseMlsdListing(listing);
    // "no facts here" splits at its first space, so "no" is taken as the facts and "facts here" as
    // the name, with no type. Later spaces belong to the name, as the double one in "spaced
    // name.bin" shows. A bare line feed or the end of the text also ends a line.
    const std::vector<std::pair<std::string, int>> expected = {
        {"a.txt", FtpEntryFile}, {"sub folder", FtpEntryFolder}, {"link", FtpEntryOther},
        {"facts here", FtpEntryOther}, {"spaced  name.bin", FtpEntryFile}, {"last", FtpEntryFile}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].type, expected[i].second) << entries[i].name;
    }
    // A name with a NUL is refused, not cut short.
    EXPECT_TRUE(parseMlsdListing(std::string("type=file; a\0b\r\n", 16)).empty());
}

// An empty string is the refusal value of ftpsUrl, so callers must check for it before using the
// result.
TEST(FtpsUrl, EscapesEverySegmentAndRefusesNamesThatLeaveTheFolder)
{
    FtpsServer server;
    server.host = "files.example.invalid:2121";
    // The folder ends in a slash and the paths below begin with one, yet the expected addresses
    // have a single slash at the join.
    server.folder = "/pub/down loads/";
    EXPECT_EQ(ftpsUrl(server, "", true), "ftp://files.example.invalid:2121/pub/down%20loads/");
    // Unescaped, "#" and "?" would end the path early and "%" would start an escape, so each
    // becomes its hex code; the slashes between segments stay.
    EXPECT_EQ(ftpsUrl(server, "/a b/c#d?e%f", false),
              "ftp://files.example.invalid:2121/pub/down%20loads/a%20b/c%23d%3Fe%25f");
    // Dot segments are refused outright, not resolved, even though this one would end up inside
    // the folder again.
    EXPECT_EQ(ftpsUrl(server, "/x/../y", false), "");
    EXPECT_EQ(ftpsUrl(server, "/./y", false), "");
    // In a URL, everything before "@" is the user part, so this host would really name a different
    // server.
    server.host = "user@evil.invalid";
    EXPECT_EQ(ftpsUrl(server, "/y", false), "");
}

TEST(FtpsClient, ListsAndFetchesOverTlsWithTheAccount)
{
    LocalFtpsServer local;
    ASSERT_TRUE(local.running());
    local.put("top.txt", "top");
    // The explicit length keeps the leading NUL; without it the string would be empty.
    local.put("sub/inner.bin", std::string("\0\x01\x02", 3));
    const FtpsServer server = serverFor(local);

    const auto listing = listFolder(server, "");
    ASSERT_TRUE(listing);
    ASSERT_TRUE(listing->ok) << listing->error;
    const std::vector<FtpEntry> entries = parseMlsdListing(listing->body);
    // The two entries are top.txt and the folder sub; inner.bin is one level down and is not
    // listed.
    ASSERT_EQ(entries.size(), 2u);

    const auto file = fetchFile(server, "/sub/inner.bin");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ok) << file->error;
    EXPECT_EQ(file->body, std::string("\0\x01\x02", 3));

    // The account went over TLS: AUTH came before USER, and data connections were protected.
    const std::vector<std::string> commands = local.commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0].substr(0, 4), "AUTH");
    bool protectedData = false;
    for (const std::string& command : commands) {
        // The password must not show up in any command the server recorded.
        EXPECT_EQ(command.find(LocalFtpsServer::kPassword), std::string::npos);
        // PROT P may come anywhere in the session, so one match in the whole record is enough.
        protectedData = protectedData || command == "PROT P";
    }
    EXPECT_TRUE(protectedData);
}

// Three failures that must each produce an answer with ok false. Their order matters: the check
// for an empty command record holds only while no other request has reached this server.
TEST(FtpsClient, RefusesWithoutAccountUnknownPeerOrOversizedFile)
{
    LocalFtpsServer local;
    ASSERT_TRUE(local.running());
    local.put("big.bin", std::string(5000, 'x'));
    FtpsServer server = serverFor(local);

    FtpsServer noAccount = server;
    noAccount.password.clear();
    const auto refused = listFolder(noAccount, "");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_TRUE(local.commands().empty()); // never reached the server

    FtpsServer otherCa = server;
    otherCa.caFile = det::test::testCertificateFolder() + "/otherca.pem";
    const auto untrusted = listFolder(otherCa, "");
    ASSERT_TRUE(untrusted);
    EXPECT_FALSE(untrusted->ok);
    // The handshake may have got as far as AUTH, so the record can hold commands, but the account
    // name must not be sent to a peer whose certificate did not verify.
    for (const std::string& command : local.commands())
        EXPECT_NE(command.substr(0, 4), "USER");

    // The file has 5000 bytes, 1000 over this cap. The result must carry an empty body, not the
    // part that had arrived.
    server.maxFileBytes = 4000;
    const auto big = fetchFile(server, "/big.bin");
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->ok);
    EXPECT_TRUE(big->body.empty());
}
