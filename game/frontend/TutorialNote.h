// The bubble with a tutorial step's text, optional pictures with counters and, for tap steps, the blinking
// "tap to continue" line. A tap note takes every touch while it is shown and closes on a tap inside it.
#pragma once
#include "engine/core/CCTouchDelegate.h"
#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCLabelTTF;
}

struct TutorialStep;

class TutorialNote : public DetLocalizedNode, public engine::CCTouchDelegate {
public:
    static constexpr int kTouchPriority = -11000;
    static constexpr int kPopInTag = 767;
    static constexpr int kPulseTag = 737;
    static constexpr int kPicturesTag = 451;

    // Positioned by the step's placement, at scale 0.5; null when it cannot be built.
    static TutorialNote* create(TutorialStep* step);
    static void popIn(TutorialNote* note);
    static void pulse(engine::CCNode* note);
    // Where a note of the given size stands for a placement (1 to 9) on a window of the given size.
    static engine::CCPoint2D placementCentre(int placement, const engine::CCSize2D& note,
                                             const engine::CCSize2D& window);

    TutorialStep* getStep() const { return step; }
    engine::CCLabelTTF* getTextLabel() const { return textLabel; }
    engine::CCLabelTTF* getTapLabel() const { return tapLabel; }
    bool usesSmallBackground() const { return smallBackground; }
    // The window layer and pointer removed with the note when it closes (linked steps).
    void link(engine::CCNode* windows, engine::CCNode* pointer);
    void relocalize() override;

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onExit() override;

    ~TutorialNote() override;

private:
    bool initWithStep(TutorialStep* step);
    void close();
    void releaseTouch();

    TutorialStep* step = nullptr;
    engine::CCLabelTTF* textLabel = nullptr;
    engine::CCLabelTTF* tapLabel = nullptr;
    engine::CCNode* linkedWindows = nullptr;
    engine::CCNode* linkedPointer = nullptr;
    bool smallBackground = false;
    bool touchRegistered = false;
};
