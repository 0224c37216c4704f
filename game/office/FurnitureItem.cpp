/*
 * Draws what stands in one office slot, answers touches on it and animates its replacement. init
 * builds the sprites, an animation that may stand in for the sprite, and the glows used for
 * blinking. A replacement runs in steps: prepareSwap builds the new picture hidden beside the old
 * one, swapToCurrent leads to finishSwap, which removes the old nodes, and endSwap restores the
 * resting state. swapSerial ties delayed callbacks to their swap, so an overtaken one leaves the
 * nodes alone. Switch states such as the fan's live in the profile and are read back when an
 * animation is attached.
 */
#include "game/office/FurnitureItem.h"

#include <algorithm>
#include <string>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"

using namespace engine;
using SamAnim::SamAnimNode;

namespace {

// These values are compared with piece->id, so they must match the item data. The three phone ids
// must stay consecutive, because phoneNumber calculates from them.
enum Piece {
    kFan = 70, kFan2 = 71, kVentilation = 68, kDrawer1 = 57, kDrawer2 = 58, kDrawer3 = 59, kDrawer4 = 60,
    kGlobe = 85, kFish = 109, kParrot = 110, kPinata = 106, kAirship = 108, kPhone1 = 65, kPhone2 = 66,
    kPhone3 = 67, kSecretDoor = 153,
};

constexpr int kSoundDrawerOpen = 37;
constexpr int kSoundDrawerClose = 38;
constexpr int kSoundFish = 40;
constexpr int kSoundParrot = 41;
constexpr int kSoundGlobe = 52;
constexpr int kSoundVentilation = 55;
constexpr int kSoundPinata = 68;
constexpr int kSoundNewspaperDrop = 82;
constexpr int kSoundPhone = 106;
constexpr int kSoundSecretDoor = 156;
constexpr int kCaseStraightPile = 220;
constexpr float kNewspaperStep = 15.0f;
constexpr uint8_t kGlowPeak = 150;

// Takes slot ids, not piece ids. A piece in another slot can still be touched if it has an
// animation.
bool isTouchableType(int type)
{
    static const int kTypes[] = {0, 1, 3, 4, 8, 14, 15, 16, 17, 23, 27};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }

// A missing profile reads as 0, which the fan, the ventilation and the secret door treat as off.
int profileValue(int key)
{
    PlayerProfile* p = profile();
    return p ? p->getInt(key) : 0;
}

// With save false the value changes only in the profile object and waits for a later save.
void setProfileValue(int key, int value, bool save)
{
    PlayerProfile* p = profile();
    if (!p)
        return;
    p->setInt(key, value);
    if (save)
        ProfileManager::getInstance()->saveCurrentProfile(false);
}

void playSound(int id) { AudioManager::getInstance()->playEffect(id); }

SamAnimNode* loadAnimation(const char* file)
{
    return SamAnimNode::create(resolveGameResource(std::string("Animations_Export/") + file),
                               FurnitureItem::kAnimationId, nullptr);
}

// Drawers 3 and 4 share one animation. Null means that the id is no drawer, which isDrawerPiece
// relies on.
const char* drawerFile(int id)
{
    switch (id) {
    case kDrawer1: return "szuflada_01.sam";
    case kDrawer2: return "szuflada_02.sam";
    case kDrawer3:
    case kDrawer4: return "szuflada_03.sam";
    default: return nullptr;
    }
}

// Ids 65, 66 and 67 give 1, 2 and 3; 0 means not a phone. The number also goes into the
// animation's file and section names.
int phoneNumber(int id) { return id >= kPhone1 && id <= kPhone3 ? id - kPhone1 + 1 : 0; }

// The rest and play sections of the pieces that play once when touched.
struct ToyAnimation {
    int id;
    const char* file;
    const char* rest;
    const char* play;
};
const ToyAnimation kToys[] = {
    {kGlobe, "globus.sam", "nie kreci", "kreci"}, {kFish, "ryba.sam", "nie spiewa", "spiewa"},
    {kParrot, "papuga.sam", "nie_gada", "gada"},  {kPinata, "pinata.sam", "stop", "start"},
    {kAirship, "airship.sam", "stop", "start"},
};

const ToyAnimation* toyOf(int id)
{
    for (const ToyAnimation& toy : kToys)
        if (toy.id == id)
            return &toy;
    return nullptr;
}

// The phones share one glow and drawer 4 has a fixed one. Otherwise the name follows the image:
// "lamp.png" gives "glow_lamp.png".
std::string glowName(const SingleFurnitureItemDescription* piece)
{
    if (phoneNumber(piece->id))
        return "glow_telefon.png";
    if (piece->id == kDrawer4)
        return "glow_szafka3.png";
    return "glow_" + piece->image;
}

bool frameExists(const std::string& name) { return CCSpriteFrameCache::instance()->getFrame(name) != nullptr; }

bool pointIn(const CCRect2D& rect, const CCPoint2D& p)
{
    return p.x >= rect.origin.x && p.x <= rect.origin.x + rect.size.width && p.y >= rect.origin.y &&
           p.y <= rect.origin.y + rect.size.height;
}

} // namespace

