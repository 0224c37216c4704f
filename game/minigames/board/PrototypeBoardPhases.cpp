// The board after a collection: pieces leave and are counted, the columns settle and refill, and the turn phases
// let the street's enemies act (evidences thrown into the panel, bombs thrown, ticking and exploding, changers
// jumping onto pieces). Every random choice uses the game's one seeded generator.
#include "game/minigames/board/PrototypeBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "engine/core/SmoothPath.h"
#include "game/rules/Task.h"

using namespace engine;

namespace {

constexpr int kBombKind = 21;
constexpr int kChangerKind = 20;
constexpr int kCoinKind = 17;
constexpr int kEvidenceSound = 109;
constexpr int kBombTickSound = 153;
constexpr int kBlastSound = 152;
constexpr int kFlashSound = 9;
constexpr float kDropSeconds = 0.55f;
constexpr float kLeaveSeconds = 0.2f;
// A blast's whole course: the refill starts 0.58 s in and then gets 0.65 s, the same wait the
// spawning phase gives it. It also sets how long the operation pause lasts.
constexpr float kBlastSeconds = 1.23f;
// One half of a throw. Both halves take 0.68 s, and the waits in throwEvidences and throwBombs are
// sized to outlast that.
constexpr float kThrowHalf = 0.34f;
constexpr int kBoardSceneTopZ = 4;

const char* phaseName(int phase)
{
    switch (phase) {
    case kPhaseThrowingEvidences: return "Throwing evidences";
    case kPhaseWaitingForInput: return "Waiting for input";
    case kPhaseSpawning: return "Spawning new puzzles";
    case kPhaseDestroyers: return "Updating destroyers";
    case kPhaseChangers: return "Updating changers";
    case kPhaseThrowingBombs: return "Throwing bombs";
    case kPhaseCleaningUp: return "Cleaning up";
    default: return "Unknown phase";
    }
}

// Returns 0 for an empty range instead of dividing by zero, so callers test for an empty list
// before they index with it. A call with n above zero draws one number, so adding or dropping a
// call shifts the later choices made from the same seed.
int randomBelow(size_t n) { return n == 0 ? 0 : static_cast<int>(static_cast<size_t>(ccRandom()) % n); }

// The two Bezier halves of a throw from start through the middle point to end: the middle point is the midpoint
// moved along the left normal of (end - start) by offset(distance).
void throwHalves(const CCPoint2D& start, const CCPoint2D& end, float sideFactor, float sideBase,
                 CCBezierControlPoints* first, CCBezierControlPoints* second)
{
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A throw that ends where it starts has no direction; its normal is zero, so the middle point
    // stays on the spot and nothing is divided by zero.
    const float nx = length > 0.0f ? -dy / length : 0.0f, ny = length > 0.0f ? dx / length : 0.0f;
    // The bow grows with the distance. From (0, 0) to (300, 400) the length is 500 and the normal
    // (-0.8, 0.6); with factor 1 and base 200 the side is 250, which moves the midpoint (150, 200)
    // to (-50, 350). A negative factor bows the path to the other side.
    const float side = sideFactor * (length * 0.1f + sideBase);
    const CCPoint2D points[3] = {start, CCPoint2D((start.x + end.x) / 2.0f + nx * side, (start.y + end.y) / 2.0f + ny * side),
                                 end};
    std::vector<CCPoint2D> c1, c2;
    // Three points make two segments, so index 0 of both lists shapes the way to the middle point
    // and index 1 the way from it to the end.
    computeSmoothPathControlPoints(points, 3, c1, c2);
    first->controlPoint1 = c1[0];
    first->controlPoint2 = c2[0];
    first->endPosition = points[1];
    second->controlPoint1 = c1[1];
    second->controlPoint2 = c2[1];
    second->endPosition = end;
}

// The image's part of a throw: it swells to 1.5 and back and turns twice.
void spinImage(Puzzle* piece, float delay)
{
    // The image is a child with its own actions, so its scaling and turning do not disturb the
    // path its piece follows. The delay has to equal the piece's own wait before it moves, or the
    // spin and the flight drift apart.
    CCNode* image = piece->getImage();
    if (!image)
        return;
    image->setScale(0.1f);
    image->startAction(CCSequence::create(CCDelayTime::create(delay), CCEaseIn::create(CCScaleTo::create(kThrowHalf, 1.5f), 2.0f),
                                          CCEaseOut::create(CCScaleTo::create(kThrowHalf, 1.0f), 2.0f), nullptr));
    image->startAction(CCSequence::create(CCDelayTime::create(delay), CCRotateBy::create(2.0f * kThrowHalf, 720.0f), nullptr));
}

bool isLevelOneTarget(const Puzzle* p) { return p->getLevel() == 1 && p->isNonEnemy() && !p->isMarkedForDestruction(); }
bool isLevelTwoVictim(const Puzzle* p) { return p->getLevel() == 2 && !p->isMarkedForDestruction(); }

} // namespace

