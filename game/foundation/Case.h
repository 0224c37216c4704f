// One case of the game: its definition from the workbook, the player's progress in it and, while it is the
// current case, the state of the run. Cases live for the whole run in the case registry (CaseDefinitions.h),
// keyed by id; each writes its progress into the profile document on "Request Save". Main thread only.
#pragma once
#include "game/foundation/CaseTypeDefinition.h"
#include "game/foundation/MinigameEventListener.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Ability;
class CityMapDefinition;
class PuzzleDefinition;
struct SuspectRecord;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

// Loot found in one place of a room search in earlier plays of the case.
struct RoomRewardEntry {
    int roomID = 0;
    int furnitureID = 0;
    int itemID = 0;
    int amount = 0;      // rewards of that place found so far
    int remaining = 0;   // still to be skipped in this run; refilled from amount at case start, not saved
};

class Case : public MinigameEventListener {
public:
    Case(int id, const std::string& titleKey, int boardMoves, int puzzleSetId, const std::string& textFile);
    ~Case() override;

    // ---- registry and queries ----
    static Case* getCase(int id);
    CaseTypeDefinition getCaseType() const;
    bool isOrdinaryCase() const;
    int getDisplayNumber() const;
    bool isSolvedBelowMaxStars() const { return starCount == 1 || starCount == 2; }
    static int getMaxStars() { return 3; }
    CityMapDefinition* getCityMapDefinition() const { return cityMap; }
    // The suspects of the case's line-up, or null.
    const std::vector<SuspectRecord*>* getLineup() const;
    // The case's own definition of a piece kind, or null.
    PuzzleDefinition* findPuzzleDefinition(int kind) const;
    // The n-th own definition in kind order, n from 1; null past the end.
    PuzzleDefinition* getPuzzleDefinitionAt(int n) const;
    std::map<int, PuzzleDefinition*> copyPuzzleDefinitions() const;
    const std::deque<int>& getMinigameSequence() const { return minigameSequence; }
    const std::vector<std::vector<PuzzleDefinition*>>& getPieceChains() const { return pieceChains; }

    // ---- steps ----
    void setCurrentStep(int index) { currentStep = index; }
    int getCurrentStep() const { return currentStep; }
    // The minigame type of the current step; -333 when there is none (also for a -1 entry).
    int getCurrentMinigameType() const;
    int getCurrentStepParam() const;
    int getPreviousStepParam() const;
    std::string getIntroDialogName() const;
    int countStoryMinigames() const;
    void setMinigameCompleted(int stepId, bool completed) { completedSteps[stepId] = completed; }
    bool isMinigameCompleted(int stepId) const;
    std::map<int, bool> getCompletedSteps() const { return completedSteps; }

    // ---- counters (every change posts "Resource Changed" with the counter id) ----
    void addResource(int id, int amount);
    void subtractResource(int id, int amount);
    void setResource(int id, int value);
    // An absent counter is created with 0; reading posts nothing.
    int getResource(int id);
    void applyNewsStartResources();
    void addStoredHigherResources();

    // ---- money and prices ----
    int getRewardMoney() const;
    unsigned computeCashIn(int group);
    // The cash-in of the collected evidence of the levels: each kind's count times its rate, rounded up, summed,
    // times the factor, cut to a whole number and to the case's cap (`capped`: the cap cut it). The office pays
    // it and the summary shows it.
    unsigned cashInFor(const std::vector<int>& levels, double factor, bool* capped = nullptr) const;
    void addBuybackDiscount(int kind, float fraction) { buybackDiscounts[kind] += fraction; }
    int getBuybackPrice(int kind) const;
    int getPoliceBuybackPrice() const { return getBuybackPrice(0); }
    int getThiefBuybackPrice() const { return getBuybackPrice(1); }
    void addSpawnBonus(int kind, float value) { spawnBonus[kind] += value; }
    float getSpawnBonus(int kind) const;

    // ---- room rewards ----
    int getRoomRewardRemaining(int roomID, int furnitureID, int itemID) const;
    void recordRoomReward(int roomID, int furnitureID, int itemID);
    void consumeRoomReward(int roomID, int furnitureID, int itemID);

    // ---- texts of the case's dialogue file ----
    std::string getClientName() const;
    std::string getTeaserText() const;

    // ---- other ----
    void recordAbilityUse(const Ability* ability);
    void addMinigameTime(float seconds) { minigameTime += seconds; }
    void setFinished(bool flag) { finished = flag; }
    void setFailed(bool flag) { failed = flag; }
    void resetRunState();
    // Clears the player's progress (before another profile is read).
    void resetProgress();

