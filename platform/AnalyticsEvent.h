// One analytics record handed to IOSWrapper::logAnalyticsEvent, which sends and deletes it.
#pragma once
#include <string>

class AnalyticsEvent {
public:
    explicit AnalyticsEvent(int type) : type_(type) {}
    virtual ~AnalyticsEvent() = default;
    int getType() const { return type_; }

private:
    int type_;
};

// Type 16, "Set cosmetic": a body part the player put on, with the player's level.
class FlurrySetCosmeticData : public AnalyticsEvent {
public:
    FlurrySetCosmeticData(const std::string& partName, int level)
        : AnalyticsEvent(16), partName(partName), level(level)
    {
    }
    std::string partName;
    int level;
};

constexpr int kAnalyticsSetCosmetic = 16;
constexpr int kAnalyticsBonusCluesFix = 40;
