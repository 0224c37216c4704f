// Analytics and Game Center reports of the platform bridge. This host has neither service: records reach
// an optional observer and are deleted, scores are remembered.
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

namespace {
IOSWrapper::AnalyticsObserver analyticsObserver = nullptr;
int reportedScore = -1;
} // namespace

void IOSWrapper::logAnalyticsEvent(AnalyticsEvent* record)
{
    if (!record)
        return;
    if (analyticsObserver)
        analyticsObserver(*record);
    delete record;
}

void IOSWrapper::setAnalyticsObserver(AnalyticsObserver observer)
{
    analyticsObserver = observer;
}

void IOSWrapper::reportScore(int points, const char*)
{
    reportedScore = points;
}

int IOSWrapper::lastReportedScore()
{
    return reportedScore;
}
