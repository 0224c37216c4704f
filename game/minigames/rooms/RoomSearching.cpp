// The room search's searching side: the intuition verdicts and tokens, the select marker, the examine
// operations the abilities use, and the loot: its markers on the map and its collection.
#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXTiledMap.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemCell.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/Ability.h"
#include "game/ui/GUIHeader.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

// showIntuition's message is found again by this tag, which lets compareIntuition clear an older
// verdict before it shows the next one.
constexpr int kMessageTag = 3880;
constexpr int kSelectTag = 1024;
constexpr int kTokenTag = 11111;
// The same number as kTokenTag does no harm, because only onLootIconArrived reads this tag and the
// intuition tokens end in onTokenArrived instead.
constexpr int kCandyIconTag = 11111;
constexpr int kMoneyIconTag = 22222;
// Ten below the largest 32-bit int, which puts flying loot above children of lower order; the
// candy's particle tray flies one step beneath its icon.
constexpr int kLootIconZ = 2147483637;
constexpr int kIntuitionTokens = 7;
constexpr int kOpenSound = 30;
constexpr int kTokenSound = 78;
constexpr int kCandySound = 15;
constexpr int kCashSound = 47;
constexpr int kToolSound = 100;
constexpr int kToolArrivedSound = 93;
constexpr int kBingoVoiceMale = 125;
constexpr int kBingoVoiceFemale = 126;
constexpr int kEmptyVoiceMale = 127;
constexpr int kEmptyVoiceFemale = 128;
const CCColorRGB8 kGreen{122, 155, 43};
const CCColorRGB8 kBlue{83, 110, 155};
const CCColorRGB8 kOrange{186, 94, 58};

CCSize2D windowSize()
{
    return CCDirector::instance()->getWinSize();
}

// Takes the middle of the node's own content box and lets localToWorld apply the node's transform
// and those of its parents. No node gives a default point, which callers can't tell from a real
// position.
CCPoint2D worldCentre(CCNode* node)
{
    if (!node)
        return CCPoint2D();
    const CCSize2D size = node->getContentSize();
    return node->localToWorld(CCPoint2D(size.width / 2, size.height / 2));
}

PlayerProfile* profile()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

} // namespace

// Only the stored value 1 selects the male voices. With no current profile the answer is false,
// and the female voices play.
bool RoomScene::isMaleDetective() const
{
    PlayerProfile* current = profile();
    return current && current->getInt(ProfileValueSexID) == 1;
}

// ---- intuition ----

void RoomScene::showIntuition(int value)
{
    // The comparison reads the value the bar shows now, so it has to run before the bar is given
    // the new one.
    compareIntuition(value);
    if (intuitionBar_)
        intuitionBar_->setValue(value, false);
}

