// The store side of the platform bridge: product list and prices, purchases and restores, and the granting of
// what was bought by the offer's kind.
#include "platform/IOSWrapper.h"

#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/InAppFrame.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/MinigameScene.h"
#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"
#include "host/store/Store.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSMultiDelegate.h"

#include <cstdio>
#include <memory>

using host::store::Product;
using host::store::Transaction;

namespace {

// Used by storeProductIds when the "store.product_prefix" setting is empty.
constexpr const char* kDemoProductPrefix = "org.example.demo.";
// These two kinds are the single durable offers; the bundle and promo kinds 21 to 23 take their
// amounts from them.
constexpr int kTruckOffer = 4;
constexpr int kNewspaperOffer = 5;

// A purchase waiting to be granted. The transaction id spots duplicates and finishes it with the
// store; the product id finds the offer at the time of granting, not of arrival.
struct HeldPurchase {
    std::string transactionId;
    std::string productId;
};

// products stays null until a list has loaded, which is different from a loaded but empty list.
// pendingFrame is not owned: it is the frame that will be told the next purchase or restore
// result, and clearPendingFrame takes it back.
struct StoreState {
    InAppFrame* pendingFrame = nullptr;
    std::unique_ptr<std::vector<Product>> products;
    bool priceLocaleKnown = false;
    std::string currency;
    std::vector<HeldPurchase> held;
    bool heldRetryPosted = false;
};

StoreState& state()
{
    // Allocated once and never freed, so the state stays usable even while other static objects
    // are being destroyed at exit.
    static StoreState* store = new StoreState();
    return *store;
}

std::string localised(const char* key)
{
    StringDatabase* strings = StringDatabase::getInstance();
    // Without a string database the key itself is shown instead of a text.
    return strings ? strings->getText(key) : std::string(key);
}

std::string formatted(const std::string& currency, double price)
{
    char buffer[64];
    // The currency is put directly before two decimals: "$" and 2.5 give "$2.50". snprintf cuts an
    // overlong text to the buffer.
    std::snprintf(buffer, sizeof buffer, "%s%.2f", currency.c_str(), price);
    return buffer;
}

// The first offer selling the product, in id order.
InAppPurchaseObject* offerForProduct(const std::string& productId)
{
    for (InAppPurchaseObject* offer : ProfileManager::getInstance()->listInAppProducts())
        if (offer->productId == productId)
            return offer;
    return nullptr;
}

float offerValue(int kind)
{
    InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind);
    // A missing offer counts as 0, so callers can pass the result on without a null check.
    return offer ? offer->amount : 0.0f;
}

void markUnavailable(int kind)
{
    if (InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind))
        offer->available = false;
}

bool offerAvailable(int kind)
{
    InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind);
    return offer && offer->available;
}

// Maps an offer kind to the pack number used in the analytics record. Kinds 17 to 20 become 101 to
// 104; a kind that is no candy pack gives -1.
int candyPackNumber(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3:
        return kind;
    case 10:
        return 4;
    case 11:
        return 5;
    case 16:
        return 0;
    case 17:
    case 18:
    case 19:
    case 20:
        return kind + 84;
    default:
        return -1;
    }
}

// Durable kinds are owned for good: they become unavailable once granted and can be restored,
// unlike candy packs.
bool isDurableKind(int kind)
{
    return kind == kTruckOffer || kind == kNewspaperOffer || (kind >= 21 && kind <= 23);
}

void finishFrame(int frameState, const std::string& icon, const std::string& text)
{
    InAppFrame* frame = state().pendingFrame;
    // Cleared before the frame is called, so one result reaches it once and a new request made
    // from setState is not wiped out afterwards.
    state().pendingFrame = nullptr;
    if (frame)
        frame->setState(frameState, icon, text);
}

// Prices and availability shown on the shop's in-app page come from the offers: redraw it when they change.
void refreshOpenInAppPage()
{
    PlayerProfile* profile = currentPlayerProfile();
    ShopScreen* shop = profile ? profile->shopScreen : nullptr;
    // Only page 6 is redrawn; with no profile, no shop or another page open there is nothing to
    // update.
    if (shop && shop->getPage() == 6)
        shop->refresh();
}

