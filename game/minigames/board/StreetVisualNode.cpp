#include "game/minigames/board/StreetVisualNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetEnemyLeftData.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/Task.h"

using namespace engine;

namespace {

constexpr int kEndMinigameActionType = 54;
constexpr float kDefaultStepWidth = 64.0f;
constexpr float kFastSpeed = 1.6666666f;

const char* const kSections[] = {"new_task", "bonus", "walk", "photo_stand", "task_done", "stand", "good", "sad"};

int roleOf(CCNode* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }
void setRole(CCNode* node, int role) { node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(role))); }

CCSprite* addSprite(CCNode* parent, const char* frame, int z, int tag = -1)
{
    CCSprite* sprite = CCSprite::createFromFrameName(frame);
    if (sprite)
        parent->addChild(sprite, z, tag);
    return sprite;
}

bool bonusTask(const Task* task) { return task && (task->level == 2 || task->level == 3); }

bool tabletLayout()
{
    const CCSize2D size = CCDirector::instance()->getWinSize();
    return (size.width == 1024.0f || size.height == 1024.0f) && size.width != 2048.0f && size.height != 2048.0f;
}

Case* currentCase()
{
    PlayerProfile* profile = currentPlayerProfile();
    return profile ? profile->getCurrentCase() : nullptr;
}

template <class T>
T payloadOf(MinigameEvent* event, T fallback)
{
    auto* data = dynamic_cast<EventData<T>*>(event->getPayload());
    return data ? data->getValue() : fallback;
}

template <class List>
void eraseFrom(List& list, StreetEnemyNode* node)
{
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

} // namespace

StreetVisualNode* StreetVisualNode::create(const char* frameName)
{
    auto* node = new StreetVisualNode();
    return finishCreate(node, node->init(frameName));
}

StreetVisualNode::~StreetVisualNode()
{
    if (detective)
        detective->setListener(nullptr);
    SamAnim::purgeImageCache();
    SamAnim::purgeDefinitionCache();
}

bool StreetVisualNode::init(const char* frameName)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName ? frameName : "");
    if (!frame || !initFromFrame(frame))
        return false;
    registerEvents();
    return true;
}

// ---- layout ----

CCPoint2D StreetVisualNode::stepPosition(int step) const
{
    return CCPoint2D(stepWidth * 0.5f + stepWidth * static_cast<float>(step), stepHeight * 0.25f);
}

float StreetVisualNode::balloonY() const
{
    const float height = getContentSize().height;
    return tabletLayout() ? height : height - 30.0f;
}

void StreetVisualNode::setupLayout(int moves)
{
    const CCSize2D size = getContentSize();
    const float w = size.width, h = size.height;
    movesLeft = moves;
    if (CCSpriteFrame* step = CCSpriteFrameCache::instance()->getFrame("story_step.png")) {
        stepWidth = step->getUntrimmedSize().width;
        stepHeight = step->getUntrimmedSize().height;
    }
    if (stepWidth <= 0.0f)
        stepWidth = kDefaultStepWidth;
    visibleStepCount = static_cast<int>(w / stepWidth) + 1;
    for (int i = 0; i < visibleStepCount; ++i)
        if (CCSprite* tile = addSprite(this, "story_step.png", 2)) {
            tile->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
            tile->setPosition(CCPoint2D(stepWidth * 0.5f + static_cast<float>(i) * stepWidth, tile->getContentSize().height * -0.7f));
            setRole(tile, kRoleStep);
        }
    const std::string path = CCFileUtils::instance()->resolvePath("Animations_Export/detective.sam");
    detective = SamAnim::SamAnimNode::create(path, kDetectiveTag, this);
    if (detective) {
        addChild(detective, 2, kDetectiveTag);
        detective->setPosition(CCPoint2D(stepWidth * 1.5f, stepHeight * 0.25f));
        detective->playSection(kSections[kNewTask], false);
        detective->pause();
    }
    if (CCSprite* vignette = addSprite(this, "story_bg_winieta.png", 3, kFrameTag))
        vignette->setPosition(CCPoint2D(w / 2.0f, h / 2.0f));
    if (CCSprite* middle = addSprite(this, "story_bg_middle_01.png", 0)) {
        middle->setPosition(CCPoint2D(w / 2.0f, middle->getContentSize().height / 2.0f));
        setRole(middle, kRoleBackground);
    }
    tasksCounter = TasksCompletedCounter::create();
    if (tasksCounter) {
        tasksCounter->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
        tasksCounter->setPosition(CCPoint2D(0.0f, tabletLayout() ? h : h - 30.0f));
        addChild(tasksCounter, 10, kCounterTag);
    }
    if (CCSprite* wall = addSprite(this, "story_wall.png", 2, kWallTag)) {
        wall->setAnchorPoint(CCPoint2D(1.0f, 0.0f));
        wall->setPosition(CCPoint2D(w, 0.0f));
    }
    if (CCSprite* wall = addSprite(this, "story_wall_02.png", 2, kWallTag)) {
        wall->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        wall->setPosition(CCPoint2D(0.0f, 0.0f));
    }
    if (CCSprite* corner = addSprite(this, "story_left_corner.png", 11, kFrameTag)) {
        corner->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
        corner->setPosition(CCPoint2D(0.0f, h));
    }
    if (CCSprite* corner = addSprite(this, "story_right_corner.png", 11, kFrameTag)) {
        corner->setAnchorPoint(CCPoint2D(1.0f, 1.0f));
        corner->setPosition(CCPoint2D(w, h));
    }
}