void RoomScene::compareIntuition(int value)
{
    if (!intuitionBar_)
        return;
    const int cap = intuitionBar_->getCap();
    const int shown = intuitionBar_->getShownValue();
    const int maximum = intuitionBar_->getMaximum();
    // The gain is what the bar can really show, so the value is cut to the cap first. With cap 5,
    // shown 3 and value 8 the gain is 2 and the verdict is SEARCH_BETTER; with shown 5 the gain is
    // 0 and the verdict is SEARCH_MAX.
    const int gain = std::min(value, cap) - shown;
    const bool male = isMaleDetective();
    const char* key = "SEARCH_WORSE";
    CCColorRGB8 colour = kOrange;
    int voice = -1;
    // Tested first because reaching the maximum is normally a gain as well and would otherwise
    // read as SEARCH_BETTER. A cap below the maximum rules this verdict out, even when the item
    // has the full value.
    if (cap >= value && value == maximum) {
        key = "SEARCH_BINGO";
        colour = kGreen;
        // Finding the best value again still shows the text, but the voice plays only if the bar
        // rises.
        if (gain >= 1)
            voice = male ? kBingoVoiceMale : kBingoVoiceFemale;
    } else if (gain >= 1) {
        key = "SEARCH_BETTER";
        colour = kGreen;
        // The counter alternates between two lines: 69 and 70 for the male voice, 71 and 72 for
        // the female one.
        voice = (male ? 69 : 71) + (voiceCounter_ % 2);
        ++voiceCounter_;
    } else if (value >= cap) {
        // No gain is left here, so the cap is what holds the bar back. A value equal to the cap
        // also lands here when the bar already shows it; SEARCH_NOCHANGE needs a value below the
        // cap. What remains after both is a negative gain, which keeps the SEARCH_WORSE defaults
        // and stays silent.
        key = "SEARCH_MAX";
        colour = kBlue;
    } else if (gain == 0) {
        key = "SEARCH_NOCHANGE";
        colour = kBlue;
    }
    if (voice != -1)
        AudioManager::getInstance()->playEffect(voice);

    // Quick searches can leave a verdict on screen, so each one under this tag goes before the new
    // one is added. The removal is also what ends the loop.
    while (CCNode* old = findChildByTag(kMessageTag)) {
        old->stopAllActions();
        old->removeFromParent(true);
    }
    CCNode* message = CCNode::create();
    const CCSize2D win = windowSize();
    message->setPosition(CCPoint2D(0.7f * win.width, 0.5f * win.height));
    CCSprite* plate = roomSprite("searching_screen_messages_bg.png");
    message->addChild(plate);
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(key, getBoldFontName(), 24.0f)) {
        label->setColor(colour);
        message->addChild(label, 1);
        const float plateWidth = plate->getContentSize().width;
        const float labelWidth = label->getContentSize().width;
        // Leaves at least 20 on both sides of the text. A label of 300 on a plate of 280 stretches
        // the plate by 340/280, about 1.21. The label is the plate's sibling, not its child, so
        // the text itself isn't stretched, and the width test prevents a division by zero.
        if (plateWidth > 0 && labelWidth > plateWidth - 40)
            plate->setScaleX((labelWidth + 40) / plateWidth);
    }
    message->setScale(0.5f);
    // Pops up, rests, shrinks and removes itself after 0.9 seconds in total. The closing nullptr
    // ends the variable argument list and must stay last.
    message->startAction(CCSequence::create(CCScaleTo::create(0.1f, 1.05f), CCScaleTo::create(0.1f, 1.0f),
                                            CCDelayTime::create(0.6f), CCScaleTo::create(0.1f, 0.5f),
                                            CCRemoveSelf::create(true), nullptr));
    addChild(message, kTopBarZ, kMessageTag);
    writeGameTrace(std::string("intuition ") + key + " " + std::to_string(value));
}

// Unlike increaseIntuitionCap, this also adds the amount to intuitionBonus_, and does so even when
// there is no bar to raise.
void RoomScene::raiseIntuition(int amount)
{
    if (intuitionBar_)
        intuitionBar_->raiseCap(amount);
    intuitionBonus_ += amount;
}

void RoomScene::increaseIntuitionCap(int amount)
{
    if (intuitionBar_)
        intuitionBar_->raiseCap(amount);
}

bool RoomScene::canIncreaseIntuitionCap() const
{
    return intuitionBar_ && intuitionBar_->getCap() < intuitionBar_->getMaximum();
}

