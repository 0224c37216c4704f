// The profile manager over the demo game's definitions, with a documents folder of the test's own.
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/AchievementsPaused.h"

#include "game/foundation/Case.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/InAppPurchaseObject.h"
#include "tests/game/foundation/WorkbookFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace profile_test;

namespace {

// A file that cannot be opened gives an empty string, because nothing is read from its buffer.
// Where two reads are compared, the test therefore has to know by other means that the file was
// there. Binary mode keeps the line ends as written, which the exact comparisons of the list rely
// on.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed at the end of
// the statement and the manager can read the file straight after the call.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The manager is a singleton, so its list, current profile and achievement queue would carry over
// from one test to the next. Resetting it both before and after each test keeps the tests
// independent of their order.
class ProfileManagerTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        manager = ProfileManager::getInstance();
        manager->resetProfilesForTests();
        manager->connectProfileHooks();
    }
    void TearDown() override
    {
        // The manager lets go of its profiles before the base fixture is torn down, the reverse of
        // the order in SetUp.
        manager->resetProfilesForTests();
        ProfileTest::TearDown();
    }

    std::string listPath() const { return savePath("profilelist.rvk"); }
    // The full path, for byte comparisons with readFile. Tests that look for markup inside a save
    // pass the bare file name to readSaveText instead.
    std::string saveOf(int index) const { return savePath(profileSaveFileName(index)); }
    // A folder where the save's temporary file goes makes every save of that index fail until unblocked.
    void blockSave(int index) const { documents.write(profileSaveFileName(index) + ".tmp/blocker", ""); }
    // The blocked path is a folder with a file in it, so a plain remove would fail; remove_all
    // also accepts a path that does not exist.
    void unblockSave(int index) const { std::filesystem::remove_all(saveOf(index) + ".tmp"); }

    // Borrowed from getInstance; the fixture never deletes it.
    ProfileManager* manager = nullptr;
};

} // namespace

// The result codes used throughout: newProfile gives 128 when the save was written and 129 when it
// was not, switchProfile gives 130 for a loaded save and 129 otherwise, and deleteProfile gives
// 128.
TEST_F(ProfileManagerTest, NewProfilesAreListedHighestIndexFirstAndReadBack)
{
    EXPECT_EQ(manager->newProfile(0), 128);
    EXPECT_TRUE(det::test::fileExists(saveOf(0)));
    EXPECT_TRUE(manager->profileExists(0));
    EXPECT_FALSE(manager->profileExists(2));
    // The list is compared whole, so indentation, attribute order and the closing newline are part
    // of the expectation. The default name is built from the index.
    EXPECT_EQ(readFile(listPath()), "<DetectiveProfileList>\n    <Profile Index=\"0\" Name=\"Profile 0\"/>\n"
                                    "</DetectiveProfileList>\n");

    // A second creation keeps the listed name and rewrites the save.
    std::remove(saveOf(0).c_str());
    EXPECT_EQ(manager->newProfile(0), 128);
    EXPECT_TRUE(manager->profileExists(0));
    EXPECT_EQ(manager->getProfileList().size(), 1u);

    manager->newProfile(2);
    const std::string list = readFile(listPath());
    // Positions in the text stand for the order of entries. If index 2 were missing, find would
    // give npos, the largest value, and the comparison would fail.
    EXPECT_LT(list.find("Index=\"2\""), list.find("Index=\"0\""));

    det::test::writeFuzzSeed("fuzz_profile_list", "two_profiles", readFile(listPath()));
    // The reset empties the list in memory, so the names checked below can only come from the
    // file. The map sorts by index, which is why 0 comes first here although the file starts with
    // 2.
    manager->resetProfilesForTests();
    manager->readProfileList();
    const std::map<int, std::string> expected{{0, "Profile 0"}, {2, "Profile 2"}};
    EXPECT_EQ(manager->getProfileList(), expected);
}

