/*
 * Listens to the game's events and turns them into achievement progress. handleEvent picks the
 * candidates for an event, compares each one's eventParameter with the payload where the kind
 * needs it, and passes the step to advance, which reports a completed achievement through
 * onAchievementGained. Finished cases and outfits have handlers of their own because one event can
 * feed other kinds. The unlocked level decides which definitions may count at all; it is kept in
 * the save, and raising it starts a recount of some kinds.
 */
#include "game/shop/AchievementManager.h"

#include "game/foundation/Case.h"
#include "game/foundation/CaseWithClothesOnData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "game/office/CustomizationItem.h"
#include "game/rules/Ability.h"
#include "game/shop/AchievementDefinition.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <tinyxml2.h>

AchievementManager* AchievementManager::sharedManager()
{
    static AchievementManager* manager = new AchievementManager();
    return manager;
}

AchievementManager::AchievementManager()
{
    // Subscribing here ties the counting to the first sharedManager() call: events posted before
    // it do not reach this object.
    registerEvents();
}

void AchievementManager::onAchievementGained(AchievementDefinition* definition)
{
    if (!definition)
        return;
    const std::string& gameCenterId = definition->gameCenterId;
    const size_t dot = gameCenterId.rfind('.');
    // Analytics gets the part after the last dot: "game.case.first" is logged as "first", and an
    // id without a dot is logged whole. Game Center gets the full id below.
    const std::string analyticsId = dot == std::string::npos ? gameCenterId : gameCenterId.substr(dot + 1);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeAchievementGained(
        new AnalyticsEvent, analyticsId, profile ? profile->level : 0, definition->reward));
    IOSWrapper::reportAchievement(gameCenterId);
    MinigameEventBus::post(new MinigameEventQueueAchievementPopup(
        new MinigameEventQueueAchievementPopup::Payload(definition)));
}

std::vector<AchievementDefinition*> AchievementManager::candidates(int type) const
{
    // The result is a separate list, so progress made and events posted while a caller walks it
    // cannot disturb the loop.
    std::vector<AchievementDefinition*> found;
    for (AchievementDefinition* definition : achievements)
        if (definition->eventType == type && !definition->isCompleted() && definition->requiredLevel <= levelUnlocked)
            found.push_back(definition);
    return found;
}

void AchievementManager::advance(AchievementDefinition* definition, int n)
{
    // The definition must be incomplete on entry, as those from candidates() are. addProgress
    // returns true for each step past the target too, so a completed one would be reported again.
    if (definition->addProgress(n))
        onAchievementGained(definition);
}

void AchievementManager::advanceAll(int type)
{
    for (AchievementDefinition* definition : candidates(type))
        advance(definition, 1);
}

bool AchievementManager::hasUnclaimedReward() const
{
    // An achievement above the unlocked level is passed over even if it is complete.
    for (const AchievementDefinition* definition : achievements)
        if (isAvailable(definition) && definition->isCompleted() && !definition->rewardTaken)
            return true;
    return false;
}

void AchievementManager::unlockLevel(int level)
{
    if (level <= levelUnlocked)
        return;
    // Set before the events below are posted, so that a listener that asks isAvailable() already
    // sees the new level.
    levelUnlocked = level;
    // Only the kinds the profile can count again from what it holds.
    static const int kRecountable[] = {71, 72, 73, 75, 105, 106, 107};
    // A copy, because the events posted in the loop run other code that could change the list.
    const std::vector<AchievementDefinition*> opened = achievements;
    for (AchievementDefinition* definition : opened) {
        // The level test has no lower bound: incomplete definitions that were open before this
        // call are recounted as well, provided they have recountOnUnlock and a kind from the list.
        if (definition->requiredLevel > level || definition->isCompleted() || !definition->recountOnUnlock ||
            std::find(std::begin(kRecountable), std::end(kRecountable), definition->eventType) ==
                std::end(kRecountable))
            continue;
        // Cleared before the request, since a recount added to the old progress would count the
        // same things twice.
        definition->progress = 0;
        MinigameEventBus::post(new MinigameEventForceAchievementCheck(
            new MinigameEventForceAchievementCheck::Payload(definition)));
    }
}

void AchievementManager::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventRequestSave);
    MinigameEventBus::subscribe(this, kEventRequestLoad);
    for (int id = 71; id <= 77; ++id)
        MinigameEventBus::subscribe(this, id);
    for (int id = 79; id <= 110; ++id)
        MinigameEventBus::subscribe(this, id);
    // The loops stop at 77 and resume at 79; with this line they cover 71 to 110.
    MinigameEventBus::subscribe(this, 78);
    MinigameEventBus::subscribe(this, kAchievementMaxBonusAchieved);
    MinigameEventBus::subscribe(this, kEventCaseCompletedWithClothesON);
}