// Runs once per scene state: searchBegun_ turns later calls away. Input is switched off here and
// comes back only through onSearchReady, so every path out of the rest of this method must lead
// there.
void RoomScene::beginSearch()
{
    if (searchBegun_)
        return;
    searchBegun_ = true;
    disableInput();
    int tokens = 0;
    // Spends no more tokens than the bar lacks and no more than the case holds. With maximum 10,
    // cap 7 and 5 tokens held, three fly. The lower bound keeps a cap above the maximum from
    // giving a negative count.
    if (intuitionBar_)
        tokens = std::max(0, std::min(intuitionBar_->getMaximum() - intuitionBar_->getCap(),
                                      getCase()->getResource(kIntuitionTokens)));
    for (int i = 0; i < tokens; ++i)
        flyToken(i, tokens);
    // Matches the timing in flyToken: token i waits 0.2 * i seconds and then flies for 0.5. Three
    // tokens need 0.2 * 2 + 0.5 = 0.9 seconds, so a change to either place must be made in both.
    const float delay = tokens > 0 ? 0.2f * (tokens - 1) + 0.5f : 0.0f;
    auto ready = static_cast<CCCallFuncCallback>(&RoomScene::onSearchReady);
    if (delay > 0)
        afterDelay(delay, ready);
    else
        onSearchReady();
}

void RoomScene::onSearchReady()
{
    enableInputUnlessBlocked();
    searchReady_ = true;
    updateTutorial();
}

void RoomScene::flyToken(int index, int)
{
    CCSprite* token = roomSprite("puzzle_ico_gui_018_medium.png");
    // Leaving here costs the player nothing, because the token is only subtracted in onTokenShown,
    // when its flight starts.
    if (!token || !intuitionBar_ || !intuitionBar_->getMagnifier())
        return;
    // The tokens leave from the tab bar's icon of the resource (the screen's side without one).
    const CCSize2D win = windowSize();
    CCPoint2D start(win.width * 0.1f, win.height * 0.5f);
    if (TabbedGUI* bar = getTabBar())
        if (TabbedGUITopPart* top = bar->getTopPart()) {
            const CCPoint2D icon = top->getResourceIconPosition(kIntuitionTokens);
            // A position of exactly (0, 0) is taken to mean that the bar has no icon for the
            // resource, and the side of the screen stays the start.
            if (icon.x != 0 || icon.y != 0)
                start = icon;
        }
    const CCPoint2D end = worldCentre(intuitionBar_->getMagnifier());
    // The turning point lies 180 above the middle of the straight line. Easing in towards it and
    // easing out after it makes the two straight moves look like one toss.
    const CCPoint2D middle((start.x + end.x) / 2, (start.y + end.y) / 2 + 180.0f);
    token->setPosition(start);
    // Hidden until its delay has passed, or the waiting tokens would all lie visibly at the start.
    token->setVisible(false);
    addChild(token, kTopBarZ, kTokenTag);
    token->startAction(CCSequence::create(
        CCDelayTime::create(0.2f * static_cast<float>(index)),
        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&RoomScene::onTokenShown)),
        CCEaseIn::create(CCMoveTo::create(0.25f, middle), 2.0f), CCEaseOut::create(CCMoveTo::create(0.25f, end), 2.0f),
        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&RoomScene::onTokenArrived)), nullptr));
}

// Pays for the token as it leaves, so the count on the interface drops one by one. beginSearch has
// already fixed how many fly, so these subtractions don't shorten the row.
void RoomScene::onTokenShown(CCNode* token)
{
    token->setVisible(true);
    getCase()->subtractResource(kIntuitionTokens, 1);
    refreshGui();
}

void RoomScene::onTokenArrived(CCNode* token)
{
    // The position is copied first because removing the token may free it, and the particle burst
    // still needs the place.
    const CCPoint2D at = token->getPosition();
    token->removeFromParent(true);
    if (intuitionBar_)
        intuitionBar_->raiseCap(1);
    // The last argument climbs with each landing: 1.0 for the first token, 1.1 for the second, 1.2
    // for the third.
    AudioManager::getInstance()->playEffect(kTokenSound, false, 0.0f, 1.0f + 0.1f * static_cast<float>(tokensLanded_));
    ++tokensLanded_;
    if (CCParticleSystemQuad* burst =
            CCParticleSystemQuad::create(resolveGameResource("Particles/fingerprint_particle.plist"))) {
        burst->setPosition(at);
        addChild(burst, kTopBarZ - 3);
    }
}

