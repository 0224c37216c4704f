// The board's side of the tutorial: which pieces a step lets the player chain, which chain it accepts,
// the demonstrating finger and the fixed shuffle.
#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCSprite.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/Puzzle.h"

using namespace engine;

namespace {

constexpr int kWildcardKind = 6;

using Cell = std::pair<int, int>;

// The pairs hold the column first and then the row, like the other cell tables here. An empty list
// matches nothing.
bool isCell(const Puzzle* p, std::initializer_list<Cell> cells)
{
    for (const Cell& c : cells)
        if (p->getColumn() == c.first && p->getRow() == c.second)
            return true;
    return false;
}

// Whether the step restricts the board, and whether it lets this piece join.
bool stepSelects(int step, const Puzzle* p, bool* known)
{
    *known = true;
    const int kind = p->getKind();
    const int c = p->getColumn();
    const int r = p->getRow();
    // These cases and the list in isKnownStep must hold the same steps. A step found only here
    // would leave the pieces undimmed, while a step found only there would dim every piece,
    // because applyTutorialStep does not look at `known`.
    switch (step) {
    case 100:
        return isCell(p, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}, {5, 2}});
    case 101:
        return kind == 3;
    case 102:
        return isCell(p, {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}});
    case 105:
        return kind == 5;
    case 108:
        return kind == 2 && !(c == 0 && (r == 1 || r == 4 || r == 5));
    case 111:
        return kind == 2 && isCell(p, {{1, 4}, {2, 3}, {3, 2}, {4, 2}, {4, 3}});
    case 112:
        return kind == 3 && c >= 1;
    case 113:
        return kind == 5 && c <= 3 && !(c == 3 && r == 4);
    case 114:
        return kind == 2 && !(c == 0 && r >= 3);
    case 115:
        return kind == 2 && r <= 2;
    case 117:
        return kind == 8 && c == 5;
    case 118:
        return kind == 8 && c <= 3;
    case 132:
        return kind == 8 && c == 2;
    case 134:
        return kind == 8;
    default:
        *known = false;
        return false;
    }
}

