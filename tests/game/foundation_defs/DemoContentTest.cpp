// The demo bundle's workbook read by the profile manager and the sound table: every definition the loaders
// keep names something that exists, and the shapes the game relies on hold.
#include "engine/render/CCFileUtils.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/AudioManagerImpl.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionManager.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// The fixture parses the demo workbook but loads no table itself: each test hands the parsed
// document to the loader it wants, one to a sound manager and the other to the profile manager.
// The profile manager is a singleton that outlives a test, so it is reset on both sides.
class DemoContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        content = det::test::sourceDir() + "/content";
        engine::CCFileUtils::setBundleRoot(content);
        engine::CCFileUtils::instance()->replaceSearchPaths({content + "/", content + "/ipad/"});
        // Must come before a test loads: once definitions are loaded, a further
        // loadDefinitionsFrom is ignored, and the test would look at tables left by another one.
        ProfileManager::getInstance()->resetDefinitionsForTests();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
        // workbook that did not parse.
        ASSERT_EQ(tinyxml2::XML_SUCCESS, workbook.LoadFile((content + "/configs.xml").c_str()));
        det::test::writeFuzzSeed("fuzz_profile_definitions", "demo_configs", det::test::readFile(content + "/configs.xml"));
    }
    void TearDown() override
    {
        ProfileManager::getInstance()->resetDefinitionsForTests();
        engine::CCFileUtils::purge();
    }

    std::string content;
    // Entities in the cells are decoded and white space in their text is kept, the same settings
    // the ProfileDefinitions fixture parses with.
    tinyxml2::XMLDocument workbook{true, tinyxml2::PRESERVE_WHITESPACE};
};

} // namespace

TEST_F(DemoContent, EverySoundIdHasAFileInTheSoundFolder)
{
    AudioManager audio(nullptr, true, true);
    audio.loadSoundTableFrom(&workbook);
    // Ids start at 1 and may have no gap up to the last one. The ASSERT stops the test before a
    // missing list is dereferenced.
    for (int id = 1; id <= AudioManager::kLastSoundId; ++id) {
        const std::vector<SoundDefinition*>* variants = audio.getDefinitions(id);
        ASSERT_NE(nullptr, variants) << "sound id " << id;
        // An id may have several files to choose from, and a missing file is reported by name
        // without ending the loop.
        for (const SoundDefinition* definition : *variants)
            EXPECT_TRUE(det::test::fileExists(content + "/ipad/Sound_Export_iOS/" + definition->file))
                << definition->file;
    }
    // Fixed samples, because the loop above would still pass if two ids had swapped their files or
    // an id had lost one of its variants.
    EXPECT_EQ("snd_097.mp3", (*audio.getDefinitions(97))[0]->file);
    EXPECT_EQ(3u, audio.getDefinitions(42)->size());
}

TEST_F(DemoContent, TheProfileManagersTablesAreCompleteAndConsistent)
{
    ProfileManager* manager = ProfileManager::getInstance();
    manager->loadDefinitionsFrom(&workbook);

    // Exact counts tie the test to configs.xml: a row the loader leaves out, such as one with a
    // repeated id, shows up here, and adding a row there means changing the number.
    EXPECT_EQ(28u, manager->getOfficeCategories().size());
    for (const auto& entry : manager->getOfficeItems())
        EXPECT_NE(nullptr, entry.second->slot) << "office item " << entry.first;
    EXPECT_FALSE(manager->getOfficeCategory(3)->decoration);
    EXPECT_TRUE(manager->getOfficeCategory(13)->multiChoice);

    // Every wardrobe category's defaults exist; every item but a "none" item has a picture.
    EXPECT_EQ(9, manager->countConfiguratorCategories());
    for (const auto& entry : manager->getConfiguratorCategories()) {
        EXPECT_NE(nullptr, manager->getConfiguratorItem(entry.second->defaultItemMan)) << "category " << entry.first;
        EXPECT_NE(nullptr, manager->getConfiguratorItem(entry.second->defaultItemWoman)) << "category " << entry.first;
    }
    // This also proves that the layout files are found: a missing layout gives no layers, so an
    // ordinary item would have 0 instead of 1.
    for (const auto& entry : manager->getConfiguratorItems())
        EXPECT_EQ(entry.second->noVariants ? 0u : 1u, entry.second->layers.size()) << "item " << entry.first;
    // The two colours of a hair style form one group.
    CustomizationItem* brown = manager->getConfiguratorItem(101);
    ASSERT_NE(nullptr, brown);
    EXPECT_EQ(manager->getConfiguratorItem(102), manager->findGroupItemByColor(brown->groupKey, 2));

    EXPECT_EQ(9, AchievementManager::sharedManager()->countAchievements(true));
    EXPECT_EQ(24u, manager->listInAppProducts().size());
    EXPECT_EQ(manager->getInAppProduct(4), manager->findInAppProductByStoreId("org.example.demo.truck"));
    EXPECT_EQ(8, manager->countLevels());
    // Level 8 is the last one, so asking for level 9 gives the -1 that means no such level.
    EXPECT_EQ(23, manager->getLevelThreshold(8));
    EXPECT_EQ(-1, manager->getLevelThreshold(9));
    EXPECT_EQ(6, manager->countSlotsRewards());
    EXPECT_EQ(3, manager->countBossDecisions());

    // Every condition's chain leads to a condition that exists.
    ActionManager* actions = ActionManager::getInstance();
    // A count of 27 together with the lookups of 1 to 27 below shows that the ids have no gaps and
    // that no other id exists.
    EXPECT_EQ(27, actions->countConditions());
    for (int id = 1; id <= 27; ++id) {
        ActionCondition* condition = actions->findCondition(id);
        ASSERT_NE(nullptr, condition) << "condition " << id;
        // A nextId of -1 ends a chain. Checking one step from each condition is enough, since the
        // condition it leads to is checked in its own turn.
        if (condition->nextId != -1) {
            EXPECT_NE(nullptr, actions->findCondition(condition->nextId)) << "condition " << id;
        }
    }
    EXPECT_EQ("DemoAfterStart", actions->findCondition(9)->stringParam);
}
