// A small group of actions that the profile starts together (the bonuses of office furniture).
// The list owns its actions.
#pragma once
#include <vector>

class Action;
class Case;

class ActionList {
public:
    ActionList() = default;
    ~ActionList();
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    // Appends and takes ownership; one-time bonus types (30, 31, 36, 93) mark the list.
    void add(Action* action);
    // Starts every action of the list for the case (null for lists started when added to the profile), unless
    // the list is a one-time bonus the case has had already.
    void startAll(Case* forCase);

    const std::vector<Action*>& getActions() const { return actions; }
    bool holdsOneTimeBonus = false;
    int startMode = 0;  // 0 started at case start, 1 started when added to the profile

private:
    std::vector<Action*> actions;
};
