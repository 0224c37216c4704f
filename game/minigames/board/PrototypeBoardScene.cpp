/*
 * Builds the board minigame's scene and then steers play by answering event-bus messages. init()
 * lays out the street, the move counter and the board, fills the board and picks the challenges,
 * but no turn starts there. startPlay() opens play once the start dialogue is over; with limited
 * moves it first shows a panel that flies into the counter, and beginTurns() then starts the
 * board's turns. From then on handleEvent() passes picks, abilities, enemies and chains to the
 * methods below it. selectedAbility, picking and picksRemaining carry an ability from selection to
 * use, activeEnemies lists enemy indexes, and streetLinks ties street characters to pieces.
 */
#include "game/minigames/board/PrototypeBoardScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/SmoothPath.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleChainedData.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetEnemyLeftData.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/ActionManager.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

// getFlyTarget() refuses pieces of this kind, so they get no fly target.
constexpr int kWildcardKind = 6;
constexpr int kCoinKind = 17;
constexpr int kCandyKind = 15;
// Inclusive upper bound: loops over kinds test with <=, so kind 21 itself is visited.
constexpr int kLastKind = 21;
constexpr int kMovesSound = 134;
constexpr int kArrivalSound = 135;
constexpr int kNextMoveFreeAction = 40;
constexpr int kUnlockPopupType = 11;
// Equal to kUnlockPopupType by value only: this one is compared with a task's type, the other with
// a popup's type.
constexpr int kBomberTaskType = 11;
const CCColorRGB8 kPanelText{240, 233, 217};

// For these cases init() clears movesLimited and later sets moves to kUnlimitedMoves, and
// startPlay() skips the moves panel.
bool unlimitedMovesCase(int id) { return id == 2 || id == 3 || id == 150; }

// T must be the very type the sender wrapped, because the cast looks for EventData<T>. A missing
// payload or one of another type gives the fallback instead of failing; the event itself must not
// be null.
template <class T>
T payloadOf(MinigameEvent* event, T fallback)
{
    auto* data = dynamic_cast<EventData<T>*>(event->getPayload());
    return data ? data->getValue() : fallback;
}

CCSize2D winSize() { return CCDirector::instance()->getWinSize(); }

// Tasks of these levels can be left out of countOpenTasks(), so an unfinished bonus task does not
// count as ordinary work still to do.
bool bonusLevel(const Task* task) { return task->level == 2 || task->level == 3; }

} // namespace

// The icon position is relative to the top part's parent, so it goes through world space into this
// scene's space. Without a parent there is nothing to convert from and the position is returned as
// it stands.
CCPoint2D PrototypeBoardScene::iconInScene(TabbedGUITopPart* top, int kind)
{
    const CCPoint2D icon = top->getResourceIconPosition(kind);
    return top->getParent() ? worldToLocal(top->getParent()->localToWorld(icon)) : icon;
}

PrototypeBoardScene* PrototypeBoardScene::create(Case* caseRecord, bool filled)
{
    auto* scene = new PrototypeBoardScene(caseRecord, filled);
    return finishCreate(scene, scene->init());
}

// The board holds a pointer back to this scene. Clearing it keeps a board that outlives the scene
// from calling a destroyed object.
PrototypeBoardScene::~PrototypeBoardScene()
{
    if (board)
        board->setLink(nullptr);
}

