// The summary after a newspaper case's minigame. Least form: the framed popup that a tap closes; once closed it
// posts "Reward Popup Closed", which sends the minigame on to the office.
#pragma once
#include <vector>

#include "game/ui/TapClosingPopup.h"

class Case;

class SummaryPopup : public TapClosingPopup {
public:
    static SummaryPopup* create(OfficeScene* owner, Case* caseRecord, const std::vector<int>& puzzleLevels = {1},
                                bool replay = false);
    void onClosed(engine::CCNode* node) override;
    Case* getCase() const { return caseRecord; }

private:
    SummaryPopup(OfficeScene* owner, Case* caseRecord) : TapClosingPopup(owner, OfficePopupSummary), caseRecord(caseRecord) {}

    Case* caseRecord;
};