// Declared early because the retry and the granting call each other.
void grantHeldPurchases();

void retryHeldOnNextFrame()
{
    // At most one retry is queued, however many purchases arrive meanwhile.
    if (state().heldRetryPosted)
        return;
    state().heldRetryPosted = true;
    host::dispatch::postToMain([] {
        // The flag is lowered before granting, so that grantHeldPurchases can queue the next retry
        // if it still has to wait.
        state().heldRetryPosted = false;
        grantHeldPurchases();
    });
}

// Granted in the office (or any screen that is no minigame, where the profile can be saved at once).
void grantHeldPurchases()
{
    if (state().held.empty())
        return;
    PlayerProfile* profile = currentPlayerProfile();
    // With no profile or during a minigame the list stays untouched and the check is repeated from
    // the main queue until it can be granted.
    if (!profile || MinigameScene::current()) {
        retryHeldOnNextFrame();
        return;
    }
    std::vector<HeldPurchase> held;
    // The list is swapped out first: a purchase arriving during the granting goes into the fresh
    // list and cannot disturb this loop.
    held.swap(state().held);
    for (const HeldPurchase& purchase : held) {
        InAppPurchaseObject* offer = offerForProduct(purchase.productId);
        if (!offer) {
            // Left unfinished: the store delivers it again once an offer sells it.
            gameLog("Store: no offer sells %s; the purchase stays with the store", purchase.productId.c_str());
            continue;
        }
        IOSWrapper::grantOfferByKind(offer);
        // The save comes before finishing the transaction. In the other order, a failed save would
        // lose a purchase that the store already regards as delivered.
        if (ProfileManager::getInstance()->saveCurrentProfile(false))
            host::store::Store::standard().finishTransaction(purchase.transactionId);
        else
            gameLog("Store: the purchase of %s is granted but not saved; it stays with the store",
                    purchase.productId.c_str());
    }
}

} // namespace

const std::vector<std::string>& IOSWrapper::storeProductIds()
{
    // Built once on the first call; a later change of the prefix setting has no effect. With the
    // default prefix the first id is "org.example.demo.sweets1".
    static const std::vector<std::string> ids = [] {
        std::string prefix = host::settings::PlatformSettings::current().value("store.product_prefix");
        if (prefix.empty())
            prefix = kDemoProductPrefix;
        std::vector<std::string> list;
        for (const char* suffix : {"sweets1", "sweets2", "sweets3", "sweets4", "sweets5", "sweets6", "news", "truck",
                                   "promosweets1", "promosweets2", "promosweets3", "promosweets4", "promobundle1",
                                   "promotruck1", "promonews1"})
            list.push_back(prefix + suffix);
        return list;
    }();
    return ids;
}

void IOSWrapper::requestProducts()
{
    // A loaded list is kept. After a failed load products is still null, so a later call asks
    // again.
    if (state().products)
        return;
    IOSMultiDelegate::sharedInstance()->requestProductsWithCompletionHandler(&IOSWrapper::onProductsLoaded);
}

bool IOSWrapper::areProductsLoaded()
{
    return state().products != nullptr;
}

std::string IOSWrapper::formatPrice(float price)
{
    // Empty until a loaded product has matched an offer, since the currency is not known before.
    if (!state().priceLocaleKnown)
        return std::string();
    return formatted(state().currency, price);
}

void IOSWrapper::onProductsLoaded(bool success, const std::vector<Product>& products)
{
    // A failed load leaves earlier prices and the loaded state as they are.
    if (!success)
        return;
    // The whole list is kept, including products no offer sells, because buyProduct searches it.
    // Even an empty list counts as loaded.
    state().products = std::make_unique<std::vector<Product>>(products);
    const std::string& currency = host::store::Store::standard().currency();
    for (const Product& product : products) {
        InAppPurchaseObject* offer = ProfileManager::getInstance()->findInAppProductByStoreId(product.id);
        if (!offer)
            continue;
        // The currency is recorded with the first product that matches an offer; later matches
        // leave it alone.
        if (!state().priceLocaleKnown) {
            state().priceLocaleKnown = true;
            state().currency = currency;
        }
        offer->storePrice = static_cast<float>(product.price);
        // The text is made from the store's double, not from the float kept in storePrice.
        offer->priceText = formatted(currency, product.price);
        offer->setPriceKnown(true);
    }
    refreshOpenInAppPage();
}

