/*
 * A street strip scrolls under a detective who walks past characters standing for tasks, and clips
 * itself to its own rectangle while drawing. Bus events arrive in handleEvent; they update
 * balloons, the truck and two step counters, and add codes to animationQueue. boardUpdate sorts
 * that queue and plays it one section at a time, and the end of a section comes back through
 * onSectionFinished, which starts the next. A walk code also starts scrollOneStep, whose timer
 * later removes what has left the view. Call setupLayout before setTasks, because it sets the step
 * size and the indicator points that setTasks uses.
 */
#include "game/minigames/board/StreetVisualNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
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
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/AudioManager.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/BonusTaskBalloon.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "game/minigames/board/StreetTruck.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetEnemyLeftData.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/Task.h"
#include "game/ui/MinigameScene.h"

using namespace engine;

namespace {

constexpr int kEndMinigameActionType = 54;
constexpr float kDefaultStepWidth = 64.0f;
// The speed playNext gives the detective for sections other than new_task and sad, which run at
// 1.0.
constexpr float kFastSpeed = 1.6666666f;
constexpr int kTruckSound = 139;
constexpr int kTruckLeavesSound = 140;
constexpr int kTruckEngineSound = 142;
constexpr int kPushSound = 150;
constexpr int kFeverSound = 88;
constexpr int kFeverMusic = 97;
constexpr int kCandyKind = 15;
constexpr int kPushedEndDelayTag = 113;

// An animation code is an index into this table and also the sort key in sortAndPlay, so the order
// of entries is the order of play: walk comes before photo_stand and task_done, and good and sad
// come last. Moving an entry means moving its code as well.
const char* const kSections[] = {"new_task", "bonus", "walk", "photo_stand", "task_done", "stand", "good", "sad"};

// The role is stored as a number inside the user data pointer, so nothing is allocated or freed
// for it, and null user data reads as role 0. User data of these children must not be used for a
// real pointer, since scrollOneStep, removeScrolledOut and startFever choose by this value.
int roleOf(CCNode* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }
void setRole(CCNode* node, int role) { node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(role))); }

// Returns null when no sprite comes back for the frame name, and then adds nothing to the parent.
// That is why callers wrap the call in an if before they touch the result.
CCSprite* addSprite(CCNode* parent, const char* frame, int z, int tag = -1)
{
    CCSprite* sprite = CCSprite::createFromFrameName(frame);
    if (sprite)
        parent->addChild(sprite, z, tag);
    return sprite;
}

// Null counts as no bonus task. Tasks of level 2 or 3 are left out of the tasks counter, of the
// upcoming-task indicators and of the check that decides when the end marker may appear.
bool bonusTask(const Task* task) { return task && (task->level == 2 || task->level == 3); }

// One side must be exactly 1024 and neither may be 2048. A 1024 x 768 window counts, while 2048 x
// 1024 does not, although one of its sides fits.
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

// Reads a payload through a checked cast. A missing payload, or one carrying another value type,
// gives the fallback, so T must be the exact type the sender wrapped: an EventData<int> is not
// read as a Task*.
template <class T>
T payloadOf(MinigameEvent* event, T fallback)
{
    auto* data = dynamic_cast<EventData<T>*>(event->getPayload());
    return data ? data->getValue() : fallback;
}


bool thiefType(const Task* task) { return task && (task->type == 7 || task->type == 9); }

// Removes the node from the list wherever it occurs and does nothing when it is absent. The node
// itself is neither detached nor freed. It changes the list's size, so callers must not be in a
// loop over that same list.
template <class List, class Item>
void eraseFrom(List& list, Item node)
{
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

} // namespace

StreetVisualNode* StreetVisualNode::create(const char* frameName)
{
    auto* node = new StreetVisualNode();
    return finishCreate(node, node->init(frameName));
}

// Static, so one set of points is shared by all instances. setupLayout fills them, and indicators
// created before that would sit at default points.
CCPoint2D StreetVisualNode::indicatorPoints[3];

StreetVisualNode::~StreetVisualNode()
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->stopEffect(kTruckEngineSound);
        audio->stopEffect(kTruckLeavesSound);
    }
    // The detective holds this node as its listener. Cutting the link here keeps a late section
    // end from calling into a destroyed object.
    if (detective)
        detective->setListener(nullptr);
    SamAnim::purgeImageCache();
    SamAnim::purgeDefinitionCache();
}

// Events are subscribed to last, so a node whose frame is missing fails without having been
// registered on the bus.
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
    // Gives the centre of a step counted on the screen, not along the street: with 64-wide steps,
    // step 0 is at x 32 and step 3 at 32 + 192 = 224. A step number stored in a character must
    // first have the scrolled steps taken off once the street has moved.
    return CCPoint2D(stepWidth * 0.5f + stepWidth * static_cast<float>(step), stepHeight * 0.25f);
}

float StreetVisualNode::balloonY() const
{
    const float height = getContentSize().height;
    return tabletLayout() ? height : height - 30.0f;
}

// Sets the height alone; x follows the character elsewhere. For bonus tasks the height depends on
// the balloon's state, 75 when teased and 85 otherwise, so it has to be called again after a
// setState.
void StreetVisualNode::placeBalloon(StreetEnemyNode* character)
{
    StreetEnemyBalloon* balloon = character->balloon;
    if (!balloon)
        return;
    float y = balloonY();
    if (bonusTask(character->task)) {
        auto* bonus = dynamic_cast<BonusTaskBalloon*>(balloon);
        y = bonus && bonus->getState() == BonusTaskBalloon::kTeased ? 75.0f : 85.0f;
    }
    balloon->setPositionY(y);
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
    // One tile more than fits, so that the right edge stays covered: 640 / 64 gives 10, and 11
    // tiles are laid, the last one centred at 672.
    visibleStepCount = static_cast<int>(w / stepWidth) + 1;
    for (int i = 0; i < visibleStepCount; ++i)
        if (CCSprite* tile = addSprite(this, "story_step.png", 2)) {
            tile->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
            // Anchored at its bottom centre and lowered by 0.7 of its height, a tile shows its top
            // 30 percent above the street's lower edge.
            tile->setPosition(CCPoint2D(stepWidth * 0.5f + static_cast<float>(i) * stepWidth, tile->getContentSize().height * -0.7f));
            setRole(tile, kRoleStep);
        }
    const std::string path = CCFileUtils::instance()->resolvePath("Animations_Export/detective.sam");
    detective = SamAnim::SamAnimNode::create(path, kDetectiveTag, this);
    if (detective) {
        addChild(detective, 2, kDetectiveTag);
        // This is the same point as stepPosition(1). He stands one step behind frontStep, which
        // setTasks sets to 2.
        detective->setPosition(CCPoint2D(stepWidth * 1.5f, stepHeight * 0.25f));
        // Starting the section and pausing at once leaves him standing in its opening pose until
        // something else is played.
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
    CCSpriteFrame* bubble = CCSpriteFrameCache::instance()->getFrame("story_task_bubble_01b.png");
    const float bubbleHeight = bubble ? bubble->getUntrimmedSize().height : 0.0f;
    const bool tablet = tabletLayout();
    const float f = tablet ? 1.0f : 0.85f;
    // Each indicator point lies below the one before by 0.85 of the scaled bubble height and
    // slightly further right. On a non-tablet street 200 high with a bubble of 50, the heights are
    // 142, then 142 - 36.125 = 105.875, then 69.75.
    indicatorPoints[0] = CCPoint2D(w * 0.95f, h * 0.8f - (tablet ? 0.0f : 18.0f));
    indicatorPoints[1] = CCPoint2D(w * 0.96f, indicatorPoints[0].y - f * bubbleHeight * 0.85f);
    indicatorPoints[2] = CCPoint2D(w * 0.97f, indicatorPoints[1].y - f * bubbleHeight * 0.85f);
}

// Spreads the tasks whose type is not 0 evenly over the moves. With 30 moves and three such tasks
// the spacing is 10 and the steps are 2 + 10 - 1 = 11, then 21 and 31. Those beyond step 9 start
// hidden, and the pull at the end brings the first one into view when it is not in play yet.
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
        StreetEnemyNode* character = StreetEnemyNode::create(task->getStreetSlotKind(), task, this);
        if (!character)
            continue;
        character->step = step;
        character->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        character->setPosition(stepPosition(step));
        setRole(character, kRoleCharacter);
        addChild(character, 1);
        (character->streetType == 1 ? bonusCharacters : enemies).push_back(character);
        // The balloon is a child of the street, not of the character, so whatever moves, hides or
        // removes a character has to do the same to its balloon.
        StreetEnemyBalloon* balloon = character->streetType == 1 ? BonusTaskBalloon::create(task) : StreetEnemyBalloon::create(task);
        if (balloon) {
            balloon->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            balloon->setPositionX(stepPosition(step).x);
            setRole(balloon, kRoleCharacter);
            balloon->setVisible(false);
            addChild(balloon, 1, character->streetType == 1 ? kBonusBalloonTag : -1);
            character->balloon = balloon;
            placeBalloon(character);
        }
        task->shownRemaining = task->targetCount - task->currentCount;
        if (step + 2 > 11) {
            character->setVisible(false);
            task->inPlay = false;
        } else {
            character->setVisible(true);
            // Setting inPlay together with the spawn request keeps refreshVisibility from asking
            // for the same piece again, because it posts a spawn just for tasks that are not in
            // play yet.
            task->inPlay = true;
            if (task->isEnemyTask())
                MinigameEventBus::post(new MinigameEventSpawnAnEnemyPuzzle(new EventData<Task*>(task)));
        }
    }
    refreshIndicators(true);
    announceThieves();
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
    // Looks no further than the first enemy that is not a bonus-level one. If its task is in play
    // nothing happens, otherwise it is pulled in, so one call pulls at most one enemy. An enemy
    // without a task counts as not in play.
    for (StreetEnemyNode* enemy : enemies) {
        if (enemy->isBonusLevel)
            continue;
        if (enemy->task && enemy->task->inPlay)
            return;
        pullEnemy(enemy, appear);
        return;
    }
}

