// The one door from the game to the platform's services. All operations are static; getInstance creates the
// instance on first use (writing the first-run user defaults) and it is never destroyed. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AnalyticsEvent;

// What reaches the analytics service for one record.
struct SentAnalyticsRecord {
    std::string name;
    int type = 0;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// Fixed ids of the local notifications.
enum LocalNotificationId {
    LocalNotificationDay1 = 10240,
    LocalNotificationDay3 = 10241,
    LocalNotificationDay5 = 10242,
};

class IOSWrapper {
public:
    static IOSWrapper* getInstance();

    static bool isMusicEnabled();
    static bool isSoundEnabled();
    static bool getSkipTransitions();
    static void setMusicEnabled(bool enabled);
    static void setSoundEnabled(bool enabled);
    static void setSkipTransitions(bool skip);

    // Any boolean user default (false when absent).
    static bool getUserDefaultBool(const char* key);
    static void setUserDefaultBool(const char* key, bool value);

    // Schedules the local notification of that id to fire `seconds` from now (icon badge 1, the given texts),
    // in place of any pending one of that id.
    static void addNotification(int notificationId, int64_t seconds, const std::string& body,
                                const std::string& button);
    static void cancelNotification(int notificationId);
    // Cancels the local notification of that id and schedules it anew to fire `days` x 86400 s from now
    // (icon badge 1, the given texts, the id in its user information).
    static void regenerateDayNotification(int notificationId, int days, const std::string& body,
                                          const std::string& button);
    // The application's icon badge number.
    static void setIconBadgeNumber(int value);

    // Starts the rewarded-video service when the device has an advertising identifier; this host has none.
    static void initRewardedVideo();

    // Sends the record to the analytics service and deletes it; a record of an unknown type is only deleted.
    // Records logged before the session has begun wait for it. This host's service appends one JSON line a
    // record to "analytics.jsonl" in the data folder and writes an "analytics" line to the game trace.
    static void logAnalyticsEvent(AnalyticsEvent* record);
    // Begins the analytics session (at launch: there are no terms to accept yet) and sends what waited.
    static void beginAnalyticsSession();
    static bool isAnalyticsSessionBegun();
    // Forgets the session and anything waiting (tests).
    static void resetAnalyticsSession();
    // Appends a line to the crash reporter's log: "crashlog.txt" in the data folder.
    static void CrashlyticsLog(const std::string& line);
    // Reports a score to a Game Center leaderboard; this host has no Game Center and keeps the last report.
    static void reportScore(int points, const char* leaderboardId);
    static int lastReportedScore();
    // Observer of every record as it is sent (tests); null for none.
    using AnalyticsObserver = void (*)(const SentAnalyticsRecord& record);
    static void setAnalyticsObserver(AnalyticsObserver observer);

private:
    IOSWrapper();
};
