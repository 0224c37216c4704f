/*
 * Turns touches on a grid of pieces into chains, collects or cancels them on release, and lays out
 * the first fill. A touch is mapped to a piece, touchChainAt grows or shortens chain_ and the
 * dimming follows; lifting the finger runs releaseChain, which checks length and tutorial state,
 * queues reward pieces and hands the chain on for collection. Pick modes change what a touch does:
 * some still build chains, others react to one tap at a time. Each piece's chain state is the
 * shared record that hit handling, dimming and backtracking read and write, so the order of state
 * changes matters. Questions about the surrounding game go through link().
 */
#include "game/minigames/board/PrototypeBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/ChalkLine.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleChainedData.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {

// The board made last. The destructor clears it only if it still points at the dying board, so a
// newer board stays current when an older one goes.
PrototypeBoard* s_current = nullptr;

constexpr int kWildcard = 6;
constexpr int kPinSound = 151;
constexpr int kBombTickSound = 153;

// Kinds of which a chain may hold a single piece: once one is in the chain, applyEnemyExclusivity
// dims the others of that kind.
bool isExclusiveEnemyKind(int kind) { return kind == 11 || kind == 12 || kind == 18 || kind == 19; }

bool chainUnlocked(int kind)
{
    // Without a current profile every kind counts as locked, so chains earn no reward pieces.
    PlayerProfile* profile = currentPlayerProfile();
    return profile && profile->isChainUnlocked(kind);
}

bool contains(const std::vector<Puzzle*>& list, const Puzzle* piece)
{
    return std::find(list.begin(), list.end(), piece) != list.end();
}

bool neighbours(const Puzzle* a, const Puzzle* b)
{
    // Diagonals count, and so does the piece itself, since both differences may be 0.
    return std::abs(a->getRow() - b->getRow()) <= 1 && std::abs(a->getColumn() - b->getColumn()) <= 1;
}

// The one kind of a chain's non-wildcard pieces; 0 for wildcards only, -1 for two kinds.
int singleChainKind(const std::vector<Puzzle*>& chain)
{
    int kind = 0;
    for (const Puzzle* piece : chain) {
        if (piece->getKind() == kWildcard)
            continue;
        // 0 doubles as "no plain piece seen yet", so the kinds 6, 3, 6 give 3, the kinds 3, 5 give
        // -1 and 6, 6 gives 0. Callers test for kind <= 0 to reject both special results at once.
        if (kind == 0)
            kind = piece->getKind();
        else if (kind != piece->getKind())
            return -1;
    }
    return kind;
}

// Fixed first fills, one digit per piece. Rows are split by semicolons and the first group is the
// highest row number, so the text reads like the board on screen.
const char* const kLayouts[] = {
    "5,3,3,5,5,5;5,2,3,3,3,5;5,2,5,3,5,2;5,2,2,5,5,3;2,2,2,3,3,3;5,3,3,2,2,3",
    "2,3,3,3,5,3;2,3,5,2,2,2;5,3,2,5,5,2;5,3,2,5,3,2;2,5,2,2,2,3;3,3,5,3,3,5",
    "5,2,3,2,5,2;2,5,3,2,3,3;5,5,3,5,5,5;5,5,5,3,5,5;5,3,2,5,3,2;3,3,5,2,5,3;",
};

} // namespace

PrototypeBoard::PrototypeBoard() = default;

PrototypeBoard* PrototypeBoard::create(Case* caseRecord)
{
    auto* board = new PrototypeBoard();
    s_current = board;
    // The board is autoreleased, so a caller that wants to keep it must retain it or add it to a
    // parent within the frame.
    board->autorelease();
    board->initWithCase(caseRecord);
    return board;
}

PrototypeBoard* PrototypeBoard::getCurrent() { return s_current; }

PrototypeBoard::~PrototypeBoard()
{
    // The grid holds one reference to each of its pieces, as does pinned_, and both are given back
    // here. Code that empties a cell has to settle that reference itself and null the cell, or the
    // piece is released twice.
    for (auto& column : grid_)
        for (Puzzle*& piece : column)
            if (piece) {
                piece->release();
                piece = nullptr;
            }
    for (Puzzle* piece : pinned_)
        if (piece)
            piece->release();
    endChainFeedback();
    if (s_current == this)
        s_current = nullptr;
    spawner_.reset();
    AudioManager::getInstance()->stopEffect(kBombTickSound);
}

PrototypeBoardLink* PrototypeBoard::link() const
{
    // One shared fallback serves boards with no link set, so link() never returns null and callers
    // need no check.
    static PrototypeBoardLink plainBoard;
    return link_ ? link_ : &plainBoard;
}