TEST_F(ProfileManagerTest, TheWorkbookSavedByASpreadsheetApplicationGivesTheSameNewGame)
{
    manager->newProfile(0);
    const std::string fromGenerator = readFile(saveOf(0));
    // Two missing saves would both read as empty strings and compare equal, so the first one must
    // be shown to have real content.
    ASSERT_GT(fromGenerator.size(), 10000u);

    // The content's workbook as LibreOffice Calc writes it back: prefixed worksheets, left-out empty cells,
    // padding cells, rich-text keys, notes.
    det::test::TempDir saved;
    const std::string content = readFile(det::test::sourceDir() + "/content/configs.xml");
    // From here on the fixture's workbook path names the rewritten copy, which is read when the
    // world is restarted.
    workbookFile = saved.write("configs.xml", foundation_test::appWorkbookXml(foundation_test::sheetsOf(content)));
    // Makes sure the rewrite took effect: with prefixed element names, the plain opening tag must
    // not occur anywhere. Otherwise the test would compare the generator's format with itself.
    ASSERT_EQ(readFile(workbookFile).find("<Worksheet"), std::string::npos);
    // The manager and the world start anew, so that the second game is built from the rewritten
    // workbook and not from definitions already in memory.
    manager->resetProfilesForTests();
    restartWorld();
    // Without removing the old save, a creation that wrote nothing would still pass the comparison
    // below.
    std::remove(saveOf(0).c_str());
    std::remove(listPath().c_str());
    manager->newProfile(0);
    EXPECT_EQ(readFile(saveOf(0)), fromGenerator);
}

TEST_F(ProfileManagerTest, ANewProfileWhoseSaveCannotBeWrittenIsNotListed)
{
    ASSERT_EQ(manager->newProfile(0), 128);
    const std::string list = readFile(listPath());

    blockSave(2);
    // Neither the map nor the list file may change: an index is listed only once its save has been
    // written. A listed profile without a save could not be loaded.
    EXPECT_EQ(manager->newProfile(2), 129);
    EXPECT_FALSE(manager->profileExists(2));
    EXPECT_EQ(manager->getProfileList().count(2), 0u);
    EXPECT_EQ(readFile(listPath()), list);

    // Creating a listed index again: the old save is kept, and so is its entry.
    blockSave(0);
    EXPECT_EQ(manager->newProfile(0), 129);
    EXPECT_TRUE(manager->profileExists(0));
    EXPECT_EQ(manager->getProfileList().count(0), 1u);

    // Only index 2 is freed. Index 0 stays blocked, so creating one profile must not depend on
    // being able to save another.
    unblockSave(2);
    EXPECT_EQ(manager->newProfile(2), 128);
    EXPECT_EQ(manager->getProfileList().count(2), 1u);
}

TEST_F(ProfileManagerTest, ADamagedOrMissingListReadsAsEmptyAndTheFirstEntryOfAnIndexWins)
{
    // No list has been written yet, so this is the case of the missing file.
    manager->readProfileList();
    EXPECT_TRUE(manager->getProfileList().empty());
    // The text breaks off inside an attribute value. Index 1 stands before the break, yet nothing
    // of a damaged list may be taken over.
    writeFile(listPath(), "<DetectiveProfileList><Profile Index=\"1\" Name=\"a");
    manager->readProfileList();
    EXPECT_TRUE(manager->getProfileList().empty());
    // Index 1 appears twice, the second time under another element name, and must keep "first"
    // either way. The entry for 3 has no name and is still listed, with an empty one.
    writeFile(listPath(), "<DetectiveProfileList><Profile Index=\"1\" Name=\"first\"/>"
                          "<Other Index=\"1\" Name=\"second\"/><Profile Index=\"3\"/></DetectiveProfileList>");
    manager->readProfileList();
    const std::map<int, std::string> expected{{1, "first"}, {3, ""}};
    EXPECT_EQ(manager->getProfileList(), expected);
}