    // ---- unlocking ----
    void propagateSolution();
    void countUnlockStep();

    // ---- events ----
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    // Appends the case's "Case" element to "Cases" under the root (creating "Cases" when absent).
    void writeSaveElement(tinyxml2::XMLDocument* document, tinyxml2::XMLElement* root) const;

    // ---- loading and linking (the case loaders) ----
    void setCaseType(const CaseTypeDefinition& type);
    // Gives the case its own copies of the piece definitions, its city map and its piece chains.
    void linkDefinitions();

    // Fields, in declaration order.
    bool difficultyCompleted = false;
    bool hadBuyback = false;
    int id;
    int baseReward = 0;
    int unlockNeeds = 0;
    int unlockProgress = 0;
    int starCount = 0;
    int cityMapId = -1;
    int boardMoves;
    int puzzleSetId;
    int replayPrice = 0;
    int newspaperPrice = 0;
    int number = 0;
    int casinoTokens = 0;
    bool failed = false;
    int copBuybacks = 0;
    int thiefBuybacks = 0;
    bool lastGameBoughtBack = false;
    bool puzzlesEntered = false;
    int bonusTargetA = 0;   // case counter 13 must reach it
    int bonusTargetB = 0;   // case counter 8
    int bonusTargetC = 0;   // case counter 7
    int timesFailed = 0;
    int startCount = 0;
    int value5 = -1;
    int cashInCap = -1;
    bool gotCandyOnSuspects = false;
    std::string skillsUseHistory;
    std::string toolsUseHistory;
    int candiesSpentOnMoreMoves = 0;
    float minigameTime = 0.0f;
    bool unlockedWithCandies = false;
    int caseTypeId = -1;
    std::string caseTypeNameKey;
    bool caseTypeListed = false;
    std::string caseTypeExtraText;
    std::vector<int> unlocks;
    std::vector<float> values16;
    std::string cityMapFile;
    std::string roomMapFile;
    std::string textFile;
    std::string titleKey;
    std::string text3;
    bool finished = false;
    bool unlocked;
    bool solved = false;
    bool started = false;
    bool addedOneTimeBonuses = false;
    std::map<int, std::unique_ptr<PuzzleDefinition>> puzzleDefinitions;
    CityMapDefinition* cityMap = nullptr;
    int lineupId = -1;
    int intuitionValue = 0;
    int roomSetId = -1;
    int value23 = 0;
    int thiefBuybackPrice = 0;
    int policeBuybackPrice = 0;
    int streetVehicleId = -1;
    std::deque<int> minigameSequence;
    std::vector<int> stepParams;
    int currentStep = 0;
    std::map<int, int> counters;
    std::map<int, int> newsStartResources;
    std::map<int, bool> completedSteps;
    std::vector<std::vector<PuzzleDefinition*>> pieceChains;
    std::vector<RoomRewardEntry> roomRewards;
    int bonusPercent = 0;
    int recommendationDropChance = 0;
    std::map<int, float> buybackDiscounts;
    std::map<int, int> toBeSpawned;
    std::map<int, float> spawnBonus;
    bool cashInBoost = false;
    bool secretCaseFoundThisPass = false;
    bool hadCashIn = false;
    int boardToolUses = 0;
    int attempts = 0;
    // The office's judgement of the last run (cleared with the run).
    bool solvedThisRun = false;
    bool firstSolveThisRun = false;
    bool scoreImproved = false;
    bool runSolvedOverride = false;
    int runStars = 0;
    int bestImprovement = 0;

private:
    RoomRewardEntry* findRoomReward(int roomID, int furnitureID, int itemID);
    const RoomRewardEntry* findRoomReward(int roomID, int furnitureID, int itemID) const;
    std::string readCaseText(const char* entryKey) const;
    void postResourceChanged(int counterId) const;
};

// ---- case queries over the registry ----
// Cases of a type (in id order) that the current detective's gender allows.
std::vector<Case*> getCasesOfType(int typeId);
// The unlocked ones; state 1 when every allowed case of the type is solved, 0 when one is not, -1 when none is unlocked.
std::vector<Case*> getUnlockedCasesOfType(int typeId, int* state);
bool isCaseAllowedForGender(int id);
// The case types the case selector lists (rows from index 2, then row 1).
std::vector<const CaseTypeDefinition*> listCaseTypesWithCases();
bool isCaseSixSolved();
bool isSpecialCaseId(int id);
Case* getBonusFollowUpCase(const Case* c);
int getBonusFollowUpState(int id);
int getTotalStars();
void updateTotalStars();
// Before a profile is read: every case's progress back to its start values, then the skill tree's flags.
void resetAllCaseProgress();