bool PrototypeBoardScene::init()
{
    const CCSize2D win = winSize();
    setContentSize(win);
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->clearHigherResources();
    currentEndStep = 0;
    if (caseRecord) {
        movesLimited = !unlimitedMovesCase(caseRecord->id);
        moves = caseRecord->boardMoves;
    }
    // The qualified name calls this class's version directly, even if a subclass overrides
    // registerEvents().
    PrototypeBoardScene::registerEvents();

    if (CCSprite* backdrop = CCSprite::createFromFrameName("bg_01.png")) {
        backdrop->setPosition(CCPoint2D(win.width / 2.0f, win.height / 2.0f));
        // One factor scales both axes, so the picture fills the width and keeps its proportions.
        // The check avoids dividing by zero for an empty frame.
        if (backdrop->getContentSize().width > 0.0f)
            backdrop->setScale(win.width / backdrop->getContentSize().width);
        addChild(backdrop);
    }
    BlackBoardBackground* background = BlackBoardBackground::create(win.height - 8.0f);
    if (background) {
        background->setAnchorPoint(CCPoint2D(1.0f, 0.0f));
        background->setPosition(CCPoint2D(win.width - 4.0f, 4.0f));
        addChild(background, 0);
    }
    // Used for both the street and the move counter, so that the two shift together and stay
    // aligned on either layout.
    const float raise = PrototypeBoard::isTabletLayout() ? 0.0f : 33.0f;
    street = StreetVisualNode::create("story_bg.png");
    if (street) {
        street->setupLayout(moves);
        street->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        // The background is anchored at its right edge, so half its width back from its x is its
        // middle. With a window 1024 wide and a background 600 wide, x is 1020 and the street is
        // centred on 720.
        const float centre = background ? background->getPositionX() - background->getContentSize().width * 0.5f : win.width / 2.0f;
        street->setPosition(CCPoint2D(centre, win.height - 4.0f + raise));
        addChild(street, kStreetZ);
    }
    // The counter exists only for a limited, positive number of moves. It starts hidden and
    // onMovesPanelArrived() reveals it; where it was not made, flyMovesPanel() skips the flight.
    if (moves > 0 && movesLimited && background) {
        moveCounter = BlackMoveCounter::create(moves);
        if (moveCounter) {
            moveCounter->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
            moveCounter->setVisible(false);
            const float streetHeight = street ? street->getContentSize().height : 0.0f;
            // The counter's left edge meets the background's left edge, and its bottom lies near
            // the street's lower edge. In a window 768 high, with a background of the requested
            // 760, a street of 200 and no raise, the street ends at 564 and the counter starts at
            // 560. The higher z keeps it in front where they overlap.
            moveCounter->setPosition(CCPoint2D(background->getPositionX() - background->getContentSize().width,
                                               background->getContentSize().height - streetHeight + raise));
            addChild(moveCounter, kStreetZ + 1);
        }
    }
    for (int kind = 0; kind <= kLastKind; ++kind)
        gatheredByKind[kind] = 0;

    board = PrototypeBoard::create(caseRecord);
    if (!board)
        return false;
    board->setLink(this);
    // With the anchor respected, the position names the board's bottom right corner. Other code
    // relies on this when it takes x minus half the width as the board's middle.
    board->setPositionIgnoresAnchor(false);
    board->setAnchorPoint(CCPoint2D(1.0f, 0.0f));
    board->setPosition(CCPoint2D(win.width, 0.0f));
    addChild(board, kBoardZ);

    if (CCSprite* strip = CCSprite::createFromFrameName("bg_01.png")) {
        const CCSize2D size = strip->getContentSize();
        const float boardWidth = board->getContentSize().width;
        if (size.width > 0.0f && size.height > 0.0f) {
            strip->setScaleX(boardWidth / size.width);
            // Squeezes the picture to a strip 5 units high. Half its scaled height is then 2.5, so
            // the position below puts its top edge exactly on the window's top.
            strip->setScaleY(5.0f / size.height);
        }
        strip->setPosition(CCPoint2D(board->getPositionX() - boardWidth * 0.5f - 4.0f, win.height - size.height * 0.5f * strip->getScaleY()));
        addChild(strip, 2);
    }
    // The marks live on the task objects and would carry over from an earlier play:
    // countStartedOpenTasks() would count a task still marked inPlay. They are cleared before the
    // street receives the tasks.
    for (Task* task : judgedTasks) {
        task->inPlay = false;
        task->countedKind = -1;
    }
    if (street) {
        street->setTasks(judgedTasks, moves);
        street->advance(0);
    }
    board->fillBoard();
    endStep(1);
    startChallenges();
    usePassiveAbilities();
    refreshGui();
    if (tabBar)
        tabBar->closeCover(false, caseRecord && (caseRecord->id == 2 || caseRecord->id == 150));
    // Done this late because the street layout and setTasks() above take the case's own number of
    // moves, not the unlimited value.
    if (!movesLimited)
        moves = kUnlimitedMoves;
    if (caseRecord && (caseRecord->id == 150 || caseRecord->id == 60))
        TopBar::setCounterVisible(TopBarPauseButton, false);

    // The multiplier is built hidden, and only if all three parts could be created.
    multiplierNode = CCNode::create();
    CCSprite* plate = CCSprite::createFromFrameName("story_bonus_counter_bg.png");
    multiplierLabel = CCLabelTTF::create("x0", getRegularFontName(), 26.0f);
    if (multiplierNode && plate && multiplierLabel) {
        const CCSize2D size = plate->getContentSize();
        plate->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f));
        multiplierNode->addChild(plate, -1);
        multiplierLabel->setColor(CCColorRGB8{158, 47, 32});
        multiplierLabel->setPosition(plate->getPosition());
        multiplierNode->addChild(multiplierLabel);
        multiplierNode->setContentSize(size);
        multiplierNode->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        // The node is anchored at its left middle, so adding half the plate's height rests it on
        // top of the counter. With the counter at y 560 and 100 high, and a plate of 40, y becomes
        // 680 and the plate spans 660 to 700.
        if (moveCounter)
            multiplierNode->setPosition(CCPoint2D(moveCounter->getPositionX(), moveCounter->getPositionY() +
                                                                                    moveCounter->getContentSize().height +
                                                                                    size.height / 2.0f));
        multiplierNode->setVisible(false);
        addChild(multiplierNode, kMultiplierZ);
    }
    return true;
}

// Brings the challenges up to three. Those already running are kept first, and new ones fill the
// gap: with one running, two more are asked for. Nothing happens without a profile or while
// challenges are off.
void PrototypeBoardScene::startChallenges()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (!profile || !profile->challengesActive)
        return;
    TaskManager* manager = TaskManager::getInstance();
    auto take = [this](Task* task) {
        task->restart();
        task->active = true;
        tasks.push_back(task);
    };
    const std::vector<Task*> active = manager->getActiveTasks(MinigameTypeBoard, false);
    const size_t kept = std::min<size_t>(3, active.size());
    for (size_t i = 0; i < kept; ++i)
        take(active[i]);
    if (kept >= 3)
        return;
    const int n = static_cast<int>(3 - kept);
    std::vector<Task*> picked = manager->pickNewTasks(MinigameTypeBoard, n);
    // Too few unfinished tasks are left to choose from, so the finished ones are made available
    // again and the whole draw is repeated. The second result replaces the first and is used as it
    // comes, even if it is still short.
    if (static_cast<int>(picked.size()) < n) {
        manager->resetFinishedTasks();
        picked = manager->pickNewTasks(MinigameTypeBoard, n);
    }
    // Every picked task is taken, so the shuffle changes only their order in tasks.
    shufflePointers(picked);
    for (Task* task : picked)
        take(task);
}

