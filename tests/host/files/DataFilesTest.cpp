/*
 * Runs replaceFile in a temporary folder, once where it succeeds and once where its write is
 * blocked, and checks the path that dataFilePath builds from XDG_DATA_HOME.
 */
#include "host/files/DataFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestFiles.h"

using det::test::TempDir;

TEST(DataFiles, ReplaceCreatesMissingFoldersAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.path() + "/a/b/defaults.xml";
    ASSERT_TRUE(host::files::replaceFile(path, "first", "test"));
    // The second call covers overwriting, with the folders and the file already there.
    ASSERT_TRUE(host::files::replaceFile(path, "second", "test"));
    EXPECT_EQ(det::test::readFile(path), "second");
    EXPECT_FALSE(det::test::fileExists(path + ".tmp"));
}

TEST(DataFiles, AFailedReplaceKeepsTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir.write("notifications.xml", std::string("old"));
    // A folder where the temporary file would go makes the write fail before the rename.
    std::filesystem::create_directories(path + ".tmp/blocker");
    // The blocker subfolder also keeps the .tmp folder from being empty, so a plain remove cannot
    // clear it.
    EXPECT_FALSE(host::files::replaceFile(path, "new", "test"));
    EXPECT_EQ(det::test::readFile(path), "old");
}

TEST(DataFiles, DataFilesLiveInTheGamesFolderOfTheDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(host::files::dataFilePath("userdefaults.xml"), "/data/detective/userdefaults.xml");
    // An unset variable must be unset again, since restoring "" would leave it defined.
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
