// The game's client of the ad-mediation and remote-configuration service, behind IAdtrove; it is also the
// service's callback interface. AdtroveDelegateIOS forwards the service's delegate callbacks to one
// response. Main thread only.
#pragma once
#include "host/adtrove/RemoteConfigService.h"

#include <string>

struct AdtroveRewardInfo {
    std::string preRollMessage;
    std::string rewardMessage;
    std::string rewardItem;
    int rewardAmount = 0;
};

class IAdtroveResponse {
public:
    virtual ~IAdtroveResponse() = default;
    virtual void onSessionStarted() = 0;
    virtual void onAdAvailability(bool available) = 0;
    virtual void onRewardedAdComplete(const AdtroveRewardInfo& reward) = 0;
    virtual void onAdWillClose() = 0;
    virtual void onConfigurationReceived() = 0;
    virtual void onSpareCallback() {}

    // Texts nothing fills.
    std::string responseText1;
    std::string responseText2;
};

class IAdtrove {
public:
    virtual ~IAdtrove() = default;
    virtual bool isConnected() = 0;
    virtual std::string getConfigurationValue(const std::string& key) = 0;
    virtual void logConfiguration() = 0;
    virtual std::string getSdkVersion() = 0;
    virtual void registerCurrencyBalance(int currency, int balance) = 0;
    virtual void registerLevel(int level) = 0;
    virtual void spareOperation() {}
};

class AdtroveIOS : public IAdtrove, public IAdtroveResponse {
public:
    // Hands its response part to the shared forwarder.
    AdtroveIOS();
    // Takes it back: the forwarder never calls a client that is gone.
    ~AdtroveIOS() override;
    AdtroveIOS(const AdtroveIOS&) = delete;
    AdtroveIOS& operator=(const AdtroveIOS&) = delete;

    bool isConnected() override;
    // "" when the service has no value for the key (or no configuration yet).
    std::string getConfigurationValue(const std::string& key) override;
    // One line "Key: <key>, value: <value>" a pair; nothing for an empty configuration.
    void logConfiguration() override;
    std::string getSdkVersion() override;
    void registerCurrencyBalance(int currency, int balance) override;
    void registerLevel(int level) override;

    void onSessionStarted() override;
    void onAdAvailability(bool) override {}
    void onRewardedAdComplete(const AdtroveRewardInfo&) override {}
    void onAdWillClose() override {}
    void onConfigurationReceived() override;

    bool connectedFlag() const { return connected; }
    bool configurationReceivedFlag() const { return configurationReceived; }

private:
    bool connected = false;
    bool configurationReceived = false;
};

// The forwarder of the service's delegate callbacks (one shared instance, made on first use). It is not
// handed to the service, so its forwards run only when called.
class AdtroveDelegateIOS : public host::adtrove::SessionDelegate {
public:
    static AdtroveDelegateIOS* sharedInstance();
    void SetResponse(IAdtroveResponse* response) { mpAdtroveResponse = response; }
    IAdtroveResponse* response() const { return mpAdtroveResponse; }

    void sessionStarted() override;
    void sessionLoginFailed(long code) override;
    void adAvailabilityAnswer(bool available);
    // The service's reward object: each part may be missing.
    void rewardedAdCompleted(const int* amount, const std::string* preRoll, const std::string* message,
                             const std::string* item);
    void adWillClose();
    void gameConfigurationReceived() override;
    void notificationWillClose();

private:
    AdtroveDelegateIOS() = default;
    IAdtroveResponse* mpAdtroveResponse = nullptr;
};