// Jumps scrollSteps so that the enemy stands on screen step 10 when it appears in place, or on 11
// when a walk is about to bring it in. For step 21, frontStep 2 and an old scrollSteps of 3,
// appearing gives 21 - 2 - 9 + 1 = 11, so the enemies shift left by 8 steps. walkedSteps stays as
// it was, which is why bonus characters and the end marker are measured by that counter and
// enemies by scrollSteps.
void StreetVisualNode::pullEnemy(StreetEnemyNode* enemy, bool appear, bool fromPushBack)
{
    const int old = scrollSteps;
    scrollSteps = enemy->step - frontStep - 9 + (appear ? 1 : 0);
    const int d = scrollSteps - old;
    const float shift = static_cast<float>(d) * stepWidth;
    for (StreetEnemyNode* each : enemies) {
        if (each->isBeingPushed) {
            // It keeps moving; where it goes moves instead.
            each->pushTarget.x -= shift;
            continue;
        }
        each->setPositionX(each->getPositionX() - shift);
        if (each->balloon)
            each->balloon->setPositionX(each->balloon->getPositionX() - shift);
    }
    if (appear) {
        enemy->playAnimation(StreetEnemyNode::kAppear);
        if (enemy->balloon)
            enemy->balloon->fadeIn(0.375f);
    }
    // Bonus-task enemies the pull has put behind the detective are passed.
    std::vector<StreetEnemyNode*> passed;
    for (StreetEnemyNode* each : enemies)
        if (each->isBonusLevel && each->step - scrollSteps < 4) {
            if (each->task)
                each->task->inPlay = false;
            each->setVisible(false);
            if (each->balloon)
                each->balloon->setVisible(false);
            passed.push_back(each);
        }
    // Done in a second pass, because removeEnemy erases from the list the loop above walks
    // through. The balloon is dismissed while the character still links to it.
    for (StreetEnemyNode* each : passed) {
        dismissEnemyBalloon(each, false);
        removeEnemy(each, true, true);
    }
    // The bonus characters from the pulled enemy's screen step on move one step back.
    bool shifting = false;
    // The two kinds of character use different counters, so their screen steps are compared, not
    // their step fields. With the pulled enemy on screen step 10 and walkedSteps 4, a bonus
    // character at step 14 is in its place and moves to 13, as do those after it in the list. If
    // none shares that screen step, none moves.
    for (StreetEnemyNode* character : bonusCharacters) {
        shifting = shifting || character->step - walkedSteps == enemy->step - scrollSteps;
        if (!shifting)
            continue;
        character->step -= 1;
        character->setPositionX(character->getPositionX() - stepWidth);
        if (character->balloon)
            character->balloon->setPositionX(character->balloon->getPositionX() - stepWidth);
    }
    // During a push-back the caller still has to compare which tasks were in play and settle their
    // spawns. Refreshing here would post spawn requests too early, so the caller refreshes at its
    // end.
    if (!fromPushBack) {
        refreshIndicators(true);
        refreshVisibility();
    }
}

