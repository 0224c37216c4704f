/*
 * Keeps one player's state: keyed values such as money and settings, lists of unlocked things, and
 * calendar counters. Construction runs reset, which also writes flags into furniture, paint, body
 * part and achievement definitions shared through the managers, and the destructor puts part of
 * that back. The managers' tables must therefore be loaded before a profile is built. Free
 * functions give access to the current profile and the clock through replaceable callbacks. Money
 * and candy changes go through setInt, which also tells the event bus.
 */
#include "game/foundation/PlayerProfile.h"

#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/SkillTree.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/ActionList.h"
#include "game/rules/TaskManager.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/PromoConfig.h"
#include "game/shop/SkillStars.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "platform/AnalyticsEvent.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace {
// Text cells hold at most 2047 bytes.
constexpr size_t kMaxTextBytes = 2047;
constexpr int64_t kSecondsPerDay = 86400;

// A function-local static is built on first use, so the setter also works while other static
// objects are still being initialised. The slot is empty until then.
std::function<PlayerProfile*()>& providerSlot()
{
    static std::function<PlayerProfile*()> provider;
    return provider;
}

std::function<int64_t()>& clockSlot()
{
    static std::function<int64_t()> clock;
    return clock;
}

// Linear search with ==; for lists of pointers this compares identity, not content.
template <class T>
bool contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Counters read from a file can be anywhere in the int range; sums stop at its ends instead of wrapping.
int saturatingAdd(int a, int b)
{
    // Added in the wider type so the sum cannot overflow before it is compared: 2147483647 + 1
    // gives 2147483648 here and is returned as 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A snapshot: cases solved later do not appear in a list taken earlier. The contact switches below
// depend on that.
std::vector<int> solvedCaseIds()
{
    std::vector<int> ids;
    for (const auto& entry : getCaseRegistry())
        if (entry.second->solved)
            ids.push_back(entry.first);
    return ids;
}

} // namespace

// Returns -1 for null and for a category that is not in the table. With categories 2, 5 and 9 a
// part of category 5 gets index 1. The body part lists use the same order, see
// resetActiveBodyParts.
int PlayerProfile::bodySlotIndex(const CustomizationItem* part)
{
    // The slot of a part is its category's place in the id-ordered category table.
    if (!part)
        return -1;
    int index = 0;
    for (const auto& entry : ProfileManager::getInstance()->getConfiguratorCategories()) {
        if (entry.first == part->categoryId)
            return index;
        ++index;
    }
    return -1;
}

// Null when no provider is set or when the provider has no profile, so callers must check.
PlayerProfile* currentPlayerProfile()
{
    const auto& provider = providerSlot();
    return provider ? provider() : nullptr;
}

void setCurrentProfileProvider(std::function<PlayerProfile*()> provider)
{
    providerSlot() = std::move(provider);
}

// An empty function brings back the system clock.
void setProfileClock(std::function<int64_t()> clock)
{
    clockSlot() = std::move(clock);
}

