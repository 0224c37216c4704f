/*
 * Builds the name, type code and payload of analytics events, and turns a finished record into the
 * key and text pairs that go with it. A builder typically copies its arguments into a new payload
 * object and passes it to fill, which stores it in the record and frees the payload held before.
 * Later parameters() switches on the type code, casts the payload back to the class the matching
 * builder allocated and formats its fields. Type code and payload class thus form a pair that has
 * to be changed in both places: a mismatch gives an empty list, not an error.
 */
#include "platform/AnalyticsEvent.h"

#include <cstdio>

namespace {

// Takes an int, so a wider value such as the 64-bit traced distance goes to std::to_string
// directly instead of being narrowed here.
std::string text(int value)
{
    return std::to_string(value);
}

// Casting null gives null, and so does casting a payload of another class, so one test at the call
// site covers both a missing and a mismatched payload. The run-time cast depends on the base class
// having a virtual destructor. Template instances count as separate classes: a
// FlurryEventData<int> is not found when FlurryEventData<uint64_t> is asked for.
template <typename T>
const T* payloadAs(const IFlurryEventData* data)
{
    return dynamic_cast<const T*>(data);
}


// Booleans go out as the words "YES" and "NO", not as 1 and 0.
std::string flag(bool value)
{
    return value ? "YES" : "NO";
}

// The "%f" format writes six digits after the decimal separator, so 12.5 becomes "12.500000".
std::string decimals(float value)
{
    // The largest float has 39 digits before the separator; with a sign, the separator and six
    // decimals that makes 47 characters, so 64 bytes hold every float value.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

// The format must contain exactly one int conversion, because number is the only argument passed
// on. For example, "Buy coins %i" with 3 gives "Buy coins 3".
std::string numbered(const char* format, int number)
{
    char buffer[128];
    // The size limit makes snprintf cut a text longer than 127 characters and still end it with a
    // terminator, so the string built from the buffer is well formed.
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

// Item purchases of the shop and the customisation screen share their fields and keys.
template <typename T>
T* itemPurchase(const std::string& name, int cashSpent, int candiesSpent, int userLevel)
{
    // T has to offer the members name, cashSpent, candiesSpent and userLevel under exactly these
    // names. The caller receives the only pointer to the object and passes it on to fill, which
    // takes ownership.
    auto* payload = new T;
    payload->name = name;
    payload->cashSpent = cashSpent;
    payload->candiesSpent = candiesSpent;
    payload->userLevel = userLevel;
    return payload;
}

// The reading half of itemPurchase: T must be the class the builder allocated for the same type
// code. Only the key of the name varies, "Tool name" for tools and "Item Name" for cosmetics and
// furniture. Candies come before cash in the result, the reverse of the builders' argument order.
template <typename T>
std::vector<std::pair<std::string, std::string>> itemPurchaseParameters(const IFlurryEventData* data,
                                                                        const char* nameKey)
{
    if (const auto* p = payloadAs<T>(data))
        return {{nameKey, p->name}, {"User level", text(p->userLevel)}, {"Candies spent", text(p->candiesSpent)},
                {"Cash spent", text(p->cashSpent)}};
    return {};
}

// Shared by the coin and IAP builders that report an offer by its name. They differ only in the
// type code and event name they hand to fill together with this payload.
FlurryIAPData* iapPayload(const std::string& offerName, int userLevel)
{
    auto* payload = new FlurryIAPData;
    payload->offerName = offerName;
    payload->userLevel = userLevel;
    return payload;
}

} // namespace

// Replaces everything the record holds in one step, so type and payload stay matched. The record
// owns newData from here on and deletes it later, so it must come from new or be null. It must not
// be the payload the record already holds, because that one is freed first.
void AnalyticsEvent::fill(int newType, IFlurryEventData* newData, std::string newName)
{
    // Deleting null does nothing, so a fresh record needs no special case; a reused record gives
    // up its earlier payload here instead of leaking it.
    delete data;
    type = newType;
    data = newData;
    name = std::move(newName);
}

// The three counts are all ints, so the compiler cannot catch a swapped pair. Called with 5, 12
// and 3, it leads to Case ID "12", User level "3" and Candies spent "5".
AnalyticsEvent* AnalyticsEvent::makeBuyExtraMovesPuzzles(AnalyticsEvent* record, int candiesSpent, int caseId,
                                                         int userLevel)
{
    auto* payload = new FlurryBuyExtraMovesPuzzlesData;
    payload->userLevel = userLevel;
    payload->candiesSpent = candiesSpent;
    payload->caseId = caseId;
    record->fill(kAnalyticsBuyExtraMovesPuzzles, payload, "Buy extra moves puzzles");
    return record;
}

// Uses its own payload class although the fields look like those of the puzzle event: here the
// case is a major case number, sent under "Major Case number" instead of "Case ID".
AnalyticsEvent* AnalyticsEvent::makeBuyExtraMovesRooms(AnalyticsEvent* record, int candiesSpent, int caseNumber,
                                                       int userLevel)
{
    auto* payload = new FlurryBuyExtraMovesRoomsData;
    payload->userLevel = userLevel;
    payload->candiesSpent = candiesSpent;
    payload->caseNumber = caseNumber;
    record->fill(kAnalyticsBuyExtraMovesRooms, payload, "Buy extra moves rooms");
    return record;
}

// The purchase payload class is named explicitly because parameters() looks for FlurryBuyToolData
// under this type; another purchase class with the same fields would fail the cast and send
// nothing.
AnalyticsEvent* AnalyticsEvent::makeBuyTool(AnalyticsEvent* record, const std::string& toolName, int cashSpent,
                                            int candiesSpent, int userLevel)
{
    record->fill(kAnalyticsBuyTool, itemPurchase<FlurryBuyToolData>(toolName, cashSpent, candiesSpent, userLevel),
                 "Buy tool");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeSetCosmetic(AnalyticsEvent* record, const std::string& itemName, int userLevel)
{
    auto* payload = new FlurrySetCosmeticData;
    payload->name = itemName;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsSetCosmetic, payload, "Set cosmetic");
    return record;
}

// The distance stays 64 bits wide from argument to text. The template argument must remain
// uint64_t, as parameters() casts to exactly that instance.
AnalyticsEvent* AnalyticsEvent::makeDistanceTraced(AnalyticsEvent* record, uint64_t distance)
{
    record->fill(kAnalyticsDistanceTraced, new FlurryEventData<uint64_t>(distance), "Distance traced with finger");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBonusCoins(AnalyticsEvent* record, int caseId, int moneyAmount, int userLevel)
{
    auto* payload = new FlurryBonusCoinsData;
    payload->caseId = caseId;
    payload->moneyAmount = moneyAmount;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsBonusCoins, payload, "Money from bonus coins");
    return record;
}

// The source text is copied into the payload, so the caller's string need not outlive the call. It
// is sent unchanged under "Bonus source".
AnalyticsEvent* AnalyticsEvent::makeBonusCandy(AnalyticsEvent* record, int caseId, const std::string& source,
                                               int userLevel)
{
    auto* payload = new FlurryBonusCandyData;
    payload->source = source;
    payload->caseId = caseId;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsBonusCandy, payload, "Get bonus candy");
    return record;
}

// This event consists of its name alone. The null payload also clears whatever a reused record
// held, and parameters() has no branch for the type, so the list is empty.
AnalyticsEvent* AnalyticsEvent::makeBonusCluesFix(AnalyticsEvent* record)
{
    record->fill(kAnalyticsBonusCluesFix, nullptr, "Bonus Clues Fix");
    return record;
}

// Unlike the other builders it takes a payload the caller has already filled. Ownership passes to
// the record, so the object must be allocated with new and must not be deleted by the caller
// afterwards.
AnalyticsEvent* AnalyticsEvent::makeMajorCaseCompleted(AnalyticsEvent* record, FlurryMajorCaseCompletedData* payload)
{
    // A null payload is accepted: the name becomes "Major case completed 0" and no parameters are
    // sent. The case number appears only in the name, so payload 4 gives "Major case completed 4"
    // and no key repeats it.
    const int caseNumber = payload ? payload->majorCaseNumber : 0;
    record->fill(kAnalyticsMajorCaseCompleted, payload, numbered("Major case completed %i", caseNumber));
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeMinorCaseCompleted(AnalyticsEvent* record, int caseId, bool completed,
                                                       const std::string& toolsUsed, const std::string& skillsUsed,
                                                       int totalCashEarned, int candiesSpentOnMoves,
                                                       int toolsUsedDuringPuzzles, float gameplayTime)
{
    auto* payload = new FlurryMinorCaseCompletedData;
    payload->caseId = caseId;
    payload->completed = completed;
    payload->toolsUsed = toolsUsed;
    payload->skillsUsed = skillsUsed;
    payload->totalCashEarned = totalCashEarned;
    payload->candiesSpentOnMoves = candiesSpentOnMoves;
    // The cast drops the fraction, so 93.8 is stored and sent as "93". The value has to fit an
    // int, since converting a float outside that range is undefined.
    payload->gameplayTime = static_cast<int>(gameplayTime);
    payload->toolsUsedDuringPuzzles = toolsUsedDuringPuzzles;
    record->fill(kAnalyticsMinorCaseCompleted, payload, "Minor case completed");
    return record;
}

// The single int means candies received here, whereas other events use the same
// FlurryEventData<int> for the user level. Only the type code tells parameters() which key to use.
AnalyticsEvent* AnalyticsEvent::makeReachNewLevelAny(AnalyticsEvent* record, int candiesReceived)
{
    record->fill(kAnalyticsReachNewLevelAny, new FlurryEventData<int>(candiesReceived), "Reach new level any");
    return record;
}

// The level goes into the event name and is not stored in the payload. Level 7 gives "Reach user
// level 7", with only the two balances and the time as parameters.
AnalyticsEvent* AnalyticsEvent::makeReachUserLevel(AnalyticsEvent* record, int level, int cashBalance,
                                                   int candyBalance, float gameplayTime)
{
    auto* payload = new FlurryReachUserLevelData;
    payload->cashBalance = cashBalance;
    payload->candyBalance = candyBalance;
    // The time keeps its fraction here, unlike in the minor case event, and is later formatted by
    // decimals().
    payload->gameplayTime = gameplayTime;
    record->fill(kAnalyticsReachUserLevel, payload, numbered("Reach user level %i", level));
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeFreeCandies(AnalyticsEvent* record, int userLevel, int candiesCollected)
{
    auto* payload = new FlurryFreeCandiesData;
    payload->userLevel = userLevel;
    payload->candiesCollected = candiesCollected;
    record->fill(kAnalyticsFreeCandies, payload, "Free candies");
    return record;
}

// The payload class is FlurryMinorCaseBoughtData although the event concerns a major case.
// parameters() casts to the same class for this type, so replacing it needs a change in both
// places.
AnalyticsEvent* AnalyticsEvent::makeUnlockMajorCaseWithCandies(AnalyticsEvent* record, int userLevel,
                                                               int majorCaseNumber, int candiesSpent)
{
    auto* payload = new FlurryMinorCaseBoughtData;
    payload->userLevel = userLevel;
    payload->candiesSpent = candiesSpent;
    payload->majorCaseNumber = majorCaseNumber;
    record->fill(kAnalyticsUnlockMajorCaseWithCandies, payload, "Unlock Major Case with candies");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeDeliverNow(AnalyticsEvent* record, const std::string& itemName, int massDelivery,
                                               int candiesSpent, int userLevel)
{
    auto* payload = new FlurryDeliverNowData;
    payload->itemName = itemName;
    // Any non-zero value counts as a mass delivery, so 1, 2 and -1 all end up as "YES" and only 0
    // as "NO".
    payload->massDelivery = massDelivery != 0;
    payload->candiesSpent = candiesSpent;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsDeliverNow, payload, "Deliver now");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeUnlockSkill(AnalyticsEvent* record, const std::string& skillId, int candiesSpent,
                                                int userLevel)
{
    auto* payload = new FlurryUnlockSkillData;
    payload->skillId = skillId;
    payload->candiesSpent = candiesSpent;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsUnlockSkill, payload, "Unlock skill");
    return record;
}

// Cosmetics, furniture and tools pass through the same helper but keep separate payload classes,
// each tied to its own type code.
AnalyticsEvent* AnalyticsEvent::makeBuyCosmetic(AnalyticsEvent* record, const std::string& itemName, int cashSpent,
                                                int candiesSpent, int userLevel)
{
    record->fill(kAnalyticsBuyCosmetic,
                 itemPurchase<FlurryBuyCosmeticData>(itemName, cashSpent, candiesSpent, userLevel), "Buy cosmetic");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyFurniture(AnalyticsEvent* record, const std::string& itemName, int cashSpent,
                                                 int candiesSpent, int userLevel)
{
    record->fill(kAnalyticsBuyFurniture,
                 itemPurchase<FlurryBuyFurnitureData>(itemName, cashSpent, candiesSpent, userLevel), "Buy furniture");
    return record;
}

// Takes no candies amount, so the payload has no such field and the event sends only colour, level
// and cash. That is why it does not use the itemPurchase helper.
AnalyticsEvent* AnalyticsEvent::makeBuyPaint(AnalyticsEvent* record, const std::string& colour, int cashSpent,
                                             int userLevel)
{
    auto* payload = new FlurryBuyPaintData;
    payload->colour = colour;
    payload->cashSpent = cashSpent;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsBuyPaint, payload, "Buy paint");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeSetPaint(AnalyticsEvent* record, const std::string& colour, int userLevel)
{
    auto* payload = new FlurrySetPaintData;
    payload->colour = colour;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsSetPaint, payload, "Set paint");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeSetDecoration(AnalyticsEvent* record, const std::string& itemName, int userLevel)
{
    auto* payload = new FlurrySetDecorationData;
    payload->name = itemName;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsSetDecoration, payload, "Set decoration");
    return record;
}

// The text is sent exactly as passed in, with no check against a list of values.
AnalyticsEvent* AnalyticsEvent::makeChooseGender(AnalyticsEvent* record, const std::string& gender)
{
    record->fill(kAnalyticsChooseGender, new FlurryEventData<std::string>(gender), "Choose gender");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyCoinsFirstTime(AnalyticsEvent* record, const std::string& offerName,
                                                      int userLevel)
{
    // Sent under the type of "Buy coins any", as the service has always received it.
    record->fill(kAnalyticsBuyCoinsAny, iapPayload(offerName, userLevel), "Buy coins any first time");
    return record;
}

// Shares its type code and payload layout with makeBuyCoinsFirstTime, so both give the same keys
// and only the event name separates them.
AnalyticsEvent* AnalyticsEvent::makeBuyCoinsAny(AnalyticsEvent* record, const std::string& offerName, int userLevel)
{
    record->fill(kAnalyticsBuyCoinsAny, iapPayload(offerName, userLevel), "Buy coins any");
    return record;
}

// The two numbers take different routes: packNumber becomes part of the name and userLevel becomes
// the only parameter. Pack 3 at level 7 gives "Buy coins 3" with User level "7".
AnalyticsEvent* AnalyticsEvent::makeBuyCoins(AnalyticsEvent* record, int packNumber, int userLevel)
{
    record->fill(kAnalyticsBuyCoins, new FlurryEventData<int>(userLevel), numbered("Buy coins %i", packNumber));
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyIapAny(AnalyticsEvent* record, const std::string& offerName, int userLevel)
{
    record->fill(kAnalyticsBuyIapAny, iapPayload(offerName, userLevel), "Buy IAP any");
    return record;
}

// Has a type code of its own, unlike the first-time coin purchase, yet parameters() treats both
// IAP types in the same branch.
AnalyticsEvent* AnalyticsEvent::makeBuyIapFirstTime(AnalyticsEvent* record, const std::string& offerName,
                                                    int userLevel)
{
    record->fill(kAnalyticsBuyIapFirstTime, iapPayload(offerName, userLevel), "Buy IAP any first time");
    return record;
}

// Works like makeBuyCoins: each pack number yields a separate event name, and the payload holds
// only the level.
AnalyticsEvent* AnalyticsEvent::makeBuyIapCandies(AnalyticsEvent* record, int packNumber, int userLevel)
{
    record->fill(kAnalyticsBuyIapCandies, new FlurryEventData<int>(userLevel),
                 numbered("Buy IAP candies %i", packNumber));
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyIapTruck(AnalyticsEvent* record, int userLevel)
{
    record->fill(kAnalyticsBuyIapTruck, new FlurryEventData<int>(userLevel), "Buy IAP Truck");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyIapSubscription(AnalyticsEvent* record, int userLevel)
{
    record->fill(kAnalyticsBuyIapSubscription, new FlurryEventData<int>(userLevel), "Buy IAP Subscription");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makeBuyIapLike(AnalyticsEvent* record, int userLevel)
{
    record->fill(kAnalyticsBuyIapLike, new FlurryEventData<int>(userLevel), "Buy IAP Like on FB");
    return record;
}

// The payload is filled by field name, so its order does not matter; parameters() fixes the order
// sent, with candies ahead of the level.
AnalyticsEvent* AnalyticsEvent::makeAchievementGained(AnalyticsEvent* record, const std::string& achievementId,
                                                      int userLevel, int candiesEarned)
{
    auto* payload = new FlurryAchievementGainedData;
    payload->achievementId = achievementId;
    payload->userLevel = userLevel;
    payload->candiesEarned = candiesEarned;
    record->fill(kAnalyticsAchievementGained, payload, "Achievement gained");
    return record;
}

// Carries no payload; its type falls to the default branch of parameters(), which gives an empty
// list.
AnalyticsEvent* AnalyticsEvent::makeCrossPromo(AnalyticsEvent* record)
{
    record->fill(kAnalyticsCrossPromo, nullptr, "Tinkerloom promo");
    return record;
}

AnalyticsEvent* AnalyticsEvent::makePromoInappBought(AnalyticsEvent* record, int promoOfferId, int caseId,
                                                     int userLevel)
{
    auto* payload = new FlurryPromoInappData;
    payload->promoOfferId = promoOfferId;
    payload->caseId = caseId;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsPromoInappBought, payload, "Promo In-App bought");
    return record;
}

// Stars and candies restored are plain counts sent as given; a negative number would be sent with
// its sign.
AnalyticsEvent* AnalyticsEvent::makeSkillsReset(AnalyticsEvent* record, int userLevel, int starsRestored,
                                                int candiesRestored)
{
    auto* payload = new FlurrySkillsResetData;
    payload->userLevel = userLevel;
    payload->starsRestored = starsRestored;
    payload->candiesRestored = candiesRestored;
    record->fill(kAnalyticsSkillsReset, payload, "Skills reset");
    return record;
}

// The case number is used only to build the name, so secret case 2 gives "Secret case unlocked 2",
// while the parameters hold just attempts and level.
AnalyticsEvent* AnalyticsEvent::makeSecretCaseUnlocked(AnalyticsEvent* record, int caseNumber, int userLevel,
                                                       int attempts)
{
    auto* payload = new FlurrySecretCaseUnlockedData;
    payload->userLevel = userLevel;
    payload->attempts = attempts;
    record->fill(kAnalyticsSecretCaseUnlocked, payload, numbered("Secret case unlocked %i", caseNumber));
    return record;
}

// Changes nothing in the record and copies every text into the result, so the list stays valid
// after the record is deleted and repeated calls give equal lists.
std::vector<std::pair<std::string, std::string>> AnalyticsEvent::parameters() const
{
    // A record without its payload sends no parameters rather than reading one that is not there.
    switch (type) {
    // The pattern for the branches below: a successful cast returns the list at once, and a failed
    // one breaks out to the empty list at the end. Without the break, a failed cast would go on
    // into the next type's branch.
    case kAnalyticsBuyExtraMovesPuzzles:
        if (const auto* p = payloadAs<FlurryBuyExtraMovesPuzzlesData>(data))
            return {{"Case ID", text(p->caseId)}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}};
        break;
    case kAnalyticsBuyExtraMovesRooms:
        if (const auto* p = payloadAs<FlurryBuyExtraMovesRoomsData>(data))
            return {{"Major Case number", text(p->caseNumber)}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}};
        break;
    case kAnalyticsBuyTool:
        return itemPurchaseParameters<FlurryBuyToolData>(data, "Tool name");
    // The key is "Item name" here but "Item Name" for purchases and deliveries. The strings
    // differ, so sharing one constant between them would change what is sent.
    case kAnalyticsSetCosmetic:
        if (const auto* p = payloadAs<FlurrySetCosmeticData>(data))
            return {{"Item name", p->name}, {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsDistanceTraced:
        if (const auto* p = payloadAs<FlurryEventData<uint64_t>>(data))
            return {{"Distance", std::to_string(p->value)}};
        break;
    case kAnalyticsBonusCoins:
        if (const auto* p = payloadAs<FlurryBonusCoinsData>(data))
            return {{"Case ID", text(p->caseId)}, {"Money amount", text(p->moneyAmount)},
                    {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsBonusCandy:
        if (const auto* p = payloadAs<FlurryBonusCandyData>(data))
            return {{"Case ID", text(p->caseId)}, {"Bonus source", p->source}, {"User level", text(p->userLevel)}};
        break;
    // The major case number is left out of this list because the event name already carries it.
    // Fields the caller left untouched go out with their defaults, such as "0" or "NO".
    case kAnalyticsMajorCaseCompleted:
        if (const auto* p = payloadAs<FlurryMajorCaseCompletedData>(data))
            return {{"Number of Attempts", text(p->attempts)},
                    {"Case was unlocked with Candies", flag(p->unlockedWithCandies)},
                    {"Stars earned", text(p->starsEarned)},
                    {"Tools used", p->toolsUsed},
                    {"Skills used", p->skillsUsed},
                    {"Total cash earned", text(p->totalCashEarned)},
                    {"Candies spent on more moves", text(p->candiesSpentOnMoves)},
                    {"Cumulated gameplay time", text(p->gameplayTime)},
                    {"User level", text(p->userLevel)},
                    {"Tools used during puzzles", text(p->toolsUsedDuringPuzzles)}};
        break;
    case kAnalyticsMinorCaseCompleted:
        if (const auto* p = payloadAs<FlurryMinorCaseCompletedData>(data))
            return {{"Case ID", text(p->caseId)},
                    {"Case was successfully completed", flag(p->completed)},
                    {"Tools used", p->toolsUsed},
                    {"Skills used", p->skillsUsed},
                    {"Total cash earned", text(p->totalCashEarned)},
                    {"Candies spent on more moves", text(p->candiesSpentOnMoves)},
                    {"Cumulated gameplay time", text(p->gameplayTime)},
                    {"Tools used during puzzles", text(p->toolsUsedDuringPuzzles)}};
        break;
    case kAnalyticsReachNewLevelAny:
        if (const auto* p = payloadAs<FlurryEventData<int>>(data))
            return {{"Candies received", text(p->value)}};
        break;
    // The time is formatted with decimals(), so 90 seconds' worth of the value 90 would read
    // "90.000000", while the case events send a whole number under the same key.
    case kAnalyticsReachUserLevel:
        if (const auto* p = payloadAs<FlurryReachUserLevelData>(data))
            return {{"CashBalance", text(p->cashBalance)}, {"Candy balance", text(p->candyBalance)},
                    {"Cumulated gameplay time", decimals(p->gameplayTime)}};
        break;
    case kAnalyticsFreeCandies:
        if (const auto* p = payloadAs<FlurryFreeCandiesData>(data))
            return {{"User level", text(p->userLevel)}, {"Candies collected", text(p->candiesCollected)}};
        break;
    case kAnalyticsUnlockMajorCaseWithCandies:
        if (const auto* p = payloadAs<FlurryMinorCaseBoughtData>(data))
            return {{"Major Case number", text(p->majorCaseNumber)}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}};
        break;
    case kAnalyticsDeliverNow:
        if (const auto* p = payloadAs<FlurryDeliverNowData>(data))
            return {{"Item Name", p->itemName}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}, {"Mass delivery", flag(p->massDelivery)}};
        break;
    case kAnalyticsUnlockSkill:
        if (const auto* p = payloadAs<FlurryUnlockSkillData>(data))
            return {{"Skill ID", p->skillId}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}};
        break;
    case kAnalyticsBuyCosmetic:
        return itemPurchaseParameters<FlurryBuyCosmeticData>(data, "Item Name");
    case kAnalyticsBuyFurniture:
        return itemPurchaseParameters<FlurryBuyFurnitureData>(data, "Item Name");
    case kAnalyticsBuyPaint:
        if (const auto* p = payloadAs<FlurryBuyPaintData>(data))
            return {{"Paint colour", p->colour}, {"User level", text(p->userLevel)},
                    {"Cash spent", text(p->cashSpent)}};
        break;
    case kAnalyticsSetPaint:
        if (const auto* p = payloadAs<FlurrySetPaintData>(data))
            return {{"Paint colour", p->colour}, {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsSetDecoration:
        if (const auto* p = payloadAs<FlurrySetDecorationData>(data))
            return {{"Item name", p->name}, {"User level", text(p->userLevel)}};
        break;
    // All these types carry one int that is sent as the user level. The plain numbers are codes
    // without an enumerator; a record of such a type needs a FlurryEventData<int> payload to
    // produce a parameter.
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case kAnalyticsBuyCoins:
    case kAnalyticsBuyIapCandies:
    case kAnalyticsBuyIapTruck:
    case kAnalyticsBuyIapSubscription:
    case kAnalyticsBuyIapLike:
        if (const auto* p = payloadAs<FlurryEventData<int>>(data))
            return {{"User level", text(p->value)}};
        break;
    case kAnalyticsChooseGender:
        if (const auto* p = payloadAs<FlurryEventData<std::string>>(data))
            return {{"Chosen Gender", p->value}};
        break;
    // Every type in this group expects FlurryIAPData, and the label for 27 is a bare number
    // because the enum has no name for it. Both "Buy coins any" events arrive through the first
    // label.
    case kAnalyticsBuyCoinsAny:
    case 27:
    case kAnalyticsBuyIapAny:
    case kAnalyticsBuyIapFirstTime:
        if (const auto* p = payloadAs<FlurryIAPData>(data))
            return {{"IAP name", p->offerName}, {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsAchievementGained:
        if (const auto* p = payloadAs<FlurryAchievementGainedData>(data))
            return {{"Achievement ID", p->achievementId}, {"Candies earned", text(p->candiesEarned)},
                    {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsPromoInappBought:
        if (const auto* p = payloadAs<FlurryPromoInappData>(data))
            return {{"Promo InApp ID", text(p->promoOfferId)}, {"Case ID", text(p->caseId)},
                    {"User level", text(p->userLevel)}};
        break;
    case kAnalyticsSkillsReset:
        if (const auto* p = payloadAs<FlurrySkillsResetData>(data))
            return {{"User level", text(p->userLevel)}, {"Stars restored", text(p->starsRestored)},
                    {"Candies restored", text(p->candiesRestored)}};
        break;
    // The key is "Number of attempts" here and "Number of Attempts" for major cases; they are two
    // different strings.
    case kAnalyticsSecretCaseUnlocked:
        if (const auto* p = payloadAs<FlurrySecretCaseUnlockedData>(data))
            return {{"Number of attempts", text(p->attempts)}, {"User level", text(p->userLevel)}};
        break;
    // Types that carry no parameters, such as the clues fix and the promo, end here together with
    // codes the switch does not know.
    default:
        break;
    }
    // Reached for a type without a branch and for a known type whose payload is null or of another
    // class. The caller cannot tell these apart from the result.
    return {};
}
