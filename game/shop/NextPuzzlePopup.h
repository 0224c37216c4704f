// The board's small bubble naming the kind of piece to gather next and how many are still needed: the kind's
// icon and a counter, optionally with a picture at its side. The board creates, places and fills it.
#pragma once
#include <string>

#include "engine/render/CCSprite.h"

class Counter;
class PuzzleDefinition;

class NextPuzzlePopup : public engine::CCSprite {
public:
    static constexpr int kPulseTag = 123;
    static constexpr int kNoSidePicture = -1;

    // Null when the bubble's sprite cannot be made.
    static NextPuzzlePopup* create(const std::string& frameName);
    // The side picture stands at the left, scaled to 0.7; the content moves right.
    static NextPuzzlePopup* createWithSidePicture(const std::string& frameName, engine::CCSprite* picture, int sideMode);

    void showNext(int count, PuzzleDefinition* definition);
    // A changed number pulses the bubble once (a pulse under way restarts).
    void updateCount(int count);
    void setCounterVisible(bool visible);
    bool hasSidePicture() const { return sideMode_ != kNoSidePicture; }

    Counter* getCounter() const { return counter_; }
    int getShownCount() const { return shownCount_; }
    engine::CCSprite* getIcon() const { return icon_; }
    engine::CCSprite* getSidePicture() const { return sidePicture_; }

private:
    NextPuzzlePopup() = default;

    Counter* counter_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* wildcardMark_ = nullptr;
    bool counterVisible_ = true;
    int shownCount_ = 0;
    int sideMode_ = kNoSidePicture;
    engine::CCSprite* sidePicture_ = nullptr;
};