// Brings visibility, balloon state and inPlay in line with the counters. A bonus character beyond
// walkedSteps + frontStep + bonusWindow shows a teaser; nearer ones become active and can be
// fulfilled; one on the detective's own step has been missed. With walkedSteps 4 and frontStep 2,
// a character at step 5 is missed. Enemies are simpler: they come into play once within 10 steps
// of scrollSteps.
void StreetVisualNode::refreshVisibility()
{
    const int w = walkedSteps, f = frontStep, n = bonusWindow;
    std::vector<StreetEnemyNode*> missed;
    for (StreetEnemyNode* character : bonusCharacters) {
        Task* task = character->task;
        auto* balloon = dynamic_cast<BonusTaskBalloon*>(character->balloon);
        if (endMarkerStep >= 0 && character->step == endMarkerStep) {
            character->setVisible(false);
            if (character->balloon)
                character->balloon->setVisible(false);
            continue;
        }
        if (character->step <= w + 10) {
            character->setVisible(true);
            if (task)
                task->inPlay = false;
        }
        if (character->step > w + f + n) {
            if (character->balloon)
                character->balloon->setVisible(true);
            // A teased balloon is left alone here, so teasing lasts until the character comes
            // within the active window.
            if (balloon && balloon->getState() != BonusTaskBalloon::kTeased)
                balloon->setState(BonusTaskBalloon::kTeaser);
            placeBalloon(character);
            if (task)
                task->inPlay = false;
        } else if (character->step == w + f - 1) {
            // He stands on its step: the bonus task was missed.
            if (character->balloon)
                character->balloon->setVisible(false);
            character->setVisible(false);
            if (task)
                task->inPlay = false;
            missed.push_back(character);
        } else {
            if (character->balloon)
                character->balloon->setVisible(true);
            if (balloon && balloon->getState() != BonusTaskBalloon::kActive) {
                balloon->setState(BonusTaskBalloon::kActive);
                // Remembered for the next scrollOneStep, which has the scene show its bonus text
                // where this balloon is heading.
                pendingBonusBalloon = balloon;
            }
            placeBalloon(character);
            character->setVisible(true);
            if (task)
                task->inPlay = true;
        }
    }
    // Missed characters are taken out after the loop, as erasing inside it would invalidate its
    // iterators. Their balloons go without animation.
    for (StreetEnemyNode* character : missed) {
        dismissEnemyBalloon(character, false);
        eraseFrom(bonusCharacters, character);
        MinigameEventBus::post(new MinigameEventStreetNodeEnemyLeft(new StreetEnemyLeftData(character->task, false)));
    }
    for (StreetEnemyNode* enemy : enemies) {
        if (enemy->step > scrollSteps + 10)
            continue;
        if (enemy->balloon)
            enemy->balloon->setVisible(true);
        Task* task = enemy->task;
        // The check comes before inPlay is set below, so a task asks for its piece once on
        // entering play. skipNextSpawn swallows a single request and then clears itself.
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
    refreshIndicators(true);
}

// First drops indicators whose task has come into play, then, with closeUp, slides the rest
// towards slot 0, and last fills the free slots from the waiting enemies. Without closeUp the gaps
// stay where they are and new indicators take them. indicatedTasks must change together with
// indicatorSlots, as its size is the limit of three.
void StreetVisualNode::refreshIndicators(bool closeUp)
{
    for (int slot = 2; slot >= 0; --slot) {
        StreetNextIndicator* indicator = indicatorSlots[slot];
        if (!indicator || !indicator->task || !indicator->task->inPlay)
            continue;
        eraseFrom(indicatedTasks, indicator->task);
        indicator->removeFromParent(true);
        indicatorSlots[slot] = nullptr;
    }
    // The tag lets a newer move replace one still running, so two moves do not pull the same
    // indicator to different points.
    auto moveTo = [](StreetNextIndicator* indicator, const CCPoint2D& point) {
        indicator->stopActionByTag(kScrollActionTag);
        CCAction* move = CCEaseSineIn::create(CCMoveTo::create(0.5f, point));
        move->setTag(kScrollActionTag);
        indicator->startAction(move);
    };
    if (closeUp) {
        if (!indicatorSlots[0] && indicatorSlots[1]) {
            moveTo(indicatorSlots[1], indicatorPoints[0]);
            indicatorSlots[0] = indicatorSlots[1];
            indicatorSlots[1] = nullptr;
        }
        if (StreetNextIndicator* last = indicatorSlots[2]) {
            // Finds the nearest free slot after slot 1 may have moved up. If slot 0 was freed,
            // slot 1 has just taken it, so the last indicator goes to slot 1; if both were empty,
            // it goes straight to slot 0.
            const int free = !indicatorSlots[0] ? 0 : !indicatorSlots[1] ? 1 : 2;
            if (free < 2) {
                moveTo(last, indicatorPoints[free]);
                indicatorSlots[free] = last;
                indicatorSlots[2] = nullptr;
            }
        }
    }
    for (StreetEnemyNode* enemy : enemies) {
        // An enemy with a delayed hide is still visible but on its way out, so it already counts
        // as waiting.
        const bool waiting = !enemy->isVisible() || enemy->findActionByTag(kDelayedHideTag);
        if (!waiting || !enemy->task || bonusTask(enemy->task))
            continue;
        if (indicatedTasks.size() >= 3)
            break;
        if (std::find(indicatedTasks.begin(), indicatedTasks.end(), enemy->task) == indicatedTasks.end())
            addIndicator(enemy->task);
    }
}

// Takes the first free slot and does nothing if there is none. The task is recorded after the
// indicator exists, so a failed creation is tried again on the next refresh.
void StreetVisualNode::addIndicator(Task* task)
{
    int slot = 0;
    while (slot < 3 && indicatorSlots[slot])
        ++slot;
    if (slot == 3)
        return;
    StreetNextIndicator* indicator = StreetNextIndicator::create(task);
    if (!indicator)
        return;
    indicator->setVisible(futureTasksVisible);
    indicator->setPosition(indicatorPoints[slot]);
    // Slot 0 gets depth 9, slot 1 gets 8 and slot 2 gets 7, so a nearer task is drawn over a later
    // one. The tag keeps the indicator from being scrolled along with the street.
    addChild(indicator, 7 + (slot == 0 ? 2 : slot == 1 ? 1 : 0), kCounterTag);
    indicatorSlots[slot] = indicator;
    indicatedTasks.push_back(task);
    indicator->setScale(0.0f);
    indicator->startAction(CCEaseSineIn::create(CCScaleTo::create(0.5f, tabletLayout() ? 1.0f : 0.85f)));
}

void StreetVisualNode::applyFutureTasksVisible(bool visible)
{
    futureTasksVisible = visible;
    for (StreetNextIndicator* indicator : indicatorSlots)
        if (indicator)
            indicator->setVisible(visible);
}

void StreetVisualNode::announceThieves()
{
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->task && enemy->task->inPlay && thiefType(enemy->task) && !enemy->thiefAnnounced) {
            // The flag belongs to the character, so a thief is announced once however often
            // boardUpdate runs. isThiefActive needs the flag as well as a task in play.
            enemy->thiefAnnounced = true;
            MinigameEventBus::post(new MinigameEventActivateThief());
        }
}

bool StreetVisualNode::isThiefActive() const
{
    return std::any_of(enemies.begin(), enemies.end(), [](const StreetEnemyNode* e) {
        return e->task && e->task->inPlay && thiefType(e->task) && e->thiefAnnounced;
    });
}

void StreetVisualNode::removeFinishedCharacters()
{
    // Both loops run over copies, because a character that leaves is erased from the real list
    // meanwhile. Bonus characters also post that they left; for enemies this method posts nothing.
    for (StreetEnemyNode* character : std::vector<StreetEnemyNode*>(bonusCharacters)) {
        if (!character->leaveIfDone())
            continue;
        eraseFrom(bonusCharacters, character);
        MinigameEventBus::post(new MinigameEventStreetNodeEnemyLeft(new StreetEnemyLeftData(character->task, false)));
    }
    for (StreetEnemyNode* enemy : std::vector<StreetEnemyNode*>(enemies))
        if (enemy->leaveIfDone())
            eraseFrom(enemies, enemy);
}

// Unlinks the balloon from its character before anything else, so that later loops over characters
// no longer reach it, then removes it at once or after an animation. Null characters and
// characters without a balloon are accepted. Once unlinked, the balloon is no longer protected
// from removeScrolledOut.
void StreetVisualNode::dismissEnemyBalloon(StreetEnemyNode* character, bool animated)
{
    StreetEnemyBalloon* balloon = character ? character->balloon : nullptr;
    if (character)
        character->balloon = nullptr;
    if (!balloon)
        return;
    // scrollOneStep compares and reads this pointer, so it must not outlive the balloon.
    if (pendingBonusBalloon == balloon)
        pendingBonusBalloon = nullptr;
    if (!animated) {
        balloon->removeFromParent(true);
        return;
    }
    Task* task = character->task;
    CCFiniteTimeAction* leave = nullptr;
    CCCallFuncNCallback after = static_cast<CCCallFuncNCallback>(&StreetVisualNode::onBalloonFlown);
    // The way out depends on the task: type 0 fades, bonus tasks rise by the balloon's own height,
    // and the others fly to x 0, where the tasks counter hangs.
    if (task && task->type == 0) {
        leave = CCEaseSineIn::create(CCFadeOut::create(0.5f));
    } else if (bonusTask(task)) {
        leave = CCEaseSineIn::create(CCMoveBy::create(0.4f, CCPoint2D(0.0f, balloon->getContentSize().height)));
        after = static_cast<CCCallFuncNCallback>(&StreetVisualNode::onBalloonRisen);
    } else {
        leave = CCEaseSineIn::create(CCMoveTo::create(0.5f, CCPoint2D(0.0f, balloon->getPositionY())));
    }
    // A scroll move still running would fight with the leaving move. In the sequence the counter
    // callback comes before the removal, since it is handed the balloon.
    balloon->stopActionByTag(kScrollActionTag);
    balloon->startAction(CCSequence::create(leave, CCCallFuncN::create(this, after), CCRemoveSelf::create(true), nullptr));
}

