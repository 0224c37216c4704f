// The chain being dragged, drawn as chalk on the board: a segment between consecutive pieces, a dot at each
// end, dust at every change, the chalk sound while the chain keeps changing, and a star on every piece that
// completes a reward group. Every sprite draws in one batch over "gfx_gui.png"; a piece whose frame is missing
// (the error texture) sits beside the batch. PinLine joins the pins of the pin pick, closing the triangle.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
}

class ChalkLine : public engine::CCNode {
public:
    static constexpr int kSegmentTag = 1999;
    static constexpr int kFirstDotTag = 2000;
    static constexpr int kLastDotTag = 2001;
    static constexpr int kChalkSound = 17;

    static ChalkLine* create();

    void addPoint(const engine::CCPoint2D& point, bool wildcard);
    void removeLastPoint();
    void setPiecesPerReward(int n);
    int getPiecesPerReward() const { return piecesPerReward_; }
    // Restarts the star count for an enemy chain; the stars drawn so far go too.
    void forgetStars();
    void clear();
    void setStarsOn(bool on) { starsOn_ = on; }

    size_t pointCount() const { return points_.size(); }
    const std::vector<engine::CCSprite*>& getSegments() const { return segments_; }
    const std::vector<engine::CCSprite*>& getStars() const { return stars_; }
    const std::vector<int>& getStarPieceIndexes() const { return starPieceIndexes_; }
    engine::CCSpriteBatchNode* getBatch() const { return batch_; }
    bool isSoundPlaying() const { return soundPlaying_; }
    // The dot of a tag (first or last point), or null.
    engine::CCSprite* findDot(int tag) const;

private:
    struct Point {
        engine::CCPoint2D at;
        bool wildcard;
    };
    ChalkLine() = default;
    bool initLine();
    engine::CCSprite* addPiece(const char* frame, int z, int tag);
    void dropPiece(engine::CCSprite* piece);
    void refreshSound();
    void stopSound();
    void refreshStars();
    void refreshDots();
    void addDust(const engine::CCPoint2D& at);

    std::vector<Point> points_;
    std::vector<int> starPieceIndexes_;
    std::vector<engine::CCSprite*> segments_;
    std::vector<engine::CCSprite*> stars_;
    int piecesPerReward_ = -1;
    bool soundPlaying_ = false;
    bool starsOn_ = true;
    engine::CCSpriteBatchNode* batch_ = nullptr;
};

class PinLine : public engine::CCNode {
public:
    static constexpr int kLineTag = 1998;
    static PinLine* create();
    void addPoint(const engine::CCPoint2D& point);
    void clear();
    size_t pointCount() const { return points_.size(); }

private:
    PinLine() = default;
    void join(const engine::CCPoint2D& a, const engine::CCPoint2D& b);
    std::vector<engine::CCPoint2D> points_;
};