// Keeps at most one marker. A null node, or one without a parent, just clears the old marker, so
// the method also serves to deselect.
void RoomScene::showSelectMarker(CCNode* node)
{
    if (selectMarker_) {
        selectMarker_->removeFromParent(true);
        selectMarker_ = nullptr;
    }
    if (!node || !node->getParent())
        return;
    selectMarker_ = roomSprite("searching_screen_select.png");
    // A bounding box is given in the coordinates of the node's parent, which is why the marker is
    // added to that parent and not to the node.
    const CCRect2D box = node->getBoundingBox();
    selectMarker_->setPosition(CCPoint2D(box.getMidX(), box.getMidY()));
    node->getParent()->addChild(selectMarker_, 5, kSelectTag);
}

// ---- counting and examining ----

int RoomScene::countUnsearchedFurniture() const
{
    if (!currentRoom_)
        return 0;
    int count = 0;
    // A locked piece that hasn't been searched is left out here and in countSearchedFurniture too,
    // so the two counts need not add up to the number of pieces.
    for (const RoomFurniture* furniture : currentRoom_->getFurniture())
        count += !furniture->isSearched() && !furniture->isLocked() ? 1 : 0;
    return count;
}

int RoomScene::countSearchedFurniture() const
{
    if (!currentRoom_)
        return 0;
    int count = 0;
    for (const RoomFurniture* furniture : currentRoom_->getFurniture())
        count += furniture->isSearched() ? 1 : 0;
    return count;
}

int RoomScene::countUnfoundItems() const
{
    if (!currentRoom_)
        return 0;
    int count = 0;
    // Walks through all pieces of the current room, including locked and unsearched ones, so items
    // the player can't reach yet are counted as well.
    for (const RoomFurniture* furniture : currentRoom_->getFurniture())
        for (const RoomItem* item : furniture->getItems())
            count += item->isFound() ? 0 : 1;
    return count;
}

// Changes the flag only and leaves the view as it is. A caller that wants the room redrawn must do
// that itself, or use examineFurniture.
void RoomScene::examineAndSearch(RoomFurniture* furniture)
{
    if (furniture)
        furniture->setSearched(true);
}

void RoomScene::examineAllItems(RoomFurniture* furniture)
{
    if (!furniture)
        return;
    for (RoomItem* item : furniture->getItems())
        item->setFound(true);
    if (roomView_)
        roomView_->rebuildItemsPanel();
}

void RoomScene::examineAllFurniture()
{
    if (!currentRoom_)
        return;
    // Locked pieces stay unsearched, so this can't be used to get past a lock. The view is rebuilt
    // once after the loop rather than for each piece.
    for (RoomFurniture* furniture : currentRoom_->getFurniture())
        if (!furniture->isLocked())
            furniture->setSearched(true);
    if (roomView_)
        roomView_->rebuild();
}

void RoomScene::examineItem(RoomItem* item)
{
    if (!item)
        return;
    item->setFound(true);
    if (roomView_)
        roomView_->rebuildItemsPanel();
}

void RoomScene::examineFurniture(RoomFurniture* furniture)
{
    if (!furniture)
        return;
    furniture->setSearched(true);
    if (roomView_) {
        // The flag is set before the rebuild so that the new view shows it, and the piece is
        // opened after the rebuild so that the opening isn't undone by it. A wall safe is marked
        // as searched but not opened here.
        roomView_->rebuild();
        if (!furniture->isWallSafe())
            roomView_->openFurnitureOf(furniture);
    }
    AudioManager::getInstance()->playEffect(kOpenSound);
    // The comment on an empty piece comes on top of the opening sound, not in its place.
    if (furniture->getItems().empty())
        AudioManager::getInstance()->playEffect(isMaleDetective() ? kEmptyVoiceMale : kEmptyVoiceFemale);
}

void RoomScene::examineRoom()
{
    if (currentRoom_)
        currentRoom_->enter();
}

