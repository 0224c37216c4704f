// The case file that slides up over a minigame to reread the case (opened from the top bar's file button): the
// folder with the case's intro text in place of the teaser, over a dimmed screen. A tap slides it out again and
// the running minigame forgets it. Least form: the file opened during a minigame; the intro and result files of
// the office come later.
#pragma once
#include "engine/core/CCTouchDelegate.h"
#include "game/caseflow/CaseFileContent.h"

namespace engine {
class CCLayerColor;
}

class GameFlowFile : public CaseFileContent, public engine::CCTouchDelegate {
public:
    static constexpr int kModeMinigame = 4;
    static constexpr int kTouchPriority = -9001;
    static constexpr int kZ = 100;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kSlideInSound = 24;
    static constexpr int kSlideOutSound = 51;

    static GameFlowFile* create(Case* c, int mode);
    ~GameFlowFile() override;

    // Places the file below the screen and arms the slide-in.
    void prepareSlideIn();
    // Up in 0.5 s with the dimmer fading in behind it (only once armed).
    void slideIn();
    // Down in 0.5 s, once; then the minigame forgets the file and the file removes itself.
    void slideOut();

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Touches are taken only while the file is on stage.
    void onEnter() override;
    void onExit() override;

    int getMode() const { return mode; }
    bool isSliding() const { return sliding; }
    bool isSlidingOut() const { return slidingOut; }
    engine::CCNode* getTapLabel() const { return tapLabel; }
    engine::CCLayerColor* getDimmer() const { return dimmer; }

private:
    GameFlowFile() = default;
    bool init(Case* c, int mode);
    void onSlidInDone();
    void onSlidOutDone();
    void releaseTouch();

    int mode = kModeMinigame;
    engine::CCNode* tapLabel = nullptr;
    engine::CCLayerColor* dimmer = nullptr;
    bool canSlideIn = false;
    bool sliding = false;
    bool slidingOut = false;
    bool touchRegistered = false;
    bool slidOut = false;
};