bool PrototypeBoard::initWithCase(Case* caseRecord)
{
    if (!CCLayer::init())
        return false;
    for (auto& column : grid_)
        column.fill(nullptr);
    currentCase_ = caseRecord;
    registerEvents();
    discountOff_ = true;
    discountKind_ = -1;
    discountAmount_ = 0;
    setTouchPriority(-4);
    setTouchMode(kCCTouchesOneByOne);
    const float cell = cellSize();
    setContentSize(CCSize2D(kColumns * cell, kRows * cell));
    chalkLine_ = ChalkLine::create();
    pinLine_ = PinLine::create();
    touchAllowed_ = true;
    picksLeft_ = 0;
    pickMode_ = kPickChain;
    spawner_ = std::make_unique<BoardSpawner>();
    spawner_->setCase(caseRecord);
    // The lines sit at z 5 and the dimmer at z 1, so chalk and pins draw over the shade. A piece
    // moved to z 2 also comes out above it.
    if (chalkLine_)
        addChild(chalkLine_, 5);
    if (pinLine_)
        addChild(pinLine_, 5);
    setTouchEnabled(true);
    const CCColorRGBA8 shade(13, 15, 14, 210);
    if (isTabletLayout()) {
        dimmer_ = CCLayerColor::create(shade, 6.0f * cell, 7.0f * cell);
        if (dimmer_) dimmer_->setPosition(CCPoint2D(-4.0f, 12.0f));
    } else {
        dimmer_ = CCLayerColor::create(shade, 6.5f * cell, 7.5f * cell);
        if (dimmer_) dimmer_->setPosition(CCPoint2D(-4.0f - 0.5f * cell, cell * 0.5f / 1.41f - cell));
    }
    if (dimmer_) {
        dimmer_->setVisible(false);
        addChild(dimmer_, 1);
    }
    scheduleFrameUpdate();
    return true;
}

// ---- geometry ----

bool PrototypeBoard::isTabletLayout()
{
    // A side of exactly 1024 points selects the tablet layout, as in 1024 by 768, unless the other
    // side is 2048. Cell size, piece positions, hit testing and the dimmer all depend on this
    // answer, so they must keep asking the same function.
    const CCSize2D size = CCDirector::instance()->getWinSize();
    return (size.width == 1024.0f || size.height == 1024.0f) && size.width != 2048.0f && size.height != 2048.0f;
}

float PrototypeBoard::cellSize() { return isTabletLayout() ? 98.0f : 90.16f; }

CCPoint2D PrototypeBoard::cellPosition(int column, int row)
{
    // Rows count upward from the bottom. On a tablet cell (2, 1) lies at x = 98 / 2.1 + 2 * 98,
    // about 242.7, and y = 49 / 1.41 + 98, about 132.8. The other layout shifts the grid left by
    // 0.2 and down by 0.3 of a cell, which puts cell (0, 0) near (24.9, 4.9).
    const float cell = cellSize();
    if (isTabletLayout())
        return CCPoint2D(cell / 2.1f + column * cell, cell * 0.5f / 1.41f + row * cell);
    return CCPoint2D(cell / 2.1f - 0.2f * cell + column * cell, cell * 0.5f / 1.41f - 0.3f * cell + row * cell);
}

Puzzle* PrototypeBoard::pieceAtCell(int column, int row) const
{
    // Null stands for off the board as well as for an empty cell, so callers can probe past the
    // edges.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return nullptr;
    return grid_[column][row];
}

Puzzle* PrototypeBoard::pieceAt(const CCPoint2D& point) const
{
    const float cell = cellSize();
    // The half-cell shift on tablets only helps to choose the cell; the distance test below uses
    // the point as it came.
    const float y = isTabletLayout() ? point.y - cell / 2.0f : point.y;
    // Negative values must go before the casts: truncation toward zero would turn -0.4 of a cell
    // into column or row 0.
    if (point.x < 0.0f || y < 0.0f)
        return nullptr;
    const int column = static_cast<int>(point.x / cell);
    const int row = static_cast<int>(y / cell);
    if (column > 5 || row > 5)
        return nullptr;
    Puzzle* piece = grid_[column][row];
    if (!piece)
        return nullptr;
    // The hit area is a square around the piece's centre, not the whole cell. With a radius under
    // half a cell this leaves gaps, so a diagonal drag can pass between two pieces without
    // catching them.
    const float radius = piece->touchRadius();
    const CCPoint2D centre = piece->centre();
    if (std::fabs(point.x - centre.x) <= radius && std::fabs(point.y - centre.y) <= radius)
        return piece;
    return nullptr;
}

void PrototypeBoard::showDimmer(bool shown)
{
    if (dimmer_)
        dimmer_->setVisible(shown);
}

// ---- touches ----

