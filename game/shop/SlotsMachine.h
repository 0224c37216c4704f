// The three-reel slot machine the office shows after a case that yielded chips. The prize of a spin is fixed
// before the reels move (a forced prize from the profile's queue first, else a draw by the rows' weights) and
// the reels are driven to stop on it. A full-screen layer that slides down over the office, takes every touch
// while shown and slides up on a tap once the chips are gone; the office then takes the prizes.
#pragma once
#include <array>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCLayer.h"

namespace engine {
class CCAction;
class CCSprite;
class CCTouch;
class CCEvent;
}

class RVKLabelTTF;
class SingleSlotItem;
class SlotsMachineArm;
class SlotsMachineLamp;
class SlotsRewardDefinition;
class TextButton;

class SlotsMachine : public engine::CCLayer {
public:
    static constexpr int kReels = 3;
    static constexpr int kLamps = 24;
    static constexpr int kMaxMoneySymbols = 10;
    static constexpr float kStepSeconds = 0.05f;
    // The machine swallows every touch while it is up: it is served before the office's top bar menu and popups.
    static constexpr int kTouchPriority = -10000;

    // Null when the reels would hold fewer than two different symbols (a losing spin could not be shown).
    static SlotsMachine* create(int chips);

    void placeAboveScreen();
    void slideIn();
    // Slides out (saving the profile after a win); the office then takes the prizes.
    void close();

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch*, engine::CCEvent*) override {}

    // A spin for one chip; nothing without chips or while the reels run.
    void spin();
    // Every chip for money at once, the counter running down; only with chips, input on and the reels still.
    void sell();
    // Fixes the prize of the next spin (null: a loss).
    void chooseReward();

    const std::vector<SlotsRewardDefinition*>& getWonRewards() const { return wonRewards; }
    int getChips() const { return chips; }
    bool isSpinning() const { return spinning; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isHidden() const { return hidden; }
    bool isSold() const { return sold; }
    int getFlyingPrizes() const { return flyingPrizes; }
    SlotsRewardDefinition* getChosenReward() const { return chosenReward; }
    bool isFromQueue() const { return fromQueue; }
    const std::vector<float>& getWeights() const { return weights; }
    const std::vector<SlotsRewardDefinition*>& getReel(int reel) const { return reels.at(reel); }
    int getPaylineIndex(int reel) const { return paylineIndex.at(reel); }
    int getPlannedSteps(int reel) const { return plannedSteps.at(reel); }
    SingleSlotItem* getPaylineSymbol(int reel) const { return paylineSymbols.at(reel); }
    SingleSlotItem* getUpperSymbol(int reel) const { return upperSymbols.at(reel); }
    SingleSlotItem* getLowerSymbol(int reel) const { return lowerSymbols.at(reel); }
    SlotsMachineArm* getArm() const { return arm; }
    TextButton* getSellButton() const { return sellButton; }
    engine::CCSprite* getBackground() const { return background; }
    engine::CCSprite* getTrayCover() const { return trayCover; }
    RVKLabelTTF* getChipLabel() const { return chipLabel; }
    const std::vector<SlotsMachineLamp*>& getLamps() const { return lamps; }
    int countLitLamps() const;

private:
    SlotsMachine() = default;
    bool initWith(int chips);
    void loadWeights();
    void buildMachine();
    void buildReels();
    SingleSlotItem* makeSymbol(int reel, int stripIndex);
    // The index, after the pay line, of the first symbol with the id; -1 when the strip has none.
    int firstOccurrence(int reel, int id) const;
    int randomIndex(int reel) const;
    bool isOnReels(const SlotsRewardDefinition* reward) const;
    void planReels();
    void stepReel(int reel);
    void onReelStepped(engine::CCNode* symbol);
    void payOut();
    void applyPrize(SlotsRewardDefinition* reward);
    void flyPrizes(SlotsRewardDefinition* reward);
    void onPrizeDropped(engine::CCNode* symbol);
    void onPrizeCollected(engine::CCNode* symbol);
    void changeChips(int delta, float seconds);
    void onChipLabelMoved(engine::CCNode* label);
    void settleChipLabel();
    void chaseLamps();
    void startChase();
    void startWinBlink();
    void blinkAllLamps();
    void onSlidOut();
    void popQueuedPrize();

    int chips = 0;
    std::vector<float> weights;
    std::array<std::vector<SlotsRewardDefinition*>, kReels> reels;
    std::array<int, kReels> paylineIndex{{0, 0, 0}};
    std::array<int, kReels> stepsLeft{{0, 0, 0}};
    std::array<int, kReels> plannedSteps{{0, 0, 0}};
    std::array<SingleSlotItem*, kReels> paylineSymbols{{nullptr, nullptr, nullptr}};
    std::array<SingleSlotItem*, kReels> upperSymbols{{nullptr, nullptr, nullptr}};
    std::array<SingleSlotItem*, kReels> lowerSymbols{{nullptr, nullptr, nullptr}};
    std::array<SingleSlotItem*, kReels> incomingSymbols{{nullptr, nullptr, nullptr}};
    std::array<engine::CCPoint2D, kReels> reelPositions;
    SlotsRewardDefinition* chosenReward = nullptr;
    bool fromQueue = false;
    bool suspense = false;
    bool spinning = false;
    bool inputEnabled = true;
    bool hidden = true;
    bool sold = false;
    std::vector<SlotsRewardDefinition*> wonRewards;
    int flyingPrizes = 0;
    int chipCountdown = 0;
    float chipStepTime = 0.0f;
    RVKLabelTTF* chipLabel = nullptr;
    RVKLabelTTF* nextChipLabel = nullptr;
    engine::CCPoint2D chipLabelHome;
    std::vector<SlotsMachineLamp*> lamps;
    int chasePhase = 0;
    int blinkPhase = 0;
    engine::CCAction* lampAction = nullptr;
    engine::CCSprite* background = nullptr;
    SlotsMachineArm* arm = nullptr;
    engine::CCSprite* trayCover = nullptr;
    TextButton* sellButton = nullptr;
};
