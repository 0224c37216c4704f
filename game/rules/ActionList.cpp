/*
 * Collects owned actions and starts them in the order they were added.
 */
#include "game/rules/ActionList.h"

#include "game/foundation/Case.h"
#include "game/rules/Action.h"

ActionList::~ActionList()
{
    for (Action* action : actions)
        delete action;
}

void ActionList::add(Action* action)
{
    if (!action)
        return;
    actions.push_back(action);
    int type = action->getTypeId();
    // One such type marks the whole list, so startAll() then holds back its other actions too.
    if (type == 30 || type == 31 || type == 36 || type == 93)
        holdsOneTimeBonus = true;
}

void ActionList::startAll(Case* forCase)
{
    // A one-time bonus is paid once per case.
    if (holdsOneTimeBonus && forCase && forCase->addedOneTimeBonuses)
        return;
    for (Action* action : actions)
        action->start();
}