bool PrototypeBoard::touchBegan(CCTouch* touch, CCEvent*)
{
    // Refusing the touch here also keeps its later move and end events away, since a one-by-one
    // touch is only followed once touchBegan returns true.
    if (!link()->isInputEnabled() || link()->isPaused() || !link()->isStarted() || !touchAllowed_ || operationPause_)
        return false;
    const CCPoint2D point = touchToLocal(touch);
    switch (pickMode_) {
    case kPickChain:
    case kPickLoop:
    case kPickUnconnectable:
    case kPickTwoKinds:
    case kPickFiltered: {
        if (chalkLine_)
            chalkLine_->setStarsOn(!link()->isEnemyActive(1) && !link()->isEnemyActive(3));
        // A new touch starts from an empty chain. The return value is true for a hit on a piece in
        // whatever state, so a drag may begin on a dimmed piece with the chain still empty and
        // start it on the first normal piece it reaches.
        chain_.clear();
        lastTouch_ = point;
        const bool taken = touchChainAt(point);
        afterChainTouch(0, nullptr, taken);
        if (taken)
            showDimmer(true);
        return taken;
    }
    case kPickOne:
    case kPickSeveral:
    case kPickPins:
        // The tap modes do all their work on touch down and return false, so no move or end event
        // follows for this touch.
        pickAt(point);
        return false;
    default:
        return false;
    }
}

void PrototypeBoard::pickAt(const CCPoint2D& point)
{
    Puzzle* piece = pieceAt(point);
    if (!piece || piece->getChainState() != kPuzzleNormal)
        return;
    // The event goes out before the pick mode changes, so listeners that run at once still see the
    // mode in which the piece was picked.
    MinigameEventBus::post(new MinigameEventPuzzleSelected(new EventData<Puzzle*>(piece)));
    if (pickMode_ == kPickOne) {
        setPickMode(kPickChain, 0, 0);
        return;
    }
    // The count before this pick decides. With two picks, the first sees 2 and dims every piece of
    // the picked kind, so the second must be of another kind; the second sees 1 and returns the
    // board to chains.
    const int before = picksLeft_--;
    if (pickMode_ == kPickSeveral) {
        if (before < 2) {
            refreshDimmingAfterRelease();
            setPickMode(kPickChain, 0, 0);
        } else {
            const int kind = piece->getKind();
            forEachPiece([&](Puzzle* p) {
                if (p->getKind() == kind)
                    p->setChainState(kPuzzleDimmed);
            });
        }
        return;
    }
    // Pins.
    const CCPoint2D centre = piece->centre();
    CCSprite* pin = CCSprite::createFromFrameName("pin.png");
    if (pin) {
        pin->setPosition(centre);
        addChild(pin, 5, kPinTag);
    }
    if (pinLine_)
        pinLine_->addPoint(centre);
    AudioManager::getInstance()->playEffect(kPinSound);
    if (picksLeft_ <= 0) {
        showDimmer(false);
        refreshDimmingAfterRelease();
        setPickMode(kPickChain, 0, 0);
        return;
    }
    showDimmer(true);
    piece->setChainState(kPuzzleDimmed);
    // Pieces 4 or more cells from the new pin are dimmed: an offset of (3, 2) is about 3.6 and
    // stays open, (3, 3) is about 4.2 and does not. Pieces already dimmed are skipped, so each
    // further pin can only narrow the choice.
    forEachPiece([&](Puzzle* p) {
        if (p == piece || p->getChainState() == kPuzzleDimmed)
            return;
        const float dc = static_cast<float>(p->getColumn() - piece->getColumn());
        const float dr = static_cast<float>(p->getRow() - piece->getRow());
        p->setChainState(std::sqrt(dc * dc + dr * dr) < 4.0f ? kPuzzleNormal : kPuzzleDimmed);
    });
    // Lifts the pinned piece above the dimmer at z 1, yet below the pin and line at z 5.
    reorderChild(piece, 2);
}

