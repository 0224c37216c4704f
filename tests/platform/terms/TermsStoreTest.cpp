// The terms stores: keyed archives in the documents folder, the records' fields and defaults, the policy
// addresses, and what a damaged file gives.
#include "TermsTestSupport.h"

#include "platform/terms/DataStore.h"
#include "platform/terms/KeyedArchive.h"
#include "platform/terms/StringsFile.h"
#include "platform/terms/TermsRecords.h"
#include "platform/terms/TermsSettings.h"

#include <cmath>

using namespace terms;
using terms_test::TermsTest;

namespace {

// Gives each field a value, so a field lost on the way to the file shows up in the comparison. The
// fractions 123.5 and 4.25 are exact in binary and can be compared for equality.
TermsServerData fullConfig()
{
    TermsServerData config;
    config.termsOfService = "https://pages.example.invalid/terms";
    config.eula = "https://pages.example.invalid/eula";
    config.privacyPolicy = "https://pages.example.invalid/privacy";
    config.countryCode = "DE";
    config.version = 7;
    config.ageRequired = 16;
    config.ageFailureWaitTime = 123.5;
    config.chinaAdvisoryDisplaySeconds = 4.25;
    config.shouldDisplayChinaAdvisory = true;
    config.requiresReaccept = true;
    config.requiresTermsAccept = false;
    config.realNameSensitive = false;
    config.displayImpressum = true;
    config.euDialogText = true;
    return config;
}

// The checks are EXPECT and not ASSERT, so one run reports every field that differs. A new field
// of the record has to be added here and in fullConfig(), or its loss goes unnoticed.
void expectSameConfig(const TermsServerData& a, const TermsServerData& b)
{
    EXPECT_EQ(a.termsOfService, b.termsOfService);
    EXPECT_EQ(a.eula, b.eula);
    EXPECT_EQ(a.privacyPolicy, b.privacyPolicy);
    EXPECT_EQ(a.countryCode, b.countryCode);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.ageRequired, b.ageRequired);
    EXPECT_EQ(a.ageFailureWaitTime, b.ageFailureWaitTime);
    EXPECT_EQ(a.chinaAdvisoryDisplaySeconds, b.chinaAdvisoryDisplaySeconds);
    EXPECT_EQ(a.shouldDisplayChinaAdvisory, b.shouldDisplayChinaAdvisory);
    EXPECT_EQ(a.requiresReaccept, b.requiresReaccept);
    EXPECT_EQ(a.requiresTermsAccept, b.requiresTermsAccept);
    EXPECT_EQ(a.realNameSensitive, b.realNameSensitive);
    EXPECT_EQ(a.displayImpressum, b.displayImpressum);
    EXPECT_EQ(a.euDialogText, b.euDialogText);
}

// The line of the archive that holds the key (each object is one line).
std::string lineWith(const std::string& archive, const std::string& key)
{
    // The tags are part of the search, so a key that is only a piece of a longer one does not
    // match. The first occurrence decides the line.
    const size_t at = archive.find("<key>" + key + "</key>");
    // An empty line makes expectKeysInOrder() fail on its first key, so a missing record is
    // reported there.
    if (at == std::string::npos)
        return std::string();
    // On the first line rfind finds no break and returns npos; adding 1 wraps it to 0, the start
    // of the text. On a last line without a break the length below is too large, and substr cuts
    // it to what is there.
    const size_t start = archive.rfind('\n', at) + 1;
    return archive.substr(start, archive.find('\n', at) - start);
}

void expectKeysInOrder(const std::string& line, const std::vector<std::string>& keys)
{
    size_t previous = 0;
    for (const std::string& key : keys) {
        // Each search begins at the start of the line again, so a key in the wrong place is
        // reported as out of order and not as missing.
        const size_t at = line.find("<key>" + key + "</key>");
        ASSERT_NE(at, std::string::npos) << key << " missing in " << line;
        EXPECT_GT(at, previous) << key << " out of order";
        previous = at;
    }
}

} // namespace