// ---- collection ----

void PrototypeBoard::collectPieces(const std::vector<Puzzle*>& pieces, bool movePaid)
{
    // Without this an empty collection would still post its events and start a spawning phase.
    if (pieces.empty())
        return;
    // Enemy rewards are queued before the queue is topped up below, so they count among the
    // replacements: with 5 pieces taken, an otherwise empty queue and one reward, 4 more are
    // ordered.
    for (Puzzle* piece : pieces) {
        if (!piece->isEnemy())
            continue;
        MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(piece->getKind())));
        if (piece->getEnemyRewardKind() > 0)
            spawner_->spawn(1, piece->getEnemyRewardKind());
    }
    MinigameEventBus::post(new MinigameEventPuzzlesCollected(new EventData<std::vector<Puzzle*>>(pieces)));
    // The bar's progress is read on both sides of the event, so the difference is what this
    // collection added. It is handed to the leaving pieces.
    const int before = link()->getStoryProgress();
    MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(movePaid ? 1 : 0)));
    const int storyDelta = link()->getStoryProgress() - before;
    // Kept for throwBombs, which decides by it whether the enemies' timers advance this turn.
    movePaid_ = movePaid;
    // Each kind is heard once, however many of its pieces leave together.
    std::vector<int> heard;
    for (size_t j = 0; j < pieces.size(); ++j) {
        Puzzle* piece = pieces[j];
        if (!containsInt(heard, piece->getKind())) {
            heard.push_back(piece->getKind());
            AudioManager::getInstance()->playEffect(soundIdForPieceKind(piece->getKind()));
        }
        // The first piece alone carries the first flag, while the story gain is passed with all of
        // them.
        removePiece(piece, false, storyDelta, j == 0, true);
    }
    // This has to come before the phase change: setPhase settles the board at once, and the
    // settling takes its new pieces from this queue.
    topUpQueue(static_cast<int>(pieces.size()));
    setPhase(kPhaseSpawning);
}

// Orders just what the queue lacks to replace the removed pieces. With 5 removed and 3 queued it
// spawns 2; with 6 queued it spawns none.
void PrototypeBoard::topUpQueue(int removed)
{
    const int missing = removed - static_cast<int>(spawner_->getQueue().size());
    if (missing > 0)
        spawner_->spawn(missing);
}

// Takes a piece off the board's books at once (street link, special list, grid cell) and lets the
// node animate away afterwards. Collections and blasts both end here; a null piece is ignored.
void PrototypeBoard::removePiece(Puzzle* piece, bool vanish, int storyDelta, bool first, bool withParticles)
{
    if (!piece)
        return;
    // The link is cut on both sides before the street's characters are listed again. Pieces beyond
    // the end of that list keep the link they had.
    if (void* character = piece->getStreetLink()) {
        piece->setStreetLink(nullptr);
        link()->linkStreetCharacter(character, nullptr);
        // The kind's characters go, one each, to the other pieces of the kind.
        std::vector<void*> characters = link()->getStreetCharacters(puzzleKindToTaskType(piece->getKind()));
        size_t next = 0;
        forEachPiece([&](Puzzle* other) {
            if (other == piece || other->getKind() != piece->getKind() || next >= characters.size())
                return;
            other->setStreetLink(characters[next]);
            link()->linkStreetCharacter(characters[next], other);
            ++next;
        });
    }
    // The ticking is shared by all armed bombs, so it stops only when no other armed bomb is left.
    // The leaving piece is still in the list here and is therefore excluded by hand.
    if (piece->getKind() == kBombKind &&
        std::none_of(specialPieces_.begin(), specialPieces_.end(), [piece](const Puzzle* p) {
            return p != piece && p->getKind() == kBombKind && p->isArmed();
        }))
        AudioManager::getInstance()->stopEffect(kBombTickSound);
    specialPieces_.erase(std::remove(specialPieces_.begin(), specialPieces_.end(), piece), specialPieces_.end());
    CCNode* holder = getParent();
    // The definition's note names the particle effect. The effect is added to the board's parent,
    // hence the conversion through world coordinates, and it removes itself when finished.
    if (withParticles && holder && piece->getDefinition() && !piece->getDefinition()->note.empty()) {
        if (CCParticleSystemQuad* particles = CCParticleSystemQuad::create(piece->getDefinition()->note)) {
            particles->setAutoRemoveOnFinish(true);
            particles->setPosition(holder->worldToLocal(localToWorld(piece->centre())));
            holder->addChild(particles, 11);
        }
    }
    // The cell must still hold this very piece. Otherwise a piece that is not in the grid, or has
    // been replaced there, would clear another piece's cell and give up a reference the grid does
    // not hold for it.
    const bool inGrid = piece->getColumn() >= 0 && piece->getColumn() < kColumns && piece->getRow() >= 0 &&
                        piece->getRow() < kGridRows && grid_[piece->getColumn()][piece->getRow()] == piece;
    if (inGrid)
        grid_[piece->getColumn()][piece->getRow()] = nullptr;
    // Every leaving piece is in flight until it lands, whoever took it off.
    ++piecesInFlight_;
    piece->leave(vanish, storyDelta, first, kLeaveSeconds);
    // Its parent keeps it while it leaves; the grid's reference goes now, so a scene torn down meanwhile frees it.
    if (inGrid)
        piece->release();
}

