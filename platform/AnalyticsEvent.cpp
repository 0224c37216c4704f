#include "platform/AnalyticsEvent.h"

namespace {

std::string text(int value)
{
    return std::to_string(value);
}

template <typename T>
const T* payloadAs(const IFlurryEventData* data)
{
    return dynamic_cast<const T*>(data);
}

} // namespace

void AnalyticsEvent::fill(int newType, IFlurryEventData* newData, std::string newName)
{
    delete data;
    type = newType;
    data = newData;
    name = std::move(newName);
}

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

AnalyticsEvent* AnalyticsEvent::makeBuyTool(AnalyticsEvent* record, const std::string& toolName, int cashSpent,
                                            int candiesSpent, int userLevel)
{
    auto* payload = new FlurryBuyToolData;
    payload->name = toolName;
    payload->cashSpent = cashSpent;
    payload->candiesSpent = candiesSpent;
    payload->userLevel = userLevel;
    record->fill(kAnalyticsBuyTool, payload, "Buy tool");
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

AnalyticsEvent* AnalyticsEvent::makeBonusCluesFix(AnalyticsEvent* record)
{
    record->fill(kAnalyticsBonusCluesFix, nullptr, "Bonus Clues Fix");
    return record;
}

std::vector<std::pair<std::string, std::string>> AnalyticsEvent::parameters() const
{
    // A record without its payload sends no parameters rather than reading one that is not there.
    switch (type) {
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
        if (const auto* p = payloadAs<FlurryBuyToolData>(data))
            return {{"Tool name", p->name}, {"User level", text(p->userLevel)},
                    {"Candies spent", text(p->candiesSpent)}, {"Cash spent", text(p->cashSpent)}};
        break;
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
    default:
        break;
    }
    return {};
}
