/*
 * Holds the state and rules of a case: its steps, resource counters, prices, room rewards,
 * unlocking and its element in the save. Cases live in a registry and find each other there by id.
 * Two resets divide the state: resetRunState clears what belongs to one playthrough, resetProgress
 * what belongs to the player's saved progress, with some fields in both. linkDefinitions gives the
 * case its own copies of the puzzle definitions, which the cash-in sums depend on. Saving is
 * driven by an event that the constructor subscribes to.
 */
#include "game/foundation/Case.h"

#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/CaseTexts.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/SkillTree.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/rules/Ability.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <tinyxml2.h>

namespace {

// Step type reported when the current step lies outside the sequence or its entry is -1.
constexpr int kNoMinigame = -333;
constexpr int kNoPreviousStep = -1337;
constexpr int kHighestPieceKind = 21;

PlayerProfile* currentProfile()
{
    return currentPlayerProfile();
}

int clampToInt(long long value)
{
    // The arithmetic is done in 64 bits and cut to the int range only here, so a huge amount
    // sticks at the limit instead of wrapping round.
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Money comes from decimal texts read into floats (0.3 is 0.30000001): a product that lies within a hair of
// a whole number is that number, so ceil() never adds a coin for the float's error.
double snapToWhole(double value)
{
    // The tolerance is 0.0001 for values up to 1 and grows in proportion above that. Ten pieces at
    // 0.3 come to about 3.0000001 and snap to 3, so ceil() gives 3 and not 4; 2.5 stays as it is.
    const double whole = std::round(value);
    return std::fabs(value - whole) <= 1e-4 * std::max(1.0, std::fabs(value)) ? whole : value;
}

std::string decimal(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string decimal(float value)
{
    char text[32];
    // %g keeps six significant digits, so 123.456789 is written as "123.457".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// Case 2 is the one that starts unlocked; resetProgress restores the same rule. The subscription
// made here is what gets the case into the save.
Case::Case(int id, const std::string& titleKey, int boardMoves, int puzzleSetId, const std::string& textFile)
    : id(id), boardMoves(boardMoves), puzzleSetId(puzzleSetId), textFile(textFile), titleKey(titleKey),
      unlocked(id == 2)
{
    registerEvents();
}

Case::~Case() = default;

// ---- registry and queries ----

Case* Case::getCase(int id)
{
    const auto& cases = getCaseRegistry();
    auto it = cases.find(id);
    return it == cases.end() ? nullptr : it->second.get();
}

CaseTypeDefinition Case::getCaseType() const
{
    CaseTypeDefinition type;
    type.id = caseTypeId;
    type.nameKey = caseTypeNameKey;
    type.listed = caseTypeListed;
    type.extraText = caseTypeExtraText;
    return type;
}

void Case::setCaseType(const CaseTypeDefinition& type)
{
    caseTypeId = type.id;
    caseTypeNameKey = type.nameKey;
    caseTypeListed = type.listed;
    caseTypeExtraText = type.extraText;
}

bool Case::isOrdinaryCase() const
{
    return id != 2 && !isSpecialCaseId(id);
}

// The number shown is the case's number shifted by an offset per type: number 5 is shown as 15 for
// type 4 and as 905 for type 1. A type without a branch gives -1.
int Case::getDisplayNumber() const
{
    switch (caseTypeId) {
    case 0: return 0;
    case 1: return number + 900;
    case 3: return number;
    case 4: return number + 10;
    case 5: return number + 30;
    case 6: return number + 50;
    case 7: return number + 70;
    default: return -1;
    }
}

const std::vector<SuspectRecord*>* Case::getLineup() const
{
    return getLineupSuspects(lineupId);
}

PuzzleDefinition* Case::findPuzzleDefinition(int kind) const
{
    auto it = puzzleDefinitions.find(kind);
    return it == puzzleDefinitions.end() ? nullptr : it->second.get();
}

PuzzleDefinition* Case::getPuzzleDefinitionAt(int n) const
{
    // n is a position counted from 1 in ascending order of kind, not a kind: with kinds 1, 2 and 4
    // defined, n = 3 returns kind 4.
    if (n < 1 || n > static_cast<int>(puzzleDefinitions.size()))
        return nullptr;
    auto it = puzzleDefinitions.begin();
    std::advance(it, n - 1);
    return it->second.get();
}

// The map is the caller's, but the pointers still belong to the case and dangle once
// linkDefinitions runs again or the case is destroyed.
std::map<int, PuzzleDefinition*> Case::copyPuzzleDefinitions() const
{
    std::map<int, PuzzleDefinition*> copy;
    for (const auto& entry : puzzleDefinitions)
        copy[entry.first] = entry.second.get();
    return copy;
}

// ---- steps ----

int Case::getCurrentMinigameType() const
{
    // The step may run past the end of the sequence, so both bounds are checked before indexing.
    if (currentStep < 0 || currentStep >= static_cast<int>(minigameSequence.size()))
        return kNoMinigame;
    const int type = minigameSequence[static_cast<size_t>(currentStep)];
    return type == -1 ? kNoMinigame : type;
}

int Case::getCurrentStepParam() const
{
    if (currentStep < 0 || currentStep >= static_cast<int>(stepParams.size()))
        return -1;
    return stepParams[static_cast<size_t>(currentStep)];
}

int Case::getPreviousStepParam() const
{
    // Steps 0 and 1 report no previous step; the first one that does is step 2, which reads entry
    // 1.
    if (currentStep < 2)
        return kNoPreviousStep;
    const int previous = currentStep - 1;
    if (previous >= static_cast<int>(stepParams.size()))
        return -1;
    return stepParams[static_cast<size_t>(previous)];
}

std::string Case::getIntroDialogName() const
{
    switch (getCurrentMinigameType()) {
    case MinigameTypeCity: return "CityIntro";
    case MinigameTypeSuspects: return "SuspectsIntro";
    case MinigameTypeRoom: return "SearchIntro";
    default: return "PuzzleIntro";
    }
}

int Case::countStoryMinigames() const
{
    // Entries 0 and -1 are not counted: a sequence of 0, 1, 3, -1 gives 2.
    return static_cast<int>(std::count_if(minigameSequence.begin(), minigameSequence.end(),
                                          [](int type) { return type != 0 && type != -1; }));
}

bool Case::isMinigameCompleted(int stepId) const
{
    // A step that was never recorded counts as not completed.
    auto it = completedSteps.find(stepId);
    return it != completedSteps.end() && it->second;
}

// ---- counters ----

void Case::postResourceChanged(int counterId) const
{
    MinigameEventBus::post(new MinigameEventResourceChanged(new EventData<int>(counterId)));
}

void Case::addResource(int counterId, int amount)
{
    // A counter not used before is created at 0 by the map, so adding 5 to it gives 5. The change
    // is posted after the new value is stored, so listeners read the updated count.
    counters[counterId] += amount;
    postResourceChanged(counterId);
}

void Case::subtractResource(int counterId, int amount)
{
    counters[counterId] -= amount;
    // The top part is refreshed directly when a scene with a tab bar is showing; without one, the
    // event below is the only notice.
    if (MinigameScene* scene = MinigameScene::current()) {
        TabbedGUI* tabBar = scene->getTabBar();
        if (tabBar && tabBar->getTopPart())
            tabBar->getTopPart()->refreshResource(counterId);
    }
    postResourceChanged(counterId);
}

void Case::setResource(int counterId, int value)
{
    counters[counterId] = value;
    postResourceChanged(counterId);
}

int Case::getResource(int counterId)
{
    // Not const, because asking for an unknown counter inserts it with 0.
    return counters[counterId];
}

void Case::applyNewsStartResources()
{
    // Copy first: a listener of the change event may touch the case.
    const std::map<int, int> amounts = newsStartResources;
    for (const auto& entry : amounts)
        if (entry.second > 0)
            addResource(entry.first, entry.second);
}

void Case::addStoredHigherResources()
{
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    for (int kind = 1; kind <= kHighestPieceKind; ++kind) {
        const int stored = profile->getHigherResource(kind);
        // Stored pieces are queued for spawning, not added to the counters. Each call adds the
        // stored amounts again, and resetRunState empties the queue, so this belongs after that
        // reset.
        if (stored > 0)
            toBeSpawned[kind] += stored;
    }
}

// ---- money and prices ----

int Case::getRewardMoney() const
{
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return baseReward;
    // Whole percentages in integers: 100 with a 7% bonus is 107 (32-bit floats gave 108).
    const long long scaled = static_cast<long long>(baseReward) *
                             (100LL + profile->getBonusCaseReward() + static_cast<long long>(bonusPercent));
    // Rounds up in whole numbers: 101 with a 7% bonus scales to 10807, and (10807 + 99) / 100 is
    // 109. For a negative value plain division already cuts towards zero, which is upwards too.
    const long long reward = scaled >= 0 ? (scaled + 99) / 100 : -((-scaled) / 100);
    return clampToInt(reward);
}

// Pays for the pieces of one level. The factor stays 1 unless the boost is on; then it is the
// tunable value plus one per star, so 2 with 3 stars gives 5. Cases of type 2 get no star bonus.
unsigned Case::computeCashIn(int group)
{
    PlayerProfile* profile = currentProfile();
    if (!profile || !profile->isCashInEnabled())
        return 0;
    double factor = 1.0;
    if (cashInBoost) {
        factor = TunableValues::cashInFactor();
        if (caseTypeId != 2)
            factor += starCount;
    }
    return cashInFor({group}, factor);
}

unsigned Case::cashInFor(const std::vector<int>& levels, double factor, bool* capped) const
{
    double sum = 0.0;
    for (int kind = 1; kind <= kHighestPieceKind; ++kind) {
        const PuzzleDefinition* definition = getPuzzleDefinition(kind);
        if (!definition || std::find(levels.begin(), levels.end(), definition->level) == levels.end())
            continue;   // a kind missing from "puzzle_def" pays nothing
        auto counter = counters.find(kind);
        if (counter == counters.end() || counter->second <= 0)
            continue;
        // Each kind is rounded up on its own before the sum: 5 pieces at 0.3 make 1.5 and pay 2,
        // so two such kinds pay 4 and not 3.
        sum += std::ceil(snapToWhole(counter->second * static_cast<double>(definition->cashInRate)));
    }
    // The whole number is what is shown and paid; only a whole number above the cap is cut.
    double money = std::floor(snapToWhole(sum * factor));
    // A cap of -1 means no cap, and reaching the cap exactly does not count as cut. The flag is
    // stored before the early returns below, so a caller that passes a pointer gets an answer even
    // when nothing is paid.
    const bool cut = cashInCap != -1 && money > cashInCap;
    if (capped)
        *capped = cut;
    if (cut)
        money = cashInCap;
    // Written as a negated comparison so that a value that is not a number also pays 0.
    if (!(money > 0.0))
        return 0;
    // Converting a double beyond the unsigned range is undefined in C++, so the limit is returned
    // without the cast.
    if (money >= static_cast<double>(UINT_MAX))
        return UINT_MAX;
    return static_cast<unsigned>(money);
}

int Case::getBuybackPrice(int kind) const
{
    int base = 0;
    if (kind == 0)
        base = policeBuybackPrice;
    else if (kind == 1)
        base = thiefBuybackPrice;
    // Discounts are fractions and add up: the kind's own entry plus entry 2, which applies to
    // police and thief alike. A base of 50 with 0.2 and 0.1 costs 35.
    double discount = 0.0;
    auto own = buybackDiscounts.find(kind);
    if (own != buybackDiscounts.end())
        discount += own->second;
    auto both = buybackDiscounts.find(2);
    if (both != buybackDiscounts.end())
        discount += both->second;
    const double price = std::ceil(snapToWhole(base - base * discount));
    // Discounts above 100% make the buyback free, never a payment to the player.
    if (price <= 0.0)
        return 0;
    return clampToInt(static_cast<long long>(price));
}

float Case::getSpawnBonus(int kind) const
{
    auto it = spawnBonus.find(kind);
    return it == spawnBonus.end() ? 0.0f : it->second;
}

// ---- room rewards ----

RoomRewardEntry* Case::findRoomReward(int roomID, int furnitureID, int itemID)
{
    // The three ids together are the key, and recordRoomReward keeps one entry per key. The
    // pointer leads into the vector, so adding an entry can invalidate it.
    for (RoomRewardEntry& entry : roomRewards)
        if (entry.roomID == roomID && entry.furnitureID == furnitureID && entry.itemID == itemID)
            return &entry;
    return nullptr;
}

const RoomRewardEntry* Case::findRoomReward(int roomID, int furnitureID, int itemID) const
{
    // Casting const away is harmless here because the other overload only searches and changes
    // nothing.
    return const_cast<Case*>(this)->findRoomReward(roomID, furnitureID, itemID);
}

int Case::getRoomRewardRemaining(int roomID, int furnitureID, int itemID) const
{
    const RoomRewardEntry* entry = findRoomReward(roomID, furnitureID, itemID);
    return entry ? entry->remaining : 0;
}

void Case::recordRoomReward(int roomID, int furnitureID, int itemID)
{
    if (caseTypeId == 2)
        return;
    if (RoomRewardEntry* entry = findRoomReward(roomID, furnitureID, itemID)) {
        // A repeated reward raises the amount but not what remains in this run. Recorded twice, a
        // new entry holds amount 2 and remaining 1, until resetRunState refills remaining to 2.
        // Cases of type 2 keep no such record.
        ++entry->amount;
        return;
    }
    RoomRewardEntry entry;
    entry.roomID = roomID;
    entry.furnitureID = furnitureID;
    entry.itemID = itemID;
    entry.amount = 1;
    entry.remaining = 1;
    roomRewards.push_back(entry);
}

void Case::consumeRoomReward(int roomID, int furnitureID, int itemID)
{
    if (caseTypeId == 2)
        return;
    RoomRewardEntry* entry = findRoomReward(roomID, furnitureID, itemID);
    // An unknown reward is ignored and the count stops at 0, so extra calls change nothing.
    if (entry && entry->remaining > 0)
        --entry->remaining;
}

// ---- texts ----

std::string Case::readCaseText(const char* entryKey) const
{
    PlayerProfile* profile = currentProfile();
    // The female text is requested only for the value 2; a missing profile or another value passes
    // false. An empty result is replaced by a fixed text, so the two callers never return an empty
    // string.
    const bool female = profile && profile->getInt(ProfileValueSexID) == 2;
    std::string text = readCaseFileText(textFile, entryKey, female);
    return text.empty() ? std::string("NO_CLIENT_NAME_DEFINED") : text;
}

std::string Case::getClientName() const
{
    return readCaseText("FileClientName");
}

std::string Case::getTeaserText() const
{
    return readCaseText("FileCaseTeaser");
}

// ---- other ----

void Case::recordAbilityUse(const Ability* ability)
{
    if (!ability)
        return;
    // The comma leads each entry: using ability 5 and then 12 leaves ",5,12".
    const std::string entry = "," + decimal(ability->getId());
    // Kind 3 goes into the tools history and kind 1 into the skills history; other kinds leave no
    // trace. The tool count rises only while a board minigame is the current scene.
    if (ability->getKind() == 3) {
        MinigameScene* scene = MinigameScene::current();
        if (scene && scene->getMinigameType() == MinigameTypeBoard)
            ++boardToolUses;
        toolsUseHistory += entry;
    } else if (ability->getKind() == 1) {
        skillsUseHistory += entry;
    }
}

// Prepares the case for another playthrough. Stars, solved and unlocked flags and attempts are
// kept. The counters are emptied, so start resources must be added afterwards or they are lost.
void Case::resetRunState()
{
    difficultyCompleted = false;
    hadBuyback = false;
    buybackDiscounts.clear();
    toBeSpawned.clear();
    spawnBonus.clear();
    counters.clear();
    completedSteps.clear();
    bonusPercent = 0;
    currentStep = 0;
    copBuybacks = 0;
    thiefBuybacks = 0;
    casinoTokens = 0;
    boardToolUses = 0;
    candiesSpentOnMoreMoves = 0;
    minigameTime = 0.0f;
    failed = false;
    lastGameBoughtBack = false;
    puzzlesEntered = false;
    started = false;
    addedOneTimeBonuses = false;
    cashInBoost = false;
    skillsUseHistory.clear();
    toolsUseHistory.clear();
    solvedThisRun = false;
    firstSolveThisRun = false;
    scoreImproved = false;
    runSolvedOverride = false;
    runStars = 0;
    bestImprovement = 0;
    // Whatever the last run used up becomes available again, up to the amount recorded so far.
    for (RoomRewardEntry& entry : roomRewards)
        entry.remaining = entry.amount;
}

// Puts the saved progress back to that of a new player. Counters, current step and completed steps
// are not touched; they belong to resetRunState. What the definitions supply, such as unlocks and
// unlockNeeds, stays as well.
void Case::resetProgress()
{
    unlocked = (id == 2);
    finished = false;
    solved = false;
    cashInBoost = false;
    hadCashIn = false;
    unlockProgress = 0;
    starCount = 0;
    copBuybacks = 0;
    thiefBuybacks = 0;
    lastGameBoughtBack = false;
    puzzlesEntered = false;
    // The entries themselves go, whereas resetRunState only refills them.
    roomRewards.clear();
    // The rest of what a save holds per case: a save that leaves an attribute out (Attempts is written
    // only when not 0) must not inherit the previous profile's value.
    attempts = 0;
    timesFailed = 0;
    failed = false;
    gotCandyOnSuspects = false;
    unlockedWithCandies = false;
    startCount = 0;
    addedOneTimeBonuses = false;
    skillsUseHistory.clear();
    toolsUseHistory.clear();
    candiesSpentOnMoreMoves = 0;
    minigameTime = 0.0f;
}

// ---- unlocking ----

void Case::propagateSolution()
{
    // Works on a copy so that the loop stays valid should the list change meanwhile. Earlier calls
    // are not remembered: calling this twice for one solution moves each target on by two steps.
    const std::vector<int> targets = unlocks;
    for (int targetId : targets)
        if (Case* target = getCase(targetId))
            target->countUnlockStep();
}

void Case::countUnlockStep()
{
    ++unlockProgress;
    // With unlockNeeds at 2, the first solved case leaves this one locked and the second opens it.
    // Once it is open, further steps are counted but the category is not reported again.
    if (unlockProgress < unlockNeeds || unlocked)
        return;
    PlayerProfile* profile = currentProfile();
    if (profile) {
        int state = 0;
        // Must be asked before the flag below is set, or this case could appear in the list itself
        // and its category would not be seen as newly opened.
        if (getUnlockedCasesOfType(caseTypeId, &state).empty())
            profile->addRecentlyUnlockedCaseCategory(caseTypeId);
    }
    unlocked = true;
}

// ---- events ----

void Case::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventRequestSave);
}

bool Case::handleEvent(MinigameEvent* event)
{
    // The answer is false whether or not an element was written. Cases that receive the same
    // request each add their own element to the one document.
    if (!event || event->getId() != kEventRequestSave)
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (data && data->getDocument() && data->getRoot())
        writeSaveElement(data->getDocument(), data->getRoot());
    return false;
}

void Case::writeSaveElement(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root) const
{
    if (!document || !root)
        return;
    // The first case to be saved creates the shared element and later ones find it.
    tinyxml2::XMLElement* cases = root->FirstChildElement("Cases");
    if (!cases) {
        cases = document->NewElement("Cases");
        root->InsertEndChild(cases);
    }
    // Elements are allocated by the document, which also frees them, so nothing is deleted here.
    tinyxml2::XMLElement* element = document->NewElement("Case");
    element->SetAttribute("ID", decimal(id).c_str());
    element->SetAttribute("Unlocked", decimal(unlocked ? 1 : 0).c_str());
    element->SetAttribute("Finished", decimal(finished ? 1 : 0).c_str());
    element->SetAttribute("StarCount", decimal(starCount).c_str());
    element->SetAttribute("Solved", decimal(solved ? 1 : 0).c_str());
    if (attempts != 0)
        element->SetAttribute("Attempts", decimal(attempts).c_str());
    element->SetAttribute("TimesFailed", decimal(timesFailed).c_str());
    element->SetAttribute("HadCashIn", decimal(hadCashIn ? 1 : 0).c_str());
    element->SetAttribute("GotCandyOnSuspects", decimal(gotCandyOnSuspects ? 1 : 0).c_str());
    PlayerProfile* profile = currentProfile();
    // The use histories, candies and time describe the run in progress, so they are written only
    // for the profile's current case.
    if (profile && profile->getCurrentCase() == this) {
        element->SetAttribute("PuzzlesEntered", decimal(puzzlesEntered ? 1 : 0).c_str());
        tinyxml2::XMLElement* flurry = document->NewElement("Flurry");
        flurry->SetAttribute("SkillsUseHistory", skillsUseHistory.c_str());
        flurry->SetAttribute("ToolsUseHistory", toolsUseHistory.c_str());
        flurry->SetAttribute("CandiesSpentOnMoreMoves", decimal(candiesSpentOnMoreMoves).c_str());
        flurry->SetAttribute("MinigameTime", decimal(minigameTime).c_str());
        element->InsertEndChild(flurry);
    }
    element->SetAttribute("UnlockedWithCandies", decimal(unlockedWithCandies ? 1 : 0).c_str());
    tinyxml2::XMLElement* rooms = document->NewElement("RoomSaveData");
    for (const RoomRewardEntry& reward : roomRewards) {
        tinyxml2::XMLElement* entry = document->NewElement("Entry");
        entry->SetAttribute("roomID", decimal(reward.roomID).c_str());
        entry->SetAttribute("furnitureID", decimal(reward.furnitureID).c_str());
        entry->SetAttribute("itemID", decimal(reward.itemID).c_str());
        // Only the total is saved; the remaining count belongs to the run and is left out.
        entry->SetAttribute("amount", decimal(reward.amount).c_str());
        rooms->InsertEndChild(entry);
    }
    element->InsertEndChild(rooms);
    cases->InsertEndChild(element);
}

// ---- linking ----

void Case::linkDefinitions()
{
    // Needs the city map, puzzle set and puzzle definitions to be loaded already. It can be run
    // again, as the results of an earlier call are replaced.
    cityMap = findCityMapDefinition(cityMapId);

    puzzleDefinitions.clear();
    // The chains hold plain pointers into the definitions just cleared, so both must be emptied
    // together.
    pieceChains.clear();
    const std::vector<PuzzleDefinition>* set = getPuzzleSet(puzzleSetId);
    // Kinds are meant to run 1..N without gaps; with a gap every defined kind is still copied.
    for (const auto& definition : getPuzzleDefinitions()) {
        const int kind = definition.first;
        const PuzzleDefinition* global = definition.second.get();
        if (kind < 1)
            continue;
        // A private copy lets the case use its own spawn weight without changing the global
        // definition or other cases. A kind missing from the set keeps the global weight.
        auto copy = std::make_unique<PuzzleDefinition>(*global);
        if (set) {
            auto entry = std::find_if(set->begin(), set->end(),
                                      [kind](const PuzzleDefinition& d) { return d.kind == kind; });
            if (entry != set->end())
                copy->spawnWeight = entry->spawnWeight;
        }
        puzzleDefinitions[kind] = std::move(copy);
    }

    // Each start is followed along rewardKind until -1. If 1 leads to 2 and 2 to 3, one chain 1,
    // 2, 3 is built and the starts 2 and 3 are then skipped. A kind not listed here gets into a
    // chain only by being another's reward.
    static const int kChainStarts[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 13, 14};
    std::set<int> placed;
    for (int start : kChainStarts) {
        if (placed.count(start))
            continue;
        PuzzleDefinition* first = findPuzzleDefinition(start);
        if (!first)
            continue;
        std::vector<PuzzleDefinition*> chain{first};
        std::set<int> inChain{start};
        placed.insert(start);
        // Only kinds already in this chain stop the walk. A kind placed by an earlier chain may
        // appear again, so two chains can share their last pieces.
        for (int next = first->rewardKind; next != -1;) {
            PuzzleDefinition* definition = findPuzzleDefinition(next);
            if (!definition || inChain.count(next))
                break;   // an unknown kind or a cycle ends the chain
            chain.push_back(definition);
            inChain.insert(next);
            placed.insert(next);
            next = definition->rewardKind;
        }
        pieceChains.push_back(std::move(chain));
    }
}

// ---- queries over the registry ----

std::vector<Case*> getCasesOfType(int typeId)
{
    std::vector<Case*> list;
    for (const auto& entry : getCaseRegistry()) {
        Case* c = entry.second.get();
        if (c->caseTypeId == typeId && isCaseAllowedForGender(c->id))
            list.push_back(c);
    }
    return list;
}

std::vector<Case*> getUnlockedCasesOfType(int typeId, int* state)
{
    std::vector<Case*> list;
    // Looks at locked cases too, so one locked and unsolved case is enough to prevent state 1.
    bool allSolved = true;
    for (Case* c : getCasesOfType(typeId)) {
        if (!c->solved)
            allSolved = false;
        if (c->unlocked)
            list.push_back(c);
    }
    // The state is -1 when none is unlocked, 1 when all cases of the type are solved and 0
    // otherwise. Callers that do not need it may pass null.
    if (state)
        *state = list.empty() ? -1 : (allSolved ? 1 : 0);
    return list;
}

bool isCaseAllowedForGender(int id)
{
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return true;
    // Case 218 is left out for the value 2 and case 219 for the value 1; with another value, or
    // without a profile, both are allowed.
    const int sex = profile->getInt(ProfileValueSexID);
    if (id == 218 && sex == 2)
        return false;
    if (id == 219 && sex == 1)
        return false;
    return true;
}

std::vector<const CaseTypeDefinition*> listCaseTypesWithCases()
{
    std::vector<const CaseTypeDefinition*> list;
    const std::vector<CaseTypeDefinition>& types = getCaseTypes();
    // Rows from 2 on come first and row 1 is added last, while row 0 is never listed. With four
    // rows the order is 2, 3, 1. A type is included only when listed and when it has a case the
    // player may see.
    for (size_t row = 2; row < types.size(); ++row) {
        const CaseTypeDefinition& type = types[row];
        if (type.id <= 7 && type.listed && !getCasesOfType(type.id).empty())
            list.push_back(&type);
    }
    if (types.size() > 1) {
        const CaseTypeDefinition& last = types[1];
        if (last.listed && last.id <= 8 && !getCasesOfType(last.id).empty())
            list.push_back(&last);
    }
    return list;
}

bool isCaseSixSolved()
{
    Case* six = Case::getCase(6);
    return six && six->solved;
}

bool isSpecialCaseId(int id)
{
    return id == 3 || id == 4 || id == 5 || id == 150;
}

namespace {

int bonusFollowUpId(int id)
{
    // Maps a case to its bonus case: 10 leads to 147. Entries can follow on from each other, as
    // 220 leads to 221 and 221 to 222.
    static const std::map<int, int> followUps = {
        {10, 147}, {11, 59}, {35, 149}, {40, 49}, {46, 50}, {71, 148}, {220, 221}, {221, 222}};
    auto it = followUps.find(id);
    return it == followUps.end() ? -1 : it->second;
}

int& storedTotalStars()
{
    static int total = 0;
    return total;
}

} // namespace

Case* getBonusFollowUpCase(const Case* c)
{
    if (!c)
        return nullptr;
    const int followUp = bonusFollowUpId(c->id);
    return followUp == -1 ? nullptr : Case::getCase(followUp);
}

int getBonusFollowUpState(int id)
{
    const int followUp = bonusFollowUpId(id);
    if (followUp == -1)
        return -1;
    Case* c = Case::getCase(followUp);
    // -1 means the case has no follow-up and 0 that it is still locked. An unlocked follow-up
    // gives 1, and so does one that is not in the registry.
    return (c && !c->unlocked) ? 0 : 1;
}

int getTotalStars()
{
    // Uses the sum stored by updateTotalStars, so that must run after star counts change. The
    // profile's extra stars are added on each call and never stored in the sum: 40 stored and 5
    // extra give 45.
    int total = storedTotalStars();
    if (PlayerProfile* profile = currentProfile())
        total += profile->getInt(ProfileValueCheatedStarsCount);
    return total;
}

void updateTotalStars()
{
    // Counts afresh from zero, so repeated calls do not add up.
    int total = 0;
    for (const auto& entry : getCaseRegistry())
        total += entry.second->starCount;
    storedTotalStars() = total;
}

void resetAllCaseProgress()
{
    for (const auto& entry : getCaseRegistry())
        entry.second->resetProgress();
    resetSkillTreeAvailability();
}
