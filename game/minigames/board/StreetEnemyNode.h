// A task's character on the street and the balloon above it. The character is a passer-by, a candy or one of the
// enemies, drawn by its animation (or its placeholder figure when the file is missing); it idles now and then,
// stops the detective while its task is open and leaves once the task is done. The balloon shows the picture of
// the piece the task needs and how many are left, and previews that count while a chain is drawn.
#pragma once
#include <string>

#include "engine/animation/SamAnimNodeListener.h"
#include "engine/core/CCNode.h"
#include "engine/render/CCSprite.h"

namespace engine {
class CCLabelTTF;
}
namespace SamAnim {
class SamAnimNode;
}
class Task;
class StreetEnemyBalloon;
class StreetVisualNode;

class StreetEnemyNode : public engine::CCNode, public SamAnim::SamAnimNodeListener {
public:
    enum AnimationKind { kIdle = 0, kStop, kDone, kDone02, kPushed, kPushedEnd, kAppear, kAction };
    static constexpr int kGlowTag = 123;

    // Street types: 0 passer-by, 1 candy (a bonus task), 2 police, 3 thief, 4 police_02, 5 thief_02,
    // 6 paparazzo, 7 bomber.
    static StreetEnemyNode* create(int streetType, Task* task, StreetVisualNode* street);
    ~StreetEnemyNode() override;
    using engine::CCNode::init;
    bool init(int streetType, Task* task, StreetVisualNode* street);

    virtual void setCharacterOpacity(uint8_t value);
    void onSectionFinished(int nodeId, const std::string& label) override;
    void onTimeEvent(int, const std::string&, int) override {}
    void update(float dt) override;

    void playAnimation(int kind);
    void onEnemyTaskDone(bool reached) { playAnimation(reached ? kDone : kDone02); }
    // The balloon shows its count; a done task's character sends its balloon off and leaves (true).
    bool leaveIfDone();

    // The look the next random passer-by would take after `previous` (-1: none yet), from two draws.
    static int nextRandomLook(int previous);
    // Forgets the previous random passer-by (for tests).
    static void resetLooks();

    engine::CCPoint2D pushTarget;
    bool isBeingPushed = false;
    bool thiefAnnounced = false;
    engine::CCNode* picture = nullptr;
    StreetEnemyBalloon* balloon = nullptr;
    int step = 0;
    Task* task = nullptr;
    StreetVisualNode* street = nullptr;
    int streetType = 0;
    bool isBonusLevel = false;
    SamAnim::SamAnimNode* animation = nullptr;
    float idleTimer = 0.0f;
    std::string sectionPrefix;
    int look = -1;

    // The section last asked for ("" while none).
    const std::string& getLastSection() const { return lastSection_; }
    bool isUpdateOn() const { return updateOn_; }

private:
    void drawIdleTimer();
    void setUpdateOn(bool on);
    void removeFromStreet();

    std::string lastSection_;
    bool updateOn_ = false;
};

class StreetEnemyBalloon : public engine::CCSprite {
public:
    static StreetEnemyBalloon* create(Task* task);
    virtual void switchToFeverIcon();
    using engine::CCSprite::init;
    virtual bool init(Task* task);
    virtual float contentCentreY() const;
    virtual float contentCentreX() const;
    virtual void layoutContent();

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
    // The case's picture of a piece kind with a variant suffix; null when there is none.
    static engine::CCSprite* kindPicture(int kind, const char* suffix);

    Task* getTask() const { return task_; }
    engine::CCLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getIcon() const { return icon_; }
    int getConfirmedRemaining() const { return confirmedRemaining_; }

protected:
    void pop();

    Task* task_ = nullptr;
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    int confirmedRemaining_ = 0;
    int lastShownRemaining_ = 0;
};