// The item is autoreleased, so the caller has to add it to a parent or retain it.
FurnitureItem* FurnitureItem::create(OfficeFurnitureSlot* slot, Office* owner)
{
    auto* item = new FurnitureItem();
    item->init(slot, owner);
    item->autorelease();
    return item;
}

FurnitureItem::~FurnitureItem() = default;

int FurnitureItem::slotType() const { return slot ? slot->id : -1; }

SingleFurnitureItemDescription* FurnitureItem::shownPiece() const
{
    if (!slot)
        return nullptr;
    // A multi-choice slot shows several pieces; the last chosen one counts as the shown piece,
    // matching mainSprite after init.
    if (!multiChoice)
        return slot->currentItem();
    return slot->chosenItems().empty() ? nullptr : slot->chosenItems().back();
}

// Falls back to the full content size when the colour rectangle is empty, so callers get a usable
// area for any sprite with a size.
CCRect2D FurnitureItem::visibleRect(CCSprite* sprite)
{
    const CCRect2D& rect = sprite->getColorRect();
    if (rect.size.width > 0.0f && rect.size.height > 0.0f)
        return rect;
    return CCRect2D(CCPoint2D(0.0f, 0.0f), sprite->getContentSize());
}

// Moves the anchor to the centre of the visible area, so scaling and rotation turn around what is
// seen, and shifts the position by the same distance to keep the picture in place. In a 100 by 100
// image with a 40 by 40 area at (20, 10), the anchor goes from (0.5, 0.5) to (0.4, 0.3) and the
// position moves by (-10, -20).
void FurnitureItem::centreAnchorOnImage(CCSprite* sprite)
{
    const CCRect2D rect = visibleRect(sprite);
    const CCSize2D size = sprite->getContentSize();
    // An empty placeholder sprite has no size, and the division below would fail for it.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return;
    const CCPoint2D centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    const CCPoint2D oldAnchor = sprite->getAnchorPointInPoints();
    sprite->setAnchorPoint(CCPoint2D(centre.x / size.width, centre.y / size.height));
    const CCPoint2D position = sprite->getPosition();
    sprite->setPosition(CCPoint2D(position.x + centre.x - oldAnchor.x, position.y + centre.y - oldAnchor.y));
}

// A null piece or an unknown frame gives an empty sprite, so callers can use the result without a
// null check.
CCSprite* FurnitureItem::addPieceSprite(SingleFurnitureItemDescription* piece, int z)
{
    CCSprite* sprite = piece ? CCSprite::createFromFrameName(piece->image) : CCSprite::create();
    if (!sprite)
        sprite = CCSprite::create();
    addChild(sprite, z);
    return sprite;
}

void FurnitureItem::takeSizeFrom(CCSprite* sprite)
{
    const CCRect2D rect = visibleRect(sprite);
    setContentSize(rect.size);
    const CCSize2D size = sprite->getContentSize();
    // The lower left corner of the visible area, measured from the centre of the full image. A 100
    // by 100 image whose visible area starts at (20, 10) gives (-30, -40). getTouchRect adds this
    // to the node's position.
    imageOffset = CCPoint2D(rect.origin.x - size.width / 2, rect.origin.y - size.height / 2);
}

