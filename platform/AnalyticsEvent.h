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
    virtual ~IFlurryEventData() = default;
};

template <typename T>
class FlurryEventData : public IFlurryEventData {
public:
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
    int caseId = -1;
    int userLevel = 0;
};

enum AnalyticsEventType {
    kAnalyticsBuyExtraMovesPuzzles = 6,
    kAnalyticsBuyExtraMovesRooms = 9,
    kAnalyticsBuyTool = 12,
    kAnalyticsSetCosmetic = 16,
    kAnalyticsDistanceTraced = 22,
    kAnalyticsBonusCoins = 23,
    kAnalyticsBonusCandy = 24,
    kAnalyticsBonusCluesFix = 40,
    kAnalyticsLastType = 40,
};

class AnalyticsEvent {
public:
    explicit AnalyticsEvent(int type = 0, IFlurryEventData* data = nullptr) : type(type), data(data) {}
    ~AnalyticsEvent() { delete data; }
    AnalyticsEvent(const AnalyticsEvent&) = delete;
    AnalyticsEvent& operator=(const AnalyticsEvent&) = delete;

    int getType() const { return type; }
    const std::string& getName() const { return name; }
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

    // The keys and texts sent for the record's type, in order; empty for an unknown type or no payload.
    std::vector<std::pair<std::string, std::string>> parameters() const;

private:
    void fill(int newType, IFlurryEventData* newData, std::string newName);

    std::string name;
    int type;
    IFlurryEventData* data;
};