// ---- entering and the start of play ----

void PrototypeBoardScene::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    showDialogSection("PuzzleStart", 1);
    updateTutorial();
    // In these two cases the cover that init() closed stays closed until the case has been solved.
    const bool coverStays = caseRecord && (caseRecord->id == 2 || caseRecord->id == 150) && !caseRecord->solved;
    if (tabBar && !coverStays)
        tabBar->openCover(true);
    // Play starts when the start dialogue closes; with no dialogue opened (a newspaper case, no frame), at once.
    if (getShownDialogIndex() != 1)
        startPlay();
}

// Can be reached both from onEnterTransitionDone() and from the end of the start dialogue. A
// second call during the panel animation or after the start does nothing when moves are limited;
// without a limit, beginTurns() makes that check itself.
void PrototypeBoardScene::startPlay()
{
    if (!board)
        return;
    if (!movesLimited) {
        board->setTouchEnabled(true);
        beginTurns();
        return;
    }
    if (started || movesPanel)
        return;
    AudioManager::getInstance()->playEffect(kMovesSound);
    const CCSize2D win = winSize();
    movesPanel = buildMovesPanel(true, CCSize2D());
    // Touch stays off while the panel is shown and flies; onMovesPanelArrived() turns it on again.
    board->setTouchEnabled(false);
    // With no panel there is no animation to call back, so the arrival step is run directly.
    // Otherwise the board would stay deaf and the turns would never begin.
    if (!movesPanel) {
        onMovesPanelArrived();
        return;
    }
    movesPanel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    movesPanel->setPosition(CCPoint2D(board->getPositionX() - board->getContentSize().width * 0.5f - 4.0f, win.height / 2.0f));
    addChild(movesPanel, kMovesPanelZ);
    // Six short scalings that die away take 0.36 seconds, then the panel rests for 0.46, so the
    // flight begins after about 0.82 seconds.
    movesPanel->startAction(CCSequence::create(
        CCScaleTo::create(0.06f, 1.1f), CCScaleTo::create(0.06f, 0.92f), CCScaleTo::create(0.06f, 1.06f),
        CCScaleTo::create(0.06f, 0.96f), CCScaleTo::create(0.06f, 1.02f), CCScaleTo::create(0.06f, 1.0f),
        CCDelayTime::create(0.46f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoardScene::flyMovesPanel)),
        nullptr));
}