void StreetVisualNode::onBalloonFlown(CCNode*)
{
    updateTasksCounter(true);
    if (tasksCounter)
        tasksCounter->startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.2f)),
                                                             CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f))));
}

void StreetVisualNode::onBalloonRisen(CCNode*) { updateTasksCounter(true); }

// Takes the character off the list but leaves its node in the scene. A null character erases
// nothing, yet still posts the event with a null task if post is set.
void StreetVisualNode::removeEnemy(StreetEnemyNode* character, bool post, bool flag)
{
    Task* task = character ? character->task : nullptr;
    eraseFrom(enemies, character);
    if (post)
        MinigameEventBus::post(new MinigameEventStreetNodeEnemyLeft(new StreetEnemyLeftData(task, flag)));
}

// Characters the player can still act on. An enemy waiting for its delayed hide is visible but
// left out; a bonus character must also have its task in play, because its teaser form is visible
// too.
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

// Distance in steps from the detective's front step to the first enemy, capped by limit, which is
// also the answer when there are no enemies. With frontStep 2, scrollSteps 11 and an enemy at step
// 21 it is 8; a limit of 5 gives 5.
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
    // Balloons are gathered first and called afterwards, so a call that changes the character
    // lists cannot disturb the loops over them.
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

// Returns false whether or not the event was handled here. A preview shown on the balloons or the
// truck ends in one of two ways: kEventCollectCancelled reverts it, while kEventCheckTheStoryBar
// commits the counts and the truck's load.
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
        if (truck)
            truck->revertPreview();
        break;
    case kEventCheckTheStoryBar:
        forEachPresentBalloon([](StreetEnemyBalloon* b) {
            if (b->needsCommit())
                b->commitCount(false);
        });
        if (truckShown && truck)
            commitTruck();
        break;
    case kEventBonusTaskBecameVisible:
        pendingBonusBalloon = payloadOf<BonusTaskBalloon*>(event, nullptr);
        break;
    default:
        break;
    }
    return false;
}

// The order matters. Finished characters leave first so that the next enemy is at the front, the
// pull then places it, and advance moves the counters that refreshVisibility reads. With no steps
// the pulled enemy appears in place; otherwise it is put one step further out and the walk carries
// it in.
void StreetVisualNode::boardUpdate(int steps)
{
    removeFinishedCharacters();
    pullFirstHiddenEnemy(steps == 0);
    advance(steps);
    refreshVisibility();
    sortAndPlay();
    refreshIndicators(true);
    announceThieves();
}

