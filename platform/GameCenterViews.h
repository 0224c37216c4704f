// The game service's own pages on this host: a dark layer over the running scene with a title and lines of
// text that swallows every touch. The sign-in page signs in on a tap of its button and cancels on any other
// tap; the leaderboard and achievement pages close on a tap and tell who opened them.
#pragma once
#include "engine/core/CCLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace host::gamecenter {
class SignInView;
}

class GameCenterViews : public engine::CCLayerColor {
public:
    static constexpr int kZOrder = 100001;
    static constexpr int kTag = 100104;

    // Each is false when there is no running scene to show it on.
    static bool presentSignIn(host::gamecenter::SignInView* view);
    static bool showLeaderboards(std::function<void()> finished);
    static bool showAchievements(std::function<void()> finished);
    // The page shown now, or null.
    static GameCenterViews* current();

    const std::vector<std::string>& lines() const { return lines_; }
    // The button's rectangle in world space (sign-in page only; empty otherwise).
    engine::CCRect2D buttonRect() const { return buttonRect_; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    GameCenterViews() = default;
    static GameCenterViews* show(const std::string& title, std::vector<std::string> lines, const char* button);
    void close();

    std::vector<std::string> lines_;
    engine::CCRect2D buttonRect_;
    host::gamecenter::SignInView* signIn_ = nullptr;
    std::function<void()> finished_;
};