bool PrototypeBoard::touchChainAt(const CCPoint2D& point)
{
    Puzzle* piece = pieceAt(point);
    if (!piece)
        return false;
    const int state = piece->getChainState();
    // Touching one of the two pieces before the last takes the chain back to it. The second case
    // covers a fast drag that skipped the piece in between.
    if (state == kPuzzleInChain) {
        const size_t n = chain_.size();
        const bool oneBack = n >= 2 && chain_[n - 2] == piece;
        const bool twoBack = n >= 3 && chain_[n - 3] == piece;
        if (oneBack) {
            Puzzle* last = chain_.back();
            last->setChainState(kPuzzleNormal);
            chain_.pop_back();
            chain_.back()->setChainState(kPuzzleLastInChain);
            if (chain_.size() >= 2)
                chain_[chain_.size() - 2]->setChainState(kPuzzleInChain);
            // The event carries the removed piece, already out of chain_ and back to normal, so a
            // listener sees the shortened chain.
            MinigameEventBus::post(new MinigameEventPuzzleChained(new PuzzleChainedData(last, false, true)));
            if (chalkLine_)
                chalkLine_->removeLastPoint();
        } else if (twoBack) {
            for (int i = 0; i < 2; ++i) {
                Puzzle* last = chain_.back();
                last->setChainState(kPuzzleNormal);
                chain_.pop_back();
                MinigameEventBus::post(new MinigameEventPuzzleChained(new PuzzleChainedData(last, false, true)));
            }
            chain_.back()->setChainState(kPuzzleLastInChain);
            if (chain_.size() >= 2)
                chain_[chain_.size() - 2]->setChainState(kPuzzleInChain);
            if (chain_.size() >= 3)
                chain_[chain_.size() - 3]->setChainState(kPuzzleInChain);
            if (chalkLine_) {
                chalkLine_->removeLastPoint();
                chalkLine_->removeLastPoint();
            }
        }
        if (oneBack || twoBack) {
            refreshChalkReward();
            if (pickMode_ == kPickLoop)
                updateLoopInterior();
            // Marks a chain pulled back to a lone level-two piece, so that lifting the finger
            // there cancels it in releaseChain instead of collecting it. Adding another piece or
            // ending the touch clears the mark.
            if (chain_.size() == 1 && chain_[0]->getLevel() == 2 && !singleLevelTwoBacktrack_)
                singleLevelTwoBacktrack_ = true;
            // Taking pieces away can make others connectable again, and refreshDimmingWith mostly
            // only adds dimming, so the states are worked out afresh from the whole chain.
            recomputeDimming();
        }
    } else if (state == kPuzzleNormal) {
        if (!chain_.empty()) {
            Puzzle* last = chain_.back();
            if (!neighbours(last, piece))
                return false;
            // Growing the chain from three pieces to four turns the first into an older one and
            // leaves the second and third as in-chain. Older pieces no longer react to a backtrack
            // touch.
            if (chain_.size() >= 3)
                chain_[chain_.size() - 3]->setChainState(kPuzzleOlderInChain);
            last->setChainState(kPuzzleInChain);
        }
        // Has to be read before the push, as the event, the discount and the backtrack mark all
        // depend on whether this piece opened the chain.
        const bool first = chain_.empty();
        piece->setChainState(kPuzzleLastInChain);
        chain_.push_back(piece);
        refreshDimmingWith(piece);
        MinigameEventBus::post(new MinigameEventPuzzleChained(new PuzzleChainedData(piece, true, !first)));
        if (chalkLine_)
            chalkLine_->addPoint(piece->centre(), piece->getKind() == kWildcard);
        refreshChalkReward();
        // An armed discount has no kind until a filtered pick starts its chain; the first piece
        // then fixes it.
        if (first && pickMode_ == kPickFiltered && !discountOff_)
            discountKind_ = piece->getKind();
        if (!first)
            singleLevelTwoBacktrack_ = false;
        if (pickMode_ == kPickLoop)
            updateLoopInterior();
    }
    // Runs after each change of dimming, which may have set other pieces of the exclusive kind
    // back to normal.
    applyEnemyExclusivity();
    if (tutorialMode_)
        removeTutorialFinger();
    return true;
}

void PrototypeBoard::refreshChalkReward()
{
    if (chalkLine_)
        chalkLine_->setPiecesPerReward(chainPiecesPerReward());
}

void PrototypeBoard::applyEnemyExclusivity()
{
    for (Puzzle* member : chain_) {
        // The first exclusive member found settles the matter, and the loop ends there.
        if (!isExclusiveEnemyKind(member->getKind()))
            continue;
        forEachPiece([&](Puzzle* p) {
            if (p != member && p->getKind() == member->getKind())
                p->setChainState(kPuzzleDimmed);
        });
        return;
    }
}

void PrototypeBoard::touchMoved(CCTouch* touch, CCEvent*)
{
    switch (pickMode_) {
    case kPickChain:
    case kPickLoop:
    case kPickUnconnectable:
    case kPickTwoKinds:
    case kPickFiltered:
    {
        lastTouch_ = touchToLocal(touch);
        // Size and last piece are noted before the touch is handled, because touchChainAt changes
        // both and afterChainTouch needs the old values.
        const size_t sizeBefore = chain_.size();
        Puzzle* lastBefore = chain_.empty() ? nullptr : chain_.back();
        const bool hit = touchChainAt(lastTouch_);
        afterChainTouch(sizeBefore, lastBefore, hit);
        break;
    }
    default:
        break;
    }
}