// ---- gravity and refill ----

void PrototypeBoard::settleBoard()
{
    // Row 0 is the bottom. Going upwards lets each piece fall onto ones that have already settled,
    // so one pass closes all the gaps.
    for (int column = 0; column < kColumns; ++column) {
        int empty = 0;
        for (int row = 0; row < kRows - 1; ++row) {
            // A drop changes only this row and those below it, which the loop has passed, so the
            // count stays that of the holes present before the column moved.
            if (Puzzle* piece = grid_[column][row])
                dropPiece(piece, kDropSeconds);
            else
                ++empty;
        }
        // The column's new pieces are counted here once: by the top piece's fall, or the holes plus the top cell.
        if (Puzzle* top = grid_[column][kRows - 1]) {
            // The top piece is dropped first because its new row gives the count: if it ends at
            // kRows - 3 it fell 2 cells, and 2 new pieces are needed.
            dropPiece(top, kDropSeconds);
            dropNewPieces(column, kRows - 1 - top->getRow());
        } else {
            dropNewPieces(column, empty + 1);
        }
    }
}

// Moves a piece down to the lowest free cell directly beneath it. The grid and the piece's cell
// change at once and the animation only follows, so later steps already see the settled board.
void PrototypeBoard::dropPiece(Puzzle* piece, float seconds)
{
    const int column = piece->getColumn();
    const int row = piece->getRow();
    int k = 0;
    // Counts the empty cells in one unbroken run. From row 5 with rows 2 to 4 empty and row 1
    // filled, k becomes 3 and the piece lands in row 2.
    while (row - k - 1 >= 0 && !grid_[column][row - k - 1])
        ++k;
    // A piece that already rests on something keeps whatever action it is running.
    if (k == 0)
        return;
    if (row < kGridRows && grid_[column][row] == piece)
        grid_[column][row] = nullptr;
    grid_[column][row - k] = piece;
    piece->setCell(column, row - k);
    piece->hideWhileAboveScreen();
    // A drop still under way is replaced; two of them would pull the same piece to different
    // targets.
    piece->stopActionByTag(kDropActionTag);
    // The fall is followed by 0.55 s of squash and stretch that ends at scale 1, so a drop of 0.55
    // s runs for 1.1 s in all.
    CCAction* drop = piece->startAction(CCSequence::create(
        CCEaseSineInOut::create(CCMoveTo::create(seconds, cellPosition(column, row - k))), CCScaleTo::create(0.1f, 1.0f, 0.92f),
        CCScaleTo::create(0.1f, 1.0f, 1.06f), CCScaleTo::create(0.15f, 1.0f, 0.96f), CCScaleTo::create(0.2f, 1.0f, 1.0f), nullptr));
    drop->setTag(kDropActionTag);
}

// Fills a column from the rows above the visible ones. With count 2 the pieces enter at kRows and
// kRows + 1 and land at kRows - 2 and kRows - 1. The fall of one comes before the next is placed,
// so each finds the right resting place.
void PrototypeBoard::dropNewPieces(int column, int count)
{
    for (int i = 0; i < count && kRows + i < kGridRows; ++i) {
        Puzzle* piece = spawner_->takeFirst();
        // An empty queue leaves the remaining cells open, which is why the queue is topped up
        // before settling.
        if (!piece) {
            CCLog("Board: the spawner has no piece left for column %d", column);
            return;
        }
        grid_[column][kRows + i] = piece;
        placePiece(piece, column, kRows + i);
        dropPiece(piece, kDropSeconds);
    }
}

// Puts a piece on the board as a node and registers it if it is an enemy. The grid entry is the
// caller's job and is set before this call.
void PrototypeBoard::placePiece(Puzzle* piece, int column, int row)
{
    piece->setCell(column, row);
    piece->setPosition(cellPosition(column, row));
    addChild(piece, 2);
    registerSpecialPiece(piece);
}

// Keeps an enemy in the special list once, so that a pass ticks it once. The check matters because
// pieces changed in place also come here, not just newly placed ones. Other pieces are ignored.
void PrototypeBoard::registerSpecialPiece(Puzzle* piece)
{
    if (!piece->isEnemy() || std::find(specialPieces_.begin(), specialPieces_.end(), piece) != specialPieces_.end())
        return;
    specialPieces_.push_back(piece);
    if (piece->getKind() != kChangerKind)
        return;
    // A changer belongs to the first paparazzo on the street that has none.
    for (void* character : link()->getStreetCharacters(6)) {
        bool taken = false;
        // A character counts as taken when any piece on the board links to it. If all are taken,
        // the changer stays without a character.
        forEachPiece([&](Puzzle* p) { taken = taken || p->getStreetLink() == character; });
        if (!taken) {
            piece->setStreetLink(character);
            link()->linkStreetCharacter(character, piece);
            return;
        }
    }
}