TEST_F(ProfileManagerTest, SwitchingLoadsTheSaveOrReportsThatNoneCouldBeLoaded)
{
    AchievementsPaused paused;
    // Recording starts before the failed switch, so the exact list checked below also proves that
    // neither that switch nor the creation posted any of these three kinds.
    EventRecorder recorder({kAchievementGatherMoney, kAchievementGatherSweets, kEventNewProfileCreated});
    EXPECT_EQ(manager->switchProfile(5), 129);
    EXPECT_EQ(manager->getCurrentProfile(), nullptr);
    EXPECT_EQ(currentPlayerProfile(), nullptr);

    manager->newProfile(0);
    EXPECT_EQ(manager->switchProfile(0), 130);
    ASSERT_NE(manager->getCurrentProfile(), nullptr);
    // The global accessor and the manager must hand out the same object, or game code would change
    // a profile that is never saved.
    EXPECT_EQ(currentPlayerProfile(), manager->getCurrentProfile());
    EXPECT_EQ(manager->getCurrentProfile()->getString(ProfileValueName), "Profile 0");
    EXPECT_EQ(manager->getCurrentIndex(), 0);
    const std::vector<std::pair<int, int>> expected{{42, 0}, {100, 0}, {101, 0}};
    EXPECT_EQ(recorder.events, expected);

    // A failed switch drops the profile that was current.
    EXPECT_EQ(manager->switchProfile(7), 129);
    EXPECT_EQ(manager->getCurrentProfile(), nullptr);
}

TEST_F(ProfileManagerTest, SwitchingClearsEveryCasesProgressOfTheProfileBefore)
{
    manager->newProfile(0);
    manager->newProfile(1);
    ASSERT_EQ(manager->switchProfile(0), 130);
    // Progress is kept on the shared case object, not on the profile. The same pointer is used
    // across all three switches, and this is why a switch has to clear the values before it loads
    // the next save.
    Case* c = Case::getCase(3);
    ASSERT_NE(c, nullptr);
    c->attempts = 3;
    c->timesFailed = 2;
    c->starCount = 2;
    c->solved = true;
    c->gotCandyOnSuspects = true;
    // The fields were set directly in memory. Without this save they would be lost at the switch,
    // and the return to profile 0 below would find nothing to restore.
    manager->saveCurrentProfile(false);

    ASSERT_EQ(manager->switchProfile(1), 130);
    // Profile 1 has never played, so any value other than zero or false here would have leaked
    // from profile 0.
    EXPECT_EQ(c->attempts, 0);
    EXPECT_EQ(c->timesFailed, 0);
    EXPECT_EQ(c->starCount, 0);
    EXPECT_FALSE(c->solved);
    EXPECT_FALSE(c->gotCandyOnSuspects);

    ASSERT_EQ(manager->switchProfile(0), 130);
    EXPECT_EQ(c->attempts, 3);
    EXPECT_EQ(c->timesFailed, 2);
    EXPECT_TRUE(c->solved);
}

TEST_F(ProfileManagerTest, BackToOfficeMarksTheCasePlayedSavesWithoutItAndReadsTheProfileAgain)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    Case* c = Case::getCase(3);
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(c)));
    PlayerProfile* before = manager->getCurrentProfile();
    EXPECT_EQ(before->getCurrentCase(), c);
    EXPECT_EQ(c->startCount, 1);
    EXPECT_TRUE(c->addedOneTimeBonuses);
    // Puts a purchase file on disk, so that its absence after the event shows that a successful
    // save removed it.
    before->addPendingPurchase(3);
    ASSERT_TRUE(before->writePendingPurchases());

    // One event runs the whole chain: the case is marked finished and taken off the profile, the
    // save is written, the purchase file is removed and the profile is read again. The old profile
    // pointer must not be used after this, so the test fetches a new one.
    MinigameEventBus::post(new EventBackToOffice());
    EXPECT_TRUE(c->finished);
    EXPECT_FALSE(det::test::fileExists(pendingPurchasesPath()));
    PlayerProfile* after = manager->getCurrentProfile();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getCurrentCase(), nullptr);
    std::string text = readSaveText(profileSaveFileName(0));
    // The two searches fix the order of steps: the case was already marked finished, and no longer
    // current, when the save was written.
    EXPECT_EQ(text.find("<CurrentCase"), std::string::npos);
    EXPECT_NE(text.find("Finished=\"1\""), std::string::npos);
}

