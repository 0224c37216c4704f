// Resource lookup through search paths and resolution folders, its cache, whole-file and zip
// reads, name lookup files and the documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <zip.h>

#include "engine/core/CCDictionary.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// Gives each test an empty bundle folder of its own and a newly built CCFileUtils, so search
// paths, cached answers and name lookups do not pass from one test to the next.
class FileUtilsTest : public ::testing::Test {
protected:
    // The order matters: the old instance goes first, then the root changes, and fu is fetched
    // last so that it points to an instance built for this bundle. A pointer from before purge
    // must not be used.
    void SetUp() override {
        CCFileUtils::purge();
        CCFileUtils::setBundleRoot(bundle.path());
        fu = CCFileUtils::instance();
    }
    void TearDown() override {
        CCFileUtils::purge();
        // The root is static and outlives the instance, so it goes back to the content folder for
        // other tests in the same program.
        CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
    }
    std::string root() const { return bundle.path() + "/"; }

    det::test::TempDir bundle;
    CCFileUtils* fu = nullptr;
};

// The text "<null>" tells a failed read from an empty file, which yields an empty string. The
// helper frees the buffer, and passes the size on even after a failure so that tests can check it
// is 0.
std::string read(CCFileUtils* fu, const std::string& name, unsigned long* size = nullptr) {
    unsigned long n = 0;
    unsigned char* bytes = fu->readWholeFile(name, "rb", &n);
    if (size) *size = n;
    if (!bytes) return "<null>";
    std::string s(reinterpret_cast<char*>(bytes), n);
    delete[] bytes;
    return s;
}

} // namespace

TEST_F(FileUtilsTest, StartsWithTheBundleRootAndOneEmptyResolutionFolder) {
    EXPECT_EQ(fu->searchPathList(), std::vector<std::string>{""});
    EXPECT_EQ(fu->resolutionDirectories(), std::vector<std::string>{""});
    // A missing slash is added and duplicates are kept, while a path that already ends in a slash
    // stays as it is.
    fu->appendSearchPath("ipad");
    fu->appendSearchPath("ipad");
    EXPECT_EQ(fu->searchPathList(), (std::vector<std::string>{"", "ipad/", "ipad/"}));
    fu->appendSearchPath("/abs/dir/");
    EXPECT_EQ(fu->searchPathList().back(), "/abs/dir/");
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAnswersCached) {
    fu->appendSearchPath("ipad");
    bundle.write("ipad/only_ipad.png", "I");
    bundle.write("both.png", "R");
    bundle.write("ipad/both.png", "I");
    // The first search path is the empty one, the bundle root. only_ipad.png is missing there and
    // turns up under the second path; both.png exists in both places, and the earlier path wins.
    EXPECT_EQ(fu->resolvePath("only_ipad.png"), root() + "ipad/only_ipad.png");
    EXPECT_EQ(fu->resolvePath("both.png"), root() + "both.png");

    // Cached answers are not checked again, even when the file goes away.
    std::remove((root() + "ipad/only_ipad.png").c_str());
    EXPECT_EQ(fu->resolvePath("only_ipad.png"), root() + "ipad/only_ipad.png");
    fu->clearPathCache();
    // A failed lookup hands back the requested name unchanged, not an empty string, so callers
    // can't take a non-empty answer as proof that the file exists.
    EXPECT_EQ(fu->resolvePath("only_ipad.png"), "only_ipad.png");

    // Failures are not cached: a file that appears later is found.
    EXPECT_EQ(fu->resolvePath("late.png"), "late.png");
    EXPECT_EQ(fu->pathCache().count("late.png"), 0u);
    bundle.write("late.png", "L");
    EXPECT_EQ(fu->resolvePath("late.png"), root() + "late.png");

    // An absolute name comes back as it is, and the cache stays without an entry for it.
    EXPECT_EQ(fu->resolvePath("/etc/hostname-not-looked-up"), "/etc/hostname-not-looked-up");
    EXPECT_EQ(fu->pathCache().count("/etc/hostname-not-looked-up"), 0u);
}

