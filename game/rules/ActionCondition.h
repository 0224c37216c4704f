// One trigger condition (a row of "action_conditions_def"): the event it awaits, the action it creates
// and the next condition of its chain. Owned by the action manager.
#pragma once
#include <string>

using ActionConditionKind = int;

class ActionCondition {
public:
    // Maps the kind to the awaited event id; kinds 0 and 1 count events. Unknown kinds await nothing.
    void setKind(ActionConditionKind kind);
    // For action type 29 the first text is the action's text parameter; otherwise both are numbers.
    void setParameters(const std::string& text1, const std::string& text2);
    // Numeric match against an event's two details; a match marks the condition completed. A completed
    // condition continues its chain instead.
    bool check(int first, int second);
    // Text match (events 19 and 49); never marks completed, so only the fired flag keeps it from firing again.
    bool checkText(const std::string& eventText);
    // Creates the action, queues it and continues the chain; once until the fired flag is cleared.
    void fire();
    // Clears fired and count, and completed when the condition resets each case.
    void resetForCase();

    int id = 0;
    int nextId = -1;
    int eventId = 0;
    int parameter = 0;
    int value = 0;
    int actionType = 0;
    int caseId = 0;
    bool fired = false;
    float actionParam1 = 0.0f;
    float actionParam2 = 0.0f;
    std::string text;         // the awaited text for kinds 7 and 14
    std::string stringParam;  // the text parameter of an action of type 29
    bool resetsEachCase = false;
    bool completed = false;
    bool counted = false;
    int count = 0;
};