TEST_F(ProfileManagerTest, NextMinigameSavesOnlyWhenAskedAndClearsHigherResourcesOutsideNewspaperCases)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    PlayerProfile* profile = manager->getCurrentProfile();
    Case* c = Case::getCase(3);
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(c)));
    profile->addHigherResourceMax(7, 5);
    profile->setHigherResource(7, 2);
    // Taken after the case has started and the resource is set, so a later difference comes from
    // the events alone.
    const std::string saved = readFile(saveOf(0));

    // With false in the payload the event still changes memory: the puzzles count as entered and
    // resource 7 drops from 2 to 0. Only the file has to stay the same, byte for byte.
    MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(false)));
    EXPECT_TRUE(c->puzzlesEntered);
    EXPECT_EQ(profile->getHigherResource(7), 0);
    EXPECT_EQ(readFile(saveOf(0)), saved);

    MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(true)));
    EXPECT_NE(readFile(saveOf(0)), saved);
    EXPECT_NE(readSaveText(profileSaveFileName(0)).find("PuzzlesEntered=\"1\""), std::string::npos);

    // A newspaper case keeps them.
    Case* news = Case::getCase(60);
    ASSERT_NE(news, nullptr);
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(news)));
    // The earlier event left this at 0, so it is set to 2 again to make keeping it visible.
    profile->setHigherResource(7, 2);
    MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(false)));
    EXPECT_EQ(profile->getHigherResource(7), 2);

    // Finishing a case takes it off the profile and saves, but unlike the way back to the office
    // the test goes on using the same profile object.
    MinigameEventBus::post(new EventFinishCase());
    EXPECT_EQ(profile->getCurrentCase(), nullptr);
    EXPECT_EQ(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);
}

TEST_F(ProfileManagerTest, DeletingTheCurrentProfileLeavesNoneAndAnotherIndexLeavesItLoaded)
{
    manager->newProfile(0);
    manager->newProfile(1);
    ASSERT_EQ(manager->switchProfile(0), 130);
    // Index 1 is not the loaded one, so its save and entry go while profile 0 stays in use.
    EXPECT_EQ(manager->deleteProfile(1), 128);
    EXPECT_NE(manager->getCurrentProfile(), nullptr);
    EXPECT_FALSE(manager->profileExists(1));
    EXPECT_EQ(manager->getProfileList().count(1), 0u);

    EXPECT_EQ(manager->deleteProfile(0), 128);
    EXPECT_EQ(manager->getCurrentProfile(), nullptr);
    EXPECT_FALSE(manager->profileExists(0));
    // An emptied list is still written, as a single closed root element; the file is not deleted.
    EXPECT_EQ(readFile(listPath()), "<DetectiveProfileList/>\n");
}

TEST_F(ProfileManagerTest, ImportWithoutAProfileCreatesProfileZeroAndSavesTheImportedState)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    manager->getCurrentProfile()->setInt(ProfileValueMoney, 777);
    manager->saveCurrentProfile(false);
    // The text is held in memory because deleting the profile takes away the save it was read
    // from.
    const std::string text = readCurrentSaveText();
    manager->deleteProfile(0);
    ASSERT_EQ(manager->getCurrentProfile(), nullptr);

    // An import gives 1 when the text was taken over and 0 when it was refused. With no profile
    // loaded it has to make one first, at index 0.
    EXPECT_EQ(manager->importSaveText(text), 1);
    ASSERT_NE(manager->getCurrentProfile(), nullptr);
    EXPECT_EQ(manager->getCurrentIndex(), 0);
    EXPECT_EQ(manager->getCurrentProfile()->getInt(ProfileValueMoney), 777);
    EXPECT_TRUE(manager->profileExists(0));
    EXPECT_EQ(manager->getProfileList().count(0), 1u);
    // The money must also be in the file, so the import saves at once and does not wait for a
    // later save.
    EXPECT_NE(readSaveText(profileSaveFileName(0)).find("777"), std::string::npos);
}

