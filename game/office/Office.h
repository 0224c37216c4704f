// The office, the hub between cases: a screen of the common base. Least form: it remembers how it was entered
// (the entry mode and the case); its furniture, top bar, case flow and popups come with the office itself.
#pragma once
#include "game/ui/OfficeScene.h"

class Case;

class Office : public OfficeScene {
public:
    // Entry modes: 0 at rest, 1 continuing a case, 2 back with the case's outro, 4 after a newspaper case.
    static Office* create(int mode, Case* caseRecord, bool fromTutorial);

    // The office's way back (to the main menu) comes with the office itself.
    void goBack() override {}
    int getMode() const { return mode; }
    Case* getCase() const { return caseRecord; }

private:
    Office(int mode, Case* caseRecord) : OfficeScene(0), mode(mode), caseRecord(caseRecord) {}
    bool init() override;

    int mode;
    Case* caseRecord;
};
