/*
 * Shows a line-up as a scrolling table of photo cards, three to a row, which can be flipped to a
 * rejected back, picked, or made to hide a candy. The lasting state of a photo is in photos_,
 * indexed like the line-up; the PhotoNode cards are throwaway views that cellAtIndex builds from
 * it and that are forgotten when their cell leaves the stage. Taps arrive in cellTouched and lead
 * to a pick event or to flipPhoto. For the candy the table runs a timer and raises a flag, which
 * the card holding the candy polls and clears.
 */
#include "game/minigames/suspects/SuspectCasePhotoTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "game/minigames/suspects/SuspectCaseScene.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/rules/Ability.h"
#include "game/ui/TopBar.h"

using namespace engine;
using namespace engine::extension;

namespace {

constexpr const char* kTexture = "gfx_suspects.png";
constexpr int kSoundToFront = 21;
constexpr int kSoundToBack = 20;
constexpr unsigned kBatchCapacity = 29;
constexpr int kNewspaperCaseType = 2;
// Seconds for each half of a flip, so a whole flip takes 0.5.
constexpr float kFlipHalf = 0.25f;
constexpr float kRandDivisor = 2147483648.0f;  // 2^31
// Having one of these ability ids is enough for canHideCandy.
constexpr int kCandyAbilities[] = {58, 169};
constexpr float kCandyFlight = 0.9f;

// Scales a random number from 0 to 2^31 - 1 down to the range 0 to 1; 2^30 gives 0.5.
float unitRandom()
{
    return static_cast<float>(ccRandom()) / kRandDivisor;
}

CCTexture2D* suspectsTexture()
{
    return CCTextureCache::instance()->loadTexture(kTexture);
}

// The rejected side: the card's back with the stamp on it.
CCNode* makeBack(CCSize2D* size)
{
    CCNode* holder = CCNode::create();
    holder->setScale(PhotoNode::kCardScale);
    CCSprite* back = CCSprite::createFromFrameName("photo_back.png");
    holder->addChild(back);
    const CCSize2D backSize = back->getContentSize();
    CCSprite* stamp = CCSprite::createFromFrameName("rejected_stamp.png");
    stamp->setScale(1.5f);
    // The stamp is a child of the card back, so it is placed from the back's lower left corner: in
    // the middle across and at 60 percent of the height.
    stamp->setPosition(CCPoint2D(backSize.width * 0.5f, backSize.height * 0.6f));
    back->addChild(stamp);
    *size = backSize;
    return holder;
}

bool culpritMarkedInRunningScene()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    return scene && scene->isCulpritMarked();
}

} // namespace

// ---------------------------------------------------------------------------------------------- PhotoNode

