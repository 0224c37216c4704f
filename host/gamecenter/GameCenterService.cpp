/*
 * Holds one player's sign-in state in memory and keeps scores and achievements in a JSON record on
 * disk. Setting a handler, or answering the sign-in view, posts a block that updates the state
 * first and then calls the stored handler; observers get blocks of their own. A report or reset
 * checks the sign-in, reads the whole record, changes it, writes it back and posts the outcome.
 * The record is not cached between calls, so the queries read the file again.
 */
#include "host/gamecenter/GameCenterService.h"

#include "host/dispatch/MainQueue.h"
#include "host/files/DataFiles.h"
#include "host/settings/PlatformSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace host::gamecenter {

namespace {

constexpr size_t kMaxRecordBytes = 1024 * 1024;
const char kNotSignedIn[] = "The requested operation could not be completed because local player has not been authenticated.";

std::string recordPath()
{
    return files::dataFilePath("gamecenter.json");
}

// The record with its "scores" and "achievements" objects; a missing, too large or unreadable record gives an
// empty one.
nlohmann::json readRecord()
{
    nlohmann::json record = nlohmann::json::object();
    std::ifstream in(recordPath(), std::ios::binary);
    if (in) {
        // Asks for one byte more than the limit, so a file of exactly 1048576 bytes is still
        // accepted while a longer one fills the buffer and is refused below.
        std::string text(kMaxRecordBytes + 1, '\0');
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        // With exceptions turned off, a syntax error gives a discarded value. Neither that nor the
        // null used for an oversized file is an object, so both end in the same message.
        nlohmann::json parsed =
            text.size() > kMaxRecordBytes ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_object())
            record = std::move(parsed);
        else
            std::fprintf(stderr, "gamecenter: the record is unreadable; starting a new one\n");
    }
    // Repairs the two sections separately: if "scores" is an array, it alone is emptied and the
    // achievements survive. Callers rely on both keys being objects.
    for (const char* key : {"scores", "achievements"})
        if (!record.contains(key) || !record[key].is_object())
            record[key] = nlohmann::json::object();
    return record;
}

bool writeRecord(const nlohmann::json& record)
{
    return files::replaceFile(recordPath(), record.dump(2) + "\n", "gamecenter");
}

void answerLater(ErrorAnswer answer, std::string error)
{
    // An empty callback is dropped here, since calling an empty std::function would throw.
    if (answer)
        dispatch::postToMain([answer = std::move(answer), error = std::move(error)] { answer(error); });
}

} // namespace

void SignInView::signIn()
{
    if (m_answered)
        return;
    // Set before posting, so a second signIn or a cancel that comes before the block runs does
    // nothing.
    m_answered = true;
    // The block takes a copy of the name and not the view, which may be gone by the time it runs.
    const std::string name = m_playerName;
    dispatch::postToMain([name] {
        GameCenterService& service = GameCenterService::shared();
        // The state changes before the handler is called, so a handler that asks isAuthenticated()
        // already gets true.
        service.setAuthenticated(true, name);
        service.answerHandler(nullptr, std::string());
        service.m_view.reset();
    });
}

void SignInView::cancel()
{
    if (m_answered)
        return;
    m_answered = true;
    // The sign-in state stays as it was. Dropping the view lets a later setAuthenticateHandler
    // create a fresh, unanswered one.
    dispatch::postToMain([] {
        GameCenterService& service = GameCenterService::shared();
        service.answerHandler(nullptr, "The requested operation has been cancelled.");
        service.m_view.reset();
    });
}

GameCenterService& GameCenterService::shared()
{
    static GameCenterService service;
    return service;
}

void GameCenterService::resetForTests()
{
    m_authenticated = false;
    m_playerName.clear();
    m_handler = nullptr;
    m_observers.clear();
    m_view.reset();
}

void GameCenterService::setAuthenticateHandler(AuthenticateHandler handler)
{
    m_handler = std::move(handler);
    // An empty handler only clears the stored one; nothing is posted.
    if (!m_handler)
        return;
    const settings::PlatformSettings& settings = settings::PlatformSettings::current();
    const std::string name = settings.value("gamecenter.player");
    // The two settings are captured at the time of the call, but the sign-in state, view and
    // handler are looked up when the block runs. A handler replaced in the meantime is therefore
    // not called.
    dispatch::postToMain([this, name, viewWanted = settings.value("gamecenter.sign_in") == "view"] {
        if (m_authenticated) {
            answerHandler(nullptr, std::string());
        } else if (name.empty()) {
            answerHandler(nullptr, "The player is not signed in.");
        } else if (viewWanted) {
            // A view still waiting for its answer is handed out again instead of a second one
            // being made.
            if (!m_view)
                m_view = std::make_shared<SignInView>(name);
            // The handler gets a bare pointer; this extra reference keeps the view alive until the
            // handler returns, even if m_view is reset meanwhile.
            const std::shared_ptr<SignInView> view = m_view;
            answerHandler(view.get(), std::string());
        } else {
            setAuthenticated(true, name);
            answerHandler(nullptr, std::string());
        }
    });
}

