#include "game/ui/SummaryPopup.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

SummaryPopup* SummaryPopup::create(OfficeScene* owner, Case* caseRecord, const std::vector<int>&, bool)
{
    auto* popup = new SummaryPopup(owner, caseRecord);
    return engine::finishCreate(popup, popup->initPopup("P_SUMMARY_H"));
}

void SummaryPopup::onClosed(engine::CCNode* node)
{
    retain();
    TapClosingPopup::onClosed(node);
    MinigameEventBus::post(new MinigameEventSummaryPopupClosed());
    release();
}