TEST_F(FileUtilsTest, ResolutionFolderSitsBehindTheNamesOwnFolder) {
    bundle.write("Particles/hd/chalk.plist", "hd");
    bundle.write("Particles/chalk.plist", "sd");
    // Replacing adds the slash and, as the list has no empty entry, puts one at the end. Files
    // without an hd version can thus still be found in the plain folder.
    fu->replaceResolutionDirectories({"hd"});
    EXPECT_EQ(fu->resolutionDirectories(), (std::vector<std::string>{"hd/", ""}));
    EXPECT_EQ(fu->resolvePath("Particles/chalk.plist"), root() + "Particles/hd/chalk.plist");
    // The list already holds an empty entry, so none is added and its place counts: standing
    // first, it makes the plain file win over the hd one.
    fu->replaceResolutionDirectories({"", "hd/"});
    EXPECT_EQ(fu->resolutionDirectories(), (std::vector<std::string>{"", "hd/"}));
    // The name was resolved above, and a cached hd answer could otherwise hide the new folder
    // order.
    fu->clearPathCache();
    EXPECT_EQ(fu->resolvePath("Particles/chalk.plist"), root() + "Particles/chalk.plist");
    // Unlike replacing, appending stores the text as given, so a caller who wants a folder has to
    // include the slash.
    fu->appendResolutionDirectory("raw");
    EXPECT_EQ(fu->resolutionDirectories().back(), "raw");
}

TEST_F(FileUtilsTest, ReplacingSearchPathsKeepsTheRoot) {
    // The empty root entry is added at the end if the list lacks it, and keeps its place if the
    // list has it. Bundle files thus stay reachable under either list.
    fu->replaceSearchPaths({"a", "b/"});
    EXPECT_EQ(fu->searchPathList(), (std::vector<std::string>{"a/", "b/", ""}));
    fu->replaceSearchPaths({"", "a"});
    EXPECT_EQ(fu->searchPathList(), (std::vector<std::string>{"", "a/"}));
}

TEST_F(FileUtilsTest, WholeFilesHaveExactSizesAndNoTerminator) {
    bundle.write("empty.txt", "");
    // The length is given because the bytes contain a zero; built from the bare literal, the
    // string would end after "a".
    bundle.write("data.bin", std::string("a\0b", 3));
    mkdir((root() + "folder").c_str(), 0755);
    unsigned long size = 99;
    // An empty file gives a buffer that is not null but has size 0, and the caller still has to
    // free it. Null is what the missing file and the folder below return.
    unsigned char* empty = fu->readWholeFile("empty.txt", "rb", &size);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] empty;
    EXPECT_EQ(read(fu, "data.bin", &size), std::string("a\0b", 3));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(read(fu, "missing.bin", &size), "<null>");
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(read(fu, "folder", &size), "<null>") << "a folder is not a file";
    EXPECT_EQ(read(fu, root() + "data.bin"), std::string("a\0b", 3));
}

TEST_F(FileUtilsTest, ExistenceAndPathsBesideOtherFiles) {
    bundle.write("fonts/title.fnt", "x");
    EXPECT_TRUE(fu->fileExists("fonts/title.fnt"));
    EXPECT_TRUE(fu->fileExists(root() + "fonts/title.fnt"));
    EXPECT_FALSE(fu->fileExists("fonts/none.fnt"));
    EXPECT_FALSE(fu->fileExists(""));
    // This works on the text alone, as neither title.png exists here. What follows the last slash
    // of the second name is replaced; without a slash the first name is returned by itself.
    EXPECT_EQ(fu->pathBesideFile("title.png", "fonts/title.fnt"), "fonts/title.png");
    EXPECT_EQ(fu->pathBesideFile("title.png", "title.fnt"), "title.png");
    EXPECT_TRUE(fu->isAbsolute("/x"));
    EXPECT_FALSE(fu->isAbsolute("x/y"));
    EXPECT_FALSE(fu->isAbsolute(""));
}