bool FurnitureItem::init(OfficeFurnitureSlot* forSlot, Office* forOwner)
{
    CCNode::init();
    slot = forSlot;
    owner = forOwner;
    multiChoice = slot && slot->multiChoice;
    touchable = slot && slot->id < 28 && isTouchableType(slot->id);
    if (!slot)
        return true;

    if (multiChoice) {
        // sprites holds every chosen piece in order, the first one gives the node its size and the
        // last one ends up as mainSprite.
        for (SingleFurnitureItemDescription* piece : slot->chosenItems()) {
            CCSprite* sprite = addPieceSprite(piece, 0);
            sprites.push_back(sprite);
            if (sprites.size() == 1)
                takeSizeFrom(sprite);
            centreAnchorOnImage(sprite);
            mainSprite = sprite;
        }
    } else if (SingleFurnitureItemDescription* piece = slot->currentItem()) {
        // Here sprites stays empty, as a single piece lives in mainSprite alone. The anchor is
        // centred before attachAnimation, which copies anchor and position from the sprite.
        mainSprite = addPieceSprite(piece, 0);
        takeSizeFrom(mainSprite);
        centreAnchorOnImage(mainSprite);
        attachAnimation(piece, mainSprite);
    }

    // mainSprite is the bottom paper and the copies lie above it. They are added before
    // rebuildHighlights so that each copy can get its own glow.
    if (slotType() == kSlotNewspapers && mainSprite) {
        addNewspaperCopies({}, 0);
        setVisible(NewspaperManager::sharedManager()->stackSize != 0);
    }

    if (mainSprite) {
        setZOrder(slot->zOrder);
        colour = mainSprite->getColor();
        rebuildHighlights();
    } else {
        // An empty slot gets an empty sprite, so later code finds a mainSprite to work with and to
        // replace.
        mainSprite = CCSprite::create();
        addChild(mainSprite);
        setZOrder(slot->zOrder);
        colour = mainSprite->getColor();
    }
    return true;
}

float FurnitureItem::newspaperTilt() const
{
    Case* straight = Case::getCase(kCaseStraightPile);
    if (straight && straight->solved)
        return 0.0f;
    // Between -30 and 30 degrees. Once the case above is solved, new papers lie straight.
    return 30.0f * ccRandomMinus1To1();
}

void FurnitureItem::addNewspaperCopies(const std::vector<float>& rotations, int zBase)
{
    const int count = NewspaperManager::sharedManager()->stackSize;
    // Starts at 1 because mainSprite is the first paper. A stack of 4 adds three copies, raised by
    // 15, 30 and 45, at z 2, 4 and 6 when zBase is 0. Papers that were there before keep the tilt
    // passed in rotations; further ones get a fresh tilt.
    for (int k = 1; k < count; ++k) {
        CCSprite* copy = CCSprite::createFromFrameName(shownPiece() ? shownPiece()->image : std::string());
        if (!copy)
            continue;
        addChild(copy, 2 * k + zBase);
        centreAnchorOnImage(copy);
        const size_t index = static_cast<size_t>(k - 1);
        copy->setRotation(index < rotations.size() ? rotations[index] : newspaperTilt());
        copy->setPositionY(copy->getPositionY() + kNewspaperStep * static_cast<float>(k));
        sprites.push_back(copy);
    }
}

