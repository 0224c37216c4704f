// A task's character on the street and the balloon above it. The character is a placeholder figure (the cop for
// police tasks, the tough for every other task) that stands on its step, stops the detective while its task is
// open and leaves once the task is done; the balloon shows the picture of the piece the task needs and how many
// are left, and previews that count while a chain is drawn.
#pragma once
#include "engine/render/CCSprite.h"

namespace engine {
class CCLabelTTF;
}
class Task;
class StreetEnemyBalloon;

class StreetEnemyNode : public engine::CCSprite {
public:
    // Street types: 0 passer-by, 1 candy (a bonus task), 2 police, 3 thief, 4 police_02, 5 thief_02,
    // 6 paparazzo, 7 bomber.
    static StreetEnemyNode* create(Task* task, int streetType, int step);
    using engine::CCSprite::init;
    bool init(Task* task, int streetType, int step);

    // The character blocks the detective.
    void playStop();
    // Its task is done: right in front of the detective ("done") or further on ("done_02").
    void playDone(bool inFront);
    // Pulled into view.
    void playAppear();
    // The balloon shows its count; a done task's character sends its balloon off and leaves (true).
    bool leaveIfDone();

    Task* task = nullptr;
    int streetType = 0;
    int step = 0;
    StreetEnemyBalloon* balloon = nullptr;
    bool isBonusLevel = false;
    const char* getLastSection() const { return lastSection_; }

private:
    const char* lastSection_ = "";
};

class StreetEnemyBalloon : public engine::CCSprite {
public:
    static StreetEnemyBalloon* create(Task* task);
    using engine::CCSprite::init;
    bool init(Task* task);

    // Shows the task's shownRemaining (unchanged: nothing unless forced).
    void updateCount(bool noAnimation, bool force);
    // The chain was collected: the preview becomes the confirmed count.
    void confirmPreview();
    // The chain was cancelled: the confirmed count again.
    void revertPreview();
    // The board has counted: the task's real remaining count.
    void commitCount(bool noAnimation);
    void fadeIn(float seconds);
    bool needsCommit() const;

    Task* getTask() const { return task_; }
    engine::CCLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getIcon() const { return icon_; }
    int getConfirmedRemaining() const { return confirmedRemaining_; }

private:
    void layoutContent();
    void pop();

    Task* task_ = nullptr;
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    int confirmedRemaining_ = 0;
    int lastShownRemaining_ = 0;
};