void IOSWrapper::buyProduct(const char* productId, InAppFrame* frame)
{
    // Remembered before the request, because the result comes through onPurchaseFinished, which is
    // not given the frame.
    state().pendingFrame = frame;
    if (!productId || !state().products)
        return;
    // Only the first product of that id is bought: a list naming it twice must not charge twice.
    for (const Product& product : *state().products) {
        if (product.id == productId) {
            IOSMultiDelegate::sharedInstance()->buyProduct(&IOSWrapper::onPurchaseFinished, product);
            return;
        }
    }
}

void IOSWrapper::restorePurchases(InAppFrame* frame)
{
    // Purchases and restores share this one slot, so the latest request's frame replaces an
    // earlier one.
    state().pendingFrame = frame;
    IOSMultiDelegate::sharedInstance()->restoreCompletedTransactions(&IOSWrapper::onRestoreFinished);
}

InAppFrame* IOSWrapper::getPendingFrame()
{
    return state().pendingFrame;
}

void IOSWrapper::clearPendingFrame(InAppFrame* frame)
{
    // Only the frame that is still waiting may clear the slot; a frame that was replaced leaves
    // its successor in place.
    if (state().pendingFrame == frame)
        state().pendingFrame = nullptr;
}

// Applies the offer to the player and returns the key of the success text, which
// onPurchaseFinished localises. A null offer grants nothing and gives an empty key. Held purchases
// use the same method and ignore the key.
const char* IOSWrapper::grantOfferByKind(InAppPurchaseObject* offer)
{
    if (!offer)
        return "";
    switch (offer->kind) {
    case kTruckOffer:
        grantTimersModifierPurchase(offer->amount);
        offer->available = false;
        return "INAPP_TEXT_SUCCESS_TRUCK";
    case kNewspaperOffer:
        grantNewspaperPurchase(static_cast<int>(offer->amount));
        offer->available = false;
        return "INAPP_TEXT_SUCCESS_NEWSPAPER";
    // The bundle grants both durable goods with the amounts of offers 4 and 5, not its own. Those
    // two are marked unavailable along with the bundle, so neither is offered again.
    case 21:
        grantTimersModifierPurchase(offerValue(kTruckOffer));
        grantNewspaperPurchase(static_cast<int>(offerValue(kNewspaperOffer)));
        markUnavailable(kTruckOffer);
        markUnavailable(kNewspaperOffer);
        offer->available = false;
        return "INAPP_TEXT_SUCCESS_BUNDLE";
    // The truck promo takes its amount from offer 4 and closes both that offer and itself; kind 23
    // does the same for the newspaper.
    case 22:
        grantTimersModifierPurchase(offerValue(kTruckOffer));
        markUnavailable(kTruckOffer);
        offer->available = false;
        return "INAPP_TEXT_SUCCESS_TRUCK";
    case 23:
        grantNewspaperPurchase(static_cast<int>(offerValue(kNewspaperOffer)));
        markUnavailable(kNewspaperOffer);
        offer->available = false;
        return "INAPP_TEXT_SUCCESS_NEWSPAPER";
    // Every other kind is a candy pack: it stays available and can be bought again.
    default:
        grantSweetsPurchase(static_cast<int>(offer->amount));
        return "INAPP_TEXT_SUCCESS_SWEETS";
    }
}