// Chooses the animation by piece id, or by slot type for drawers and phones, and puts it into its
// resting or stored state. Pieces without one keep their plain sprite.
void FurnitureItem::attachAnimation(SingleFurnitureItemDescription* piece, CCSprite* sprite)
{
    animation = nullptr;
    animated = false;
    if (!piece || !sprite)
        return;
    const int id = piece->id;
    const int type = slotType();
    SamAnimNode* node = nullptr;
    bool hideSprite = false;
    int z = 0;
    if (id == kFan || id == kFan2) {
        node = loadAnimation(id == kFan ? "wiatrak.sam" : "wiatrak_02.sam");
        if (node) {
            node->playSection("001", true);
            // The section is started before the pause, so that a later resume in playPieceReaction
            // has something to continue.
            if (profileValue(ProfileValueFanState) == 0)
                node->pause();
        }
        hideSprite = true;
    } else if (id == kVentilation) {
        node = loadAnimation("wentylacja.sam");
        if (node) {
            if (profileValue(ProfileValueVentilationState) == 0)
                node->playSection("off", false);
            else
                node->playSection("on", true);
        }
    } else if (type == kSlotDrawer) {
        if (const char* file = drawerFile(id))
            node = loadAnimation(file);
        z = 1;
    } else if (const ToyAnimation* toy = toyOf(id)) {
        node = loadAnimation(toy->file);
        if (node) {
            node->playSection(toy->rest, false);
            node->pause();
        }
        hideSprite = true;
    } else if (type == kSlotPhone) {
        if (const int n = phoneNumber(id)) {
            node = loadAnimation(("telefon_0" + std::to_string(n) + ".sam").c_str());
            if (node) {
                node->playSection("telefon" + std::to_string(n) + "_stop", false);
                // Steps the section forward in one go, so the phone does not first appear at the
                // section's beginning.
                node->update(2.0f);
            }
            hideSprite = true;
            z = 1;
        }
    } else if (id == kSecretDoor) {
        node = loadAnimation("onfloor_secretdoor.sam");
        if (node)
            node->playSection(profileValue(ProfileValueSecretPassageState) != 0 ? "on" : "off", false);
    }
    // Returning before the sprite is hidden keeps the still picture visible when an animation
    // fails to load.
    if (!node)
        return;
    addChild(node, z);
    if (hideSprite)
        sprite->setVisible(false);
    node->setAnchorPoint(sprite->getAnchorPoint());
    node->setPosition(sprite->getPosition());
    animation = node;
    animated = true;
    // Remembered because prepareSwap pauses the new animation in any case. endSwap resumes it only
    // if it was running here, so a switched-off fan stays still.
    animationPaused = node->isPaused();
}

bool FurnitureItem::onTouched()
{
    // The piece reacts whatever the owner answers; the result is the owner's alone, false without
    // one.
    playPieceReaction();
    return owner ? owner->onFurnitureTouched(this) : false;
}

void FurnitureItem::playPieceReaction()
{
    SingleFurnitureItemDescription* piece = shownPiece();
    if (!piece || !animation)
        return;
    const int id = piece->id;
    if (id == kFan || id == kFan2) {
        // The fan goes by the animation's real state and the profile follows. The ventilation
        // below decides by the stored value.
        if (animation->isPlaying()) {
            animation->pause();
            setProfileValue(ProfileValueFanState, 0, true);
        } else {
            animation->resume();
            setProfileValue(ProfileValueFanState, 1, true);
        }
    } else if (id == kVentilation) {
        if (profileValue(ProfileValueVentilationState) == 0) {
            animation->playSection("on", true);
            setProfileValue(ProfileValueVentilationState, 1, true);
        } else {
            animation->playSection("off", false);
            setProfileValue(ProfileValueVentilationState, 0, false);
            AudioManager::getInstance()->stopEffect(kSoundVentilation);
            ProfileManager::getInstance()->saveCurrentProfile(false);
        }
    } else if (isDrawerPiece()) {
        playSound(kSoundDrawerOpen);
        animation->playSection("open", false);
    } else if (const ToyAnimation* toy = toyOf(id)) {
        // A toy that is still playing ignores further touches. stopAllActions then drops a pending
        // return to rest from an earlier spin of the globe.
        if (animation->isPlaying())
            return;
        stopAllActions();
        // The globe's section loops, so a timer ends it through playGlobeRest after 1.01 seconds.
        // The other toys play their section once.
        if (id == kGlobe) {
            animation->playSection(toy->play, true);
            startAction(CCSequence::createFromPair(
                CCDelayTime::create(1.01f), CCCallFunc::create(this, cc_callfunc_selector(FurnitureItem::playGlobeRest))));
            playSound(kSoundGlobe);
        } else {
            animation->playSection(toy->play, false);
            if (id == kFish || id == kParrot) {
                const int sound = id == kFish ? kSoundFish : kSoundParrot;
                // Stops the sound's previous run first, so two runs of it do not overlap.
                AudioManager::getInstance()->stopEffect(sound);
                playSound(sound);
            } else {
                playSound(kSoundPinata);
            }
        }
    } else if (id == kSecretDoor) {
        if (profileValue(ProfileValueSecretPassageState) != 0) {
            animation->playSection("off", false);
            setProfileValue(ProfileValueSecretPassageState, 0, false);
        } else {
            animation->playSection("on", false);
            setProfileValue(ProfileValueSecretPassageState, 1, false);
        }
        playSound(kSoundSecretDoor);
    }
}

