/*
 * Starts the game, then stops and restarts its frames as the app leaves and returns to the
 * foreground. Launch runs in stages that lean on each other: the view before its resolution, the
 * settings object before its load, the platform bridge before the reminders. The first scene comes
 * last, when all of that is in place.
 */
#include "game/foundation/AppDelegate.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/platform/CCEGLView.h"
#include "engine/render/CCFileUtils.h"
#include "game/foundation/Settings.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/LoadingScene.h"
#include "platform/IOSWrapper.h"
#include "platform/terms/AgeVerificationViewController.h"

using namespace engine;

const char* const AppDelegate::kSearchPath = "ipad";

AppDelegate::AppDelegate(uint32_t seed) : randomSeed(seed) {}

CCSize2D AppDelegate::designResolutionFor(const CCSize2D& frame)
{
    // One matching side is enough, so orientation does not matter: 2048 x 1536 and 768 x 1024 both
    // give 1024 x 768, while 1136 x 640 comes back unchanged.
    if (frame.width == 1024 || frame.height == 1024 || frame.width == 2048 || frame.height == 2048)
        return CCSize2D(1024, 768);
    return frame;
}

void AppDelegate::renewDayReminders()
{
    // With the switch off, reminders are neither cancelled nor scheduled here.
    if (!IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_DAY"))
        return;
    StringDatabase* strings = StringDatabase::getInstance();
    const std::string body = strings->getText("NOTIFY_TIME_TEXT");
    const std::string button = strings->getText("NOTIFY_TIME_BUTTON");
    IOSWrapper::regenerateDayNotification(LocalNotificationDay1, 1, body, button);
    IOSWrapper::regenerateDayNotification(LocalNotificationDay3, 3, body, button);
    IOSWrapper::regenerateDayNotification(LocalNotificationDay5, 5, body, button);
}

bool AppDelegate::onLaunch()
{
    CCDirector* director = CCDirector::instance();
    CCEGLView* view = CCEGLView::instance();
    director->setGLView(view);
    const CCSize2D design = designResolutionFor(director->getWinSize());
    view->setDesignResolution(design.width, design.height, kCCResolutionNoBorder);
    CCFileUtils::instance()->appendSearchPath(kSearchPath);
    director->setAnimationInterval(1.0 / 30.0);
    director->setDepthTest(false);
    ccRandomSeed(randomSeed);

    Settings::create();
    Settings::getInstance()->load();
    IOSWrapper::getInstance();
    IOSWrapper::setIconBadgeNumber(0);
    // Has to follow the creation of the bridge: the switch it reads is a user default, and on a
    // first run those are written there.
    renewDayReminders();
    IOSWrapper::initRewardedVideo();

    director->runWithScene(LoadingScene::create());
    return true;
}

void AppDelegate::onEnterBackground()
{
    CCDirector::instance()->stopAnimation();
}

void AppDelegate::onEnterForeground()
{
    CCDirector::instance()->startAnimation();
    terms::AgeVerificationViewController::applicationWillEnterForeground();
}
