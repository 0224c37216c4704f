// The case file that slides up over the office or a minigame: the folder with the case's intro text in place of
// the teaser, over a dimmed screen. After the office's "CaseStart" (mode 0) the intro is typed out and a tap
// leads to the case's first minigame; opened during a minigame (mode 4) the intro shows whole and a tap slides
// the file out again and the minigame forgets it. The result file of a case's end (mode 2) comes later.
#pragma once
#include <vector>

#include "engine/core/CCTouchDelegate.h"
#include "game/caseflow/CaseFileContent.h"

namespace engine {
class CCLayerColor;
}
class WaitForItLabel;

class GameFlowFile : public CaseFileContent, public engine::CCTouchDelegate {
public:
    static constexpr int kModeIntro = 0;
    static constexpr int kModeMinigame = 4;
    static constexpr int kTouchPriority = -9001;
    static constexpr int kZ = 100;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kSlideInSound = 24;
    static constexpr int kSlideOutSound = 51;
    static constexpr int kTypewriterSound = 27;
    static constexpr float kLetterDelay = 0.06f;
    static constexpr float kTypewriterSeconds = 2.0f;

    static GameFlowFile* create(Case* c, int mode);
    ~GameFlowFile() override;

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

private:
    GameFlowFile() = default;
    bool init(Case* c, int mode);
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
};