PhotoNode* PhotoNode::create(SuspectRecord* record)
{
    auto* node = new PhotoNode();
    if (!node->initWithRecord(record)) {
        // Nothing else holds the node yet, so it is deleted directly instead of being released.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

PhotoNode::~PhotoNode()
{
    if (texture_)
        texture_->release();
}

bool PhotoNode::initWithRecord(SuspectRecord* record)
{
    if (!CCNode::init() || !record)
        return false;
    record_ = record;
    texture_ = suspectsTexture();
    // The card holds its own reference, given back in the destructor, so the texture outlives a
    // clearing of the cache.
    if (texture_)
        texture_->retain();
    return true;
}

// Puts the face together from the record's layers. With five layers, 1 to 3 go into the batch, 0
// lies in front of it and 4 behind it; a single layer counts as the last and goes behind.
void PhotoNode::buildFront()
{
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromTexture(texture_, kBatchCapacity);
    if (!batch)
        return;
    batch->setScale(kCardScale);
    addChild(batch, 0, kTagBatch);

    const std::vector<SuspectLayer>& layers = record_->layers;
    float widest = 0.0f;
    float widestHeight = 0.0f;
    std::vector<CCSprite*> outside;  // the first and last layer leave the batch for the card
    for (size_t j = 0; j < layers.size(); ++j) {
        const SuspectLayer& layer = layers[j];
        CCSprite* sprite = CCSprite::createFromFrameName(layer.image);
        sprite->setScaleX(layer.scaleX);
        sprite->setScaleY(layer.scaleY);
        // Clamped before the cast, as a byte would wrap: 300 becomes 255 here, not 44.
        sprite->setOpacity(static_cast<uint8_t>(std::clamp(static_cast<int>(layer.alpha), 0, 255)));
        sprite->setAnchorPoint(CCPoint2D(layer.anchorX, layer.anchorY));
        sprite->setPosition(CCPoint2D(layer.x, layer.y));  // the layout reader already turned y up
        sprite->setRotation(layer.rotation);
        const CCSize2D size = sprite->getContentSize();
        // The card takes the size of its widest layer, along with that layer's height even if
        // another is taller. Of equal widths the first counts.
        if (size.width > widest) {
            widest = size.width;
            widestHeight = size.height;
        }
        const bool last = j + 1 == layers.size();
        if (last || j == 0) {
            // Frame and shadow sit on the card itself, around the batch; placed as the batch would.
            addChild(sprite, last ? -1 : 1);
            outside.push_back(sprite);
        } else {
            batch->addChild(sprite, layer.depth, kTagFirstLayer + static_cast<int>(j));
        }
    }
    for (CCSprite* sprite : outside) {
        // The batch's space and the card's differ by the batch's scale only.
        const CCPoint2D p = sprite->getPosition();
        // Leaving the batch means losing its scale, so position and scale are applied by hand. At
        // a batch scale of 0.5, a layer at (10, 20) would go to (5, 10).
        sprite->setPosition(CCPoint2D(p.x * kCardScale + batch->getPositionX(), p.y * kCardScale + batch->getPositionY()));
        sprite->setScaleX(kCardScale);
        sprite->setScaleY(kCardScale);
    }
    // This is the unscaled size. cellTouched multiplies it by kCardScale again, and
    // addCulpritMarker places the thumb by it, so both depend on the front having been built.
    setContentSize(CCSize2D(widest, widestHeight));

    const NpcDefinition* npc = findNpcDefinition(record_->npcId);
    // A person without a definition gets a card without a name.
    if (npc) {
        DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createCentered(npc->nameKey.c_str(), "HelveticaNeue", 20);
        if (name) {
            name->setColor(CCColorRGB8(0, 0, 0));
            name->setPosition(CCPoint2D(0, -87));
            addChild(name, 2);
        }
    }
}

// Removing the children takes the batch away too, and that is how shakePortrait knows that a card
// shows its back.
void PhotoNode::showBack()
{
    removeAllChildren(true);
    CCSize2D size;
    addChild(makeBack(&size));
}

void PhotoNode::showFront()
{
    removeAllChildren(true);
    buildFront();
    // During a flip the card has a parent and adds the marker itself. While cellAtIndex builds it
    // there is no parent yet and the table adds the marker, so the card doesn't get two.
    if (getParent() && record_->isCulprit && culpritMarkedInRunningScene())
        addCulpritMarker();
}

void PhotoNode::addCulpritMarker()
{
    CCSprite* background = CCSprite::createFromFrameName("searching_thumb_bg.png");
    CCSprite* thumb = CCSprite::createFromFrameName("searching_thumb.png");
    thumb->setColor(CCColorRGB8(129, 174, 8));
    thumb->setAnchorPoint(CCPoint2D(0, 0));
    // As a child of the background the thumb shares its pulse, which goes up to 1.2 and back once
    // a second.
    background->addChild(thumb);
    const CCSize2D size = getContentSize();
    background->setPosition(CCPoint2D(size.width * 0.2f, size.height * -0.15f));
    addChild(background, 2);
    background->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCScaleTo::create(0.5f, 1.2f), CCScaleTo::create(0.5f, 1.0f)))));
}

// From here on the card asks the table each frame whether a shake is due.
void PhotoNode::attachCandy(SuspectCasePhotoTable* table)
{
    candy_ = table;
    scheduleFrameUpdate();
}

void PhotoNode::detachCandy()
{
    candy_ = nullptr;
    unscheduleFrameUpdate();
}

void PhotoNode::update(float)
{
    if (candy_ && candy_->isShakeDue()) {
        shakePortrait();
        // Cleared even if shakePortrait refused, because the table's timer stands still while the
        // flag is up. With the card off stage nobody clears it, so the shake waits until the card
        // is back.
        candy_->clearShakeDue();
    }
}