void GameCenterService::answerHandler(SignInView* view, const std::string& error)
{
    // A copy: the handler may set a new one while it runs.
    AuthenticateHandler handler = m_handler;
    if (handler)
        handler(view, error);
}

void GameCenterService::setAuthenticated(bool authenticated, const std::string& name)
{
    // Without a change nobody is told, so signing out twice notifies the observers once.
    if (m_authenticated == authenticated && m_playerName == name)
        return;
    m_authenticated = authenticated;
    m_playerName = authenticated ? name : std::string();
    for (const auto& entry : m_observers) {
        const void* owner = entry.first;
        // Captures only the owner key and looks it up again on running: an observer removed in
        // between is not called, and one that was replaced gets its new callback.
        dispatch::postToMain([this, owner] {
            auto it = m_observers.find(owner);
            if (it != m_observers.end())
                it->second();
        });
    }
}

void GameCenterService::signOut()
{
    setAuthenticated(false, std::string());
}

void GameCenterService::addAuthenticationObserver(const void* owner, std::function<void()> changed)
{
    // One callback per owner: adding the same key again replaces the earlier one.
    m_observers[owner] = std::move(changed);
}

void GameCenterService::removeAuthenticationObserver(const void* owner)
{
    m_observers.erase(owner);
}

void GameCenterService::reportScore(const std::string& leaderboard, int64_t value, ErrorAnswer answer)
{
    if (!m_authenticated || leaderboard.empty()) {
        answerLater(std::move(answer), m_authenticated ? "No leaderboard was named." : kNotSignedIn);
        return;
    }
    nlohmann::json record = readRecord();
    nlohmann::json& scores = record["scores"];
    // The order matters: the key must exist and hold an integer before get is used. With 120
    // stored, a report of 90 changes nothing and 150 replaces it; a stored text or fraction is
    // overwritten.
    if (!scores.contains(leaderboard) || !scores[leaderboard].is_number_integer() ||
        scores[leaderboard].get<int64_t>() < value)
        scores[leaderboard] = value;
    // Names the player of the latest report. The scores are not split by player, so a different
    // name goes on with the same bests.
    record["player"] = m_playerName;
    answerLater(std::move(answer), writeRecord(record) ? std::string() : "The score could not be stored.");
}

void GameCenterService::reportAchievement(const std::string& achievement, double percent, ErrorAnswer answer)
{
    if (!m_authenticated || achievement.empty()) {
        answerLater(std::move(answer), m_authenticated ? "No achievement was named." : kNotSignedIn);
        return;
    }
    // Written as a negation so that NaN, which fails any comparison, also becomes 0. Thus -5 gives
    // 0, and 250 is cut to 100 below.
    if (!(percent >= 0))
        percent = 0;
    if (percent > 100)
        percent = 100;
    nlohmann::json record = readRecord();
    nlohmann::json& achievements = record["achievements"];
    if (!achievements.contains(achievement) || !achievements[achievement].is_number() ||
        achievements[achievement].get<double>() < percent)
        achievements[achievement] = percent;
    record["player"] = m_playerName;
    answerLater(std::move(answer), writeRecord(record) ? std::string() : "The achievement could not be stored.");
}

void GameCenterService::resetAchievements(ErrorAnswer answer)
{
    if (!m_authenticated) {
        answerLater(std::move(answer), kNotSignedIn);
        return;
    }
    nlohmann::json record = readRecord();
    // Only this section is emptied; the scores and the player name are written back unchanged.
    record["achievements"] = nlohmann::json::object();
    answerLater(std::move(answer), writeRecord(record) ? std::string() : "The achievements could not be reset.");
}

std::map<std::string, int64_t> GameCenterService::scores() const
{
    std::map<std::string, int64_t> result;
    // A named const copy: items() refers into it during the loop, and operator[] on a const object
    // needs the key to exist, which readRecord ensures.
    const nlohmann::json record = readRecord();
    for (const auto& item : record["scores"].items())
        if (item.value().is_number_integer())
            result[item.key()] = item.value().get<int64_t>();
    return result;
}

std::map<std::string, double> GameCenterService::achievements() const
{
    std::map<std::string, double> result;
    const nlohmann::json record = readRecord();
    // Whole numbers count too, so a stored 100 is returned as 100.0; entries of other types are
    // skipped.
    for (const auto& item : record["achievements"].items())
        if (item.value().is_number())
            result[item.key()] = item.value().get<double>();
    return result;
}

} // namespace host::gamecenter
