// The tutorial: the status of every step, the skip and first-entry flags and the current step. Writes its
// "Tutorial" element on "Request Save" and reads it on "Request Load". One instance, made on first use,
// never destroyed. Least form: the state the save keeps; the steps' table and presentation come later.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <map>

class TutorialManager : public MinigameEventListener {
public:
    static TutorialManager* sharedManager();

    // All step statuses 0, Skip 0, FirstEntry 1, current step 0.
    void reset();
    // Reads the "tutorial" worksheet while the definitions workbook is loaded. Least form: the rows are
    // counted; the steps come with the tutorial.
    void loadSteps();
    // Rows of "tutorial" seen by the last loadSteps (-1: the worksheet was missing or never read).
    int getStepRowCount() const { return stepRowCount; }

    int getStepStatus(int stepId) const;
    // Shows a step not met yet (status 1, the current step) and says so; a skipped tutorial answers true and
    // shows nothing.
    bool trigger(int stepId);
    void setStepStatus(int stepId, int status) { stepStatus[stepId] = status; }
    const std::map<int, int>& getStepStatuses() const { return stepStatus; }
    int skip = 0;
    int firstEntry = 1;
    int currentStep = 0;

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    TutorialManager();

    std::map<int, int> stepStatus;
    int stepRowCount = -1;
};
