// The end of a minigame's challenges: the challenges on offer, a tick stamped on each completed one with its
// reward flying to the top bar and paid on arrival, then each completed line slides out and a newly picked
// challenge slides in. Only a tap closes it, once everything has arrived: either the minigame's end steps go on
// or, when the player was leaving for the office, the office comes.
#pragma once
#include <vector>

#include "game/ui/OfficePopup.h"

namespace engine {
class CCClippingNode;
}

class ChallengeDescriptionNode;
class MinigameScene;
class Task;

class ChallengesSummaryPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -9500;
    static constexpr int kTickSound = 130;
    static constexpr int kTapSound = 63;
    static constexpr float kFrameHeight = 380.0f;
    static constexpr float kFirstTick = 0.5f;
    static constexpr float kTickGap = 0.4f;

    // Null when there is no current case or no listed challenge is done.
    static ChallengesSummaryPopup* create(MinigameScene* owner, bool leaveToOffice);

    int getPopupType() override { return OfficePopupChallengesSummary; }
    // Only a tap closes it.
    void close() override {}
    void onOpened(engine::CCNode* node) override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Icons of one reward's flight: money below 100 a tenth of it (at least 1), else 10; candy up to 10; none
    // for any other currency.
    static int flightIcons(int currency, int amount);

    const std::vector<ChallengeDescriptionNode*>& getLines() const { return lines; }
    const std::vector<ChallengeDescriptionNode*>& getDoneLines() const { return doneLines; }
    const std::vector<ChallengeDescriptionNode*>& getReplacements() const { return replacements; }
    int getTickCount() const { return ticks; }
    int getPendingPayments() const { return pendingPayments; }
    bool isClosingAllowed() const { return closingAllowed; }
    bool isClosed() const { return closed; }
    float getLineWidth() const { return lineWidth; }

private:
    ChallengesSummaryPopup(MinigameScene* owner, bool leaveToOffice);
    using StandardOfficePopup::init;
    bool init() override;
    void pickReplacements(int completed);
    void placeLines();
    void onTick();
    void flyReward(ChallengeDescriptionNode* line);
    void onIconArrived(engine::CCNode* icon);
    void payReward(Task* task);
    void shakeFrame();
    void slideInReplacements();
    void onReplacementsArrived();
    void allowClosing();

    MinigameScene* scene;
    bool leaveToOffice;
    bool closingAllowed = false;
    bool closed = false;
    int ticks = 0;
    int pendingPayments = 0;
    float lineWidth = 0.0f;
    std::vector<ChallengeDescriptionNode*> lines;
    std::vector<ChallengeDescriptionNode*> doneLines;
    std::vector<ChallengeDescriptionNode*> replacements;
    std::vector<engine::CCNode*> tickSprites;
    // The last icon of each reward's flight, and whose reward it pays.
    std::vector<std::pair<engine::CCNode*, Task*>> lastIcons;
    engine::CCNode* clip = nullptr;
    engine::CCPoint2D framePlace;
};
