// Payload of "Case Completed With Clothes ON": the solved case and what the detective wore, one body-part id per
// customisation category in category order.
#pragma once
#include <vector>

#include "game/foundation/IEventData.h"

class CaseWithClothesOnData : public IEventData {
public:
    CaseWithClothesOnData(int caseId, const std::vector<int>& bodyParts) : caseId(caseId)
    {
        for (int part : bodyParts)
            this->bodyParts.push_back(part);
    }
    int caseId = 0;
    std::vector<int> bodyParts;
};
