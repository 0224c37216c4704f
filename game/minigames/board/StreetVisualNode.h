// The strip above the board where the detective walks through the minigame: a paid chain walks him a step, the
// tasks stand along the street as characters a fixed number of steps apart, an open task's character in front of
// him stops him, and once the required tasks are done an end marker stands where he will be when the moves run
// out. When they do, he plays "good" or "sad" and its end queues the end of the minigame. Tasks still out of
// view are announced at the right edge; enemies come into play (their pieces spawn), thieves are announced, an
// enemy can be pushed to the back; bonus tasks open while the detective is near them; the street hosts the
// thought cloud of hard-evidence targets, the candy truck and the fever scenery. It draws only inside its own
// rectangle.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/animation/SamAnimNodeListener.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/MinigameEventListener.h"

namespace SamAnim {
class SamAnimNode;
}
class BonusTaskBalloon;
class HardEvidenceCounter;
class Puzzle;
class Task;
class StreetEnemyBalloon;
class StreetEnemyNode;
class StreetNextIndicator;
class StreetTruck;
class TasksCompletedCounter;

class StreetVisualNode : public engine::CCSprite, public SamAnim::SamAnimNodeListener, public MinigameEventListener {
public:
    // The detective's animations, in the order a sort plays them.
    enum StreetAnimation {
        kNewTask = 0,
        kBonus = 1,
        kWalk = 2,
        kPhotoStand = 3,
        kTaskDone = 4,
        kStand = 5,
        kGood = 6,
        kSad = 7,
    };
    enum Role { kRoleCharacter = 1, kRoleStep = 2, kRoleBackground = 3, kRoleFever = 4 };
    static constexpr int kDetectiveTag = 1024;
    static constexpr int kFrameTag = 1025;
    static constexpr int kWallTag = 1026;
    static constexpr int kCounterTag = 1027;
    static constexpr int kEndMarkerTag = 2952;
    static constexpr int kEvidenceCounterTag = 2953;
    static constexpr int kBonusBalloonTag = 2956;
    static constexpr int kScrollActionTag = 1510;
    static constexpr int kDelayedHideTag = 111;
    static constexpr int kPushActionTag = 112;
    static constexpr float kScrollSeconds = 0.6f;
    // A marker beyond this many steps is never on screen; its step is clamped there.
    static constexpr int kFarStep = 1000000;

    static StreetVisualNode* create(const char* frameName);
    ~StreetVisualNode() override;
    using engine::CCSprite::init;
    bool init(const char* frameName);

    void setupLayout(int moves);
    void setTasks(const std::vector<Task*>& tasks, int moves);
    // Walks by s steps unless an open task's character stands in front (then it stops him).
    void advance(int steps);

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void onSectionFinished(int nodeId, const std::string& sectionLabel) override;
    void onTimeEvent(int, const std::string&, int) override {}
    void visit() override;

    // ---- for the board scene ----
    void queueEndAnimation(bool success);
    void sortAndPlay();
    void placeEndMarker(Task* task);
    bool hasEndMarker() const;
    int distanceToFirstEnemy(int limit) const;
    int getScrollSteps() const { return scrollSteps; }
    int getWalkedSteps() const { return walkedSteps; }
    bool isThiefActive() const;
    bool isAnyEnemyMoving() const;
    std::vector<StreetEnemyNode*> getActiveCharacters(bool withBonus) const;
    engine::CCRect2D getDetectiveRect();
    void setMovesLeft(int moves) { movesLeft = moves; }
    int getMovesLeft() const { return movesLeft; }

    void pushBackFirstTask();
    // Shows or hides the incoming-task indicators, now and from now on.
    void applyFutureTasksVisible(bool visible);
    void playDetectiveCue(bool bonus);
    engine::CCRect2D getTasksCounterRect();
    engine::CCRect2D getEnemyBalloonRect(int taskType);
    engine::CCRect2D getEndMarkerRect();
    engine::CCRect2D getDetectiveArea();
    void dismissEnemyBalloon(StreetEnemyNode* character, bool animated);
    void removeEnemy(StreetEnemyNode* character, bool post, bool flag);

