/*
 * Passes requests to the shared game service and routes the answers through callDelegate, which
 * turns an Answer value into the matching delegate method. Request callbacks hold a weak pointer
 * to a small shared cell with the manager's address, so an answer that comes after destruction
 * finds nothing and is dropped. Score, achievement and reset answers go to the delegate straight
 * from the service's callback, while answers made up locally are queued to the main thread. The
 * observer set by Watch keeps UserLoged in step with the service.
 */
#include "platform/GameCenterManager.h"

#include "game/foundation/GameResources.h"
#include "host/dispatch/MainQueue.h"
#include "platform/GameCenterViews.h"

using host::gamecenter::GameCenterService;
using host::gamecenter::SignInView;

// mAlive is a shared cell holding this. The destructor empties it, so even a callback that has
// already locked the cell reads null afterwards.
GameCenterManager::GameCenterManager() : mAlive(std::make_shared<GameCenterManager*>(this))
{
    Watch();
}

GameCenterManager::~GameCenterManager()
{
    GameCenterService& service = GameCenterService::shared();
    // The observer captures a bare this without the mAlive check, so it has to be removed before
    // the manager goes.
    service.removeAuthenticationObserver(this);
    // The handler answers a manager that is gone no more.
    service.setAuthenticateHandler(nullptr);
    *mAlive = nullptr;
}

void GameCenterManager::Watch()
{
    // The constructor has already called this; the flag keeps a further call from registering a
    // second observer.
    if (mWatching)
        return;
    mWatching = true;
    GameCenterService::shared().addAuthenticationObserver(this, [this] { ChangedStatus(); });
}

void GameCenterManager::ChangedStatus()
{
    UserLoged = GameCenterService::shared().isAuthenticated();
}

void GameCenterManager::authenticateLocalUser()
{
    GameCenterService& service = GameCenterService::shared();
    if (service.isAuthenticated())
        return;
    std::weak_ptr<GameCenterManager*> alive = mAlive;
    service.setAuthenticateHandler([alive](SignInView* view, const std::string& error) {
        const std::shared_ptr<GameCenterManager*> self = alive.lock();
        if (!self || !*self)
            return;
        GameCenterManager* manager = *self;
        if (!view || !error.empty()) {
            manager->callDelegate(Answer::Auth, std::string(), error);
            // Replaces whatever the delegate wrote to UserLoged during the direct call with the
            // service's own state. The queued call that follows runs the delegate again later, and
            // it may write the flag once more.
            manager->ChangedStatus();
            manager->callDelegateOnMainThread(Answer::Auth, std::string(), error);
        } else {
            GameCenterViews::presentSignIn(view);
        }
    });
}

void GameCenterManager::reportScore(int64_t score, const std::string& leaderboard)
{
    std::weak_ptr<GameCenterManager*> alive = mAlive;
    GameCenterService::shared().reportScore(leaderboard, score, [alive](const std::string& error) {
        if (const auto self = alive.lock(); self && *self)
            (*self)->callDelegate(Answer::ScoreReported, std::string(), error);
    });
}

// The service's answer carries just an error, so the callback keeps a copy of the achievement name
// for the delegate.
void GameCenterManager::submitAchievement(const std::string& achievement, double percentComplete)
{
    std::weak_ptr<GameCenterManager*> alive = mAlive;
    GameCenterService::shared().reportAchievement(
        achievement, percentComplete, [alive, achievement](const std::string& error) {
            if (const auto self = alive.lock(); self && *self)
                (*self)->callDelegate(Answer::AchievementSubmitted, achievement, error);
        });
}

// Requests no scores: the answer is made from the sign-in state alone and carries the leaderboard
// name back.
void GameCenterManager::reloadHighScoresForCategory(const std::string& leaderboard)
{
    const std::string error = GameCenterService::shared().isAuthenticated() ? std::string() : "not signed in";
    callDelegateOnMainThread(Answer::ScoresReloaded, leaderboard, error);
}

void GameCenterManager::resetAchievements()
{
    std::weak_ptr<GameCenterManager*> alive = mAlive;
    GameCenterService::shared().resetAchievements([alive](const std::string& error) {
        if (const auto self = alive.lock(); self && *self)
            (*self)->callDelegate(Answer::AchievementsReset, std::string(), error);
    });
}

void GameCenterManager::mapPlayerIDtoPlayer(const std::string& player)
{
    // The only player here is the local one.
    GameCenterService& service = GameCenterService::shared();
    // An unknown player is told by an empty player name; the error text is empty in both cases.
    const bool known = service.isAuthenticated() && service.playerName() == player;
    callDelegateOnMainThread(Answer::PlayerMapped, known ? player : std::string(), std::string());
}

// Not on the answer path: callDelegate calls the delegate's method of the same name, not this one.
void GameCenterManager::achievementSubmitted(const std::string&, const std::string& error)
{
    if (!error.empty())
        gameLog("%s", error.c_str());
}

// The argument is the leaderboard, achievement or player name; the Auth, ScoreReported and
// AchievementsReset answers ignore it. Without a delegate the answer is dropped.
void GameCenterManager::callDelegate(Answer answer, const std::string& argument, const std::string& error)
{
    GameCenterManagerDelegate* target = mpDelegate;
    if (!target)
        return;
    switch (answer) {
    case Answer::Auth:
        target->processGameCenterAuth(error);
        break;
    case Answer::ScoreReported:
        target->scoreReported(error);
        break;
    case Answer::ScoresReloaded:
        target->reloadScoresComplete(argument, error);
        break;
    case Answer::AchievementSubmitted:
        target->achievementSubmitted(argument, error);
        break;
    case Answer::AchievementsReset:
        target->achievementResetResult(error);
        break;
    case Answer::PlayerMapped:
        target->mappedPlayerIDToPlayer(argument, error);
        break;
    }
}

void GameCenterManager::callDelegateOnMainThread(Answer answer, const std::string& argument, const std::string& error)
{
    std::weak_ptr<GameCenterManager*> alive = mAlive;
    // The texts are captured by value because the references end with this call. The delegate is
    // looked up when the task runs, so one set in the meantime receives the answer.
    host::dispatch::postToMain([alive, answer, argument, error] {
        if (const auto self = alive.lock(); self && *self)
            (*self)->callDelegate(answer, argument, error);
    });
}
