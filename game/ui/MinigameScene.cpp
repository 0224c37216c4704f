#include "game/ui/MinigameScene.h"

MinigameScene::MinigameScene(int minigameType, Case* caseRecord)
    : OfficeScene(0), minigameType_(minigameType), caseRecord_(caseRecord)
{
    currentSlot() = this;
    isCaseMinigame_ = true;
}

MinigameScene::MinigameScene(int minigameType) : OfficeScene(0), minigameType_(minigameType), noTabBar_(true) {}

MinigameScene::~MinigameScene()
{
    // Never leave the cell pointing at a destroyed scene.
    if (currentSlot() == this)
        currentSlot() = nullptr;
}

MinigameScene*& MinigameScene::currentSlot()
{
    static MinigameScene* cell = nullptr;
    return cell;
}

MinigameScene* MinigameScene::current()
{
    return currentSlot();
}

MinigameScene* MinigameScene::currentOfType(int minigameType)
{
    MinigameScene* scene = currentSlot();
    return scene && scene->minigameType_ == minigameType ? scene : nullptr;
}

void MinigameScene::showDialogSection(const std::string& section, int)
{
    lastDialogSection_ = section;
}
