// The platform settings file: its "key = value" lines, and where it is looked for.
#include "host/settings/PlatformSettings.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using host::settings::FileSettings;
using host::settings::PlatformSettings;

// Counting blank and comment lines, the bad lines are the fifth, without "=", and the sixth,
// without a key. Only the first "=" separates, so the licence value keeps its own. Spaces around
// key and value and the carriage return are trimmed. An empty value and a missing key both read as
// an empty string.
TEST(PlatformSettings, ReadsKeyValueLinesAndSkipsTheRest)
{
    // Capturing has to start before the parse, since the warnings are written during it.
    testing::internal::CaptureStderr();
    const auto settings = FileSettings::fromText("# comment\n\n  geoip.host = 127.0.0.1:8443 \r\n"
                                                 "geoip.licence_key=Secret=WithEquals\n"
                                                 "this line holds no key but a SECRET\n"
                                                 "= orphan\nterms.host =\n",
                                                 "test.conf");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings->value("geoip.host"), "127.0.0.1:8443");
    EXPECT_EQ(settings->value("geoip.licence_key"), "Secret=WithEquals");
    EXPECT_EQ(settings->value("terms.host"), "");
    EXPECT_EQ(settings->value("missing"), "");
    EXPECT_NE(log.find("test.conf line 5"), std::string::npos) << log;
    EXPECT_NE(log.find("test.conf line 6"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << "a bad line is never echoed";
}

TEST(PlatformSettings, TheFileInUseAndTheDefaultPlace)
{
    det::test::TempDir folder;
    const std::string path = folder.write("platform.conf", "terms.host = terms.example.invalid\n");
    PlatformSettings::useFile(path);
    EXPECT_EQ(PlatformSettings::current().value("terms.host"), "terms.example.invalid");
    // A missing file is no error; it acts as settings without values.
    PlatformSettings::useFile(folder.path() + "/missing.conf");
    EXPECT_EQ(PlatformSettings::current().value("terms.host"), "");
    PlatformSettings::install(nullptr);

    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards that pointer is
    // only compared with null.
    const std::string restore = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(PlatformSettings::defaultPath(), folder.path() + "/detective/platform.conf");
    folder.write("detective/platform.conf", "geoip.host = geo.example.invalid\n");
    EXPECT_EQ(PlatformSettings::current().value("geoip.host"), "geo.example.invalid");
    // Drops the settings read from the temporary folder, so that later tests do not see them.
    PlatformSettings::install(nullptr);
    // A variable that was not set is removed again, since unset and empty are different states.
    if (saved)
        setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
