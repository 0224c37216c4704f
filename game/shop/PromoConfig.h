// The promotion configuration, made once the player accepted the terms: it owns the remote-configuration
// client and turns its "mainmenu_crosspromo" setting into the cross-promotion state of the main menu.
#pragma once
#include <memory>

class IAdtrove;

class PromoConfig {
public:
    // Null until create().
    static PromoConfig* instance();
    // Makes the instance, with a new client, unless it exists.
    static PromoConfig* create();
    // Tests: forget the instance.
    static void destroyForTests();

    IAdtrove* getClient() const { return client.get(); }
    // Posts "Promo enum" (145): 2 when the client is not connected; else by the setting: "tl1" 1, "tl2" 2,
    // "none" 0, anything else 2. Nothing without a client.
    void postPromoEvent();

private:
    PromoConfig();
    ~PromoConfig();
    std::unique_ptr<IAdtrove> client;
};