void StreetVisualNode::setTasks(const std::vector<Task*>& list, int moves)
{
    tasks = list;
    updateTasksCounter(false);
    frontStep = 2;
    const int n = static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const Task* t) { return t->type != 0; }));
    taskSpacing = n > 0 ? moves / n : 0;
    int k = 0;
    for (Task* task : tasks) {
        if (task->type == 0)
            continue;
        ++k;
        const int step = frontStep + k * taskSpacing - 1;
        StreetEnemyNode* character = StreetEnemyNode::create(task, task->getStreetSlotKind(), step);
        if (!character)
            continue;
        character->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        character->setPosition(stepPosition(step));
        setRole(character, kRoleCharacter);
        addChild(character, 1);
        (character->streetType == 1 ? bonusCharacters : enemies).push_back(character);
        if (StreetEnemyBalloon* balloon = StreetEnemyBalloon::create(task)) {
            balloon->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            balloon->setPosition(CCPoint2D(stepPosition(step).x, balloonY()));
            setRole(balloon, kRoleCharacter);
            balloon->setVisible(false);
            addChild(balloon, 1);
            character->balloon = balloon;
        }
        task->shownRemaining = task->targetCount - task->currentCount;
        if (step + 2 > 11 || character->streetType == 1) {
            // Bonus tasks wait out of sight until their own rules bring them.
            character->setVisible(false);
            task->inPlay = false;
        } else {
            character->setVisible(true);
            task->inPlay = true;
            if (task->isEnemyTask())
                MinigameEventBus::post(new MinigameEventSpawnAnEnemyPuzzle(new EventData<Task*>(task)));
        }
    }
    pullFirstHiddenEnemy(true);
    refreshVisibility();
}

void StreetVisualNode::updateTasksCounter(bool animated)
{
    if (!tasksCounter)
        return;
    const int done = static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const Task* t) { return t->done && !bonusTask(t); }));
    const int total = static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const Task* t) { return t->type != 0 && !bonusTask(t); }));
    tasksCounter->setCounts(total, done, animated);
}

// ---- the characters ----

void StreetVisualNode::pullFirstHiddenEnemy(bool appear)
{
    for (StreetEnemyNode* enemy : enemies) {
        if (enemy->isBonusLevel)
            continue;
        if (enemy->task && enemy->task->inPlay)
            return;
        pullEnemy(enemy, appear);
        return;
    }
}

