/*
 * Turns a case's puzzle definitions into percentage weights and draws kinds from them, either as
 * finished pieces in a queue or as a bare kind number for a refill. setCase has to come before any
 * weighted draw, since it fills the definitions and weights that spawn and nextRefillKind read.
 * The queue owns one reference to each piece in it; taking a piece out hands that reference on,
 * while dropping it or resetting the spawner releases it.
 */
#include "game/minigames/board/BoardSpawner.h"

#include <algorithm>

#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "game/foundation/Case.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/Puzzle.h"
#include "game/rules/TaskManager.h"
#include "game/ui/DetSprite.h"

using engine::CCLog;

namespace {

// The step of the tutorial that queues the refill's kinds beforehand.
constexpr int kScriptedRefillStep = 121;

} // namespace

BoardSpawner::BoardSpawner() { init(); }

BoardSpawner::~BoardSpawner()
{
    for (Puzzle* piece : queue_)
        piece->release();
}

// Also serves as a reset: the queue's references must be released before the vector is cleared, or
// the pieces would leak.
void BoardSpawner::init()
{
    mode_ = kSpawnWeighted;
    fixedKind_ = kUnsetInt;
    shuffleQueue_ = true;
    definitions_.clear();
    weights_.clear();
    for (Puzzle* piece : queue_)
        piece->release();
    queue_.clear();
}

// The weights are computed here once, so a profile or case bonus that changes later has no effect
// until setCase is called again. A null case leaves no definitions and no weights.
void BoardSpawner::setCase(Case* caseRecord)
{
    case_ = caseRecord;
    definitions_ = caseRecord ? caseRecord->copyPuzzleDefinitions() : std::map<int, PuzzleDefinition*>{};
    normaliseWeights();
}

// The bonuses are added to the case's base weights here, never written back: every board of the case starts
// from the same base.
void BoardSpawner::normaliseWeights()
{
    weights_.clear();
    PlayerProfile* profile = currentPlayerProfile();
    float sum = 0.0f;
    for (const auto& [kind, definition] : definitions_) {
        float w = definition->spawnWeight;
        if (profile)
            w += profile->getBonusProbability(kind);
        if (case_)
            w += case_->getSpawnBonus(kind);
        weights_[kind] = w;
        sum += w;
    }
    // Scales the weights to a sum of 100. Base weights 10, 20 and 20 with a bonus of 10 on the
    // first sum to 60, so each kind gets 33.3. A zero sum gives zeros instead of a division by
    // zero.
    for (auto& entry : weights_)
        entry.second = sum != 0.0f ? entry.second / sum * 100.0f : 0.0f;
}

float BoardSpawner::getWeight(int kind) const
{
    auto it = weights_.find(kind);
    return it == weights_.end() ? 0.0f : it->second;
}

// Maps the generator's value linearly: 1073741824 is half of 2147483648, which gives 0.5 * 99 + 1
// = 50.5.
float BoardSpawner::drawPercent()
{
    return static_cast<float>(engine::ccRandom()) * (1.0f / 2147483648.0f) * 99.0f + 1.0f;
}

// With weights 20, 30 and 50 and r = 45, the running sums are 20 and then 50, so the second kind
// is taken.
int BoardSpawner::pickWeighted(const std::vector<std::pair<int, float>>& weights, float r, bool skipZero)
{
    float total = 0.0f;
    for (const auto& [kind, weight] : weights) {
        if (skipZero && weight == 0.0f)
            continue;
        total += weight;
        if (total >= r)
            return kind;
    }
    // Float rounding can leave the full sum a little under 100, so an r of 100 may find no match.
    for (auto it = weights.rbegin(); it != weights.rend(); ++it) {
        if (it->second > 0.0f) {
            CCLog("Board: no running sum of the weights reaches %.3f; taking kind %d", r, it->first);
            return it->first;
        }
    }
    const int kind = randomBasicKind();
    CCLog("Board: no kind is weighted above 0; taking basic kind %d", kind);
    return kind;
}

Puzzle* BoardSpawner::makePiece(PuzzleDefinition* definition, std::vector<Puzzle*>& made)
{
    Puzzle* piece = Puzzle::create(definition);
    if (!piece)
        return nullptr;
    piece->setAnchorPoint(engine::CCPoint2D(0.5f, 0.0f));
    // The queue's own reference. The pointer added to made carries none, so callers of spawn must
    // not release it.
    piece->retain();
    queue_.push_back(piece);
    made.push_back(piece);
    return piece;
}