// Gives null when no case is set or the case does not define the kind, and the callers each handle
// that. A piece meant for the grid has to be retained by the caller, since removal later releases
// the grid's reference.
Puzzle* PrototypeBoard::makePiece(int kind)
{
    PuzzleDefinition* definition = currentCase_ ? currentCase_->findPuzzleDefinition(kind) : nullptr;
    return definition ? Puzzle::create(definition) : nullptr;
}

std::vector<Puzzle*> PrototypeBoard::piecesWhere(bool (*test)(const Puzzle*)) const
{
    std::vector<Puzzle*> found;
    forEachPiece([&](Puzzle* p) {
        if (test(p))
            found.push_back(p);
    });
    return found;
}

// ---- the phase machine ----

void PrototypeBoard::setPhase(int phase)
{
    // Entering a phase runs its work immediately, and a phase with nothing to do enters the next
    // one from inside this call. On a paid move with no bombers, firing bombs or changers, one
    // call can run from throwing bombs through to waiting for input.
    phase_ = phase;
    CCLog("%s", phaseName(phase));
    switch (phase) {
    case kPhaseThrowingEvidences:
        touchAllowed_ = true;
        throwEvidences();
        break;
    case kPhaseWaitingForInput:
        touchAllowed_ = true;
        break;
    case kPhaseSpawning:
        touchAllowed_ = false;
        settleBoard();
        // In the normal case the wait outlasts the 0.55 s fall, so the bombers act on pieces that
        // have come down.
        setPhaseAfter(kPhaseThrowingBombs, freeOnlyMode_ ? 0.5f : 0.65f);
        break;
    case kPhaseDestroyers:
        touchAllowed_ = false;
        updateDestroyers();
        break;
    case kPhaseChangers:
        touchAllowed_ = false;
        updateChangers();
        break;
    case kPhaseThrowingBombs:
        touchAllowed_ = false;
        throwBombs();
        break;
    case kPhaseCleaningUp:
        // Cleaning up has no work of its own and turns into waiting for input at once.
        phase_ = kPhaseWaitingForInput;
        CCLog("%s", phaseName(kPhaseWaitingForInput));
        touchAllowed_ = true;
        break;
    default:
        break;
    }
}

// Schedules the next phase and blocks touches until then. One phase can be waiting at a time: the
// tag lets a new call cancel the earlier one. The callback takes no argument, so the phase travels
// in delayedPhase_.
void PrototypeBoard::setPhaseAfter(int phase, float seconds)
{
    stopActionByTag(kPhaseActionTag);
    touchAllowed_ = false;
    delayedPhase_ = phase;
    CCAction* delayed = startAction(CCSequence::createFromPair(
        CCDelayTime::create(seconds), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::enterDelayedPhase))));
    delayed->setTag(kPhaseActionTag);
}

// Evidences waiting to be thrown go first; throwEvidences then leads on to the bombs, so both
// branches join there.
void PrototypeBoard::startTurnPhases()
{
    if (pendingEvidences_.empty()) {
        link()->playStreetSection("new_task");
        setPhase(kPhaseThrowingBombs);
    } else {
        setPhase(kPhaseThrowingEvidences);
    }
}

// Raises a flag and starts a timer to end the pause. The timer has no tag, so setPhaseAfter does
// not cancel it when it replaces a waiting phase.
void PrototypeBoard::pauseForOperation(float seconds)
{
    operationPause_ = true;
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(seconds), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::endOperationPause))));
}

// ---- phase 1: evidences ----