bool PrototypeBoard::isFree(const std::vector<Puzzle*>& chain) const
{
    // all_of is true for an empty list, hence the separate test: an empty chain is free only when
    // a free move is armed.
    const bool allFree = !chain.empty() && std::all_of(chain.begin(), chain.end(), [](const Puzzle* p) { return p->isFree(); });
    return allFree || link()->isFreeMoveArmed();
}

void PrototypeBoard::endChainTouch(bool cancelled)
{
    // Decided before the release, which empties chain_, and before the loop's interior is added,
    // so only the pieces actually dragged over count.
    const bool free = isFree(chain_);
    if (pickMode_ == kPickLoop) {
        // Enclosed pieces join the chain and so count toward its needed length and its reward, as
        // well as being collected.
        chain_.insert(chain_.end(), loopInterior_.begin(), loopInterior_.end());
        if (releaseChain(free)) {
            if (free) {
                link()->onFreeMove();
            } else {
                // A paid loop ends the loop pick, while a free or failed one leaves the mode on
                // for another try.
                setPickMode(kPickChain, 0, 0);
                link()->spendMove();
            }
        }
        refreshDimmingAfterRelease();
        loopInterior_.clear();
        if (chalkLine_)
            chalkLine_->clear();
        return;
    }
    if (!cancelled)
        link()->showMultiplier();
    // A cancelled touch releases even an empty chain, which is then cancelled with its events.
    if (cancelled || !chain_.empty()) {
        if (releaseChain(free)) {
            if (free)
                link()->onFreeMove();
            else
                link()->spendMove();
        } else if (!cancelled) {
            forEachPiece([](Puzzle* p) {
                if (p->getKind() == kWildcard)
                    p->setImageVisible(true);
            });
        }
    }
    refreshDimmingAfterRelease();
    if (chalkLine_)
        chalkLine_->clear();
    if (!cancelled && !freeOnlyMode_)
        showDimmer(false);
}

void PrototypeBoard::touchEnded(CCTouch* touch, CCEvent* event)
{
    endChainFeedback();
    if (!freeOnlyMode_)
        showDimmer(false);
    switch (pickMode_) {
    case kPickChain:
    case kPickUnconnectable:
    case kPickTwoKinds:
    case kPickFiltered:
    case kPickLoop:
        endChainTouch(false);
        break;
    default:
        break;
    }
    singleLevelTwoBacktrack_ = false;
    CCLayer::touchEnded(touch, event);
}

void PrototypeBoard::touchCancelled(CCTouch*, CCEvent*)
{
    endChainFeedback();
    switch (pickMode_) {
    case kPickChain:
    case kPickUnconnectable:
    case kPickTwoKinds:
    case kPickLoop:
        endChainTouch(true);
        break;
    default:
        break;
    }
}

// ---- dimming ----

bool PrototypeBoard::filterSelects(const Puzzle* piece, int filter) const
{
    // Wildcards pass whatever the filter in a filtered pick; in other modes they are judged like
    // the rest. A filter that is none of the named constants is an exact level.
    if (pickMode_ == kPickFiltered && piece->getKind() == kWildcard)
        return true;
    switch (filter) {
    case kFilterAny:
        return true;
    case kFilterLevelOneOrTwo:
        return piece->getLevel() == 1 || piece->getLevel() == 2;
    case kFilterRewarding:
        return piece->getDefinition() && piece->getDefinition()->rewardKind != -1;
    default:
        return piece->getLevel() == filter;
    }
}

void PrototypeBoard::dimByFilter(int filter)
{
    forEachPiece([&](Puzzle* p) { p->setChainState(filterSelects(p, filter) ? kPuzzleNormal : kPuzzleDimmed); });
}

void PrototypeBoard::refreshDimmingWith(Puzzle* piece)
{
    if (tutorialMode_)
        return;
    // Here states are set both ways for every piece outside the chain, judged by the latest piece
    // alone.
    if (freeOnlyMode_) {
        forEachPiece([&](Puzzle* p) {
            if (!contains(chain_, p))
                p->setChainState(piece->canConnectTo(p) && p->isFree() ? kPuzzleNormal : kPuzzleDimmed);
        });
        return;
    }
    if (pickMode_ == kPickUnconnectable) {
        updateConnectionPick();
        forEachPiece([&](Puzzle* p) {
            const int state = p->getChainState();
            if (state != kPuzzleNormal && state != kPuzzleDimmed)
                return;
            // While all the chain's kinds can connect, everything stays open. Once one pair
            // cannot, only kinds already in the chain remain selectable.
            if (unconnectablePairs_ == 0)
                p->setChainState(kPuzzleNormal);
            else if (!containsInt(trackedKinds_, p->getKind()))
                p->setChainState(kPuzzleDimmed);
        });
        return;
    }
    if (pickMode_ == kPickTwoKinds) {
        forEachPiece([&](Puzzle* p) {
            const int state = p->getChainState();
            if ((state == kPuzzleNormal || state == kPuzzleDimmed) &&
                (p->getKind() == twoKindPickA_ || p->getKind() == twoKindPickB_))
                p->setChainState(kPuzzleNormal);
        });
        return;
    }
    // Only normal pieces are looked at, so dimming builds up: a piece stays open only while each
    // member added so far connects to it.
    forEachPiece([&](Puzzle* p) {
        if (p == piece || p->getChainState() != kPuzzleNormal)
            return;
        if (!piece->canConnectTo(p) || (levelFilterOn_ && !filterSelects(p, levelFilter_)))
            p->setChainState(kPuzzleDimmed);
    });
}

