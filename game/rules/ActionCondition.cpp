/*
 * Matches game events against one condition and, on a match, creates and queues its action.
 * check() decides for numeric events and checkText() for text events; the action manager calls
 * fire() when either returns true. Once completed is set, both checks only move the chain on,
 * while fired blocks a second fire() until it is cleared. setParameters() reads actionType, so
 * that field must be set first.
 */
#include "game/rules/ActionCondition.h"

#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventId.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"

#include <cstdlib>

void ActionCondition::setKind(ActionConditionKind kind)
{
    // Indexed by kind, so the order matters: kind 7 awaits event 19, kind 14 awaits event 49, and
    // kinds 9 and 17 share event 8.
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

bool ActionCondition::check(int first, int second)
{
    if (completed) {
        if (nextId != -1)
            ActionManager::getInstance()->advanceChain(nextId);
        return false;
    }
    if (counted) {
        // Here -1 names no room: counted conditions always name theirs.
        if (parameter != first)
            return false;
        ++count;
        // With value 3, the first two matching events return false and the third completes the
        // condition.
        if (count != value)
            return false;
    } else {
        if (parameter != -1 && parameter != first)
            return false;
        bool match;
        switch (eventId) {
        case kEventCaseSuccess:
        case kEventCaseFailed:
            match = caseId == first;
            break;
        case kEventCaseStarted:
            match = true;
            break;
        case kEventRoomsTimePassed:
            // Here value is an upper limit: 60 accepts 45 and 60, but not 61.
            match = value >= second;
            break;
        default:
            // A condition must constrain something.
            if (parameter == -1 && value == -1)
                return false;
            match = value == -1 || value == second;
            break;
        }
        if (!match)
            return false;
    }
    completed = true;
    return true;
}

bool ActionCondition::checkText(const std::string& eventText)
{
    if (completed) {
        if (nextId != -1)
            ActionManager::getInstance()->advanceChain(nextId);
        return false;
    }
    if (eventId != kEventDialogSectionFinished && eventId != kEventSuspectQuestionBought)
        return false;
    return text == eventText;
}

void ActionCondition::fire()
{
    if (fired)
        return;
    // Set before the chain moves on, so a chain that leads back here cannot fire this condition
    // twice.
    fired = true;
    Action* action = Action::createByTypeId(actionType, false);
    if (!action) {
        gameLog("rules: condition %d names action type %d, which makes no action", id, actionType);
        return;
    }
    // A number of -1 means "not given"; if the first is -1, the second is not passed either.
    if (actionType == 29) {
        action->setStringParam(stringParam);
    } else if (actionParam1 != -1.0f) {
        action->setNumericParam(actionParam1);
        if (actionParam2 != -1.0f)
            action->setNumericParam(actionParam2);
    }
    writeGameTrace("condition " + std::to_string(id) + " fires action " + std::to_string(actionType));
    ActionManager::getInstance()->enqueue(action);
    if (nextId != -1)
        ActionManager::getInstance()->advanceChain(nextId);
}

void ActionCondition::resetForCase()
{
    fired = false;
    count = 0;
    if (resetsEachCase)
        completed = false;
}
