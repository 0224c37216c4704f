// The game service of this host: one local player, signed in by the setting "gamecenter.player" (its name;
// empty: nobody is signed in), or through a sign-in view when "gamecenter.sign_in" is "view". Scores and
// achievements are kept in "gamecenter.json" in the player's data folder. Answers arrive on the main queue,
// never inside the call that asked. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace host::gamecenter {

// A sign-in page the service asks its client to show; signIn or cancel answers it once.
class SignInView {
public:
    explicit SignInView(std::string playerName) : m_playerName(std::move(playerName)) {}
    const std::string& playerName() const { return m_playerName; }
    void signIn();
    void cancel();

private:
    std::string m_playerName;
    bool m_answered = false;
};

// The handler gets (view, error): a view to present, or none with an error ("" when signed in).
using AuthenticateHandler = std::function<void(SignInView* view, const std::string& error)>;
using ErrorAnswer = std::function<void(const std::string& error)>;

class GameCenterService {
public:
    static GameCenterService& shared();

    bool isAuthenticated() const { return m_authenticated; }
    const std::string& playerName() const { return m_playerName; }

    // Keeps the handler and answers it on the main queue: signed in, a view, or an error. Signing in through
    // a view answers it again.
    void setAuthenticateHandler(AuthenticateHandler handler);
    // Told (on the main queue) whenever the player signs in or out. The owner key removes it again.
    void addAuthenticationObserver(const void* owner, std::function<void()> changed);
    void removeAuthenticationObserver(const void* owner);
    size_t authenticationObserverCount() const { return m_observers.size(); }

    // Keeps the best score of the leaderboard; an error when nobody is signed in.
    void reportScore(const std::string& leaderboard, int64_t value, ErrorAnswer answer);
    // Keeps the highest percent of the achievement; an error when nobody is signed in.
    void reportAchievement(const std::string& achievement, double percent, ErrorAnswer answer);
    void resetAchievements(ErrorAnswer answer);

    // The local record ("gamecenter.json"), read from the data folder.
    std::map<std::string, int64_t> scores() const;
    std::map<std::string, double> achievements() const;

    // Signs the player out (the service's own account page) and tells the observers.
    void signOut();
    // Tests: forgets the player, handler and observers and reads the settings again on the next handler.
    void resetForTests();

private:
    friend class SignInView;
    GameCenterService() = default;
    void setAuthenticated(bool authenticated, const std::string& name);
    void answerHandler(SignInView* view, const std::string& error);

    bool m_authenticated = false;
    std::string m_playerName;
    AuthenticateHandler m_handler;
    std::map<const void*, std::function<void()>> m_observers;
    std::shared_ptr<SignInView> m_view;
};

} // namespace host::gamecenter