void PhotoNode::shakePortrait()
{
    CCNode* batch = findChildByTag(kTagBatch);
    // A card wobbling in pick mode is left alone, and so is one that shows its back.
    if (findActionByTag(kActionWobble) || !batch)
        return;
    const float x = batch->getPositionX();
    const float y = batch->getPositionY();
    // The portrait jumps 2 to the left and swings out in ever smaller steps, ending at x after 5
    // times 0.067, about a third of a second. Only the batch moves; frame, shadow and name stay
    // still.
    batch->setPositionX(x - 2.0f);
    constexpr float step = 0.067f;
    batch->startAction(CCSequence::create(CCMoveTo::create(step, CCPoint2D(x + 1.0f, y)),
                                          CCMoveTo::create(step, CCPoint2D(x - 1.0f, y)),
                                          CCMoveTo::create(step, CCPoint2D(x + 0.5f, y)),
                                          CCMoveTo::create(step, CCPoint2D(x - 0.5f, y)),
                                          CCMoveTo::create(step, CCPoint2D(x, y)), nullptr));
}

// ------------------------------------------------------------------------------------------------ the cell

void SuspectCasePhotoTableCell::onExit()
{
    // The cards go with the cell, so the table's pointers to them are dropped before they can
    // dangle.
    if (table_ && row_ >= 0)
        table_->clearRowCards(row_);
    DetectiveTableCell::onExit();
}

// ----------------------------------------------------------------------------------------------- the table

