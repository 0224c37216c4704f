// Top part of the minigame's tab bar: the case's resource icons in two rows under "MM_CLUES" and
// "MM_EVIDENCE"; below each first-row resource sits the reward of its chain, greyed while the chain is locked.
// On the puzzle board a held finger on an unlocked chain's icon shows the chain's reward tooltip.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegate.h"

class Case;
class ChainRewardPopup;
class ResourceGUINode;
class Task;

class TabbedGUITopPart : public engine::CCNode, public engine::CCTouchDelegate {
public:
    static constexpr int kCluesHeadingTag = 124;
    static constexpr int kEvidenceHeadingTag = 123;

    // Null without a case.
    static TabbedGUITopPart* create(Case* caseRecord, bool board, float width, float height);
    ~TabbedGUITopPart() override;

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Every icon with a plate takes the case's count.
    void refresh();
    // The first icon of the resource takes the case's count; false when no icon shows it.
    bool refreshResource(int resourceId);
    // The resource's icon in world coordinates; (0, 0) when no icon shows it.
    engine::CCPoint2D getResourceIconPosition(int resourceId);
    // The part's place and size, as wide as the wider heading plus 10 when both headings exist.
    engine::CCRect2D getLabelsRect();
    // Tasks and challenges are not shown here.
    void addTask(Task*) {}
    void releaseTouch();

    void showChainReward(engine::CCTouch* touch);
    void hideChainReward();

    const std::vector<ResourceGUINode*>& getIcons() const { return icons_; }
    ChainRewardPopup* getChainRewardPopup() const { return popup_; }
    static const std::vector<int>& firstRowIds();
    static const std::vector<int>& secondRowIds();

private:
    TabbedGUITopPart() = default;
    using engine::CCNode::init;
    bool init(Case* caseRecord, bool board, float width, float height);
    ResourceGUINode* findIcon(int resourceId) const;

    Case* case_ = nullptr;
    std::vector<ResourceGUINode*> icons_;
    ChainRewardPopup* popup_ = nullptr;
    bool touchRegistered_ = false;
};
