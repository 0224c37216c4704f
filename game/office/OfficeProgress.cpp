// The office's progress corners: the star reminder over the skills board (slot 16) and the achievements board
// (slot 14), which opens the achievements screen.
#include "engine/core/CCDirector.h"
#include "engine/core/CCGeometry.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/StarReminder.h"
#include "game/shop/AchievementsScreen.h"

using namespace engine;

namespace {
} // namespace

void Office::updateStarReminder()
{
    auto* reminder = static_cast<StarReminder*>(findChildByTag(kStarReminderTag));
    if (reminder) {
        // A reminder already on screen is just refreshed. When update() returns false it is
        // removed, and a new one can come at the next call at the earliest, since this one
        // returns.
        if (!reminder->update())
            reminder->removeFromParent(true);
        return;
    }
    const OfficeFurnitureSlot* slot = ProfileManager::getInstance()->getOfficeCategory(kSlotSkills);
    const int count = countAffordableSkills();
    if (count < 1 || !slot || !slot->currentItem())
        return;
    reminder = StarReminder::create(count);
    if (!reminder)
        return;
    // For a board at (100, 40) of 200 by 100 the reminder stands at (110, 130): a twentieth in
    // from the left, nine tenths up.
    const CCRect2D rect = getFurnitureRect(kSlotSkills);
    reminder->setPosition(CCPoint2D(rect.origin.x + rect.size.width / 20, rect.origin.y + 0.9f * rect.size.height));
    addChild(reminder, -1, kStarReminderTag);
}

void Office::openAchievements()
{
    // Touches go off before the screen is built and come back here if it can't be created, as the
    // office then stays.
    OfficeScene::setTouchEnabled(false);
    if (AchievementsScreen* screen = AchievementsScreen::create(paintColour()))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(screen));
    else
        OfficeScene::setTouchEnabled(true);
}