// Moves the counters and queues a walk, unless the first enemy is not a bonus-level one and stands
// exactly on the detective's front step. With frontStep 2 and scrollSteps 11 that is an enemy at
// step 13: neither counter changes and no walk is queued, so the street cannot run past an open
// task.
void StreetVisualNode::advance(int steps)
{
    if (enemies.empty()) {
        scrollSteps += steps;
        walkedSteps += steps;
        updateEvidenceCounters();
        if (steps >= 1)
            animationQueue.push_back(kWalk);
        return;
    }
    {
        StreetEnemyNode* first = enemies.front();
        if (!first->isBonusLevel && first->step == scrollSteps + frontStep) {
            // An open task's character stands in his way: no walk.
            first->playAnimation(StreetEnemyNode::kStop);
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

// Queues the photo pose for bonus tasks and tells the matching enemy that its task is done. The
// flag passed on says whether that enemy stands on or before the detective's front step.
// placeEndMarker is called for any finished task and decides by itself whether the marker is due.
void StreetVisualNode::onTaskCompleted(Task* task)
{
    if (!task)
        return;
    if (bonusTask(task))
        animationQueue.push_back(kPhotoStand);
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->streetType == 0 && enemy->task == task) {
            enemy->onEnemyTaskDone(enemy->step <= scrollSteps + frontStep);
            break;
        }
    placeEndMarker(task);
}

void StreetVisualNode::onEnemyPieceCollected(int kind)
{
    const int type = puzzleKindToTaskType(kind);
    if (kind == 12 || kind == 19)
        MinigameEventBus::post(new MinigameEventDeactivateThief());
    // The first enemy in street order with an unfinished task of this type gets the credit. Later
    // ones of the same type wait for a piece of their own.
    auto found = std::find_if(enemies.begin(), enemies.end(),
                              [type](StreetEnemyNode* e) { return e->task && e->task->type == type && !e->task->done; });
    if (found == enemies.end())
        return;
    StreetEnemyNode* enemy = *found;
    Task* task = enemy->task;
    // One collected piece finishes the task whatever its target, so the whole target is added as
    // progress before the task is marked done.
    task->addProgress(task->targetCount);
    task->setDone(true);
    enemy->onEnemyTaskDone(enemy->step <= scrollSteps + frontStep);
    MinigameEventBus::post(
        new MinigameEventTaskCompleted(new SpecialEventData<Task*>(task, task->id, completedCaseTaskCount)));
    placeEndMarker(nullptr);
}

// ---- the end marker ----

bool StreetVisualNode::hasEndMarker() const { return findChildByTag(kEndMarkerTag) != nullptr; }

// Given a task, it places the marker once no other counted task is open; the given task is left
// out of that check, so its own done flag does not matter. Given null, it skips the check and
// shows no evidence cloud.
void StreetVisualNode::placeEndMarker(Task* task)
{
    if (task && std::any_of(tasks.begin(), tasks.end(), [task](const Task* t) {
            return t != task && !t->done && t->type != 0 && !bonusTask(t);
        }))
        return;
    Case* current = currentCase();
    const char* image = current && current->id == 2 ? "story_cat.png" : "story_taxi.png";
    if (CCNode* old = findChildByTag(kEndMarkerTag)) {
        // The old marker gives up its tag before fading, so hasEndMarker and getEndMarkerRect find
        // the new marker while both are on screen.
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
    // The marker is placed by its screen step and then remembered as a street step. With 12 moves
    // left it stands on screen step 14; with walkedSteps 5, endMarkerStep becomes 19, which
    // refreshVisibility can compare with a character's step.
    endMarkerStep += walkedSteps;
    setRole(marker, kRoleCharacter);
    addChild(marker, 1, kEndMarkerTag);
    marker->setOpacity(0);
    marker->startAction(CCFadeIn::create(0.6f));
    auto* scene = dynamic_cast<PrototypeBoardScene*>(getParent());
    if (task && !(current && current->id == 2) && !(current && current->caseTypeId == 2) && (!scene || scene->getMoves() > 0))
        showEvidenceCloud();
    for (StreetEnemyNode* character : bonusCharacters)
        if (character->isVisible() && character->getPositionX() == marker->getPositionX()) {
            character->setVisible(false);
            if (character->balloon)
                character->balloon->setVisible(false);
        }
}

// ---- the detective's animations ----

void StreetVisualNode::queueEndAnimation(bool success)
{
    animationQueue.push_back(success ? kGood : kSad);
    // Resting, nothing else would play it.
    if (playingSection.empty())
        sortAndPlay();
}

// Sorts the queue by code and drops stand when anything else is waiting: stand, walk, task_done
// becomes walk, task_done. A lone stand is kept, and of several stands one remains. After the
// closing section has ended nothing more is played.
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

// Plays the code at the front of the queue and leaves it there; onSectionFinished takes it off.
// With an empty queue the detective returns to the held start of task_done, and playingSection is
// cleared, which is how sortAndPlay knows he is resting.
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
    // A walk followed by a photo or a finished task is played as one combined section. For walk,
    // task_done, good the walk is popped, task_done_walk plays, and at its end task_done is popped
    // and good follows. The local code stays kWalk, so the street still scrolls below.
    if (code == kWalk && animationQueue.size() >= 2 && animationQueue[1] == kPhotoStand) {
        section = "photo";
        animationQueue.pop_front();
    } else if (code == kWalk && animationQueue.size() >= 2 && animationQueue[1] == kTaskDone) {
        section = "task_done_walk";
        animationQueue.pop_front();
    }
    if (code == kWalk)
        scrollOneStep();
    if (!animationQueue.empty() && (animationQueue.front() == kGood || animationQueue.front() == kSad))
        hideEvidenceCloud();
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

// Ignores the section name and goes by the front of the queue. An empty queue means the section
// was started outside it, for example by playDetectiveCue, and he goes back to rest.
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
    // After a walk or a later code, what is still queued is dropped up to a closing good or sad,
    // so leftover poses do not delay the end.
    if (finished >= kWalk)
        while (!animationQueue.empty() && animationQueue.front() != kGood && animationQueue.front() != kSad)
            animationQueue.pop_front();
    // The closing action is enqueued once: endQueued makes later section ends return early and
    // stops sortAndPlay. playingSection is set again so that he does not count as resting.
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
    // Moves the children left by one step, except those whose tags lie between kDetectiveTag and
    // kCounterTag and those with the fever role. The loop reads childCount() on each turn, so
    // tiles added inside it can be reached too.
    const float w = getContentSize().width;
    for (uint32_t i = 0; i < childCount(); ++i) {
        auto* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
        const int tag = child->getTag();
        if (tag >= kDetectiveTag && tag <= kCounterTag)
            continue;
        const int role = roleOf(child);
        float d = -stepWidth;
        const float x = child->getPositionX();
        // Before the fever the background moves half as far as the street, which makes it look
        // further away.
        if (role == kRoleBackground && !feverStarted) {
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
        if (pendingBonusBalloon && child == pendingBonusBalloon) {
            // The scene flies its bonus sign to where the balloon is going: one step on, half its height down.
            if (auto* scene = dynamic_cast<PrototypeBoardScene*>(getParent())) {
                const CCPoint2D at = child->getPosition();
                const CCPoint2D world =
                    localToWorld(CCPoint2D(at.x + d, at.y - child->getContentSize().height / 2.0f));
                scene->showBonusText(scene->worldToLocal(world));
            }
            pendingBonusBalloon = nullptr;
        }
        CCAction* move = CCMoveBy::create(kScrollSeconds, CCPoint2D(d, 0.0f));
        move->setTag(kScrollActionTag);
        child->startAction(move);
    }
    // The timer lasts as long as the moves, so removal is judged by where the children end up.
    scheduleCallbackOnce(static_cast<CCTimerCallback>(&StreetVisualNode::afterScrollTimer), kScrollSeconds);
}

void StreetVisualNode::afterScrollTimer(float)
{
    removeScrolledOut();
    MinigameEventBus::post(new EventStreetAnimationDone());
}

// Tells a balloon still owned by a character from one that dismissEnemyBalloon has unlinked and
// that removeScrolledOut may therefore take away.
bool StreetVisualNode::isListedBalloon(CCNode* node) const
{
    const auto owns = [node](const StreetEnemyNode* c) { return c->balloon == node; };
    return std::any_of(enemies.begin(), enemies.end(), owns) || std::any_of(bonusCharacters.begin(), bonusCharacters.end(), owns);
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
        // The lists' characters and their balloons leave through their own way.
        auto* character = dynamic_cast<StreetEnemyNode*>(child);
        if (character && (std::count(enemies.begin(), enemies.end(), character) ||
                          std::count(bonusCharacters.begin(), bonusCharacters.end(), character)))
            continue;
        if (dynamic_cast<StreetEnemyBalloon*>(child) && isListedBalloon(child))
            continue;
        // Nodes with the character role, such as the end marker, may stand far to the right
        // waiting to be reached, so they go just when they have left on the left side. Others are
        // removed on either side.
        if (role == kRoleCharacter ? right <= 0.0f : (right <= 0.0f || x - width * ax > w))
            gone.push_back(child);
    }
    // Removing after the scan keeps the child indexes valid while they are being read.
    for (CCNode* child : gone) {
        if (child == pendingBonusBalloon)
            pendingBonusBalloon = nullptr;
        child->removeFromParent(true);
    }
}

// ---- clipping ----

void StreetVisualNode::visit()
{
    // Draws the street clipped to its own rectangle, because tiles, balloons and waiting
    // characters lie beyond its edges. Without a view, or when hidden, it skips the clipping.
    CCEGLViewProtocol* view = CCDirector::hasInstance() ? CCDirector::instance()->getGLView() : nullptr;
    if (!view || !isVisible()) {
        CCSprite::visit();
        return;
    }
    const float s = getScale();
    const CCSize2D size = getContentSize();
    CCNode* parent = getParent();
    const CCPoint2D at = parent ? parent->localToWorld(getPosition()) : getPosition();
    // The rectangle assumes the street hangs from its top centre. At scale 1, a 640 x 200 street
    // at (320, 480) gives left 0 and bottom 280. Another anchor would need another formula here.
    const CCRect2D own(s * at.x - s * size.width * 0.5f, s * at.y - s * size.height, s * size.width, s * size.height);
    const bool nested = view->scissorEnabled();
    const CCRect2D outer = nested ? view->scissorRect() : CCRect2D();
    if (nested) {
        // Inside another clipped node the two rectangles are intersected. Where they do not
        // overlap, the size is held at 0, since OpenGL rejects a negative scissor width or height.
        const float left = std::max(own.getMinX(), outer.getMinX()), bottom = std::max(own.getMinY(), outer.getMinY());
        const float right = std::min(own.getMaxX(), outer.getMaxX()), top = std::min(own.getMaxY(), outer.getMaxY());
        view->applyScissor(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->applyScissor(own.origin.x, own.origin.y, own.size.width, own.size.height);
    }
    CCSprite::visit();
    // A nested street puts the outer rectangle back instead of switching the test off, so the
    // parent's remaining children stay clipped.
    if (nested)
        view->applyScissor(outer.origin.x, outer.origin.y, outer.size.width, outer.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

// ---- push-back ----

void StreetVisualNode::pushBackFirstTask()
{
    // Sends the first enemy behind the last, as far from it as the last two are apart. Steps 13,
    // 21 and 29 give a gap of 8, so the first goes to 37. The gap is read before its step changes,
    // because with two enemies the first is also the second to last.
    if (enemies.size() < 2)
        return;
    StreetEnemyNode* last = enemies.back();
    StreetEnemyNode* prev = enemies[enemies.size() - 2];
    const int gap = last->step - prev->step;
    StreetEnemyNode* e = enemies.front();
    e->step = last->step + gap;
    // While this is set, a pull moves pushTarget instead of the enemy, so the pushed one starts
    // from where it is seen and still arrives at the right place.
    e->isBeingPushed = true;
    e->pushTarget = CCPoint2D(last->getPositionX() + static_cast<float>(gap) * stepWidth, e->getPositionY());
    // Beyond the view the enemy travels visibly and is hidden after its travel time, at 1000 units
    // a second. The tag on the hide action makes the other methods treat it as already gone.
    const bool outOfView = e->step >= scrollSteps + 12;
    if (outOfView) {
        if (e->task)
            e->task->inPlay = false;
        const float t = std::fabs(e->pushTarget.x - e->getPositionX()) / 1000.0f;
        CCAction* hide = CCSequence::createFromPair(CCDelayTime::create(t), CCToggleVisibility::create());
        hide->setTag(kDelayedHideTag);
        e->startAction(hide);
        if (e->balloon)
            e->balloon->startAction(CCSequence::createFromPair(CCDelayTime::create(t), CCToggleVisibility::create()));
    }
    std::vector<bool> wasInPlay;
    // Swapping neighbours carries the pushed enemy to the end and keeps the others in order. What
    // was in play must be noted before the pull below changes it.
    for (size_t i = 1; i < enemies.size(); ++i) {
        wasInPlay.push_back(enemies[i]->task && enemies[i]->task->inPlay);
        std::swap(enemies[i - 1], enemies[i]);
    }
    // enemies[0 .. n-2] are the others in order; wasInPlay matches them.
    refreshIndicators(false);
    const auto nonBonusInPlay = [this]() {
        return std::any_of(enemies.begin(), enemies.end(),
                           [](StreetEnemyNode* x) { return !x->isBonusLevel && x->task && x->task->inPlay; });
    };
    // If the push leaves no ordinary enemy in play, the next one is pulled in at once, so the
    // street does not stay without an open task. When the pushed enemy remains in view its task is
    // still in play, and no pull is made.
    if (!nonBonusInPlay())
        for (StreetEnemyNode* other : enemies)
            if (!other->isBonusLevel && other->task && !other->task->inPlay) {
                pullEnemy(other, true, true);
                other->task->inPlay = true;
                break;
            }
    AudioManager::getInstance()->playEffect(kPushSound);
    Task* pushed = e->task;
    if (outOfView && pushed) {
        std::vector<Task*> newlyInPlay;
        for (size_t i = 0; i + 1 < enemies.size(); ++i)
            if (!wasInPlay[i] && enemies[i]->task && enemies[i]->task->inPlay)
                newlyInPlay.push_back(enemies[i]->task);
        std::vector<Task*> forced;
        if (pushed->isEnemyTask()) {
            bool sameType = false;
            for (Task* task : newlyInPlay) {
                if (!task->isEnemyTask())
                    continue;
                task->skipNextSpawn = true;
                if (!sameType && task->type == pushed->type) {
                    // The pushed enemy's piece stays on the board for it.
                    sameType = true;
                    continue;
                }
                forced.push_back(task);
            }
            if (sameType) {
                for (size_t i = 1; i < forced.size(); ++i)
                    MinigameEventBus::post(new MinigameEventForceSpawnAnEnemyPuzzle(new EventData<Task*>(forced[i])));
            } else {
                MinigameEventBus::post(new MinigameEventStreetNodeEnemyLeft(new StreetEnemyLeftData(pushed, true)));
            }
        } else {
            // The pull has already marked these tasks as in play, so refreshVisibility will not
            // ask for their pieces. The requests are therefore posted here.
            for (Task* task : newlyInPlay)
                if (task->isEnemyTask()) {
                    task->active = true;
                    forced.push_back(task);
                    MinigameEventBus::post(new MinigameEventActivateThief());
                }
            for (Task* task : forced)
                MinigameEventBus::post(new MinigameEventForceSpawnAnEnemyPuzzle(new EventData<Task*>(task)));
        }
    }
    refreshVisibility();
    refreshIndicators(false);
    // Clears the marks left unused, so that they cannot swallow a spawn request in some later
    // update.
    for (StreetEnemyNode* each : enemies)
        if (each->task)
            each->task->skipNextSpawn = false;
    e->isBeingPushed = false;
    // Worked out again because a pull may have moved the target since the hide was timed. The
    // balloon gets the same duration and so stays above its enemy.
    const float seconds = std::fabs(e->pushTarget.x - e->getPositionX()) / 1000.0f;
    CCAction* push = CCSequence::create(CCEaseSineIn::create(CCMoveTo::create(seconds, e->pushTarget)),
                                        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&StreetVisualNode::onPushArrived)),
                                        nullptr);
    push->setTag(kPushActionTag);
    e->startAction(push);
    if (e->balloon)
        e->balloon->startAction(CCMoveTo::create(seconds, CCPoint2D(e->pushTarget.x, e->balloon->getPositionY())));
    e->playAnimation(StreetEnemyNode::kPushed);
    AudioManager::getInstance()->playEffect(kPushSound);
}

void StreetVisualNode::onPushArrived(CCNode* node)
{
    auto* enemy = dynamic_cast<StreetEnemyNode*>(node);
    if (!enemy)
        return;
    // Arrival changes the pose, and a short tagged delay then leads to tellEnemyPushed, which
    // writes a trace line.
    enemy->playAnimation(StreetEnemyNode::kPushedEnd);
    CCAction* tell = CCSequence::createFromPair(
        CCDelayTime::create(0.1f), CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&StreetVisualNode::tellEnemyPushed)));
    tell->setTag(kPushedEndDelayTag);
    enemy->startAction(tell);
}

void StreetVisualNode::tellEnemyPushed(CCNode*) { writeGameTrace("street enemy pushed back"); }

// ---- cues and rectangles ----

void StreetVisualNode::playDetectiveCue(bool bonus)
{
    // Plays directly, past the queue and without setting playingSection, so a board update may
    // replace the cue at any moment.
    if (detective)
        detective->playSection(kSections[bonus ? kBonus : kNewTask], false);
}

CCRect2D StreetVisualNode::getTasksCounterRect() { return tasksCounter ? tasksCounter->getBoundingBox() : CCRect2D(); }

CCRect2D StreetVisualNode::getEnemyBalloonRect(int taskType)
{
    // The first enemy with this task type decides: if it has lost its balloon, the empty rectangle
    // is returned without looking at later ones. The rectangle starts at the balloon's position
    // point in world coordinates.
    for (StreetEnemyNode* enemy : enemies)
        if (enemy->task && enemy->task->type == taskType) {
            if (!enemy->balloon)
                return CCRect2D();
            const CCPoint2D world = localToWorld(enemy->balloon->getPosition());
            const CCSize2D size = enemy->balloon->getContentSize();
            return CCRect2D(world.x, world.y, size.width, size.height);
        }
    return CCRect2D();
}

CCRect2D StreetVisualNode::getEndMarkerRect()
{
    CCNode* marker = findChildByTag(kEndMarkerTag);
    CCSpriteFrame* taxi = CCSpriteFrameCache::instance()->getFrame("story_taxi.png");
    if (!marker)
        return CCRect2D();
    const CCPoint2D world = localToWorld(marker->getPosition());
    const CCSize2D size = taxi ? taxi->getUntrimmedSize() : CCSize2D();
    return CCRect2D(world.x, world.y, size.width, size.height);
}

CCRect2D StreetVisualNode::getDetectiveArea()
{
    // Measured from the street's left edge and top, whatever its anchor (it hangs from its top centre).
    const CCRect2D box = getBoundingBox();
    // A strip one tenth of the street wide, starting at four tenths: for a street 640 wide with
    // its left edge at 0 it runs from 256 to 320.
    return CCRect2D(box.origin.x + 0.4f * box.size.width, box.origin.y, box.size.width * 0.1f, box.size.height);
}

// ---- the thought cloud of hard-evidence targets ----

void StreetVisualNode::showEvidenceCloud()
{
    // Builds the cloud at most once, as evidenceCloud stays set even after hiding. It needs a
    // detective, a current ordinary case and case 5 solved. Puffs and cloud are children of the
    // detective, so they follow him and do not need scrolling.
    Case* current = currentCase();
    Case* fifth = Case::getCase(5);
    if (evidenceCloud || !detective || !current || !fifth || !fifth->solved || !current->isOrdinaryCase())
        return;
    const CCSize2D d = detective->getContentSize();
    const CCPoint2D puffPoints[3] = {CCPoint2D(d.width / 2 + 3, d.height / 2 + 56), CCPoint2D(d.width / 2 + 9, d.height / 2 + 66),
                                     CCPoint2D(d.width / 2 + 22, d.height / 2 + 69)};
    const char* puffNames[3] = {"difficulty_cloud_01.png", "difficulty_cloud_02.png", "difficulty_cloud_03.png"};
    for (int i = 0; i < 3; ++i) {
        cloudPuffs[i] = CCSprite::createFromFrameName(puffNames[i]);
        // An empty node stands in for a missing image, so the puff can be placed, animated and
        // later hidden like the others.
        if (!cloudPuffs[i])
            cloudPuffs[i] = CCNode::create();
        cloudPuffs[i]->setPosition(puffPoints[i]);
        cloudPuffs[i]->setScale(0.1f);
        // The toggle in the sequence turns visibility around, so a puff must start hidden to
        // appear. The puffs start at 0, 0.06 and 0.12 seconds and the cloud at 0.18, so the row
        // grows outward from him.
        cloudPuffs[i]->setVisible(false);
        detective->addChild(cloudPuffs[i], 1);
        cloudPuffs[i]->startAction(CCSequence::create(CCDelayTime::create(0.06f * static_cast<float>(i)), CCToggleVisibility::create(),
                                                      CCEaseSineOut::create(CCScaleTo::create(0.13f, 1.0f)), nullptr));
    }
    evidenceCloud = CCNode::create();
    CCSize2D boardSize;
    if (CCSprite* back = CCSprite::createFromFrameName("difficulty_cloud_04.png")) {
        back->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        evidenceCloud->addChild(back, -5);
        boardSize = back->getContentSize();
    }
    evidenceCloud->setContentSize(boardSize);
    evidenceCloud->setAnchorPoint(CCPoint2D(0.12f, tabletLayout() ? 0.52f : 0.8f));
    evidenceCloud->setPosition(CCPoint2D(d.width / 2 + 39, d.height / 2 + 72));
    evidenceCloud->setScale(0.1f);
    evidenceCloud->setVisible(false);
    detective->addChild(evidenceCloud, 2);
    evidenceCloud->startAction(CCSequence::create(CCDelayTime::create(0.18f), CCToggleVisibility::create(),
                                                  CCEaseSineOut::create(CCScaleTo::create(0.3f, 1.0f)), nullptr));
    // Kinds 13, 7 and 8 in that order, with their targets.
    const int kinds[3] = {13, 7, 8};
    const int targets[3] = {current->bonusTargetA, current->bonusTargetC, current->bonusTargetB};
    std::vector<HardEvidenceCounter*> counters;
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        if (targets[i] <= 0)
            continue;
        HardEvidenceCounter* counter = HardEvidenceCounter::create(kinds[i], targets[i]);
        if (!counter)
            continue;
        counter->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        evidenceCloud->addChild(counter, 0, kEvidenceCounterTag + i);
        counters.push_back(counter);
        // What is still needed, not what has been gathered: a target of 5 with 2 held shows 3, and
        // a surplus shows 0.
        values.push_back(std::max(0, targets[i] - current->getResource(kinds[i])));
    }
    float row = 0.0f;
    for (HardEvidenceCounter* counter : counters)
        row += counter->getContentSize().width;
    // The counters are centred as a row with a gap of 1 between them. Three of width 30 make 92;
    // on a cloud 120 wide they start at 14, with centres at 29, 60 and 91.
    row += counters.empty() ? 0.0f : static_cast<float>(counters.size() - 1);
    float x = (boardSize.width - row) / 2.0f;
    for (size_t i = 0; i < counters.size(); ++i) {
        const float width = counters[i]->getContentSize().width;
        counters[i]->setPosition(CCPoint2D(x + width / 2.0f, boardSize.height / 2.0f));
        x += width + 1.0f;
        // The street's own rising pitch: each next counter half a tone-step higher.
        counters[i]->setCount(values[i], true, 0.88f + 0.2f * static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i));
    }
}

