// The line-up's photo table: one card per suspect, three to a row, in a scrolling list. A tap flips a card to
// its back (rejected) and back, or picks the suspect while a tool waits for one. A candy can hide behind an
// innocent's card, which then shakes now and then and pays the candy only when a guilt check flips it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/DetectiveTableNode.h"

namespace engine {
class CCSpriteBatchNode;
class CCTexture2D;
} // namespace engine

struct SuspectRecord;
class PhotoNode;
class SuspectCasePhotoTable;

// State of one photo; also the payload of "Suspect Photo Selected".
struct SuspectPhotoHelpStructure {
    int index = 0;
    bool rejected = false;
    float tilt = 0.0f;
    bool isCulprit = false;
    bool tiltSet = false;
    PhotoNode* card = nullptr;  // none while its row is off screen
    bool wobble = false;
    engine::CCPoint2D worldPosition;
};

// A suspect's card: the portrait (through one batch on the suspects' texture) with the name, or the back.
class PhotoNode : public engine::CCNode {
public:
    static constexpr int kTagBatch = 1235;
    static constexpr int kTagFirstLayer = 1234;
    static constexpr int kActionFlip = 456;
    static constexpr int kActionWobble = 1236;
    static constexpr float kCardScale = 0.65f;

    static PhotoNode* create(SuspectRecord* record);
    ~PhotoNode() override;

    void showBack();
    void showFront();
    void attachCandy(SuspectCasePhotoTable* table);
    void detachCandy();
    void update(float dt) override;
    void shakePortrait();
    // The culprit's pulsing thumb, once the line-up has marked the culprit.
    void addCulpritMarker();

    SuspectRecord* getRecord() const { return record_; }
    SuspectCasePhotoTable* getCandyTable() const { return candy_; }

private:
    bool initWithRecord(SuspectRecord* record);
    void buildFront();

    SuspectRecord* record_ = nullptr;
    engine::CCTexture2D* texture_ = nullptr;
    SuspectCasePhotoTable* candy_ = nullptr;
};

class SuspectCasePhotoTableCell : public DetectiveTableCell {
public:
    SuspectCasePhotoTableCell(SuspectCasePhotoTable* table, float width, float height)
        : DetectiveTableCell(width, height), table_(table)
    {
    }
    void setRow(int row) { row_ = row; }
    // Leaving the list (queued for reuse) drops the cards' links of its row.
    void onExit() override;

private:
    SuspectCasePhotoTable* table_;
    int row_ = -1;
};

class SuspectCasePhotoTable : public DetectiveTableNode {
public:
    static constexpr float kRowHeight = 246.0f;

    // Shuffles the shared line-up in place when asked (every case but the tutorial).
    static SuspectCasePhotoTable* create(std::vector<SuspectRecord*>* lineup, bool shuffle, float width, float height);
    ~SuspectCasePhotoTable() override;

    void flipPhoto(int index, bool sound, bool reward);
    void rejectAllExcept(int index);
    bool isRejected(int index) const;
    void setPickMode(int mode);
    int getPickMode() const { return pickMode_; }
    void setAllFlippable(bool flag);
    void setFlippable(int index, bool flag);
    void setAllSelectable(bool flag);
    void setSelectable(int index, bool flag);

    void placeCandy();
    void placeCandyInFirstRow();
    bool canHideCandy() const;
    void shakeCandyNow();
    bool isCandyPlaced() const { return candyPlaced_; }
    int getCandyIndex() const { return candyIndex_; }
    int getCandyNpcId() const { return candyNpcId_; }
    bool isShakeDue() const { return shakeDue_; }
    void clearShakeDue() { shakeDue_ = false; }
    float getShakeInterval() const { return shakeInterval_; }

    engine::CCRect2D getPhotoRect(int index);
    engine::CCRect2D getCandyPhotoRect();

    const std::vector<SuspectPhotoHelpStructure>& getPhotos() const { return photos_; }
    SuspectPhotoHelpStructure* getPhoto(int index);
    const std::vector<SuspectRecord*>& getLineup() const { return *lineup_; }
    void clearRowCards(int row);

    void update(float dt) override;
    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table, uint32_t row) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

private:
    SuspectCasePhotoTable() : DetectiveTableNode(false) {}
    bool initWithLineup(std::vector<SuspectRecord*>* lineup, bool shuffle, float width, float height);
    bool isRowOnScreen(int row) const;
    void payCandy(PhotoNode* card);
    // The candy flies from the card to the top bar's counter.
    void flyCandyFrom(PhotoNode* card);
    void onCandyArrived();
    float nextShakeInterval() const;

    std::vector<SuspectRecord*>* lineup_ = nullptr;
    std::vector<SuspectPhotoHelpStructure> photos_;
    int rows_ = 0;
    engine::CCTexture2D* texture_ = nullptr;
    int pickMode_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::vector<bool> flippable_;
    std::vector<bool> selectable_;
    bool candyPlaced_ = false;
    float shakeInterval_ = 0.0f;
    float shakeElapsed_ = 0.0f;
    bool shakeDue_ = false;
    int candyNpcId_ = -1;
    int candyIndex_ = 0;
    bool firstRowOnly_ = false;
};