void FurnitureItem::playGlobeRest()
{
    // The call arrives with a delay, and prepareSwap may have cleared the animation in the
    // meantime.
    if (animation)
        animation->playSection("nie kreci", false);
}

// The point is in the parent's coordinates, as the node's own position is added to each area.
// Piles and multi-choice slots are tested sprite by sprite, other slots against one rectangle.
bool FurnitureItem::containsPoint(const CCPoint2D& point) const
{
    if (!mainSprite || !(touchable || animated))
        return false;
    const CCPoint2D at = getPosition();
    auto inSprite = [&](CCSprite* sprite) {
        // The sprite's position is the centre of its visible area after centreAnchorOnImage, so
        // half the size is taken off. With the node at (100, 50), the sprite at (-10, -20) and an
        // area of 40 by 40, x runs from 70 to 110 and y from 10 to 50. Rotation is not considered.
        const CCRect2D rect = visibleRect(sprite);
        const CCPoint2D p = sprite->getPosition();
        return pointIn(CCRect2D(at.x + p.x - rect.size.width / 2, at.y + p.y - rect.size.height / 2, rect.size.width,
                                rect.size.height),
                       point);
    };
    if (multiChoice || slotType() == kSlotNewspapers) {
        // In a pile mainSprite is not part of sprites, so the bottom paper needs its own test.
        if (slotType() == kSlotNewspapers && inSprite(mainSprite))
            return true;
        return std::any_of(sprites.begin(), sprites.end(), inSprite);
    }
    return pointIn(getTouchRect(), point);
}

CCRect2D FurnitureItem::getTouchRect() const
{
    // A node at (200, 100) with offset (-30, -40) and size 40 by 40 covers (170, 60) to (210,
    // 100).
    const CCPoint2D at = getPosition();
    return CCRect2D(CCPoint2D(at.x + imageOffset.x, at.y + imageOffset.y), getContentSize());
}

CCRect2D FurnitureItem::getSpriteRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(sprites.size()) || !mainSprite)
        return CCRect2D();
    const CCRect2D rect = visibleRect(sprites[static_cast<size_t>(index)]);
    const CCSize2D half(mainSprite->getContentSize().width / 2, mainSprite->getContentSize().height / 2);
    const CCPoint2D at = getPosition();
    return CCRect2D(CCPoint2D(at.x + rect.origin.x - half.width, at.y + rect.origin.y - half.height),
                    getContentSize());
}

bool FurnitureItem::canHighlight() const { return touchable && getContentSize().width > 0.0f; }

// Replaces all glows with new, fully transparent ones, so a running blink ends here and has to be
// started again. The early returns leave existing glows as they are: the back wall has none built,
// and a phone gets its glow only once the profile records that its ring was heard.
void FurnitureItem::rebuildHighlights()
{
    if (!touchable || slotType() == kSlotBackWall || !slot)
        return;
    if (slotType() == kSlotPhone && profileValue(ProfileValueEverHeardPhoneRing) == 0)
        return;
    for (CCSprite* glow : highlights)
        glow->removeFromParent(true);
    highlights.clear();
    auto addGlow = [this](const std::string& name, CCSprite* like, int z) {
        CCSprite* glow = CCSprite::createFromFrameName(name);
        if (!glow)
            return;
        addChild(glow, z);
        centreAnchorOnImage(glow);
        // Takes over the tilt and raised position of the paper it belongs to.
        if (like) {
            glow->setAnchorPoint(like->getAnchorPoint());
            glow->setPosition(like->getPosition());
            glow->setRotation(like->getRotation());
        }
        glow->setScale(3.0f);
        glow->setOpacity(0);
        highlights.push_back(glow);
    };
    if (multiChoice) {
        for (SingleFurnitureItemDescription* piece : slot->chosenItems()) {
            const std::string name = glowName(piece);
            if (!frameExists(name))
                break;
            addGlow(name, nullptr, -1);
        }
        return;
    }
    SingleFurnitureItemDescription* piece = slot->currentItem();
    if (!piece)
        return;
    const std::string name = glowName(piece);
    if (!frameExists(name))
        return;
    addGlow(name, nullptr, -1);
    // The glows take the odd levels 1, 3, 5, while copies added by init lie at 2, 4, 6, so each
    // glow sits just beneath its own paper.
    int z = 1;
    for (CCSprite* copy : sprites) {
        addGlow(name, copy, z);
        z += 2;
    }
}