// The given size is a minimum, and zero in either dimension selects the default: with a title, 2 *
// 16 + 165 = 197 wide and 2 * 16 + 126 = 158 high. The panel comes back without a parent, and null
// means that the number label or the node could not be made.
CCNode* PrototypeBoardScene::buildMovesPanel(bool titled, const CCSize2D& given)
{
    const float m = titled ? 16.0f : 0.0f;
    CCSize2D size = given;
    if (size.width == 0.0f || size.height == 0.0f)
        size = CCSize2D(2.0f * m + 165.0f, 2.0f * m + 126.0f);
    CCLabelTTF* title = nullptr;
    if (titled) {
        StringDatabase* strings = StringDatabase::getInstance();
        const std::string text = strings && strings->hasText("T_MOVES") ? strings->getText("T_MOVES") : "T_MOVES";
        title = CCLabelTTF::create(text.c_str(), getBoldFontName(), 36.0f);
    }
    // The case's own number of moves is shown; the running value is used only when there is no
    // case.
    CCLabelTTF* count = CCLabelTTF::create(std::to_string(caseRecord ? caseRecord->boardMoves : moves).c_str(), getBoldFontName(), 72.0f);
    if (!count)
        return nullptr;
    const float titleHeight = title ? title->getContentSize().height : 0.0f;
    const float widest = std::max(count->getContentSize().width, title ? title->getContentSize().width : 0.0f);
    // The panel grows to fit its text and never shrinks below the starting size. A titled panel
    // whose widest label is 180 becomes 2 * (16 + 20) + 180 = 252 wide instead of 197.
    size.width = std::max(size.width, 2.0f * (m + 20.0f) + widest);
    size.height = std::max(size.height, 2.0f * (m + 5.0f) + titleHeight + count->getContentSize().height);

    CCNode* panel = CCNode::create();
    if (!panel)
        return nullptr;
    panel->setContentSize(size);
    // Nine pieces: corners flipped into place, edges turned and stretched, the middle stretched.
    const char* cornerName = titled ? "puzzle_moves_bg03.png" : "puzzle_moves_bg01.png";
    const char* edgeName = titled ? "puzzle_moves_bg04.png" : "puzzle_moves_bg02.png";
    CCSpriteFrame* cornerFrame = CCSpriteFrameCache::instance()->getFrame(cornerName);
    // Corners are treated as squares with this side. If the frame is missing the side is 0, the
    // loop below adds no corners or edges, and the middle piece covers the whole panel.
    const float c = cornerFrame ? cornerFrame->getUntrimmedSize().width : 0.0f;
    if (CCSprite* middle = CCSprite::createFromFrameName("puzzle_moves_bg05.png")) {
        const CCSize2D ms = middle->getContentSize();
        if (ms.width > 0.0f && ms.height > 0.0f) {
            middle->setScaleX((size.width - 2.0f * c) / ms.width);
            middle->setScaleY((size.height - 2.0f * c) / ms.height);
        }
        middle->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f));
        panel->addChild(middle, 0);
    }
    // Each round adds one corner and one edge, going anticlockwise: bottom left and bottom, bottom
    // right and right, top right and top, top left and left. The corner art is drawn for the top
    // left, which is the one place where it is not flipped.
    for (int i = 0; i < 4 && c > 0.0f; ++i) {
        const bool right = i == 1 || i == 2, top = i >= 2;
        if (CCSprite* corner = CCSprite::createFromFrame(cornerFrame)) {
            corner->setFlipX(right);
            corner->setFlipY(!top);
            corner->setPosition(CCPoint2D(right ? size.width - c / 2.0f : c / 2.0f, top ? size.height - c / 2.0f : c / 2.0f));
            panel->addChild(corner, 1);
        }
        if (CCSprite* edge = CCSprite::createFromFrameName(edgeName)) {
            const CCSize2D es = edge->getContentSize();
            const bool horizontal = i == 0 || i == 2;
            const float span = horizontal ? size.width - 2.0f * c : size.height - 2.0f * c;
            // The scale works along the sprite's own x axis, before rotation. That is why the
            // turned side edges are also stretched in x, with the panel's height as their span.
            if (es.width > 0.0f)
                edge->setScaleX(span / es.width);
            if (!horizontal)
                edge->setRotation(i == 1 ? 90.0f : -90.0f);
            if (i == 0)
                edge->setFlipY(true);
            edge->setPosition(i == 0   ? CCPoint2D(size.width / 2.0f, c / 2.0f)
                              : i == 2 ? CCPoint2D(size.width / 2.0f, size.height - c / 2.0f)
                              : i == 1 ? CCPoint2D(size.width - c / 2.0f, size.height / 2.0f)
                                       : CCPoint2D(c / 2.0f, size.height / 2.0f));
            panel->addChild(edge, 1);
        }
    }
    count->setColor(kPanelText);
    if (title) {
        title->setColor(kPanelText);
        title->setPosition(CCPoint2D(size.width / 2.0f, size.height - m - 5.0f - titleHeight / 2.0f));
        panel->addChild(title, 2);
        // Centres the number in the space left under the title. For a panel 158 high with a title
        // 40 high, the title's centre is at 117 and the number's at 51.
        count->setPosition(CCPoint2D(size.width / 2.0f, (size.height - m - titleHeight) / 2.0f));
    } else {
        count->setPosition(CCPoint2D(size.width / 2.0f, size.height / 2.0f));
    }
    panel->addChild(count, 2);
    return panel;
}

void PrototypeBoardScene::flyMovesPanel()
{
    if (!movesPanel)
        return;
    // Position and size are read before the removal, since the old panel may be gone afterwards.
    const CCPoint2D start = movesPanel->getPosition();
    const CCSize2D titledSize = movesPanel->getContentSize();
    movesPanel->removeFromParent(true);
    // The plain panel asks for 16 less width, but buildMovesPanel() still widens it if the number
    // needs more room.
    movesPanel = buildMovesPanel(false, CCSize2D(titledSize.width - 16.0f, titledSize.height));
    // Without a new panel or a counter to fly to, the arrival runs at once so that play still
    // starts.
    if (!movesPanel || !moveCounter) {
        onMovesPanelArrived();
        return;
    }
    movesPanel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    movesPanel->setPosition(start);
    addChild(movesPanel, kMovesPanelZ);
    const CCSize2D counterSize = moveCounter->getContentSize();
    // The counter is anchored at its bottom left, so half its size is added to aim at its centre.
    const CCPoint2D target(moveCounter->getPositionX() + counterSize.width / 2.0f, moveCounter->getPositionY() + counterSize.height / 2.0f);
    const float dx = target.x - start.x, dy = target.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Unit vector at a right angle to the flight, or zero when start and target coincide, which
    // avoids a division by zero. It bends the path through a point 30 percent of the way along and
    // 100 to the side. For a flight of (-300, 400), length 500, the normal is (-0.8, -0.6) and the
    // bend lies at start + (-170, 60).
    const CCPoint2D normal = length > 0.0f ? CCPoint2D(-dy / length, dx / length) : CCPoint2D();
    const CCPoint2D points[3] = {start, CCPoint2D(start.x + 0.3f * dx + 100.0f * normal.x, start.y + 0.3f * dy + 100.0f * normal.y),
                                 target};
    std::vector<CCPoint2D> first, second;
    // Three points make two curve legs, so entries 0 and 1 of each result belong to the first and
    // second leg.
    computeSmoothPathControlPoints(points, 3, first, second);
    CCBezierControlPoints legA, legB;
    legA.endPosition = points[1];
    legA.controlPoint1 = first[0];
    legA.controlPoint2 = second[0];
    legB.endPosition = points[2];
    legB.controlPoint1 = first[1];
    legB.controlPoint2 = second[1];
    const float height = movesPanel->getContentSize().height;
    // Shrinks the panel to a height of 30 in the time both legs take together, 0.135 + 0.135
    // seconds, so size and path end at the same moment.
    movesPanel->startAction(CCScaleTo::create(0.27f, height > 0.0f ? 30.0f / height : 1.0f));
    movesPanel->startAction(CCSequence::create(
        CCEaseSineIn::create(CCBezierTo::create(0.135f, legA)), CCEaseSineOut::create(CCBezierTo::create(0.135f, legB)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoardScene::onMovesPanelArrived)), nullptr));
}

