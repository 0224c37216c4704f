// The application object (run, single instance, device language and platform) and the
// engine's diagnostics: log line, message box and time of day.
#include "engine/platform/CCApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PlatformFixture.h"
#include "engine/platform/CCPlatformCommon.h"

namespace {

using engine::CCApplication;
using engine::CCDirectorCaller;

// Checks what creating, running and destroying an application object does to the shared instance
// and the display link, then tries the language lookup and the free diagnostic functions. TestApp
// returns its constructor argument from onLaunch(), which decides whether run() starts the main
// loop. Creating one registers it and destroying it clears the registration, so tests keep one
// alive at a time, within a scope. The TEST_F cases use the director and window of PlatformTest;
// the plain TEST cases work on process-wide state such as environment variables and the message
// box list, and put back or clear what they change.
class TestApp : public CCApplication {
public:
    explicit TestApp(bool launch) : m_launch(launch) {}
    bool onLaunch() override {
        ++launches;
        return m_launch;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    int launches = 0;

private:
    bool m_launch;
};

class ApplicationTest : public det::test::PlatformTest {};

TEST_F(ApplicationTest, RunStartsTheMainLoopOnlyWhenTheLaunchHookAgrees) {
    {
        TestApp refusing(false);
        // run() returns 0 whether or not the launch is accepted, so the display link is what tells
        // the two outcomes apart. The inner scope destroys this application before the next one
        // registers.
        EXPECT_EQ(refusing.run(), 0);
        EXPECT_EQ(refusing.launches, 1);
        EXPECT_FALSE(CCDirectorCaller::sharedDirectorCaller()->hasDisplayLink());
    }
    TestApp app(true);
    EXPECT_EQ(CCApplication::instance(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(CCDirectorCaller::sharedDirectorCaller()->hasDisplayLink());
}

TEST_F(ApplicationTest, SingleInstanceIsRegisteredAndClearedByItsDestructor) {
    {
        TestApp app(true);
        EXPECT_EQ(CCApplication::instance(), &app);
    }
    EXPECT_EQ(CCApplication::instance(), nullptr);
}

TEST_F(ApplicationTest, DirectorIntervalsReachTheDisplayLinkThroughTheApplication) {
    // Not used by name below, but it must be alive: the director's interval reaches the caller
    // through the registered application.
    TestApp app(true);
    director->setAnimationInterval(1.0 / 60);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 1);
    director->setAnimationInterval(1.0 / 30);
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 2);
    director->pause();
    // The pause interval is 0.25 s, and 0.25 * 60 = 15 refreshes.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 15);
    director->pause();  // a second pause keeps the interval saved by the first
    director->resume();
    // Had the second pause saved the interval again, it would have stored 0.25 s and this would
    // read 15.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->interval(), 2);
}

TEST(DeviceLanguage, LanguageCodeDecidesAndEverythingElseIsEnglish) {
    struct Case {
        const char* locale;
        engine::CCDeviceLanguage language;
    };
    // The language code ends at the first separator, so de-AT and de_DE@euro both give de. It is
    // compared whole, which is why plx is not taken for pl, and codes without a language of their
    // own, such as nl, C or the empty string, give English.
    const Case cases[] = {
        {"zh_CN", engine::kCCLanguageChinese}, {"zh", engine::kCCLanguageChinese},
        {"zh-Hant", engine::kCCLanguageChinese}, {"en", engine::kCCLanguageEnglish},
        {"en_GB.UTF-8", engine::kCCLanguageEnglish}, {"nl_NL", engine::kCCLanguageEnglish},
        {"fr_FR", engine::kCCLanguageFrench}, {"it", engine::kCCLanguageItalian},
        {"de-AT", engine::kCCLanguageGerman}, {"es_MX", engine::kCCLanguageSpanish},
        {"ru", engine::kCCLanguageRussian}, {"ko_KR", engine::kCCLanguageKorean},
        {"ja", engine::kCCLanguageJapanese}, {"hu", engine::kCCLanguageHungarian},
        {"pt_BR", engine::kCCLanguagePortuguese}, {"ar", engine::kCCLanguageArabic},
        {"pl_PL.UTF-8", engine::kCCLanguagePolish}, {"de_DE@euro", engine::kCCLanguageGerman},
        {"C", engine::kCCLanguageEnglish}, {"", engine::kCCLanguageEnglish},
        {"plx", engine::kCCLanguageEnglish},
    };
    for (const Case& c : cases) EXPECT_EQ(CCApplication::languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceLanguage, FirstPreferredLanguageComesFromTheEnvironment) {
    TestApp app(true);
    // All four are cleared first so the machine's own settings cannot decide. The test then sets
    // LANG, LC_ALL and LANGUAGE in turn, each overriding the one before.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    // Kept apart from the saved text because a variable that is set but empty differs from one
    // that is unset.
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        // Copied at once, as the pointer from getenv may not survive the unsetenv below.
        if (v) saved[i] = v;
        unsetenv(names[i]);
    }
    EXPECT_EQ(app.currentLanguage(), engine::kCCLanguageEnglish);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(app.currentLanguage(), engine::kCCLanguageGerman);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(app.currentLanguage(), engine::kCCLanguageRussian);
    // LANGUAGE is a list separated by colons and its first entry wins, here pl.
    setenv("LANGUAGE", "pl:en", 1);
    EXPECT_EQ(app.currentLanguage(), engine::kCCLanguagePolish);
    setenv("LANGUAGE", "", 1);  // empty list: the locale decides
    EXPECT_EQ(app.currentLanguage(), engine::kCCLanguageRussian);
    // The environment belongs to the whole process, so later tests must find it as it was.
    for (int i = 0; i < 4; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(ApplicationTest, TargetPlatformIsAPadForTabletSizedFrames) {
    TestApp app(true);
    openWindow(1024, 768);
    attachGLView();
    EXPECT_EQ(app.targetPlatform(), engine::kCCPlatformIpad);
    // Width alone does not make a pad: 1136 is wider than 1024, but the shorter side is 640
    // against 768. The 1536 x 2048 frame below shows that an upright pad counts too.
    glView->resizeFrame(1136, 640);
    EXPECT_EQ(app.targetPlatform(), engine::kCCPlatformIphone);
    glView->resizeFrame(1536, 2048);
    EXPECT_EQ(app.targetPlatform(), engine::kCCPlatformIpad);
}

TEST(EngineLog, PrefixesAndCutsLongMessages) {
    testing::internal::CaptureStdout();
    engine::engineLog("%s %d", "frame", 7);
    const std::string longText(20000, 'x');
    engine::engineLog("%s", longText.c_str());
    // Capturing ends before the comparison, so a failure message still reaches the console.
    const std::string out = testing::internal::GetCapturedStdout();
    // The limit counts the message alone; the prefix and newline come on top. The long text must
    // exceed kMaxLogLength, or this string would hold more characters than were logged.
    const std::string expected = "Engine: frame 7\nEngine: " + std::string(engine::kMaxLogLength, 'x') + "\n";
    EXPECT_EQ(out, expected);
}

TEST(EngineMessageBox, RecordsEitherTextMissingAndReachesThePresenter) {
    // The list is shared by the process and may hold records from earlier tests.
    engine::clearShownMessageBoxes();
    std::vector<engine::CCMessageBoxRecord> presented;
    // The presenter refers to a local vector, so it is removed below before that vector goes out
    // of scope.
    engine::setMessageBoxPresenter([&](const engine::CCMessageBoxRecord& r) { presented.push_back(r); });
    testing::internal::CaptureStdout();
    engine::engineMessageBox("Could not force a spawn of a puzzle!", "Oops");
    // The message comes first and the title second. A null for either is recorded through the has
    // flags, which keeps it distinct from an empty text.
    engine::engineMessageBox("only a message", nullptr);
    engine::engineMessageBox(nullptr, "only a title");
    testing::internal::GetCapturedStdout();
    engine::setMessageBoxPresenter(nullptr);
    const auto& boxes = engine::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title, "Oops");
    EXPECT_EQ(boxes[0].message, "Could not force a spawn of a puzzle!");
    EXPECT_TRUE(boxes[1].hasMessage);
    EXPECT_FALSE(boxes[1].hasTitle);
    EXPECT_FALSE(boxes[2].hasMessage);
    EXPECT_TRUE(boxes[2].hasTitle);
    EXPECT_EQ(presented.size(), 3u);
    engine::clearShownMessageBoxes();
}

TEST(TimeOfDay, FillsTheValueAndIgnoresNull) {
    engine::CCTimeValue tv;
    EXPECT_EQ(engine::timeOfDay(&tv), 0);
    // A rough lower bound, enough to rule out a value that was never filled in.
    EXPECT_GT(tv.seconds, 1600000000);
    // Microseconds are the remainder within the current second, so they stay below one million.
    EXPECT_GE(tv.microseconds, 0);
    EXPECT_LT(tv.microseconds, 1000000);
    EXPECT_EQ(engine::timeOfDay(nullptr), 0);
}

} // namespace