SuspectCasePhotoTable* SuspectCasePhotoTable::create(std::vector<SuspectRecord*>* lineup, bool shuffle, float width,
                                                     float height)
{
    auto* table = new SuspectCasePhotoTable();
    if (!table->initWithLineup(lineup, shuffle, width, height)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

SuspectCasePhotoTable::~SuspectCasePhotoTable()
{
    if (texture_)
        texture_->release();
}

bool SuspectCasePhotoTable::initWithLineup(std::vector<SuspectRecord*>* lineup, bool shuffle, float width,
                                           float height)
{
    if (!lineup || !DetectiveTableNode::init())
        return false;
    texture_ = suspectsTexture();
    if (texture_)
        texture_->retain();
    width_ = width;
    height_ = height;
    // The table works on the caller's own vector and shuffles it in place. The vector must outlive
    // the table and keep its order, since photos_ is matched to it by index.
    lineup_ = lineup;
    if (shuffle) {
        // Fisher-Yates through the one generator, so a seeded run lines up the same way.
        for (size_t i = lineup->size(); i > 1; --i)
            std::swap((*lineup)[i - 1], (*lineup)[static_cast<size_t>(ccRandom()) % i]);
    }
    // One entry per suspect goes into each of these lists, so a single index serves them all.
    for (size_t i = 0; i < lineup->size(); ++i) {
        SuspectPhotoHelpStructure photo;
        photo.index = static_cast<int>(i);
        photos_.push_back(photo);
        appendCellFlags();
        flippable_.push_back(true);
        selectable_.push_back(true);
    }
    pickMode_ = 0;
    // Rounds up to full rows: 6 suspects need 2 rows, 7 need 3, none need 0.
    rows_ = static_cast<int>((lineup->size() + 2) / 3);
    // The table view asks this object for sizes, counts and cells, so all of that is set before it
    // is built.
    buildTable(CCSize2D(width, height));
    return true;
}

// Returns null outside the list. The pointer leads into photos_ and holds only as long as that
// vector doesn't grow.
SuspectPhotoHelpStructure* SuspectCasePhotoTable::getPhoto(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= photos_.size())
        return nullptr;
    return &photos_[static_cast<size_t>(index)];
}

void SuspectCasePhotoTable::clearRowCards(int row)
{
    for (int i = row * 3; i < row * 3 + 3; ++i)
        if (SuspectPhotoHelpStructure* photo = getPhoto(i))
            photo->card = nullptr;
}

CCSize2D SuspectCasePhotoTable::cellSize(CCModTableView*)
{
    return CCSize2D(width_, kRowHeight);
}

uint32_t SuspectCasePhotoTable::numberOfCells(CCModTableView*)
{
    return static_cast<uint32_t>(rows_);
}

// Fills a reused or new cell with up to three fresh cards. Whatever has to survive scrolling is
// read from photos_ or written back to it.
CCTableViewCell* SuspectCasePhotoTable::cellAtIndex(CCModTableView* table, uint32_t rowIndex)
{
    auto* cell = static_cast<SuspectCasePhotoTableCell*>(table->dequeueCell());
    if (cell) {
        cell->removeAllChildren(true);
    } else {
        cell = new SuspectCasePhotoTableCell(this, width_, kRowHeight);
        cell->autorelease();
    }
    const int row = static_cast<int>(rowIndex);
    cell->setRow(row);
    const float column = width_ / 3.0f;
    const float y = CCDirector::instance()->getWinSize().height / 3.0f * 0.5f;
    for (int i = row * 3; i < row * 3 + 3 && static_cast<size_t>(i) < photos_.size(); ++i) {
        SuspectPhotoHelpStructure& photo = photos_[static_cast<size_t>(i)];
        SuspectRecord* record = (*lineup_)[static_cast<size_t>(i)];
        PhotoNode* card = PhotoNode::create(record);
        if (!card)
            continue;
        // tiltSet doubles as the mark of a first build, so the culprit flag is copied once.
        if (!photo.tiltSet)
            photo.isCulprit = record->isCulprit;
        if (photo.rejected) {
            card->showBack();
        } else {
            card->showFront();
            if (record->isCulprit && culpritMarkedInRunningScene())
                card->addCulpritMarker();
        }
        // The candy is matched by person, so a rebuilt card picks it up again after scrolling.
        if (!photo.rejected && candyPlaced_ && record->npcId == candyNpcId_)
            card->attachCandy(this);
        cell->addChild(card);
        if (!photo.tiltSet) {
            // A tilt between -3 and 3 degrees, drawn once and kept so the photo hangs the same way
            // when its row returns. A random 0.75 gives 1.5 degrees.
            photo.tilt = (unitRandom() * 2.0f - 1.0f) * 3.0f;
            photo.tiltSet = true;
        }
        card->setRotation(photo.tilt);
        // Centres the card in its third: at width 900 the last card of a row stands at 600 + 150 =
        // 750.
        card->setPosition(CCPoint2D(column * static_cast<float>(i % 3) + column * 0.5f, y));
        card->stopAllActions();
        if (photo.wobble) {
            const float angle = 2.0f + unitRandom() * 2.0f;
            // Swings 2 to 4 degrees to a random side. The way back undoes the same angle, so the
            // card returns to its tilt every 0.3 seconds.
            const float swing = (ccRandom() & 1) ? angle : -angle;
            CCFiniteTimeAction* there = CCEaseSineInOut::create(CCRotateBy::create(0.15f, swing));
            CCFiniteTimeAction* back = CCEaseSineInOut::create(CCRotateBy::create(0.15f, -swing));
            CCAction* wobble = CCRepeatForever::create(
                static_cast<CCActionInterval*>(CCSequence::create(there, back, nullptr)));
            // The tag lets shakePortrait see that the card is already moving.
            wobble->setTag(PhotoNode::kActionWobble);
            card->startAction(wobble);
        }
        // Not retained: the cell owns the card, and clearRowCards empties this pointer when the
        // cell leaves.
        photo.card = card;
    }
    return cell;
}

bool SuspectCasePhotoTable::isRowOnScreen(int row) const
{
    return table_ && table_->findCell(static_cast<uint32_t>(row)) != nullptr;
}

void SuspectCasePhotoTable::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (!cell || point.y < 0)
        return;  // the HUD's ability row refreshes itself through the scene
    const int row = static_cast<int>(cell->getIndex());
    // One card in mid flip makes the whole row ignore the tap.
    for (int i = row * 3; i < row * 3 + 3 && static_cast<size_t>(i) < photos_.size(); ++i)
        if (PhotoNode* card = photos_[static_cast<size_t>(i)].card)
            if (card->findActionByTag(PhotoNode::kActionFlip))
                return;
    for (int i = row * 3; i < row * 3 + 3 && static_cast<size_t>(i) < photos_.size(); ++i) {
        SuspectPhotoHelpStructure& photo = photos_[static_cast<size_t>(i)];
        PhotoNode* card = photo.card;
        if (!card || !selectable_[static_cast<size_t>(i)])
            continue;
        // Half the drawn width of the card. Only the horizontal distance is tested, so a tap above
        // or below the picture counts too.
        const float half = card->getScale() * PhotoNode::kCardScale * card->getContentSize().width * 0.5f;
        if (std::fabs(point.x - card->getPositionX()) > half)
            continue;
        if (pickMode_ == 1) {
            if (!photo.rejected) {
                // Adds up plain positions along the parents, so the result is right only while
                // none of them is scaled or turned.
                CCPoint2D world = card->getPosition();
                for (CCNode* up = card->getParent(); up; up = up->getParent()) {
                    world.x += up->getPositionX();
                    world.y += up->getPositionY();
                }
                photo.worldPosition = world;
                // Pick mode ends before the event goes out, so a listener may switch it on again.
                pickMode_ = 0;
                MinigameEventBus::post(new MinigameEventPhotoSelected(new MinigameEventPhotoSelected::Payload(&photo)));
            }
            // In pick mode a tap on a rejected card does nothing and leaves the mode on.
            return;
        }
        if (flippable_[static_cast<size_t>(i)])
            flipPhoto(i, true, false);
        return;
    }
}