TEST_F(TermsTest, EveryFieldRoundTripsThroughTheStoreFileInCodingOrder)
{
    TermsSharedData state;
    state.countryCode = "DE";
    state.versionUserAccepted = 3;
    state.hasAcceptedOnFirstRun = true;
    state.reacceptIsPending = true;
    state.ageOfUserOnAccept = 15;
    // The quarter second shows that the date is kept with its fraction.
    state.dateLastCheckedDate = 1700000000.25;
    state.lastTermsConfig = fullConfig();
    // A new state has this on, so reading false proves that the value came from the file.
    state.ageGateRequired = false;
    state.termAcceptanceRequired = true;
    state.canPassUnderAge = true;
    state.htmlConversionControllerFormat = "https://terms.example.invalid/clean?url=%@";
    state.previousTermsComplianceLevel = 4;
    state.euDialogText = true;
    {
        // The block ends the first store's life, so the values read below can only come from the
        // file.
        DataStore store{std::string(kTermsStoreId)};
        state.saveStoredConfig(store);
        store.waitForWrites();
    }
    EXPECT_TRUE(det::test::fileExists(documentsPath() + "Terms_DataStore"));
    // No side file may be left once the write has finished.
    EXPECT_FALSE(det::test::fileExists(documentsPath() + "Terms_DataStore.tmp"));

    DataStore reopened{std::string(kTermsStoreId)};
    TermsSharedData read;
    // Set before loading, so that a load which touched this field would be noticed.
    read.htmlConversionControllerFormat = "kept";
    read.loadStoredConfig(reopened);
    EXPECT_EQ(read.countryCode, state.countryCode);
    EXPECT_EQ(read.versionUserAccepted, state.versionUserAccepted);
    EXPECT_TRUE(read.hasAcceptedOnFirstRun);
    EXPECT_TRUE(read.reacceptIsPending);
    EXPECT_EQ(read.ageOfUserOnAccept, state.ageOfUserOnAccept);
    // The date and the configuration are optional, so each is asserted before it is dereferenced.
    ASSERT_TRUE(read.dateLastCheckedDate);
    EXPECT_DOUBLE_EQ(*read.dateLastCheckedDate, *state.dateLastCheckedDate);
    ASSERT_TRUE(read.lastTermsConfig);
    expectSameConfig(*read.lastTermsConfig, *state.lastTermsConfig);
    EXPECT_FALSE(read.ageGateRequired);
    EXPECT_TRUE(read.termAcceptanceRequired);
    EXPECT_TRUE(read.canPassUnderAge);
    EXPECT_EQ(read.previousTermsComplianceLevel, state.previousTermsComplianceLevel);
    EXPECT_TRUE(read.euDialogText);
    // The clean-up format is not stored; the reader keeps its own.
    EXPECT_EQ(read.htmlConversionControllerFormat, std::optional<std::string>("kept"));

    const std::string file = det::test::readFile(documentsPath() + "Terms_DataStore");
    EXPECT_NE(file.find("<key>$archiver</key>\n\t<string>NSKeyedArchiver</string>"), std::string::npos);
    EXPECT_NE(file.find("<key>$top</key>"), std::string::npos);
    EXPECT_EQ(file.find("htmlConversionControllerFormat"), std::string::npos);
    // This key occurs in the state's record and not in the configuration's, so it picks the right
    // line; "countryCode" occurs in both and could not. The order is part of the file format, so
    // moving a field in the archiving code fails here.
    expectKeysInOrder(lineWith(file, "hasAcceptedOnFirstRun"),
                      {"countryCode", "versionUserAccepted", "hasAcceptedOnFirstRun", "reacceptIsPending",
                       "ageOfUserOnAccept", "dateLastCheckedDate", "lastTermsConfig", "ageGateRequired",
                       "termAcceptanceRequired", "canPassUnderAge", "previousTermsComplianceLevel", "euDialogText"});
    // In the same way this key belongs to the configuration alone.
    expectKeysInOrder(lineWith(file, "requiresTermsAccept"),
                      {"termsOfService", "eula", "privacyPolicy", "countryCode", "version", "ageRequired",
                       "ageFailureWaitTime", "chinaAdvisoryDisplaySeconds", "shouldDisplayChinaAdvisory",
                       "requiresReaccept", "requiresTermsAccept", "realNameSensitive", "displayImpressum",
                       "euDialogText"});
    det::test::writeFuzzSeed("fuzz_keyed_archive", "terms_store", file);
}

