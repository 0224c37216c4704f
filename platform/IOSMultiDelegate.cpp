/*
 * Joins the platform services to the game: one shared object is observer or delegate of the store,
 * the terms dialog, the ad mediation and the game service, and passes their answers to IOSWrapper,
 * the settings or a waiting completion. Product, purchase and restore calls each park one
 * completion, and the store's later answer takes it out and runs it. Analytics, adverts and the
 * promo configuration start when the age check is first met. The store is observed from
 * construction on, so transactions can arrive while no completion waits, and those paths are
 * handled too.
 */
#include "platform/IOSMultiDelegate.h"

#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/Settings.h"
#include "game/shop/PromoConfig.h"
#include "host/adtrove/RemoteConfigService.h"
#include "host/notifications/LocalNotifications.h"
#include "host/settings/PlatformSettings.h"
#include "platform/GameCenterViews.h"
#include "platform/IOSWrapper.h"

#include <cstdlib>

using host::store::Store;
using host::store::Transaction;

namespace {

// The waiting completion, cleared before it runs: an answer it causes never finds it again.
template <typename Completion>
Completion take(Completion& waiting)
{
    Completion completion = std::move(waiting);
    // A moved-from std::function has no specified content, so it is emptied explicitly for the
    // tests that ask whether a completion waits.
    waiting = nullptr;
    return completion;
}

std::string setting(const char* key)
{
    return host::settings::PlatformSettings::current().value(key);
}

} // namespace

IOSMultiDelegate* IOSMultiDelegate::sharedInstance()
{
    // Made on the first call and never deleted, which keeps the bare this in the store and page
    // callbacks valid.
    static IOSMultiDelegate* instance = new IOSMultiDelegate();
    return instance;
}

IOSMultiDelegate::IOSMultiDelegate()
{
    // Store answers arrive here only once the instance exists, so sharedInstance has to be called
    // before they are expected.
    Store::standard().addObserver(this);
}

// The store observer stays registered, as the instance lives on; mpIOSWrapper is left alone too.
void IOSMultiDelegate::resetForTests()
{
    mpTerms.reset();
    mbStarted = false;
    productsRequestRunning = false;
    _completionHandler = nullptr;
    _completionProductHandler = nullptr;
    _completionRestorHandler = nullptr;
    _gameCenterManager.reset();
}

void IOSMultiDelegate::StartTerms()
{
    mpTerms = terms::Terms::initWithDelegate(this, false, terms::TERMS_COMPLIANCE_LEVEL_FULLY_COMPLIANT_ADULT_CONTENT,
                                             nullptr, false);
}

std::string IOSMultiDelegate::GetUserAgreementURL() const
{
    // Empty until StartTerms has created the terms object; the privacy address follows the same
    // rule.
    return mpTerms ? mpTerms->urlForUserAgreement() : std::string();
}

std::string IOSMultiDelegate::GetPrivacyPolicyURL() const
{
    return mpTerms ? mpTerms->urlForPrivacyPolicy() : std::string();
}

void IOSMultiDelegate::ageVerificationPendingDialogDisplay()
{
    if (mpTerms)
        mpTerms->showUIUsingViewController();
}

void IOSMultiDelegate::ageVerificationCriteriaMet()
{
    // The criteria may be reported again; the flag lets the first report through and is set before
    // the services start.
    if (mbStarted)
        return;
    mbStarted = true;
    StartFlurry();
    // The advert mediation session needs its application key; without one it stays off.
    const std::string key = setting("ads.mediation_key");
    if (!key.empty())
        host::adtrove::RemoteConfigService::shared().startSession(key, this);
    // A configuration that exists already is kept.
    if (!PromoConfig::instance())
        PromoConfig::create();
}

// The flag set here is what rewardedVideoAvailabilityChanged reads to limit adverts. It is saved
// at once so that it outlasts this run.
void IOSMultiDelegate::countryRequiresImpressum()
{
    if (Settings* settings = Settings::getInstance()) {
        settings->setGermanUser(true);
        settings->save();
    }
}

void IOSMultiDelegate::StartFlurry()
{
    IOSWrapper::beginAnalyticsSession();
}

// Adds to the local clock fields and lets mktime carry the excess. From 10:50:30, 4000 seconds add
// 1 hour, 6 minutes and 40 seconds; 11:56:70 becomes 11:57:10.
int64_t IOSMultiDelegate::GetNotificationLaunchDateForSeconds(int seconds, std::time_t now)
{
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_hour += seconds / 3600;
    parts.tm_min += (seconds % 3600) / 60;
    parts.tm_sec += seconds % 60;
    // Lets mktime work out daylight saving for the new date. 86400 seconds therefore land on the
    // same clock time the next day, even when the clocks change in between.
    parts.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&parts));
}

void IOSMultiDelegate::AddNewNotification(int notificationId, int seconds, const std::string& body,
                                          const std::string& button)
{
    using host::notifications::LocalNotifications;
    host::notifications::LocalNotification notification;
    notification.id = notificationId;
    // The start time comes from the notification service's own clock, not from the system call, so
    // both sides count from the same now.
    notification.fireTime =
        GetNotificationLaunchDateForSeconds(seconds, static_cast<std::time_t>(LocalNotifications::now()));
    notification.body = body;
    notification.button = button;
    notification.badge = 1;
    LocalNotifications::standard().schedule(notification);
}