void AchievementManager::handleSaveOrLoad(MinigameEvent* event)
{
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return;
    tinyxml2::XMLElement* element = data->getRoot()->FirstChildElement("Achievements");
    if (event->getId() == kEventRequestSave) {
        // A save without the element gets one; a load without it keeps the present level.
        if (!element)
            element = data->getRoot()->InsertNewChildElement("Achievements");
        element->SetAttribute("LevelUnlocked", levelUnlocked);
    } else if (element) {
        // The present level is the default, so an element that lacks the attribute changes
        // nothing.
        levelUnlocked = element->IntAttribute("LevelUnlocked", levelUnlocked);
    }
}

void AchievementManager::handleCaseFinished(int caseId)
{
    // A finished case completes its own achievements whatever their target.
    for (AchievementDefinition* definition : candidates(kAchievementCaseFinished)) {
        if (definition->eventParameter != caseId)
            continue;
        // The step is large enough to pass any target up to 1073741823, so the gain is reported
        // without looking at the result.
        definition->addProgress(1073741823);
        onAchievementGained(definition);
    }
    // The same event also counts towards the achievements for the case's type. handleEvent drops
    // event 71 itself, so this is where that kind advances by one per finished case.
    if (Case* c = Case::getCase(caseId)) {
        const int type = c->getCaseType().id;
        for (AchievementDefinition* definition : candidates(71))
            if (definition->eventParameter == type)
                advance(definition, 1);
    }
}

void AchievementManager::handleOutfit(MinigameEvent* event)
{
    auto* data = event->payloadAs<CaseWithClothesOnData>();
    if (!data)
        return;
    ProfileManager* profiles = ProfileManager::getInstance();
    std::set<int> worn;
    bool blueHat = false;
    for (int id : data->bodyParts) {
        // An id that names no item is not worn.
        const CustomizationItem* item = profiles->getConfiguratorItem(id);
        if (!item)
            continue;
        worn.insert(id);
        // A property of the item decides here, not its id, so new items of category 1 with colour
        // 8 or 9 count without a change to the table below.
        if (item->categoryId == 1 && (item->colorId == 8 || item->colorId == 9))
            blueHat = true;
    }
    // True when at least one of the ids is worn. Two calls joined by && therefore ask for one item
    // from each group: for case 75, wearing 240 and 195 gives 137, while 240 and 211 together give
    // 0.
    auto any = [&worn](std::initializer_list<int> ids) {
        for (int id : ids)
            if (worn.count(id))
                return true;
        return false;
    };
    int type = 0;
    switch (data->caseId) {
    case 26: type = blueHat && any({196, 199}) ? 136 : 0; break;
    case 75: type = any({211, 240}) && any({195, 201}) ? 137 : 0; break;
    case 85: type = any({238}) && any({190}) ? 138 : 0; break;
    case 148: type = any({452}) ? 139 : 0; break;
    case 47: type = any({518, 519, 520}) && any({381}) ? 140 : 0; break;
    case 48: type = any({319}) && any({382}) ? 141 : 0; break;
    case 210: type = any({197, 515, 516, 517}) ? 142 : 0; break;
    case 213: type = any({191}) ? 143 : 0; break;
    case 217: type = any({139}) && any({320}) ? 144 : 0; break;
    default: break;
    }
    // Zero means that the case has no outfit or it was not worn. The other values are event types
    // that definitions carry; they reach advanceAll from here and not through a bus event of that
    // number.
    if (type)
        advanceAll(type);
}