void IOSWrapper::onPurchaseFinished(bool success, const std::string& productId, const std::string& errorText)
{
    if (!success) {
        // The store's error text is shown as it came, with no icon.
        finishFrame(InAppFrameError, std::string(), errorText);
        return;
    }
    InAppPurchaseObject* offer = offerForProduct(productId);
    if (!offer)
        return;
    PlayerProfile* profile = currentPlayerProfile();
    const int level = profile ? profile->level : 0;
    // One record names the sort of purchase. Kinds 21 to 23 match no branch and are reported only
    // by the general records further down.
    if (offer->kind == kTruckOffer)
        logAnalyticsEvent(AnalyticsEvent::makeBuyIapTruck(new AnalyticsEvent, level));
    else if (offer->kind == kNewspaperOffer)
        logAnalyticsEvent(AnalyticsEvent::makeBuyIapSubscription(new AnalyticsEvent, level));
    else if (!isDurableKind(offer->kind))
        logAnalyticsEvent(AnalyticsEvent::makeBuyIapCandies(new AnalyticsEvent, candyPackNumber(offer->kind), level));
    const char* textKey = grantOfferByKind(offer);
    finishFrame(InAppFrameSuccess, offer->iconFrame, localised(textKey));
    if (MinigameScene::current() && profile) {
        // The profile is read again after the minigame; "i.sv" carries the purchase over.
        profile->addPendingPurchase(offer->kind);
        ProfileManager::getInstance()->savePendingPurchases();
    }
    // Sent for the first purchase only: the profile value is raised right after, so later
    // purchases skip this block.
    if (profile && profile->getInt(ProfileValueEverBoughtIAPs) == 0) {
        logAnalyticsEvent(AnalyticsEvent::makeBuyIapFirstTime(new AnalyticsEvent, offer->getName(), level));
        profile->setInt(ProfileValueEverBoughtIAPs, 1);
    }
    logAnalyticsEvent(AnalyticsEvent::makeBuyIapAny(new AnalyticsEvent, offer->getName(), level));
    // Only durable kinds change what is available, so a candy purchase needs no redraw.
    if (isDurableKind(offer->kind))
        refreshOpenInAppPage();
}

void IOSWrapper::onRestoreFinished(bool success, const std::vector<Transaction>& transactions,
                                   const std::string& errorText)
{
    if (!success) {
        finishFrame(InAppFrameError, std::string(), errorText);
        return;
    }
    bool durableGranted = false;
    for (const Transaction& transaction : transactions) {
        if (transaction.state != host::store::TransactionRestored)
            continue;
        // The original product id is used, as it names what was first bought.
        InAppPurchaseObject* offer = offerForProduct(transaction.originalProductId);
        // Only what is kept for good comes back; candy packs are used up and an offer owned already stays so.
        if (!offer || !isDurableKind(offer->kind))
            continue;
        // A bundle sets both flags, a promo one: kind 21 gives truck and newspaper, 22 only the
        // truck, 23 only the newspaper.
        const bool truck = offer->kind == kTruckOffer || offer->kind == 21 || offer->kind == 22;
        const bool newspaper = offer->kind == kNewspaperOffer || offer->kind == 21 || offer->kind == 23;
        // The availability check prevents double grants. If kinds 21 and 22 are both restored, the
        // first grants the truck and closes offer 4, and the second finds it closed.
        if (truck && offerAvailable(kTruckOffer)) {
            grantTimersModifierPurchase(offerValue(kTruckOffer));
            markUnavailable(kTruckOffer);
        }
        if (newspaper && offerAvailable(kNewspaperOffer)) {
            grantNewspaperPurchase(static_cast<int>(offerValue(kNewspaperOffer)));
            markUnavailable(kNewspaperOffer);
        }
        offer->available = false;
        durableGranted = true;
    }
    // A successful restore shows the success text even when the list held nothing to grant.
    finishFrame(InAppFrameSuccess, "inapp_restore_icon.png", localised("INAPP_TEXT_SUCCESS_RESTORE"));
    if (durableGranted)
        refreshOpenInAppPage();
}

void IOSWrapper::grantUnclaimedPurchase(const std::string& transactionId, const std::string& productId)
{
    // A transaction already waiting is ignored, so a repeated delivery is not granted twice from
    // this list.
    for (const HeldPurchase& purchase : state().held)
        if (purchase.transactionId == transactionId)
            return;
    state().held.push_back({transactionId, productId});
    // Granted at once when a profile is there and no minigame runs; otherwise this call queues the
    // retry.
    grantHeldPurchases();
}

void IOSWrapper::resetStoreForTests()
{
    StoreState& store = state();
    store.pendingFrame = nullptr;
    // Back to null rather than empty, so areProductsLoaded is false and requestProducts asks
    // again. The id list of storeProductIds is not rebuilt.
    store.products.reset();
    store.priceLocaleKnown = false;
    store.currency.clear();
    store.held.clear();
    store.heldRetryPosted = false;
}