void StreetVisualNode::pullEnemy(StreetEnemyNode* enemy, bool appear)
{
    const int old = scrollSteps;
    scrollSteps = enemy->step - frontStep - 9 + (appear ? 1 : 0);
    const float shift = static_cast<float>(scrollSteps - old) * stepWidth;
    for (StreetEnemyNode* each : enemies) {
        each->setPositionX(each->getPositionX() - shift);
        if (each->balloon)
            each->balloon->setPositionX(each->balloon->getPositionX() - shift);
    }
    if (appear) {
        enemy->playAppear();
        if (enemy->balloon)
            enemy->balloon->fadeIn(0.375f);
    }
    refreshVisibility();
}

void StreetVisualNode::refreshVisibility()
{
    for (StreetEnemyNode* enemy : enemies) {
        if (enemy->step > scrollSteps + 10)
            continue;
        if (enemy->balloon)
            enemy->balloon->setVisible(true);
        Task* task = enemy->task;
        if (task && !task->inPlay && task->isEnemyTask()) {
            if (task->skipNextSpawn)
                task->skipNextSpawn = false;
            else
                MinigameEventBus::post(new MinigameEventSpawnAnEnemyPuzzle(new EventData<Task*>(task)));
        }
        enemy->setVisible(true);
        if (task)
            task->inPlay = true;
    }
}

void StreetVisualNode::removeFinishedCharacters()
{
    for (StreetEnemyNode* character : std::vector<StreetEnemyNode*>(bonusCharacters)) {
        if (!character->leaveIfDone())
            continue;
        eraseFrom(bonusCharacters, character);
        MinigameEventBus::post(new MinigameEventStreetNodeEnemyLeft(new StreetEnemyLeftData(character->task, false)));
    }
    bool left = false;
    for (StreetEnemyNode* enemy : std::vector<StreetEnemyNode*>(enemies))
        if (enemy->leaveIfDone()) {
            eraseFrom(enemies, enemy);
            left = true;
        }
    if (left)
        updateTasksCounter(true);
}

std::vector<StreetEnemyNode*> StreetVisualNode::getActiveCharacters(bool withBonus) const
{
    std::vector<StreetEnemyNode*> active;
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->isVisible() && !const_cast<StreetEnemyNode*>(enemy)->findActionByTag(kDelayedHideTag))
            active.push_back(enemy);
    if (withBonus)
        for (StreetEnemyNode* character : bonusCharacters)
            if (character->isVisible() && character->task && character->task->inPlay)
                active.push_back(character);
    return active;
}

int StreetVisualNode::distanceToFirstEnemy(int limit) const
{
    if (enemies.empty())
        return limit;
    return std::min(limit, std::abs(frontStep + scrollSteps - enemies.front()->step));
}

bool StreetVisualNode::isAnyEnemyMoving() const
{
    return std::any_of(enemies.begin(), enemies.end(), [](StreetEnemyNode* e) {
        return e->findActionByTag(kDelayedHideTag) || e->findActionByTag(kPushActionTag);
    });
}

CCRect2D StreetVisualNode::getDetectiveRect()
{
    if (!detective)
        return CCRect2D();
    const CCPoint2D world = localToWorld(detective->getPosition());
    return CCRect2D(world.x, world.y, detective->getContentSize().width, detective->getContentSize().height);
}

// ---- events ----

void StreetVisualNode::registerEvents()
{
    for (MinigameEventId id : {kEventTaskCompleted, kEventPuzzlesCollected, kEventStreetEnemyPuzzleWasCollected,
                               kEventUpdatingStoryBar, kEventCollectCancelled, kEventChainCollected, kEventCheckTheStoryBar,
                               kEventBonusTaskBecameVisible})
        MinigameEventBus::subscribe(this, id);
}

void StreetVisualNode::forEachPresentBalloon(void (*apply)(StreetEnemyBalloon*))
{
    std::vector<StreetEnemyBalloon*> present;
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->isVisible() && !enemy->findActionByTag(kDelayedHideTag) && enemy->balloon)
            present.push_back(enemy->balloon);
    for (StreetEnemyNode* character : bonusCharacters)
        if (character->isVisible() && character->balloon)
            present.push_back(character->balloon);
    for (StreetEnemyBalloon* balloon : present)
        apply(balloon);
}