void PrototypeBoard::throwEvidences()
{
    // The early return also protects the n - 1 below, which would wrap round for an empty list.
    if (pendingEvidences_.empty()) {
        setPhase(kPhaseThrowingBombs);
        return;
    }
    link()->playStreetSection("bonus");
    const size_t n = pendingEvidences_.size();
    // Covers the last flight and 0.2 s more. For 3 evidences that is 0.06 + 0.15 + 0.68 + 0.2 =
    // 1.09 s, while the last one lands at 0.89 s.
    setPhaseAfter(kPhaseThrowingBombs, (n - 1) * 0.03f + 0.15f + 2.0f * kThrowHalf + 0.2f);
    AudioManager::getInstance()->playEffect(kEvidenceSound);
    CCNode* scene = getParent();
    // Works on a copy, because an evidence without a flight is taken off the pending list inside
    // this loop.
    const std::vector<int> kinds = pendingEvidences_;
    float stagger = 0.0f;
    for (int kind : kinds) {
        CCPoint2D start, end;
        Puzzle* piece = scene ? makePiece(kind) : nullptr;
        if (!piece || !link()->getEvidenceFlight(kind, &start, &end)) {
            // Nothing to fly (no definition of the kind, or nowhere to fly): the resource is added at once.
            if (!piece)
                CCLog("Board: evidence kind %d has no definition in the case; added without a flight", kind);
            onEvidenceArrived(nullptr);
            continue;
        }
        piece->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // The piece stays hidden until the toggle in its sequence shows it after 0.15 s.
        piece->setVisible(false);
        piece->setPosition(CCPoint2D(start.x + 22.0f, start.y + 27.0f));
        scene->addChild(piece, static_cast<int>(scene->childCount()) - 1);
        CCBezierControlPoints first, second;
        throwHalves(piece->getPosition(), end, 1.0f, 200.0f, &first, &second);
        piece->startAction(CCSequence::create(
            CCDelayTime::create(0.15f), CCToggleVisibility::create(), CCDelayTime::create(stagger),
            CCEaseIn::create(CCBezierTo::create(kThrowHalf, first), 2.0f), CCEaseOut::create(CCBezierTo::create(kThrowHalf, second), 2.0f),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&PrototypeBoard::onEvidenceArrived)), nullptr));
        spinImage(piece, stagger + 0.15f);
        // Only evidences that fly push the next one back, so skipped kinds leave no gap in the
        // stream.
        stagger += 0.03f;
    }
}

// Takes the front entry of the pending list whichever node lands; a null node stands for an
// arrival without a flight. Each evidence causes one arrival, so each entry is counted once. With
// the list empty the call does nothing.
void PrototypeBoard::onEvidenceArrived(CCNode* flying)
{
    if (pendingEvidences_.empty())
        return;
    const int kind = pendingEvidences_.front();
    pendingEvidences_.erase(pendingEvidences_.begin());
    if (currentCase_)
        currentCase_->setResource(kind, currentCase_->getResource(kind) + 1);
    link()->onEvidenceArrived(kind);
    if (flying)
        flying->removeFromParent(true);
}

// ---- phase 6: bombs ----

void PrototypeBoard::throwBombs()
{
    CCNode* scene = getParent();
    bool thrown = false;
    targetedCells_.clear();
    for (const BoardBomber& bomber : link()->getIdleBombers()) {
        // A cell already taken by a bomb of this phase is no target for the next.
        std::vector<Puzzle*> targets = piecesWhere(isLevelOneTarget);
        // A cell is packed as column * kColumns + row and unpacked in onBombLanded by division and
        // remainder, which needs rows below kColumns. Were kColumns 7, column 2 and row 3 would
        // give 17, and 17 / 7 and 17 % 7 give 2 and 3 again.
        targets.erase(std::remove_if(targets.begin(), targets.end(), [this](const Puzzle* p) {
                          return containsInt(targetedCells_, p->getColumn() * kColumns + p->getRow());
                      }),
                      targets.end());
        // A bomber without a target, or a board without a parent, throws nothing; the other
        // bombers still get their turn.
        if (targets.empty() || !scene)
            continue;
        Puzzle* bomb = makePiece(kBombKind);
        if (!bomb)
            continue;
        Puzzle* target = targets[randomBelow(targets.size())];
        targetedCells_.push_back(target->getColumn() * kColumns + target->getRow());
        // The cell is remembered rather than the piece in it, so the landing depends on what the
        // cell holds by then.
        bombTargets_.emplace_back(bomb, target->getColumn() * kColumns + target->getRow());
        bomb->setStreetLink(bomber.character);
        link()->linkStreetCharacter(bomber.character, bomb);
        // The landed bomb joins the special pieces, and on a paid move the destroyer pass that
        // follows ticks it in the same turn.
        bomb->setNeed(bomber.targetCount + 1);
        bomb->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        bomb->setVisible(false);
        bomb->setPosition(CCPoint2D(bomber.start.x - 15.0f, bomber.start.y - 80.0f));
        scene->addChild(bomb, kBoardSceneTopZ);
        const CCPoint2D top(target->centre().x, target->getPosition().y + target->getContentSize().height * 0.5f);
        // The bomb flies as a child of the scene, so the aim point on the target has to be
        // converted out of the board's coordinates.
        const CCPoint2D end = scene->worldToLocal(localToWorld(top));
        CCBezierControlPoints first, second;
        // The negative factor bows the path to the opposite side from the evidences' throw.
        throwHalves(bomb->getPosition(), end, -1.0f, 100.0f, &first, &second);
        link()->onCharacterActs(bomber.character);
        AudioManager::getInstance()->playEffect(kEvidenceSound);
        bomb->startAction(CCSequence::create(
            CCDelayTime::create(0.15f), CCToggleVisibility::create(), CCEaseIn::create(CCBezierTo::create(kThrowHalf, first), 2.0f),
            CCEaseOut::create(CCBezierTo::create(kThrowHalf, second), 2.0f),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&PrototypeBoard::onBombLanded)), nullptr));
        spinImage(bomb, 0.15f);
        thrown = true;
    }
    // Bomb and changer timers advance only after a paid move; otherwise the turn ends here.
    const int next = movePaid_ ? kPhaseDestroyers : kPhaseCleaningUp;
    // A throw lasts 0.15 + 0.68 = 0.83 s, so the bombs are in the grid just before the next phase
    // looks at them.
    if (thrown)
        setPhaseAfter(next, 0.84f);
    else
        setPhase(next);
}

