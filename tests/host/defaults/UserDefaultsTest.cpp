/*
 * Checks that values of three types come back after a save and a reload, and that unusable files
 * leave the store without old keys.
 */
#include "host/defaults/UserDefaults.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using host::defaults::UserDefaults;

TEST(UserDefaults, ValuesSurviveSynchronizeAndBadFilesReadEmpty)
{
    det::test::TempDir dir;
    const std::string path = dir.path() + "/sub/userdefaults.xml";
    UserDefaults::useFile(path);
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.boolForKey("a"));
    defaults.setBool("a", true);
    defaults.setInt("n", -7);
    // These characters would break the XML unless escaped on writing and restored on reading.
    defaults.setString("s", "x \"quoted\" & <tag>");
    EXPECT_TRUE(defaults.synchronize()); // the folder is created
    UserDefaults::useFile(path);
    EXPECT_TRUE(defaults.boolForKey("a"));
    EXPECT_EQ(defaults.intForKey("n"), -7);
    EXPECT_EQ(defaults.stringForKey("s"), "x \"quoted\" & <tag>");
    EXPECT_FALSE(det::test::fileExists(path + ".tmp"));

    // "a" was true before, so its absence also shows that old values are dropped. The third input
    // has a bool without a value and an int without a key.
    for (const char* bad : {"", "garbage", "<defaults><bool key=\"a\"/><int value=\"3\"/></defaults>", "<other/>"}) {
        dir.write("bad.xml", bad);
        UserDefaults::useFile(dir.path() + "/bad.xml");
        EXPECT_FALSE(defaults.hasKey("a")) << bad;
    }
}
