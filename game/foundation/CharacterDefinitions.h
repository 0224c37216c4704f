// Characters ("npc_def") and suspect line-ups ("suspects"), read once with the case file and kept for the
// whole run.
#pragma once
#include <string>
#include <vector>

class Case;
struct SuspectRecord;

struct NpcDefinition {
    int id = 0;
    std::string layoutFile;   // layered portrait under "suspects_definitions"
    std::string nameKey;
};

void loadNpcDefinitions();
void loadSuspects();

// The first character with the id, or null.
const NpcDefinition* findNpcDefinition(int id);
const std::vector<NpcDefinition>& getNpcDefinitions();
// The suspects of a line-up in row order, or null.
const std::vector<SuspectRecord*>* getLineupSuspects(int lineupId);
// The line-up of a case, or null.
const std::vector<SuspectRecord*>* getCaseSuspects(const Case* c);

void clearCharacterDefinitions();
