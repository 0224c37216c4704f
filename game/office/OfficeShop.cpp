// The office's shop button: bottom right, shown once case 2 is finished, with the affordable count and the
// new-item marker.
#include "engine/core/CCDirector.h"
#include "game/foundation/Case.h"
#include "game/office/Office.h"
#include "game/shop/ShopScreen.h"

using namespace engine;

namespace {
constexpr int kShopCase = 2;
} // namespace

void Office::addShopButton()
{
    shopButton = OpenShopButton::create();
    if (!shopButton)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCSize2D size = shopButton->getContentSize();
    // Placed by its centre: in a 480 wide window a button of 80 by 60 goes to (440, 30), flush
    // with the corner.
    shopButton->setPosition(CCPoint2D(win.width - size.width / 2, size.height / 2));
    addChild(shopButton, 0);
    Case* second = Case::getCase(kShopCase);
    const bool finished = second && second->finished;
    // While case 2 is being ended its record may not be marked finished yet, so that office shows
    // the button as well.
    const bool endingSecond = mode == kModeCaseEnd && caseRecord && caseRecord->id == kShopCase;
    shopButton->setVisible(finished || endingSecond);
}

void Office::updateShopCounter()
{
    if (shopButton)
        shopButton->updateCounter();
}

void Office::setShopButtonEnabled(bool on)
{
    if (shopButton)
        shopButton->enabled = on;
}

bool Office::touchShopButton(CCTouch* touch)
{
    // A hidden button is still a child of the office, hence the visibility check. True means the
    // touch is used up and the shop is opening.
    if (!shopButton || !shopButton->isVisible() || !shopButton->containsTouch(touch))
        return false;
    touchedItem = nullptr;
    readyForIdle = false;
    setTouchEnabled(false);
    openShopFromOffice();
    return true;
}