int64_t profileNow()
{
    const auto& clock = clockSlot();
    return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

// ---- life ----

PlayerProfile::PlayerProfile(const std::string& name)
{
    // reset leaves coppaMet alone, so it is set separately; it records whether a promo
    // configuration existed at construction.
    reset(name);
    coppaMet = PromoConfig::instance() != nullptr;
}

// The lists point to shared definitions that are not owned, so nothing is deleted, only put back.
// An old profile must be gone before the next one runs reset; otherwise these lines would clear
// the flags the new profile has just set.
PlayerProfile::~PlayerProfile()
{
    // The next profile starts from the definitions' own state.
    for (SingleFurnitureItemDescription* item : unlockedItems)
        if (item)
            item->resetProgress();
    for (OfficePaint* paint : unlockedPaints)
        if (paint)
            paint->reset();
    for (CustomizationItem* part : unlockedBodyParts) {
        if (!part)
            continue;
        part->unlocked = false;
        part->setOwned(0);
        part->setViewed(false);
    }
}

void PlayerProfile::reset(const std::string& name)
{
    setString(ProfileValueName, name);
    setInt(ProfileValueMoney, 0);
    setInt(ProfileValueSugar, 0);
    setBool(ProfileValueSound, true);
    setBool(ProfileValueMusic, true);
    setInt(ProfileValueLastCaseCategoryID, 3);
    setInt(ProfileValueSexID, 0);
    setInt(ProfileValueCheatedStarsCount, 0);
    setInt(ProfileValueFanState, 1);
    setInt(ProfileValueVentilationState, 1);
    // Relies on the enum values between these two keys being consecutive. A key inserted between
    // them is zeroed here as well, and a key moved out is not.
    for (int key = ProfileValueShowEndGamePopup; key <= ProfileValueSecretPassageState; ++key)
        setInt(key, 0);

    level = 1;
    solvedCases = 0;
    newspapers = 0;
    slotsRewardsQueue.clear();
    modifiedSlotsRewards.clear();
    unlockedBodyParts.clear();
    previewBodyParts.clear();
    buyingMoreMovesEnabled = true;
    wallsPaint = nullptr;
    pendingPaint = nullptr;
    noName = false;
    policeCases.clear();
    thiefCases.clear();
    socialFriends.clear();
    socialInvites.clear();
    pendingPurchases.clear();
    bonusCaseReward = 0;
    resetActive = false;
    storyFailed = 0;
    toolsCountChange = policeBuybackChange = thiefBuybackChange = 0;
    playDay = currentDay = currentYear = 0;
    updatePopup = 0;
    watchedAdsToday = 0;
    adDay = 0;
    rateDone = false;
    // -1 means the rate prompt was never postponed; postponeRatePrompt and isRatePromptPostponed
    // test for it.
    nextRateDayIn = -1;
    checkTime = 0;
    challengesActive = false;
    slotMachine = true;
    cashIn = false;
    seenPointerAchievements = seenPointerSavedEvidence = seenPointerPoster = false;
    hasBoughtPromo = false;
    lastSeenPromo = 0;
    hadSecondPromo = false;
    redoDiscount = 0.0f;
    skipTransitions = false;
    rotateNewspapers = false;
    chineseCheck = false;

    ProfileManager* manager = ProfileManager::getInstance();
    for (int n = 0; n < manager->countConfiguratorItems(); ++n) {
        CustomizationItem* item = manager->getConfiguratorItemAt(n);
        if (!item)
            continue;
        // Locked parts lose viewed, owned and unlocked. Open ones count as already viewed, so they
        // do not show up as new, and go into the list.
        if (item->isLockedAtStart()) {
            item->setViewed(false);
            item->setOwned(0);
            item->unlocked = false;
        } else {
            item->unlocked = true;
            item->setViewed(true);
            // Only a part without a price is given away here; a priced one is merely unlocked.
            if (item->price <= 0)
                item->setOwned(1);
            unlockedBodyParts.push_back(item);
        }
    }
    resetHigherResourceTables();
    resetActiveBodyParts(1);
    resetOfficeAndAchievements();
}

// Walks the shared achievement, furniture and paint tables and rebuilds the profile's lists from
// the start flags in the definitions.
void PlayerProfile::resetOfficeAndAchievements()
{
    AchievementManager* achievements = AchievementManager::sharedManager();
    for (int i = 0; i < achievements->countAchievements(true); ++i) {
        AchievementDefinition* definition = achievements->getAchievementAt(i);
        definition->progress = 0;
        definition->rewardTaken = false;
    }
    // The unlocked level belongs to the profile too: a new or another profile starts from level 0.
    achievements->setLevelUnlocked(0);

    ProfileManager* manager = ProfileManager::getInstance();
    unlockedItems.clear();
    for (const auto& entry : manager->getOfficeCategories()) {
        OfficeFurnitureSlot* slot = entry.second;
        for (SingleFurnitureItemDescription* item : slot->getVariants()) {
            // An item owned from the start is listed even if startUnlocked is false. One that is
            // only unlocked is listed as neither owned nor seen.
            if (item->startOwned) {
                slot->select(item);
                // In use from the start: its bonuses run as they do after a reload.
                for (ActionList* list : item->getActionLists())
                    addActionList(list);
                item->setOwned(true);
                item->setSeen(true);
                unlockedItems.push_back(item);
            } else {
                item->setOwned(false);
                item->setSeen(false);
                if (item->startUnlocked)
                    unlockedItems.push_back(item);
            }
            // Assigned last, so it has the final word over anything select or a started action
            // list did to this flag.
            item->unlocked = item->startUnlocked;
        }
    }

    unlockedPaints.clear();
    for (const auto& entry : manager->getPaints()) {
        OfficePaint* paint = entry.second;
        if (paint->id == 0) {
            paint->setOwned(true);
            paint->setSeen(true);
        } else if (paint->unlockedAtStart) {
            paint->setSeen(true);
            unlockedPaints.push_back(paint);
        }
    }
    // The second pass adds owned paints that are not listed yet, paint 0 among them. If paints 0
    // and 4 are visited in that order and 4 is unlocked at the start, the list becomes 4, 0.
    for (const auto& entry : manager->getPaints())
        if (entry.second->isOwned() && !contains(unlockedPaints, entry.second))
            unlockedPaints.push_back(entry.second);

    newspapersMaxCount = NewspaperManager::sharedManager()->getMaxNewspapers();
    // The stored kinds are later passed to getInAppProduct by listInAppOffers, so they have to
    // work as product ids.
    offerIds.clear();
    for (InAppPurchaseObject* offer : manager->listInAppProducts())
        offerIds.push_back(offer->kind);
}

// ---- values ----

void PlayerProfile::setInt(int key, int value)
{
    // Posts before the value is stored: a listener that runs inside post would still read the old
    // number through getInt, which is why the new total travels in the payload. The test asks
    // whether any profile is current, not whether it is this one; without a current profile the
    // change is silent.
    if ((key == ProfileValueMoney || key == ProfileValueSugar) && currentPlayerProfile())
        postGatherAchievement(key, value);
    Value& v = values[key];
    v.kind = Value::Int;
    v.number = value;
}

void PlayerProfile::postGatherAchievement(int key, int value) const
{
    if (key == ProfileValueMoney)
        MinigameEventBus::post(new AchievementEventGatherMoney(new EventData<int>(value)));
    else if (key == ProfileValueSugar)
        MinigameEventBus::post(new AchievementEventGatherSweets(new EventData<int>(value)));
}

// A missing key reads as 0. The stored kind is not checked, so a key written with setBool returns
// its number field here, not the flag.
int PlayerProfile::getInt(int key) const
{
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second.number;
}

void PlayerProfile::setBool(int key, bool value)
{
    Value& v = values[key];
    v.kind = Value::Bool;
    v.flag = value;
}

bool PlayerProfile::getBool(int key) const
{
    auto it = values.find(key);
    return it != values.end() && it->second.flag;
}

void PlayerProfile::setString(int key, const std::string& text)
{
    Value& v = values[key];
    v.kind = Value::Text;
    // The limit counts bytes, not characters; anything beyond it is dropped silently.
    v.text = text.substr(0, kMaxTextBytes);
}

std::string PlayerProfile::getString(int key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second.text;
}

// ---- money, candies, level ----

void PlayerProfile::addSweets(int amount, bool quiet)
{
    // quiet suppresses only this event. The setInt call below still reports the new total while a
    // profile is current.
    if (amount > 0 && !quiet)
        MinigameEventBus::post(new AchievementEventSweetsFound(new EventData<int>(amount)));
    setInt(ProfileValueSugar, saturatingAdd(getInt(ProfileValueSugar), amount));
}

// Makes the file-local helper available to other sources, such as the purchase grants.
int addSaturated(int a, int b)
{
    return saturatingAdd(a, b);
}

// Climbs at most one level per call and returns true when it did. With level 2 at 10 stars and
// level 3 at 25, a level 1 player with 30 stars reaches level 2 in the first call and level 3 in
// the second, so a caller that must catch up repeats it until it returns false.
bool PlayerProfile::updateLevel()
{
    ProfileManager* manager = ProfileManager::getInstance();
    const int total = getTotalStars();
    // The limit check keeps level + 1 from overflowing when level holds the largest int.
    const int next = level < std::numeric_limits<int>::max() ? manager->getLevelThreshold(level + 1) : -1;
    // Past the last row there is no next level (the threshold reads -1): the level stays.
    bool rose = false;
    if (next >= 0 && total >= next) {
        ++level;
        rose = true;
    }
    const int t = manager->getLevelThreshold(level);
    const int u = level < std::numeric_limits<int>::max() ? manager->getLevelThreshold(level + 1) : -1;
    // Progress is the share of the way from this threshold to the next: with 10 and 25 and a total
    // of 16 it is 6 / 15 = 0.4. Subtracting as doubles avoids int overflow. If the current level
    // has no threshold, the old progress stays.
    if (t >= 0) {
        if (u > t)
            levelProgress = static_cast<float>((static_cast<double>(total) - t) / (static_cast<double>(u) - t));
        else
            levelProgress = 1.0f;  // the last level is full
    }
    return rose;
}

// The event goes out first, so a listener running inside post still sees the old solvedCases; the
// reported score is the raised count. The leaderboard name belongs to a temporary string and is
// valid only during the call.
void PlayerProfile::onCaseSolved()
{
    MinigameEventBus::post(new AchievementEventCaseSolved());
    ++solvedCases;
    // The leaderboard of solved cases is a setting of the game service.
    IOSWrapper::reportScore(solvedCases,
                            host::settings::PlatformSettings::current().value("gamecenter.leaderboard").c_str());
}

// Amounts add up per reward id, and an unknown id starts from 0. No range is enforced.
void PlayerProfile::addBonusProbability(int rewardId, float amount)
{
    bonusProbabilities[rewardId] += amount;
}

float PlayerProfile::getBonusProbability(int rewardId) const
{
    auto it = bonusProbabilities.find(rewardId);
    return it == bonusProbabilities.end() ? 0.0f : it->second;
}

// ---- office ----

void PlayerProfile::addUnlockedItem(SingleFurnitureItemDescription* item)
{
    // Unlike unlockFurniture this checks neither null nor duplicates and leaves the item's flags
    // alone; the caller answers for both.
    unlockedItems.push_back(item);
}

void PlayerProfile::unlockFurniture(SingleFurnitureItemDescription* item)
{
    // The early return matters for owned items too: a second unlock would otherwise mark them as
    // not owned and not seen.
    if (!item || contains(unlockedItems, item))
        return;
    unlockedItems.push_back(item);
    item->unlocked = true;
    item->setOwned(false);
    item->setSeen(false);
}

void PlayerProfile::unlockPaint(OfficePaint* paint)
{
    if (!paint || contains(unlockedPaints, paint))
        return;
    // A free paint is owned as soon as it is unlocked, since there is nothing to buy.
    if (paint->getPrice() == 0)
        paint->setOwned(true);
    unlockedPaints.push_back(paint);
}

// Collects what the shop may show for either single-choice or multi-choice slots. An upgrade chain
// offers just its next unlocked variant, other slots all their unlocked items. An item already
// selected is hidden in a single-choice slot but kept in a multi-choice one.
std::vector<SingleFurnitureItemDescription*> PlayerProfile::listOfficeItems(bool multiChoice) const
{
    std::vector<SingleFurnitureItemDescription*> result;
    for (const auto& entry : ProfileManager::getInstance()->getOfficeCategories()) {
        const OfficeFurnitureSlot* slot = entry.second;
        if (slot->multiChoice != multiChoice)
            continue;
        std::vector<SingleFurnitureItemDescription*> offered;
        if (slot->upgradeChain) {
            if (SingleFurnitureItemDescription* next = slot->nextUnlockedVariant())
                offered.push_back(next);
        } else {
            offered = slot->unlockedItems();
        }
        for (SingleFurnitureItemDescription* item : offered)
            if (item->shopListed && (slot->multiChoice || !slot->isSelected(item)))
                result.push_back(item);
    }
    return result;
}

void PlayerProfile::clearDeliveredFlags()
{
    for (SingleFurnitureItemDescription* item : unlockedItems)
        if (item)
            item->delivered = false;
}

void PlayerProfile::reapplyDeliveredItems()
{
    PlayerProfile* current = currentPlayerProfile();
    // Iterates over a copy because unlockFurniture appends to the current profile's list. That
    // profile may be this one, and growing the vector would invalidate the loop.
    const std::vector<SingleFurnitureItemDescription*> items = unlockedItems;
    for (SingleFurnitureItemDescription* item : items) {
        if (!item || !item->delivered)
            continue;
        // Chain positions count from 1, so the variant at the item's position is the one after it.
        if (item->slot && !item->slot->multiChoice) {
            SingleFurnitureItemDescription* variant = item->slot->itemAt(item->chainPosition);
            if (variant && current)
                current->unlockFurniture(variant);
        }
        // Runs for multi-choice items too; only the step to the next variant is limited to
        // single-choice slots.
        item->unlockLinkedItems();
    }
}

// ---- detective body ----

void PlayerProfile::resetActiveBodyParts(int gender)
{
    // Pushes one entry per category in table order, so position n is the slot that bodySlotIndex
    // returns for parts of that category.
    activeBodyParts.clear();
    ProfileManager* manager = ProfileManager::getInstance();
    for (const auto& entry : manager->getConfiguratorCategories())
        activeBodyParts.push_back(manager->getConfiguratorItem(entry.second->defaultItemFor(gender)));
}

// A bad index throws here, whereas getPreviewBodyPart returns null: the preview list is empty
// after a reset, so a missing entry is normal there.
CustomizationItem* PlayerProfile::getActiveBodyPart(int index) const
{
    if (index < 0 || index >= static_cast<int>(activeBodyParts.size()))
        throw std::out_of_range("PlayerProfile::getActiveBodyPart");
    return activeBodyParts[index];
}

CustomizationItem* PlayerProfile::getPreviewBodyPart(int index) const
{
    if (index < 0 || index >= static_cast<int>(previewBodyParts.size()))
        return nullptr;
    return previewBodyParts[index];
}

void PlayerProfile::setActiveBodyPart(int index, CustomizationItem* part)
{
    if (index >= 0 && index < static_cast<int>(activeBodyParts.size()))
        activeBodyParts[index] = part;
}

// The slot follows from the part's own category. Null, an unknown category or a still empty
// preview list leave everything unchanged.
void PlayerProfile::setPreviewBodyPart(CustomizationItem* part)
{
    const int index = bodySlotIndex(part);
    if (index >= 0 && index < static_cast<int>(previewBodyParts.size()))
        previewBodyParts[index] = part;
}

// A part that is already unlocked keeps its viewed mark; a fresh one is set to not viewed.
void PlayerProfile::unlockBodyPart(CustomizationItem* part)
{
    if (!part || part->unlocked)
        return;
    if (part->price == 0)
        part->setOwned(1);
    part->unlocked = true;
    part->setViewed(false);
    unlockedBodyParts.push_back(part);
}

// Compares each part with the whole balance, so the parts counted need not be affordable together.
// Parts sharing a group count once: with 100 money and parts at 40, 60 and 90, the first two in
// one group, the result is 2.
int PlayerProfile::countAffordableBodyParts() const
{
    const int candies = getInt(ProfileValueSugar);
    const int money = getInt(ProfileValueMoney);
    const int gender = getInt(ProfileValueSexID);
    std::vector<int> countedGroups;
    int count = 0;
    for (const CustomizationItem* part : unlockedBodyParts) {
        if (!part)
            continue;
        const bool grouped = part->groupKey != 0 && part->groupKey != -1;
        if (grouped && contains(countedGroups, part->groupKey))
            continue;
        if (part->owned || !part->unlocked || (part->sex != 0 && part->sex != gender))
            continue;
        // Currency 2 is paid in candies and 1 in money; a part with another currency is not
        // counted.
        const bool affordable = (part->currency == 2 && candies >= part->price) ||
                                (part->currency == 1 && money >= part->price);
        if (!affordable)
            continue;
        // The group is marked only after a part was counted, so an expensive member does not hide
        // a cheaper one later in the list.
        ++count;
        if (grouped)
            countedGroups.push_back(part->groupKey);
    }
    return count;
}

// Logs parts that are previewed but not active, so it has to run before the preview is copied into
// the active list; afterwards nothing would differ.
void PlayerProfile::logCosmeticChanges() const
{
    for (CustomizationItem* part : previewBodyParts)
        if (part && !contains(activeBodyParts, part))
            IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeSetCosmetic(new AnalyticsEvent, part->name, level));
}

