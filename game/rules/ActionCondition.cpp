#include "game/rules/ActionCondition.h"

#include <cstdlib>

void ActionCondition::setKind(ActionConditionKind kind)
{
    static const int kEventOfKind[] = {30, 31, 32, 33, 34, 15, 35, 19, 36, 8, 38, 40, 41, 39, 49, 54, 55, 8};
    eventId = 0;
    counted = false;
    if (kind >= 0 && kind < static_cast<int>(sizeof(kEventOfKind) / sizeof(kEventOfKind[0]))) {
        eventId = kEventOfKind[kind];
        counted = kind == 0 || kind == 1;
    }
}

void ActionCondition::setParameters(const std::string& text1, const std::string& text2)
{
    if (actionType == 29) {
        stringParam = text1;
        return;
    }
    actionParam1 = static_cast<float>(std::atof(text1.c_str()));
    actionParam2 = static_cast<float>(std::atof(text2.c_str()));
}