bool AchievementManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    const int id = event->getId();
    if (id == kEventRequestSave || id == kEventRequestLoad) {
        handleSaveOrLoad(event);
        return false;
    }
    // Leaves out untouched and returns false when the payload is of another type, so such an event
    // counts nothing.
    auto value = [event](int& out) {
        auto* data = event->payloadAs<EventData<int>>();
        if (data)
            out = data->getValue();
        return data != nullptr;
    };
    int v = 0;
    switch (id) {
    case kAchievementCaseFinished:
        if (value(v))
            handleCaseFinished(v);
        break;
    // These kinds count one step when the payload equals the definition's parameter. The
    // candidates are looked up by the event's own id, which keeps the kinds apart although they
    // share the code.
    case kAchievementCaseMaxed:
    case kAchievementAllChallangeInMinigame:
    case 79:
    case kAchievementToolUsedOfType:
        if (value(v))
            for (AchievementDefinition* definition : candidates(id))
                if (definition->eventParameter == v)
                    advance(definition, 1);
        break;
    case kAchievementCaseFailed:
        if (auto* data = event->payloadAs<EventData<Case*>>(); data && data->getValue())
            for (AchievementDefinition* definition : candidates(id))
                if (definition->eventParameter <= data->getValue()->timesFailed)
                    advance(definition, 1);
        break;
    case kAchievementToolUsedOfTypeInMinigame:
        if (auto* data = event->payloadAs<EventData<AchievementIntIntStruct*>>(); data && data->getValue())
            for (AchievementDefinition* definition : candidates(id))
                if (definition->eventParameter == data->getValue()->minigameType)
                    advance(definition, 1);
        break;
    case kAchievementResourceUsed:
        if (auto* data = event->payloadAs<PuzzleGatheredData>())
            for (AchievementDefinition* definition : candidates(id))
                if (definition->eventParameter == data->kind)
                    advance(definition, data->count);
        break;
    case kAchievementPuzzlesCollectedByFinger:
        // An empty chain is refused here because the code below reads its first piece.
        if (auto* data = event->payloadAs<EventData<std::vector<Puzzle*>>>(); data && !data->getValue().empty()) {
            const std::vector<Puzzle*>& chain = data->getValue();
            int kind = chain.front() ? chain.front()->getKind() : -1;
            for (const Puzzle* piece : chain)
                if (!piece || piece->getKind() != kind)
                    kind = -1;
            const int count = static_cast<int>(chain.size());
            for (AchievementDefinition* definition : candidates(id)) {
                // The length has to match exactly. A chain of 7 does not complete a target of 5,
                // and shorter chains do not add up.
                if (definition->eventParameter != kind || definition->target != count)
                    continue;
                definition->addProgress(count);
                onAchievementGained(definition);
            }
        }
        break;
    case kAchievementSweetsFound:
    case 98:
        // The payload is the amount to add, not something to compare.
        if (value(v))
            for (AchievementDefinition* definition : candidates(id))
                advance(definition, v);
        break;
    case kAchievementRoomsResolvedWithTime:
    case 94:
        if (value(v))
            for (AchievementDefinition* definition : candidates(id))
                if (definition->eventParameter >= v)
                    advance(definition, 1);
        break;
    case kAchievementGatherMoney:
    case kAchievementGatherSweets:
        // The amount held reaches the target in one step; a target of 0 is reached by the first amount.
        if (value(v))
            for (AchievementDefinition* definition : candidates(id))
                if (definition->target <= v)
                    advance(definition, std::max(definition->target, 1));
        break;
    // Both events advance the definitions of kAchievementMaxBonusAchieved; a definition with event
    // type 110 is not advanced here.
    case 110:
    case kAchievementMaxBonusAchieved:
        advanceAll(kAchievementMaxBonusAchieved);
        break;
    case kEventCaseCompletedWithClothesON:
        handleOutfit(event);
        break;
    // Consumed without counting. If 99 were left to the default branch, each of its candidates
    // would gain one whatever its parameter.
    case 71:
    case 99:
        break;
    default:
        // Kinds without a case above count one per event and do not read the payload. An id
        // outside this range changes nothing but is still consumed.
        if ((id >= 75 && id <= 109))
            advanceAll(id);
        break;
    }
    return true;
}

void AchievementManager::addAchievement(AchievementDefinition* definition)
{
    // The definition must come from new and be added once, because clearForTests deletes each
    // entry. The list is not kept sorted, so sortByOrder has to follow the last addition.
    if (definition)
        achievements.push_back(definition);
}

void AchievementManager::sortByOrder()
{
    std::sort(achievements.begin(), achievements.end(),
              [](const AchievementDefinition* a, const AchievementDefinition* b) { return a->order < b->order; });
}

int AchievementManager::countAchievements(bool all) const
{
    if (all)
        return static_cast<int>(achievements.size());
    int count = 0;
    for (const AchievementDefinition* definition : achievements)
        if (definition->requiredLevel <= levelUnlocked)
            ++count;
    return count;
}

AchievementDefinition* AchievementManager::getAchievementAt(int index) const
{
    // The index runs over the whole list, locked levels included, so its bound is
    // countAchievements(true).
    if (index < 0 || index >= static_cast<int>(achievements.size()))
        return nullptr;
    return achievements[index];
}

AchievementDefinition* AchievementManager::findAchievement(int id) const
{
    // With duplicate ids the first in list order is returned; an unknown id gives null.
    for (AchievementDefinition* definition : achievements)
        if (definition->id == id)
            return definition;
    return nullptr;
}

bool AchievementManager::isAvailable(const AchievementDefinition* definition) const
{
    return definition && levelUnlocked >= definition->requiredLevel;
}

void AchievementManager::clearForTests()
{
    // Pointers handed out earlier, such as the one a card keeps, are dead after this.
    for (AchievementDefinition* definition : achievements)
        delete definition;
    achievements.clear();
    levelUnlocked = 0;
}