// The delay is part of the repeated sequence and returns in each round: delay 0.5, period 1 and
// pause 2 make a round of 3.5 seconds. Old actions are stopped first, so repeated calls do not
// stack.
void FurnitureItem::startHighlightBlink(float delay, float period, float pause)
{
    for (CCSprite* glow : highlights) {
        glow->stopAllActions();
        glow->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
            CCSequence::create(CCDelayTime::create(delay), CCFadeTo::create(period / 2, kGlowPeak),
                               CCFadeTo::create(period / 2, 0), CCDelayTime::create(pause), nullptr))));
    }
}

void FurnitureItem::stopHighlightBlink()
{
    for (CCSprite* glow : highlights) {
        glow->stopAllActions();
        // Stopping the fade can leave a glow half visible, so it is made transparent again.
        glow->setOpacity(0);
    }
}

void FurnitureItem::recomputeTouchable() { touchable = slot && slot->id < 28 && isTouchableType(slot->id); }

// ---- swapping the piece ----

CCPoint2D FurnitureItem::prepareSwap()
{
    if (swapRunning) {
        // The older swap has not finished: what it was to remove and what it prepared go with this one.
        if (previousAnimation)
            staleNodes.push_back(previousAnimation);
        if (nextSprite && nextSprite != mainSprite)
            staleNodes.push_back(nextSprite);
    }
    // attachAnimation overwrites animation, so the old one is kept here until finishSwap removes
    // it.
    previousAnimation = animation;
    animation = nullptr;
    animated = false;
    nextSprite = nullptr;
    nextSpriteVisible = true;
    swapRunning = true;
    // From now on callbacks carrying an older number no longer match and finish without touching
    // the new nodes.
    ++swapSerial;

    // Reads the slot as it is now, so the new choice must be in the slot before prepareSwap is
    // called.
    SingleFurnitureItemDescription* piece = shownPiece();
    if (piece) {
        nextSprite = addPieceSprite(piece, 0);
        if (!multiChoice) {
            attachAnimation(piece, nextSprite);
            // attachAnimation may have hidden the sprite in favour of the animation. That choice
            // is noted here because both are hidden below.
            nextSpriteVisible = nextSprite->isVisible();
            if (animation)
                animation->pause();
        }
        takeSizeFrom(nextSprite);
        centreAnchorOnImage(nextSprite);
        // attachAnimation copied the anchor and position before the sprite was centred, so they
        // are copied again.
        if (animation) {
            animation->setAnchorPoint(nextSprite->getAnchorPoint());
            animation->setPosition(nextSprite->getPosition());
        }
    } else {
        nextSprite = CCSprite::create();
        addChild(nextSprite);
        colour = nextSprite->getColor();
    }
    // The new picture stays hidden, and the old one visible, until finishSwap exchanges them.
    nextSprite->setVisible(false);
    if (animation)
        animation->setVisible(false);
    CCNode* shown = animation ? static_cast<CCNode*>(animation) : nextSprite;
    if (!piece)
        return CCPoint2D(0.0f, 0.0f);
    // The world position of the new picture, for the caller's use; an emptied slot returns (0, 0)
    // above.
    return localToWorld(shown->getPosition());
}

// Needs a preceding prepareSwap, as finishSwap does nothing without a nextSprite. A plain swap is
// complete on return; an animated one starts from an action.
void FurnitureItem::swapToCurrent(bool animatedSwap)
{
    swapAnimated = animatedSwap;
    // The number travels inside the pointer argument of the callback and is never dereferenced.
    void* serial = reinterpret_cast<void*>(swapSerial);
    if (!animatedSwap) {
        finishSwap(this, serial);
        return;
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.0f),
        CCCallFuncND::create(this, cc_callfuncND_selector(FurnitureItem::finishSwap), serial)));
}

