// The platform side of the bridge: the store's observer and the keeper of the completions that carry its
// answers back, the terms module's delegate (it starts the analytics and advert sessions the first time the
// criteria are met), the rewarded-video service's delegate and the scheduler of local notifications.
// One shared instance for the run. Main thread only.
#pragma once
#include "host/adtrove/RemoteConfigService.h"
#include "host/store/Store.h"
#include "platform/GameCenterManager.h"
#include "platform/terms/Terms.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IOSWrapper;

class IOSMultiDelegate : public terms::TermsDelegate,
                         public host::store::StoreObserver,
                         public GameCenterManagerDelegate,
                         public host::adtrove::SessionDelegate {
public:
    using ProductsCompletion = std::function<void(bool success, const std::vector<host::store::Product>& products)>;
    using PurchaseCompletion =
        std::function<void(bool success, const std::string& productId, const std::string& errorText)>;
    using RestoreCompletion = std::function<void(bool success, const std::vector<host::store::Transaction>& list,
                                                 const std::string& errorText)>;

    // The one instance; made on first call, it observes the store from then on.
    static IOSMultiDelegate* sharedInstance();

    void SetWrapperPointer(IOSWrapper* wrapper) { mpIOSWrapper = wrapper; }

    // A new terms session in place of the previous one (the main menu starts one every time it opens).
    void StartTerms();
    terms::Terms* getTerms() const { return mpTerms.get(); }
    std::string GetUserAgreementURL() const;
    std::string GetPrivacyPolicyURL() const;

    void ageVerificationPendingDialogDisplay() override;
    // The first call in a run starts the analytics and advert sessions and makes the promotion configuration.
    void ageVerificationCriteriaMet() override;
    void ageVerificationCriteriaNotMet() override {}
    bool implementsCountryIsRealNameSensitive() const override { return true; }
    void countryIsRealNameSensitive() override {}
    // The German rule: the settings file remembers it.
    bool implementsCountryRequiresImpressum() const override { return true; }
    void countryRequiresImpressum() override;
    bool isStarted() const { return mbStarted; }

    void StartFlurry();

    // Local notifications: fire time = today's date at the current time plus the seconds, the calendar
    // carrying overflowing hours and minutes into the next day.
    static int64_t GetNotificationLaunchDateForSeconds(int seconds, std::time_t now);
    void AddNewNotification(int notificationId, int seconds, const std::string& body, const std::string& button);
    void RegenerateDayNotification(int notificationId, int days, const std::string& body, const std::string& button);
    void CancelNotificationWithID(int notificationId);
    void CancelAllNotifications();

    // Store requests; each kind keeps one waiting completion, a newer purchase or restore replacing it.
    void requestProductsWithCompletionHandler(ProductsCompletion completion);
    void buyProduct(PurchaseCompletion completion, const host::store::Product& product);
    void restoreCompletedTransactions(RestoreCompletion completion);
    void updatedTransactions(const std::vector<host::store::Transaction>& transactions) override;
    void restoreCompletedTransactionsFailedWithError(const std::string& description);
    bool isProductRequestRunning() const { return productsRequestRunning; }

    // Rewarded-video callbacks.
    void rewardedVideoWillOpen();
    void rewardedVideoDidClose();
    void rewardedVideoAvailabilityChanged(bool available);
    void rewardedVideoDidReward(int amount);

    void OpenRateGame();

    // Game service: one manager for the run, made by the first call; later calls authenticate again.
    void initGameCenter();
    GameCenterManager* getGameCenterManager() const { return _gameCenterManager.get(); }
    bool ISUserLoggedToGC() const;
    void ReportScore(const std::string& leaderboard, int points);
    void ReportAchievement(const std::string& achievement, int percent);
    void processGameCenterAuth(const std::string& error) override;
    void ShowLeaderboards();
    void ShowAchievements();
    void leaderboardViewControllerDidFinish();
    void achievementViewControllerDidFinish();
    void DismissModalViewCintroller();

    // Ad-mediation session callbacks: logged.
    void sessionStarted() override;
    void sessionLoginFailed(long code) override;

    // Tests: a fresh state (no terms, not started, no completions).
    void resetForTests();

private:
    IOSMultiDelegate();
    void completeTransaction(const host::store::Transaction& transaction);
    void failedTransaction(const host::store::Transaction& transaction);
    void restoreTransactions(const std::vector<host::store::Transaction>& transactions);

    std::unique_ptr<terms::Terms> mpTerms;
    std::unique_ptr<GameCenterManager> _gameCenterManager;
    bool mbStarted = false;
    bool productsRequestRunning = false;
    ProductsCompletion _completionHandler;
    PurchaseCompletion _completionProductHandler;
    RestoreCompletion _completionRestorHandler;
    IOSWrapper* mpIOSWrapper = nullptr;
};