void SuspectCasePhotoTable::flipPhoto(int index, bool sound, bool reward)
{
    SuspectPhotoHelpStructure* photo = getPhoto(index);
    if (!photo)
        return;
    // A row without a cell has no card to animate, so only the state changes; cellAtIndex shows it
    // when the row scrolls in.
    if (!isRowOnScreen(index / 3)) {
        photo->rejected = !photo->rejected;
        MinigameEventBus::post(new MinigameEventPhotoFlipped(new MinigameEventPhotoFlipped::Payload(photo->rejected)));
        return;
    }
    PhotoNode* card = photo->card;
    // A second flip during the first is dropped, state and event included.
    if (!card || card->findActionByTag(PhotoNode::kActionFlip))
        return;
    const bool toBack = !photo->rejected;
    // The state changes at once, not at the end of the animation, so isRejected already gives the
    // new answer.
    photo->rejected = toBack;
    // The card narrows to a tenth of its width, changes its face at the thinnest point after 0.25
    // seconds and widens again. Growing to 1.1 in height makes it seem to come closer.
    CCAction* flip = CCSequence::create(
        CCEaseSineIn::create(CCScaleTo::create(kFlipHalf, 0.1f, 1.1f)),
        CCCallFunc::create(card, toBack ? static_cast<CCCallFuncCallback>(&PhotoNode::showBack)
                                        : static_cast<CCCallFuncCallback>(&PhotoNode::showFront)),
        CCEaseSineOut::create(CCScaleTo::create(kFlipHalf, 1.0f, 1.0f)), nullptr);
    flip->setTag(PhotoNode::kActionFlip);
    card->startAction(flip);
    if (sound) {
        const int id = toBack ? kSoundToBack : kSoundToFront;
        // Stopped first, so quick flips restart the sound instead of piling it up.
        AudioManager::getInstance()->stopEffect(id);
        AudioManager::getInstance()->playEffect(id);
    }
    if (toBack && reward && candyNpcId_ >= 0 && card->getRecord()->npcId == candyNpcId_)
        payCandy(card);
    MinigameEventBus::post(new MinigameEventPhotoFlipped(new MinigameEventPhotoFlipped::Payload(toBack)));
}

void SuspectCasePhotoTable::payCandy(PhotoNode* card)
{
    // The flight starts with or without a profile; the sweet itself needs one.
    flyCandyFrom(card);
    if (PlayerProfile* profile = currentPlayerProfile()) {
        profile->addSweets(1, false);
        // canHideCandy reads this mark to keep most cases from hiding a second candy.
        if (Case* running = profile->getCurrentCase())
            running->gotCandyOnSuspects = true;
    }
    card->detachCandy();
    // Forgetting the person keeps another flip of the same card from paying again.
    candyNpcId_ = -1;
    candyPlaced_ = false;
    shakeDue_ = false;
}