// ---- chains, challenges, case categories ----

bool PlayerProfile::isChainUnlocked(int chainId) const
{
    auto it = unlockedChains.find(chainId);
    return it != unlockedChains.end() && it->second;
}

// Keeps the stored flag and the TaskManager's challenge levels in step; writing unlockedChallenges
// directly would skip the second half.
void PlayerProfile::setChallengeUnlocked(int levelId, bool unlocked)
{
    unlockedChallenges[levelId] = unlocked;
    if (unlocked)
        TaskManager::getInstance()->addChallengeLevel(levelId);
    else
        TaskManager::getInstance()->removeChallengeLevel(levelId);
}

void PlayerProfile::addRecentlyUnlockedCaseCategory(int category)
{
    // Category 3, which reset stores as the last one used, is not recorded as new. Rejecting
    // duplicates lets the removal below erase a single entry.
    if (category == 3 || isCaseCategoryRecentlyUnlocked(category))
        return;
    recentlyUnlockedCaseCategories.push_back(category);
}

bool PlayerProfile::isCaseCategoryRecentlyUnlocked(int category) const
{
    return category != 3 && contains(recentlyUnlockedCaseCategories, category);
}

void PlayerProfile::removeRecentlyUnlockedCaseCategory(int category)
{
    auto it = std::find(recentlyUnlockedCaseCategories.begin(), recentlyUnlockedCaseCategories.end(), category);
    if (it != recentlyUnlockedCaseCategories.end())
        recentlyUnlockedCaseCategories.erase(it);
}

