// The suspects' looks: the twelve feature groups with their answer keys, reading a suspect's definition
// file (features at every set-up, portrait layers once per run), the answer catalogue a line-up builds and
// the culprit of a line-up.
#pragma once
#include <map>
#include <string>
#include <vector>

struct SuspectRecord;

enum SuspectFeature {
    kSuspectFeatureRace = 0,
    kSuspectFeatureGender,
    kSuspectFeatureHeight,
    kSuspectFeatureNose,
    kSuspectFeatureMouth,
    kSuspectFeatureHairLength,
    kSuspectFeatureHairType,
    kSuspectFeatureHairColour,
    kSuspectFeatureHat,
    kSuspectFeatureUpperFace,
    kSuspectFeatureLowerFace,
    kSuspectFeatureMiddleFace,
    kSuspectFeatureCount
};

// Values a group has, "none" (0) included.
int suspectFeatureValueCount(int group);
// The string-table key of a group's value; null outside the group.
const char* suspectAnswerKey(int group, int value);
// All 51 keys in table order.
const std::vector<const char*>& suspectAnswerKeyTable();

// group -> (value -> answer key)
using SuspectAnswerKeys = std::map<int, std::map<int, std::string>>;

// Which values the suspects of a line-up have, group by group.
struct SuspectAnswerCatalogue {
    SuspectAnswerKeys answerKeys;
    // One entry per group ever entered in answerKeys; set when a bought question of it was answered YES.
    std::map<int, bool> yesAnswered;

    // Adds the record's non-zero feature values.
    void collectAnswerKeys(const SuspectRecord& record);
    // Groups 0 to 7 with fewer than two values tell nothing apart and go; the accessories stay.
    void dropUninformativeGroups();
};

// Reads the suspect's definition file into the record (features always, layers only the first time) and its
// features into the catalogue. Returns the record's culprit flag, also when the file cannot be read.
// A feature value outside its group is read as 0.
bool loadSuspectDefinition(SuspectRecord& record, SuspectAnswerCatalogue& catalogue);

// Reads every suspect of the line-up in its current order, then prunes the catalogue. The culprit is the last
// suspect flagged in the workbook; null when none is.
SuspectRecord* readLineupDefinitions(const std::vector<SuspectRecord*>& lineup, SuspectAnswerCatalogue& catalogue);
