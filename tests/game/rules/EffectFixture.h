// The demo world with a current profile of the test's own, for the actions that change the profile, the
// cases and the registries: run(type, parameters) makes an action, hands it the values and starts it.
#pragma once
#include "engine/platform/CCPlatformCommon.h"
#include "game/rules/Action.h"
#include "tests/game/profile/ProfileFixture.h"

#include <initializer_list>
#include <memory>

namespace rules_test {

class EffectTest : public profile_test::ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        current = makeProfile("Effects");
        engine::clearShownMessageBoxes();
    }

    static std::unique_ptr<Action> run(int type, std::initializer_list<float> parameters = {})
    {
        std::unique_ptr<Action> action(Action::createByTypeId(type, false));
        for (float value : parameters)
            action->setNumericParam(value);
        action->start();
        return action;
    }
};

} // namespace rules_test