TEST_F(TermsTest, MissingKeysReadAsTheArchiveWroteThem)
{
    // A new state has the age gate on; one archived without the key reads it off.
    EXPECT_TRUE(TermsSharedData().ageGateRequired);
    // Stands for a file with a single known key; every other field has to manage without one.
    ArchiveObject old;
    old.className = "TermsSharedData";
    old.add("hasAcceptedOnFirstRun", ArchiveValue::ofBool(true));
    const TermsSharedData read = TermsSharedData::unarchived(old);
    EXPECT_FALSE(read.ageGateRequired);
    EXPECT_TRUE(read.hasAcceptedOnFirstRun);
    EXPECT_FALSE(read.ageOfUserOnAccept) << "an old file without the age has none, not 0";
    EXPECT_FALSE(read.versionUserAccepted);
    EXPECT_FALSE(read.euDialogText);

    // Absent objects of a configuration are written as nothing and read as none.
    TermsServerData sparse;
    // The two fields are cleared so that a default cannot be written in their place.
    // termsOfService needs no clearing, as a new configuration has none.
    sparse.countryCode.reset();
    sparse.ageRequired.reset();
    const TermsServerData back = TermsServerData::unarchived(*sparse.archived().object);
    EXPECT_FALSE(back.countryCode);
    EXPECT_FALSE(back.ageRequired);
    EXPECT_FALSE(back.termsOfService);
    TermsSharedData withConfig;
    withConfig.lastTermsConfig = back;
    // A configuration without an age and no configuration at all are different cases: the first
    // gives a minimum of 0, the second 13.
    EXPECT_EQ(withConfig.minimumAgeOfUser(), 0) << "a configuration without an age lets every age pass";
    // Age 0 against a minimum of 0 passes, so the limit itself counts as old enough.
    withConfig.ageOfUserOnAccept = 0;
    EXPECT_TRUE(withConfig.didUserAcceptTermsAboveCriteria());
    EXPECT_EQ(TermsSharedData().minimumAgeOfUser(), 13);

    // Age compliance: only 0, 1 and 2 are values.
    for (const int64_t stored : {0, 1, 2, 3, 7, -1}) {
        ArchiveObject compliance;
        compliance.className = "AgeCompliance";
        compliance.add("ageCompliance", ArchiveValue::ofInteger(stored));
        // The values 3, 7 and -1 all read as 0, which is the unknown state. The lower bound is
        // tested before the cast, since -1 would turn into a huge unsigned number.
        const uint64_t expected = stored >= 0 && stored <= 2 ? static_cast<uint64_t>(stored) : 0;
        EXPECT_EQ(AgeCompliance::unarchived(compliance).type, expected) << stored;
    }
    // The constructor takes 7 as it is, unlike the archive reader, so name() has its own fallback
    // for it.
    EXPECT_STREQ(AgeCompliance(7).name(), "unknown");
    EXPECT_STREQ(AgeCompliance(AgeComplianceOver).name(), "over");
}

TEST_F(TermsTest, SecondsSinceTheLastCheck)
{
    TermsSharedData state;
    // Without a recorded check the result is a fixed, very large number of seconds, so the last
    // check counts as long past.
    EXPECT_EQ(state.millisSinceLastCheckedDate(), 978307200.0);
    state.dateLastCheckedDate = secondsNow() - 90;
    // The result is in seconds despite the method's name: a check 90 seconds ago gives about 90,
    // not 90000. The tolerance covers the time between the two readings of the clock.
    EXPECT_NEAR(state.millisSinceLastCheckedDate(), 90.0, 2.0);
}

TEST_F(TermsTest, SharedAgeComplianceSurvivesInItsOwnStore)
{
    {
        // The handler opens its own store under its own file name, so this value does not depend
        // on the terms store.
        PellmarrowSharedDataHandler handler;
        EXPECT_EQ(handler.userAgeCompliance().type, AgeComplianceUnknown);
        handler.setUserAgeCompliance(AgeCompliance(AgeComplianceOver));
        // The value is set in memory and written in the background, so the file is certain to be
        // there only after this wait.
        handler.store().waitForWrites();
    }
    EXPECT_TRUE(det::test::fileExists(documentsPath() + "Pellmarrow_Shared_DataStore"));
    PellmarrowSharedDataHandler reopened;
    EXPECT_EQ(reopened.userAgeCompliance().type, AgeComplianceOver);
}