void PrototypeBoard::onBombLanded(CCNode* node)
{
    // A node with no remembered target is ignored, so a bomb cannot land twice.
    auto found = std::find_if(bombTargets_.begin(), bombTargets_.end(), [node](const auto& e) { return e.first == node; });
    if (found == bombTargets_.end())
        return;
    auto* bomb = static_cast<Puzzle*>(node);
    const int column = found->second / kColumns, row = found->second % kColumns;
    bombTargets_.erase(found);
    targetedCells_.erase(std::remove(targetedCells_.begin(), targetedCells_.end(), column * kColumns + row), targetedCells_.end());
    // Ends the flight's leftovers on the piece and its image before the bomb becomes a board
    // piece; the image's scale and rotation are reset further down for the same reason.
    bomb->stopAllActions();
    if (bomb->getImage())
        bomb->getImage()->stopAllActions();
    // It flew with its centre as the anchor, while pieces on the board stand on the middle of
    // their bottom edge.
    bomb->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    // Keeps the bomb alive while it changes parents, as leaving the scene could drop its last
    // reference.
    bomb->retain();
    bomb->removeFromParent(false);
    // The piece hit goes outright, without removePiece: it has no leaving animation and is not
    // counted as in flight.
    if (Puzzle* taken = grid_[column][row]) {
        specialPieces_.erase(std::remove(specialPieces_.begin(), specialPieces_.end(), taken), specialPieces_.end());
        grid_[column][row] = nullptr;
        taken->removeFromParent(true);
        taken->release();
    }
    // The grid takes over the retained reference.
    grid_[column][row] = bomb;
    placePiece(bomb, column, row);
    bomb->setVisible(true);
    if (CCNode* image = bomb->getImage()) {
        image->setScale(1.0f);
        image->setRotation(0.0f);
        image->startAction(CCSequence::createFromPair(CCScaleTo::create(0.1f, 0.9f), CCScaleTo::create(0.1f, 1.0f)));
    }
}

// ---- phase 4: destroyers ----

void PrototypeBoard::updateDestroyers()
{
    bool exploded = false;
    int taken = 0;
    // The loop runs over a copy, so a change to the special list during the pass cannot upset it.
    const std::vector<Puzzle*> special = specialPieces_;
    for (Puzzle* piece : special) {
        if (piece->getKind() != kBombKind || piece->isMarkedForDestruction())
            continue;
        const int result = piece->tick();
        if (result == Puzzle::kTickArmed) {
            // The sound is stopped in removePiece, once the last armed bomb leaves.
            AudioManager::getInstance()->playEffect(kBombTickSound, true);
        } else if (result == Puzzle::kTickFires) {
            taken += explodeBomb(piece);
            exploded = true;
        }
    }
    // The queue must hold every piece the pass's blasts took, or the refill leaves holes.
    topUpQueue(taken);
    // The last pieces leave the grid at 0.28 s, so settling at 0.58 s finds all the holes. After a
    // blast the turn goes back to throwing bombs instead of on to the changers.
    if (exploded) {
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.58f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::settleAfterBlast))));
        setPhaseAfter(kPhaseThrowingBombs, kBlastSeconds);
    } else {
        setPhase(kPhaseChangers);
    }
}

// Takes the bomb and its neighbours in the 3 by 3 block, sparing other enemies, and returns how
// many pieces go so that the queue can be topped up. A full block with one other enemy in it gives
// 8. The pieces are only marked now and leave later through onPieceExplodes.
int PrototypeBoard::explodeBomb(Puzzle* bomb)
{
    std::vector<Puzzle*> taken{bomb};
    bomb->markForDestruction();
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr) {
            Puzzle* p = pieceAtCell(bomb->getColumn() + dc, bomb->getRow() + dr);
            // A piece another blast of this pass took already is not taken twice.
            if (!p || p == bomb || p->isEnemy() || p->isMarkedForDestruction())
                continue;
            // Marking at once, ahead of the removal, keeps the piece out of later blasts and out
            // of the target lists of bombers and changers.
            p->markForDestruction();
            taken.push_back(p);
        }
    pauseForOperation(kBlastSeconds);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.13f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::playBlastSound))));
    // The bomb is first in the list and bursts at 0.13 s, together with the sound; its neighbours
    // follow at 0.28 s.
    for (size_t i = 0; i < taken.size(); ++i)
        taken[i]->startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.13f + (i == 0 ? 0.0f : 0.15f)),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&PrototypeBoard::onPieceExplodes))));
    return static_cast<int>(taken.size());
}