void PrototypeBoard::recomputeDimming()
{
    if (chain_.empty())
        return;
    if (pickMode_ == kPickUnconnectable || pickMode_ == kPickTwoKinds) {
        refreshDimmingWith(chain_.front());
        return;
    }
    // Keeps the kinds that every distinct kind in the chain can connect to. Lists of {2, 3, 6} and
    // {2, 5, 6} would leave {2, 6}. The chain's own kinds are added afterwards, so they stay open
    // even if the lists leave them out.
    std::vector<int> kinds;
    std::vector<int> allowed;
    for (const Puzzle* member : chain_) {
        if (containsInt(kinds, member->getKind()))
            continue;
        const std::vector<int> connectable = member->connectableKinds();
        if (kinds.empty())
            allowed = connectable;
        else
            allowed.erase(std::remove_if(allowed.begin(), allowed.end(), [&](int k) { return !containsInt(connectable, k); }),
                          allowed.end());
        kinds.push_back(member->getKind());
    }
    allowed.insert(allowed.end(), kinds.begin(), kinds.end());
    if (tutorialMode_)
        return;
    forEachPiece([&](Puzzle* p) {
        const int state = p->getChainState();
        if (state == kPuzzleInChain || state == kPuzzleLastInChain || state == kPuzzleOlderInChain)
            return;
        const bool kindAllowed = containsInt(allowed, p->getKind());
        p->setChainState(!kindAllowed || (freeOnlyMode_ && !p->isFree()) ? kPuzzleDimmed : kPuzzleNormal);
    });
}

void PrototypeBoard::refreshDimmingAfterRelease()
{
    if (tutorialMode_) {
        applyTutorialStep(tutorialStep_);
        return;
    }
    if (freeOnlyMode_) {
        forEachPiece([](Puzzle* p) { p->setChainState(p->isFree() ? kPuzzleNormal : kPuzzleDimmed); });
        return;
    }
    forEachPiece([&](Puzzle* p) {
        if (contains(chain_, p))
            return;
        p->setChainState(levelFilterOn_ && !filterSelects(p, levelFilter_) ? kPuzzleDimmed : kPuzzleNormal);
    });
}

void PrototypeBoard::updateConnectionPick()
{
    unconnectablePairs_ = 0;
    trackedKinds_.clear();
    std::vector<Puzzle*> noted;
    for (Puzzle* member : chain_) {
        if (containsInt(trackedKinds_, member->getKind()))
            continue;
        trackedKinds_.push_back(member->getKind());
        noted.push_back(member);
    }
    // j starts at i, so a kind that cannot connect to itself counts too. Two distinct kinds give
    // three checks: each with itself and the two together.
    for (size_t i = 0; i < noted.size(); ++i)
        for (size_t j = i; j < noted.size(); ++j)
            if (!noted[i]->canConnectTo(noted[j]))
                ++unconnectablePairs_;
}

// Even-odd rule on a ray toward smaller columns, in whole cell numbers.
void PrototypeBoard::updateLoopInterior()
{
    loopInterior_.clear();
    // Four pieces joined by diagonals are the smallest ring that can enclose a cell, and the ends
    // must touch for the chain to count as closed.
    if (chain_.size() < 4 || !neighbours(chain_.back(), chain_.front()))
        return;
    forEachPiece([&](Puzzle* p) {
        if (contains(chain_, p))
            return;
        const int row = p->getRow();
        int crossings = 0;
        size_t j = chain_.size() - 1;
        // j trails i by one and starts at the last piece, so the closing edge is tested along with
        // the others.
        for (size_t i = 0; i < chain_.size(); j = i++) {
            const int ri = chain_[i]->getRow(), rj = chain_[j]->getRow();
            const int ci = chain_[i]->getColumn(), cj = chain_[j]->getColumn();
            if ((ri < row) == (rj < row))
                continue;
            // Linked pieces are at most one row apart, so the whole-number q is exactly 0 or 1 and
            // picks the end lying in this row. For the ring (1,0), (2,1), (1,2), (0,1) and the
            // piece at (1,1), only the edge ending at column 0 crosses on the left, so the piece
            // is inside.
            const int q = rj != ri ? (row - ri) / (rj - ri) : 0;
            if (ci + (cj - ci) * q < p->getColumn())
                ++crossings;
        }
        if (crossings % 2 == 1)
            loopInterior_.push_back(p);
    });
}

