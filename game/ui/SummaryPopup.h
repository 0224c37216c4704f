// The reckoning at the end of a case: whether it succeeded, the reward with the player's bonus percent, the cash-in
// bonus of the collected evidence with its multiplier and cap, the total, and the higher-type evidence kept for
// later cases. The rows appear one after another; a tap on the frame shows the end at once, the next tap closes.
// Closing tells the owner and then posts "Reward Popup Closed". A replayed case shows grey figures, silently.
// The collected evidence flies into the bonus row, each item raising the figure, the multiplier last.
#pragma once
#include <vector>

#include "game/ui/OfficePopup.h"

namespace engine {
class CCFiniteTimeAction;
class CCSprite;
struct CCPoint2D;
}

class Case;
class RVKLabelTTF;

class SummaryPopup : public OfficePopup {
public:
    static constexpr int kTouchPriority = -9500;
    static constexpr int kOpenSound = 105;
    static constexpr int kTapSound = 63;
    static constexpr int kFigureSound = 103;
    static constexpr int kSuccessSound = 26;
    static constexpr int kFailureSound = 98;
    enum Row { kRewardRow, kBonusRow, kTotalRow };

    static SummaryPopup* create(OfficeScene* owner, Case* caseRecord, const std::vector<int>& cashInLevels = {1},
                                bool replay = false);

    int getPopupType() override { return OfficePopupSummary; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void setTouchEnabled(bool enabled) override;
    // Starts the rows' chain.
    void open();
    // Nothing while the chain runs or the popup closes.
    void close() override;
    // Once: every row in its final state at once.
    void skipToEnd();

    Case* getCase() const { return caseRecord; }
    bool isSuccess() const { return success; }
    bool isBusy() const { return busy; }
    bool isInstant() const { return instant; }
    bool canStoreEvidence() const { return canStore; }
    bool isMaxReached() const { return maxReached; }
    float getMultiplier() const { return multiplier; }
    const std::vector<int>& getCashInList() const { return cashInList; }
    const std::vector<int>& getSavedList() const { return savedList; }
    engine::CCNode* getFrame() const { return frame; }
    engine::CCSprite* getSavedPanel() const { return savedPanel; }
    // The shown figure of a row ("" before the row has appeared), and the multiplier's label ("" for none).
    std::string figureText(int row) const;
    std::string multiplierText() const;
    bool isStampShown() const;
    bool isFinished() const { return finished; }
    // Money particle effects started so far.
    int getParticleBursts() const { return particleBursts; }

private:
    using ChainStep = void (SummaryPopup::*)();

    SummaryPopup(OfficeScene* owner, Case* caseRecord, const std::vector<int>& levels, bool replay);
    bool init() override;
    void evaluateOutcome();
    void computeFigures();
    void buildFrame();
    void layoutRow(int row);
    void addRow(int row, const char* captionKey, int figure);
    // Caption, icon and figure appear in turn; returns when the figure's pop ends (0 without animation).
    float revealRow(int row, float captionAt, float iconAt, float figureAt, ChainStep onIcon);
    // The chain's next step after a pause, or at once when the end is shown.
    void next(float seconds, ChainStep step);
    bool animated() const;
    static engine::CCFiniteTimeAction* pop(float peak);
    void startParticles(const engine::CCPoint2D& at, int z);
    void showRewardRow();
    void showBonusPercent();
    void applyBonusPercent();
    void showBonusRow();
    void flyCashInItems();
    void onCashInArrived(engine::CCNode* item);
    void arrive(int tag);
    std::string multiplierCaption() const;
    void reachMax();
    void showMaxStamp();
    void onStampLanded();
    void showTotalRow();
    void showSavedEvidence();
    void finish();
    void playEffect(int sound, float pitch = 1.0f);
    void playFigureSound();
    void playResultSound();
    void onCloseFinished();

    Case* caseRecord;
    std::vector<int> cashInLevels;
    bool replay;
    bool success = false;
    bool newspaper = false;
    engine::CCSprite* savedPanel = nullptr;
    engine::CCNode* captions[3] = {};
    RVKLabelTTF* figures[3] = {};
    engine::CCSprite* icons[3] = {};
    engine::CCNode* multiplierLabel = nullptr;
    engine::CCSprite* stamp = nullptr;
    std::vector<int> cashInList;
    std::vector<int> savedList;
    int bonus = 0;
    float multiplier = 1.0f;
    bool canStore = false;
    engine::CCNode* frame = nullptr;
    bool busy = false;
    bool cashInFlag = false;
    bool instant = false;
    bool maxReached = false;
    // The cash-in was cut to the case's cap.
    bool capped = false;
    bool finished = false;
    bool closing = false;
    // The running cash-in while the items arrive.
    double running = 0.0;
    int particleBursts = 0;
    int arrivals = 0;
    int shownBonus = 0;
    std::vector<engine::CCNode*> flyers;
};