// A finished but unsolved case counts without regard to newspapers, an unfinished one only if the
// stock covers its price, and a finished, solved one not at all. With 2 newspapers, unfinished
// cases at 1 and 3 and a finished, unsolved one give 2. Each price is compared with the full
// stock.
int PlayerProfile::countPlayableCases() const
{
    int count = 0;
    for (int category : {1, 3, 4, 5, 6, 7}) {
        int state = 0;
        for (const Case* c : getUnlockedCasesOfType(category, &state)) {
            if (c->finished ? !c->solved : newspapers >= c->newspaperPrice)
                ++count;
        }
    }
    return count;
}

// Same test as countPlayableCases but stops at the first hit. Change the categories and the
// condition in both, or the two will disagree.
bool PlayerProfile::hasPlayableCase() const
{
    for (int category : {1, 3, 4, 5, 6, 7}) {
        int state = 0;
        for (const Case* c : getUnlockedCasesOfType(category, &state))
            if (c->finished ? !c->solved : newspapers >= c->newspaperPrice)
                return true;
    }
    return false;
}

// Without a profile it assumes level 1. Each skill is held against all free stars: 12 earned and 7
// spent leave 5, so skills at 3 and 4 both count although 5 stars cannot buy both.
int countAffordableSkills()
{
    PlayerProfile* profile = currentPlayerProfile();
    const int level = profile ? profile->level : 1;
    const int freeStars = getTotalStars() - getSpentStars();
    int count = 0;
    for (const auto& tree : getSkillTree())
        for (const auto& tier : tree.second)
            for (const auto& skill : tier.second)
                if (!skill->bought && skill->unlocked && skill->requiredLevel <= level &&
                    skill->starCost <= freeStars)
                    ++count;
    return count;
}

