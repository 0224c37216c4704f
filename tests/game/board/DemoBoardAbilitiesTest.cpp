// The demo content's board tools and skills on a running board: one used straight from the tab bar (no pick)
// must have what it acts on, or selecting it does nothing at all.
#include "BoardFixture.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/ui/MinigameScene.h"

using namespace board_test;

namespace {

class DemoBoardAbilitiesTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        Ability::clearRegistry();
        setDefinitionsWorkbookText(det::test::readFile(det::test::sourceDir() + "/content/configs.xml"));
        Ability::loadDefinitions();
    }
    void TearDown() override
    {
        Ability::clearRegistry();
        resetDefinitionsWorkbook();
        BoardTest::TearDown();
    }
};

} // namespace

TEST_F(DemoBoardAbilitiesTest, ToolsAndSkillsUsedWithoutAPickCanActOnABoardOfTheBasicKinds)
{
    makeBoard(2);
    frame();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            setKind(c, r, 1 + (c + r) % 5);
    int checked = 0;
    for (const auto& [id, ability] : Ability::getRegistry()) {
        if (ability->getMinigameType() != MinigameTypeBoard || ability->getKind() == kAbilityPassive ||
            ability->isInteractive())
            continue;
        ++checked;
        for (int i = 0; i < ability->getActionCount(); ++i) {
            Action* action = ability->getAction(i);
            ASSERT_NE(action, nullptr) << "ability " << id;
            // The free move asks for the board scene, which a bare board has not.
            if (action->getTypeId() != 40) {
                EXPECT_TRUE(action->canExecute()) << "ability " << id << ", action type " << action->getTypeId();
            }
        }
    }
    // 101, 107, 223 and 217 at least.
    EXPECT_GE(checked, 4);
}
