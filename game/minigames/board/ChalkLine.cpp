/*
 * Draws a chalk line through points that are added and removed at its end, with segments, end
 * dots, reward stars, dust and a sound. points_ is the source from which the rest is updated after
 * each change. segments_ holds one entry fewer than there are points, and stars_ runs parallel to
 * starPieceIndexes_, so these lists must grow and shrink together. The second class is simpler: it
 * joins up to three points into a triangle.
 */
#include "game/minigames/board/ChalkLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/AudioManager.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

ChalkLine* ChalkLine::create()
{
    auto* line = new ChalkLine();
    return finishCreate(line, line->initLine());
}

bool ChalkLine::initLine()
{
    if (!CCNode::init())
        return false;
    batch_ = createGuiBatch();
    if (batch_)
        addChild(batch_);
    return true;
}

// A piece of another texture (the error texture of a missing frame) cannot draw in the batch: it sits beside it.
CCSprite* ChalkLine::addPiece(const char* frame, int z, int tag)
{
    CCSprite* piece = CCSprite::createFromFrameName(frame);
    if (!piece)
        return nullptr;
    piece->setTag(tag);
    addToBatchOrOwner(batch_, this, piece, z);
    return piece;
}

void ChalkLine::dropPiece(CCSprite* piece)
{
    if (piece)
        piece->removeFromParent(true);
}

// addPiece may have put the dot in the batch or beside it, so both places are searched.
CCSprite* ChalkLine::findDot(int tag) const
{
    if (batch_)
        if (auto* dot = dynamic_cast<CCSprite*>(batch_->findChildByTag(tag)))
            return dot;
    return dynamic_cast<CCSprite*>(findChildByTag(tag));
}

// A step of (100, 0) is 100 long, so it uses line_1.png turned by 0 + 90 degrees. A step of (100,
// 100) is about 141 long, past the limit of 110, so it uses line_2.png turned by 45.
void ChalkLine::addPoint(const CCPoint2D& point, bool wildcard)
{
    points_.push_back({point, wildcard});
    if (points_.size() >= 2) {
        const CCPoint2D a = points_[points_.size() - 2].at;
        const CCPoint2D d(point.x - a.x, point.y - a.y);
        const float angle = std::atan2(d.y, d.x) * kDegreesPerRadian;
        const bool diagonal = std::sqrt(d.x * d.x + d.y * d.y) >= 110.0f;
        CCSprite* segment = addPiece(diagonal ? "line_2.png" : "line_1.png", 1, kSegmentTag);
        if (segment) {
            segment->setPosition(CCPoint2D((a.x + point.x) / 2.0f, (a.y + point.y) / 2.0f));
            segment->setRotation(diagonal ? angle : angle + 90.0f);
        }
        // A null segment is stored too, because removeLastPoint pops one entry for each point
        // after the first.
        segments_.push_back(segment);
    }
    refreshSound();
    refreshDots();
    refreshStars();
    addDust(point);
}

void ChalkLine::removeLastPoint()
{
    if (points_.empty())
        return;
    // The dust needs the point's position, so it comes before the pop.
    addDust(points_.back().at);
    points_.pop_back();
    if (!segments_.empty()) {
        dropPiece(segments_.back());
        segments_.pop_back();
        refreshSound();
    }
    refreshStars();
    refreshDots();
}

// Starts the sound once and then only pushes its end back to half a second after the latest
// change. Changes at 0, 0.3 and 0.6 seconds stop it at 1.1.
void ChalkLine::refreshSound()
{
    if (soundPlaying_) {
        // Cancels the pending stop, along with any other action running on this node.
        stopAllActions();
    } else {
        const float u = static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0);
        AudioManager::getInstance()->playEffect(kChalkSound, true, u * 7.0f, 1.0f);
        soundPlaying_ = true;
    }
    startAction(CCSequence::create(CCDelayTime::create(0.5f),
                                   CCCallFunc::create(this, cc_callfunc_selector(ChalkLine::stopSound)), nullptr));
}

void ChalkLine::stopSound()
{
    stopAllActions();
    soundPlaying_ = false;
    AudioManager::getInstance()->stopEffect(kChalkSound);
}

void ChalkLine::setPiecesPerReward(int n)
{
    if (n == piecesPerReward_)
        return;
    piecesPerReward_ = n;
    // -1 turns rewards off. The stars have to go here, since refreshStars returns early for that
    // value.
    if (n == -1) {
        while (!stars_.empty()) {
            dropPiece(stars_.back());
            stars_.pop_back();
            starPieceIndexes_.pop_back();
        }
        return;
    }
    refreshStars();
}

