/*
 * Connects the game to the ad service in two directions. Calls from the game go through AdtroveIOS
 * to the shared RemoteConfigService, while notices from the service enter at AdtroveDelegateIOS, a
 * single shared forwarder that passes them to the one registered response object. Constructing an
 * AdtroveIOS registers it there, and notices that arrive with nobody registered go no further than
 * the log, if they are logged.
 */
#include "platform/AdtroveIOS.h"

#include "game/foundation/GameResources.h"

using host::adtrove::RemoteConfigService;

AdtroveIOS::AdtroveIOS()
{
    AdtroveDelegateIOS::sharedInstance()->SetResponse(this);
}

AdtroveIOS::~AdtroveIOS()
{
    AdtroveDelegateIOS* forwarder = AdtroveDelegateIOS::sharedInstance();
    // Clears the registration only if it is still this object's. If A is created and then B, B has
    // taken the slot, and destroying A must not cut B off.
    if (forwarder->response() == this)
        forwarder->SetResponse(nullptr);
}

bool AdtroveIOS::isConnected()
{
    return RemoteConfigService::shared().isConnected();
}

std::string AdtroveIOS::getConfigurationValue(const std::string& key)
{
    const host::adtrove::Configuration& configuration = RemoteConfigService::shared().gameConfiguration();
    auto it = configuration.find(key);
    // A missing key gives an empty string, so the caller cannot tell it from a key whose value is
    // empty.
    return it == configuration.end() ? std::string() : it->second;
}

void AdtroveIOS::logConfiguration()
{
    for (const auto& pair : RemoteConfigService::shared().gameConfiguration())
        gameLog("Key: %s, value: %s", pair.first.c_str(), pair.second.c_str());
}

std::string AdtroveIOS::getSdkVersion()
{
    return RemoteConfigService::libraryVersion();
}

void AdtroveIOS::registerCurrencyBalance(int currency, int balance)
{
    RemoteConfigService::shared().registerCurrencyBalance(currency, balance);
}

void AdtroveIOS::registerLevel(int level)
{
    RemoteConfigService::shared().registerLevel(level);
}

void AdtroveIOS::onSessionStarted()
{
    gameLog("AdtroveIOS - session started");
    // isConnected() does not read this flag; it asks the service directly.
    connected = true;
}

void AdtroveIOS::onConfigurationReceived()
{
    configurationReceived = true;
}

AdtroveDelegateIOS* AdtroveDelegateIOS::sharedInstance()
{
    // Created on first use and never deleted, so the forwarder is still valid for an AdtroveIOS
    // destroyed during program exit.
    static AdtroveDelegateIOS* instance = new AdtroveDelegateIOS();
    return instance;
}

void AdtroveDelegateIOS::sessionStarted()
{
    gameLog("Adtrove session start!");
    if (mpAdtroveResponse)
        mpAdtroveResponse->onSessionStarted();
}

void AdtroveDelegateIOS::sessionLoginFailed(long code)
{
    // A failed login is only logged; the response object is not told.
    gameLog("Adtrove session failed. Error code: %ld!", code);
}

void AdtroveDelegateIOS::adAvailabilityAnswer(bool available)
{
    if (mpAdtroveResponse)
        mpAdtroveResponse->onAdAvailability(available);
}

void AdtroveDelegateIOS::rewardedAdCompleted(const int* amount, const std::string* preRoll,
                                             const std::string* message, const std::string* item)
{
    if (!mpAdtroveResponse)
        return;
    AdtroveRewardInfo reward;
    // Each pointer may be null. A missing amount counts as 0, and a missing text leaves its field
    // as AdtroveRewardInfo initialised it.
    reward.rewardAmount = amount ? *amount : 0;
    if (preRoll)
        reward.preRollMessage = *preRoll;
    if (message)
        reward.rewardMessage = *message;
    if (item)
        reward.rewardItem = *item;
    mpAdtroveResponse->onRewardedAdComplete(reward);
}

void AdtroveDelegateIOS::adWillClose()
{
    gameLog("Adtrove ad will close!");
    if (mpAdtroveResponse)
        mpAdtroveResponse->onAdWillClose();
}

void AdtroveDelegateIOS::gameConfigurationReceived()
{
    gameLog("Adtrove game configuration received!");
    if (mpAdtroveResponse)
        mpAdtroveResponse->onConfigurationReceived();
}

void AdtroveDelegateIOS::notificationWillClose()
{
    gameLog("Notification will close");
}