void RoomScene::refreshOpenFurniture()
{
    if (roomView_)
        roomView_->reopenOpenFurniture();
}

void RoomScene::endSafePick()
{
    passagePickKind_ = 0;
    safePickMode_ = 0;
    safePickCost_ = -1;
}

// ---- loot ----

void RoomScene::checkRoom()
{
    // The judged flag limits each room to one verdict, so a second call neither adds another thumb
    // nor repeats the voice.
    if (!currentRoom_ || currentRoom_->judged || !map_)
        return;
    currentRoom_->judged = true;
    CCSprite* thumb = roomSprite("searching_thumb.png");
    const CCRect2D rect = currentRoom_->getRect();
    const CCSize2D size = thumb->getContentSize();
    // Tucks the thumb inside the room's corner at maximum x and minimum y. For a room from x 100
    // to 300 with its lower edge at 50, a thumb of 40 by 40 is centred on (280, 70).
    thumb->setPosition(CCPoint2D(rect.getMaxX() - size.width / 2, rect.getMinY() + size.height / 2));
    map_->addChild(thumb, 7);
    const bool male = isMaleDetective();
    if (currentRoom_->targetRoom) {
        AudioManager::getInstance()->playEffect(male ? kBingoVoiceMale : kBingoVoiceFemale);
        thumb->setColor(CCColorRGB8{129, 174, 8});
        thumb->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
            CCSequence::createFromPair(CCScaleTo::create(0.5f, 1.2f), CCScaleTo::create(0.5f, 1.0f)))));
    } else {
        thumb->setColor(CCColorRGB8{177, 72, 55});
        // Flipping along both axes turns the picture by half a turn, so one image serves for both
        // verdicts.
        thumb->setFlipX(true);
        thumb->setFlipY(true);
        AudioManager::getInstance()->playEffect(male ? kEmptyVoiceMale : kEmptyVoiceFemale);
    }
}

void RoomScene::showLootMarker(LogicalRoom* room, bool candy)
{
    if (!room || !map_)
        return;
    // A room holds one marker at a time, so a candy marker gives way to a loot marker and the
    // other way round.
    if (room->lootMarker)
        room->lootMarker->removeFromParent(true);
    CCSprite* marker = roomSprite(candy ? "detectcandy_ico.png" : "detectloot_ico.png");
    const CCRect2D rect = room->getRect();
    const CCSize2D size = marker->getContentSize();
    // Uses the corner opposite the one checkRoom uses, which keeps marker and thumb apart in a
    // room large enough for both.
    marker->setPosition(CCPoint2D(rect.getMinX() + size.width / 2, rect.getMaxY() - size.height / 2));
    map_->addChild(marker, 7);
    room->lootMarker = marker;
}

void RoomScene::detectLoot(bool candy)
{
    if (lootDetected_)
        return;
    lootDetected_ = true;
    for (LogicalRoom* room : rooms_) {
        // Candy wins over other loot when both are in the room. The candyMarked flag records that
        // choice, so that refreshLootMarkers can switch to the loot marker once the candy is gone.
        if (candy && room->hasCandy()) {
            showLootMarker(room, true);
            room->candyMarked = true;
        } else if (room->hasLoot()) {
            showLootMarker(room, false);
        }
    }
}

// Brings the markers into line with what the rooms still hold and recomputes lootAvailable_. Rooms
// with neither candyMarked nor other loot don't count, even if candy lies there.
void RoomScene::refreshLootMarkers()
{
    bool any = false;
    for (LogicalRoom* room : rooms_) {
        if (room->candyMarked) {
            if (room->hasCandy()) {
                any = true;
                continue;
            }
            if (room->lootMarker) {
                room->lootMarker->removeFromParent(true);
                // The pointer is cleared along with the marker, because showLootMarker below would
                // otherwise remove the same marker a second time.
                room->lootMarker = nullptr;
            }
            room->candyMarked = false;
            if (room->hasLoot()) {
                showLootMarker(room, false);
                any = true;
            }
        } else if (room->hasLoot()) {
            any = true;
        } else if (room->lootMarker) {
            room->lootMarker->removeFromParent(true);
            room->lootMarker = nullptr;
        }
    }
    lootAvailable_ = any;
}