void SuspectCasePhotoTable::flyCandyFrom(PhotoNode* card)
{
    CCNode* parent = getParent();
    if (!parent)
        return;
    CCPoint2D position = card->getPosition();
    // Stops below the table's parent, which gives the position in that parent's space. The candy
    // is added there, so rebuilding the rows doesn't take it away.
    for (CCNode* up = card->getParent(); up && up != parent; up = up->getParent()) {
        position.x += up->getPositionX();
        position.y += up->getPositionY();
    }
    const CCPoint2D target = TopBar::getCandyPosition();
    CCSprite* candy = CCSprite::createFromFrameName("candy_ico_medium.png");
    candy->setPosition(position);
    parent->addChild(candy, 10);
    // One full turn and the flight run together for 0.9 seconds. The arrival call comes before the
    // removal, which ends the node's actions.
    candy->startAction(CCSpawn::createFromPair(
        CCEaseExponentialIn::create(CCRotateBy::create(kCandyFlight, 360.0f)),
        CCSequence::create(CCEaseBackIn::create(CCMoveTo::create(kCandyFlight, target)),
                           CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCasePhotoTable::onCandyArrived)),
                           CCRemoveSelf::create(true), nullptr)));
    if (CCParticleSystemQuad* particle = CCParticleSystemQuad::create("Particles/tray_particle.plist")) {
        particle->setPosition(position);
        particle->setAutoRemoveOnFinish(true);
        parent->addChild(particle, 2147483636);
        // On arrival the trail only stops emitting; the particles still alive fade out before the
        // system removes itself.
        particle->startAction(CCSequence::createFromPair(
            CCEaseBackIn::create(CCMoveTo::create(kCandyFlight, target)),
            CCCallFunc::create(particle, static_cast<CCCallFuncCallback>(&CCParticleSystem::stopEmitting))));
    }
}

// The sweet was booked when the flight began; the counter waits for the candy to reach it.
void SuspectCasePhotoTable::onCandyArrived()
{
    TopBar::bumpCounter(true, TopBarCandy, true);
}

void SuspectCasePhotoTable::rejectAllExcept(int index)
{
    bool first = true;
    for (size_t i = 0; i < photos_.size(); ++i) {
        // Rejected photos are skipped because flipPhoto toggles and would turn them to the front.
        // Of 6 photos with 4 rejected, keeping 2 flips 0, 1, 3 and 5, and only 0 asks for the
        // sound. An index that matches none rejects all.
        if (static_cast<int>(i) == index || photos_[i].rejected)
            continue;
        flipPhoto(static_cast<int>(i), first, false);
        first = false;
    }
}

bool SuspectCasePhotoTable::isRejected(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < photos_.size() && photos_[static_cast<size_t>(index)].rejected;
}

void SuspectCasePhotoTable::setPickMode(int mode)
{
    if (mode == pickMode_)
        return;
    pickMode_ = mode;
    for (SuspectPhotoHelpStructure& photo : photos_)
        if (!photo.rejected)
            photo.wobble = mode == 1;
    // A wobble is started or left out only while cards are built, so the rows are built anew.
    reloadTable();
}

void SuspectCasePhotoTable::setAllFlippable(bool flag)
{
    std::fill(flippable_.begin(), flippable_.end(), flag);
}

void SuspectCasePhotoTable::setFlippable(int index, bool flag)
{
    if (index >= 0 && static_cast<size_t>(index) < flippable_.size())
        flippable_[static_cast<size_t>(index)] = flag;
}

void SuspectCasePhotoTable::setAllSelectable(bool flag)
{
    std::fill(selectable_.begin(), selectable_.end(), flag);
}

void SuspectCasePhotoTable::setSelectable(int index, bool flag)
{
    if (index >= 0 && static_cast<size_t>(index) < selectable_.size())
        selectable_[static_cast<size_t>(index)] = flag;
}

