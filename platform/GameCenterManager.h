// The game's client of the game service: authenticates the local player, keeps whether the player is signed
// in, reports leaderboard scores and achievement progress, and hands the service's answers to its delegate
// on the main thread. An empty error text stands for no error.
#pragma once
#include "host/gamecenter/GameCenterService.h"

#include <cstdint>
#include <memory>
#include <string>

// The answers; a delegate overrides only those it wants, the others are dropped.
class GameCenterManagerDelegate {
public:
    virtual ~GameCenterManagerDelegate() = default;
    virtual void processGameCenterAuth(const std::string& error) { (void)error; }
    virtual void scoreReported(const std::string& error) { (void)error; }
    virtual void reloadScoresComplete(const std::string& leaderboard, const std::string& error)
    {
        (void)leaderboard;
        (void)error;
    }
    virtual void achievementSubmitted(const std::string& achievement, const std::string& error)
    {
        (void)achievement;
        (void)error;
    }
    virtual void achievementResetResult(const std::string& error) { (void)error; }
    virtual void mappedPlayerIDToPlayer(const std::string& player, const std::string& error)
    {
        (void)player;
        (void)error;
    }
};

class GameCenterManager {
public:
    // Not signed in; watches the service's sign-in changes until destroyed.
    GameCenterManager();
    ~GameCenterManager();
    GameCenterManager(const GameCenterManager&) = delete;
    GameCenterManager& operator=(const GameCenterManager&) = delete;

    static bool isGameCenterAvailable() { return true; }

    // Not kept alive by the manager: a delegate that goes first must clear itself.
    void setDelegate(GameCenterManagerDelegate* delegate) { mpDelegate = delegate; }
    GameCenterManagerDelegate* delegate() const { return mpDelegate; }

    bool UserLoged = false;

    void Watch();
    void ChangedStatus();
    // Nothing when the player is signed in already; else sets the service's handler: an answer without a view
    // (or with an error) reaches processGameCenterAuth directly, updates the status and is queued once more;
    // a sign-in view is presented and UserLoged is left as it is.
    void authenticateLocalUser();
    void reportScore(int64_t score, const std::string& leaderboard);
    void submitAchievement(const std::string& achievement, double percentComplete);
    void reloadHighScoresForCategory(const std::string& leaderboard);
    void resetAchievements();
    void mapPlayerIDtoPlayer(const std::string& player);
    // Logs the error when there is one.
    void achievementSubmitted(const std::string& achievement, const std::string& error);

    enum class Answer { Auth, ScoreReported, ScoresReloaded, AchievementSubmitted, AchievementsReset, PlayerMapped };
    void callDelegate(Answer answer, const std::string& argument, const std::string& error);
    // Queued to the main thread; dropped when the manager is gone by then.
    void callDelegateOnMainThread(Answer answer, const std::string& argument, const std::string& error);

private:
    GameCenterManagerDelegate* mpDelegate = nullptr;
    std::shared_ptr<GameCenterManager*> mAlive;
    bool mWatching = false;
};