TEST_F(ProfileManagerTest, ImportReplacesTheProfileInsteadOfMergingAndRefusesWhatItCannotRead)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    PlayerProfile* profile = manager->getCurrentProfile();
    // Two friends are enough to tell replacing from merging: an import that appended would end up
    // with four.
    profile->socialFriends = {"a", "b"};
    profile->setInt(ProfileValueSugar, 5);
    manager->saveCurrentProfile(false);
    const std::string text = readCurrentSaveText();
    EXPECT_FALSE(text.empty());
    // Changed after the text was taken and never saved. The import must bring back the 5 from the
    // text.
    profile->setInt(ProfileValueSugar, 9);

    EXPECT_EQ(manager->importSaveText(text), 1);
    // The import may put a new object in place of the old one, so the pointer is fetched again
    // before it is used.
    profile = manager->getCurrentProfile();
    EXPECT_EQ(profile->socialFriends.size(), 2u);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 5);

    const std::string saved = readFile(saveOf(0));
    // Plain text, a root with a version that must be refused, a root without a version, and
    // nothing at all. Each must give 0 and leave the profile object, its values and the file
    // untouched, so the text has to be judged before the loaded profile is given up.
    for (const std::string& bad : {std::string("garbage"), std::string("<DetectiveSave Version=\"61\"/>"),
                                   std::string("<DetectiveSave/>"), std::string()}) {
        EXPECT_EQ(manager->importSaveText(bad), 0) << bad;
        EXPECT_EQ(manager->getCurrentProfile(), profile);
        EXPECT_EQ(profile->getInt(ProfileValueSugar), 5);
        EXPECT_EQ(readFile(saveOf(0)), saved);
    }
}

TEST_F(ProfileManagerTest, AFailedReloadLeavesNoProfileAndMarksTheIndex)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    // Spoils the file underneath a loaded profile. The reload must not fall back on the state
    // still in memory.
    writeFile(saveOf(0), "not a save");
    manager->reloadCurrentProfile();
    EXPECT_EQ(manager->getCurrentProfile(), nullptr);
    EXPECT_EQ(manager->getCurrentIndex(), ProfileManager::kNoProfileIndex);
    // Events that need a profile are ignored instead of crashing.
    MinigameEventBus::post(new EventFinishCase());
    MinigameEventBus::post(new EventBackToOffice());
}

TEST_F(ProfileManagerTest, AchievementsWaitInTheQueueAndChecksCountSolvedCases)
{
    EXPECT_EQ(manager->popQueuedAchievement(), nullptr);
    // In these constructor calls the fifth value is the kind of check, the sixth the target and
    // the seventh the check's parameter. The queue keeps pointers to these local objects, so each
    // test has to pop them before it ends.
    AchievementDefinition first(901, "A", "B", 0, 75, 1, -1, 0, false, 0, "", false, 0);
    AchievementDefinition second(902, "A", "B", 0, 75, 3, -1, 0, false, 0, "", false, 0);
    // A popup event queues the achievement without checking progress: its target is 3, nothing is
    // solved and no profile is loaded yet.
    MinigameEventBus::post(new MinigameEventQueueAchievementPopup(new EventData<AchievementDefinition*>(&second)));

    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    manager->getCurrentProfile()->solvedCases = 1;
    // One solved case meets the target of 1, so the check queues it behind the one already
    // waiting. The pops below return them in the order they came in.
    MinigameEventBus::post(new MinigameEventForceAchievementCheck(new EventData<AchievementDefinition*>(&first)));
    EXPECT_EQ(first.progress, 1);
    ASSERT_EQ(manager->countQueuedAchievements(), 2u);
    EXPECT_EQ(manager->popQueuedAchievement(), &second);
    EXPECT_EQ(manager->popQueuedAchievement(), &first);
    EXPECT_EQ(manager->popQueuedAchievement(), nullptr);

    // Short of the target: counted, not queued.
    AchievementDefinition third(903, "A", "B", 0, 75, 3, -1, 0, false, 0, "", false, 0);
    manager->checkAchievement(&third);
    EXPECT_EQ(third.progress, 1);
    EXPECT_EQ(manager->popQueuedAchievement(), nullptr);
}