void IOSMultiDelegate::RegenerateDayNotification(int notificationId, int days, const std::string& body,
                                                 const std::string& button)
{
    // The pending notification with this id is cancelled first, so that the new one takes its
    // place.
    CancelNotificationWithID(notificationId);
    // Three days become 259200 seconds, which is 72 hours on the clock. The product is an int, so
    // days must stay below 24856.
    AddNewNotification(notificationId, days * 86400, body, button);
}

void IOSMultiDelegate::CancelNotificationWithID(int notificationId)
{
    host::notifications::LocalNotifications::standard().cancel(notificationId);
}

void IOSMultiDelegate::CancelAllNotifications()
{
    host::notifications::LocalNotifications::standard().cancelAll();
}

void IOSMultiDelegate::requestProductsWithCompletionHandler(ProductsCompletion completion)
{
    // One request at a time: a call while one runs is dropped with its completion.
    if (productsRequestRunning)
        return;
    productsRequestRunning = true;
    _completionHandler = std::move(completion);
    Store::standard().requestProducts(
        IOSWrapper::storeProductIds(), [this](bool ok, const std::vector<host::store::Product>& products) {
            // The flag is cleared and the completion taken out before it runs, so the completion
            // may start a new request at once.
            productsRequestRunning = false;
            ProductsCompletion completion = take(_completionHandler);
            if (ok) {
                gameLog("Loaded list of products...");
                for (const host::store::Product& product : products)
                    gameLog("Found product: %s %s %0.2f", product.id.c_str(), product.title.c_str(), product.price);
            } else {
                gameLog("didFailWithError");
            }
            // After a failure the completion gets an empty list, whatever the store passed along.
            if (completion)
                completion(ok, ok ? products : std::vector<host::store::Product>());
        });
}

void IOSMultiDelegate::buyProduct(PurchaseCompletion completion, const host::store::Product& product)
{
    gameLog("Buying %s...", product.id.c_str());
    // Parked before the payment is added, so that an immediate answer finds it. One purchase
    // completion waits at a time; a later call replaces it.
    _completionProductHandler = std::move(completion);
    Store::standard().addPayment(product.id);
}

void IOSMultiDelegate::restoreCompletedTransactions(RestoreCompletion completion)
{
    // Kept apart from the purchase completion, so a purchase finishing during a restore does not
    // use it up.
    _completionRestorHandler = std::move(completion);
    Store::standard().restoreCompletedTransactions();
}

void IOSMultiDelegate::updatedTransactions(const std::vector<Transaction>& transactions)
{
    gameLog("updatedTransactions");
    // Restored transactions go to the restore together, after the purchases and failures of the batch; a
    // purchase is never handed to the restore and granted twice.
    std::vector<Transaction> restored;
    // Transactions in other states are passed over and not finished here.
    for (const Transaction& transaction : transactions) {
        if (transaction.state == host::store::TransactionPurchased)
            completeTransaction(transaction);
        else if (transaction.state == host::store::TransactionFailed)
            failedTransaction(transaction);
        else if (transaction.state == host::store::TransactionRestored)
            restored.push_back(transaction);
    }
    if (!restored.empty())
        restoreTransactions(restored);
}

void IOSMultiDelegate::completeTransaction(const Transaction& transaction)
{
    gameLog("completeTransaction...");
    // With two purchases in a batch, the first takes the completion and the second comes through
    // here.
    if (!_completionProductHandler) {
        // Second of a batch, or delivered again at launch: granted by its product, finished once saved.
        IOSWrapper::grantUnclaimedPurchase(transaction.id, transaction.productId);
        return;
    }
    // The completion runs before the transaction is finished, so the game has handled the purchase
    // by the time the store is told it is done.
    take(_completionProductHandler)(true, transaction.productId, std::string());
    Store::standard().finishTransaction(transaction.id);
}

void IOSMultiDelegate::failedTransaction(const Transaction& transaction)
{
    gameLog("failedTransaction...");
    // A purchase the player cancelled is not logged as an error, but it is still reported to the
    // completion below.
    if (transaction.errorCode != host::store::kErrorPaymentCancelled)
        gameLog("Transaction error: %s", transaction.errorText.c_str());
    // A waiting purchase takes the failure first; a waiting restore gets it only when no purchase
    // waits. The transaction is finished in either case.
    if (_completionProductHandler)
        take(_completionProductHandler)(false, std::string(), transaction.errorText);
    else if (_completionRestorHandler)
        take(_completionRestorHandler)(false, {}, transaction.errorText);
    Store::standard().finishTransaction(transaction.id);
}

void IOSMultiDelegate::restoreTransactions(const std::vector<Transaction>& transactions)
{
    gameLog("restoreTransaction...");
    // The list must not be empty, as front is read for the error text; updatedTransactions checks
    // that before calling.
    if (_completionRestorHandler)
        take(_completionRestorHandler)(!transactions.empty(), transactions, transactions.front().errorText);
    // Finished even when no restore was waiting, and after the completion has seen them.
    for (const Transaction& transaction : transactions)
        Store::standard().finishTransaction(transaction.id);
}

