// The one door from the game to the platform's services. All operations are static; getInstance creates the
// instance on first use (writing the first-run user defaults) and it is never destroyed. Main thread only.
#pragma once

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

    // Starts the rewarded-video service when the device has an advertising identifier; this host has none.
    static void initRewardedVideo();

private:
    IOSWrapper();
};