TEST_F(ProfileManagerTest, AchievementChecksCountSolvedCasesAndOwnedOfficeItems)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);

    // 72: the case named by the parameter, when solved.
    AchievementDefinition caseDone(911, "A", "B", 0, 72, 1, 6, 0, false, 0, "", false, 0);
    // Case 6 is not solved yet, so the first check must leave the progress at 0.
    manager->checkAchievement(&caseDone);
    EXPECT_EQ(caseDone.progress, 0);
    Case::getCase(6)->solved = true;
    manager->checkAchievement(&caseDone);
    EXPECT_EQ(caseDone.progress, 1);
    EXPECT_EQ(manager->popQueuedAchievement(), &caseDone);

    // 105 and 106: owned single-choice items that were not unlocked from the start, owned decorations.
    int single = 0, decorations = 0;
    for (const auto& entry : manager->getOfficeItems()) {
        SingleFurnitureItemDescription* item = entry.second;
        if (!item->slot || item->slotType() == 3)
            continue;
        // Items with several choices are the decorations, and all of them become owned. Of the
        // single-choice items exactly two that did not start unlocked are taken, so the count
        // expected below is known whatever else the content holds.
        if (item->slot->multiChoice) {
            item->setOwned(true);
            ++decorations;
        } else if (!item->startUnlocked && single < 2) {
            item->setOwned(true);
            ++single;
        }
    }
    // Guards against content with too few items, which would make the checks below meaningless.
    ASSERT_EQ(single, 2);
    ASSERT_GT(decorations, 0);
    // Two owned items against a target of 5: the progress is 2 and nothing is queued.
    AchievementDefinition furniture(912, "A", "B", 0, 105, 5, -1, 0, false, 0, "", false, 0);
    manager->checkAchievement(&furniture);
    EXPECT_EQ(furniture.progress, 2);
    EXPECT_EQ(manager->popQueuedAchievement(), nullptr);
    AchievementDefinition decor(913, "A", "B", 0, 106, 1, -1, 0, false, 0, "", false, 0);
    manager->checkAchievement(&decor);
    EXPECT_EQ(decor.progress, 1) << "counting stops once the target is reached";
    EXPECT_EQ(manager->popQueuedAchievement(), &decor);
}

