// The case selector's tests: the screen frame's fixture (demo content at 1024 x 768, profile 0 current, sounds
// recorded) with helpers that set cases' progress and run the selector.
#pragma once
#include <initializer_list>

#include "game/caseflow/CasesSelectorScreen.h"
#include "game/foundation/Case.h"
#include "game/frontend/TutorialManager.h"
#include "tests/game/ui/ScreenFixture.h"

namespace selector_test {

class SelectorTest : public screen_test::ScreenTest {
protected:
    // The selector's own behaviour, without the tutorial's steps in the way (its tests set them themselves).
    void SetUp() override
    {
        ScreenTest::SetUp();
        TutorialManager::sharedManager()->setForcedSkip(true);
    }
    void TearDown() override
    {
        TutorialManager::sharedManager()->setForcedSkip(false);
        ScreenTest::TearDown();
    }
    static Case* caseOf(int id)
    {
        Case* c = Case::getCase(id);
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    // Unlocked and solved with the stars (finished, not failed).
    static void solve(int id, int stars)
    {
        Case* c = caseOf(id);
        c->unlocked = true;
        c->finished = true;
        c->solved = true;
        c->starCount = stars;
    }
    static void unlock(std::initializer_list<int> ids)
    {
        for (int id : ids) caseOf(id)->unlocked = true;
    }
    static void fail(int id)
    {
        Case* c = caseOf(id);
        c->unlocked = true;
        c->finished = true;
        c->failed = true;
        c->solved = false;
        c->starCount = 0;
    }
    CasesSelectorScreen* showSelector()
    {
        CasesSelectorScreen* screen = CasesSelectorScreen::create(engine::CCColorRGB8(200, 220, 255));
        EXPECT_NE(screen, nullptr);
        return screen ? show(screen) : nullptr;
    }
};

} // namespace selector_test
