// One analytics record: a name, a type code that decides which parameter keys are sent, and a typed payload.
// The caller allocates a record, lets one builder fill it and hands it to IOSWrapper::logAnalyticsEvent, which
// sends and deletes it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Payload base; the record deletes its payload through it.
class IFlurryEventData {
public:
    // Has to stay virtual: the record deletes payloads through this base, and without it the
    // strings in derived classes would not be released properly. It also makes the class
    // polymorphic, which the dynamic_cast in parameters() requires.
    virtual ~IFlurryEventData() = default;
};

// Payload for events with a single value. It does not say what the value means; the record's type
// code picks the key, so an int may be a user level in one event and candies received in another.
template <typename T>
class FlurryEventData : public IFlurryEventData {
public:
    // In the initialiser the inner value is the parameter, which hides the member, so a string
    // argument is moved into the member rather than copied a second time.
    explicit FlurryEventData(T value) : value(std::move(value)) {}
    T value;
};

class FlurryBuyExtraMovesPuzzlesData : public IFlurryEventData {
public:
    int userLevel = 0;
    int candiesSpent = 0;
    int caseId = 0;
};

class FlurryBuyExtraMovesRoomsData : public IFlurryEventData {
public:
    int userLevel = 0;
    int candiesSpent = 0;
    int caseNumber = 0;
};

// Shares its four member names with the cosmetic and furniture payloads. The purchase helpers are
// templates that use these names, so renaming one means renaming it in all three classes and in
// the helpers.
class FlurryBuyToolData : public IFlurryEventData {
public:
    std::string name;
    int cashSpent = 0;
    int candiesSpent = 0;
    int userLevel = 0;
};

class FlurrySetCosmeticData : public IFlurryEventData {
public:
    std::string name;
    int userLevel = 0;
};

class FlurryBonusCoinsData : public IFlurryEventData {
public:
    int caseId = 0;
    int moneyAmount = 0;
    int userLevel = 0;
};

class FlurryBonusCandyData : public IFlurryEventData {
public:
    std::string source;
    // Starts at -1 rather than 0, so an unset case would be sent as "-1". makeBonusCandy
    // overwrites it with whatever the caller passes.
    int caseId = -1;
    int userLevel = 0;
};

// Filled by the caller, field by field, before it is handed to makeMajorCaseCompleted. A field
// left alone is sent with the default given here, so each one needs a sensible initial value.
class FlurryMajorCaseCompletedData : public IFlurryEventData {
public:
    int attempts = 0;
    bool unlockedWithCandies = false;
    int starsEarned = 0;
    std::string toolsUsed;
    std::string skillsUsed;
    int totalCashEarned = 0;
    int candiesSpentOnMoves = 0;
    int gameplayTime = 0;
    // Goes into the event name only; parameters() does not send it.
    int majorCaseNumber = 0;
    int userLevel = 0;
    int toolsUsedDuringPuzzles = 0;
};

class FlurryMinorCaseCompletedData : public IFlurryEventData {
public:
    int caseId = 0;
    bool completed = false;
    std::string toolsUsed;
    std::string skillsUsed;
    int totalCashEarned = 0;
    int candiesSpentOnMoves = 0;
    // Holds whole units: the builder receives a float and drops its fraction.
    int gameplayTime = 0;
    int toolsUsedDuringPuzzles = 0;
};

// Does not hold the level reached, which makeReachUserLevel puts into the event name.
class FlurryReachUserLevelData : public IFlurryEventData {
public:
    int cashBalance = 0;
    int candyBalance = 0;
    // Kept as a float and sent with six decimals, unlike the int times of the case events.
    float gameplayTime = 0.0f;
};

class FlurryFreeCandiesData : public IFlurryEventData {
public:
    int userLevel = 0;
    int candiesCollected = 0;
};