bool StreetVisualNode::handleEvent(MinigameEvent* event)
{
    switch (event->getId()) {
    case kEventPuzzlesCollected:
        queueCollection(payloadOf<std::vector<Puzzle*>>(event, {}));
        break;
    case kEventTaskCompleted:
        onTaskCompleted(payloadOf<Task*>(event, nullptr));
        break;
    case kEventStreetEnemyPuzzleWasCollected:
        onEnemyPieceCollected(payloadOf<int>(event, 0));
        break;
    case kEventUpdatingStoryBar:
        boardUpdate(payloadOf<int>(event, 0));
        break;
    case kEventChainCollected:
        forEachPresentBalloon([](StreetEnemyBalloon* b) { b->confirmPreview(); });
        break;
    case kEventCollectCancelled:
        forEachPresentBalloon([](StreetEnemyBalloon* b) { b->revertPreview(); });
        break;
    case kEventCheckTheStoryBar:
        forEachPresentBalloon([](StreetEnemyBalloon* b) {
            if (b->needsCommit())
                b->commitCount(false);
        });
        break;
    default:
        break;
    }
    return false;
}

void StreetVisualNode::boardUpdate(int steps)
{
    removeFinishedCharacters();
    pullFirstHiddenEnemy(steps == 0);
    advance(steps);
    refreshVisibility();
    sortAndPlay();
}

void StreetVisualNode::advance(int steps)
{
    if (!enemies.empty()) {
        StreetEnemyNode* first = enemies.front();
        if (!first->isBonusLevel && first->step == scrollSteps + frontStep) {
            // An open task's character stands in his way: no walk.
            first->playStop();
            return;
        }
    }
    scrollSteps += steps;
    walkedSteps += steps;
    if (steps >= 1)
        animationQueue.push_back(kWalk);
}

void StreetVisualNode::queueCollection(const std::vector<Puzzle*>& pieces)
{
    const std::vector<StreetEnemyNode*> active = getActiveCharacters(true);
    bool anyFree = false;
    for (Puzzle* piece : pieces) {
        const PuzzleDefinition* definition = piece ? piece->getDefinition() : nullptr;
        anyFree = anyFree || (definition && definition->freeMove);
        for (StreetEnemyNode* character : active) {
            Task* task = character->task;
            if (character->balloon && character->balloon->isVisible() && task && (task->type == 1 || task->type == 2) &&
                task->targetId == piece->getKind()) {
                animationQueue.push_back(kTaskDone);
                return;
            }
        }
    }
    animationQueue.push_back(anyFree ? kTaskDone : kStand);
}

void StreetVisualNode::onTaskCompleted(Task* task)
{
    if (!task)
        return;
    if (bonusTask(task))
        animationQueue.push_back(kPhotoStand);
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->streetType == 0 && enemy->task == task) {
            enemy->playDone(enemy->step <= scrollSteps + frontStep);
            break;
        }
    placeEndMarker(task);
}

void StreetVisualNode::onEnemyPieceCollected(int kind)
{
    const int type = puzzleKindToTaskType(kind);
    if (kind == 12 || kind == 19)
        MinigameEventBus::post(new MinigameEventDeactivateThief());
    auto found = std::find_if(enemies.begin(), enemies.end(),
                              [type](StreetEnemyNode* e) { return e->task && e->task->type == type && !e->task->done; });
    if (found == enemies.end())
        return;
    StreetEnemyNode* enemy = *found;
    Task* task = enemy->task;
    task->addProgress(task->targetCount);
    task->setDone(true);
    enemy->playDone(enemy->step <= scrollSteps + frontStep);
    MinigameEventBus::post(
        new MinigameEventTaskCompleted(new SpecialEventData<Task*>(task, task->id, completedCaseTaskCount)));
    placeEndMarker(nullptr);
}

// ---- the end marker ----

bool StreetVisualNode::hasEndMarker() const { return findChildByTag(kEndMarkerTag) != nullptr; }