void StreetVisualNode::updateEvidenceCounters()
{
    Case* current = currentCase();
    if (!evidenceCloud || !current)
        return;
    // The order must match the one in showEvidenceCloud, because a counter is found by its index
    // in the tag. An index whose target was 0 or less has no counter there and is passed over.
    const int kinds[3] = {13, 7, 8};
    const int targets[3] = {current->bonusTargetA, current->bonusTargetC, current->bonusTargetB};
    for (int i = 0; i < 3; ++i)
        if (auto* counter = dynamic_cast<HardEvidenceCounter*>(evidenceCloud->findChildByTag(kEvidenceCounterTag + i)))
            counter->setCount(std::max(0, targets[i] - current->getResource(kinds[i])), true, 0.0f, 1.0f);
}

void StreetVisualNode::hideEvidenceCloud()
{
    if (!evidenceCloud || !evidenceCloud->isVisible())
        return;
    evidenceCloud->startAction(CCSequence::createFromPair(CCEaseSineOut::create(CCScaleTo::create(0.3f, 0.1f)), CCToggleVisibility::create()));
    // The cloud shrinks first, then the puffs from the outermost to the innermost, the reverse of
    // how they appeared.
    const float delays[3] = {0.38f, 0.31f, 0.24f};
    for (int i = 0; i < 3; ++i)
        if (cloudPuffs[i])
            cloudPuffs[i]->startAction(CCSequence::create(CCDelayTime::create(delays[i]), CCScaleTo::create(0.13f, 0.1f),
                                                          CCToggleVisibility::create(), nullptr));
}

