// The case file's worksheets: case types, cases, piece definitions and puzzle sets, city-map hints and the
// newspaper cases' starting resources, with the registries they fill and the linking that gives every case
// its own piece definitions, city map and piece chains. Filled once at start-up, kept for the whole run.
#pragma once
#include "game/foundation/CaseTypeDefinition.h"

#include <map>
#include <memory>
#include <vector>

class Case;
class CityMapDefinition;
class PuzzleDefinition;
class StringDatabase;

// Reads every worksheet of the case file once per process (later calls return at once); the argument is unused.
void loadGameDefinitions(StringDatabase* stringTable = nullptr);

// The first case-type row with the id, or null.
const CaseTypeDefinition* findCaseType(int id);
// Case-type rows in worksheet order.
const std::vector<CaseTypeDefinition>& getCaseTypes();
// The cases by id (ascending).
const std::map<int, std::unique_ptr<Case>>& getCaseRegistry();
// The global definition of a piece kind, or null.
PuzzleDefinition* getPuzzleDefinition(int kind);
const std::map<int, std::unique_ptr<PuzzleDefinition>>& getPuzzleDefinitions();
// A puzzle set's (kind, spawn weight) entries in worksheet order, or null.
const std::vector<PuzzleDefinition>* getPuzzleSet(int setId);
// The city map of an id, or null.
CityMapDefinition* findCityMapDefinition(int mapId);

// The loaders, one per worksheet, in the order loadGameDefinitions runs them.
void loadCaseTypes();
void loadCases();
void countCaseUnlockNeeds();
void loadPuzzleDefinitions();
void loadPuzzleSets();
void loadCityMaps();
void loadNewsCaseResources();
void linkCases();

// Tests only: empties every registry of the case file (cases, characters, rooms, skills) and allows
// loadGameDefinitions to run again.
void resetGameDefinitions();
