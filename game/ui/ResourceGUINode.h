// One kind of evidence as its icon with a count plate under it (or a check mark), centred on the node's
// origin; a node made for a case follows the case's count and pops when it changes. ChainRewardPopup is the
// tooltip of an unlocked chain: how many pieces of a kind earn one reward piece.
#pragma once
#include <string>

#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
class CCTouch;
struct CCColorRGB8;
} // namespace engine

class Case;
class Counter;

class ResourceGUINode : public engine::CCNode {
public:
    static ResourceGUINode* createForCase(Case* caseRecord, int resourceId, bool greyed, bool medium);
    static ResourceGUINode* create(int resourceId, int count, bool greyed, bool medium);
    static ResourceGUINode* createChecked(int resourceId, bool medium);

    // The picture of a resource: its piece's image, with "_medium" before the extension when asked.
    static std::string iconName(int resourceId, bool medium);

    void refreshFromCase();
    bool containsTouch(engine::CCTouch* touch);
    void setCounterColor(const engine::CCColorRGB8& color);

    int getResourceId() const { return resourceId_; }
    int getShownCount() const { return shownCount_; }
    int getCurrentCount() const { return currentCount_; }
    // Null for a greyed or checked node.
    Counter* getCounter() const { return counter_; }
    engine::CCSprite* getIcon() const { return icon_; }
    engine::CCSprite* getCheck() const { return check_; }

private:
    ResourceGUINode() = default;
    using engine::CCNode::init;
    bool init(int resourceId, int count, bool greyed, bool medium);
    bool initChecked(int resourceId, bool medium);
    void showNewCount();

    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* check_ = nullptr;
    Counter* counter_ = nullptr;
    Case* case_ = nullptr;
    int resourceId_ = 0;
    int shownCount_ = 0;
    int currentCount_ = 0;
};

class ChainRewardPopup : public engine::CCNode {
public:
    // x: the horizontal window position the tooltip points at. The caller adds it on top and places it.
    static ChainRewardPopup* create(int resourceKind, int rewardKind, float x);

    // The need shown: the running board's pieces per reward of the kind, else its definition's.
    int getNeed() const { return need_; }
    engine::CCSprite* getArrow() const { return arrow_; }
    ResourceGUINode* getNeedIcon() const { return needIcon_; }

private:
    ChainRewardPopup() = default;
    using engine::CCNode::init;
    bool init(int resourceKind, int rewardKind, float x);

    engine::CCSprite* bubble_ = nullptr;
    engine::CCSprite* arrow_ = nullptr;
    ResourceGUINode* needIcon_ = nullptr;
    int need_ = 0;
};