// ---- higher-type resources ----

void PlayerProfile::resetHigherResourceTables()
{
    higherResources.clear();
    higherResourceMaxima.clear();
    for (int id = 1; id <= 21; ++id) {
        const PuzzleDefinition* definition = getPuzzleDefinition(id);
        // Only level 2 definitions get entries. The keys of the maxima table then decide which ids
        // the setters below accept.
        if (definition && definition->level == 2) {
            higherResourceMaxima[id] = 0;
            higherResources[id] = 0;
        }
    }
}

// Ids without a maximum are ignored. An existing entry takes the quantity as given, while a
// missing one is created no higher than its maximum.
void PlayerProfile::setHigherResource(int id, int quantity)
{
    auto max = higherResourceMaxima.find(id);
    if (max == higherResourceMaxima.end())
        return;
    auto current = higherResources.find(id);
    if (current != higherResources.end())
        current->second = quantity;
    else
        higherResources[id] = std::min(quantity, max->second);
}

// -1 means there is no entry for the id, which differs from an entry holding 0.
int PlayerProfile::getHigherResource(int id) const
{
    auto it = higherResources.find(id);
    return it == higherResources.end() ? -1 : it->second;
}

int PlayerProfile::getHigherResourceMax(int id) const
{
    auto it = higherResourceMaxima.find(id);
    return it == higherResourceMaxima.end() ? -1 : it->second;
}

