// The story introduction after a new game: "intro.sam" between two black letterbox bars, music, timed
// effects and three subtitles; a skip item after a moment; the office (without a case) after 29.6 s or on skip.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCLayerColor;
class CCMenu;
}

namespace SamAnim {
class SamAnimNode;
}

class DetLocalizedLabelTTF;

class IntroScene : public engine::CCNode {
public:
    static constexpr int kMusic = 124;
    static constexpr int kAnimationId = 1007;
    // Where the animation starts, after the scene has entered.
    static constexpr float kAnimationDelay = 0.27f;
    static constexpr float kSkipDelay = 0.3f;

    static IntroScene* create();
    ~IntroScene() override;
    bool init() override;

    void onEnterTransitionDone() override;
    // Acts only once the skip is offered and the animation exists.
    void skip();
    // Replaces the scene by the office, once (the bars' return and a skip may both ask).
    void goToOffice();

    engine::CCLayerColor* getBottomBar() const { return bottomBar; }
    engine::CCLayerColor* getTopBar() const { return topBar; }
    SamAnim::SamAnimNode* getAnimation() const { return animation; }
    engine::CCMenu* getSkipMenu() const { return skipMenu; }
    DetLocalizedLabelTTF* getSubtitle() const { return subtitle; }
    bool isSkipAllowed() const { return skipAllowed; }
    bool hasHandedOver() const { return handedOver; }

private:
    IntroScene() = default;
    void onSkipItem(engine::CCObject* sender);
    void startAnimation();
    void allowSkip();
    // The schedule's entries: `entry` indexes the sound table of the intro.
    void playScheduled(engine::CCNode* node, void* entry);
    void fadeSubtitleOut();
    static void stopIntroSounds();

    engine::CCLayerColor* bottomBar = nullptr;
    engine::CCLayerColor* topBar = nullptr;
    SamAnim::SamAnimNode* animation = nullptr;
    engine::CCMenu* skipMenu = nullptr;
    DetLocalizedLabelTTF* subtitle = nullptr;
    bool skipAllowed = false;
    bool handedOver = false;
};