TEST_F(TermsTest, DamagedStoreFilesGiveAnEmptyStoreAndALogLine)
{
    // A good file first, to cut and spoil.
    std::string good;
    {
        DataStore store{std::string("Damaged")};
        TermsSharedData state;
        // The country is put in twice on purpose: inside the record and as the store's own entry.
        // The foreign class below removes the record, and the second entry shows that the rest
        // survives.
        state.countryCode = "FR";
        state.saveStoredConfig(store);
        store.setCountryCode(std::string("FR"));
        // Writes before returning, so the next line reads a finished file.
        store.writeToFileAndWait(true);
        good = det::test::readFile(documentsPath() + "Damaged");
    }
    const std::string foreign = [&] {
        std::string text = good;
        const std::string from = "<string>TermsSharedData</string>";
        // The new text does not contain the old one, so each pass leaves one fewer and the loop
        // ends.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from))
            text.replace(at, from.size(), "<string>NSURLSessionTask</string>");
        return text;
    }();
    // The damage reaches different depths: bytes that are no plist, a plist that is no archive,
    // and an archive whose root points nowhere. The length 11 of the garbage takes in the
    // literal's closing zero byte, so a zero is tried as well.
    const struct {
        const char* name;
        std::string bytes;
        bool logged;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), true},
        {"garbage", std::string("\x01\x02garbage\xff", 11), true},
        {"empty", std::string(), true},
        {"plist but no archive", "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>", true},
        {"reference past the end", [&] {
             std::string text = good;
             const size_t at = text.find("<key>root</key>");
             // The 9 is the length of "<integer>", so num is the first digit of the root's index.
             // The digits up to the next tag give way to 999, far beyond the few objects in this
             // file.
             const size_t num = text.find("<integer>", at) + 9;
             text.replace(num, text.find('<', num) - num, "999");
             return text;
         }(), true},
    };
    for (const auto& c : cases) {
        m_log.clear();
        // The file is replaced before the store is opened, because opening is what reads it. The
        // log is cleared first, so a line from an earlier case cannot satisfy the check.
        m_documents.write("Damaged", c.bytes);
        DataStore store{std::string("Damaged")};
        EXPECT_TRUE(store.dictionary().empty()) << c.name;
        EXPECT_EQ(logContains("[TermsSDK] Exception while reading store"), c.logged) << c.name << "\n" << logText();
        // c refers into the array, so the difference of the addresses is the case's index and the
        // seeds are named damaged_0 to damaged_4.
        det::test::writeFuzzSeed("fuzz_keyed_archive", std::string("damaged_") + std::to_string(&c - cases),
                                 c.bytes);
    }

    // A class outside the module's is dropped, the rest of the store stays.
    m_log.clear();
    // The file is sound apart from the class name, so only that object may be lost and not the
    // store.
    m_documents.write("Damaged", foreign);
    DataStore store{std::string("Damaged")};
    EXPECT_EQ(store.countryCode(), std::optional<std::string>("FR"));
    EXPECT_EQ(store.dictionary().count("termsData"), 0u);
    EXPECT_TRUE(logContains("class 'NSURLSessionTask' is not read")) << logText();

    // A field of the wrong type reads as missing.
    ArchiveObject mistyped;
    // The class name is right and just the values have the wrong type, so this reaches the check
    // on single fields and not the one on classes.
    mistyped.className = "TermsSharedData";
    mistyped.add("countryCode", ArchiveValue::ofInteger(5));
    mistyped.add("ageOfUserOnAccept", ArchiveValue::ofText("fifteen"));
    mistyped.add("lastTermsConfig", ArchiveValue::ofText("not a record"));
    const TermsSharedData read = TermsSharedData::unarchived(mistyped);
    EXPECT_FALSE(read.countryCode);
    EXPECT_FALSE(read.ageOfUserOnAccept);
    EXPECT_FALSE(read.lastTermsConfig);
    EXPECT_TRUE(logContains("'countryCode' of TermsSharedData has the wrong type"));
}