// Common end of the limited-moves opening, whether the panel flew or was skipped. It therefore has
// to cope with having no panel and no counter.
void PrototypeBoardScene::onMovesPanelArrived()
{
    if (movesPanel) {
        movesPanel->removeFromParent(true);
        movesPanel = nullptr;
    }
    if (moveCounter) {
        moveCounter->setVisible(true);
        moveCounter->startAction(CCSequence::create(CCScaleTo::create(0.06f, 1.12f), CCScaleTo::create(0.06f, 0.92f),
                                                    CCScaleTo::create(0.06f, 1.04f), CCScaleTo::create(0.06f, 1.0f), nullptr));
    }
    if (board)
        board->setTouchEnabled(true);
    beginTurns();
}

void PrototypeBoardScene::beginTurns()
{
    if (started)
        return;
    // Set before the board starts, so that anything which calls back during startTurnPhases()
    // finds play already begun and cannot start the turns twice.
    started = true;
    board->startTurnPhases();
    updateTutorial();
}

// ---- moves and the multiplier ----

bool PrototypeBoardScene::isFreeMoveArmed() const
{
    // Only the ability's first action is looked at; a free move placed later in the list would not
    // count.
    Action* first = selectedAbility ? selectedAbility->getAction(0) : nullptr;
    return first && first->getTypeId() == kNextMoveFreeAction;
}

bool PrototypeBoardScene::isEnemyActive(int enemyIndex) const
{
    return std::find(activeEnemies.begin(), activeEnemies.end(), enemyIndex) != activeEnemies.end();
}

// Key -1 holds a bonus valid for every kind. The larger of the two applies and they are not added:
// with 1 for the kind itself and 2 under -1, the result is 2. With neither entry the bonus is 0.
int PrototypeBoardScene::getShorterChainBonus(int kind) const
{
    auto own = shorterChainBonus.find(kind);
    int bonus = own == shorterChainBonus.end() ? 0 : own->second;
    auto any = shorterChainBonus.find(-1);
    if (any != shorterChainBonus.end())
        bonus = std::max(bonus, any->second);
    return bonus;
}

// Returns 0 both without a spawner and in weighted mode, where no single kind is fixed.
int PrototypeBoardScene::getSpawnerFixedKind() const
{
    BoardSpawner* spawner = board ? board->getSpawner() : nullptr;
    return spawner && spawner->getMode() != kSpawnWeighted ? spawner->getFixedKind() : 0;
}

// Tasks of type 0 are never counted, done or not.
int PrototypeBoardScene::countOpenTasks(bool withBonusLevels) const
{
    return static_cast<int>(std::count_if(judgedTasks.begin(), judgedTasks.end(), [withBonusLevels](const Task* t) {
        return !t->done && t->type != 0 && (withBonusLevels || !bonusLevel(t));
    }));
}

int PrototypeBoardScene::countStartedOpenTasks() const
{
    return static_cast<int>(std::count_if(judgedTasks.begin(), judgedTasks.end(),
                                          [](const Task* t) { return t->type != 0 && t->inPlay && !t->done; }));
}

// The tests run from strongest to weakest: a forced window always passes, a missing task never
// does otherwise, and type 3 passes whatever else is open. Any other task needs an open ordinary
// task or at least two moves left, so with one move and only bonus tasks open it is refused.
bool PrototypeBoardScene::acceptsChallengeWindow(bool force, Task* task)
{
    if (force)
        return true;
    if (!task)
        return false;
    if (task->type == 3)
        return true;
    if (countOpenTasks(false) > 0)
        return true;
    return moves > 1;
}

bool PrototypeBoardScene::canSelectAbility() { return !board || board->isIdle(); }

void PrototypeBoardScene::afterNewspaperSummary()
{
    const int style = countOpenTasks(false) > 0 ? 4 : 3;
    leaveFor(kNoFurtherStepDestination, caseRecord, 4, style, false);
}

void PrototypeBoardScene::backToOffice()
{
    // The popup that asked is still answering: it goes at the next frame.
    if (OfficePopup* asking = getCurrentPopup()) {
        forgetPopup(asking);
        asking->setTouchEnabled(false);
        asking->setVisible(false);
        asking->startAction(CCRemoveSelf::create(true));
    }
    if (!showChallengesSummary(true))
        MinigameScene::backToOffice();
}

void PrototypeBoardScene::onSuccess()
{
    if (caseRecord)
        caseRecord->setFailed(false);
    showDialogSection("PuzzleSuccess", 2);
}

void PrototypeBoardScene::onPopupClosed(OfficePopup* popup)
{
    // The base class handles the closing first, so the tutorial update below sees its result.
    MinigameScene::onPopupClosed(popup);
    if (popup && popup->getPopupType() == kUnlockPopupType)
        updateTutorial();
}

// ---- pieces leaving the board ----