void PlayerProfile::addHigherResourceMax(int id, int amount)
{
    auto it = higherResourceMaxima.find(id);
    if (it != higherResourceMaxima.end())
        it->second += amount;
}

void PlayerProfile::copyHigherResourcesFromCase(Case* source)
{
    // Clearing first makes setHigherResource create each entry anew and so apply the limit: with a
    // maximum of 3, a case holding 5 yields 3. A null case leaves the table empty, and reads then
    // return -1.
    higherResources.clear();
    if (!source)
        return;
    for (int id = 1; id <= 21; ++id)
        setHigherResource(id, source->getResource(id));
}

void PlayerProfile::clearHigherResources()
{
    // Refills the table with zeros for the accepted ids, so reads give 0 and not -1, as long as
    // the maxima are not negative.
    higherResources.clear();
    for (int id = 1; id <= 21; ++id)
        setHigherResource(id, 0);
}

// ---- slot machine ----

void PlayerProfile::addModifiedSlotsReward(SlotsRewardDefinition* reward)
{
    if (reward && !contains(modifiedSlotsRewards, reward))
        modifiedSlotsRewards.push_back(reward);
}

// ---- effect lists ----

void PlayerProfile::addActionList(ActionList* list)
{
    if (!list)
        return;
    // Lists are kept by pointer and duplicates are accepted, so a list added twice is also started
    // twice. Mode 1 starts at once without a case; mode 0 waits for startCaseActionLists.
    actionLists.push_back(list);
    if (list->startMode == 1)
        list->startAll(nullptr);
}

