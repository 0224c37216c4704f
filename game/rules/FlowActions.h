// Actions that steer the flow of play through the action queue: a dialogue section the queue waits on, a
// pause, the end of the running minigame and the profile save after a case starts. One header for the family.
#pragma once
#include "game/rules/Action.h"

#include <string>

// Shows a dialogue section on the running minigame (or the office) and holds the queue until no dialogue is
// open on the running screen.
class LaunchDialogAction : public Action {
public:
    void setStringParam(const std::string& text) override { section = text; }
    bool isFinished() override;
    void execute() override;
    const std::string& getSection() const { return section; }

private:
    std::string section;
};

class ShowCaseFileAction : public Action {
public:
    void execute() override {}
};

// Runs the running minigame's end steps from step 3.
class EndMinigameAction : public Action {
public:
    void execute() override;
};

// Saves the current profile, keeping its case in progress.
class PallikAction : public Action {
public:
    void execute() override;
};

// Occupies the queue for its duration in seconds (every value overwrites it).
class DelayAction : public Action {
public:
    void setNumericParam(float seconds) override;
    void execute() override {}
};
