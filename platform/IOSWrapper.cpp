/*
 * Gives the game static calls for its on/off switches, local notifications and the icon badge.
 * Switches are kept in the user defaults, and every setter ends in one write that synchronizes at
 * once. Notification calls pass through the shared delegate, while the badge goes straight to the
 * host's notification service. The static calls do not create the instance, so on a new
 * installation the first-run defaults must be written before a switch is read.
 */
#include "platform/IOSWrapper.h"

#include "host/defaults/UserDefaults.h"
#include "host/notifications/LocalNotifications.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/StorePaymentPrompt.h"

#include <algorithm>

using host::defaults::UserDefaults;

IOSWrapper::IOSWrapper()
{
    IOSMultiDelegate::sharedInstance()->SetWrapperPointer(this);
    StorePaymentPrompt::install();
    clearPendingFrame(getPendingFrame());
    writeFirstRunDefaults();
}

void IOSWrapper::writeFirstRunDefaults()
{
    UserDefaults& defaults = UserDefaults::standard();
    // A new installation gets "ThirdRun" here too, so the second block is skipped. Later runs find
    // "SecondRun" true and leave the player's own switch settings alone.
    if (!defaults.boolForKey("SecondRun")) {
        for (const char* key : {"SecondRun", "ThirdRun", "MusicState", "SoundState", "NOTIFICATION_TYPE_DAY",
                                "NOTIFICATION_TYPE_ORDER", "NOTIFICATION_TYPE_SWEETS", "NOTIFICATION_TYPE_NEWSPAPER"})
            defaults.setBool(key, true);
        defaults.setBool("SkipTransitions", false);
        defaults.synchronize();
    }
    if (!defaults.boolForKey("ThirdRun")) {
        // An installation whose first run wrote only "SecondRun"; written out with the next synchronize.
        defaults.setBool("ThirdRun", true);
        defaults.setBool("SkipTransitions", false);
    }
}

IOSWrapper* IOSWrapper::getInstance()
{
    // Built once and never freed, so the pointer the constructor hands to the delegate stays
    // valid. The constructor must not call getInstance, since re-entering this initialization is
    // undefined.
    static IOSWrapper* instance = new IOSWrapper();
    return instance;
}

bool IOSWrapper::isMusicEnabled()
{
    return getUserDefaultBool("MusicState");
}

bool IOSWrapper::isSoundEnabled()
{
    return getUserDefaultBool("SoundState");
}

bool IOSWrapper::getSkipTransitions()
{
    return getUserDefaultBool("SkipTransitions");
}

void IOSWrapper::setMusicEnabled(bool enabled)
{
    setUserDefaultBool("MusicState", enabled);
}

void IOSWrapper::setSoundEnabled(bool enabled)
{
    setUserDefaultBool("SoundState", enabled);
}

void IOSWrapper::setSkipTransitions(bool skip)
{
    setUserDefaultBool("SkipTransitions", skip);
}

bool IOSWrapper::getUserDefaultBool(const char* key)
{
    // A null key reads as false, the same answer as an absent one.
    return key && UserDefaults::standard().boolForKey(key);
}

void IOSWrapper::setUserDefaultBool(const char* key, bool value)
{
    if (!key)
        return;
    UserDefaults::standard().setBool(key, value);
    UserDefaults::standard().synchronize();
}

void IOSWrapper::addNotification(int notificationId, int64_t seconds, const std::string& body,
                                 const std::string& button)
{
    // The delegate takes an int, so the limit comes before the cast: 3000000000 becomes 2147483647
    // instead of wrapping negative, and -5 becomes 0.
    const int64_t limited = std::clamp<int64_t>(seconds, 0, 0x7fffffff);
    IOSMultiDelegate::sharedInstance()->AddNewNotification(notificationId, static_cast<int>(limited), body, button);
}

void IOSWrapper::cancelNotification(int notificationId)
{
    IOSMultiDelegate::sharedInstance()->CancelNotificationWithID(notificationId);
}

void IOSWrapper::regenerateDayNotification(int notificationId, int days, const std::string& body,
                                           const std::string& button)
{
    IOSMultiDelegate::sharedInstance()->RegenerateDayNotification(notificationId, days, body, button);
}

void IOSWrapper::setIconBadgeNumber(int value)
{
    host::notifications::LocalNotifications::standard().setBadgeNumber(value);
}