// Takes out one entry. Nothing here stops or undoes what the list has already started.
void PlayerProfile::removeActionList(ActionList* list)
{
    auto it = std::find(actionLists.begin(), actionLists.end(), list);
    if (it != actionLists.end())
        actionLists.erase(it);
}

void PlayerProfile::startCaseActionLists(bool atCaseStart)
{
    if (!currentCase || !atCaseStart)
        return;
    // Walks the live vector, so a list started here must not add or remove action lists.
    for (ActionList* list : actionLists)
        if (list->startMode == 0)
            list->startAll(currentCase);
}

// ---- thief and police contacts ----

void PlayerProfile::setThiefEnabled(bool on)
{
    thiefEnabled = on;
    // Switching off freezes the cases solved so far, and those keep the contact. If 4 and 9 are
    // solved now, both stay available, but 12 solved later does not. Switching on leaves the old
    // list in place, where the flag outweighs it.
    if (!on)
        thiefCases = solvedCaseIds();
}

void PlayerProfile::setPoliceEnabled(bool on)
{
    policeEnabled = on;
    if (!on)
        policeCases = solvedCaseIds();
}

bool PlayerProfile::isThiefAvailableForCase(int caseId) const
{
    // This case is refused before the flag and the list are looked at, so even an enabled contact
    // is absent from it. The police check below does the same for case 218.
    if (caseId == 219)
        return false;
    return thiefEnabled || contains(thiefCases, caseId);
}

bool PlayerProfile::isPoliceAvailableForCase(int caseId) const
{
    if (caseId == 218)
        return false;
    return policeEnabled || contains(policeCases, caseId);
}

// ---- shop lists ----