// Can return fewer pieces than asked for: a kind without a definition, or a piece that can't be
// created, is passed over. The result is in order of creation, whatever the shuffle does to the
// queue.
std::vector<Puzzle*> BoardSpawner::spawn(int count, int kindIndex)
{
    std::vector<Puzzle*> made;
    if (kindIndex == kUnsetInt) {
        for (int i = 0; i < count; ++i) {
            PuzzleDefinition* definition = nullptr;
            if (mode_ == kSpawnWeighted) {
                std::vector<std::pair<int, float>> weights;
                for (const auto& entry : definitions_)
                    weights.emplace_back(entry.first, getWeight(entry.first));
                if (!weights.empty()) {
                    auto it = definitions_.find(pickWeighted(weights, drawPercent(), true));
                    definition = it == definitions_.end() ? nullptr : it->second;
                }
            } else if (mode_ == kSpawnFixedOnce || mode_ == kSpawnFixed) {
                auto it = definitions_.find(fixedKind_);
                definition = it == definitions_.end() ? nullptr : it->second;
            }
            if (definition)
                makePiece(definition, made);
        }
        // The one-time mode covers the whole call, not one piece: spawn(3) makes three of the
        // fixed kind before the mode goes back to weighted. A call with a kindIndex leaves the
        // mode as it is.
        if (mode_ == kSpawnFixedOnce) {
            mode_ = kSpawnWeighted;
            fixedKind_ = kUnsetInt;
        }
    } else {
        PuzzleDefinition* definition = case_ ? case_->getPuzzleDefinitionAt(kindIndex) : nullptr;
        for (int i = 0; definition && i < count; ++i)
            makePiece(definition, made);
    }
    if (shuffleQueue_)
        shufflePointers(queue_);
    return made;
}

void BoardSpawner::setMode(int mode, int kind)
{
    mode_ = mode;
    fixedKind_ = kind;
}

Puzzle* BoardSpawner::takeFirst()
{
    if (queue_.empty())
        return nullptr;
    Puzzle* piece = queue_.front();
    // No release here, since the caller now owns the reference.
    queue_.erase(queue_.begin());
    return piece;
}

bool BoardSpawner::take(Puzzle* piece)
{
    auto it = std::find(queue_.begin(), queue_.end(), piece);
    if (it == queue_.end())
        return false;
    queue_.erase(it);
    return true;
}

// Without a kind, pieces leave from the back. With a kind, they leave from the front and only
// while the front piece matches: kinds 3, 3, 5, 3 with a count of 3 and kind 3 lose the first two.
void BoardSpawner::dropQueued(int count, int kind)
{
    if (kind == kUnsetInt) {
        // A negative count is raised to 0 before the cast; as a size_t it would become huge and
        // empty the queue.
        const size_t n = std::min(queue_.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i) {
            queue_.back()->release();
            queue_.pop_back();
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!queue_.empty() && queue_.front()->getKind() == kind) {
            queue_.front()->release();
            queue_.erase(queue_.begin());
        }
    }
}

int BoardSpawner::nextRefillKind(const std::vector<int>& wantedKinds)
{
    // The tutorial's scripted kinds; an empty queue falls back to the weighted draw.
    if (TutorialManager::sharedManager()->currentStep == kScriptedRefillStep && !queue_.empty()) {
        Puzzle* piece = takeFirst();
        // The kind is read before the release, which may destroy the piece.
        const int kind = piece->getKind();
        piece->release();
        return kind;
    }
    const float r = drawPercent();
    // The boost is added in percentage points and the list is scaled to 100 again. Two kinds at 50
    // with a boost of 0.25 for the first become 75 and 50, then 60 and 40. The stored weights_ are
    // not touched.
    const float bonus = TunableValues::spawnBoost() * 100.0f;
    std::vector<std::pair<int, float>> weights;
    float sum = 0.0f;
    for (const auto& entry : definitions_) {
        float w = getWeight(entry.first);
        if (containsInt(wantedKinds, entry.first))
            w += bonus;
        weights.emplace_back(entry.first, w);
        sum += w;
    }
    for (auto& entry : weights)
        entry.second = sum != 0.0f ? entry.second / sum * 100.0f : 0.0f;
    return pickWeighted(weights, r, false);
}

// Changes the pieces in place, so the order of the queue and its references stay as they are.
void BoardSpawner::turnQueuedLevelTwoIntoCoins()
{
    for (Puzzle* piece : queue_)
        if (piece->getLevel() == 2)
            piece->changeKind(17);
}
