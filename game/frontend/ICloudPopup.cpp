/*
 * Shows the outcome of an iCloud transfer, or waits for it. One class serves both: the message
 * type picks the texts and decides whether the popup listens to taps or polls the bridge. A
 * waiting popup never changes its own type; once a result is known it creates a second popup for
 * it, adds that to the same parent and closes itself. The closed flag is what keeps taps, polls
 * and repeated closes from acting twice.
 */
#include "game/frontend/ICloudPopup.h"

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

// Indexed directly by message type, 1 to 8, hence the empty entry 0. A new type needs an entry at
// the same place here and in the bodies, and the range checks end at kWaiting, so that has to stay
// the highest index.
const char* const kHeaders[] = {"",
                                "IC_UPLOAD_SUCCESS_H",
                                "IC_DOWNLOAD_SUCCESS_H",
                                "IC_NO_SAVE_AVAILABLE_H",
                                "IC_UPDATE_APPLICATION_H",
                                "IC_CANNOT_CONNECT_H",
                                "IC_UPLOAD_FAILED_H",
                                "IC_DOWNLOAD_FAILED_H",
                                "IC_WAITING_H"};
const char* const kBodies[] = {"",
                               "IC_UPLOAD_SUCCESS_BODY",
                               "IC_DOWNLOAD_SUCCESS_BODY",
                               "IC_NO_SAVE_AVAILABLE_BODY",
                               "IC_UPDATE_APPLICATION_BODY",
                               "IC_CANNOT_CONNECT_BODY",
                               "IC_UPLOAD_FAILED_BODY",
                               "IC_DOWNLOAD_FAILED_BODY",
                               "IC_WAITING_BODY"};

} // namespace

const char* ICloudPopup::headerKey(int type)
{
    return type >= 0 && type <= kWaiting ? kHeaders[type] : "";
}

const char* ICloudPopup::bodyKey(int type)
{
    return type >= 0 && type <= kWaiting ? kBodies[type] : "";
}

ICloudPopup::ICloudPopup(OfficeScene* owner, int messageType) : StandardOfficePopup(owner), messageType(messageType) {}

ICloudPopup* ICloudPopup::create(OfficeScene* owner, int messageType)
{
    auto* popup = new ICloudPopup(owner, messageType);
    return engine::finishCreate(popup, popup->initWithType());
}

// Builds the frame first, because the texts and icon are its children and are placed in its
// coordinates.
bool ICloudPopup::initWithType()
{
    if (!CCLayer::init())
        return false;
    // Corrected before any key is looked up: type 0 or 9 becomes 5, so the header, the body and
    // the later tap handling agree on one valid type.
    if (messageType < 1 || messageType > kWaiting) {
        gameLog("icloud: no message of type %d; showing \"cannot connect\"", messageType);
        messageType = kCannotConnect;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame(headerKey(messageType), CCPoint2D(win.width / 2, win.height / 2), 500.0f, 300.0f);
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (!frame_)
        return true;
    const CCSize2D size = frame_->getContentSize();
    const float contentTop = frame_->getInnerCentre().y + frame_->getInnerSize().height / 2;
    const float contentBottom = frame_->getInnerCentre().y - frame_->getInnerSize().height / 2;

    DetLocalizedLabelTTF* body = DetLocalizedLabelTTF::create(bodyKey(messageType), getTypewriterFontName(),
                                                              CCSize2D(size.width - 20, 0), CCLabelTTF::kAlignCenter,
                                                              CCLabelTTF::kAlignTop, 24);
    CCNode* below = nullptr;
    if (messageType == kWaiting) {
        // If the icon cannot be created, below stays null and the body text is simply centred in
        // the frame.
        if (CCSprite* icon = CCSprite::createFromFrameName("inapp_loading_icon.png")) {
            icon->setPosition(CCPoint2D(size.width / 2, contentBottom + 15 + icon->getContentSize().height / 2));
            icon->startAction(CCRepeatForever::create(CCRotateBy::create(2.0f, 360.0f)));
            frame_->addChild(icon, 1);
            below = icon;
        }
        // Only the waiting type asks for frame updates, which reach pollStatus through update();
        // the other types depend on a tap.
        scheduleFrameUpdate();
    } else if (CCNode* tap = createTapToContinueLabel()) {
        tap->setPosition(CCPoint2D(size.width / 2, 45));
        frame_->addChild(tap, 1);
        below = tap;
    }
    if (body) {
        body->setColor(CCColorRGB8{95, 86, 71});
        float y = size.height / 2;
        if (below) {
            // The upper edge of the icon or tap label: its position plus half its scaled height,
            // which assumes a centred anchor.
            const float belowTop = below->getPositionY() + below->getContentSize().height * below->getScaleY() / 2;
            y = belowTop + (contentTop - below->getPositionY()) / 2;
        }
        body->setPosition(CCPoint2D(size.width / 2, y));
        frame_->addChild(body, 1);
    }
    return true;
}

bool ICloudPopup::touchBegan(CCTouch*, CCEvent*)
{
    if (messageType != kWaiting && !closed) {
        AudioManager::getInstance()->playEffect(63);
        close();
    }
    // The touch is claimed even when it closes nothing, as during the wait.
    return true;
}

void ICloudPopup::pollStatus(float dt)
{
    if (messageType != kWaiting || closed)
        return;
    int status = IOSWrapper::getICloudStatus();
    // Status 0 and 8 both count as "no answer yet". Frame times add up until the limit: with steps
    // of 0.5 s the twentieth poll reaches 10 s and gives up. An answer that is there skips this
    // block, however long the wait has been.
    if (status == 0 || status == kWaiting) {
        waitedTime += dt;
        if (waitedTime < kTimeout)
            return;
        // Given up: an answer arriving later must not import over the save behind the menu.
        IOSWrapper::resetICloudStatus();
        status = kCannotConnect;
    }
    // A timeout arrives here as 5 and passes; a negative status or one above 8 is turned into 5,
    // so showResult gets 1 to 7 and cannot open another waiting popup.
    if (status < 1 || status > 7) {
        gameLog("icloud: unknown status %d; showing \"cannot connect\"", status);
        status = kCannotConnect;
    }
    showResult(status);
}

void ICloudPopup::showResult(int result)
{
    // Stopped first, so that no later frame can poll again and create a second result popup.
    unscheduleFrameUpdate();
    // Read before close(), since the owner may detach this popup there and the parent would then
    // be lost.
    CCNode* parent = getParent();
    ICloudPopup* next = ICloudPopup::create(owner_, result);
    // This popup goes away in its own update: keep it until the frame is over.
    retain();
    autorelease();
    if (next && parent)
        parent->addChild(next, getZOrder());
    close();
    // Opened only after this popup has reported its end to the owner.
    if (next && parent)
        next->open(0.1f);
}

void ICloudPopup::close()
{
    if (!owner_ || closed)
        return;
    // Set before the owner is called, so a close that comes back in from there returns at the
    // check above.
    closed = true;
    if (messageType != kDownloaded)
        IOSWrapper::resetICloudStatus();
    // The owner removes the popup, maybe from inside its own touch: keep it until the frame is over.
    retain();
    autorelease();
    setTouchEnabled(false);
    owner_->onPopupClosed(this);
}