void StreetVisualNode::placeEndMarker(Task* task)
{
    if (task && std::any_of(tasks.begin(), tasks.end(), [task](const Task* t) {
            return t != task && !t->done && t->type != 0 && !bonusTask(t);
        }))
        return;
    Case* current = currentCase();
    const char* image = current && current->id == 2 ? "story_cat.png" : "story_taxi.png";
    if (CCNode* old = findChildByTag(kEndMarkerTag)) {
        old->setTag(-1);
        old->startAction(CCSequence::createFromPair(CCFadeOut::create(0.6f), CCRemoveSelf::create(true)));
    }
    CCSprite* marker = CCSprite::createFromFrameName(image);
    if (!marker)
        return;
    // Unlimited moves would put it past any int: it stays far out of view.
    endMarkerStep = std::min(movesLeft, kFarStep) + 2;
    marker->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    marker->setPosition(stepPosition(endMarkerStep));
    endMarkerStep += walkedSteps;
    setRole(marker, kRoleCharacter);
    addChild(marker, 1, kEndMarkerTag);
    marker->setOpacity(0);
    marker->startAction(CCFadeIn::create(0.6f));
}

// ---- the detective's animations ----

void StreetVisualNode::queueEndAnimation(bool success)
{
    animationQueue.push_back(success ? kGood : kSad);
    // Resting, nothing else would play it.
    if (playingSection.empty())
        sortAndPlay();
}

void StreetVisualNode::sortAndPlay()
{
    if (endQueued)
        return;
    std::stable_sort(animationQueue.begin(), animationQueue.end());
    for (size_t i = animationQueue.size(); i-- > 0 && animationQueue.size() >= 2;)
        if (animationQueue[i] == kStand)
            animationQueue.erase(animationQueue.begin() + static_cast<long>(i));
    // A section under way ends first; its end plays the next.
    if (playingSection.empty())
        playNext();
}

void StreetVisualNode::playNext()
{
    if (animationQueue.empty()) {
        playingSection.clear();
        if (detective) {
            detective->setSpeedFactor(1.0f);
            detective->playSection(kSections[kTaskDone], false);
            detective->pause();
        }
        return;
    }
    const int code = animationQueue.front();
    const float speed = code == kNewTask || code == kSad ? 1.0f : kFastSpeed;
    const char* section = kSections[code];
    if (code == kWalk && animationQueue.size() >= 2 && animationQueue[1] == kPhotoStand) {
        section = "photo";
        animationQueue.pop_front();
    } else if (code == kWalk && animationQueue.size() >= 2 && animationQueue[1] == kTaskDone) {
        section = "task_done_walk";
        animationQueue.pop_front();
    }
    if (code == kWalk)
        scrollOneStep();
    playSection(section, speed);
}

void StreetVisualNode::playSection(const char* section, float speed)
{
    playingSection = section;
    writeGameTrace(std::string("street plays ") + section);
    if (detective) {
        detective->setSpeedFactor(speed);
        if (detective->playSection(section, false))
            return;
    }
    // Nothing can play it: it ends on the next frame, so the queue still moves on.
    scheduleCallbackOnce(static_cast<CCTimerCallback>(&StreetVisualNode::endUnplayableSection), 0.0f);
}

void StreetVisualNode::endUnplayableSection(float) { onSectionFinished(kDetectiveTag, playingSection); }

void StreetVisualNode::onSectionFinished(int, const std::string&)
{
    if (endQueued)
        return;
    playingSection.clear();
    if (animationQueue.empty()) {
        playNext();
        return;
    }
    const int finished = animationQueue.front();
    animationQueue.pop_front();
    if (finished >= kWalk)
        while (!animationQueue.empty() && animationQueue.front() != kGood && animationQueue.front() != kSad)
            animationQueue.pop_front();
    if (finished == kGood || finished == kSad) {
        endQueued = true;
        playingSection = kSections[finished];
        ActionManager::getInstance()->enqueue(Action::createByTypeId(kEndMinigameActionType, false));
        return;
    }
    playNext();
}

