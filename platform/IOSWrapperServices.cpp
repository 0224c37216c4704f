// The terms, rewarded-video and link services of the platform bridge.
#include "platform/IOSWrapper.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCLabelTTF.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/Settings.h"
#include "host/defaults/UserDefaults.h"
#include "host/dispatch/MainQueue.h"
#include "host/links/Links.h"
#include "host/notifications/LocalNotifications.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/RewardedVideoOverlay.h"

#include <cctype>
#include <cstdlib>
#include <random>

using namespace engine;

namespace {

// One record per process, shared by the rewarded-video methods. started becomes true once
// initRewardedVideo has accepted the key, available follows setRewardedVideoAvailable, and a video
// needs both. candies is the sum credited since the last postAdOpened.
struct VideoState {
    bool available = false;
    bool started = false;
    int candies = 0;
    uint32_t userId = 0;
};

// The state is built on first use, so callers need no set-up order.
VideoState& video()
{
    static VideoState state;
    return state;
}

std::string setting(const char* key)
{
    return host::settings::PlatformSettings::current().value(key);
}

// The key must be exactly eight hexadecimal digits, so an unset (empty) setting fails on its
// length alone.
bool isHexKey(const std::string& key)
{
    if (key.size() != 8)
        return false;
    // The loop variable is unsigned because isxdigit is undefined for negative char values.
    for (unsigned char c : key)
        if (!std::isxdigit(c))
            return false;
    return true;
}

std::string newUuid()
{
    std::random_device device;
    // Two 32-bit draws form one 64-bit seed. The cast comes before the shift, since shifting a
    // 32-bit value by 32 is undefined.
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    const uint64_t high = generator();
    const uint64_t low = generator();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        // The most significant byte goes first: the shift is 56 for i = 0 and 0 for i = 7.
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    // The masks keep the random low bits and replace only the marker bits: 0xab in byte 6 becomes
    // 0x4b, and 0xff in byte 8 becomes 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // variant 1
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

// The other games and pages are settings; an address that is not set opens nothing.
void openSetting(const char* key)
{
    const std::string url = setting(key);
    if (!url.empty())
        IOSWrapper::openLink(url);
}

} // namespace

void IOSWrapper::startTerms()
{
    IOSMultiDelegate::sharedInstance()->StartTerms();
}

// ---- rewarded video ----

uint32_t IOSWrapper::advertisingUserIdFor(const std::string& identifier)
{
    // Multiply first, then xor, in 32-bit arithmetic that wraps. Letters are raised to upper case,
    // so "a" and "A" both give 65 and the spelling of the identifier does not change the id; an
    // empty identifier gives 0.
    uint32_t h = 0;
    for (unsigned char c : identifier)
        h = (h * 16777619u) ^ static_cast<unsigned char>(std::toupper(c));
    return h;
}

uint32_t IOSWrapper::getAdvertisingUserId()
{
    return video().userId;
}

void IOSWrapper::initRewardedVideo()
{
    // The advertising identifier is made once and kept with the user defaults.
    host::defaults::UserDefaults& defaults = host::defaults::UserDefaults::standard();
    std::string identifier = defaults.stringForKey("AdvertisingIdentifier");
    if (identifier.empty()) {
        identifier = newUuid();
        defaults.setString("AdvertisingIdentifier", identifier);
        defaults.synchronize();
    }
    // The id is derived again at each start from the stored identifier, so it stays the same as
    // long as that identifier does.
    video().userId = advertisingUserIdFor(identifier);
    gameLog("ASIF: %u", video().userId);
    if (!isHexKey(setting("video.app_key")))
        return; // no key: the service stays off and no video is ever available
    video().started = true;
    IOSMultiDelegate* delegate = IOSMultiDelegate::sharedInstance();
    const bool available = setting("video.available") == "1";
    // The delegate hears of the availability from the main queue, not inside this call. This
    // method does not set the available flag itself.
    host::dispatch::postToMain([delegate, available] { delegate->rewardedVideoAvailabilityChanged(available); });
}

void IOSWrapper::showRewardedVideo()
{
    Settings* settings = Settings::getInstance();
    PlayerProfile* profile = currentPlayerProfile();
    // For these users the tenth watched ad still allows another and the eleventh does not. The
    // limit needs both settings and a profile; with either missing it is not applied.
    if (settings && settings->isGermanUser() && profile && profile->watchedAdsToday > 10)
        return;
    if (!video().started || !video().available)
        return;
    // atoi gives 0 for an empty or non-numeric setting, and a negative reward is raised to 0
    // below, so the overlay never carries a negative amount.
    const int reward = std::atoi(setting("video.reward").c_str());
    IOSMultiDelegate::sharedInstance()->rewardedVideoWillOpen();
    // The opening has already been reported. When no overlay could be shown, finish will never
    // run, so the closing is reported here to keep the two paired.
    if (!RewardedVideoOverlay::show(reward > 0 ? reward : 0))
        IOSMultiDelegate::sharedInstance()->rewardedVideoDidClose();
}

bool IOSWrapper::isRewardedVideoAvailable()
{
    return video().available;
}

void IOSWrapper::setRewardedVideoAvailable(bool available)
{
    video().available = available;
}

void IOSWrapper::addRewardedCandies(int candies)
{
    PlayerProfile* profile = currentPlayerProfile();
    if (!profile)
        return;
    // Counted only when there is a profile to credit, so the total matches what was really handed
    // to the player.
    video().candies += candies;
    profile->addSweets(candies, false);
}

void IOSWrapper::postAdOpened()
{
    // The total restarts before the event goes out, so the count belongs to this video alone.
    video().candies = 0;
    MinigameEventBus::post(new EventAdOpen());
}

void IOSWrapper::postAdClosed()
{
    // The event carries the total as it stands now. It is not cleared here, so getVideoCandies
    // keeps reporting it until the next video opens.
    MinigameEventBus::post(new EventAdClose(new EventData<int>(video().candies)));
}

int IOSWrapper::getVideoCandies()
{
    return video().candies;
}

// ---- links ----

bool IOSWrapper::openLink(const std::string& url)
{
    // The other game's scheme is not installed here: its store page stands in.
    static const char kCrossPromoScheme[] = "tinkerloom:";
    // sizeof counts the terminating zero, hence the minus one: 11 characters are compared.
    // Whatever follows the scheme is ignored, and a shorter address simply does not match.
    if (url.compare(0, sizeof kCrossPromoScheme - 1, kCrossPromoScheme) == 0) {
        const std::string page = setting("links.crosspromo1_store");
        // Without a store page the result is false and nothing is opened. The second argument is
        // true only when "links.open" is exactly "1".
        return !page.empty() && host::links::openWebAddress(page, setting("links.open") == "1");
    }
    return host::links::openWebAddress(url, setting("links.open") == "1");
}

void IOSWrapper::openCrossPromoGame1()
{
    // The bare scheme is enough, because openLink swaps it for the store page.
    openLink("tinkerloom:");
}

void IOSWrapper::openCrossPromoGame2()
{
    openSetting("links.crosspromo2_store");
}

void IOSWrapper::openSocialPage()
{
    openSetting("links.social_page");
}

void IOSWrapper::openRateGame()
{
    IOSMultiDelegate::sharedInstance()->OpenRateGame();
}

void IOSWrapper::openUserAgreement()
{
    const std::string url = IOSMultiDelegate::sharedInstance()->GetUserAgreementURL();
    if (!url.empty())
        openLink(url);
}

void IOSWrapper::openPrivacyPolicy()
{
    const std::string url = IOSMultiDelegate::sharedInstance()->GetPrivacyPolicyURL();
    if (!url.empty())
        openLink(url);
}

void IOSWrapper::openImpressum()
{
    openSetting("links.impressum");
}

void IOSWrapper::cancelAllNotifications()
{
    IOSMultiDelegate::sharedInstance()->CancelAllNotifications();
}

std::string IOSWrapper::getBundleVersion()
{
    return "1.0";
}

// ---- the overlay ----

bool RewardedVideoOverlay::show(int reward)
{
    // The overlay lives in the running scene, so without one the caller gets false and has to
    // report the closing itself.
    CCScene* scene = CCDirector::instance()->getRunningScene();
    if (!scene)
        return false;
    auto* overlay = new RewardedVideoOverlay(reward);
    if (!overlay->initWithColor(CCColorRGBA8{0, 0, 0, 220})) {
        // Not yet autoreleased at this point, so a failed overlay is deleted directly.
        delete overlay;
        return false;
    }
    // From here the scene's addChild holds the overlay; the creating reference is given up to the
    // autorelease pool.
    overlay->autorelease();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (CCLabelTTF* caption = CCLabelTTF::create("Advert", "Helvetica", 40)) {
        caption->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        overlay->addChild(caption);
    }
    // One-by-one mode lets touchBegan claim a touch, and the very low priority number puts the
    // overlay ahead of ordinary layers and menus, as lower numbers are asked first.
    overlay->setTouchMode(kCCTouchesOneByOne);
    overlay->setTouchPriority(-100000);
    overlay->setTouchEnabled(true);
    scene->addChild(overlay, kZOrder, kTag);
    // The timer is the only way the overlay ends: after kSeconds the sequence calls finish, which
    // removes it.
    overlay->startAction(CCSequence::createFromPair(
        CCDelayTime::create(kSeconds),
        CCCallFunc::create(overlay, static_cast<CCCallFuncCallback>(&RewardedVideoOverlay::finish))));
    return true;
}

bool RewardedVideoOverlay::touchBegan(CCTouch*, CCEvent*)
{
    // Claiming each touch keeps it from reaching what lies underneath.
    return true;
}

void RewardedVideoOverlay::finish()
{
    // Removal from the parent may drop the last reference, yet reward_ is still read afterwards;
    // the extra reference keeps the object alive until release.
    retain();
    removeFromParent(true);
    IOSMultiDelegate* delegate = IOSMultiDelegate::sharedInstance();
    // The reward goes out before the closing, so that a total reported at closing time can already
    // include it.
    delegate->rewardedVideoDidReward(reward_);
    delegate->rewardedVideoDidClose();
    release();
}
