// The cloud copy of the profile through the bridge: upload and download over the local container, the
// status values, transfers given up, and the local save kept aside before an import.
#include "tests/game/profile/ProfileFixture.h"

#include "host/dispatch/MainQueue.h"
#include "host/gamecenter/GameCenterService.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/SaveDocument.h"

#include <cstdlib>
#include <memory>

using namespace profile_test;

namespace {

// Plays the cloud with a temporary folder and settings kept in memory. Transfers finish on the
// main queue, so a test starts one, calls drain() and then reads the status. The cloud folder is
// separate from the documents folder that holds the local save.
class CloudCopyTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        manager = ProfileManager::getInstance();
        manager->resetProfilesForTests();
        manager->connectProfileHooks();
        settings = std::make_shared<host::settings::MemorySettings>();
        settings->set("icloud.folder", cloud.path());
        host::settings::PlatformSettings::install(settings);
        // Work still queued by an earlier test would otherwise run in the first drain() here and
        // change the status.
        host::dispatch::discardMain();
        IOSWrapper::resetICloudStatus();
    }
    void TearDown() override
    {
        // Queued answers are dropped before the settings and profiles they would use are taken
        // away.
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
        manager->resetProfilesForTests();
        ProfileTest::TearDown();
    }
    // One pass stands for one frame, so a transfer delayed by icloud.delay_frames needs more
    // passes than its delay.
    void drain(int passes = 4)
    {
        for (int i = 0; i < passes; ++i)
            host::dispatch::drainMain();
    }
    // Makes a profile in slot 0, switches to it and saves it, so that memory and disk agree before
    // the test goes on. The money of 321 is what the download test looks for later.
    PlayerProfile* profileNamed(const std::string& name)
    {
        manager->newProfile(0);
        EXPECT_EQ(manager->switchProfile(0), 130);
        PlayerProfile* profile = manager->getCurrentProfile();
        profile->setString(ProfileValueName, name);
        profile->setInt(ProfileValueMoney, 321);
        manager->saveCurrentProfile(false);
        return profile;
    }
    std::string cloudDocument() const { return cloud.path() + "/Documents/QMRSavedGame"; }

    det::test::TempDir cloud;
    std::shared_ptr<host::settings::MemorySettings> settings;
    ProfileManager* manager = nullptr;
};

} // namespace

TEST_F(CloudCopyTest, WithoutAContainerBothDirectionsEndAtFive)
{
    settings->set("icloud.folder", "");
    EXPECT_FALSE(IOSWrapper::isICloudAvailable());
    // Without a container the status is set at once, which is why nothing is drained before it is
    // read.
    IOSWrapper::uploadSaveToICloud();
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 5);
    IOSWrapper::downloadSaveFromICloud();
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 5);
}

TEST_F(CloudCopyTest, UploadThenDownloadInAnotherDataFolderGivesTheSameProfile)
{
    // Both names need several bytes per character in UTF-8, so bytes lost or converted on the way
    // would change them.
    for (const std::string name : {"Zażółć gęślą jaźń", "侦探小明"}) {
        manager->resetProfilesForTests();
        profileNamed(name);
        const std::string text = readCurrentSaveText();
        // With a delay of 2, the status is still 8 after two passes and turns to 1 only in the
        // passes that follow.
        settings->set("icloud.delay_frames", "2");
        IOSWrapper::uploadSaveToICloud();
        EXPECT_EQ(IOSWrapper::getICloudStatus(), 8);
        drain(2);
        EXPECT_EQ(IOSWrapper::getICloudStatus(), 8); // still on its way
        drain();
        ASSERT_EQ(IOSWrapper::getICloudStatus(), 1);
        EXPECT_TRUE(det::test::readFile(cloudDocument()) == text);
        IOSWrapper::resetICloudStatus();

        // Another device: its own documents folder and no profile yet.
        det::test::TempDir other;
        setGameDocumentsPath(other.path() + "/");
        // Drops the profiles held in memory. The name and money found below can then only have
        // come from the cloud document.
        manager->resetProfilesForTests();
        IOSWrapper::downloadSaveFromICloud();
        drain(6);
        ASSERT_EQ(IOSWrapper::getICloudStatus(), 2) << name;
        ASSERT_NE(manager->getCurrentProfile(), nullptr);
        EXPECT_EQ(manager->getCurrentProfile()->getString(ProfileValueName), name);
        EXPECT_EQ(manager->getCurrentProfile()->getInt(ProfileValueMoney), 321);
        EXPECT_NE(readCurrentSaveText().find("ProfileName=\"" + name + "\""), std::string::npos);
        // Has to happen before the temporary folder goes out of scope at the end of this round.
        setGameDocumentsPath(documents.path() + "/");
    }
}

