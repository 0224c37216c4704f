// The one door from the game to the platform's services. All operations are static; getInstance creates the
// instance on first use (writing the first-run user defaults) and it is never destroyed. Main thread only.
#pragma once
#include <cstdint>
#include <string>

class AnalyticsEvent;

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

    // Sends the record to the analytics service (once the terms are accepted) and deletes it.
    static void logAnalyticsEvent(AnalyticsEvent* record);
    // Reports a score to a Game Center leaderboard; this host has no Game Center and keeps the last report.
    static void reportScore(int points, const char* leaderboardId);
    static int lastReportedScore();
    // Observer of every analytics record before it is deleted (traces and tests); null for none.
    using AnalyticsObserver = void (*)(const AnalyticsEvent& record);
    static void setAnalyticsObserver(AnalyticsObserver observer);

private:
    IOSWrapper();
};