// ---- scrolling ----

void StreetVisualNode::scrollOneStep()
{
    const float w = getContentSize().width;
    for (uint32_t i = 0; i < childCount(); ++i) {
        auto* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
        const int tag = child->getTag();
        if (tag >= kDetectiveTag && tag <= kCounterTag)
            continue;
        const int role = roleOf(child);
        float d = -stepWidth;
        const float x = child->getPositionX();
        if (role == kRoleBackground) {
            d = -stepWidth / 2.0f;
            if (x - stepWidth <= w / 2.0f && x >= w / 2.0f)
                if (CCSprite* tile = addSprite(this, "story_bg_middle_01.png", 0)) {
                    tile->setPosition(CCPoint2D(x + w, tile->getContentSize().height / 2.0f));
                    setRole(tile, kRoleBackground);
                }
        } else if (role == kRoleStep && x - stepWidth <= w && x >= w) {
            if (CCSprite* tile = addSprite(this, "story_step.png", 2)) {
                tile->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
                tile->setPosition(CCPoint2D(x + tile->getContentSize().width, tile->getContentSize().height * -0.7f));
                setRole(tile, kRoleStep);
            }
        }
        if (role == kRoleFever)
            continue;
        CCAction* move = CCMoveBy::create(kScrollSeconds, CCPoint2D(d, 0.0f));
        move->setTag(kScrollActionTag);
        child->startAction(move);
    }
    scheduleCallbackOnce(static_cast<CCTimerCallback>(&StreetVisualNode::afterScrollTimer), kScrollSeconds);
}

void StreetVisualNode::afterScrollTimer(float)
{
    removeScrolledOut();
    MinigameEventBus::post(new EventStreetAnimationDone());
}

void StreetVisualNode::removeScrolledOut()
{
    const float w = getContentSize().width;
    std::vector<CCNode*> gone;
    for (uint32_t i = 0; i < childCount(); ++i) {
        auto* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
        if (child->getTag() == kWallTag || child->getTag() == kCounterTag)
            break;
        const int role = roleOf(child);
        const float width = child->getContentSize().width * child->getScaleX();
        const float x = child->getPositionX(), ax = child->getAnchorPoint().x;
        const float right = x + width * ax;
        if (role == kRoleFever)
            continue;
        // The lists' characters leave through their own way.
        auto* character = dynamic_cast<StreetEnemyNode*>(child);
        if (character && (std::count(enemies.begin(), enemies.end(), character) ||
                          std::count(bonusCharacters.begin(), bonusCharacters.end(), character)))
            continue;
        if (role == kRoleCharacter ? right <= 0.0f : (right <= 0.0f || x - width * ax > w))
            gone.push_back(child);
    }
    for (CCNode* child : gone)
        child->removeFromParent(true);
}

// ---- clipping ----

void StreetVisualNode::visit()
{
    CCEGLViewProtocol* view = CCDirector::hasInstance() ? CCDirector::instance()->getGLView() : nullptr;
    if (!view || !isVisible()) {
        CCSprite::visit();
        return;
    }
    const float s = getScale();
    const CCSize2D size = getContentSize();
    CCNode* parent = getParent();
    const CCPoint2D at = parent ? parent->localToWorld(getPosition()) : getPosition();
    const CCRect2D own(s * at.x - s * size.width * 0.5f, s * at.y - s * size.height, s * size.width, s * size.height);
    const bool nested = view->scissorEnabled();
    const CCRect2D outer = nested ? view->scissorRect() : CCRect2D();
    if (nested) {
        const float left = std::max(own.getMinX(), outer.getMinX()), bottom = std::max(own.getMinY(), outer.getMinY());
        const float right = std::min(own.getMaxX(), outer.getMaxX()), top = std::min(own.getMaxY(), outer.getMaxY());
        view->applyScissor(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->applyScissor(own.origin.x, own.origin.y, own.size.width, own.size.height);
    }
    CCSprite::visit();
    if (nested)
        view->applyScissor(outer.origin.x, outer.origin.y, outer.size.width, outer.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}
