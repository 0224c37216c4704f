// The city map: a pannable, zoomable layer over the city's tile map that owns the grid of blocks, turns touches
// into held searches, picks and hint taps, reveals blocks (one for a search's footprints, many for abilities)
// and highlights the blocks that hints and picks allow. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CCColor.h"
#include "game/minigames/city/CCLayerPanZoom.h"
#include "game/minigames/city/CityBlock.h"
#include "game/ui/ProgressRadial.h"

namespace engine {
class CCSprite;
class CCTMXLayer;
class CCTouch;
} // namespace engine

class Case;
class CityMapFog;
class CityMapHost;
class DetectiveTMXTiledMap;
struct Hint;

enum CityMapMode {
    CityMapModeNone = 0,        // searches and hint taps
    CityMapModeSearchPick = 2,  // a tap on a pickable block picks it
    CityMapModeAnyPick = 3,     // a tap on any enabled block picks it
    CityMapModePlacePick = 4,   // a tap on a pickable block picks it
    CityMapModeSolvePick = 5    // a held touch picks the block
};

class CityMap : public CCLayerPanZoom, public IProgressBarListener {
public:
    static constexpr int kFogTagBase = 50000;
    static constexpr int kSecretTagBase = 75000;
    static constexpr int kRevealActionTag = 1573;
    static constexpr int kTutorialHandTag = 4018;

    // Null when the case's tile map cannot be loaded.
    static CityMap* create(Case* caseRecord, CityMapHost* host);
    ~CityMap() override;

    virtual bool init(Case* caseRecord, CityMapHost* host);
    using CCLayerPanZoom::init;

