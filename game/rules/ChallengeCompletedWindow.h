// The window that announces completed challenges over the running screen. When it has finished it tells the
// screen, which removes it and shows the next one. Least form: a titled paper strip shown for two seconds.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

class OfficeScene;
class Task;

class ChallengeCompletedWindow : public engine::CCNode {
public:
    static constexpr float kShownSeconds = 2.0f;

    static ChallengeCompletedWindow* create(OfficeScene* screen, const std::vector<Task*>& tasks);

    void start();
    const std::vector<Task*>& getTasks() const { return tasks_; }

private:
    bool initWith(OfficeScene* screen, const std::vector<Task*>& tasks);
    void finish();

    OfficeScene* screen_ = nullptr;
    std::vector<Task*> tasks_;
};
