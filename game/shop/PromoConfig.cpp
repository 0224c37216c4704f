/*
 * Keeps a single instance behind a function-local pointer and turns a remote setting into an event
 * on the minigame bus. instance() just reads the pointer, so create() must have run first.
 */
#include "game/shop/PromoConfig.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/shop/PromoEnum.h"
#include "platform/AdtroveIOS.h"

namespace {
PromoConfig*& instanceSlot()
{
    static PromoConfig* config = nullptr;
    return config;
}
} // namespace

PromoConfig::PromoConfig() : client(std::make_unique<AdtroveIOS>()) {}

// Defined here because the header merely forward-declares IAdtrove, and unique_ptr needs the
// complete type to delete it.
PromoConfig::~PromoConfig() = default;

PromoConfig* PromoConfig::instance()
{
    return instanceSlot();
}

PromoConfig* PromoConfig::create()
{
    if (!instanceSlot())
        instanceSlot() = new PromoConfig();
    return instanceSlot();
}

void PromoConfig::destroyForTests()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void PromoConfig::postPromoEvent()
{
    if (!client)
        return;
    // This start value also serves "tl2" and unknown settings, which match neither test below.
    PromoEnum state = kPromoSecond;
    if (client->isConnected()) {
        client->logConfiguration();
        const std::string value = client->getConfigurationValue("mainmenu_crosspromo");
        if (value == "tl1")
            state = kPromoFirst;
        else if (value == "none")
            state = kPromoNone;
    }
    MinigameEventBus::post(new EventPromoInfo(new EventData<PromoEnum>(state)));
}
