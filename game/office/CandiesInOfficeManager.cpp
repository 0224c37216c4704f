/*
 * Starts the office's timed candy delivery and schedules the notification for its end. The start
 * time doubles as the state: -1 means idle, and a request made while a delivery runs changes
 * nothing.
 */
#include "game/office/CandiesInOfficeManager.h"

#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "platform/IOSWrapper.h"

namespace {

// The id of the notification that announces the office's candy.
constexpr int kCandyNotification = -1;

} // namespace

CandiesInOfficeManager* CandiesInOfficeManager::sharedManager()
{
    static CandiesInOfficeManager* manager = new CandiesInOfficeManager();
    return manager;
}

void CandiesInOfficeManager::requestCandyDelivery()
{
    if (requestTime != -1)
        return;
    setStartTime(profileNow());
    if (!IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_SWEETS"))
        return;
    StringDatabase* strings = StringDatabase::getInstance();
    // The deliveries share one id, so an earlier notification is withdrawn before the new one is
    // added.
    IOSWrapper::cancelNotification(kCandyNotification);
    IOSWrapper::addNotification(kCandyNotification, scaledDuration(this), strings->getText("NOTIFY_CANDY_TEXT"),
                                strings->getText("NOTIFY_CANDY_BUTTON"));
}

int64_t CandiesInOfficeManager::getDuration()
{
    return TunableValues::officeCandyInterval();
}
