// One line describing a challenge on a paper strip: its text, the target count, a picture of what is counted,
// how many are still missing, and at the right end the reward (currency and amount) or a tick. Done lines are
// tinted green. Used by the challenges summary, the pause menu and the completion notice.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
}

class RVKLabelTTF;
class Task;

class ChallengeDescriptionNode : public engine::CCNode {
public:
    static constexpr float kSpacing = 5.0f;
    static constexpr float kMinTextWidth = 200.0f;
    static constexpr float kRewardBoxWidth = 50.0f;

    // Width 0: as wide as the content needs.
    static ChallengeDescriptionNode* create(Task* task, bool done, bool ticked, float width);

    // Replaces the box at the right end: a tick, or the reward.
    void setTicked(bool ticked);
    void layout(float width);
    // The box's world position; the zero point while the line is not in a tree.
    engine::CCPoint2D getMarkWorldPosition();

    Task* getTask() const { return task_; }
    float getNaturalWidth() const { return naturalWidth_; }
    bool isTicked() const { return ticked_; }
    RVKLabelTTF* getTextLabel() const { return text_; }
    RVKLabelTTF* getCountLabel() const { return count_; }
    engine::CCSprite* getPicture() const { return picture_; }
    RVKLabelTTF* getRemainingLabel() const { return remaining_; }
    engine::CCNode* getMarkBox() const { return box_; }
    engine::CCSprite* getFramePiece(int i) const { return pieces_[i]; }

    // The picture a challenge's line shows ("" for none).
    static std::string pictureName(const Task& task);

private:
    using engine::CCNode::init;
    bool init(Task* task, bool done, bool ticked, float width);
    engine::CCNode* makeBox(bool ticked);

    Task* task_ = nullptr;
    engine::CCSprite* pieces_[3] = {};
    RVKLabelTTF* text_ = nullptr;
    RVKLabelTTF* count_ = nullptr;
    engine::CCSprite* picture_ = nullptr;
    RVKLabelTTF* remaining_ = nullptr;
    engine::CCNode* box_ = nullptr;
    float naturalWidth_ = 0.0f;
    bool ticked_ = false;
};