// Payload of the event for unlocking a major case with candies, despite its name.
class FlurryMinorCaseBoughtData : public IFlurryEventData {
public:
    int userLevel = 0;
    int candiesSpent = 0;
    int majorCaseNumber = 0;
};

class FlurryDeliverNowData : public IFlurryEventData {
public:
    std::string itemName;
    bool massDelivery = false;
    int candiesSpent = 0;
    int userLevel = 0;
};

class FlurryUnlockSkillData : public IFlurryEventData {
public:
    std::string skillId;
    int candiesSpent = 0;
    int userLevel = 0;
};

// Has the same fields as the tool payload but is a separate class, so a cast to the wrong purchase
// type fails instead of mixing the events up.
class FlurryBuyCosmeticData : public IFlurryEventData {
public:
    std::string name;
    int cashSpent = 0;
    int candiesSpent = 0;
    int userLevel = 0;
};

class FlurryBuyFurnitureData : public IFlurryEventData {
public:
    std::string name;
    int cashSpent = 0;
    int candiesSpent = 0;
    int userLevel = 0;
};

class FlurryBuyPaintData : public IFlurryEventData {
public:
    std::string colour;
    int cashSpent = 0;
    int userLevel = 0;
};

class FlurrySetPaintData : public IFlurryEventData {
public:
    std::string colour;
    int userLevel = 0;
};

class FlurrySetDecorationData : public IFlurryEventData {
public:
    std::string name;
    int userLevel = 0;
};

// Serves several type codes, for coin packs as well as other offers; the record's type and name
// tell them apart, not this class.
class FlurryIAPData : public IFlurryEventData {
public:
    std::string offerName;
    int userLevel = 0;
};

class FlurryAchievementGainedData : public IFlurryEventData {
public:
    std::string achievementId;
    int userLevel = 0;
    int candiesEarned = 0;
};

class FlurryPromoInappData : public IFlurryEventData {
public:
    int promoOfferId = 0;
    int caseId = 0;
    int userLevel = 0;
};

class FlurrySkillsResetData : public IFlurryEventData {
public:
    int userLevel = 0;
    int starsRestored = 0;
    int candiesRestored = 0;
};

// Lacks the case number, which is found only in the name of the event.
class FlurrySecretCaseUnlockedData : public IFlurryEventData {
public:
    int userLevel = 0;
    int attempts = 0;
};

// The numbers select the branch in parameters(), so each must stay paired with the payload class
// its builder allocates. They are not listed in ascending order, and 17 to 21 and 27 have no name
// here although parameters() handles them as bare numbers; a new type should not take one of those
// by accident.
enum AnalyticsEventType {
    kAnalyticsBuyExtraMovesPuzzles = 6,
    kAnalyticsBuyExtraMovesRooms = 9,
    kAnalyticsBuyTool = 12,
    kAnalyticsSetCosmetic = 16,
    kAnalyticsDistanceTraced = 22,
    kAnalyticsBonusCoins = 23,
    kAnalyticsBonusCandy = 24,
    kAnalyticsBonusCluesFix = 40,
    // Equals the highest code in use, 40, which is also the clues fix event. Since both names
    // share a value, a switch cannot have a case label for each.
    kAnalyticsLastType = 40,
    // Zero is also the default type of a new record, so one that no builder has filled counts as
    // this type; with its null payload it still gives no parameters.
    kAnalyticsMajorCaseCompleted = 0,
    kAnalyticsMinorCaseCompleted = 1,
    kAnalyticsReachNewLevelAny = 2,
    kAnalyticsReachUserLevel = 3,
    kAnalyticsFreeCandies = 4,
    kAnalyticsUnlockMajorCaseWithCandies = 5,
    kAnalyticsDeliverNow = 7,
    kAnalyticsUnlockSkill = 8,
    kAnalyticsBuyCosmetic = 10,
    kAnalyticsBuyFurniture = 11,
    kAnalyticsBuyPaint = 13,
    kAnalyticsSetPaint = 14,
    kAnalyticsSetDecoration = 15,
    kAnalyticsChooseGender = 25,
    // Used by two builders, so the type code alone does not show whether a coin purchase was the
    // first; the event name does.
    kAnalyticsBuyCoinsAny = 26,
    kAnalyticsBuyCoins = 28,
    kAnalyticsBuyIapAny = 29,
    kAnalyticsBuyIapFirstTime = 30,
    kAnalyticsBuyIapCandies = 31,
    kAnalyticsBuyIapTruck = 32,
    kAnalyticsBuyIapSubscription = 33,
    kAnalyticsBuyIapLike = 34,
    kAnalyticsAchievementGained = 35,
    kAnalyticsCrossPromo = 36,
    kAnalyticsPromoInappBought = 37,
    kAnalyticsSkillsReset = 38,
    kAnalyticsSecretCaseUnlocked = 39,
};