// ---- chain rules ----

void PrototypeBoard::setPickMode(int mode, int a, int b)
{
    // The meaning of a and b depends on the mode: a is the filter for a single or filtered pick
    // and the number of picks for several or pins; b is the filter for several. The two-kind pick
    // takes a kind in each.
    pickMode_ = mode;
    picksLeft_ = a;
    pickFilter_ = b;
    switch (mode) {
    case kPickChain:
        levelFilterOn_ = false;
        showDimmer(false);
        forEachPiece([](Puzzle* p) { p->setChainState(kPuzzleNormal); });
        if (freeOnlyMode_)
            showDimmer(true);
        break;
    case kPickOne:
        showDimmer(true);
        dimByFilter(a);
        break;
    case kPickSeveral:
        showDimmer(true);
        dimByFilter(b);
        break;
    case kPickPins:
    case kPickLoop:
        showDimmer(true);
        break;
    case kPickUnconnectable:
        showDimmer(true);
        dimByFilter(kFilterLevelOneOrTwo);
        break;
    case kPickTwoKinds:
        showDimmer(true);
        twoKindPickA_ = a;
        twoKindPickB_ = b;
        forEachPiece([&](Puzzle* p) {
            p->setChainState(p->getKind() == a || p->getKind() == b ? kPuzzleNormal : kPuzzleDimmed);
        });
        break;
    case kPickFiltered:
        showDimmer(true);
        levelFilterOn_ = true;
        levelFilter_ = a;
        dimByFilter(a);
        break;
    default:
        break;
    }
}

int PrototypeBoard::chainNeed() const
{
    if (chain_.empty())
        return -1;
    // The first enemy in the chain sets the need alone, less any bonus from the link. Other chains
    // need the largest value among their members.
    for (const Puzzle* member : chain_)
        if (PuzzleDefinition::isEnemyKind(member->getKind()))
            return member->getNeed() - link()->getShorterChainBonus(member->getKind());
    int need = -1;
    for (const Puzzle* member : chain_)
        need = std::max(need, member->getNeed());
    return need;
}

int PrototypeBoard::piecesPerReward(int kind) const
{
    PuzzleDefinition* definition = currentCase_ ? currentCase_->findPuzzleDefinition(kind) : nullptr;
    if (!definition)
        return -1;
    int perReward = definition->piecesPerReward;
    // A discount never takes the group below 3 or the kind's minimum chain length. With 7 per
    // reward and a minimum of 3, a discount of 2 gives 5 and one of 6 gives 3.
    if (!discountOff_ && kind == discountKind_)
        perReward = std::max(3, std::max(definition->minChainLength, perReward - discountAmount_));
    return perReward;
}

int PrototypeBoard::chainPiecesPerReward() const
{
    const int kind = singleChainKind(chain_);
    if (kind <= 0 || !chainUnlocked(kind) || tutorialMode_)
        return -1;
    return piecesPerReward(kind);
}

void PrototypeBoard::cancelChain()
{
    chain_.clear();
    MinigameEventBus::post(new MinigameEventCollectCancelled());
}

bool PrototypeBoard::releaseChain(bool free)
{
    const int need = chainNeed();
    unconnectablePairs_ = 0;
    if (tutorialMode_ && !tutorialChainDone()) {
        chain_.clear();
        MinigameEventBus::post(new EventBoingTutorialNote());
        MinigameEventBus::post(new MinigameEventCollectCancelled());
        return false;
    }
    // The size is cast because need may be negative; compared as unsigned it would become huge and
    // cancel every chain.
    if (chain_.empty() || static_cast<int>(chain_.size()) < need || singleLevelTwoBacktrack_) {
        cancelChain();
        return false;
    }
    MinigameEventBus::post(new MinigameEventCollectChain());
    MinigameEventBus::post(new AchievementEventPuzzlesCollectedByFinger(new EventData<std::vector<Puzzle*>>(chain_)));
    // Must run while chain_ is still full, since it reads the chain's kind and length.
    queueRewardPieces();
    // Collection works on a copy, with chain_ already empty, so that a new chain can begin without
    // touching the pieces being collected.
    const std::vector<Puzzle*> collected = chain_;
    chain_.clear();
    collectPieces(collected, !free);
    return true;
}