void FurnitureItem::finishSwap(CCNode*, void* serial)
{
    // A newer swap was prepared before this one finished: the newer one does the work.
    if (reinterpret_cast<intptr_t>(serial) != swapSerial || !nextSprite)
        return;
    for (CCNode* node : staleNodes)
        node->removeFromParent(true);
    staleNodes.clear();

    const bool pile = slotType() == kSlotNewspapers;
    std::vector<float> rotations;
    if (pile) {
        // The tilts are noted before the copies go, so papers already in the pile look unchanged
        // after it is rebuilt.
        for (CCSprite* copy : sprites) {
            rotations.push_back(copy->getRotation());
            copy->removeFromParent(true);
        }
        sprites.clear();
    }
    // Rebuilds sprites in the order of chosenItems. For the choices a, b and c, new sprites are
    // made for a and b, while nextSprite already shows c.
    if (multiChoice) {
        for (CCSprite* sprite : sprites)
            if (sprite != nextSprite)
                sprite->removeFromParent(true);
        sprites.clear();
        const auto& chosen = slot->chosenItems();
        for (size_t i = 0; i + 1 < chosen.size(); ++i) {
            CCSprite* sprite = addPieceSprite(chosen[i], 0);
            centreAnchorOnImage(sprite);
            sprites.push_back(sprite);
        }
        if (!chosen.empty())
            sprites.push_back(nextSprite);
    } else {
        if (mainSprite && mainSprite != nextSprite)
            mainSprite->removeFromParent(true);
        if (previousAnimation)
            previousAnimation->removeFromParent(true);
    }
    previousAnimation = nullptr;
    mainSprite = nextSprite;
    CCNode* shown = mainSprite;
    // When the animation replaces the sprite, it is shown and bounces instead. Where both are
    // drawn, as with a drawer, the sprite appears now and the animation waits for endSwap.
    if (nextSpriteVisible)
        mainSprite->setVisible(true);
    else if (animation) {
        animation->setVisible(true);
        shown = animation;
    }

    // The new wall sprite has not been tinted yet, so the profile's wall paint is applied again.
    if (slotType() == kSlotWall) {
        PlayerProfile* p = profile();
        if (OfficePaint* paint = p ? p->getWallsPaint() : nullptr)
            mainSprite->setColor(CCColorRGB8(paint->red, paint->green, paint->blue));
    }

    if (swapAnimated && !pile) {
        shown->setScale(1.14f);
        auto step = [](float scale) { return CCEaseSineInOut::create(CCScaleTo::create(0.066f, scale)); };
        // Six steps of 0.066 seconds settle the piece at its normal size. The delay before endSwap
        // below is the same 6 * 0.066, so the number of steps and the delay must change together.
        shown->startAction(CCSequence::create(step(0.88f), step(1.1f), step(0.92f), step(1.04f), step(0.98f),
                                              step(1.0f), nullptr));
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(6 * 0.066f),
            CCCallFuncND::create(this, cc_callfuncND_selector(FurnitureItem::endSwap), serial)));
        return;
    }
    if (pile) {
        // init hides an empty pile, so it has to be shown again once a paper arrives.
        setVisible(true);
        addNewspaperCopies(rotations, 2);
        if (swapAnimated) {
            dropTopNewspaper(sprites.empty() ? mainSprite : sprites.back());
            endSwap(this, serial);
            return;
        }
    }
    endSwap(this, serial);
}

// Lifts the top paper by a seventh of the window height and lets it fall back, faster and faster,
// while it fades in. The landing point is read before the lift, as it is the target of the move.
void FurnitureItem::dropTopNewspaper(CCSprite* top)
{
    const float lift = CCDirector::instance()->getWinSize().height / 7;
    const CCPoint2D landing = top->getPosition();
    top->setPositionY(landing.y + lift);
    top->setOpacity(0);
    playSound(kSoundNewspaperDrop);
    top->startAction(CCSequence::createFromPair(
        CCSpawn::createFromPair(CCFadeIn::create(0.4f),
                                CCEaseExponentialIn::create(CCMoveTo::create(0.4f, landing))),
        CCCallFuncN::create(this, cc_callfuncN_selector(FurnitureItem::onNewspaperLanded))));
}

void FurnitureItem::onNewspaperLanded(CCNode* sprite)
{
    if (CCParticleSystemQuad* dust = CCParticleSystemQuad::create("Particles/newspaper_dropped_particle.plist")) {
        dust->setAutoRemoveOnFinish(true);
        // The dust starts slightly below the paper's centre and one level behind it, and removes
        // itself when it ends.
        dust->setPosition(CCPoint2D(sprite->getPositionX(), sprite->getPositionY() - 7.0f));
        addChild(dust, sprite->getZOrder() - 1);
    }
    // endSwap built the glows while the top paper was still lifted. Building them again puts a top
    // copy's glow at the place where it landed.
    rebuildHighlights();
}

