#include "host/defaults/UserDefaults.h"
#include "platform/IOSWrapper.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using host::defaults::UserDefaults;

// The bridge is made once per process; CTest runs each test in a process of its own.
TEST(IOSWrapper, FirstRunWritesTheDefaults)
{
    det::test::TempDir dir;
    UserDefaults::useFile(dir.path() + "/userdefaults.xml");
    IOSWrapper::getInstance();
    EXPECT_TRUE(IOSWrapper::isMusicEnabled());
    EXPECT_TRUE(IOSWrapper::isSoundEnabled());
    EXPECT_FALSE(IOSWrapper::getSkipTransitions());
    EXPECT_TRUE(IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER"));
    EXPECT_FALSE(IOSWrapper::getUserDefaultBool("Unknown"));
    EXPECT_FALSE(IOSWrapper::getUserDefaultBool(nullptr));

    IOSWrapper::setMusicEnabled(false);
    UserDefaults::useFile(dir.path() + "/userdefaults.xml"); // read back what was synchronised
    EXPECT_FALSE(IOSWrapper::isMusicEnabled());
    EXPECT_TRUE(IOSWrapper::getUserDefaultBool("ThirdRun"));
}

TEST(IOSWrapper, SecondRunOnlyInstallGetsTheThirdRunCorrection)
{
    det::test::TempDir dir;
    dir.write("userdefaults.xml", "<defaults><bool key=\"SecondRun\" value=\"1\"/>"
                                  "<bool key=\"SkipTransitions\" value=\"1\"/></defaults>");
    UserDefaults::useFile(dir.path() + "/userdefaults.xml");
    IOSWrapper::getInstance();
    EXPECT_TRUE(IOSWrapper::getUserDefaultBool("ThirdRun"));
    EXPECT_FALSE(IOSWrapper::getSkipTransitions());
    EXPECT_FALSE(IOSWrapper::isMusicEnabled()); // never written by that install
}