bool SuspectCasePhotoTable::canHideCandy() const
{
    // Only a line-up whose player has the candy tool among the usable abilities hides one.
    bool candyTool = false;
    if (MinigameScene* scene = MinigameScene::current())
        for (Ability* ability : scene->getActiveAbilities())
            for (int id : kCandyAbilities)
                candyTool = candyTool || (ability && ability->getId() == id);
    if (!candyTool)
        return false;
    PlayerProfile* profile = currentPlayerProfile();
    const Case* running = profile ? profile->getCurrentCase() : nullptr;
    // Case type 2 may hide a candy again and again, other types only until one was found. Without
    // a profile or a current case there is none.
    return running && (running->caseTypeId == kNewspaperCaseType || !running->gotCandyOnSuspects);
}

float SuspectCasePhotoTable::nextShakeInterval() const
{
    return 4.0f + unitRandom();
}

void SuspectCasePhotoTable::placeCandy()
{
    candyPlaced_ = canHideCandy();
    if (!candyPlaced_)
        return;
    // Only innocents hide the candy; with none among the candidates there is no candy.
    const size_t pool = firstRowOnly_ ? std::min<size_t>(3, photos_.size()) : photos_.size();
    std::vector<size_t> innocents;
    for (size_t i = 0; i < pool; ++i)
        if (!(*lineup_)[i]->isCulprit)
            innocents.push_back(i);
    if (innocents.empty()) {
        candyPlaced_ = false;
        return;
    }
    const size_t index = innocents[static_cast<size_t>(ccRandom()) % innocents.size()];
    candyIndex_ = static_cast<int>(index);
    candyNpcId_ = (*lineup_)[index]->npcId;
    shakeElapsed_ = 0.0f;
    // The first shake comes after 1 second, while the interval is still 0; a later placing waits 4
    // to 5 seconds.
    shakeInterval_ = shakeInterval_ == 0.0f ? 1.0f : nextShakeInterval();
    shakeDue_ = false;
    // The reload builds the cards again, which is when the chosen one gets the candy attached.
    reloadTable();
}

void SuspectCasePhotoTable::placeCandyInFirstRow()
{
    // The flag outlasts this call: update reads it as well and then repeats the shake every
    // second.
    firstRowOnly_ = true;
    placeCandy();
}

void SuspectCasePhotoTable::shakeCandyNow()
{
    shakeDue_ = true;
    // The 2 seconds until the next shake start to count once the card has cleared the flag, as
    // update stands still before that.
    shakeInterval_ = 2.0f;
    shakeElapsed_ = 0.0f;
}

void SuspectCasePhotoTable::update(float dt)
{
    DetectiveTableNode::update(dt);
    if (!candyPlaced_ || shakeDue_)
        return;
    shakeElapsed_ += dt;
    if (shakeElapsed_ >= shakeInterval_) {
        // Starts again from 0, so a long frame causes one shake and no catching up.
        shakeElapsed_ = 0.0f;
        shakeDue_ = true;
        shakeInterval_ = firstRowOnly_ ? 1.0f : nextShakeInterval();
    }
}

CCRect2D SuspectCasePhotoTable::getPhotoRect(int index)
{
    // Index 4 lies in row 1, column 1: the row's rectangle is moved right by a third of the width
    // and cut to that third.
    CCRect2D rect = cellRect(index / 3);
    const float third = width_ / 3.0f;
    rect.origin.x += static_cast<float>(index % 3) * third;
    rect.size.width = third;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    rect.origin.y += 0.03f * rect.size.height;
    const bool is1024 = win.width == 1024.0f || win.height == 1024.0f;
    const bool is2048 = win.width == 2048.0f || win.height == 2048.0f;
    // With a window side of 1024 and none of 2048 the rectangle stays 3 percent of its height up;
    // otherwise it ends 7 percent down. For a height of 200 that is 6 up or 14 down.
    if (!is1024 || is2048)
        rect.origin.y -= 0.1f * rect.size.height;
    return rect;
}

CCRect2D SuspectCasePhotoTable::getCandyPhotoRect()
{
    // candyIndex_ keeps its old value after the candy is paid, so candyPlaced_ decides whether it
    // counts.
    return candyPlaced_ ? getPhotoRect(candyIndex_) : CCRect2D();
}