void FurnitureItem::endSwap(CCNode*, void* serial)
{
    swapAnimated = false;
    if (reinterpret_cast<intptr_t>(serial) != swapSerial)
        return;
    // Only an animation that was running when it was attached starts again.
    if (animation) {
        animation->setVisible(true);
        if (!animationPaused)
            animation->resume();
    }
    // Returns to the visibility chosen by attachAnimation, so a sprite replaced by its animation
    // stays hidden.
    if (mainSprite)
        mainSprite->setVisible(nextSpriteVisible);
    rebuildHighlights();
    recomputeTouchable();
    // Until this point prepareSwap treats the swap as unfinished and collects its nodes for
    // removal.
    swapRunning = false;
}

// ---- drawer and telephone ----

bool FurnitureItem::isDrawerPiece() const
{
    SingleFurnitureItemDescription* piece = shownPiece();
    // Also guarantees a non-null animation, which openDrawer and closeDrawer use without a further
    // test.
    return slotType() == kSlotDrawer && animation && piece && drawerFile(piece->id);
}

bool FurnitureItem::openDrawer(bool closeAfter)
{
    if (!isDrawerPiece())
        return false;
    playSound(kSoundDrawerOpen);
    animation->playSection("open", false);
    // The close runs later through closeDrawer, which tests the piece again because it may have
    // been swapped by then.
    if (closeAfter)
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.23f), CCCallFunc::create(this, cc_callfunc_selector(FurnitureItem::closeDrawerNow))));
    return true;
}

void FurnitureItem::closeDrawerNow() { closeDrawer(); }

bool FurnitureItem::closeDrawer()
{
    if (!isDrawerPiece())
        return false;
    animation->playSection("close", false);
    playSound(kSoundDrawerClose);
    return true;
}

CCPoint2D FurnitureItem::drawerCaseFilePosition() const
{
    SingleFurnitureItemDescription* piece = shownPiece();
    if (!piece)
        return CCPoint2D(0.0f, 0.0f);
    CCPoint2D at;
    switch (piece->id) {
    case kDrawer3:
    case kDrawer4: at = CCPoint2D(357.0f, 400.0f); break;
    case kDrawer2: at = CCPoint2D(357.0f, 392.0f); break;
    case kDrawer1: at = CCPoint2D(358.0f, 406.0f); break;
    default: return CCPoint2D(0.0f, 0.0f);
    }
    // Turns a point measured from the top left into one measured from the centre with y pointing
    // up. For drawer 1, (358, 406) becomes 358 - 568 = -210 and 768 - 406 - 384 = -22.
    return CCPoint2D(at.x - 568.0f, (768.0f - at.y) - 384.0f);
}

bool FurnitureItem::dropCaseFileIntoDrawer()
{
    if (!isDrawerPiece() || !mainSprite)
        return false;
    CCSprite* file = CCSprite::createFromFrameName("game_flow_small_case.png");
    if (!file)
        return false;
    const CCPoint2D target = drawerCaseFilePosition();
    const float winHeight = CCDirector::instance()->getWinSize().height;
    file->setPosition(CCPoint2D(target.x, winHeight + file->getContentSize().height / 2 -
                                              mainSprite->getContentSize().height / 2));
    addChild(file, 2);
    // The file falls for 0.4 seconds and removes itself on arrival. The drawer opens after 0.17
    // seconds and closes 0.23 seconds later, just as the file gets there, so these three times
    // belong together.
    file->startAction(CCSequence::createFromPair(CCMoveTo::create(0.4f, target), CCRemoveSelf::create(true)));
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.17f), CCCallFunc::create(this, cc_callfunc_selector(FurnitureItem::openDrawerAndClose))));
    return true;
}

void FurnitureItem::openDrawerAndClose() { openDrawer(true); }

bool FurnitureItem::ringPhone()
{
    SingleFurnitureItemDescription* piece = shownPiece();
    const int n = piece && slotType() == kSlotPhone ? phoneNumber(piece->id) : 0;
    // False tells the caller that nothing rang: no phone stands in the slot or its animation is
    // missing.
    if (!n || !animation)
        return false;
    animation->playSection("telefon" + std::to_string(n) + "_start", false);
    playSound(kSoundPhone);
    return true;
}