void PrototypeBoard::playBlastSound() { AudioManager::getInstance()->playEffect(kBlastSound); }

// Leaves the explosion on the board's parent, where it outlives the piece and removes itself after
// 0.77 s. The piece then goes through removePiece with no story gain and no particles.
void PrototypeBoard::onPieceExplodes(CCNode* node)
{
    auto* piece = static_cast<Puzzle*>(node);
    if (CCNode* holder = getParent()) {
        if (auto* blast = SamAnim::SamAnimNode::create("Animations_Export/explosion.sam", 0, nullptr)) {
            blast->setPosition(holder->worldToLocal(localToWorld(piece->centre())));
            holder->addChild(blast, static_cast<int>(holder->childCount()) - 1);
            blast->playSection("01", false);
            blast->startAction(CCSequence::createFromPair(CCDelayTime::create(0.77f), CCRemoveSelf::create(true)));
        }
    }
    piece->setVisible(false);
    removePiece(piece, true, 0, false, false);
}

// ---- phase 5: changers ----

void PrototypeBoard::updateChangers()
{
    bool acted = false;
    const std::vector<Puzzle*> special = specialPieces_;
    for (Puzzle* changer : special) {
        // The kind is tested first, so bombs in the list are not ticked here a second time.
        if (changer->getKind() != kChangerKind || changer->tick() != Puzzle::kTickFires)
            continue;
        // The list is built anew for each changer, because the previous one has marked its victim
        // and that piece must not be chosen again.
        const std::vector<Puzzle*> victims = piecesWhere(isLevelTwoVictim);
        if (victims.empty()) {
            // With nobody to jump on, the changer begins its countdown again where it stands.
            changer->resetTimer();
            continue;
        }
        Puzzle* victim = victims[randomBelow(victims.size())];
        victim->markForDestruction();
        // The old cell is saved now, since the changer takes over the victim's cell further down.
        const int fromColumn = changer->getColumn(), fromRow = changer->getRow();
        // A new basic piece fills the cell the changer leaves. If it cannot be made, that cell
        // stays empty.
        Puzzle* fresh = makePiece(randomBasicKind());
        grid_[fromColumn][fromRow] = nullptr;
        if (fresh) {
            // This reference is the grid's own; the changer takes its existing one along to the
            // new cell.
            fresh->retain();
            fresh->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
            grid_[fromColumn][fromRow] = fresh;
            placePiece(fresh, fromColumn, fromRow);
            reorderChild(fresh, victim->getZOrder());
        }
        // The grid's reference of the victim moves to the changer; the victim goes on its own shortly.
        grid_[victim->getColumn()][victim->getRow()] = changer;
        changer->setCell(victim->getColumn(), victim->getRow());
        // Raises the changer above its neighbours for the jump; onChangerLanded lowers it again.
        reorderChild(changer, changer->getZOrder() + 1);
        changer->startAction(CCSequence::createFromPair(
            CCEaseSineInOut::create(CCMoveTo::create(0.4f, cellPosition(victim->getColumn(), victim->getRow()))),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&PrototypeBoard::onChangerLanded))));
        changer->startAction(CCSequence::createFromPair(CCScaleTo::create(0.2f, 1.7f), CCScaleTo::create(0.2f, 1.0f)));
        // The victim disappears just before the changer lands at 0.4 s. Until then its parent
        // keeps it alive, although the grid's reference is released on the next line.
        victim->startAction(CCSequence::createFromPair(CCDelayTime::create(0.396f), CCRemoveSelf::create(true)));
        victim->release();
        if (void* character = changer->getStreetLink())
            link()->onCharacterActs(character);
        acted = true;
    }
    // The wait outlasts the 0.4 s jump, so the changer has landed before touches are allowed
    // again.
    if (acted)
        setPhaseAfter(kPhaseCleaningUp, 0.5f);
    else
        setPhase(kPhaseCleaningUp);
}

// Finishes a jump: it shows a flash that grows, fades and removes itself, then restarts the
// countdown from the landing.
void PrototypeBoard::onChangerLanded(CCNode* node)
{
    auto* changer = static_cast<Puzzle*>(node);
    AudioManager::getInstance()->playEffect(kFlashSound);
    if (CCNode* holder = getParent()) {
        if (CCSprite* flash = CCSprite::createFromFrameName("paparazzo_flash.png")) {
            const CCPoint2D at = holder->worldToLocal(localToWorld(changer->getPosition()));
            flash->setPosition(CCPoint2D(at.x - 28.0f, at.y + 75.0f));
            holder->addChild(flash, static_cast<int>(holder->childCount()) - 1);
            flash->startAction(CCSequence::create(CCScaleTo::create(0.3f, 3.86f), CCFadeOut::create(0.3f), CCRemoveSelf::create(true),
                                                  nullptr));
        }
    }
    reorderChild(changer, 1);
    changer->resetTimer();
}

// ---- events ----