// Turns the object of a delayed or repeated tap into a cell that may still be used, or null.
// Everything that collects or changes an item goes through here first.
RoomItemCell* RoomScene::liveCell(CCObject* object) const
{
    auto* cell = dynamic_cast<RoomItemCell*>(object);
    // A cell the panel rebuild dropped holds an item that may be gone.
    if (!cell || !cell->getParent() || !currentRoom_)
        return nullptr;
    RoomFurniture* furniture = cell->getFurniture();
    const std::vector<RoomFurniture*>& pieces = currentRoom_->getFurniture();
    // The piece is looked up by pointer among the current room's furniture before it is used, and
    // the item is then only compared, never read. A stale pointer therefore fails the search
    // instead of being followed.
    if (!furniture || std::find(pieces.begin(), pieces.end(), furniture) == pieces.end())
        return nullptr;
    const std::vector<RoomItem*>& items = furniture->getItems();
    return std::find(items.begin(), items.end(), cell->getItem()) == items.end() ? nullptr : cell;
}

// Gives the point where loot icons land. A header's position is relative to its parent and has to
// be converted; without a bar or header, a fixed spot near the top of the screen stands in.
CCPoint2D RoomScene::counterPosition(int counter) const
{
    if (TopBar* bar = getTopBar())
        if (CCNode* header = bar->getHeader(counter))
            return header->getParent() ? header->getParent()->localToWorld(header->getPosition())
                                       : header->getPosition();
    const CCSize2D win = windowSize();
    return CCPoint2D(win.width * 0.3f, win.height - 40.0f);
}

// Shared end of all the collect methods, which credit the player before calling it. The icon's
// flight is only for show: the reward is recorded and the slot emptied at once, while the icon is
// still in the air. Expects a cell that liveCell has accepted, so that currentRoom_ and the cell's
// item exist.
void RoomScene::flyLoot(RoomItemCell* cell, CCSprite* icon, const CCPoint2D& target, CCCallFuncNCallback arrived)
{
    const CCPoint2D from = worldCentre(cell);
    if (icon) {
        icon->setPosition(from);
        // The icon hangs on the scene, not on the cell, so it survives the panel rebuild. Its tag
        // is passed along because onLootIconArrived chooses the counter by it.
        addChild(icon, kLootIconZ, icon->getTag());
        icon->startAction(CCSequence::createFromPair(
            CCSpawn::createFromPair(CCEaseExponentialIn::create(CCRotateBy::create(0.9f, 360.0f)),
                                    CCEaseBackIn::create(CCMoveTo::create(0.9f, target))),
            CCCallFuncN::create(this, arrived)));
    }
    RoomFurniture* furniture = cell->getFurniture();
    LogicalRoom* room = cell->getRoom();
    // Recorded while the cell still has the collected item. changeItemToItem later asks for this
    // record by room, piece and item.
    getCase()->recordRoomReward(room ? room->getId() : currentRoom_->getId(), furniture->getId(),
                                cell->getItem()->getId());
    // The slot becomes an empty found item; the cell goes with the panel rebuild.
    cell->retain();
    // The rebuild inside this call can drop the cell, and the extra reference keeps it valid until
    // the call has returned.
    changeItemToItem(cell, -1, false, false);
    cell->release();
    // Has to follow the change of the slot, or the room would still seem to hold what was just
    // taken.
    refreshLootMarkers();
}