bool isKnownStep(int step)
{
    static const int kSteps[] = {100, 101, 102, 105, 108, 111, 112, 113, 114, 115, 117, 118, 132, 134};
    return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

// The seconds are the time taken to reach this cell from the previous one. The first leg's value
// is not read, since the finger is placed there at once.
struct FingerLeg {
    int column;
    int row;
    float seconds;
};

std::vector<FingerLeg> fingerPath(int step)
{
    switch (step) {
    case 100:
        return {{1, 0, 0}, {2, 0, 0.5f}, {3, 1, 0.5f}, {4, 1, 0.5f}, {5, 2, 0.5f}, {5, 1, 0.5f}, {5, 0, 0.5f}};
    case 101:
        return {{1, 5, 0}, {5, 5, 1.5f}, {5, 3, 1}, {4, 3, 0.5f}, {3, 2, 0.5f}, {3, 3, 0.5f}, {2, 3, 0.5f}, {2, 4, 0.5f}, {1, 4, 0.5f}};
    case 102:
        return {{1, 3, 0}, {1, 2, 0.5f}, {2, 1, 0.5f}, {0, 1, 1}, {1, 0, 0.5f}, {5, 0, 1.5f}};
    case 108:
        return {{3, 4, 0}, {2, 3, 0.5f}, {2, 1, 0.5f}, {4, 1, 0.5f}, {5, 2, 0.5f}, {5, 4, 0.5f}, {3, 4, 0.5f}};
    case 111:
        return {{1, 4, 0}, {2, 3, 0.5f}, {3, 2, 0.5f}, {3, 2, 0.5f}, {4, 2, 0.5f}, {4, 3, 0.5f}};
    case 112:
        return {{5, 1, 0}, {5, 4, 1.5f}, {4, 3, 0.5f}, {3, 4, 0.5f}, {3, 5, 0.5f}, {1, 5, 0.5f}, {2, 4, 0.5f}, {2, 2, 0.5f}, {3, 1, 0.5f}, {5, 1, 0.5f}};
    case 113:
        return {{0, 0, 0}, {0, 1, 0.5f}, {1, 2, 0.5f}, {2, 1, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {3, 2, 1}, {2, 2, 0.5f}, {0, 4, 1}, {0, 5, 0.5f}};
    case 114:
        return {{2, 5, 0}, {5, 5, 1.5f}, {5, 4, 0.5f}, {3, 4, 1}, {4, 3, 0.5f}, {2, 3, 1}, {3, 2, 0.5f},
                {0, 2, 1.5f}, {1, 1, 0.5f}, {2, 1, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {4, 1, 0.5f}, {5, 1, 0.5f}};
    case 115:
        return {{4, 2, 0}, {2, 2, 1}, {0, 0, 1}, {1, 0, 0.5f}, {2, 1, 1}, {2, 0, 0.5f}, {4, 0, 1}};
    case 117:
        return {{5, 5, 0}};
    case 118:
        return {{1, 4, 0}, {2, 3, 0.5f}};
    case 132:
        return {{2, 4, 0}};
    default:
        return {};
    }
}

// The index is row times the column count plus column, and an entry is the target column and row.
// Each of the 36 cells from 0,0 to 5,5 appears once, so no two cells share a target. Entry 0 sends
// column 0, row 0 to column 0, row 3.
const Cell kShuffleTable[36] = {{0, 3}, {2, 2}, {5, 0}, {5, 1}, {5, 2}, {0, 0}, {1, 1}, {0, 1}, {2, 1}, {0, 5}, {5, 3}, {5, 4},
                                {0, 4}, {3, 1}, {0, 2}, {3, 0}, {2, 0}, {4, 1}, {1, 2}, {2, 4}, {1, 0}, {2, 5}, {1, 3}, {1, 4},
                                {2, 3}, {3, 5}, {1, 5}, {5, 5}, {4, 0}, {3, 3}, {3, 2}, {4, 5}, {4, 2}, {3, 4}, {4, 3}, {4, 4}};

} // namespace

void PrototypeBoard::applyTutorialStep(int step)
{
    tutorialStep_ = step;
    showDimmer(true);
    // For an unknown step the number is stored and the dimmer shown, but the mode flag and the
    // pieces' chain states stay as they were.
    if (!isKnownStep(step))
        return;
    tutorialMode_ = true;
    forEachPiece([&](Puzzle* p) {
        bool known = false;
        // Dimming also blocks touch, because Puzzle::touchRadius returns 0 for a dimmed piece.
        p->setChainState(stepSelects(step, p, &known) ? kPuzzleNormal : kPuzzleDimmed);
    });
}

// Steps with a fixed length compare for equality, so a chain that is too long fails just like a
// short one. The lengths follow from stepSelects: step 100 offers seven cells and wants all seven.
bool PrototypeBoard::tutorialChainDone() const
{
    const int length = static_cast<int>(chain_.size());
    switch (tutorialStep_) {
    case 100:
        return length == 7;
    case 101:
        return length == 13;
    case 102:
    case 108:
    case 115:
        return length == 10;
    case 105:
        // A minimum of 0 accepts whatever chain there is, even an empty one.
        return tutorialMinChain_ == 0 || length >= tutorialMinChain_;
    case 111:
        return length == 5;
    case 112:
        return length == 14;
    case 113:
        return length == 12;
    case 114:
        return length == 20;
    case 117:
    case 132:
        return length == 1;
    case 118:
        return length == 2;
    case 134:
        return length >= 1;
    default:
        return false;
    }
}

void PrototypeBoard::showTutorialFinger()
{
    // Cleared before the path is checked, so the next removeTutorialFinger searches again even if
    // this step has no path.
    fingerRemoved_ = false;
    const std::vector<FingerLeg> path = fingerPath(tutorialStep_);
    if (path.empty())
        return;
    Puzzle* first = pieceAtCell(path[0].column, path[0].row);
    CCSprite* finger = CCSprite::createFromFrameName("tutorial_hand.png");
    if (!finger)
        return;
    // The anchor is the middle of the image's top edge, so that point rests on the cell instead of
    // the image's centre.
    finger->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
    const CCPoint2D start = first ? first->centre() : cellPosition(path[0].column, path[0].row);
    finger->setPosition(start);
    addChild(finger, 10, kFingerTag);
    CCArray* legs = CCArray::create();
    // One-cell steps have nowhere to move, so the finger presses in place by shrinking to 0.9 and
    // growing back.
    if (tutorialStep_ == 117 || tutorialStep_ == 132) {
        legs->addObject(CCEaseOut::create(CCScaleTo::create(0.2f, 0.9f), 2.0f));
        legs->addObject(CCEaseIn::create(CCScaleTo::create(0.2f, 1.0f), 2.0f));
    } else {
        // This zero-length move puts the finger back on the first cell at the start of each
        // repeat. Without it, later rounds would glide from the last cell straight to the second.
        legs->addObject(CCMoveTo::create(0.0f, start));
        for (size_t i = 1; i < path.size(); ++i) {
            Puzzle* piece = pieceAtCell(path[i].column, path[i].row);
            const CCPoint2D to = piece ? piece->centre() : cellPosition(path[i].column, path[i].row);
            legs->addObject(CCEaseSineInOut::create(CCMoveTo::create(path[i].seconds, to)));
        }
    }
    legs->addObject(CCDelayTime::create(0.2f));
    if (auto* once = dynamic_cast<CCActionInterval*>(CCSequence::createFromArray(legs)))
        finger->startAction(CCRepeatForever::create(once));
}

void PrototypeBoard::removeTutorialFinger()
{
    if (fingerRemoved_)
        return;
    fingerRemoved_ = true;
    // showTutorialFinger adds a finger without taking away an earlier one, so more than one child
    // may carry the tag.
    while (findChildByTag(kFingerTag))
        removeChildByTag(kFingerTag, true);
}

void PrototypeBoard::setTutorialShuffle(int step)
{
    if (step != 110)
        return;
    useTutorialShuffle_ = true;
    tutorialShuffleTable_.insert(tutorialShuffleTable_.end(), std::begin(kShuffleTable), std::end(kShuffleTable));
}

std::pair<int, int> PrototypeBoard::tutorialShuffleTarget(int column, int row) const
{
    // An index past the end, which includes any index into an empty table, leaves the piece on its
    // own cell.
    const size_t index = static_cast<size_t>(row * kColumns + column);
    if (index >= tutorialShuffleTable_.size())
        return {column, row};
    return tutorialShuffleTable_[index];
}

void PrototypeBoard::dimAllButWildcards(int)
{
    forEachPiece([](Puzzle* p) { p->setChainState(p->getKind() == kWildcardKind ? kPuzzleNormal : kPuzzleDimmed); });
    showDimmer(true);
}

void PrototypeBoard::leaveTutorialMode()
{
    tutorialMode_ = false;
    refreshDimmingAfterRelease();
}
