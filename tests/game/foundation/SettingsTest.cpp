/*
 * Checks that the settings object keeps its defaults without a file, writes an exact document,
 * reads it back and copes with odd or unwritable files. The object is a single instance that loads
 * only once, so tests destroy and recreate it whenever a file has to be read afresh. Each test
 * works in its own temporary documents folder. The last test checks where the device language
 * comes from, which also decides whether the player counts as German.
 */
#include "engine/platform/CCApplication.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/Settings.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The documents path is set before the object is created, and an instance left by another test
    // is dropped first.
    void SetUp() override
    {
        setGameDocumentsPath(dir.path());
        Settings::destroyForTests();
        Settings::create();
        settings = Settings::getInstance();
    }
    void TearDown() override
    {
        Settings::destroyForTests();
        setGameDocumentsPath("");
        // Removes the source a test may have installed, so its language does not carry over.
        setDeviceLanguageSource(nullptr);
    }
    det::test::TempDir dir;
    Settings* settings = nullptr;
};

} // namespace

TEST_F(SettingsTest, MissingFileKeepsDefaults)
{
    ASSERT_NE(settings, nullptr);
    Settings::create(); // a second create keeps the object
    EXPECT_EQ(Settings::getInstance(), settings);
    EXPECT_FALSE(settings->load());
    EXPECT_FALSE(settings->isLoaded());
    // -1 stands for no language chosen; the saved document below carries the same value.
    EXPECT_EQ(settings->getLanguage(), -1);
    EXPECT_FALSE(settings->isGermanUser());
}

TEST_F(SettingsTest, SaveWritesTheExactDocumentAndRoundTrips)
{
    EXPECT_TRUE(settings->save());
    EXPECT_EQ(det::test::readFile(dir.path() + "/settings.rvk"), "<Settings Language=\"-1\" IsGermanUser=\"0\"/>\n");
    EXPECT_FALSE(det::test::fileExists(dir.path() + "/settings.rvk.tmp"));

    settings->setLanguage(2);
    settings->setGermanUser(true);
    EXPECT_TRUE(settings->save());
    det::test::writeFuzzSeed("fuzz_settings", "saved", det::test::readFile(dir.path() + "/settings.rvk"));

    // A new object has only defaults in memory, so the values checked next must come from the
    // file.
    Settings::destroyForTests();
    Settings::create();
    Settings* reread = Settings::getInstance();
    EXPECT_TRUE(reread->load());
    EXPECT_EQ(reread->getLanguage(), 2);
    EXPECT_TRUE(reread->isGermanUser());
    // Loading twice reads nothing new.
    dir.write("settings.rvk", "<Settings Language=\"3\"/>");
    // load still returns true but skips the file: the language stays 2 although the file now says
    // 3.
    EXPECT_TRUE(reread->load());
    EXPECT_EQ(reread->getLanguage(), 2);
}

TEST_F(SettingsTest, FileVariantsReadAsExpected)
{
    // load succeeds for every row, even for bytes that are not XML; bad content only leaves
    // defaults. Attributes are judged one by one: language 9 falls back to -1 while the German
    // flag beside it still counts.
    struct Case {
        const char* label;
        const char* file;
        int language;
        bool german;
    } cases[] = {
        {"several lines", "<Settings\n Language=\"1\"\r\n IsGermanUser=\"1\"\n/>\n", 1, true},
        {"german flag 2 is false", "<Settings Language=\"0\" IsGermanUser=\"2\"/>", 0, false},
        {"attributes missing", "<Settings/>", -1, false},
        {"no Settings element", "<Other Language=\"2\"/>", -1, false},
        {"language out of range", "<Settings Language=\"9\" IsGermanUser=\"1\"/>", -1, true},
        {"not xml", "\x01garbage", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Settings::destroyForTests();
        Settings::create();
        dir.write("settings.rvk", c.file);
        Settings* s = Settings::getInstance();
        EXPECT_TRUE(s->load());
        EXPECT_EQ(s->getLanguage(), c.language);
        EXPECT_EQ(s->isGermanUser(), c.german);
    }
}

TEST_F(SettingsTest, GermanDeviceCountsAsGermanUser)
{
    // The stored flag is false here, so the answer comes from the device. It is asked anew on each
    // call, and the second source changes the result at once.
    setDeviceLanguageSource([] { return kDeviceLanguageGerman; });
    EXPECT_TRUE(settings->isGermanUser());
    setDeviceLanguageSource([] { return kDeviceLanguagePolish; });
    EXPECT_FALSE(settings->isGermanUser());
}

TEST_F(SettingsTest, FailedWriteKeepsThePreviousFile)
{
    dir.write("settings.rvk", "<Settings Language=\"1\" IsGermanUser=\"0\"/>\n");
    // Writing a file below this name turns settings.rvk.tmp into a folder, so save cannot open it
    // as a file and must leave the old settings in place.
    dir.write("settings.rvk.tmp/blocker", ""); // the temporary file cannot be created
    settings->setLanguage(3);
    EXPECT_FALSE(settings->save());
    EXPECT_EQ(det::test::readFile(dir.path() + "/settings.rvk"), "<Settings Language=\"1\" IsGermanUser=\"0\"/>\n");
}

TEST_F(SettingsTest, SaveCreatesAMissingDocumentsFolder)
{
    // Two levels are missing, so save has to create both before it can write.
    setGameDocumentsPath(dir.path() + "/new/folder");
    EXPECT_TRUE(settings->save());
    EXPECT_TRUE(det::test::fileExists(dir.path() + "/new/folder/settings.rvk"));
}

namespace {

// Only the reported language matters here; the other overrides do nothing.
class LocaleApplication : public engine::CCApplication {
public:
    bool onLaunch() override { return false; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    engine::CCDeviceLanguage currentLanguage() override { return engine::kCCLanguagePolish; }
};

} // namespace

TEST(DeviceLanguage, ComesFromTheApplicationObject)
{
    EXPECT_EQ(currentDeviceLanguage(), kDeviceLanguageEnglish); // no application object
    // Constructing the object is enough for it to be found; nothing is launched.
    LocaleApplication application;
    EXPECT_EQ(currentDeviceLanguage(), kDeviceLanguagePolish);
}
