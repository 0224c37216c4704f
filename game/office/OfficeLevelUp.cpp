// The office's level-up step at the end of a case: the popup, and where its close leads.
#include <string>

#include "game/foundation/GameTrace.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/shop/LevelUpPopup.h"
#include "game/ui/TopBar.h"

namespace {
constexpr int kLevelUpTag = 8826;
constexpr int kStateLevelUp = 3;
} // namespace

void Office::showLevelUpPopup(bool moreToShow)
{
    LevelUpPopup* popup = LevelUpPopup::create(this);
    if (!popup) {
        postFinishCase();
        return;
    }
    levelUpMoreToShow = moreToShow;
    showPopup(popup);
    popup->setTag(kLevelUpTag);
    OfficeScene::setTouchEnabled(false);
    officeState = kStateLevelUp;
    writeGameTrace("level up " + std::to_string(popup->getLevel()) + " reward " + std::to_string(popup->getReward()));
    popup->start();
    // A new level brings the newspapers it allows at once.
    NewspaperManager* news = NewspaperManager::sharedManager();
    news->fillQueue();
    news->deliverAllNow();
}

void Office::onLevelUpPopupClosed(OfficePopup* popup)
{
    officeState = 0;
    OfficeScene::onPopupClosed(popup);
    writeGameTrace("level up closed");
    if (levelUpMoreToShow) {
        levelUpMoreToShow = false;
        readyForIdle = false;
        OfficeScene::setTouchEnabled(false);
        disableButtons();
        disableFurnitureTouches();
        TopBar::bumpCounter(true, TopBarExperience, true);
    } else {
        postFinishCase();
    }
    advanceTutorial();
}