// Owns one payload and keeps it matched to the type code. Calling a second builder on the same
// record is allowed: it replaces type, name and payload, and frees the earlier payload.
class AnalyticsEvent {
public:
    // Takes ownership of data, which must come from new or be null, and leaves the name empty. It
    // does not check that the payload class suits the type; a wrong pair shows up only as an empty
    // parameter list.
    explicit AnalyticsEvent(int type = 0, IFlurryEventData* data = nullptr) : type(type), data(data) {}
    ~AnalyticsEvent() { delete data; }
    // Copying is ruled out because two records holding the same payload pointer would both delete
    // it.
    AnalyticsEvent(const AnalyticsEvent&) = delete;
    AnalyticsEvent& operator=(const AnalyticsEvent&) = delete;

    int getType() const { return type; }
    const std::string& getName() const { return name; }
    // The pointer still belongs to the record. It becomes invalid when a builder fills the record
    // again or the record is deleted, and it is null for events without a payload.
    const IFlurryEventData* getData() const { return data; }

    // Builders: each fills the record with its type, a new payload and its name, and returns it.
    static AnalyticsEvent* makeBuyExtraMovesPuzzles(AnalyticsEvent* record, int candiesSpent, int caseId,
                                                    int userLevel);
    static AnalyticsEvent* makeBuyExtraMovesRooms(AnalyticsEvent* record, int candiesSpent, int caseNumber,
                                                  int userLevel);
    static AnalyticsEvent* makeBuyTool(AnalyticsEvent* record, const std::string& toolName, int cashSpent,
                                       int candiesSpent, int userLevel);
    static AnalyticsEvent* makeSetCosmetic(AnalyticsEvent* record, const std::string& itemName, int userLevel);
    static AnalyticsEvent* makeDistanceTraced(AnalyticsEvent* record, uint64_t distance);
    static AnalyticsEvent* makeBonusCoins(AnalyticsEvent* record, int caseId, int moneyAmount, int userLevel);
    static AnalyticsEvent* makeBonusCandy(AnalyticsEvent* record, int caseId, const std::string& source,
                                          int userLevel);
    static AnalyticsEvent* makeBonusCluesFix(AnalyticsEvent* record);

