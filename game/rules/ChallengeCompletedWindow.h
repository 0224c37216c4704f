// The notice of a completed challenge: its line, done and ticked, in a bubble hanging just above the screen's
// top edge until the slide brings it down.
#pragma once
#include <vector>

#include "game/rules/NotificationWindow.h"

class ChallengeDescriptionNode;

class ChallengeCompletedWindow : public NotificationWindow {
public:
    static ChallengeCompletedWindow* create(OfficeScene* screen, const std::vector<Task*>& tasks);

    const std::vector<Task*>& getTasks() const { return tasks_; }
    ChallengeDescriptionNode* getLine() const { return line_; }

private:
    explicit ChallengeCompletedWindow(OfficeScene* screen) : NotificationWindow(screen) {}
    bool initWith(const std::vector<Task*>& tasks);
    void buildBubble(float width, float height);

    std::vector<Task*> tasks_;
    ChallengeDescriptionNode* line_ = nullptr;
};
