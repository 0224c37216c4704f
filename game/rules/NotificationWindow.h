// A speech bubble that slides down from the top edge of the screen, stays a second and slides back, then
// removes itself and tells the screen that owns it. Its kinds: 0, a completed challenge.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

class OfficeScene;
class Task;

class NotificationWindow : public engine::CCNode {
public:
    static constexpr int kChallengeCompleted = 0;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kShownSeconds = 1.0f;

    // Kind 0 shows the first of the tasks (none for an empty list); other kinds make nothing.
    static NotificationWindow* create(OfficeScene* owner, int kind, const std::vector<Task*>& payload);

    void show();

protected:
    explicit NotificationWindow(OfficeScene* owner) : owner_(owner) {}
    void finish();

    OfficeScene* owner_ = nullptr;
};