bool PrototypeBoardScene::getFlyTarget(Puzzle* piece, int, CCPoint2D* point)
{
    // True means the piece should fly. For an enemy piece with no matching character, true comes
    // back with *point unchanged, so the caller must fill in a usable point beforehand.
    if (!piece || piece->getKind() == kWildcardKind)
        return false;
    // Enemy pieces fly to their street character; with none on the street they keep the given point.
    if (piece->isEnemy()) {
        const int type = puzzleKindToTaskType(piece->getKind());
        if (street)
            for (StreetEnemyNode* enemy : street->getEnemies())
                if (enemy->task && enemy->task->type == type) {
                    // The point is built in the street's own space and has to pass through world
                    // space to reach the scene's.
                    const CCPoint2D above(enemy->getPositionX(), enemy->getPositionY() + enemy->getContentSize().height);
                    *point = worldToLocal(street->localToWorld(above));
                    break;
                }
        return true;
    }
    TabbedGUITopPart* top = tabBar ? tabBar->getTopPart() : nullptr;
    if (!top)
        return false;
    *point = iconInScene(top, piece->getKind());
    return true;
}

void PrototypeBoardScene::onPieceArrived(Puzzle* piece, bool first)
{
    if (!piece || piece->isVanished())
        return;
    TabbedGUITopPart* top = tabBar ? tabBar->getTopPart() : nullptr;
    // A true answer means the tabbed panel has dealt with this kind. Otherwise coins and candies
    // go on to their top bar counters, and any other kind has no effect here.
    if (top && top->refreshResource(piece->getKind())) {
        if (first)
            AudioManager::getInstance()->playEffect(kArrivalSound);
        return;
    }
    if (piece->getKind() == kCoinKind)
        TopBar::bumpCounter(true, TopBarMoney, first);
    else if (piece->getKind() == kCandyKind)
        TopBar::bumpCounter(true, TopBarCandy, first);
}

// Both points are in this scene's space, starting at the window's top edge over the board's
// middle. On false neither is written.
bool PrototypeBoardScene::getEvidenceFlight(int kind, CCPoint2D* start, CCPoint2D* end)
{
    TabbedGUITopPart* top = tabBar ? tabBar->getTopPart() : nullptr;
    if (!top || !board)
        return false;
    // Until the street comes, evidences come from above the board's middle.
    *start = CCPoint2D(board->getPositionX() - board->getContentSize().width * 0.5f, winSize().height);
    *end = iconInScene(top, kind);
    return true;
}

void PrototypeBoardScene::onEvidenceArrived(int kind)
{
    if (TabbedGUITopPart* top = tabBar ? tabBar->getTopPart() : nullptr)
        top->refreshResource(kind);
}

// ---- abilities ----

void PrototypeBoardScene::onAbilitySelected(Ability* ability)
{
    // Null means deselect: everything that the picking part below sets up is undone, including the
    // board's pick mode, its dimming and the action manager's picking action.
    if (!ability) {
        ActionManager::getInstance()->setPickingAction(nullptr);
        picking = 0;
        if (board) {
            board->setPickMode(kPickChain, 0, 0);
            board->clearDimming();
            // A cancelled pin pick leaves no pins behind.
            board->clearPins();
        }
        selectedAbility = nullptr;
        return;
    }
    selectedAbility = ability;
    ability->beginPicking();
    // An ability that needs no target is used right away, with the same use() and
    // afterAbilityUsed() pair that handleEvent() runs for picked ones. No pick mode is set.
    if (!ability->isInteractive()) {
        ability->use();
        afterAbilityUsed(ability);
        return;
    }
    // onPick() ignores pieces unless this is 1.
    picking = 1;
    picksRemaining = ability->getPickCount();
    Action* first = ability->getAction(0);
    ActionManager::getInstance()->setPickingAction(first);
    if (!first || !board)
        return;
    pickTargetKind = first->getTargetKind();
    const int level = first->getPieceLevel();
    // The action's type id decides how the board takes the next touches. The two extra arguments
    // change their meaning with the mode: kPickOne gets the piece level first, while kPickSeveral
    // gets 2 and then the level.
    switch (first->getTypeId()) {
    case 1: case 3: case 4: case 5: case 6: case 60: case 112:
        board->setPickMode(kPickOne, level, 0);
        break;
    case 2: case 9:
        board->setPickMode(kPickSeveral, 2, level);
        break;
    case 8:
        board->setPickMode(kPickPins, 3, 0);
        break;
    case 10: {
        // An action of another class, or one with no first kind set, lets the player link pieces
        // that normally do not connect; otherwise the two given kinds are passed on. Either way
        // the next collected chain ends the pick, in handleEvent().
        auto* kinds = dynamic_cast<TwoIntParamAction*>(first);
        if (!kinds || kinds->getFirst() == kUnsetInt)
            board->setPickMode(kPickUnconnectable, 0, 0);
        else
            board->setPickMode(kPickTwoKinds, kinds->getFirst(), kinds->getSecond());
        break;
    }
    case 11:
        board->setPickMode(kPickLoop, 0, 0);
        break;
    case 39:
        board->setPickMode(kPickFiltered, level, 0);
        break;
    default:
        break;
    }
}

void PrototypeBoardScene::onPick(Puzzle* piece)
{
    // A target kind of 9 is left out of single-piece picking, so touching a piece does not use up
    // a pick for it.
    if (picking != 1 || !selectedAbility || pickTargetKind == 9 || !piece)
        return;
    selectedAbility->passPickedTargets({piece});
    // Targets are handed over one by one and the ability fires on the last. With two picks the
    // first leaves 1 and the second reaches 0, which posts the event. The count has to start at 1
    // or more for zero to be met.
    if (--picksRemaining == 0)
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(selectedAbility)));
}

