#include "game/rules/Action.h"

#include <vector>

namespace {

// Stands for every type until the rules give each its own class: keeps its numeric parameters in
// order and has no effect of its own.
class ParameterOnlyAction : public Action {
public:
    explicit ParameterOnlyAction(ActionTypeId id)
    {
        typeId = id;
    }
    void setNumericParam(float value) override
    {
        params.push_back(value);
    }
    void execute() override
    {
        finished = true;
    }

    std::vector<float> params;
};

} // namespace

Action* Action::createByTypeId(ActionTypeId typeId, bool interactive)
{
    if (typeId < 1 || typeId > 130 || typeId == 16 || typeId == 78)
        return nullptr;
    Action* action = new ParameterOnlyAction(typeId);
    // Only these pick their target on the screen when asked to.
    bool mayPick = (typeId >= 1 && typeId <= 6) || typeId == 38 || typeId == 60;
    if (mayPick && interactive) {
        action->interactive = true;
        action->pickCount = (typeId == 2 || typeId == 38) ? 2 : 1;
        action->targetKind = 1;
    }
    return action;
}

void Action::start()
{
    started = true;
    execute();
}
