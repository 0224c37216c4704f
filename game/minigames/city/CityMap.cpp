/*
 * Turns a tiled city map into a grid of blocks and runs the play on it: holds that pay for a
 * search, reveals, picks for abilities, and hint highlighting. The TMX layers are read once into
 * the grid, a feature lookup table and per-cell node lists that share one index, x * height + y. A
 * touch is matched to a Street diamond; a hidden block then starts a hold timer, while a tap on a
 * revealed one steps through its hints. Single searches and map-wide reveals both end in the same
 * per-block reveal, which removes the fog nodes, may drop a candy, clears the highlights and asks
 * the host to reapply active hints. Map-wide reveals first zoom out and block touches until they
 * have run.
 */
#include "game/minigames/city/CityMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCString.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXLayer.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/CityMapFog.h"
#include "game/minigames/city/CityMapHost.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionManager.h"

using namespace engine;

namespace {

constexpr int kSearchResource = 3;
constexpr int kUnlockCaseActionType = 32;
constexpr int kTutorialSearchStep = 315;
constexpr int kSoundSearch = 73;
constexpr int kSoundCandy = 15;
constexpr int kSilentCaseId = 6;
// These are sprite tints, which multiply the texture, so white shows the art unchanged and the two
// greys darken it.
const CCColorRGB8 kNormal(255, 255, 255), kDimmed(100, 100, 100), kExcluded(75, 75, 75);

// Text without leading digits gives 0, which the terrain parser uses to drop empty or malformed
// entries. Leading blanks are skipped, so " 7" still gives 7.
int leadingInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

// An empty cell, a tile without properties, and a missing or non-string key all give the same
// empty string, so callers test just for empty. The layer is used unchecked; callers must test it
// first.
std::string propertyOf(CCTMXTiledMap* map, CCTMXLayer* layer, int x, int y, const char* key)
{
    const uint32_t gid = layer->getTileGid(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if (gid == 0)
        return std::string();
    CCDictionary* properties = map->getTileProperties(gid);
    if (!properties)
        return std::string();
    auto* value = dynamic_cast<CCString*>(properties->objectForKey(std::string(key)));
    return value ? value->getString() : std::string();
}

// A diagonal step counts as one, so the distance from (2, 3) to (4, 4) is max(2, 1) = 2, and
// distance 1 covers the eight neighbours.
int chebyshev(const std::pair<int, int>& a, int x, int y)
{
    return std::max(std::abs(a.first - x), std::abs(a.second - y));
}

// Even-odd test of the point against the diamond whose corners are the midpoints of the rectangle's edges.
bool insideDiamond(const CCRect2D& r, const CCPoint2D& p)
{
    const float midX = r.origin.x + r.size.width / 2, midY = r.origin.y + r.size.height / 2;
    const CCPoint2D corners[4] = {CCPoint2D(midX, r.origin.y), CCPoint2D(r.origin.x + r.size.width, midY),
                                  CCPoint2D(midX, r.origin.y + r.size.height), CCPoint2D(r.origin.x, midY)};
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const CCPoint2D &a = corners[i], &b = corners[j];
        // The first test keeps edges that cross the height of p, which also rules out horizontal
        // edges and so a division by zero. For a 100 x 50 box at the origin and p = (10, 5), two
        // edges cross at x = 40 and x = 60; both lie to the right, inside flips twice, and the
        // point is outside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

int tutorialStep()
{
    return TutorialManager::sharedManager()->currentStep;
}

void showTutorialStep(int step)
{
    TutorialManager::sharedManager()->setStepStatus(step, 1);
    TutorialManager::sharedManager()->currentStep = step;
}

} // namespace

// On success the map is autoreleased, so the caller must add it to a parent or retain it. If
// init() fails, release() drops the one reference held and the caller gets null.
CityMap* CityMap::create(Case* caseRecord, CityMapHost* host)
{
    auto* map = new CityMap();
    if (map->init(caseRecord, host)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

CityMap::~CityMap()
{
    // The map holds its own reference to a running timer, taken in startSearchTimer(). The timer
    // can live on under the host's node, so the map must leave its listener list before it dies.
    if (searchTimer_) {
        searchTimer_->removeListener(this);
        searchTimer_->release();
    }
}

bool CityMap::init(Case* caseRecord, CityMapHost* host)
{
    setTouchMode(kCCTouchesAllAtOnce);
    winSize_ = CCDirector::instance()->getWinSize();
    if (!CCLayerPanZoom::init() || !caseRecord || !host)
        return false;
    case_ = caseRecord;
    host_ = host;

    tileMap_ = DetectiveTMXTiledMap::create(caseRecord->cityMapFile + ".tmx");
    if (!tileMap_) {
        CCLog("City: the map %s.tmx does not load", caseRecord->cityMapFile.c_str());
        return false;
    }
    addChild(tileMap_, 0);
    setTouchEnabled(true);
    tileSize_ = tileMap_->tileSize();

    rollOver_ = CCSprite::createFromFrameName("roll_over_tilemap.png");
    if (rollOver_) {
        rollOver_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        rollOver_->setVisible(false);
        // The highest possible z order draws the marker above the other children of the tile map.
        tileMap_->addChild(rollOver_, 2147483647);
    }

    // The order matters: buildBlocks() compares each cell with the secret index found here, and it
    // sets the map size and the Street layer from which computeExtentAndOrigin() picks its corner
    // tiles. The host is already stored because the search cost needs its discount.
    findSecretTile();
    buildBlocks();
    computeExtentAndOrigin();

    const CCSize2D content = getContentSize();
    // The smaller ratio lets the whole map fit into the area beside the GUI column and below the
    // top bar. With 800 x 700 free and a map of 1600 x 1000, the ratios are 0.5 and 0.7, so the
    // minimum scale is 0.5. An empty content size falls back to 1 rather than dividing by zero.
    const float free = content.width > 0 && content.height > 0
                           ? std::min((winSize_.width - host_->getGuiWidth()) / content.width,
                                      (winSize_.height - host_->getTopBarHeight()) / content.height)
                           : 1.0f;
    setMinScale(free);
    setMaxScale(1.0f);
    setScale(1.0f);
    return true;
}

// The first unlock condition in the case's group settles the result, even if its secret case is
// missing or already unlocked. The index then stays -1, which no cell can have, so no marker is
// placed.
void CityMap::findSecretTile()
{
    secretTileIndex_ = -1;
    const std::vector<ActionCondition*>* group = ActionManager::getInstance()->getConditionGroup(case_->id);
    if (!group)
        return;
    for (ActionCondition* condition : *group) {
        if (!condition || condition->actionType != kUnlockCaseActionType)
            continue;
        Case* secret = Case::getCase(static_cast<int>(condition->actionParam1));
        if (secret && !secret->unlocked)
            secretTileIndex_ = condition->parameter;
        return;
    }
}

CCSprite* CityMap::tileSprite(CCTMXLayer* layer, int x, int y)
{
    // The range check comes before the casts, since a negative coordinate would turn into a huge
    // unsigned one. It uses the map size, so it finds no tile until buildBlocks() has set that.
    if (!layer || x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_)
        return nullptr;
    return layer->getTileSprite(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// positionAt() is relative to the layer, so the layer's own offset is added to get a point usable
// for children of the tile map.
CCPoint2D CityMap::tilePositionInMap(CCTMXLayer* layer, int x, int y) const
{
    if (!layer)
        return CCPoint2D();
    return layer->getPosition() + layer->positionAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

void CityMap::buildBlocks()
{
    const CCSize2D size = tileMap_->mapSize();
    // A size that is not positive, or is 4096 or more, becomes 0. The grid is then empty and
    // lookups by coordinate return null instead of failing.
    mapWidth_ = size.width > 0 && size.width < 4096 ? static_cast<int>(size.width) : 0;
    mapHeight_ = size.height > 0 && size.height < 4096 ? static_cast<int>(size.height) : 0;
    street_ = tileMap_->findLayer("Street");
    buildings_ = tileMap_->findLayer("Buildings");
    icons_ = tileMap_->findLayer("Icons");
    fog_ = tileMap_->findLayer("Fog");
    cost_ = tileMap_->findLayer("Cost");

    const size_t count = static_cast<size_t>(mapWidth_) * static_cast<size_t>(mapHeight_);
    grid_.clear();
    grid_.reserve(count);
    // Columns are the outer loop, so a block sits at x * mapHeight_ + y: with a height of 10, (2,
    // 3) is at 23. The parallel arrays below use the same order. Pointers to blocks are kept and
    // sent in events, so grid_ must not be resized once this loop is done.
    for (int x = 0; x < mapWidth_; ++x)
        for (int y = 0; y < mapHeight_; ++y) {
            grid_.emplace_back(mapHeight_);
            grid_.back().x = x;
            grid_.back().y = y;
        }
    // Cells without a node keep a null slot, so an index means the same cell in each array and
    // users must test for null.
    streetTiles_.assign(count, nullptr);
    footprints_.assign(count, nullptr);
    secretMarkers_.assign(count, nullptr);
    for (int x = 0; x < mapWidth_; ++x)
        for (int y = 0; y < mapHeight_; ++y)
            streetTiles_[static_cast<size_t>(x * mapHeight_ + y)] = tileSprite(street_, x, y);

    const float cs = CCDirector::instance()->getContentScaleFactor();
    if (buildings_) {
        for (int x = 0; x < mapWidth_; ++x)
            for (int y = 0; y < mapHeight_; ++y) {
                const std::string terrain = propertyOf(tileMap_, buildings_, x, y, "Terrain");
                if (!terrain.empty()) {
                    size_t start = 0;
                    // Splits a comma-separated list. "3,12" gives 3, then start moves to 2 and the
                    // rest, "12", is read because no further comma is found. For "3," start equals
                    // the length, which substr() still accepts; the empty piece gives 0 and is
                    // dropped.
                    while (start <= terrain.size()) {
                        const size_t comma = terrain.find(',', start);
                        const int id = leadingInt(terrain.substr(start, comma - start));
                        if (id > 0) {
                            blockAt(x, y)->addTerrain(id);
                            // Terrain and icon ids share this table, so a hint can look up its
                            // feature without knowing which kind it is. The same number used for
                            // both would merge their tiles.
                            featureTable_[id].emplace_back(x, y);
                        }
                        if (comma == std::string::npos)
                            break;
                        start = comma + 1;
                    }
                }
                if (x * mapHeight_ + y == secretTileIndex_) {
                    if (CCParticleSystemQuad* marker = CCParticleSystemQuad::create("Particles/secret_case_particle.plist")) {
                        marker->setPosition(tilePositionInMap(buildings_, x, y) +
                                            CCPoint2D(tileSize_.width / 2 / cs, tileSize_.height / 2 / cs));
                        // The tag encodes the cell as x + 100 * y, so (5, 2) adds 205. Tags stay
                        // distinct just while x is below 100.
                        tileMap_->addChild(marker, 3, kSecretTagBase + x + 100 * y);
                        secretMarkers_[static_cast<size_t>(x * mapHeight_ + y)] = marker;
                    }
                }
            }
    }
    if (icons_) {
        for (int x = 0; x < mapWidth_; ++x)
            for (int y = 0; y < mapHeight_; ++y) {
                const std::string icon = propertyOf(tileMap_, icons_, x, y, "Icon");
                if (icon.empty())
                    continue;
                const int id = leadingInt(icon);
                blockAt(x, y)->setIcon(std::make_unique<int>(id));
                featureTable_[id].emplace_back(x, y);
                // Icons are all shown first; the fog pass below hides those on covered blocks.
                // That pass asks hasIcon(), so it has to come after this one.
                if (CCSprite* tile = tileSprite(icons_, x, y))
                    tile->setVisible(true);
            }
    }
    if (fog_) {
        for (int x = 0; x < mapWidth_; ++x)
            for (int y = 0; y < mapHeight_; ++y) {
                CityBlock* block = blockAt(x, y);
                // A tile in the Fog layer means the block starts hidden; an empty cell means it
                // starts revealed. If the map has no Fog layer, the blocks keep the state they
                // were constructed with.
                if (fog_->getTileGid(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != 0) {
                    block->fogState = 1;
                    block->setRevealed(false, false);
                    if (CCSprite* tile = icons_ && block->hasIcon() ? tileSprite(icons_, x, y) : nullptr)
                        tile->setVisible(false);
                } else {
                    block->fogState = 0;
                    block->revealed = true;
                }
            }
        // The layer serves as data. What the player sees on a hidden block is the footprint node
        // created further down.
        fog_->setVisible(false);
    }
    if (cost_) {
        for (int x = 0; x < mapWidth_; ++x)
            for (int y = 0; y < mapHeight_; ++y) {
                const std::string cost = propertyOf(tileMap_, cost_, x, y, "Cost");
                // A cell without the property keeps the block's default. Searches in this class
                // are priced by getSearchCost(), not by this value.
                if (!cost.empty())
                    blockAt(x, y)->cost = leadingInt(cost);
            }
        cost_->setVisible(false);
    }

    // A block is a target when it satisfies each hint of the condition kind; with no such hints,
    // every block is one. This needs the finished feature table, so it follows the layer passes.
    // The discovery rule is off, so fog does not affect the answer.
    const std::vector<Hint*> list = hints();
    for (CityBlock& block : grid_) {
        bool target = true;
        for (Hint* hint : list)
            if (hint->kind == HintKindCondition &&
                !testHintCondition({block.x, block.y}, *hint, hint->index, false))
                target = false;
        block.isTarget = target;
    }

    const int searchCost = getSearchCost();
    for (CityBlock& block : grid_) {
        if (block.fogState != 1)
            continue;
        // If a footprint cannot be made, its slot stays null and the block can still be searched,
        // since touches are tested against Street tiles rather than footprints.
        CityMapFog* footprint = CityMapFog::create(searchCost);
        if (!footprint)
            continue;
        footprint->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // The Buildings layer gives the position, with Street as the fallback. The tile size is in
        // pixels, so it is divided by the content scale factor to match node coordinates.
        footprint->setPosition(tilePositionInMap(buildings_ ? buildings_ : street_, block.x, block.y) +
                               CCPoint2D(tileSize_.width / cs / 2.1f, tileSize_.height / cs / 1.7f));
        tileMap_->addChild(footprint, 5, kFogTagBase + block.x + 100 * block.y);
        footprints_[static_cast<size_t>(block.getIndex())] = footprint;
    }
}

void CityMap::computeExtentAndOrigin()
{
    extent_ = CCSize2D();
    origin_ = CCPoint2D();
    // On this diamond-shaped map the cell with the largest x and y = 0 is the right corner, and
    // the one with x = 0 and the largest y is the left corner. The distance between them, plus one
    // tile, is the full width.
    CCSprite* right = tileSprite(street_, mapWidth_ - 1, 0);
    CCSprite* left = tileSprite(street_, 0, mapHeight_ - 1);
    CCSprite* top = tileSprite(street_, 0, 0);
    CCSprite* bottom = tileSprite(street_, mapWidth_ - 1, mapHeight_ - 1);
    // Without Street corner tiles there is no extent; the map stays at its own origin.
    if (right && left && top && bottom && tileSize_.width > 0 && tileSize_.height > 0) {
        extent_.width = right->getPosition().x + right->getContentSize().width - left->getPosition().x;
        extent_.height = top->getPosition().y + top->getContentSize().height - bottom->getPosition().y;
        const float cs = CCDirector::instance()->getContentScaleFactor();
        const float s = tileMap_->getScale();
        // n is the number of tile widths that span the extent. With a scale factor and map scale
        // of 1, 100 x 50 tiles and a 10 x 10 map, the extent is 1000 x 500, so n = 10, both
        // differences are 0, and the origin is the half-tile shift (-50, -25).
        const int n = static_cast<int>(extent_.width * cs / tileSize_.width);
        origin_.x = static_cast<float>(static_cast<int>(static_cast<int>((n - mapWidth_) * tileSize_.width) / cs)) * s -
                    tileSize_.width / (2 * cs);
        origin_.y = static_cast<float>(static_cast<int>(static_cast<int>((n - mapHeight_) * tileSize_.height) / cs)) * s -
                    tileSize_.height / (2 * cs);
    }
    tileMap_->setPosition(origin_);
    setContentSize(tileMap_->getContentSize());
}

// The limits are taken around the position at the moment of the call, so calling this after a pan
// moves them. With position x = 500, extent 1000 and origin -50, they are 1050 and -50. They are
// unscaled; touchesMoved() multiplies them by the current scale.
void CityMap::computePanBounds()
{
    const CCPoint2D p = getPosition();
    maxX_ = p.x + extent_.width / 2 - origin_.x;
    maxY_ = p.y + extent_.height / 2 - origin_.y;
    minX_ = origin_.x + p.x - extent_.width / 2;
    minY_ = origin_.y + p.y - extent_.height / 2;
}

// Null outside the map is part of the contract: the loops over a 3 x 3 square step past the edges
// and rely on it.
CityBlock* CityMap::blockAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_)
        return nullptr;
    return &grid_[static_cast<size_t>(x * mapHeight_ + y)];
}

const CityBlock* CityMap::blockAt(int x, int y) const
{
    return const_cast<CityMap*>(this)->blockAt(x, y);
}

// The discount cannot make a search free: a base cost of 2 less a discount of 3 still gives 1.
int CityMap::getSearchCost() const
{
    return std::max(1, TunableValues::citySearchCost() - (host_ ? host_->getSearchDiscount() : 0));
}

// Returns null for a cell outside the map, and for one that never had a footprint or has lost it
// through a reveal.
CityMapFog* CityMap::getFootprint(int x, int y) const
{
    const CityBlock* block = blockAt(x, y);
    return block ? footprints_[static_cast<size_t>(block->getIndex())] : nullptr;
}

CCNode* CityMap::getSecretMarker(int x, int y) const
{
    const CityBlock* block = blockAt(x, y);
    return block ? secretMarkers_[static_cast<size_t>(block->getIndex())] : nullptr;
}

// ---- touches ----

void CityMap::registerForTouches()
{
    // A standard delegate gets whole sets of touches, as the handlers below expect. Lower priority
    // values are served first, so -5 comes before delegates registered with 0.
    CCDirector::instance()->getTouchDispatcher()->addStandardDelegate(this, -5);
}

// Screen y grows upwards, so the top bar is the band above the window height less its own height.
// A point exactly on either border still belongs to the map.
bool CityMap::isOverHud(const CCPoint2D& point) const
{
    return point.y > winSize_.height - host_->getTopBarHeight() || point.x < host_->getGuiWidth();
}

CityBlock* CityMap::blockAtPoint(const CCPoint2D& point)
{
    const CCPoint2D local = tileMap_->worldToLocal(point);
    const CCPoint2D layerOffset = street_ ? street_->getPosition() : CCPoint2D();
    // A linear scan that returns the first hit. Bounding boxes of neighbouring diamonds overlap,
    // so the box alone would not tell which block was touched. They are relative to the layer,
    // hence the added offset.
    for (size_t index = 0; index < streetTiles_.size(); ++index) {
        CCSprite* tile = streetTiles_[index];
        if (!tile)
            continue;  // an empty Street cell cannot be hit; its slot keeps the indices of the others
        CCRect2D box = tile->getBoundingBox();
        box.origin += layerOffset;
        if (insideDiamond(box, local))
            return &grid_[index];
    }
    return nullptr;
}

void CityMap::hitTest(CCTouch* touch, Phase phase)
{
    // The remembered touch is cleared once it ends, so a later call can arrive here with null.
    if (!touch)
        return;
    CityBlock* block = blockAtPoint(touch->getLocation());
    if (!block) {
        // The range test depends on the order of the mode values: the modes from CityMapModeNone
        // to CityMapModePlacePick must stay contiguous.
        if (mode_ >= CityMapModeNone && mode_ <= CityMapModePlacePick)
            host_->refreshAbilitySelection();
        return;
    }
    switch (mode_) {
    case CityMapModeNone:
        // While one hold is running, no other block may react, because the single waitingBlock_
        // and timer belong to that hold.
        if (searchTimer_ || !block->enabled)
            return;
        // A revealed block answers when the finger lifts, and touchesEnded() skips that call after
        // a drag, so panning does not count as a tap. A hidden block answers at touch-down, since
        // the hold has to start there.
        if (block->revealed && phase == kEnded)
            onBlockTapped(block->x, block->y, true);
        else if (!block->revealed && phase == kBegan) {
            waitingBlock_ = block;
            startSearchTimer(block, touch, false);
        }
        return;
    case CityMapModeSearchPick:
    case CityMapModeAnyPick:
    case CityMapModePlacePick:
        // CityMapModeAnyPick is the one mode here that accepts a block not marked pickable.
        onBlockTapped(block->x, block->y, mode_ != CityMapModeAnyPick);
        return;
    case CityMapModeSolvePick:
        // Here the hold works on revealed and hidden blocks alike, and it starts without a check
        // of the search resource.
        if (!searchTimer_ && block->enabled && phase == kBegan) {
            waitingBlock_ = block;
            startSearchTimer(block, touch, true);
        }
        return;
    default:
        return;
    }
}

void CityMap::onBlockTapped(int x, int y, bool requirePickable)
{
    CityBlock* block = blockAt(x, y);
    if (!block)
        return;
    if (mode_ == CityMapModeNone) {
        cycleBlockHints(block);
        return;
    }
    if (!block->enabled)
        return;
    if (!requirePickable || block->pickable)
        MinigameEventBus::post(new MinigameEventCityBlockSelected(new MinigameEventCityBlockSelected::Payload(block)));
}

void CityMap::touchesBegan(CCSet* touches, CCEvent* event)
{
    if (busy_ || !touches || touches->count() == 0)
        return;
    auto* touch = static_cast<CCTouch*>(touches->anyObject());
    if (isOverHud(touch->getLocation()))
        return;
    // A lone new touch becomes the tracked one; several arriving together replace it just when
    // none is tracked. The pointer is not retained, so it must be dropped when that touch ends or
    // is cancelled.
    if (touches->count() == 1 || !lastTouch_)
        lastTouch_ = touch;
    // This must come before the pan check: starting a hold clears panAllowed_, which keeps the
    // touch that holds a block from also starting a pan.
    hitTest(lastTouch_, kBegan);
    if (panAllowed_)
        CCLayerPanZoom::touchesBegan(touches, event);
}

void CityMap::touchesMoved(CCSet* touches, CCEvent* event)
{
    if (busy_)
        return;
    moved_ = true;
    const CCPoint2D before = getPosition();
    CCLayerPanZoom::touchesMoved(touches, event);
    CCPoint2D p = getPosition();
    const CCPoint2D step = p - before;
    // Each limit applies when the step leads further out, so a map already past it can be dragged
    // back without a jump. With maxX_ = 1050 and scale 0.5 the limit is 525: a move right to 540
    // is cut to 525, while a move left from 540 to 530 is left alone.
    if (p.x > maxX_ * getScaleX() && step.x > 0)
        p.x = maxX_ * getScaleX();
    if (p.y > maxY_ * getScaleY() && step.y > 0)
        p.y = maxY_ * getScaleY();
    if (p.x < minX_ * getScaleX() && step.x < 0)
        p.x = minX_ * getScaleX();
    if (p.y < minY_ * getScaleY() && step.y < 0)
        p.y = minY_ * getScaleY();
    setPosition(p);
}

// Ends a hold without a search. Nothing has to be refunded, because the cost is taken in
// onBlockChosen(). keepPanLocked_ lets panning stay off beyond the hold.
void CityMap::cancelSearchTimer()
{
    if (!keepPanLocked_)
        panAllowed_ = true;
    removeSearchTimer();
    if (rollOver_)
        rollOver_->setVisible(false);
}

void CityMap::touchesEnded(CCSet* touches, CCEvent* event)
{
    // Lifting the finger during a hold abandons it and must not count as a tap as well, so
    // hitTest() runs just when there was no timer and no drag.
    if (searchTimer_)
        cancelSearchTimer();
    else if (!moved_)
        hitTest(lastTouch_, kEnded);
    moved_ = false;
    CCLayerPanZoom::touchesEnded(touches, event);
    if (touches && lastTouch_ && touches->containsObject(lastTouch_))
        lastTouch_ = nullptr;
}

void CityMap::touchesCancelled(CCSet* touches, CCEvent* event)
{
    // A cancelled hold gives panning back as an ended one does.
    if (searchTimer_)
        cancelSearchTimer();
    else if (!moved_)
        hitTest(lastTouch_, kEnded);
    moved_ = false;
    CCLayerPanZoom::touchesCancelled(touches, event);
    if (touches && lastTouch_ && touches->containsObject(lastTouch_))
        lastTouch_ = nullptr;
}

// ---- searches ----

void CityMap::startSearchTimer(CityBlock* block, CCTouch* touch, bool pick)
{
    // A pick is not paid for, so it uses a fixed 1 and skips the resource check. A search the
    // player cannot afford returns before a timer exists, and the touch has no further effect.
    const int cost = pick ? 1 : getSearchCost();
    if (!pick) {
        if (case_->getResource(kSearchResource) < cost)
            return;
        if (tutorialStep() == kTutorialSearchStep)
            while (CCNode* hand = findChildByTag(kTutorialHandTag))
                removeChild(hand, true);
    }
    ProgressRadial* timer = ProgressRadial::create(cost, 5.0f, 0.25f);
    if (!timer)
        return;
    timer->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    const CCPoint2D at = touch->getLocation();
    const CCSize2D size = timer->getContentSize();
    // The timer's anchor is at its bottom centre, so y is its lower edge. For a touch at 300 and a
    // height of 100 that is 340, or 370 off tablets. In a window 768 high the cap is 668, which
    // keeps the top edge on screen.
    float y = at.y + 0.4f * size.height;
    const bool tablet = (winSize_.width == 1024 || winSize_.height == 1024) && winSize_.width != 2048 &&
                        winSize_.height != 2048;
    if (!tablet)
        y += 30.0f;
    y = std::min(y, winSize_.height - size.height);
    CCNode* hostNode = host_->getHostNode();
    timer->setPosition(hostNode ? hostNode->worldToLocal(CCPoint2D(at.x, y)) : CCPoint2D(at.x, y));
    if (hostNode)
        hostNode->addChild(timer, 16);
    // This reference is the map's own, beside the one the parent holds. removeSearchTimer() or the
    // destructor must release it.
    timer->retain();
    searchTimer_ = timer;
    timer->addListener(this);
    if (pick && rollOver_) {
        if (CCSprite* tile = streetTiles_[static_cast<size_t>(block->getIndex())]) {
            const CCRect2D box = tile->getBoundingBox();
            // The marker is a child of the tile map, while the tile's box is relative to the
            // Street layer, so the layer's position is added.
            rollOver_->setPosition(CCPoint2D(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2) +
                                   (street_ ? street_->getPosition() : CCPoint2D()));
            rollOver_->setVisible(true);
        }
    }
    timer->start();
    // Panning stays off while the hold runs. cancelSearchTimer() or a completed, paid search turns
    // it on again.
    panAllowed_ = false;
}

void CityMap::removeSearchTimer()
{
    ProgressRadial* timer = searchTimer_;
    if (!timer)
        return;
    // The member is cleared first, so code called back during the reset or removal finds no timer
    // running. The map's own reference keeps the object alive until the final release().
    searchTimer_ = nullptr;
    timer->reset();
    timer->removeFromParent(true);
    timer->release();
}

// Completes a hold on the block that hitTest() stored in waitingBlock_. In solve mode the block is
// sent as the selection at no cost; otherwise the search is paid for and the block revealed.
void CityMap::onBlockChosen()
{
    CityBlock* block = waitingBlock_;
    if (mode_ == CityMapModeSolvePick) {
        // Touches are switched off before the event is posted, so a second block cannot be chosen
        // while the first is being handled.
        setTouchEnabled(false);
        if (rollOver_)
            rollOver_->setVisible(false);
        MinigameEventBus::post(new MinigameEventCityBlockSelected(new MinigameEventCityBlockSelected::Payload(block)));
        removeSearchTimer();
        return;
    }
    const int cost = getSearchCost();
    // The counter may have dropped while the hold ran (a hint bought meanwhile): no search on credit.
    if (case_->getResource(kSearchResource) < cost) {
        CCLog("City: search at (%d, %d) cancelled, %d of resource %d left for a cost of %d", block ? block->x : -1,
              block ? block->y : -1, case_->getResource(kSearchResource), kSearchResource, cost);
        cancelSearchTimer();
        return;
    }
    case_->subtractResource(kSearchResource, cost);
    removeSearchTimer();
    panAllowed_ = true;
    if (block)
        revealBlock(block->x, block->y);
    // Compares what is left with the cost just paid. With 3 in stock and a cost of 2, 1 remains,
    // so no further search is affordable and the footprints are dimmed.
    if (case_->getResource(kSearchResource) < cost)
        dimFootprints();
    // The step is read again after the reveal, since reapplied hints can move it through
    // showHintMatches().
    if (tutorialStep() == kTutorialSearchStep) {
        TutorialManager::sharedManager()->setStepStatus(kTutorialSearchStep, 2);
        host_->updateTutorial();
    }
}

void CityMap::dimFootprints()
{
    for (CityMapFog* footprint : footprints_)
        if (footprint)
            footprint->setActive(false);
}

// Opens one block without charging for it. An already revealed block returns at once, so the
// map-wide reveals can pass the same block twice without repeating its sounds, its candy chance or
// the search count.
void CityMap::revealBlock(int x, int y)
{
    CityBlock* block = blockAt(x, y);
    if (!block || block->revealed)
        return;
    block->fogState = 0;
    block->setRevealed(true, case_->id != kSilentCaseId);
    if (fog_)
        fog_->removeTile(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if (CCSprite* icon = block->hasIcon() ? tileSprite(icons_, x, y) : nullptr)
        icon->setVisible(true);
    const size_t index = static_cast<size_t>(block->getIndex());
    if (footprints_[index]) {
        footprints_[index]->removeFromParent(true);
        // The slot must be cleared because removal can free the node, and dimFootprints() still
        // walks the whole array.
        footprints_[index] = nullptr;
    }
    if (secretMarkers_[index]) {
        secretMarkers_[index]->removeFromParent(true);
        secretMarkers_[index] = nullptr;
    }
    MinigameEventBus::post(new AchievementEventCityPlateSearched());

    // Every third reveal plays an extra effect. The counts 0, 3, 6, 9 are alternately even and
    // odd, so the two sounds of a pair take turns. Without a profile the second pair is used.
    if (searchCount_ % 3 == 0) {
        PlayerProfile* profile = currentPlayerProfile();
        const bool man = profile && profile->getInt(ProfileValueSexID) == 1;
        const bool even = searchCount_ % 2 == 0;
        AudioManager::getInstance()->playEffect(man ? (even ? 74 : 75) : (even ? 76 : 77));
    }
    ++searchCount_;
    AudioManager::getInstance()->playEffect(kSoundSearch);

    // The point is taken to world space because it is needed under two parents: this layer for the
    // particles and the host's node for the candy.
    const CCPoint2D world = tileMap_->localToWorld(tilePositionInMap(buildings_ ? buildings_ : street_, x, y));
    if (CCParticleSystemQuad* particle = CCParticleSystemQuad::create("Particles/city_particle.plist")) {
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(worldToLocal(world));
        addChild(particle, 100);
    }
    const float roll = static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0);
    // The comparison includes equality: with a chance of 0.25, a roll of exactly 0.25 still drops
    // a candy.
    if (roll <= TunableValues::cityCandyChance())
        dropCandy(world);

    // A newly revealed feature can change which blocks satisfy a hint, so the old highlights are
    // wiped before the host applies the active hints to the new state.
    clearHighlights();
    host_->reapplyActiveHints();
}

// The sweet is credited at once rather than when the flight ends, so the reward does not depend on
// the host node or the sprite. The animation is the part that is skipped without them.
void CityMap::dropCandy(const CCPoint2D& worldPoint)
{
    if (CCNode* hostNode = host_->getHostNode()) {
        CCSprite* candy = CCSprite::createFromFrameName("candy_ico_medium.png");
        if (candy) {
            candy->setPosition(hostNode->worldToLocal(worldPoint));
            hostNode->addChild(candy, 2147483637);
            CCFiniteTimeAction* fly = CCSpawn::createFromPair(
                CCEaseBackIn::create(CCMoveTo::create(0.9f, host_->getCandyPosition())),
                CCEaseExponentialIn::create(CCRotateBy::create(0.9f, 360.0f)));
            // The flight and the spin run together for 0.9 seconds; then removeCandy() gets the
            // sprite as its argument, takes it off the screen and tells the host.
            candy->startAction(CCSequence::createFromPair(
                fly, CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&CityMap::removeCandy))));
        }
    }
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->addSweets(1, false);
    host_->addBonusCandySource("city");
    AudioManager::getInstance()->playEffect(kSoundCandy);
}

void CityMap::removeCandy(CCNode* candy)
{
    if (candy)
        candy->removeFromParent(true);
    host_->onCandyArrived();
}

// ---- picks and map-wide reveals ----

void CityMap::colourBlock(CityBlock& block, const CCColorRGB8& colour, bool withIcon)
{
    if (CCSprite* tile = tileSprite(buildings_, block.x, block.y))
        tile->setColor(colour);
    if (CCSprite* tile = streetTiles_[static_cast<size_t>(block.getIndex())])
        tile->setColor(colour);
    if (withIcon && block.hasIcon())
        if (CCSprite* tile = tileSprite(icons_, block.x, block.y))
            tile->setColor(colour);
}

// The square includes the block itself. Cells beyond the map edge are skipped and do not count as
// unrevealed.
bool CityMap::hasUnrevealedAround(const CityBlock* block) const
{
    if (!block)
        return false;
    for (int x = block->x - 1; x <= block->x + 1; ++x)
        for (int y = block->y - 1; y <= block->y + 1; ++y)
            if (const CityBlock* other = blockAt(x, y))
                if (!other->revealed)
                    return true;
    return false;
}

// Tints each block, sets whether it can be picked, and returns whether there is anything to pick.
// The place check returns true even if no block qualifies, and an unknown action leaves the blocks
// as they are.
bool CityMap::highlightForAction(int actionTypeId)
{
    auto mark = [this](CityBlock& block, bool normal) {
        colourBlock(block, normal ? kNormal : kDimmed, false);
        block.pickable = normal;
        return normal;
    };
    bool any = false;
    switch (actionTypeId) {
    case 23:  // solve
        // mark() stands on the left of the || on purpose: with any first, the loop would stop
        // marking blocks after the first match.
        for (CityBlock& block : grid_)
            any = mark(block, true) || any;
        return any;
    case 27:  // search one block
        for (CityBlock& block : grid_)
            any = mark(block, !block.revealed) || any;
        return any;
    case 28:  // search a 3 x 3 square
        // A revealed block also qualifies when a neighbour is hidden, because revealSquare() opens
        // the neighbours too.
        for (CityBlock& block : grid_)
            any = mark(block, !block.revealed || hasUnrevealedAround(&block)) || any;
        return any;
    case 47:  // check a place
        for (CityBlock& block : grid_)
            mark(block, !block.checkedAsPlace);
        return true;
    default:
        return false;
    }
}

// Focuses and zooms out for 0.3 seconds, waits another 0.3, then runs the given function. Since it
// runs later, the callers capture ids and coordinates by value. A new call stops a sequence still
// under way and replaces its stored function.
void CityMap::runReveal(std::function<void()> reveal)
{
    busy_ = true;
    revealDone_ = false;
    pendingReveal_ = std::move(reveal);
    stopActionByTag(kRevealActionTag);
    CCFiniteTimeAction* approach = CCSpawn::createFromPair(
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityMap::focusMiddleBlock)),
        CCScaleTo::create(0.3f, getMinScale()));
    CCFiniteTimeAction* steps = CCSequence::create(
        approach, CCDelayTime::create(0.3f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityMap::runPendingReveal)), nullptr);
    CCAction* action = static_cast<CCAction*>(steps);
    action->setTag(kRevealActionTag);
    startAction(action);
}

void CityMap::focusMiddleBlock()
{
    host_->focusBlock(mapWidth_ / 2, mapHeight_ / 2, 0.3f);
}

void CityMap::runPendingReveal()
{
    // The stored function is moved out and the member set to null before the call, since a
    // moved-from std::function has no guaranteed state. busy_ is cleared last, so touches stay
    // blocked until the blocks are open.
    std::function<void()> reveal = std::move(pendingReveal_);
    pendingReveal_ = nullptr;
    if (reveal)
        reveal();
    busy_ = false;
}

void CityMap::finishReveal()
{
    revealDone_ = true;
    host_->refreshGui();
}

void CityMap::revealFeatureTiles(int featureId)
{
    runReveal([this, featureId] {
        auto it = featureTable_.find(featureId);
        if (it != featureTable_.end()) {
            // The loop works on a copy, so it does not depend on the table staying unchanged while
            // revealBlock() calls out to the host. An unknown feature reveals nothing but still
            // reaches finishReveal().
            const std::vector<std::pair<int, int>> tiles = it->second;
            for (const auto& tile : tiles)
                revealBlock(tile.first, tile.second);
        }
        finishReveal();
    });
}

// Matches icons alone, whereas revealFeatureTiles() also finds blocks that carry the id as
// terrain.
void CityMap::revealIconsOfType(int iconId)
{
    runReveal([this, iconId] {
        for (CityBlock& block : grid_)
            if (block.hasIcon() && block.getIcon() == iconId)
                revealBlock(block.x, block.y);
        finishReveal();
    });
}

// The square is cut off at the map edge: a block in the corner of a larger map opens 4 cells
// instead of 9.
void CityMap::revealSquare(CityBlock* block)
{
    if (!block)
        return;
    const int cx = block->x, cy = block->y;
    runReveal([this, cx, cy] {
        for (int x = cx - 1; x <= cx + 1; ++x)
            for (int y = cy - 1; y <= cy + 1; ++y)
                if (blockAt(x, y))
                    revealBlock(x, y);
        finishReveal();
    });
}

void CityMap::revealRandom(int count)
{
    runReveal([this, count] {
        std::vector<CityBlock*> hidden;
        for (CityBlock& block : grid_)
            if (!block.revealed)
                hidden.push_back(&block);
        // Fisher-Yates over the game's one seeded generator.
        for (size_t i = hidden.size(); i > 1; --i) {
            // The index j runs from 0 to i - 1, so an element may also stay where it is, as an
            // even shuffle needs.
            const size_t j = static_cast<size_t>(ccRandom()) % i;
            std::swap(hidden[i - 1], hidden[j]);
        }
        // A negative count becomes 0 before the cast, which would otherwise make it huge. Asking
        // for 5 with 3 hidden blocks reveals 3.
        const size_t n = std::min(hidden.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i)
            revealBlock(hidden[i]->x, hidden[i]->y);
        finishReveal();
    });
}

namespace {

// Gathers the hidden blocks that have the terrain or touch one that does, diagonals included. The
// search for duplicates matters for the count: a block between two such terrain tiles is listed
// once.
std::vector<CityBlock*> collectNextToTerrain(CityMap& map, std::vector<CityBlock>& grid, int terrainId)
{
    std::vector<CityBlock*> collected;
    auto add = [&collected](CityBlock* block) {
        if (block && !block->revealed && std::find(collected.begin(), collected.end(), block) == collected.end())
            collected.push_back(block);
    };
    for (CityBlock& block : grid) {
        if (!block.hasTerrain(terrainId))
            continue;
        add(&block);
        for (int x = block.x - 1; x <= block.x + 1; ++x)
            for (int y = block.y - 1; y <= block.y + 1; ++y)
                add(map.blockAt(x, y));
    }
    return collected;
}

} // namespace

void CityMap::revealNextToTerrain(int terrainId)
{
    runReveal([this, terrainId] {
        for (CityBlock* block : collectNextToTerrain(*this, grid_, terrainId))
            revealBlock(block->x, block->y);
        finishReveal();
    });
}

int CityMap::countUnrevealed() const
{
    return static_cast<int>(std::count_if(grid_.begin(), grid_.end(), [](const CityBlock& b) { return !b.revealed; }));
}

int CityMap::countUnrevealedWithTerrain(int terrainId) const
{
    return static_cast<int>(std::count_if(grid_.begin(), grid_.end(), [terrainId](const CityBlock& b) {
        return !b.revealed && b.hasTerrain(terrainId);
    }));
}

int CityMap::countIconBlocks(int iconId, bool onlyUnrevealed) const
{
    return static_cast<int>(std::count_if(grid_.begin(), grid_.end(), [iconId, onlyUnrevealed](const CityBlock& b) {
        return b.hasIcon() && b.getIcon() == iconId && (!onlyUnrevealed || !b.revealed);
    }));
}

// Shares its collection step with revealNextToTerrain(), so the number matches what that reveal
// would open in the current state.
int CityMap::countRevealableNextToTerrain(int terrainId) const
{
    auto* self = const_cast<CityMap*>(this);
    return static_cast<int>(collectNextToTerrain(*self, self->grid_, terrainId).size());
}

// Counts table entries, revealed or not. A cell that carries the same id as terrain and as icon
// has two entries and counts twice.
int CityMap::countFeatureTiles(int featureId) const
{
    auto it = featureTable_.find(featureId);
    return it == featureTable_.end() ? 0 : static_cast<int>(it->second.size());
}

// ---- helpers for the scene and the tutorial ----

CCSprite* CityMap::getBuildingTile(int x, int y)
{
    return tileSprite(buildings_, x, y);
}

CCSprite* CityMap::getIconTile(int x, int y)
{
    return tileSprite(icons_, x, y);
}

CCSprite* CityMap::makeBlockPhoto(int x, int y)
{
    if (!buildings_ || !blockAt(x, y))
        return nullptr;
    CCSprite* photo = buildings_->makeTileSprite(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if (photo) {
        photo->setPosition(CCPoint2D(0, 0));
        photo->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    }
    return photo;
}

// Converts two opposite corners of the tile to world space and on to the host node, or leaves them
// in world space without one. A cell with no Street tile gives an empty rectangle.
CCRect2D CityMap::getStreetTileRect(int x, int y)
{
    const CityBlock* block = blockAt(x, y);
    CCSprite* tile = block ? streetTiles_[static_cast<size_t>(block->getIndex())] : nullptr;
    if (!tile)
        return CCRect2D();
    const CCRect2D box = tile->getBoundingBox();
    CCNode* parent = tile->getParent();
    const CCPoint2D a = parent->localToWorld(box.origin);
    const CCPoint2D b = parent->localToWorld(box.origin + CCPoint2D(box.size.width, box.size.height));
    CCNode* hostNode = host_->getHostNode();
    const CCPoint2D la = hostNode ? hostNode->worldToLocal(a) : a, lb = hostNode ? hostNode->worldToLocal(b) : b;
    // Taking the minimum and the absolute difference keeps the size positive if a conversion swaps
    // the corners: (200, 90) and (100, 140) give origin (100, 90) and size 100 x 50.
    return CCRect2D(std::min(la.x, lb.x), std::min(la.y, lb.y), std::fabs(lb.x - la.x), std::fabs(lb.y - la.y));
}

void CityMap::setAllBlocksEnabled(bool enabled)
{
    for (CityBlock& block : grid_)
        block.enabled = enabled;
}

void CityMap::setBlockEnabled(int x, int y, bool enabled)
{
    if (CityBlock* block = blockAt(x, y))
        block->enabled = enabled;
}

// Overwrites earlier per-block settings, using the revealed state at the time of the call.
void CityMap::enableUnrevealedOnly()
{
    for (CityBlock& block : grid_)
        block.enabled = !block.revealed;
}

// ---- hints ----

std::vector<Hint*> CityMap::hints() const
{
    CityMapDefinition* definition = case_ ? case_->getCityMapDefinition() : nullptr;
    return definition ? definition->getHints() : std::vector<Hint*>();
}

Hint* CityMap::hintAt(int index) const
{
    const std::vector<Hint*> list = hints();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        CCLog("City: hint %d asked for; the map has %d hints", index, static_cast<int>(list.size()));
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

// Tests one block against a hint by its distance to the feature's tiles. Types 0, 2, 4 and 6 need
// one tile that is exactly at, nearer than, at most at, or not at distance n. Types 1 and 3 need
// all tiles farther than n, or at least n away. Type 5 needs all at least n away and one at
// exactly n.
bool CityMap::testHintCondition(const std::pair<int, int>& position, const Hint& hint, int index, bool discoveryRule)
{
    CityBlock* block = blockAt(position.first, position.second);
    auto it = featureTable_.find(hint.featureId);
    if (!block || it == featureTable_.end())
        return false;
    const std::vector<std::pair<int, int>>& tiles = it->second;
    bool pass = false;
    if (hint.kind == HintKindCount) {
        // A hint of the count kind ignores distance: the block must be revealed and hold the
        // feature itself.
        pass = hint.conditionType != 5 && block->revealed &&
               std::find(tiles.begin(), tiles.end(), position) != tiles.end();
    } else {
        const int n = hint.distance;
        const int type = hint.conditionType;
        // On the feature itself, every type but "nearer than" and "at most" fails at once.
        const bool refused = n >= 1 && block->hasTerrain(hint.featureId) && type != 2 && type != 4;
        const bool every = type == 1 || type == 3 || type == 5;
        bool all = true, considered = false, exact = false;
        for (const auto& tile : tiles) {
            if (refused)
                break;
            // Under the discovery rule, features below 500 count just where their tile is already
            // revealed, so highlights do not give away hidden ones. Ids from 500 up count as known
            // from the start.
            if (discoveryRule && hint.featureId < 500) {
                const CityBlock* at = blockAt(tile.first, tile.second);
                if (!at || !at->revealed)
                    continue;
            }
            considered = true;
            // With n = 2 and features at (1, 1) and (5, 1), block (3, 1) is 2 from both: types 0,
            // 3 and 5 pass and type 1 fails. Block (3, 4) is 3 from both: types 1 and 3 pass,
            // while type 5 fails because no tile is at exactly 2.
            const int d = chebyshev(tile, position.first, position.second);
            if ((type == 0 && d == n) || (type == 2 && d < n) || (type == 4 && d <= n) || (type == 6 && d != n)) {
                pass = true;
                break;
            }
            all = all && (type == 1 ? d > n : d >= n);
            exact = exact || d == n;
        }
        // Requiring a considered tile stops the "all tiles" types from passing merely because each
        // tile was skipped as undiscovered.
        if (every)
            pass = !refused && considered && all && (type != 5 || exact);
    }
    // A pass is recorded on the block, but a failure does not erase an older mark;
    // recomputeHintMatches() does that.
    if (pass)
        block->setHintMatch(index, true);
    return pass;
}

void CityMap::recomputeHintMatches(int index)
{
    Hint* hint = hintAt(index);
    for (CityBlock& block : grid_) {
        // A missing hint counts as no match, so the old marks for that index are cleared from the
        // blocks.
        const bool match = hint && testHintCondition({block.x, block.y}, *hint, index, true);
        block.setHintMatch(index, match);
    }
}

// Features below 500 become known once a revealed block shows them as its icon; terrain with the
// same id is not considered.
bool CityMap::isFeatureKnown(int featureId) const
{
    if (featureId >= 500)
        return true;
    return std::any_of(grid_.begin(), grid_.end(), [featureId](const CityBlock& b) {
        return b.revealed && b.hasIcon() && b.getIcon() == featureId;
    });
}

// Successive hints narrow the choice, because an excluded block stays so until clearHighlights().
// If the first matches blocks 1, 2, 3 and the second 2, 3, 4, then 4 is already excluded, 1 turns
// grey, and 2 and 3 stay lit. Returns whether this hint lit at least one block.
bool CityMap::showHintMatches(int index)
{
    Hint* hint = hintAt(index);
    bool result = false;
    if (hint && isFeatureKnown(hint->featureId)) {
        hintHighlightOn_ = true;
        recomputeHintMatches(index);
        for (CityBlock& block : grid_) {
            if (block.matchesHint(index)) {
                if (block.excluded)
                    continue;
                block.incrementHighlight();
                block.pickable = true;
                colourBlock(block, kNormal, true);
                result = true;
            } else {
                block.excluded = true;
                colourBlock(block, kExcluded, true);
            }
        }
    } else if (!hintHighlightOn_) {
        for (CityBlock& block : grid_)
            colourBlock(block, kExcluded, true);
    }
    // The step is read once, so the change made in one branch cannot trigger the other. A result
    // moves step 315 or 316 on to 317; no result moves 315 to 316.
    const int step = tutorialStep();
    if (result && (step == 315 || step == 316)) {
        TutorialManager::sharedManager()->setStepStatus(315, 2);
        showTutorialStep(317);
    } else if (!result && step == 315) {
        TutorialManager::sharedManager()->setStepStatus(315, 2);
        showTutorialStep(316);
    }
    return result;
}

// Takes back one hint's share of the highlight count. A block at 2 drops to 1 and stays lit; one
// that reaches 0 becomes excluded and grey, not normal. Restoring the plain look is the work of
// clearHighlights().
void CityMap::clearHintHighlight(int index)
{
    recomputeHintMatches(index);
    for (CityBlock& block : grid_) {
        if (!block.matchesHint(index))
            continue;
        block.decrementHighlight();
        if (block.highlightCount == 0) {
            block.excluded = true;
            block.pickable = false;
            colourBlock(block, kExcluded, true);
        }
    }
    hintCycle_ = 0;
}

void CityMap::clearHighlights()
{
    for (CityBlock& block : grid_) {
        block.resetHighlight();
        colourBlock(block, kNormal, true);
        block.pickable = false;
        block.excluded = false;
    }
    hintCycle_ = 0;
    hintHighlightOn_ = false;
}

bool CityMap::hasHighlightedBlock() const
{
    return std::any_of(grid_.begin(), grid_.end(), [](const CityBlock& b) { return b.highlightCount > 0; });
}

// Repeated taps on a block step through its usable hints and then through "none". With two
// candidates the taps post the first, the second, null, and then the first again. Tapping another
// block starts over.
void CityMap::cycleBlockHints(CityBlock* block)
{
    if (!block)
        return;
    if (block != lastTapped_) {
        hintCycle_ = 0;
        lastTapped_ = block;
    }
    std::vector<Hint*> candidates;
    const bool extra = host_->areExtraHintsVisible();
    for (Hint* hint : hints()) {
        if (!hint->isUsable() || (hint->kind == HintKindCount && !extra))
            continue;
        // A hint belongs to the block if its feature is there as terrain or as icon. Hints of the
        // count kind take part just while the host shows the extra hints.
        if (block->hasTerrain(hint->featureId) || (block->hasIcon() && block->getIcon() == hint->featureId))
            candidates.push_back(hint);
    }
    auto post = [](Hint* hint) {
        MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
    };
    if (candidates.empty()) {
        post(nullptr);
    } else if (hintCycle_ < static_cast<int>(candidates.size())) {
        post(candidates[static_cast<size_t>(hintCycle_)]);
        ++hintCycle_;
    } else {
        post(nullptr);
        hintCycle_ = 0;
    }
}
