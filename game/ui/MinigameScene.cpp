#include "game/ui/MinigameScene.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

using namespace engine;

namespace {

// A case's minigame until its own screen exists: a coloured stage that holds the running-minigame cell.
class PlaceholderMinigame : public MinigameScene {
public:
    PlaceholderMinigame(int type, Case* caseRecord) : MinigameScene(type, caseRecord) {}
    bool init() override
    {
        static const CCColorRGBA8 colours[] = {
            {76, 140, 74, 255}, {46, 139, 139, 255}, {122, 78, 154, 255}, {139, 90, 43, 255}};
        const CCSize2D win = CCDirector::instance()->getWinSize();
        setContentSize(win);
        if (CCLayerColor* stage = CCLayerColor::create(colours[getMinigameType()], win.width, win.height))
            addChild(stage, -10);
        return true;
    }
};

} // namespace

CCScene* MinigameScene::createForType(Case* caseRecord, int minigameType, bool)
{
    if (minigameType < MinigameTypeBoard || minigameType > MinigameTypeRoom)
        return nullptr;
    auto* screen = new PlaceholderMinigame(minigameType, caseRecord);
    CCScene* scene = sceneFor(finishCreate(screen, screen->init()));
    MinigameEventBus::post(new MinigameLoadedEvent(new MinigameLoadedEvent::Payload(minigameType, minigameType)));
    return scene;
}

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
