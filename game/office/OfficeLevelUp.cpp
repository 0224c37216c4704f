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
    PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile();
    const int reached = p ? p->level : 0;
    // Each level gained is celebrated and paid in turn, from the first above the level held before.
    levelUpShown = levelUpShown >= 0 && levelUpShown < reached ? levelUpShown + 1 : reached;
    LevelUpPopup* popup = LevelUpPopup::create(this, levelUpShown);
    if (!popup) {
        levelUpShown = -1;
        postFinishCase();
        return;
    }
    levelUpMoreToShow = moreToShow;
    showPopup(popup);
    popup->setTag(kLevelUpTag);
    OfficeScene::setTouchEnabled(false);
    officeState = kStateLevelUp;
    writeGameTrace("level up " + std::to_string(popup->getLevel()) + " reward " + std::to_string(popup->getReward()));
    // The bar's own level check is skipped when the new level starts empty: it shows the new level here.
    TopBar::showLevel(popup->getLevel());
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
    PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile();
    if (p && levelUpShown >= 0 && levelUpShown < p->level) {
        showLevelUpPopup(levelUpMoreToShow);
        return;
    }
    levelUpShown = -1;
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