// ---- bonus tasks ----

bool StreetVisualNode::hasTeasableBonus() const
{
    // Uses the same conditions as teaseBonusTasks: a bonus task whose balloon is in the teaser
    // state and whose character is within 10 steps. Change both together, or this may promise a
    // tease that then does nothing.
    return std::any_of(bonusCharacters.begin(), bonusCharacters.end(), [this](StreetEnemyNode* c) {
        auto* balloon = dynamic_cast<BonusTaskBalloon*>(c->balloon);
        return bonusTask(c->task) && balloon && balloon->getState() == BonusTaskBalloon::kTeaser && c->step <= walkedSteps + 10;
    });
}

void StreetVisualNode::teaseBonusTasks()
{
    for (StreetEnemyNode* character : bonusCharacters) {
        auto* balloon = dynamic_cast<BonusTaskBalloon*>(character->balloon);
        if (!bonusTask(character->task) || !balloon || balloon->getState() != BonusTaskBalloon::kTeaser ||
            character->step > walkedSteps + 10)
            continue;
        balloon->setState(BonusTaskBalloon::kTeased);
        placeBalloon(character);
    }
}

// ---- the candy truck ----

void StreetVisualNode::showTruck()
{
    // Brings the truck in at most once. A refused capacity or a failed creation leaves truckShown
    // false, so a later call may try again.
    if (truckShown)
        return;
    Case* current = currentCase();
    const int capacity = current ? current->streetVehicleId : -1;
    if (capacity <= 0) {
        // Its bars would hold nothing and never end.
        gameLog("street: case %d has candy-truck value %d; no truck", current ? current->id : -1, capacity);
        return;
    }
    truck = StreetTruck::create(capacity);
    if (!truck)
        return;
    truckShown = true;
    truck->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    const float width = truck->getContentSize().width;
    // Parked just outside the left edge, it drives its own width plus 2.5 steps and stops with its
    // left side at 2.5 steps, which is x 160 for 64-wide steps.
    truck->setPosition(CCPoint2D(-width, 0.0f));
    setRole(truck, kRoleCharacter);
    truck->startAction(CCSequence::createFromPair(
        CCMoveBy::create(0.5f, CCPoint2D(width + stepWidth * 2.5f, 0.0f)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&StreetVisualNode::startTruckEngine))));
    addChild(truck, 1, kWallTag);
    hideEvidenceCloud();
    AudioManager::getInstance()->playEffect(kTruckSound);
}