// Credits the sweets first and animates afterwards. Once flyLoot has replaced the item, a second
// tap on the old cell fails in liveCell, so the same candy isn't paid twice.
void RoomScene::collectSweets(CCObject* object, int amount)
{
    RoomItemCell* cell = liveCell(object);
    if (!cell)
        return;
    if (amount <= 0) {
        gameLog("rooms: candy of item %d has no amount; nothing collected", cell->getItem()->getId());
        return;
    }
    if (PlayerProfile* current = profile())
        current->addSweets(amount, false);
    addBonusCandySource("search");
    CCSprite* icon = roomSprite("candy_ico_medium.png");
    icon->setTag(kCandyIconTag);
    const CCPoint2D target = counterPosition(TopBarCandy);
    if (CCParticleSystemQuad* tray = CCParticleSystemQuad::create(resolveGameResource("Particles/tray_particle.plist"))) {
        // The tray starts from the cell's centre, so it has to be placed before flyLoot, which may
        // remove the cell. It makes the same move in the same 0.9 seconds as the icon and stays
        // under it.
        tray->setPosition(worldCentre(cell));
        addChild(tray, kLootIconZ - 1);
        tray->startAction(CCSequence::createFromPair(
            CCEaseBackIn::create(CCMoveTo::create(0.9f, target)),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&RoomScene::onLootParticleArrived))));
    }
    flyLoot(cell, icon, target, static_cast<CCCallFuncNCallback>(&RoomScene::onLootIconArrived));
    AudioManager::getInstance()->playEffect(kCandySound);
}

void RoomScene::collectCash(CCObject* object, int amount)
{
    RoomItemCell* cell = liveCell(object);
    if (!cell)
        return;
    if (amount <= 0) {
        gameLog("rooms: money of item %d has no amount; nothing collected", cell->getItem()->getId());
        return;
    }
    if (PlayerProfile* current = profile())
        current->setInt(ProfileValueMoney, addSaturated(current->getInt(ProfileValueMoney), amount));
    // The new balance is stored at once, while the counter on screen is bumped only when the icon
    // lands.
    CCSprite* icon = roomSprite("dolar_icon.png");
    icon->setTag(kMoneyIconTag);
    flyLoot(cell, icon, counterPosition(TopBarMoney), static_cast<CCCallFuncNCallback>(&RoomScene::onLootIconArrived));
    AudioManager::getInstance()->playEffect(kCashSound);
}

void RoomScene::collectToken(CCObject* object, int amount)
{
    RoomItemCell* cell = liveCell(object);
    if (!cell)
        return;
    if (amount <= 0) {
        gameLog("rooms: tokens of item %d have no amount; nothing collected", cell->getItem()->getId());
        return;
    }
    getCase()->casinoTokens = addSaturated(getCase()->casinoTokens, amount);
    MinigameEventBus::post(new AchievementEventSlotTokenFound());
    // Neither the candy nor the money tag is set, so on landing the whole top bar is rebuilt,
    // although the chip flies towards the candy counter.
    CCSprite* icon = roomSprite("I_POKERCHIP.png");
    icon->setScale(0.7f);
    flyLoot(cell, icon, counterPosition(TopBarCandy), static_cast<CCCallFuncNCallback>(&RoomScene::onLootIconArrived));
}

void RoomScene::collectTool(CCObject* object, int toolId)
{
    RoomItemCell* cell = liveCell(object);
    if (!cell)
        return;
    Ability* tool = Ability::findById(toolId);
    // An unknown tool leaves the item in its slot and the quantities untouched, so nothing is lost
    // by the tap.
    if (!tool) {
        gameLog("rooms: item %d gives tool %d, which does not exist; nothing collected", cell->getItem()->getId(),
                toolId);
        return;
    }
    tool->setQuantity(tool->getQuantity() + 1);
    CCSprite* icon = roomSprite(tool->getIconName());
    flyLoot(cell, icon, toolListPoint(toolId), static_cast<CCCallFuncNCallback>(&RoomScene::onToolIconArrived));
    AudioManager::getInstance()->playEffect(kToolSound);
}