TEST_F(TermsTest, BackgroundWritesStoreTheStateOfTheirSave)
{
    // Forty saves are queued without waiting, so writes and changes to the same dictionary
    // overlap. Each save has to carry its own copy of the state, and the last one queued has to be
    // the last in the file.
    DataStore store{std::string(kTermsStoreId)};
    TermsSharedData state;
    for (int age = 1; age <= 40; ++age) {
        state.ageOfUserOnAccept = age;
        state.saveStoredConfig(store);
        // Changes after a save never reach that save's file.
        store.dictionary()["scratch"] = ArchiveValue::ofInteger(age * 1000);
    }
    store.waitForWrites();
    DataStore reopened{std::string(kTermsStoreId)};
    TermsSharedData read;
    read.loadStoredConfig(reopened);
    EXPECT_EQ(read.ageOfUserOnAccept, std::optional<int64_t>(40));
    ASSERT_EQ(reopened.dictionary().count("scratch"), 1u);
    EXPECT_EQ(reopened.dictionary().at("scratch").integer, 39000) << "the last save came before the last change";
}

TEST_F(TermsTest, ANewStoreReadsWhatAQueuedWriteOfItsFileLeaves)
{
    // A menu opening replaces the terms object right after the last one queued its save: the new one must
    // read that save, not the file before it.
    for (int age = 1; age <= 25; ++age) {
        // Each pass opens a new store on the same file while the write of the previous one may
        // still be queued, so opening has to wait for that write. The write must also outlive the
        // store that queued it, which is gone by then.
        DataStore store{std::string(kTermsStoreId)};
        TermsSharedData state;
        state.loadStoredConfig(store);
        // The first pass finds no file and no age, so value_or gives 0, which is 1 - 1; pass 25
        // has to find 24.
        EXPECT_EQ(state.ageOfUserOnAccept.value_or(0), age - 1);
        state.ageOfUserOnAccept = age;
        state.saveStoredConfig(store);
    }
    // No store is left to wait on, so the static call makes sure that no write is still queued
    // when the test ends.
    DataStore::waitForAllWrites();
}

TEST_F(TermsTest, StoresWithoutAFileAndBadIds)
{
    // A store without an id lives in memory only: it has no path, and a write reports success
    // though there is no file to write.
    DataStore memoryOnly{std::nullopt};
    EXPECT_FALSE(memoryOnly.saveFilePath());
    EXPECT_TRUE(memoryOnly.writeToFileAndWait(true));
    DataStore named{std::string(kTermsStoreId)};
    EXPECT_EQ(named.saveFilePath(), std::optional<std::string>(documentsPath() + "Terms_DataStore"));
    // An id of one letter is refused by ending the process.
    EXPECT_DEATH(DataStore(std::string("X")), "Need to have a valid identifier to use this");
}

TEST_F(TermsTest, PolicyAddressesComeFromOverrideCacheBundleOrDefault)
{
    // These settings are the last resort, used when no bundle and no configuration gives an
    // address.
    setting(setting::kUserAgreementUrl, "https://default.example.invalid/en");
    setting(setting::kPrivacyPolicyUrl, "https://default.example.invalid/privacy/en");
    const std::string mainFolder = m_documents.path() + "/Main.bundle";
    m_documents.write("Main.bundle/en.strings",
                      "/* addresses */\n\"pellmarrow_defaultUserAgreementUrl\" = \"https://bundle.example.invalid/ua\";\n");
    m_documents.write("Override.bundle/en.strings",
                      "\"pellmarrow_UserAgreementUrl\" = \"https://override.example.invalid/ua\";\n"
                      "\"pellmarrow_privacyPolicyUrl\" = \"undef\";\n");
    // An empty file still makes a bundle, one in which every key is missing. A folder that does
    // not exist gives no bundle at all.
    m_documents.write("Empty.bundle/en.strings", "");
    const auto main = StringsBundle::atPath(mainFolder);
    const auto override = StringsBundle::atPath(m_documents.path() + "/Override.bundle");
    const auto empty = StringsBundle::atPath(m_documents.path() + "/Empty.bundle");
    ASSERT_TRUE(main && override && empty);
    EXPECT_FALSE(StringsBundle::atPath(m_documents.path() + "/Missing.bundle"));

    TermsSharedData state;
    // The next three checks change one source at a time: the main bundle is used when it has the
    // key, the setting steps in when it does not, and the override bundle goes before both.
    EXPECT_EQ(state.urlForUserAgreement(main, std::nullopt), "https://bundle.example.invalid/ua");
    EXPECT_EQ(state.urlForUserAgreement(empty, std::nullopt), "https://default.example.invalid/en");
    EXPECT_EQ(state.urlForUserAgreement(main, override), "https://override.example.invalid/ua");
    // "undef" in the override bundle counts as missing.
    EXPECT_EQ(state.urlForPrivacyPolicy(main, override), "https://default.example.invalid/privacy/en");
    state.lastTermsConfig = TermsServerData();
    state.lastTermsConfig->privacyPolicy = "https://cached.example.invalid/privacy";
    // The override says "undef", so the configuration's address is taken, ahead of the setting
    // that answered a moment ago.
    EXPECT_EQ(state.urlForPrivacyPolicy(main, override), "https://cached.example.invalid/privacy");
    // The configuration has no agreement address, so this result stays as it was: each address is
    // looked up on its own.
    EXPECT_EQ(state.urlForUserAgreement(main, override), "https://override.example.invalid/ua");
}