void PrototypeBoard::queueRewardPieces()
{
    // The tutorial's boards count on every new piece being of the kind its next step wants: its chains earn
    // no reward pieces.
    const int kind = singleChainKind(chain_);
    if (kind <= 0 || !chainUnlocked(kind) || tutorialMode_)
        return;
    PuzzleDefinition* definition = currentCase_ ? currentCase_->findPuzzleDefinition(kind) : nullptr;
    if (!definition || link()->isEnemyActive(1) || link()->isEnemyActive(3))
        return;
    // Read before the discount is cancelled, or the chain would be paid at the full group size.
    // Chains turned away by the checks above leave an armed discount in place.
    const int perReward = piecesPerReward(kind);
    cancelChainDiscount();
    discountAmount_ = 0;
    const int rewardKind = definition->level == 1 && link()->isFeverOn() ? 17 : definition->rewardKind;
    if (static_cast<int>(chain_.size()) >= perReward) {
        const int plain = static_cast<int>(std::count_if(chain_.begin(), chain_.end(),
                                                         [](const Puzzle* p) { return p->getKind() != kWildcard; }));
        // Wildcards help reach the length but earn nothing: with 5 per reward, 10 plain pieces and
        // 2 wildcards give 2, while 4 plain and 1 wildcard give 0. The test on perReward also
        // prevents a division by zero.
        const int count = perReward > 0 ? plain / perReward : 0;
        if (count > 0)
            spawner_->spawn(count, rewardKind);
    }
    if (rewardKind == 15)
        link()->recordBonusCandySource("coins");
}

void PrototypeBoard::armChainDiscount(int amount)
{
    discountOff_ = false;
    // No kind matches -1, so the discount has no effect until the first piece of a filtered chain
    // sets one.
    discountKind_ = -1;
    discountAmount_ = amount;
}

void PrototypeBoard::cancelChainDiscount()
{
    discountOff_ = true;
    discountKind_ = -1;
}

// ---- first fill ----

std::vector<int> PrototypeBoard::layoutKinds(int layout)
{
    std::vector<int> kinds;
    if (layout < 1 || layout > 3)
        return kinds;
    // Works because every kind is a single digit. Separators are skipped wherever they stand, so
    // the trailing semicolon of the third layout adds nothing.
    for (const char* c = kLayouts[layout - 1]; *c; ++c)
        if (*c != ',' && *c != ';')
            kinds.push_back(*c - '0');
    return kinds;
}

int PrototypeBoard::layoutForCase(int caseId)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (caseId == 2)
        return 1;
    // Cases 3 and 60 get their layout only while the tutorial step still has status 0; case 2 gets
    // its own every time. 0 means no fixed layout, for which layoutKinds returns an empty list.
    if (caseId == 3 && tutorial->stepStatus(107) == 0)
        return 2;
    if (caseId == 60 && tutorial->stepStatus(123) == 0)
        return 3;
    return 0;
}

void PrototypeBoard::putInCell(Puzzle* piece, int column, int row)
{
    grid_[column][row] = piece;
    placePiece(piece, column, row);
}

void PrototypeBoard::fillBoard()
{
    if (!currentCase_ || !spawner_)
        return;
    const std::vector<int> fixed = layoutKinds(layoutForCase(currentCase_->id));
    const std::vector<int> wanted = fixed.empty() ? link()->getWantedKinds() : std::vector<int>{};
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // Turns the text's top-first rows into rows counted from the bottom: row 0, column 2
            // reads index 5 * 6 + 2 = 32, which is a 3 in the first layout. The formula relies on
            // 36 entries and a 6 by 6 board.
            const int kind = fixed.empty() ? spawner_->nextRefillKind(wanted) : fixed[(5 - row) * 6 + column];
            // The piece made for the cell, wherever the queue's shuffle put it.
            const std::vector<Puzzle*> made = spawner_->spawn(1, kind);
            // A cell whose piece cannot be made or taken is logged and stays empty, and the fill
            // goes on.
            if (made.empty() || !spawner_->take(made.front())) {
                CCLog("Board: no piece of kind %d for cell (%d, %d)", kind, column, row);
                continue;
            }
            putInCell(made.front(), column, row);
        }
    }
    if (!fixed.empty())
        return;
    // The case's pieces still to be spawned become one entry each, so a count of 2 adds the kind
    // twice. Clearing the case's list keeps a later fill from queuing them again; fixed layouts
    // return earlier and leave it untouched.
    pendingEvidences_.clear();
    for (const auto& [kind, count] : currentCase_->toBeSpawned)
        for (int i = 0; i < count; ++i)
            pendingEvidences_.push_back(kind);
    currentCase_->toBeSpawned.clear();
}

