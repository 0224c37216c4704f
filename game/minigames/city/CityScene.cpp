#include "game/minigames/city/CityScene.h"

#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCTMXLayer.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/city/CityMap.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {
constexpr int kTutorialCaseId = 4;
}

CityScene::CityScene(Case* caseRecord) : MinigameScene(MinigameTypeCity, caseRecord) {}

CityScene* CityScene::create(Case* caseRecord)
{
    auto* scene = new CityScene(caseRecord);
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

CityScene::~CityScene()
{
    clearActiveHints();
}

bool CityScene::init()
{
    Case* caseRecord = getCase();
    if (!caseRecord)
        return false;
    map_ = CityMap::create(caseRecord, this);
    if (!map_)
        return false;
    map_->setPosition(positionCentring(map_->getMapWidth() / 2, map_->getMapHeight() / 2));
    map_->computePanBounds();
    addChild(map_, 1);

    if (CityMapDefinition* definition = caseRecord->getCityMapDefinition()) {
        definition->resetRun();
        if (hintDiscountAmount_ > 0)
            applyHintDiscounts();
    }
    registerEvents();
    return true;
}

CCPoint2D CityScene::positionCentring(int x, int y) const
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCPoint2D centre(guiSize_.width + (win.width - guiSize_.width) / 2, win.height / 2);
    CCPoint2D tile;
    if (map_ && map_->getTileMap())
        if (CCTMXLayer* buildings = map_->getTileMap()->findLayer("Buildings"))
            tile = map_->getTileMap()->getPosition() + buildings->getPosition() +
                   buildings->positionAt(static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)));
    // The layer keeps its anchor for scaling only; at scale s a local point lands at position + point x s.
    const float s = map_ ? map_->getScale() : 1.0f;
    return CCPoint2D(centre.x - tile.x * s, centre.y - tile.y * s);
}

void CityScene::focusBlock(int x, int y, float duration)
{
    if (!map_)
        return;
    map_->stopActionByTag(kFocusActionTag);
    CCAction* move = CCEaseSineOut::create(CCMoveTo::create(duration, positionCentring(x, y)));
    move->setTag(kFocusActionTag);
    map_->startAction(move);
}

float CityScene::getTopBarHeight() const
{
    return getTopBar() ? getTopBar()->getContentSize().height : 0.0f;
}

CCPoint2D CityScene::getCandyPosition()
{
    return worldToLocal(TopBar::getCandyPosition());
}

void CityScene::onCandyArrived()
{
    TopBar::bumpCounter(true, TopBarCandy, true);
}

// ---- hints ----

void CityScene::setHintDiscount(int count, int amount)
{
    hintDiscountCount_ = count;
    hintDiscountAmount_ = amount;
}

void CityScene::applyHintDiscounts()
{
    CityMapDefinition* definition = getCase() ? getCase()->getCityMapDefinition() : nullptr;
    if (!definition || hintDiscountAmount_ <= 0)
        return;
    std::vector<Hint*> candidates;
    for (Hint* hint : definition->getHints())
        if (!hint->owned)
            candidates.push_back(hint);
    for (int i = 0; i < hintDiscountCount_ && !candidates.empty(); ++i) {
        // The dearest; on a tie the later one in the list.
        auto dearest = candidates.begin();
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if ((*it)->price >= (*dearest)->price)
                dearest = it;
        (*dearest)->discount = hintDiscountAmount_;
        candidates.erase(dearest);
    }
}

void CityScene::onHintActivated(Hint* hint)
{
    if (!hint) {
        clearActiveHints();
        resetHintDisplay(true);
        return;
    }
    hint->activatedOnce = true;
    if (std::find(activeHints_.begin(), activeHints_.end(), hint) != activeHints_.end())
        deactivateHint(hint);
    else
        activateHint(hint);
    if (getCase() && getCase()->id == kTutorialCaseId) {
        TutorialManager* tutorial = TutorialManager::sharedManager();
        for (int step : {303, 304, 305})
            if (tutorial->currentStep == step)
                tutorial->setStepStatus(step, 2);
        if (tutorial->currentStep == 314 && getCase()->getCityMapDefinition()) {
            const std::vector<Hint*> hints = getCase()->getCityMapDefinition()->getHints();
            if (hints.size() >= 3 && hints[0]->activatedOnce && hints[1]->activatedOnce && hints[2]->activatedOnce)
                tutorial->setStepStatus(314, 2);
        }
        updateTutorial();
    }
    refreshGui();
}

void CityScene::activateHint(Hint* hint)
{
    if (hint->kind == HintKindCount) {
        clearActiveHints();
        resetHintDisplay(true);
        hint->active = true;
        activeHints_.push_back(hint);
        applyHint(hint);
        return;
    }
    if (activeHints_.size() == 1 && activeHints_.front()->kind == HintKindCount) {
        clearActiveHints();
        resetHintDisplay(true);
    }
    if (static_cast<int>(activeHints_.size()) >= maxActiveHints_) {
        clearActiveHints();
        resetHintDisplay(true);
    }
    hint->active = true;
    if (!activeHints_.empty())
        activeHints_.back()->shown = false;
    activeHints_.push_back(hint);
    applyHint(hint);
}

void CityScene::deactivateHint(Hint* hint)
{
    hint->active = false;
    if (map_)
        map_->clearHintHighlight(hint->index);
    if (activeHints_.size() == 1 && map_)
        map_->clearHighlights();
    activeHints_.erase(std::remove(activeHints_.begin(), activeHints_.end(), hint), activeHints_.end());
    hint->shown = false;
    resetHintDisplay(false);
    reapplyActiveHints();
}

void CityScene::clearActiveHints()
{
    for (Hint* hint : activeHints_) {
        hint->active = false;
        hint->shown = false;
    }
    activeHints_.clear();
}

void CityScene::resetHintDisplay(bool)
{
    const int step = TutorialManager::sharedManager()->currentStep;
    if (step == 315 || step == 316)
        return;
    if (map_)
        map_->clearHighlights();
}

void CityScene::reapplyActiveHints()
{
    if (activeHints_.empty() || !map_)
        return;
    for (size_t i = 0; i + 1 < activeHints_.size(); ++i)
        map_->showHintMatches(activeHints_[i]->index);
    applyHint(activeHints_.back());
}

void CityScene::applyHint(Hint* hint)
{
    if (!map_ || !hint)
        return;
    map_->showHintMatches(hint->index);
    hint->shown = true;
}

bool CityScene::handleEvent(MinigameEvent* event)
{
    if (event && event->getId() == kEventHintActivated) {
        auto* payload = dynamic_cast<EventData<Hint*>*>(event->getPayload());
        onHintActivated(payload ? payload->getValue() : nullptr);
        return false;
    }
    return MinigameScene::handleEvent(event);
}

void CityScene::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventHintActivated);
}
