#include "game/office/AchievementUnlockedPopup.h"

#include "game/shop/AchievementDefinition.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

AchievementUnlockedPopup* AchievementUnlockedPopup::create(AchievementDefinition* achievement)
{
    auto* notice = new AchievementUnlockedPopup();
    return finishCreate(notice, notice->initWith(achievement));
}

bool AchievementUnlockedPopup::initWith(AchievementDefinition* achievement)
{
    if (!achievement || !CCNode::init())
        return false;
    achievement_ = achievement;
    PopupBackgroundNode* strip = PopupBackgroundNode::create(achievement->nameKey.c_str(), 400.0f, 112.0f);
    if (!strip)
        return false;
    addChild(strip);
    setContentSize(strip->getContentSize());
    return true;
}