// Places a star on every piecesPerReward_-th point that is not a wildcard. With 3 per reward and
// the points P P W P P P P, where W is a wildcard, six count and two stars are wanted. The first
// lands on index 3 and stores 4 as the next start; the second counts 4, 5 and 6 and lands on index
// 6.
void ChalkLine::refreshStars()
{
    if (points_.size() < 2 || piecesPerReward_ == -1 || !starsOn_)
        return;
    const int plain = static_cast<int>(std::count_if(points_.begin(), points_.end(), [](const Point& p) { return !p.wildcard; }));
    // A value of 0 wants no stars and avoids a division by zero.
    const size_t wanted = piecesPerReward_ > 0 ? static_cast<size_t>(plain / piecesPerReward_) : 0;
    while (stars_.size() < wanted) {
        size_t index = starPieceIndexes_.empty() ? 0 : static_cast<size_t>(starPieceIndexes_.back());
        int counted = 0;
        size_t last = index;
        for (; index < points_.size() && counted < piecesPerReward_; ++index) {
            if (!points_[index].wildcard)
                ++counted;
            last = index;
        }
        if (counted < piecesPerReward_)
            break;
        CCSprite* star = addPiece("puzzle_gwiazdka_glow.png", 3, -1);
        if (star)
            star->setPosition(points_[last].at);
        // Stored even when null, so that the loop moves on and the two lists stay the same length.
        stars_.push_back(star);
        starPieceIndexes_.push_back(static_cast<int>(last + 1));
    }
    while (stars_.size() > wanted) {
        dropPiece(stars_.back());
        stars_.pop_back();
        starPieceIndexes_.pop_back();
    }
}

// The first dot is created once, while the last one is moved to the newest point. A line of a
// single point has no last dot.
void ChalkLine::refreshDots()
{
    if (!points_.empty() && !findDot(kFirstDotTag)) {
        if (CCSprite* dot = addPiece("line_kropka.png", 1, kFirstDotTag)) {
            dot->setScale(1.5f);
            dot->setPosition(points_.front().at);
        }
    }
    if (points_.size() >= 2) {
        CCSprite* dot = findDot(kLastDotTag);
        if (!dot && (dot = addPiece("line_kropka.png", 1, kLastDotTag)))
            dot->setScale(1.5f);
        if (dot)
            dot->setPosition(points_.back().at);
    } else if (CCSprite* dot = findDot(kLastDotTag)) {
        dropPiece(dot);
    }
}

void ChalkLine::addDust(const CCPoint2D& at)
{
    CCParticleSystemQuad* dust = CCParticleSystemQuad::create("Particles/chalk_particle.plist");
    if (!dust)
        return;
    dust->setAutoRemoveOnFinish(true);
    dust->setPosition(at);
    // Added to the line itself and not to the batch, with a z above the segments.
    addChild(dust, 2);
}

// The points stay, so while stars are on a later refreshStars counts from the first point again.
void ChalkLine::forgetStars()
{
    for (CCSprite* star : stars_)
        dropPiece(star);
    stars_.clear();
    starPieceIndexes_.clear();
}

// Leaves the sound alone: a stop that is already pending still runs and ends it. The dots have no
// member pointers and must be found by tag.
void ChalkLine::clear()
{
    points_.clear();
    starPieceIndexes_.clear();
    for (CCSprite* segment : segments_)
        dropPiece(segment);
    segments_.clear();
    for (CCSprite* star : stars_)
        dropPiece(star);
    stars_.clear();
    dropPiece(findDot(kFirstDotTag));
    dropPiece(findDot(kLastDotTag));
}

// ---- pin line ----

PinLine* PinLine::create()
{
    auto* line = new PinLine();
    return finishCreate(line, line->init());
}

// The second point draws one side and the third adds the other two. A fourth point clears the
// triangle and becomes the first point of a new one.
void PinLine::addPoint(const CCPoint2D& point)
{
    if (points_.size() >= 3)
        clear();
    points_.push_back(point);
    if (points_.size() == 3) {
        join(points_[1], points_[2]);
        join(points_[0], points_[2]);
    } else if (points_.size() == 2) {
        join(points_[0], points_[1]);
    }
}

// Stretches one picture to the distance and centres it between the points. From (0, 0) to (30, 40)
// the distance is 50, so a picture 100 high is scaled by 0.5.
void PinLine::join(const CCPoint2D& a, const CCPoint2D& b)
{
    CCSprite* line = CCSprite::createFromFrameName("line_1b.png");
    if (!line)
        return;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float height = line->getContentSize().height;
    line->setFlipX(true);
    if (height > 0.0f)
        line->setScaleY(std::sqrt(dx * dx + dy * dy) / height);
    line->setPosition(CCPoint2D((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f));
    // With dx as the first argument the angle is measured clockwise from straight up, as
    // setRotation expects: a step to the right gives 90.
    line->setRotation(std::atan2(dx, dy) * kDegreesPerRadian);
    addChild(line, 1, kLineTag);
}

void PinLine::clear()
{
    points_.clear();
    // Removes every child, so anything else added to this node would go as well.
    removeAllChildren(true);
}
