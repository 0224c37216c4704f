// The committed demo content goes through the case file's loaders and fills every registry consistently.
#include "tests/game/foundation_cases/CaseFixture.h"
#include "tests/game/DemoContent.h"

#include "game/foundation/Case.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/LayeredLayout.h"
#include "game/foundation/RoomDefinitions.h"
#include "game/foundation/SkillTree.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/ui/MinigameScene.h"
#include "tests/support/TestFiles.h"

#include <set>

using namespace cases_test;

namespace {

class DemoContentTest : public CaseTest {
protected:
    void SetUp() override
    {
        // The base reset has to come first, or it would throw away the demo definitions loaded
        // next.
        CaseTest::SetUp();
        det::test::loadDemoContentDefinitions();
    }
    void TearDown() override
    {
        // The string table and cached texts are global and would carry the demo scripts into the
        // next test.
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
        setGameResourceResolver(nullptr);
        CaseTest::TearDown();
    }
};

} // namespace

TEST_F(DemoContentTest, CasesPlayEveryMinigameAndNameTheirFiles)
{
    ASSERT_GE(getCaseRegistry().size(), 20u);
    int fullCases = 0;
    std::set<int> kinds;
    for (const auto& entry : getCaseRegistry()) {
        const Case& c = *entry.second;
        // Both iterators must come from the same container, so this relies on the getter returning
        // a reference rather than a copy. The set drops repeated types.
        const std::set<int> steps(c.getMinigameSequence().begin(), c.getMinigameSequence().end());
        kinds.insert(steps.begin(), steps.end());
        // With the kinds limited to 0 to 3 by the check after the loop, four distinct types mean
        // that the case plays each minigame.
        if (steps.size() == 4)
            ++fullCases;
        EXPECT_NE(c.caseTypeId, -1) << c.id;
        EXPECT_NE(c.getClientName(), "NO_CLIENT_NAME_DEFINED") << c.id << " " << c.textFile;
        EXPECT_EQ(c.stepParams.size(), c.getMinigameSequence().size()) << c.id;
        // The definition a step needs is checked only for cases that contain such a step; others
        // may go without.
        if (steps.count(MinigameTypeCity)) {
            ASSERT_NE(c.getCityMapDefinition(), nullptr) << c.id;
            EXPECT_GT(c.getCityMapDefinition()->getHintCount(), 0) << c.id;
        }
        if (steps.count(MinigameTypeSuspects)) {
            ASSERT_NE(c.getLineup(), nullptr) << c.id;
            int culprits = 0;
            for (SuspectRecord* suspect : *c.getLineup())
                culprits += suspect->isCulprit;
            EXPECT_EQ(culprits, 1) << c.id;
        }
        if (steps.count(MinigameTypeRoom)) {
            EXPECT_NE(getFurniturePlacements(c.roomSetId), nullptr) << c.id;
        }
        if (steps.count(MinigameTypeBoard)) {
            EXPECT_EQ(c.copyPuzzleDefinitions().size(), 21u) << c.id;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(fullCases, 1);
    EXPECT_TRUE(Case::getCase(2)->unlocked);
    // This case waits for two solutions, which puts the counting of unlockProgress to use in real
    // content.
    EXPECT_EQ(Case::getCase(217)->unlockNeeds, 2);
    EXPECT_EQ(Case::getCase(6)->cashInCap, 50);

    std::vector<int> listed;
    for (const CaseTypeDefinition* type : listCaseTypesWithCases())
        listed.push_back(type->id);
    // Comparing vectors fixes the order as well as the members, and the order is not by id.
    EXPECT_EQ(listed, (std::vector<int>{3, 4, 1, 8}));
}

TEST_F(DemoContentTest, PiecesMapsRoomsAndSkills)
{
    for (int kind = 1; kind <= 21; ++kind)
        ASSERT_NE(getPuzzleDefinition(kind), nullptr) << kind;
    EXPECT_EQ(Case::getCase(6)->getPieceChains().size(), 6u);
    for (int mapId = 1; mapId <= 4; ++mapId)
        EXPECT_NE(findCityMapDefinition(mapId), nullptr) << mapId;
    EXPECT_TRUE(findCityMapDefinition(3)->isPlaceholderAdded());
    // Id -1 is a real entry in the item table, not a marker for a failed lookup.
    EXPECT_NE(RoomItem::findDefinition(-1), nullptr);
    EXPECT_EQ(RoomFurniture::findDefinition(135)->lockValue, 20);
    EXPECT_EQ(RoomItem::findDefinition(65)->parameter1, 147);
    EXPECT_EQ(getClueRoomText(5, 1), "");
    // This stops the test before the next line reads through a null pointer.
    ASSERT_NE(findSkill(21), nullptr);
    EXPECT_EQ(findSkill(21)->abilityId, 20);
    EXPECT_EQ(getSkillTree().size(), 6u);
}

TEST_F(DemoContentTest, CharacterAndDetectiveLayouts)
{
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(getNpcDefinitions().empty());
    for (const NpcDefinition& npc : getNpcDefinitions()) {
        // A fresh layout for each character keeps layers read for one from counting towards the
        // next.
        LayeredLayout layout;
        // The later checks read the layout, so a failed read ends the test here instead of
        // reporting on an empty one.
        ASSERT_TRUE(readLayeredLayout(layoutPathInFolder("suspects_definitions", npc.layoutFile), layout)) << npc.id;
        EXPECT_TRUE(layout.hasDescription) << npc.id;
        EXPECT_GE(layout.layers.size(), 4u) << npc.id;
        EXPECT_FALSE(portraitLayers(layout).empty()) << npc.id;
    }
    for (const char* file : {"detective_01.xml", "detective_02.xml"}) {
        LayeredLayout layout;
        ASSERT_TRUE(readLayeredLayout(layoutPathInFolder("suspects_definitions", file), layout)) << file;
        // Detectives must have exactly nine layers, whereas the characters above only need at
        // least four.
        EXPECT_EQ(layout.layers.size(), 9u) << file;
    }
}