TEST_F(TermsTest, CleanUpAddressesEscapeEverythingButUnreservedCharacters)
{
    setting(setting::kCertificationDomain, "certified.example.invalid");
    TermsSharedData state;
    // The escaped address takes the place of %@.
    state.htmlConversionControllerFormat = "https://terms.example.invalid/clean?url=%@";
    // Even the address's own punctuation is escaped, since it becomes the value of a query: ":"
    // gives %3A, "/" gives %2F and "&" gives %26, which would otherwise end the value. A space
    // becomes %20 and a plus sign %2B, so the two stay apart, while "~", "_", "." and "-" are left
    // as they are.
    EXPECT_EQ(state.makeCleanupUrlString("https://a.example.invalid/p a?x=1&y=2;z,w+v~_.-"),
              "https://terms.example.invalid/clean?url=https%3A%2F%2Fa.example.invalid%2Fp%20a%3Fx%3D1%26y%3D2%3Bz%2Cw%2Bv~_.-");
    m_documents.write("Main.bundle/en.strings",
                      "\"pellmarrow_defaultUserAgreementUrl\" = \"https://certified.example.invalid/ua\";\n"
                      "\"pellmarrow_defaultPrivacyPolicyUrl\" = \"https://pages.example.invalid/privacy\";\n");
    const auto main = StringsBundle::atPath(m_documents.path() + "/Main.bundle");
    // An address on the certification site is shown as it is; others go through the clean-up service.
    EXPECT_EQ(state.urlForUserAgreement(main, std::nullopt, true), "https://certified.example.invalid/ua");
    EXPECT_EQ(state.urlForPrivacyPolicy(main, std::nullopt, true),
              "https://terms.example.invalid/clean?url=https%3A%2F%2Fpages.example.invalid%2Fprivacy");
    // A new state has no format, and asking for a clean-up address without one ends the process.
    TermsSharedData noFormat;
    EXPECT_DEATH(noFormat.makeCleanupUrlString("x"), "No htmlConversionControllerFormat specified");
}

TEST_F(TermsTest, StringsFilesReadTheirPairsAndStopAtABreak)
{
    std::string problem;
    // One text tries several forms: a byte order mark at the start, both kinds of comment,
    // escapes, and a key and value without quotes. The last value is never closed, which is where
    // reading stops.
    const auto texts = parseStringsFile("\xEF\xBB\xBF// comment\n\"a\" = \"x \\\"q\\\" \\u00e9\\n\";\n"
                                        "/* block */ b = word;\n\"c\" = \"unclosed", &problem);
    EXPECT_EQ(texts.at("a"), "x \"q\" \xC3\xA9\n");
    EXPECT_EQ(texts.at("b"), "word");
    // The broken pair is dropped whole and the pairs before it are kept; the reason is given
    // through the second argument.
    EXPECT_EQ(texts.count("c"), 0u);
    EXPECT_NE(problem.find("unclosed text"), std::string::npos);
    det::test::writeFuzzSeed("fuzz_strings_file", "pairs", "\"a\" = \"x \\u00e9\";\n/* c */ b = w;\n");

    // The content's bundle has both default addresses.
    const auto bundle = StringsBundle::atPath(det::test::sourceDir() + "/content/ipad/AgeVerification.bundle");
    ASSERT_TRUE(bundle);
    EXPECT_NE(bundle->localizedString("pellmarrow_defaultUserAgreementUrl", "").find("example.invalid"),
              std::string::npos);
    EXPECT_NE(bundle->localizedString("pellmarrow_defaultPrivacyPolicyUrl", "").find("example.invalid"),
              std::string::npos);
}