// A purchase made during a case: granted in memory and remembered in "i.sv" until a save holds it.
TEST_F(ProfileManagerTest, PendingPurchasesOutliveAFailedSaveAndAreGrantedOnceAfterASuccessfulOne)
{
    InAppPurchaseObject* product = manager->getInAppProduct(3);
    ASSERT_NE(product, nullptr);
    const int amount = static_cast<int>(product->amount);
    ASSERT_GT(amount, 0);

    enum class Event { BackToOffice, NextMinigame, FinishCase };
    for (Event event : {Event::BackToOffice, Event::NextMinigame, Event::FinishCase}) {
        SCOPED_TRACE(static_cast<int>(event));
        // Each round starts from a new save. In the first round there is no profile 0 yet, so the
        // result is not checked.
        manager->deleteProfile(0);
        ASSERT_EQ(manager->newProfile(0), 128);
        ASSERT_EQ(manager->switchProfile(0), 130);
        // The save on disk holds 10. The grant below raises only the value in memory, so the two
        // differ by exactly the purchased amount.
        manager->getCurrentProfile()->setInt(ProfileValueSugar, 10);
        ASSERT_TRUE(manager->saveCurrentProfile(false));
        MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(Case::getCase(3))));

        PlayerProfile* profile = manager->getCurrentProfile();
        profile->setInt(ProfileValueSugar, 10 + amount);  // the store's grant
        profile->addPendingPurchase(3);
        ASSERT_TRUE(profile->writePendingPurchases());
        // A copy of the file's bytes, put back later to stand for a crash before the removal.
        const std::string pending = readFile(pendingPurchasesPath());
        // The same event is posted once with the save blocked and, for the next minigame, again
        // once it works. Its payload must be true, since false would not save at all.
        auto post = [event] {
            if (event == Event::BackToOffice)
                MinigameEventBus::post(new EventBackToOffice());
            else if (event == Event::NextMinigame)
                MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(true)));
            else
                MinigameEventBus::post(new EventFinishCase());
        };

        blockSave(0);
        post();
        EXPECT_TRUE(det::test::fileExists(pendingPurchasesPath())) << "a failed save keeps the purchase's file";
        ASSERT_NE(manager->getCurrentProfile(), nullptr);
        // Back to office reads the older save again and grants the kept purchase into it, once.
        EXPECT_EQ(manager->getCurrentProfile()->getInt(ProfileValueSugar), 10 + amount);

        unblockSave(0);
        // Going back to the office and finishing have already ended the case, so their second
        // attempt calls the save directly.
        if (event == Event::NextMinigame)
            post();
        else
            ASSERT_TRUE(manager->saveCurrentProfileThenRemovePendingPurchases());
        EXPECT_FALSE(det::test::fileExists(pendingPurchasesPath()));

        // A crash between the save and the removal leaves "i.sv" behind: the save knows its purchase.
        writeFile(pendingPurchasesPath(), pending);
        // The save loaded here already includes the purchase, so loading and applying the restored
        // file must add nothing.
        ASSERT_EQ(manager->switchProfile(0), 130);
        manager->loadPendingPurchases();
        manager->applyPendingPurchases();
        EXPECT_EQ(manager->getCurrentProfile()->getInt(ProfileValueSugar), 10 + amount);
        // Clears the restored file, or the next round would start with a purchase left over.
        manager->removePendingPurchases();
    }
}

TEST_F(ProfileManagerTest, SavingWithoutAProfileOrIntoAnUnwritableFileReportsFailure)
{
    EXPECT_FALSE(manager->saveCurrentProfile(false));
    ASSERT_EQ(manager->newProfile(0), 128);
    ASSERT_EQ(manager->switchProfile(0), 130);
    // Shows that this profile can be saved, so the failure below is due to the blocked file alone.
    EXPECT_TRUE(manager->saveCurrentProfile(false));
    blockSave(0);
    EXPECT_FALSE(manager->saveCurrentProfile(false));
}

TEST_F(ProfileManagerTest, CaseStartedQueuesAProfileSaveThatKeepsTheCaseInProgress)
{
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(Case::getCase(3))));
    // Starting a case does not write it to the save; that is left to the event posted next.
    EXPECT_EQ(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);
    MinigameEventBus::post(new MinigameEventCaseStarted());
    ActionManager* queue = ActionManager::getInstance();
    // The save waits as an action in the queue, which the test has to run by hand. The limit of 20
    // steps turns a queue that never empties into a failed check instead of an endless loop.
    for (int step = 0; step < 20 && queue->getQueueLength() > 0; ++step)
        queue->update(0.1f);
    EXPECT_EQ(queue->getQueueLength(), 0);
    EXPECT_NE(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);
}