void IOSMultiDelegate::restoreCompletedTransactionsFailedWithError(const std::string& description)
{
    gameLog("restoreCompletedTransactionsFailedWithError %s", description.c_str());
    // If restored transactions have already answered the restore, the completion is gone and a
    // later failure is just logged.
    if (_completionRestorHandler)
        take(_completionRestorHandler)(false, {}, description);
}

void IOSMultiDelegate::rewardedVideoWillOpen()
{
    gameLog("Rewarded video will open");
    // The IOSWrapper calls are static; the pointer serves as a switch that tells whether the game
    // side is connected.
    if (mpIOSWrapper)
        IOSWrapper::postAdOpened();
}

void IOSMultiDelegate::rewardedVideoDidClose()
{
    gameLog("Rewarded video closed");
    if (mpIOSWrapper)
        IOSWrapper::postAdClosed();
}

void IOSMultiDelegate::rewardedVideoAvailabilityChanged(bool available)
{
    gameLog("Ad available: %i", available ? 1 : 0);
    Settings* settings = Settings::getInstance();
    PlayerProfile* profile = currentPlayerProfile();
    // The daily limit applies to users marked German who have a profile: a count of 10 still
    // offers an advert, 11 does not. For others the service's answer passes through, and the
    // second log line shows the value after the limit.
    if (settings && settings->isGermanUser() && profile)
        available = available && profile->watchedAdsToday <= 10;
    gameLog("Ad available: %i", available ? 1 : 0);
    if (mpIOSWrapper)
        IOSWrapper::setRewardedVideoAvailable(available);
}

void IOSMultiDelegate::rewardedVideoDidReward(int amount)
{
    // Without a wrapper neither the candies nor the watched advert are counted.
    if (!mpIOSWrapper)
        return;
    gameLog("CANDIES TO ADD: %i", amount);
    IOSWrapper::addRewardedCandies(amount);
    // Raises the count that the limit in rewardedVideoAvailabilityChanged looks at.
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->countWatchedAd();
}

void IOSMultiDelegate::OpenRateGame()
{
    IOSWrapper::openLink(setting("links.rate_game"));
}

void IOSMultiDelegate::initGameCenter()
{
    if (!_gameCenterManager) {
        _gameCenterManager = std::make_unique<GameCenterManager>();
        // Set before authenticateLocalUser below, so that the first answer already finds its
        // delegate. Later calls keep the manager and just ask for sign-in again.
        _gameCenterManager->setDelegate(this);
    }
    _gameCenterManager->authenticateLocalUser();
}

bool IOSMultiDelegate::ISUserLoggedToGC() const
{
    // False until initGameCenter has created the manager.
    return _gameCenterManager && _gameCenterManager->UserLoged;
}

void IOSMultiDelegate::ReportScore(const std::string& leaderboard, int points)
{
    // Scores are dropped silently before initGameCenter. Note the swapped argument order: the
    // manager takes the score first.
    if (_gameCenterManager)
        _gameCenterManager->reportScore(points, leaderboard);
}

void IOSMultiDelegate::ReportAchievement(const std::string& achievement, int percent)
{
    // Dropped in the same way while there is no manager.
    if (_gameCenterManager)
        _gameCenterManager->submitAchievement(achievement, static_cast<double>(percent));
}

// Runs twice for one sign-in answer, directly and again from the main queue. It judges by the
// error text alone; after the direct call the manager reads the service's state over this value.
void IOSMultiDelegate::processGameCenterAuth(const std::string& error)
{
    if (_gameCenterManager)
        _gameCenterManager->UserLoged = error.empty();
}

void IOSMultiDelegate::ShowLeaderboards()
{
    // With no running scene no page is shown, and the finish callback does not run.
    GameCenterViews::showLeaderboards([this] { leaderboardViewControllerDidFinish(); });
}

void IOSMultiDelegate::ShowAchievements()
{
    GameCenterViews::showAchievements([this] { achievementViewControllerDidFinish(); });
}

void IOSMultiDelegate::leaderboardViewControllerDidFinish()
{
    DismissModalViewCintroller();
}

void IOSMultiDelegate::achievementViewControllerDidFinish()
{
    DismissModalViewCintroller();
}

void IOSMultiDelegate::DismissModalViewCintroller()
{
    // The page has closed itself by the time it says it finished.
    if (GameCenterViews* page = GameCenterViews::current())
        page->removeFromParent(true);
}

// Reports the session alone; whether an advert can be shown comes through
// rewardedVideoAvailabilityChanged.
void IOSMultiDelegate::sessionStarted()
{
    gameLog("Ad mediation session started");
}

// Nothing is retried: mbStarted stays set, so another ageVerificationCriteriaMet does not start
// the session again.
void IOSMultiDelegate::sessionLoginFailed(long code)
{
    gameLog("Ad mediation session failed: %ld", code);
}