    void setScale(float scale) override { CCLayerPanZoom::setScale(scale); }
    float getScale() const override { return CCLayerPanZoom::getScale(); }
    void touchesBegan(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesMoved(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesEnded(engine::CCSet* touches, engine::CCEvent* event) override;
    void touchesCancelled(engine::CCSet* touches, engine::CCEvent* event) override;
    // All at once, priority -5.
    void registerForTouches() override;

    // The search or pick timer completed.
    virtual void onBlockChosen();
    void onProgressCompleted() override { onBlockChosen(); }

    // ---- blocks ----
    void revealBlock(int x, int y);
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }
    // Marks the blocks an action of the type may pick; whether any is pickable.
    bool highlightForAction(int actionTypeId);
    void revealFeatureTiles(int featureId);
    void revealIconsOfType(int iconId);
    void revealSquare(CityBlock* block);
    void revealRandom(int count);
    void revealNextToTerrain(int terrainId);
    int countUnrevealed() const;
    int countUnrevealedWithTerrain(int terrainId) const;
    int countIconBlocks(int iconId, bool onlyUnrevealed) const;
    int countRevealableNextToTerrain(int terrainId) const;
    int countFeatureTiles(int featureId) const;
    // Every footprint greyed (the player can no longer pay for a search).
    void dimFootprints();

    engine::CCSprite* getBuildingTile(int x, int y);
    engine::CCSprite* getIconTile(int x, int y);
    engine::CCSprite* makeBlockPhoto(int x, int y);
    engine::CCRect2D getStreetTileRect(int x, int y);
    void setAllBlocksEnabled(bool enabled);
    void setBlockEnabled(int x, int y, bool enabled);
    void enableUnrevealedOnly();
    int getMapWidth() const { return mapWidth_; }
    int getMapHeight() const { return mapHeight_; }
    void computePanBounds();
    bool isRevealIdle() const { return !busy_ || revealDone_; }
    bool hasUnrevealedAround(const CityBlock* block) const;
    // Null outside the map.
    CityBlock* blockAt(int x, int y);
    const CityBlock* blockAt(int x, int y) const;
    // The block a point (in GL coordinates) lies on, or null.
    CityBlock* blockAtPoint(const engine::CCPoint2D& point);

    // ---- hints ----
    // The condition test; a pass adds index to the block's matches.
    bool testHintCondition(const std::pair<int, int>& position, const Hint& hint, int index, bool discoveryRule);
    void recomputeHintMatches(int index);
    bool isFeatureKnown(int featureId) const;
    bool showHintMatches(int index);
    void clearHintHighlight(int index);
    void clearHighlights();
    bool hasHighlightedBlock() const;
    void cycleBlockHints(CityBlock* block);
    // The hint at index in the case's list, or null (logged) outside it.
    Hint* hintAt(int index) const;

    // ---- state the scene and the tutorial set ----
    void setPanAllowed(bool allowed) { panAllowed_ = allowed; }
    bool isPanAllowed() const { return panAllowed_; }
    void setKeepPanLocked(bool locked) { keepPanLocked_ = locked; }
    bool isBusy() const { return busy_; }
    int getSearchCount() const { return searchCount_; }
    int getSecretTileIndex() const { return secretTileIndex_; }
    int getSearchCost() const;
    ProgressRadial* getSearchTimer() const { return searchTimer_; }
    CityMapFog* getFootprint(int x, int y) const;
    engine::CCNode* getSecretMarker(int x, int y) const;
    DetectiveTMXTiledMap* getTileMap() const { return tileMap_; }
    const engine::CCPoint2D& getMapOrigin() const { return origin_; }
    const engine::CCSize2D& getMapExtent() const { return extent_; }
    engine::CCRect2D getPanBounds() const { return engine::CCRect2D(minX_, minY_, maxX_ - minX_, maxY_ - minY_); }

private:
    enum Phase { kBegan, kEnded };

    void buildBlocks();
    void computeExtentAndOrigin();
    void findSecretTile();
    void hitTest(engine::CCTouch* touch, Phase phase);
    bool isOverHud(const engine::CCPoint2D& point) const;
    void onBlockTapped(int x, int y, bool requirePickable);
    void startSearchTimer(CityBlock* block, engine::CCTouch* touch, bool pick);
    void cancelSearchTimer();
    void removeSearchTimer();
    void runReveal(std::function<void()> reveal);
    void runPendingReveal();
    void focusMiddleBlock();
    void finishReveal();
    void dropCandy(const engine::CCPoint2D& worldPoint);
    void removeCandy(engine::CCNode* candy);
    void colourBlock(CityBlock& block, const engine::CCColorRGB8& colour, bool withIcon);
    engine::CCSprite* tileSprite(engine::CCTMXLayer* layer, int x, int y);
    engine::CCPoint2D tilePositionInMap(engine::CCTMXLayer* layer, int x, int y) const;
    std::vector<Hint*> hints() const;

    DetectiveTMXTiledMap* tileMap_ = nullptr;
    engine::CCTMXLayer* street_ = nullptr;
    engine::CCTMXLayer* buildings_ = nullptr;
    engine::CCTMXLayer* icons_ = nullptr;
    engine::CCTMXLayer* fog_ = nullptr;
    engine::CCTMXLayer* cost_ = nullptr;
    Case* case_ = nullptr;
    CityMapHost* host_ = nullptr;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    std::vector<CityBlock> grid_;  // x * mapHeight + y
    std::map<int, std::vector<std::pair<int, int>>> featureTable_;
    // One slot per block (x * mapHeight + y); null where the Street layer has no tile.
    std::vector<engine::CCSprite*> streetTiles_;
    // Per block, so that they are found however wide the map is (tags repeat from 100 columns on).
    std::vector<CityMapFog*> footprints_;
    std::vector<engine::CCNode*> secretMarkers_;
    int mode_ = CityMapModeNone;
    CityBlock* waitingBlock_ = nullptr;
    engine::CCTouch* lastTouch_ = nullptr;
    CityBlock* lastTapped_ = nullptr;
    int hintCycle_ = 0;
    ProgressRadial* searchTimer_ = nullptr;
    engine::CCSprite* rollOver_ = nullptr;
    bool panAllowed_ = true;
    bool moved_ = false;
    bool busy_ = false;
    bool revealDone_ = false;
    bool keepPanLocked_ = false;
    bool hintHighlightOn_ = false;
    int searchCount_ = 0;
    engine::CCPoint2D origin_;
    engine::CCSize2D extent_;
    engine::CCSize2D winSize_;
    engine::CCSize2D tileSize_;
    float maxX_ = 0.0f, maxY_ = 0.0f, minX_ = 0.0f, minY_ = 0.0f;
    int secretTileIndex_ = -1;
    std::function<void()> pendingReveal_;
};