TEST_F(CloudCopyTest, RefusedTextsEndAtFourAndLeaveTheProfileAlone)
{
    PlayerProfile* profile = profileNamed("Local");
    const std::string before = det::test::readFile(savePath(profileSaveFileName(0)));
    // Texts that are not valid UTF-8: bytes that never occur in it, an overlong form and half of a
    // surrogate pair. After them come an empty text and one that is a single byte over the limit.
    for (const std::string& bytes : {std::string("<DetectiveSave \xff\xfe/>"), std::string("\xc0\xaf"),
                                     std::string("\xed\xa0\x80"), std::string(),
                                     std::string(SaveDocument::kMaxContentBytes + 1, 'a')}) {
        cloud.write("Documents/QMRSavedGame", bytes);
        IOSWrapper::downloadSaveFromICloud();
        drain();
        EXPECT_EQ(IOSWrapper::getICloudStatus(), 4) << bytes.size();
        // The same profile object must still be current, and the file on disk unchanged, so a
        // refusal comes before anything is replaced.
        EXPECT_EQ(manager->getCurrentProfile(), profile);
        EXPECT_EQ(det::test::readFile(savePath(profileSaveFileName(0))), before);
    }
}

TEST_F(CloudCopyTest, AMissingDocumentEndsAtSeven)
{
    profileNamed("Local");
    IOSWrapper::downloadSaveFromICloud();
    drain();
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 7);
}

TEST_F(CloudCopyTest, AGivenUpTransferImportsNothingAndAnImportKeepsTheOldSaveAside)
{
    profileNamed("Cloud");
    IOSWrapper::uploadSaveToICloud();
    drain();
    ASSERT_EQ(IOSWrapper::getICloudStatus(), 1);
    // The local name now differs from the uploaded one, so an import that should not happen would
    // show as "Cloud".
    manager->getCurrentProfile()->setString(ProfileValueName, "Local");
    manager->saveCurrentProfile(false);
    const std::string localSave = det::test::readFile(savePath(profileSaveFileName(0)));

    // The popup gives up (reset) before the answer: the late answer is dropped.
    settings->set("icloud.delay_frames", "3");
    IOSWrapper::downloadSaveFromICloud();
    IOSWrapper::resetICloudStatus();
    // Eight passes go well beyond the delay of 3, so the late answer has had its chance to arrive.
    drain(8);
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 0);
    EXPECT_EQ(manager->getCurrentProfile()->getString(ProfileValueName), "Local");

    // A newer transfer replaces an older one the same way.
    IOSWrapper::downloadSaveFromICloud();
    // The status must end at 1, the result of the upload, and not at 2, which the replaced
    // download would have set.
    IOSWrapper::uploadSaveToICloud();
    drain(8);
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 1);
    EXPECT_EQ(manager->getCurrentProfile()->getString(ProfileValueName), "Local");

    // A download that lands copies the local save aside first.
    cloud.write("Documents/QMRSavedGame", readCurrentSaveText());
    // Saved under a new name after the cloud text was taken, so the local file differs from what
    // is about to be imported.
    manager->getCurrentProfile()->setString(ProfileValueName, "Before");
    manager->saveCurrentProfile(false);
    const std::string beforeImport = det::test::readFile(savePath(profileSaveFileName(0)));
    IOSWrapper::downloadSaveFromICloud();
    drain(8);
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 2);
    EXPECT_EQ(det::test::readFile(savePath(profileSaveFileName(0)) + ".before-icloud"), beforeImport);
    // Makes sure the copy kept aside is the latest local save, since the earlier one has different
    // bytes.
    EXPECT_NE(localSave, beforeImport);
}

TEST_F(CloudCopyTest, ASolvedCaseReportsTheSolvedCountToTheSignedInPlayer)
{
    // Points the data folder at the temporary directory before the service is reset, so scores
    // stay out of the real one; the final 1 replaces a value already set.
    setenv("XDG_DATA_HOME", cloud.path().c_str(), 1);
    host::gamecenter::GameCenterService::shared().resetForTests();
    settings->set("gamecenter.player", "Ada");
    settings->set("gamecenter.leaderboard", "org.example.demo.solved");
    IOSWrapper::initGameCenter();
    drain();
    ASSERT_TRUE(IOSWrapper::isGameCenterLoggedIn());
    PlayerProfile* profile = profileNamed("Solver");
    // Two solved cases must leave a score of 2: the running count is reported, not 1 for each
    // case.
    profile->onCaseSolved();
    profile->onCaseSolved();
    drain();
    EXPECT_EQ(host::gamecenter::GameCenterService::shared().scores().at("org.example.demo.solved"), 2);
    // The delegate is shared by the process, so it is cleared for the tests that follow.
    IOSMultiDelegate::sharedInstance()->resetForTests();
}