// ---- events ----

void PrototypeBoardScene::registerEvents()
{
    // A new case in handleEvent() does not subscribe the scene: the id must be listed here too,
    // unless it is subscribed elsewhere. Several ids handled there, such as kEventTaskCompleted,
    // are not in this list.
    for (MinigameEventId id : {kEventPuzzlesCollected, kEventPuzzleSelected, kEventAbilityActivated, kEventAbilitySelected,
                               kEventAbilityWaiting, kEventSpawningAnEnemyPuzzle, kEventStreetEnemyPuzzleWasCollected,
                               kEventStreetEnemyLeftTheNode, kEventChainCollected, kEventPuzzleChained, kEventActivateThief,
                               kEventDeactivateThief, kEventChainRewardPopupRemoved, kEventStreetAnimationDone,
                               kEventGUICategoryChanged})
        MinigameEventBus::subscribe(this, id);
}

// Branches dealt with here return false; those passed on return what MinigameScene answers.
bool PrototypeBoardScene::handleEvent(MinigameEvent* event)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    switch (event->getId()) {
    case kEventPuzzleSelected:
        onPick(payloadOf<Puzzle*>(event, nullptr));
        return false;
    case kEventPuzzlesCollected:
        gatherPieces(payloadOf<std::vector<Puzzle*>>(event, {}));
        return false;
    case kEventAbilityActivated:
        if (Ability* ability = payloadOf<Ability*>(event, nullptr)) {
            ability->use();
            afterAbilityUsed(ability);
        }
        return false;
    case kEventAbilityWaiting:
        onAbilitySelected(payloadOf<Ability*>(event, nullptr));
        return false;
    case kEventTaskCompleted: {
        // This payload is wrapped in SpecialEventData, so payloadOf(), which looks for EventData,
        // is not used.
        auto* data = dynamic_cast<SpecialEventData<Task*>*>(event->getPayload());
        Task* task = data ? data->getValue() : nullptr;
        // A finished bonus task puts one piece on the board before the base class handles the
        // event: kind 16 for level 3, a candy for level 2. Other levels add nothing.
        if (task && board && task->level == 3) {
            board->getSpawner()->spawn(1, 16);
        } else if (task && board && task->level == 2) {
            board->getSpawner()->spawn(1, kCandyKind);
            addBonusCandySource("bonus task");
        }
        return MinigameScene::handleEvent(event);
    }
    case kEventBackToOffice:
        setTouchEnabled(false);
        return false;
    case kEventSpawningAnEnemyPuzzle:
        onEnemySpawning(payloadOf<Task*>(event, nullptr));
        return false;
    case kEventStreetEnemyPuzzleWasCollected: {
        // The event carries a piece kind while activeEnemies holds enemy indexes, so it is
        // converted before the search.
        const int index = puzzleKindToEnemyIndex(payloadOf<int>(event, 0));
        auto found = std::find(activeEnemies.begin(), activeEnemies.end(), index);
        if (found != activeEnemies.end())
            activeEnemies.erase(found);
        return false;
    }
    case kEventStreetEnemyLeftTheNode:
        if (auto* data = dynamic_cast<StreetEnemyLeftData*>(event->getPayload()))
            onEnemyLeft(data->task);
        return false;
    case kEventChainCollected:
        // In these two modes the collected chain is itself the ability's target. The event takes
        // its copy of the ability pointer before onAbilitySelected(nullptr) clears
        // selectedAbility; in the other order it would carry null. The final setPickMode() also
        // covers the case where no ability is selected.
        if (board && (board->getPickMode() == kPickUnconnectable || board->getPickMode() == kPickTwoKinds)) {
            if (selectedAbility) {
                MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(selectedAbility)));
                onAbilitySelected(nullptr);
            }
            board->setPickMode(kPickChain, 0, 0);
        }
        return false;
    case kEventPuzzleChained:
        // Finger distance is added only when the chain holds two or more, but the preview is
        // refreshed on every link.
        if (auto* data = dynamic_cast<PuzzleChainedData*>(event->getPayload()))
            if (data->twoOrMore)
                addFingerDistance(2);
        previewChain();
        return false;
    case kEventChainRewardPopupRemoved:
        if (caseRecord && caseRecord->id == 3 && tutorial->currentStep == 107) {
            tutorial->setStepStatus(107, 2);
            updateTutorial();
        }
        return false;
    case kEventHorizontalSwipe:
        onHorizontalSwipe();
        return false;
    case kEventGUICategoryChanged:
        if (tutorial->currentStep == 126)
            removeChildByTag(80001, true);
        return false;
    case kEventStreetAnimationDone:
    case kEventActivateThief:
    case kEventDeactivateThief:
        return false;
    default:
        if (event->getId() == kEventDialogSectionFinished) {
            // The base class runs first, so the step is tested as it stands after its handling.
            // Dialogues that end later in the game do not start play again, because started is set
            // by then.
            const bool handled = MinigameScene::handleEvent(event);
            // The start dialogue has been read: play begins.
            if (currentEndStep == 1 && !started)
                startPlay();
            return handled;
        }
        return MinigameScene::handleEvent(event);
    }
}