CCPoint2D RoomScene::toolListPoint(int toolId) const
{
    const CCSize2D win = windowSize();
    TabbedGUI* bar = getTabBar();
    if (!bar)
        return CCPoint2D(win.width * 0.1f, win.height * 0.3f);
    // The tool's own row when the tools are on show, else the middle of the table.
    const CCRect2D cell = bar->getToolCellRect(toolId);
    // A width of zero means the tool has no visible row. The row's rectangle is used as it comes,
    // whereas the table's is relative to the bar and needs converting.
    if (cell.size.width > 0)
        return CCPoint2D(cell.getMidX(), cell.getMidY());
    const CCRect2D table = bar->getBottomPartRect();
    return bar->localToWorld(CCPoint2D(table.getMidX(), table.getMidY()));
}

void RoomScene::onLootIconArrived(CCNode* icon)
{
    if (icon->getTag() == kCandyIconTag)
        TopBar::bumpCounter(true, TopBarCandy, true);
    else if (icon->getTag() == kMoneyIconTag)
        TopBar::bumpCounter(true, TopBarMoney, true);
    else
        TopBar::rebuildCurrent();
    icon->removeFromParent(true);
}

void RoomScene::onLootParticleArrived(CCNode* particle)
{
    particle->stopAllActions();
    particle->removeFromParent(true);
}

// Tools have their own landing because their quantity appears in the tab bar and not in the top
// bar's counters.
void RoomScene::onToolIconArrived(CCNode* icon)
{
    AudioManager::getInstance()->playEffect(kToolArrivedSound);
    icon->removeFromParent(true);
    refreshGui();
}

// Puts another item into the cell's slot; id -1 stands for the empty one. With keepHidden the new
// item isn't marked as found, and mark sets its marked flag. The select marker goes first, even if
// the cell then turns out to be stale.
void RoomScene::changeItemToItem(CCObject* object, int itemId, bool keepHidden, bool mark)
{
    if (selectMarker_) {
        selectMarker_->removeFromParent(true);
        selectMarker_ = nullptr;
    }
    RoomItemCell* cell = liveCell(object);
    if (!cell)
        return;
    RoomFurniture* furniture = cell->getFurniture();
    const std::vector<RoomItem*>& items = furniture->getItems();
    // liveCell has just found this item in the list, so the search can't reach the end and the
    // slot is a valid index.
    const size_t slot = static_cast<size_t>(std::find(items.begin(), items.end(), cell->getItem()) - items.begin());
    // The intuition belongs to the slot, not to the item: it is copied before the replacement and
    // given to whatever comes next, the empty item included.
    const int intuition = items[slot]->getIntuition();
    const int roomId = currentRoom_->getId();
    RoomItem* fresh = nullptr;
    // A remaining record means this item was already taken from this piece. One record is then
    // used up and the slot comes back empty instead of offering the reward again.
    if (getCase()->getRoomRewardRemaining(roomId, furniture->getId(), itemId) <= 0) {
        fresh = RoomItem::createById(itemId);
        if (!fresh) {
            gameLog("rooms: item %d is not defined; the slot becomes empty", itemId);
            fresh = RoomItem::createById(-1);
        }
        if (fresh && fresh->getId() == -1)
            fresh->setEmpty(true);
        if (fresh && mark)
            fresh->setMarked(true);
    } else {
        getCase()->consumeRoomReward(roomId, furniture->getId(), itemId);
        fresh = RoomItem::createById(-1);
        if (fresh)
            fresh->setEmpty(true);
        // The emptied slot is shown openly, whatever the caller asked for.
        keepHidden = false;
    }
    // Without a replacement the slot keeps its old item, and the panel needs no rebuild.
    if (!fresh)
        return;
    fresh->setIntuition(intuition);
    furniture->replaceItem(slot, fresh);
    if (!keepHidden)
        fresh->setFound(true);
    // Comes last because the rebuild can drop the cell this method was called with.
    if (roomView_)
        roomView_->rebuildItemsPanel();
}
