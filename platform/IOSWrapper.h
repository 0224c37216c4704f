// The one door from the game to the platform's services. All operations are static; getInstance creates the
// instance on first use (writing the first-run user defaults) and it is never destroyed. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AnalyticsEvent;
class InAppFrame;
class InAppPurchaseObject;

namespace host::store {
struct Product;
struct Transaction;
}

// What reaches the analytics service for one record.
struct SentAnalyticsRecord {
    std::string name;
    int type = 0;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// Fixed ids of the local notifications.
enum LocalNotificationId {
    LocalNotificationDay1 = 10240,
    LocalNotificationDay3 = 10241,
    LocalNotificationDay5 = 10242,
};

class IOSWrapper {
public:
    static IOSWrapper* getInstance();
    // The switches' defaults of a first run (music and sound on), unless the defaults already have a run.
    static void writeFirstRunDefaults();

    static bool isMusicEnabled();
    static bool isSoundEnabled();
    static bool getSkipTransitions();
    static void setMusicEnabled(bool enabled);
    static void setSoundEnabled(bool enabled);
    static void setSkipTransitions(bool skip);

    // Any boolean user default (false when absent).
    static bool getUserDefaultBool(const char* key);
    static void setUserDefaultBool(const char* key, bool value);

    // Schedules the local notification of that id to fire `seconds` from now (icon badge 1, the given texts),
    // in place of any pending one of that id.
    static void addNotification(int notificationId, int64_t seconds, const std::string& body,
                                const std::string& button);
    static void cancelNotification(int notificationId);
    // Cancels the local notification of that id and schedules it anew to fire `days` x 86400 s from now
    // (icon badge 1, the given texts, the id in its user information).
    static void regenerateDayNotification(int notificationId, int days, const std::string& body,
                                          const std::string& button);
    // The application's icon badge number.
    static void setIconBadgeNumber(int value);


    // ---- game service ----
    // Makes the one manager of the run (or asks it to authenticate again) and signs the player in.
    static void initGameCenter();
    static bool isGameCenterLoggedIn();
    // A leaderboard score, and an achievement at 100 percent; dropped by the service while signed out.
    static void reportScore(int points, const char* leaderboardId);
    static void reportAchievement(const std::string& achievementId);
    static void showAchievements();
    static void showLeaderboards();

    // ---- cloud copy of the profile ----
    // 0 idle, 1 uploaded, 2 downloaded and imported, 3 document not made, 4 downloaded text refused,
    // 5 no cloud account, 6 upload failed, 7 document not opened, 8 working.
    static bool isICloudAvailable();
    static void uploadSaveToICloud();
    // Before an import the current save is copied aside ("<save>.before-icloud").
    static void downloadSaveFromICloud();
    static int getICloudStatus();
    // Back to idle; a transfer still running is forgotten and its answer dropped.
    static void resetICloudStatus();

    // ---- terms ----
    // A new terms session (the main menu starts one every time it opens).
    static void startTerms();

    // ---- store ----
    // The store products of the game: the prefix of the settings ("store.product_prefix", else the demo's)
    // before the fifteen suffixes.
    static const std::vector<std::string>& storeProductIds();
    // Asks the store for the product list unless one is held.
    static void requestProducts();
    static bool areProductsLoaded();
    // The price in the currency of the first product that matched an offer; "" until one did.
    static std::string formatPrice(float price);
    // Buys the product; the frame shows the answer (or times out when none comes).
    static void buyProduct(const char* productId, InAppFrame* frame);
    static void restorePurchases(InAppFrame* frame);
    // The frame of the running request; a frame that closes or goes clears it.
    static InAppFrame* getPendingFrame();
    static void clearPendingFrame(InAppFrame* frame);
    // The store's answers (called by the delegate).
    static void onProductsLoaded(bool success, const std::vector<host::store::Product>& products);
    static void onPurchaseFinished(bool success, const std::string& productId, const std::string& errorText);
    static void onRestoreFinished(bool success, const std::vector<host::store::Transaction>& transactions,
                                  const std::string& errorText);
    // A purchase no request waits for (the second of a batch, or one delivered again at launch): granted by its
    // product once a profile is current, and finished only when the grant is saved. One that names no offer
    // stays unfinished.
    static void grantUnclaimedPurchase(const std::string& transactionId, const std::string& productId);
    // What an offer grants by its kind: the truck's speed, newspapers, or candies. Returns the text key of the
    // success message. Used for store purchases and for the purchases a minigame kept in "i.sv".
    static const char* grantOfferByKind(InAppPurchaseObject* offer);
    // Forgets products, price locale, pending frame and held purchases (tests).
    static void resetStoreForTests();

    // ---- rewarded video ----
    // Reads (or makes once) the advertising identifier and starts the service when its key is set.
    static void initRewardedVideo();
    static void showRewardedVideo();
    static bool isRewardedVideoAvailable();
    static void setRewardedVideoAvailable(bool available);
    static void addRewardedCandies(int candies);
    static void postAdOpened();
    static void postAdClosed();
    static int getVideoCandies();
    // The rewarded-video user id: FNV-style hash of the identifier's upper-cased bytes.
    static uint32_t advertisingUserIdFor(const std::string& identifier);
    static uint32_t getAdvertisingUserId();

    // ---- links ----
    // Opens an http or https address (or "tinkerloom:", which becomes the other game's store page); anything
    // else is refused. False when refused.
    static bool openLink(const std::string& url);
    static void openCrossPromoGame1();
    static void openCrossPromoGame2();
    static void openSocialPage();
    static void openRateGame();
    static void openUserAgreement();
    static void openPrivacyPolicy();
    static void openImpressum();

    static void cancelAllNotifications();
    static std::string getBundleVersion();

    // Sends the record to the analytics service and deletes it; a record of an unknown type is only deleted.
    // Records logged before the session has begun wait for it. This host's service appends one JSON line a
    // record to "analytics.jsonl" in the data folder and writes an "analytics" line to the game trace.
    static void logAnalyticsEvent(AnalyticsEvent* record);
    // Begins the analytics session (at launch: there are no terms to accept yet) and sends what waited.
    static void beginAnalyticsSession();
    static bool isAnalyticsSessionBegun();
    // Forgets the session and anything waiting (tests).
    static void resetAnalyticsSession();
    // Appends a line to the crash reporter's log ("crashlog.txt" in the data folder), after the reporter's
    // "<function> line <n> $ CLS_LOG: " prefix.
    static void CrashlyticsLog(const std::string& line);
    // Observer of every record as it is sent (tests); null for none.
    using AnalyticsObserver = void (*)(const SentAnalyticsRecord& record);
    static void setAnalyticsObserver(AnalyticsObserver observer);

private:
    IOSWrapper();
};
