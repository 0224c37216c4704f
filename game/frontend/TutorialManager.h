// The tutorial: its step table, every step's status, the skip and first-entry flags and the current step.
// Screens decide when a step is due and trigger it; the manager shows it over the running screen, writes its
// "Tutorial" element on "Request Save" and reads it on "Request Load". One instance, made on first use, never
// destroyed.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

// One row of the "tutorial" worksheet.
struct TutorialStep {
    int id = 0;
    std::string noteKey;
    bool hasNote = false;
    bool tapToContinue = false;
    int status = 0;
    int notePlacement = 1;
    std::vector<std::string> pictures;
    std::vector<int> counters;
    std::vector<float> pictureScales;
};

class TutorialManager : public MinigameEventListener {
public:
    // Tags and z orders of a step's pieces on the running screen.
    static constexpr int kNoteTag = 80001;
    static constexpr int kPointerTag = 8000;
    static constexpr int kSecondPointerTag = 8001;
    static constexpr int kWindowsTag = 7999;
    static constexpr int kHandsTag = 4018;
    static constexpr int kNoteZ = 31;
    static constexpr int kPointerZ = 30;
    static constexpr int kWindowsZ = 29;

    static TutorialManager* sharedManager();

    // Every step's status 0, skip off, first entry on, current step 0.
    void reset();
    // Reads the "tutorial" worksheet of the definitions workbook once; later calls do nothing.
    void loadSteps();
    // The same from a given workbook (tests); also runs once.
    void loadStepsFrom(const tinyxml2::XMLDocument* workbook);
    // Forgets the table so that the next load reads it again (tests).
    void unloadSteps();

    const TutorialStep* findStep(int stepId) const;
    // 2 while skipped, -100 for an id the table lacks, else the step's status.
    int stepStatus(int stepId) const;
    // Ids the table lacks are ignored.
    void setStepStatus(int stepId, int status);
    // Shows a step whose status is 0 over the running screen and says so; a skipped tutorial answers true and
    // shows nothing.
    bool trigger(int stepId);
    // Puts a step's preparation, window, pointer and note on the running screen (status 1 first).
    void presentStep(TutorialStep& step);
    const std::map<int, std::unique_ptr<TutorialStep>>& getSteps() const { return steps; }
    bool isLoaded() const { return loaded; }

    // Tests and tools play without the tutorial: every profile loads with skip set.
    void setForcedSkip(bool on) { forcedSkip = on; if (on) skip = true; }
    bool isForcedSkip() const { return forcedSkip; }

    bool skip = false;
    bool firstEntry = true;
    int currentStep = 0;

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    TutorialManager();
    void save(MinigameEvent* event);
    void load(MinigameEvent* event);

    std::map<int, std::unique_ptr<TutorialStep>> steps;
    bool loaded = false;
    bool forcedSkip = false;
};