void PrototypeBoardScene::onEnemySpawning(Task* task)
{
    if (!task)
        return;
    if (!board)
        return;
    const int index = task->getEnemyIndex();
    // Bombers get no piece here but are still listed as active. For the others the piece's need is
    // one above the target, so a target of 3 gives a need of 4.
    if (task->type != kBomberTaskType)
        for (Puzzle* piece : board->getSpawner()->spawn(1, enemyIndexToPuzzleKind(index)))
            piece->setNeed(task->targetCount + 1);
    // Duplicates are allowed: two enemies with the same index make two entries. Collecting or
    // leaving erases one entry at a time, so isEnemyActive() stays true until the last is gone.
    activeEnemies.push_back(index);
}

void PrototypeBoardScene::onEnemyLeft(Task* task)
{
    if (!task)
        return;
    // The enemy's piece stays on the board until the board can take one piece off by kind.
    auto found = std::find(activeEnemies.begin(), activeEnemies.end(), task->getEnemyIndex());
    if (found != activeEnemies.end())
        activeEnemies.erase(found);
}

// ---- the street ----

int PrototypeBoardScene::getStoryProgress() const { return street ? street->getScrollSteps() : 0; }

bool PrototypeBoardScene::isStreetBusy() const { return street && street->isAnyEnemyMoving(); }

// Lists, without repeats, the piece kinds that help against the characters now active on the
// street. It is empty without a street or a case.
std::vector<int> PrototypeBoardScene::getWantedKinds() const
{
    std::vector<int> wanted;
    if (!street || !caseRecord)
        return wanted;
    auto add = [&wanted](int kind) {
        if (std::find(wanted.begin(), wanted.end(), kind) == wanted.end())
            wanted.push_back(kind);
    };
    for (StreetEnemyNode* character : street->getActiveCharacters(false)) {
        const int t = character->task ? character->task->targetId : -1;
        const PuzzleDefinition* definition = caseRecord->findPuzzleDefinition(t);
        if (!definition)
            continue;
        // A level 1 target is collected directly. A level 2 target comes as a reward from other
        // pieces, so those are listed instead: for target 12, kinds 3 and 5 are added if both have
        // rewardKind 12. Other levels add nothing.
        if (definition->level == 1)
            add(t);
        else if (definition->level == 2)
            for (int kind = 1; kind <= kLastKind; ++kind)
                if (const PuzzleDefinition* other = caseRecord->findPuzzleDefinition(kind); other && other->rewardKind == t)
                    add(kind);
    }
    return wanted;
}

void PrototypeBoardScene::setFutureTasksVisible(bool visible)
{
    futureTasksVisible = visible;
    if (street)
        street->applyFutureTasksVisible(visible);
}

void PrototypeBoardScene::playStreetSection(const char* section)
{
    // Only the name "bonus" makes a difference; any other section plays the cue with false.
    if (street && section)
        street->playDetectiveCue(std::string(section) == "bonus");
}

// Gives the street characters of type 7 that have no linked piece yet, each with a start point in
// scene space. A character without a task gets a target count of 0.
std::vector<BoardBomber> PrototypeBoardScene::getIdleBombers()
{
    std::vector<BoardBomber> bombers;
    if (!street)
        return bombers;
    // Characters gone from the street lose their links, so a new one at a reused address starts free.
    const std::vector<StreetEnemyNode*>& present = street->getEnemies();
    // Keys are only compared as addresses and never dereferenced, so entries for deleted
    // characters can still be tested. erase() returns the next valid iterator, which keeps the
    // loop going after a removal.
    for (auto it = streetLinks.begin(); it != streetLinks.end();)
        it = std::find(present.begin(), present.end(), it->first) == present.end() ? streetLinks.erase(it) : std::next(it);
    for (StreetEnemyNode* character : street->getActiveCharacters(false)) {
        if (character->streetType != 7 || streetLinks.count(character))
            continue;
        BoardBomber bomber;
        bomber.character = character;
        const CCPoint2D at = worldToLocal(street->localToWorld(character->getPosition()));
        bomber.start = CCPoint2D(at.x - 15.0f, at.y - 80.0f);
        bomber.targetCount = character->task ? character->task->targetCount : 0;
        bombers.push_back(bomber);
    }
    return bombers;
}

// The pointer is matched against the characters now on the street before use, so one that has left
// is simply not found.
void PrototypeBoardScene::onCharacterActs(void* character)
{
    if (street && character)
        for (StreetEnemyNode* enemy : street->getEnemies())
            if (enemy == character)
                enemy->playAnimation(StreetEnemyNode::kAction);
}

// The results are plain handles to compare or to pass back to onCharacterActs() and
// linkStreetCharacter(); the street keeps the nodes.
std::vector<void*> PrototypeBoardScene::getStreetCharacters(int taskType)
{
    std::vector<void*> characters;
    if (street)
        for (StreetEnemyNode* enemy : street->getEnemies())
            if (enemy->task && enemy->task->type == taskType)
                characters.push_back(enemy);
    return characters;
}

// A linked character is skipped by getIdleBombers(). Passing a null piece removes the link and
// makes it idle again, and a new piece replaces an earlier one.
void PrototypeBoardScene::linkStreetCharacter(void* character, Puzzle* piece)
{
    if (!character)
        return;
    if (piece)
        streetLinks[character] = piece;
    else
        streetLinks.erase(character);
}
