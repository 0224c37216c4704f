// The case file that slides up over the office or a minigame: the folder with the case's intro text in place of
// the teaser, over a dimmed screen. After the office's "CaseStart" (mode 0) the intro is typed out and a tap
// leads to the case's first minigame; opened during a minigame (mode 4) the intro shows whole and a tap slides
// the file out again and the minigame forgets it. At a case's end (mode 2) the file opens the summary popup; once
// that closes it ticks the star rules, drops the new stars, pops the reward in and stamps the result; a failed run
// offers the replay.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/CCTouchDelegate.h"
#include "game/caseflow/CaseFileContent.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCLayerColor;
}
class WaitForItLabel;

class GameFlowFile : public CaseFileContent, public engine::CCTouchDelegate, public MinigameEventListener {
public:
    static constexpr int kModeIntro = 0;
    static constexpr int kModeResult = 2;
    static constexpr int kModeMinigame = 4;
    static constexpr int kTouchPriority = -9001;
    static constexpr int kZ = 100;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kSlideInSound = 24;
    static constexpr int kSlideOutSound = 51;
    static constexpr int kTypewriterSound = 27;
    static constexpr float kLetterDelay = 0.06f;
    static constexpr float kTypewriterSeconds = 2.0f;

    static constexpr int kSolvedStampTag = 123;
    static constexpr int kFailedStampTag = 124;
    static constexpr int kTickSound = 133;
    static constexpr int kStarDropSound = 79;
    static constexpr int kRewardSound = 80;
    static constexpr int kStampSound = 81;

    // solved: the run succeeded (mode 2); rewardPaid: the case had been solved before this run.
    static GameFlowFile* create(Case* c, int mode, bool solved = false, bool rewardPaid = false);
    ~GameFlowFile() override;

    // Told when a file outside the minigames has slid out (the office's case end goes on from there).
    void setClosedHandler(std::function<void(Case*)> handler) { closedHandler = std::move(handler); }

    void registerEvents() override;
    // "Reward Popup Closed" after the summary this file opened: the result animation. Never consumed.
    bool handleEvent(MinigameEvent* event) override;
    // Mode 2: the summary popup over the file, made the owning screen's current popup.
    void openSummary();
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Only while the replay button answers.
    bool isTouchOnReplay(engine::CCTouch* touch) const;

    // Places the file below the screen and arms the slide-in.
    void prepareSlideIn();
    // Up in 0.5 s with the dimmer fading in behind it (only once armed).
    void slideIn();
    // Down in 0.5 s, once; then the minigame forgets the file and the file removes itself.
    void slideOut();

    // Mode 0, once the intro is read: the case is started and the director goes through the transition to its
    // current minigame (walking to the board, by taxi to the others; back to the office when none is left).
    void goToNextStep();

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Types the queued labels one after another; when they are done the tap label shows.
    void update(float dt) override;
    // Touches are taken only while the file is on stage.
    void onEnter() override;
    void onExit() override;

    int getMode() const { return mode; }
    bool isSliding() const { return sliding; }
    bool isSlidingOut() const { return slidingOut; }
    engine::CCNode* getTapLabel() const { return tapLabel; }
    engine::CCLayerColor* getDimmer() const { return dimmer; }
    WaitForItLabel* getIntroLabel() const { return introLabel; }
    bool isTypingDone() const { return typingIndex >= typingQueue.size(); }
    bool isReplayOffered() const { return replayOffered; }
    bool isReplayActive() const { return replayActive; }
    bool isResultAnimationRunning() const { return resultAnimationRunning; }
    bool isSummaryOpened() const { return summaryOpened; }
    engine::CCSprite* getSolvedStamp() const { return solvedStamp; }
    engine::CCSprite* getFailedStamp() const { return failedStamp; }
    engine::CCSprite* getReplaySheet() const { return replaySheet; }
    engine::CCNode* getPriceNode() const { return priceNode; }
    engine::CCLabelTTF* getPriceLabel() const { return priceLabel; }
    engine::CCSprite* getDollarIcon() const { return dollarIcon; }
    // The stars earned before this run that stay shown while the new ones wait to drop.
    int countVisibleEarnedStars() const;

private:
    GameFlowFile() = default;
    using engine::CCNode::init;
    bool init(Case* c, int mode, bool solved, bool rewardPaid);
    void buildReplayOffer();
    void prepareResult(bool solved);
    void playResultChecklist();
    void popInReward();
    void popInItem(engine::CCNode* node);
    void playResultStamp();
    void onStampDown();
    void onResultDone();
    void showStampParticles(engine::CCNode* stamp);
    void showStarParticles(engine::CCNode* star);
    void playTick(engine::CCNode* box);
    void shake(float delay, const std::vector<float>& offsets);
    void replay();
    void onSlidInDone();
    void onSlidOutDone();
    void releaseTouch();
    // The typewriter sound, looped for the given seconds.
    void startTyping(float seconds);
    void stopTypewriter();
    void finishTyping();

    int mode = kModeMinigame;
    engine::CCNode* tapLabel = nullptr;
    WaitForItLabel* introLabel = nullptr;
    std::vector<WaitForItLabel*> typingQueue;
    size_t typingIndex = 0;
    engine::CCLayerColor* dimmer = nullptr;
    bool canSlideIn = false;
    bool sliding = false;
    bool slidingOut = false;
    bool touchRegistered = false;
    bool slidOut = false;
    bool replayOffered = false;
    bool rewardAlreadyPaid = false;
    bool runSolved = false;
    bool resultAnimationRunning = false;
    bool replayActive = false;
    bool failedResultShown = false;
    bool summaryOpened = false;
    engine::CCSprite* solvedStamp = nullptr;
    engine::CCSprite* failedStamp = nullptr;
    engine::CCSprite* replaySheet = nullptr;
    engine::CCNode* priceNode = nullptr;
    engine::CCLabelTTF* priceLabel = nullptr;
    std::function<void(Case*)> closedHandler;
};
