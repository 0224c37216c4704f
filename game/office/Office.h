// The office, the hub between cases. Least form: a plain scene that remembers how it was entered (the entry mode
// and the case); its furniture, case flow and popups come with the office itself.
#pragma once
#include "engine/core/CCScene.h"

class Case;

class Office : public engine::CCScene {
public:
    // Entry modes: 0 at rest, 1 continuing a case, 2 back with the case's outro, 4 after a newspaper case.
    static Office* create(int mode, Case* caseRecord, bool fromTutorial);

    int getMode() const { return mode; }
    Case* getCase() const { return caseRecord; }

private:
    Office(int mode, Case* caseRecord) : mode(mode), caseRecord(caseRecord) {}
    bool init() override;

    int mode;
    Case* caseRecord;
};
