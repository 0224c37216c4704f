/*
 * Ties one office piece to its slot, to the current profile and to the delivery managers. The slot
 * holds which piece is in use and which is on order, so the piece asks it instead of keeping its
 * own copy. Putting a piece in use hands its action lists to the profile, and taking it out
 * withdraws them. Order times live in the furniture delivery manager, while the piece in slot 3
 * follows the waiting newspapers instead.
 */
#include "game/office/SingleFurnitureItemDescription.h"

#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/rules/ActionList.h"
#include "game/ui/DetSprite.h"
#include <cstdlib>

namespace {

// Same splitting as every list of the workbook: at each ';', empty pieces skipped.
std::vector<int> splitIds(const std::string& text)
{
    // "3;;7;" gives 3 and 7: the empty piece between the separators and the one after the last are
    // dropped. Text that is not a number becomes 0, as atoi returns.
    std::vector<int> ids;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            ids.push_back(std::atoi(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return ids;
}

const int kNewspaperPileSlot = 3;

PlayerProfile* currentProfile() { return ProfileManager::getInstance()->getCurrentProfile(); }

// Without a current profile this does nothing. The lists stay owned by the piece, so it can be
// equipped again later.
void withdrawActionLists(const SingleFurnitureItemDescription* item)
{
    if (PlayerProfile* profile = currentProfile())
        for (ActionList* list : item->actionLists)
            profile->removeActionList(list);
}

} // namespace

SingleFurnitureItemDescription::~SingleFurnitureItemDescription()
{
    for (ActionList* list : actionLists)
        delete list;
    CountdownTimerManager::sharedManager()->retireSource(this);
}

int SingleFurnitureItemDescription::getBuyableKind() const
{
    return isDecoration() ? kBuyableDecoration : kBuyableFurniture;
}

bool SingleFurnitureItemDescription::isInUse() const
{
    // A piece without a slot is never in use. A multi-choice slot can have several pieces
    // selected, so it is asked about this one instead of being compared with a single current
    // piece.
    if (!slot)
        return false;
    if (slot->multiChoice)
        return slot->isSelected(this);
    return slot->currentItem() == this;
}

void SingleFurnitureItemDescription::setOwned(bool value)
{
    // Both true and false are ignored for the pile.
    if (slotType() == kNewspaperPileSlot)
        return;
    owned = value;
}

bool SingleFurnitureItemDescription::equip(bool)
{
    if (!slot)
        return true;
    if (!slot->multiChoice) {
        SingleFurnitureItemDescription* previous = slot->currentItem();
        // A piece that cannot be taken out of use still leaves the slot here: its bonuses go with it.
        if (previous && previous != this && !previous->unequip())
            withdrawActionLists(previous);
    }
    // Must be read before select, which changes the answer. Equipping a piece already in use then
    // does not add its action lists to the profile a second time.
    const bool wasInUse = isInUse();
    slot->select(this);
    if (!wasInUse)
        if (PlayerProfile* profile = currentProfile())
            for (ActionList* list : actionLists)
                profile->addActionList(list);
    return true;
}

bool SingleFurnitureItemDescription::unequip()
{
    // Outside a decoration slot this refuses and changes nothing; such a piece gives way only when
    // equip puts another in its place.
    if (!canUnequip() || !slot)
        return false;
    // The shop's rows come with the shop screen; a row showing the piece unchecks itself from the slot state.
    slot->deselect(this);
    withdrawActionLists(this);
    return true;
}

void SingleFurnitureItemDescription::setPending(bool)
{
    // A slot remembers one ordered piece, so a later order replaces the earlier mark.
    if (slot)
        slot->orderedItem = this;
}

void SingleFurnitureItemDescription::clearPending(bool)
{
    // The check keeps the mark of another piece ordered since for the same slot.
    if (slot && slot->orderedItem == this)
        slot->orderedItem = nullptr;
}

void SingleFurnitureItemDescription::completePending(bool flag)
{
    clearPending(flag);
    ProfileManager::getInstance()->saveCurrentProfile(false);
}

bool SingleFurnitureItemDescription::isDeliveryRunning() const
{
    if (isInstant())
        return false;
    if (slotType() == kNewspaperPileSlot)
        return !NewspaperManager::sharedManager()->getAwaitingNewspapers().empty();
    return FurnitureDeliveryManager::sharedManager()->isOrdered(this);
}

ICountdownTimerDataSource* SingleFurnitureItemDescription::getDeliveryTimerSource()
{
    if (slotType() == kNewspaperPileSlot)
        return NewspaperManager::sharedManager()->waitingNewspaperAt(0);
    return this;
}

int64_t SingleFurnitureItemDescription::getStartTime()
{
    return FurnitureDeliveryManager::sharedManager()->getOrderTime(this);
}

bool SingleFurnitureItemDescription::isActive()
{
    return FurnitureDeliveryManager::sharedManager()->hasOrder(this);
}

void SingleFurnitureItemDescription::setStartTime(int64_t start)
{
    FurnitureDeliveryManager::sharedManager()->setOrderTime(this, start);
}

void SingleFurnitureItemDescription::startDelivery()
{
    // A repeated call must not restart the countdown with a new order time.
    if (isDeliveryRunning())
        return;
    FurnitureDeliveryManager::sharedManager()->addOrder(this, profileNow());
}

engine::CCNode* SingleFurnitureItemDescription::createIcon()
{
    return DetSprite::createFromFrameName(slotType() == kNewspaperPileSlot ? "newspapers_icon.png" : image);
}

bool SingleFurnitureItemDescription::isDecoration() const
{
    return slot && slot->decoration;
}

int SingleFurnitureItemDescription::slotType() const
{
    // The -1 never equals the pile's id, so a slotless piece takes the ordinary path in every
    // check here.
    return slot ? slot->id : -1;
}

std::string SingleFurnitureItemDescription::analyticsName() const
{
    // "furn_desk_1" gives "desk_1": only the first underscore counts.
    size_t underscore = nameKey.find('_');
    return underscore == std::string::npos ? nameKey : nameKey.substr(underscore + 1);
}

void SingleFurnitureItemDescription::resetProgress()
{
    delivered = false;
    setSeen(false);
    unlocked = false;
}

void SingleFurnitureItemDescription::setFurnitureUnlocks(const std::string& text)
{
    // Replaces the earlier list instead of adding to it.
    furnitureUnlocks = splitIds(text);
}

void SingleFurnitureItemDescription::setToolUnlocks(const std::string& text)
{
    toolUnlocks = splitIds(text);
}

void SingleFurnitureItemDescription::setBodyPartUnlocks(const std::string& text)
{
    bodyPartUnlocks = splitIds(text);
}

void SingleFurnitureItemDescription::setPaintUnlocks(const std::string& text)
{
    paintUnlocks = splitIds(text);
}

void SingleFurnitureItemDescription::addActionList(ActionList* list)
{
    // Null is ignored. The destructor deletes each entry, so a list must be passed once only.
    // Adding one to a piece already in use does not reach the profile, since equip hands the lists
    // over.
    if (list)
        actionLists.push_back(list);
}