std::vector<Ability*> PlayerProfile::listVisibleTools() const
{
    std::vector<Ability*> tools;
    for (const auto& entry : Ability::getRegistry())
        if (entry.second->getKind() == 3 && entry.second->isVisible())
            tools.push_back(entry.second);
    return tools;
}

std::vector<InAppPurchaseObject*> PlayerProfile::listInAppOffers() const
{
    std::vector<InAppPurchaseObject*> offers;
    for (int id : offerIds) {
        // Id 9 is left out even if it has a product; ids without a product are dropped silently.
        if (id == 9)
            continue;
        if (InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(id))
            offers.push_back(offer);
    }
    return offers;
}

// ---- calendar, prompts, adverts ----

namespace {
// Uses local time. tm_yday counts from 0, so 1 January is 0 and 31 December is 364, or 365 in a
// leap year; tm_year counts from 1900, so 124 becomes 2024.
void localDayAndYear(int64_t now, int& day, int& year)
{
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    day = local.tm_yday;
    year = local.tm_year + 1900;
}
} // namespace

// Moves the streak of play days and returns true when the date differs from the stored one. Until
// case six is solved it returns false and stores nothing.
bool PlayerProfile::updatePlayDay()
{
    if (!isCaseSixSolved())
        return false;
    int day = 0;
    int year = 0;
    localDayAndYear(profileNow(), day, year);
    // 64-bit differences: the stored day and year come from the save file.
    const long long yearDifference = static_cast<long long>(year) - currentYear;
    const long long dayDifference = static_cast<long long>(day) - currentDay;
    // Cycles 1, 2, 3, 4, 5 and back to 1. A stored value above 5 is brought back to 5.
    auto advance = [this] {
        if (playDay == 5)
            playDay = 1;
        else if (playDay >= 4)
            playDay = 5;
        else
            ++playDay;
    };
    bool result = true;
    // The next day index continues the streak only within the same year; with another year it
    // starts again at 1.
    if (dayDifference == 1) {
        if (yearDifference == 0)
            advance();
        else
            playDay = 1;
    } else if (day == 0 && (currentDay == 364 || currentDay == 365)) {
        // At New Year the index falls from 364 or 365 to 0, so the difference is not 1. A year
        // difference of 1 still counts as the following day.
        if (yearDifference == 1)
            advance();
    } else if (day != currentDay || yearDifference != 0) {
        // A gap of several days, or a clock set back, restarts the streak.
        playDay = 1;
    } else {
        result = false;
    }
    // Stored only after the comparisons above, which need the previous date.
    currentDay = day;
    currentYear = year;
    return result;
}

void PlayerProfile::resetPlayDay()
{
    // Marks today as seen without touching playDay, so updatePlayDay returns false for the rest of
    // the day.
    localDayAndYear(profileNow(), currentDay, currentYear);
}

void PlayerProfile::postponeRatePrompt()
{
    if (rateDone)
        return;
    // Successive calls wait 1, 3 and then 5 days, and stay at 5. Starting from -1 at second
    // 1000000 the next check falls on 1086400.
    if (nextRateDayIn == 1)
        nextRateDayIn = 3;
    else if (nextRateDayIn == -1)
        nextRateDayIn = 1;
    else
        nextRateDayIn = 5;
    checkTime = profileNow() + static_cast<int64_t>(nextRateDayIn) * kSecondsPerDay;
}

// True means do not ask now: rating is done, case 10 is unsolved, or the waiting time is still
// running. If case 10 does not exist, or nothing was postponed yet, the prompt may appear.
bool PlayerProfile::isRatePromptPostponed() const
{
    if (rateDone)
        return true;
    Case* gate = Case::getCase(10);
    if (!gate)
        return false;
    if (!gate->solved)
        return true;
    if (nextRateDayIn == -1)
        return false;
    return profileNow() < checkTime;
}

void PlayerProfile::countWatchedAd()
{
    ++watchedAdsToday;
    // Whole days since the epoch, so the number changes at midnight UTC, unlike the local calendar
    // used for play days: 1700000000 / 86400 gives 19675.
    adDay = static_cast<int>(profileNow() / kSecondsPerDay);
}
