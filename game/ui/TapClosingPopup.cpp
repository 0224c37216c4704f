/*
 * initPopup builds the frame and turns on one-by-one touches; touchBegan claims the touch so that
 * touchEnded arrives and calls close.
 */
#include "game/ui/TapClosingPopup.h"

#include "engine/core/CCDirector.h"

using namespace engine;

TapClosingPopup::TapClosingPopup(OfficeScene* owner, int popupType) : StandardOfficePopup(owner), popupType_(popupType)
{
}

bool TapClosingPopup::initPopup(const char* titleKey, float width, float height)
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame(titleKey, CCPoint2D(win.width / 2, win.height / 2), width, height);
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool TapClosingPopup::touchBegan(CCTouch*, CCEvent*)
{
    return true;
}

void TapClosingPopup::touchEnded(CCTouch*, CCEvent*)
{
    close();
}

void TapClosingPopup::close()
{
    if (closing_)
        return;
    // The flag goes up before the base close, so a call coming back during it ends at the check
    // above.
    closing_ = true;
    StandardOfficePopup::close();
}