    // ---- bonus tasks, the truck and the fever ----
    bool hasTeasableBonus() const;
    void teaseBonusTasks();
    void setBonusWindow(int steps) { bonusWindow = steps; }
    void showTruck();
    void previewTruckLoad(int amount);
    void driveTruckAway();
    engine::CCRect2D getTruckRect();
    void startFever();

    // ---- for tests ----
    StreetTruck* getTruck() const { return truck; }
    bool isFeverStarted() const { return feverStarted; }
    engine::CCNode* getEvidenceCloud() const { return evidenceCloud; }
    const std::vector<Task*>& getIndicatedTasks() const { return indicatedTasks; }
    StreetNextIndicator* getIndicator(int slot) const { return indicatorSlots[slot]; }
    BonusTaskBalloon* getPendingBonusBalloon() const { return pendingBonusBalloon; }
    static engine::CCPoint2D indicatorPoint(int slot) { return indicatorPoints[slot]; }
    const std::deque<int>& getAnimationQueue() const { return animationQueue; }
    const std::vector<StreetEnemyNode*>& getEnemies() const { return enemies; }
    const std::vector<StreetEnemyNode*>& getBonusCharacters() const { return bonusCharacters; }
    int getTaskSpacing() const { return taskSpacing; }
    int getEndMarkerStep() const { return endMarkerStep; }
    float getStepWidth() const { return stepWidth; }
    SamAnim::SamAnimNode* getDetective() const { return detective; }
    TasksCompletedCounter* getTasksCounter() const { return tasksCounter; }
    // The section the detective plays now ("" while none).
    const std::string& getPlayingSection() const { return playingSection; }
    bool isEndQueued() const { return endQueued; }

private:
    void boardUpdate(int steps);
    void removeFinishedCharacters();
    void pullFirstHiddenEnemy(bool appear);
    void pullEnemy(StreetEnemyNode* enemy, bool appear, bool fromPushBack = false);
    void refreshVisibility();
    void refreshIndicators(bool closeUp);
    void addIndicator(Task* task);
    void announceThieves();
    void placeBalloon(StreetEnemyNode* character);
    void onBalloonFlown(engine::CCNode* balloon);
    void onBalloonRisen(engine::CCNode* balloon);
    void onPushArrived(engine::CCNode* enemy);
    void tellEnemyPushed(engine::CCNode* enemy);
    void showEvidenceCloud();
    void updateEvidenceCounters();
    void hideEvidenceCloud();
    void commitTruck();
    void startTruckEngine();
    void queueCollection(const std::vector<Puzzle*>& pieces);
    void onTaskCompleted(Task* task);
    void onEnemyPieceCollected(int kind);
    void playNext();
    void playSection(const char* section, float speed);
    void endUnplayableSection(float);
    void afterScrollTimer(float);
    void scrollOneStep();
    void removeScrolledOut();
    bool isListedBalloon(engine::CCNode* node) const;
    void updateTasksCounter(bool animated);
    void forEachPresentBalloon(void (*apply)(StreetEnemyBalloon*));
    engine::CCPoint2D stepPosition(int step) const;
    float balloonY() const;

    TasksCompletedCounter* tasksCounter = nullptr;
    std::vector<Task*> tasks;
    float stepWidth = 0.0f;
    float stepHeight = 0.0f;
    int visibleStepCount = 0;
    int scrollSteps = 0;
    int walkedSteps = 0;
    int movesLeft = 0;
    int endMarkerStep = -1;
    SamAnim::SamAnimNode* detective = nullptr;
    int frontStep = 2;
    int taskSpacing = 0;
    std::vector<StreetEnemyNode*> enemies;
    std::vector<StreetEnemyNode*> bonusCharacters;
    std::deque<int> animationQueue;
    std::string playingSection;
    bool endQueued = false;
    StreetNextIndicator* indicatorSlots[3] = {nullptr, nullptr, nullptr};
    std::vector<Task*> indicatedTasks;
    bool futureTasksVisible = false;
    bool feverStarted = false;
    bool truckShown = false;
    bool truckLeaving = false;
    StreetTruck* truck = nullptr;
    engine::CCNode* cloudPuffs[3] = {nullptr, nullptr, nullptr};
    engine::CCNode* evidenceCloud = nullptr;
    BonusTaskBalloon* pendingBonusBalloon = nullptr;
    int bonusWindow = 0;
    static engine::CCPoint2D indicatorPoints[3];
};