void StreetVisualNode::startTruckEngine()
{
    // The truck may be told to leave before its drive in has ended. driveTruckAway has then
    // already stopped the engine sound, and starting it here would leave it running.
    if (!truckLeaving)
        AudioManager::getInstance()->playEffect(kTruckEngineSound, true);
}

void StreetVisualNode::previewTruckLoad(int amount)
{
    if (truck)
        truck->previewLoad(amount);
}

// Needs a truck; the caller checks for one. The deliveries are sent as a single event carrying
// their number, and a load that fills no bar sends nothing.
void StreetVisualNode::commitTruck()
{
    const int deliveries = truck->commitLoad();
    if (deliveries <= 0)
        return;
    MinigameEventBus::post(new MinigameEventAddPuzzleToPuzzleFactory(new PuzzleGatheredData(kCandyKind, deliveries)));
    if (auto* scene = dynamic_cast<MinigameScene*>(getParent()))
        scene->addBonusCandySource("candy truck");
}

void StreetVisualNode::driveTruckAway()
{
    // Works once, and only for a truck that was shown. The truck stays a child and the pointer
    // stays set, so getTruckRect goes on following it as it drives out.
    if (!truckShown || truckLeaving || !truck)
        return;
    truckLeaving = true;
    truck->startAction(CCEaseSineIn::create(CCMoveBy::create(1.5f, CCPoint2D(stepWidth * 8.0f, 0.0f))));
    AudioManager* audio = AudioManager::getInstance();
    audio->stopEffect(kTruckSound);
    audio->stopEffect(kTruckEngineSound);
    audio->playEffect(kTruckLeavesSound);
}

CCRect2D StreetVisualNode::getTruckRect() { return truck ? truck->getBoundingBox() : CCRect2D(); }

// ---- the fever ----

void StreetVisualNode::startFever()
{
    // Runs once per street. The flag is set before the rest because scrollOneStep reads it to stop
    // adding background tiles, which sink out of view below.
    if (feverStarted)
        return;
    feverStarted = true;
    Case* current = currentCase();
    for (StreetEnemyNode* character : bonusCharacters) {
        if (!character->balloon || !character->task || !current)
            continue;
        PuzzleDefinition* definition = current->getPuzzleDefinitionAt(character->task->targetId);
        if (definition && definition->level == 2)
            character->balloon->switchToFeverIcon();
    }
    const float a = stepWidth, b = stepWidth / 2.0f;
    // Gives the place in a ripple running outward from the steps around the middle. With 64-wide
    // steps, x 352 to 416 gives 0 and starts at once; x 500 falls between 224 and 544, gives 3 and
    // waits 0.09 seconds. Outside 96 to 672 there is no delay.
    const auto ring = [a, b](float x) {
        const auto inside = [x, b, a](float from, float to) { return x >= b + from * a && x <= b + to * a; };
        if (inside(5, 6))
            return 0;
        if (inside(4, 7))
            return 1;
        if (inside(3, 8))
            return 3;
        if (inside(2, 9))
            return 4;
        if (x >= a + b && x <= b + 10 * a)
            return 5;
        return 0;
    };
    const CCSize2D size = getContentSize();
    for (uint32_t i = 0; i < childCount(); ++i) {
        auto* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
        const int role = roleOf(child);
        if (role == kRoleBackground) {
            child->startAction(CCEaseSineIn::create(CCMoveBy::create(0.22f, CCPoint2D(0.0f, -child->getContentSize().height))));
            continue;
        }
        if (role != kRoleStep && role != kRoleCharacter && child != detective)
            continue;
        // The fall equals the rise, so steps, characters and the detective end at the height they
        // started from, and balloons keep their set positions.
        const float rise = stepHeight * 0.7f;
        child->startAction(CCSequence::create(CCDelayTime::create(0.03f * static_cast<float>(ring(child->getPositionX()))),
                                              CCEaseSineOut::create(CCMoveBy::create(0.1f, CCPoint2D(0.0f, rise))),
                                              CCEaseSineIn::create(CCMoveBy::create(0.125f, CCPoint2D(0.0f, -rise))), nullptr));
    }
    if (CCSprite* scenery = addSprite(this, "fever_story_bg.png", 0)) {
        scenery->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        // The fever role keeps the scenery, the ray and the banner in place: both scrollOneStep
        // and removeScrolledOut pass over it.
        setRole(scenery, kRoleFever);
        scenery->setOpacity(0);
        scenery->startAction(CCSequence::createFromPair(CCDelayTime::create(0.12f), CCFadeIn::create(0.18f)));
    }
    if (CCSprite* ray = addSprite(this, "fever_ray.png", 0)) {
        setRole(ray, kRoleFever);
        ray->setScale(3.0f);
        ray->setOpacity(0);
        ray->setPosition(CCPoint2D(size.width / 2.0f, size.height * -0.2f));
        ray->startAction(CCSequence::createFromPair(CCDelayTime::create(0.12f), CCFadeIn::create(0.18f)));
        ray->startAction(CCRepeatForever::create(CCRotateBy::create(17.5f, 360.0f)));
    }
    if (FeverMoneyTime* banner = FeverMoneyTime::create()) {
        setRole(banner, kRoleFever);
        banner->setPosition(CCPoint2D(size.width / 2.0f, size.height * 0.05f));
        banner->setScale(0.0f);
        addChild(banner, 20);
        // The banner waits 0.6 seconds, jumps to scale 0.24, flies to the middle until 0.75, holds
        // until 0.9 and settles at 0.99. The letters start to bounce at 0.84, while that is still
        // going on.
        banner->startAction(CCSequence::create(
            CCDelayTime::create(0.6f), CCScaleTo::create(0.0f, 0.24f),
            CCSpawn::createFromPair(CCMoveTo::create(0.15f, CCPoint2D(size.width / 2.0f, size.height / 2.0f)), CCScaleTo::create(0.15f, 1.05f)),
            CCDelayTime::create(0.15f), CCScaleTo::create(0.09f, 1.0f), nullptr));
        banner->startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.84f), CCCallFunc::create(banner, static_cast<CCCallFuncCallback>(&FeverMoneyTime::bounceLetters))));
        banner->startAction(CCSequence::createFromPair(
            CCDelayTime::create(banner->bounceDuration() + 0.84f + 0.5f),
            CCEaseSineIn::create(CCMoveBy::create(0.15f, CCPoint2D(0.0f, size.height / 2.0f + banner->getContentSize().height / 2.0f)))));
    }
    AudioManager* audio = AudioManager::getInstance();
    audio->playEffect(kFeverSound);
    audio->playMusic(kFeverMusic);
}