TEST_F(FileUtilsTest, NameLookupFileOfVersionOneMapsNames) {
    // One template serves both files, so the version number is the only difference between the
    // lookup that is ignored and the one that is used.
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>metadata</key><dict><key>version</key><integer>%d</integer></dict>
  <key>filenames</key><dict><key>logo.png</key><string>art/logo_v2.png</string><key>blank.png</key><string></string></dict>
</dict></plist>)";
    char text[1024];
    // snprintf cuts at the size of text, so the template has to stay below 1024 bytes or the XML
    // would lose its closing tags.
    std::snprintf(text, sizeof text, plist, 2);
    bundle.write("lookup2.plist", text);
    std::snprintf(text, sizeof text, plist, 1);
    bundle.write("lookup1.plist", text);
    bundle.write("art/logo_v2.png", "v2");
    // The original name exists too, so the later resolvePath result proves that the mapping is
    // applied before the search, not as a fallback.
    bundle.write("logo.png", "v1");

    fu->loadNameLookupFile("lookup2.plist");
    EXPECT_EQ(fu->mapFileName("logo.png"), "logo.png");
    fu->loadNameLookupFile("lookup1.plist");
    EXPECT_EQ(fu->mapFileName("logo.png"), "art/logo_v2.png");
    EXPECT_EQ(fu->mapFileName("blank.png"), "blank.png") << "empty mappings are ignored";
    EXPECT_EQ(fu->resolvePath("logo.png"), root() + "art/logo_v2.png");
    EXPECT_EQ(fu->pathCache().count("logo.png"), 1u) << "cached under the requested name";
    // The name is mapped first and joined afterwards, so the mapped folder lands below ui/.
    EXPECT_EQ(fu->pathBesideFile("logo.png", "ui/menu.plist"), "ui/art/logo_v2.png");
    fu->setNameLookup(nullptr);
    EXPECT_EQ(fu->mapFileName("logo.png"), "logo.png");
}

TEST_F(FileUtilsTest, DocumentsPathFollowsTheSettingOrXdg) {
    det::test::TempDir data;
    // Neither saves nor deep has been made by the test, so both levels must be created on the way.
    CCFileUtils::setDocumentsRoot(data.path() + "/saves/deep");
    const std::string docs = fu->documentsPath();
    EXPECT_EQ(docs, data.path() + "/saves/deep/");
    struct stat st;
    EXPECT_EQ(stat(docs.c_str(), &st), 0) << "the folder is created";

    // An empty setting switches back to XDG_DATA_HOME, with the folder detective below it.
    CCFileUtils::setDocumentsRoot("");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. After that old is just
    // compared with null, which keeps an unset variable apart from an empty one when restoring.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    EXPECT_EQ(fu->documentsPath(), data.path() + "/detective/");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, ZipEntriesByExactName) {
    const std::string zipPath = root() + "pack.zip";
    zipFile z = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    zip_fileinfo info{};
    const std::string body = "hello from inside the archive";
    zipOpenNewFileInZip(z, "Docs/Readme.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
    zipWriteInFileInZip(z, body.data(), static_cast<unsigned>(body.size()));
    zipCloseFileInZip(z);
    // Closing writes the archive's central directory, without which the entry can't be found, so
    // reading has to come after it.
    zipClose(z, nullptr);

    unsigned long size = 0;
    unsigned char* bytes = fu->readZipEntry(zipPath.c_str(), "Docs/Readme.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), body);
    delete[] bytes;
    // Names are compared with their case. The size still holds the length of the successful read,
    // so the 0 below shows that a failure resets it.
    EXPECT_EQ(fu->readZipEntry(zipPath.c_str(), "docs/readme.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fu->readZipEntry(zipPath.c_str(), nullptr, &size), nullptr);
    EXPECT_EQ(fu->readZipEntry("", "Docs/Readme.txt", &size), nullptr);
    EXPECT_EQ(fu->readZipEntry("pack.zip", "Docs/Readme.txt", &size), nullptr) << "zip paths are not resolved";
    // The file begins with the signature of a zip entry but has no central directory, so a good
    // start alone must not be enough.
    bundle.write("broken.zip", "PK\x03\x04 not really");
    EXPECT_EQ(fu->readZipEntry((root() + "broken.zip").c_str(), "Docs/Readme.txt", &size), nullptr);
}

// The extra path is gone from the new instance. fu is not used after purge, and TearDown does not
// touch it either.
TEST_F(FileUtilsTest, PurgeBuildsAFreshInstance) {
    fu->appendSearchPath("ipad");
    CCFileUtils::purge();
    CCFileUtils* again = CCFileUtils::instance();
    EXPECT_EQ(again->searchPathList(), std::vector<std::string>{""});
    EXPECT_NE(again->classTypeId(), 0u);
}