    // The one builder whose payload comes from outside; the record takes it over and null is
    // allowed.
    static AnalyticsEvent* makeMajorCaseCompleted(AnalyticsEvent* record, FlurryMajorCaseCompletedData* payload);
    static AnalyticsEvent* makeMinorCaseCompleted(AnalyticsEvent* record, int caseId, bool completed,
                                                  const std::string& toolsUsed, const std::string& skillsUsed,
                                                  int totalCashEarned, int candiesSpentOnMoves,
                                                  int toolsUsedDuringPuzzles, float gameplayTime);
    static AnalyticsEvent* makeReachNewLevelAny(AnalyticsEvent* record, int candiesReceived);
    static AnalyticsEvent* makeReachUserLevel(AnalyticsEvent* record, int level, int cashBalance, int candyBalance,
                                              float gameplayTime);
    static AnalyticsEvent* makeFreeCandies(AnalyticsEvent* record, int userLevel, int candiesCollected);
    static AnalyticsEvent* makeUnlockMajorCaseWithCandies(AnalyticsEvent* record, int userLevel, int majorCaseNumber,
                                                          int candiesSpent);
    // massDelivery is an int used as a yes or no value, placed before candiesSpent, so swapping
    // the two compiles without an error.
    static AnalyticsEvent* makeDeliverNow(AnalyticsEvent* record, const std::string& itemName, int massDelivery,
                                          int candiesSpent, int userLevel);
    static AnalyticsEvent* makeUnlockSkill(AnalyticsEvent* record, const std::string& skillId, int candiesSpent,
                                           int userLevel);
    static AnalyticsEvent* makeBuyCosmetic(AnalyticsEvent* record, const std::string& itemName, int cashSpent,
                                           int candiesSpent, int userLevel);
    static AnalyticsEvent* makeBuyFurniture(AnalyticsEvent* record, const std::string& itemName, int cashSpent,
                                            int candiesSpent, int userLevel);
    static AnalyticsEvent* makeBuyPaint(AnalyticsEvent* record, const std::string& colour, int cashSpent,
                                        int userLevel);
    static AnalyticsEvent* makeSetPaint(AnalyticsEvent* record, const std::string& colour, int userLevel);
    static AnalyticsEvent* makeSetDecoration(AnalyticsEvent* record, const std::string& itemName, int userLevel);
    static AnalyticsEvent* makeChooseGender(AnalyticsEvent* record, const std::string& gender);
    static AnalyticsEvent* makeBuyCoinsFirstTime(AnalyticsEvent* record, const std::string& offerName, int userLevel);
    static AnalyticsEvent* makeBuyCoinsAny(AnalyticsEvent* record, const std::string& offerName, int userLevel);
    // packNumber ends up in the name and userLevel in the payload, so swapping them changes which
    // event is reported.
    static AnalyticsEvent* makeBuyCoins(AnalyticsEvent* record, int packNumber, int userLevel);
    static AnalyticsEvent* makeBuyIapAny(AnalyticsEvent* record, const std::string& offerName, int userLevel);
    static AnalyticsEvent* makeBuyIapFirstTime(AnalyticsEvent* record, const std::string& offerName, int userLevel);
    static AnalyticsEvent* makeBuyIapCandies(AnalyticsEvent* record, int packNumber, int userLevel);
    static AnalyticsEvent* makeBuyIapTruck(AnalyticsEvent* record, int userLevel);
    static AnalyticsEvent* makeBuyIapSubscription(AnalyticsEvent* record, int userLevel);
    static AnalyticsEvent* makeBuyIapLike(AnalyticsEvent* record, int userLevel);
    static AnalyticsEvent* makeAchievementGained(AnalyticsEvent* record, const std::string& achievementId,
                                                 int userLevel, int candiesEarned);
    static AnalyticsEvent* makeCrossPromo(AnalyticsEvent* record);
    static AnalyticsEvent* makePromoInappBought(AnalyticsEvent* record, int promoOfferId, int caseId, int userLevel);
    static AnalyticsEvent* makeSkillsReset(AnalyticsEvent* record, int userLevel, int starsRestored,
                                           int candiesRestored);
    static AnalyticsEvent* makeSecretCaseUnlocked(AnalyticsEvent* record, int caseNumber, int userLevel,
                                                  int attempts);

    // The keys and texts sent for the record's type, in order; empty for an unknown type or no payload.
    std::vector<std::pair<std::string, std::string>> parameters() const;

private:
    // The single place where a builder changes the record; going through it keeps the old payload
    // from leaking and the new type and payload together.
    void fill(int newType, IFlurryEventData* newData, std::string newName);

    std::string name;
    int type;
    // Owned, and may be null. Its real class is known only through type, which is why readers cast
    // it and test the result.
    IFlurryEventData* data;
};