void PrototypeBoard::registerEvents()
{
    for (MinigameEventId id : {kEventStreetEnemyLeftTheNode, kEventForceSpawningAnEnemyPuzzle, kEventAddPuzzleToPuzzleFactory})
        MinigameEventBus::subscribe(this, id);
}

// The payload is checked by its type, and an event with another payload changes nothing. The
// result is false on all paths.
bool PrototypeBoard::handleEvent(MinigameEvent* event)
{
    if (event->getId() == kEventAddPuzzleToPuzzleFactory) {
        if (auto* data = dynamic_cast<PuzzleGatheredData*>(event->getPayload()))
            spawner_->spawn(data->count, data->kind);
    } else if (event->getId() == kEventForceSpawningAnEnemyPuzzle) {
        auto* data = dynamic_cast<EventData<Task*>*>(event->getPayload());
        Task* task = data ? data->getValue() : nullptr;
        if (!task)
            return false;
        const int kind = enemyIndexToPuzzleKind(task->getEnemyIndex());
        // This is a reference to the spawner's own queue, so the test made after forceEnemyPiece
        // sees its current front.
        std::vector<Puzzle*>& queue = spawner_->getQueue();
        if (kind == kBombKind) {
            // A bomb is thrown, not placed: the queued one is dropped and the throwing phase is
            // entered almost at once, replacing any phase that was waiting.
            if (!queue.empty() && queue.front()->getKind() == kBombKind) {
                spawner_->dropQueued(1, kBombKind);
                setPhaseAfter(kPhaseThrowingBombs, 0.01f);
            }
        } else if (kind != 0) {
            forceEnemyPiece(task, kind, 1);
            // The enemy has just appeared on the board, so a queued piece of the same kind at the
            // front is used up for it.
            if (!queue.empty() && queue.front()->getKind() == kind)
                spawner_->dropQueued(1, kind);
        }
    }
    return false;
}

// Turns up to count ordinary pieces, chosen at random, into the given kind. They change in place,
// so cells and grid references stay as they are. A message is shown if too few could be changed.
void PrototypeBoard::forceEnemyPiece(Task* task, int kind, int count)
{
    std::vector<int> order(kColumns * kRows);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A shuffle that swaps each place with itself or a later one gives a random order without
    // repeats. It draws one number fewer than there are cells, even if the first cell already
    // fits.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        std::swap(order[i], order[i + static_cast<size_t>(ccRandom()) % (order.size() - i)]);
    int changed = 0;
    for (int cell : order) {
        if (changed >= count)
            break;
        Puzzle* p = grid_[cell / kColumns][cell % kColumns];
        if (!p || p->isEnemy())
            continue;
        p->changeKind(kind);
        // Asked again after the change, because the new kind decides whether the piece needs a
        // countdown and a place in the special list.
        if (p->isEnemy()) {
            p->setNeed(task->targetCount + 1);
            registerSpecialPiece(p);
        }
        ++changed;
    }
    link()->addActiveEnemy(task->getEnemyIndex());
    if (changed < count)
        engineMessageBox("Could not force a spawn of a puzzle!", "Oops");
}

// ---- end of moves and fever ----

bool PrototypeBoard::hasFreePieces() const
{
    bool any = false;
    // Coins count even without the free flag.
    forEachPiece([&](Puzzle* p) { any = any || p->isFree() || p->getKind() == kCoinKind; });
    return any;
}

// Switches over once; further calls do nothing. Pieces of kind 6 are freed only if the board holds
// a coin, hence the second pass after all coins have been looked for.
void PrototypeBoard::enterCoinOnlyMode()
{
    if (freeOnlyMode_)
        return;
    freeOnlyMode_ = true;
    bool coins = false;
    forEachPiece([&](Puzzle* p) {
        if (p->getKind() == kCoinKind) {
            p->setFree(true);
            coins = true;
        }
    });
    if (coins)
        forEachPiece([](Puzzle* p) {
            if (p->getKind() == 6)
                p->setFree(true);
        });
    // Comes after the flags are set, so that the refresh works with the new ones.
    refreshDimmingAfterRelease();
}

void PrototypeBoard::clearFreeFlag(int kind)
{
    forEachPiece([kind](Puzzle* p) {
        if (p->getKind() == kind)
            p->setFree(false);
    });
}

// Converts the queued pieces as well as those on the board, so the next refill does not bring
// level two pieces back.
void PrototypeBoard::turnLevelTwoIntoCoins()
{
    forEachPiece([](Puzzle* p) {
        if (p->getLevel() == 2) {
            p->burstIntoCoin();
            // Sets the bottom anchor that board positions are based on once the piece has changed.
            p->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        }
    });
    spawner_->turnQueuedLevelTwoIntoCoins();
}

// In free-only mode the dimmer stays shown; otherwise it is hidden.
void PrototypeBoard::clearDimming()
{
    showDimmer(freeOnlyMode_);
    refreshDimmingAfterRelease();
}
