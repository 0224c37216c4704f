// "i.sv": purchases made during a minigame are kept in purchase order and granted exactly once, whether the game
// goes on (every new minigame re-reads the file) or restarts before the profile was saved.
#include "tests/game/profile/ProfileFixture.h"

#include "game/foundation/Case.h"
#include "game/office/CountdownTimerManager.h"
#include "game/shop/InAppPurchaseObject.h"

#include <tinyxml2.h>

using namespace profile_test;

namespace {

class PendingPurchases : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        profile = makeProfile("Buyer");
        current = profile;
        setCurrentProfileSaver([this] { ++saves; });
    }

    // What a minigame scene does when it is made: read the file, grant the list.
    void startMinigame(PlayerProfile* p)
    {
        p->readPendingPurchases();
        p->applyPendingPurchases();
    }

    // A store purchase completed during a minigame: granted at once, remembered in "i.sv".
    void buyDuringMinigame(int productId, int candies)
    {
        grantSweetsPurchase(candies);
        profile->addPendingPurchase(productId);
        ASSERT_TRUE(profile->writePendingPurchases());
    }

    std::vector<int> idsInFile() const
    {
        std::string text = det::test::readFile(pendingPurchasesPath());
        unscrambleSaveText(text);
        tinyxml2::XMLDocument document;
        document.Parse(text.c_str(), text.size());
        std::vector<int> ids;
        const tinyxml2::XMLElement* root = document.FirstChildElement("InAppSave");
        for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement("InApp") : nullptr; e;
             e = e->NextSiblingElement("InApp"))
            ids.push_back(e->IntAttribute("ID"));
        return ids;
    }

    PlayerProfile* profile = nullptr;
    int saves = 0;
};

} // namespace

TEST_F(PendingPurchases, PurchasesDuringOneMinigameAreGrantedOnceHoweverManyMinigamesFollow)
{
    MinigameScene minigame(MinigameTypeBoard, Case::getCase(3));
    buyDuringMinigame(1, 10);
    buyDuringMinigame(2, 25);
    EXPECT_EQ(idsInFile(), (std::vector<int>{1, 2}));
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 35);
    EXPECT_EQ(saves, 0);  // no save while a minigame runs
    det::test::writeFuzzSeed("fuzz_pending_purchases", "two_purchases",
                             [] {
                                 std::string text = det::test::readFile(pendingPurchasesPath());
                                 unscrambleSaveText(text);
                                 return text;
                             }());

    // The next minigames of the case read the same file again.
    for (int i = 0; i < 3; ++i)
        startMinigame(profile);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 35);
    EXPECT_EQ(profile->getPendingPurchases().size(), 2u);
}

TEST_F(PendingPurchases, AfterARestartTheFileGrantsEachPurchaseOnce)
{
    {
        MinigameScene minigame(MinigameTypeBoard, Case::getCase(3));
        buyDuringMinigame(1, 10);
        buyDuringMinigame(1, 10);
    }
    // The game ended before the profile was saved: the saved profile has no candies.
    PlayerProfile* restarted = makeProfile("Buyer");
    current = restarted;
    MinigameScene minigame(MinigameTypeBoard, Case::getCase(3));
    startMinigame(restarted);
    const int granted = static_cast<int>(ProfileManager::getInstance()->getInAppProduct(1)->amount) * 2;
    EXPECT_EQ(restarted->getInt(ProfileValueSugar), granted);
    startMinigame(restarted);
    startMinigame(restarted);
    EXPECT_EQ(restarted->getInt(ProfileValueSugar), granted);
    EXPECT_EQ(restarted->getPendingPurchases().size(), 2u);

    // Saved after the minigame: the file is gone and nothing is pending.
    removePendingPurchases();
    EXPECT_FALSE(det::test::fileExists(pendingPurchasesPath()));
    EXPECT_TRUE(restarted->getPendingPurchases().empty());
    startMinigame(restarted);
    EXPECT_EQ(restarted->getInt(ProfileValueSugar), granted);
}

TEST_F(PendingPurchases, EachProductKindIsGrantedAsItsTableSays)
{
    ProfileManager* manager = ProfileManager::getInstance();
    const int socialCandies = static_cast<int>(manager->getInAppProduct(0)->amount);
    const int packCandies = static_cast<int>(manager->getInAppProduct(3)->amount);
    Case::getCase(79)->unlocked = false;
    const std::string text = "<InAppSave><InApp ID=\"0\"/><InApp ID=\"4\"/><InApp ID=\"6\"/><InApp ID=\"13\"/>"
                             "<InApp ID=\"3\"/><InApp ID=\"999\"/><InApp/></InAppSave>";
    det::test::writeFuzzSeed("fuzz_pending_purchases", "every_kind", text);
    profile->parsePendingPurchases(text);
    ASSERT_EQ(profile->getPendingPurchases().size(), 6u);  // the entry without an ID is left out
    profile->applyPendingPurchases();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), socialCandies + packCandies);
    EXPECT_TRUE(Case::getCase(79)->unlocked);
    EXPECT_FALSE(manager->getInAppProduct(0)->available);
    EXPECT_FALSE(manager->getInAppProduct(4)->available);
    EXPECT_TRUE(manager->getInAppProduct(6)->available);  // kept in the list, grants nothing
    // The truck is granted as the store grants it: its speed factor, not only the offer's flag.
    EXPECT_FLOAT_EQ(CountdownTimerManager::sharedManager()->getSpeedFactor(), manager->getInAppProduct(4)->amount);
    EXPECT_EQ(saves, 2);                                  // the truck and the candy pack save outside a minigame

    // Read again (the file written in the old form, without tokens): nothing new is added or granted.
    profile->parsePendingPurchases(text);
    profile->applyPendingPurchases();
    EXPECT_EQ(profile->getPendingPurchases().size(), 6u);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), socialCandies + packCandies);
}

TEST_F(PendingPurchases, MissingOrBrokenFilesAddNothing)
{
    startMinigame(profile);
    EXPECT_TRUE(profile->getPendingPurchases().empty());
    for (const std::string& bytes : {std::string("junk"), std::string(""), std::string("<Other><InApp ID=\"1\"/></Other>")}) {
        documents.write("i.sv", bytes);
        startMinigame(profile);
        EXPECT_TRUE(profile->getPendingPurchases().empty());
    }
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0);
}

TEST_F(PendingPurchases, ASaveThatHoldsAPurchaseIsNotGrantedItAgainByTheFile)
{
    {
        MinigameScene minigame(MinigameTypeBoard, Case::getCase(3));
        buyDuringMinigame(1, 10);
    }
    // Saved after the minigame, then the game ended before "i.sv" was removed.
    ASSERT_TRUE(profile->save("profilesave0.rvk"));
    ASSERT_TRUE(det::test::fileExists(pendingPurchasesPath()));
    current = nullptr;
    PlayerProfile* restarted = adopt(PlayerProfile::loadFromFile("profilesave0.rvk"));
    ASSERT_NE(restarted, nullptr);
    current = restarted;
    EXPECT_EQ(restarted->getInt(ProfileValueSugar), 10);
    MinigameScene minigame(MinigameTypeBoard, Case::getCase(3));
    startMinigame(restarted);
    EXPECT_EQ(restarted->getInt(ProfileValueSugar), 10);
    EXPECT_EQ(restarted->getPendingPurchases().size(), 1u);

    // Once the file is removed, the next save no longer lists it.
    removePendingPurchases();
    EXPECT_EQ(restarted->buildSaveText().find("PendingPurchases"), std::string::npos);
}
