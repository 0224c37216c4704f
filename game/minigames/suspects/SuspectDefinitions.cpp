/*
 * Turns the suspects' layout files into numbered looks and gathers which looks occur among them. A
 * flat key table cut up by group offsets gives a group and value their answer key and also decides
 * which values are valid. Reading a line-up goes record by record: the values are checked against
 * that table, stored and added to the catalogue, and the portrait layers are copied. Pruning comes
 * last, since it needs the values of the whole line-up. The catalogue belongs to the caller and
 * only gains entries while records are read.
 */
#include "game/minigames/suspects/SuspectDefinitions.h"

#include "engine/core/CCLog.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/LayeredLayout.h"
#include "game/minigames/suspects/SuspectRecord.h"

namespace {

constexpr const char* kSuspectsFolder = "suspects_definitions";
constexpr int kLastAlwaysPrunedGroup = kSuspectFeatureHairColour;

// Offsets into the key table, one past the end last.
constexpr int kGroupOffsets[kSuspectFeatureCount + 1] = {0, 4, 7, 11, 15, 19, 24, 27, 34, 37, 42, 47, 51};

} // namespace

// Keys lie group after group with the "none" key first, so adding or moving one means adjusting
// kGroupOffsets too. Group 5 starts at 19, so its value 1 is entry 20, "Q_HAIR_SHORT".
const std::vector<const char*>& suspectAnswerKeyTable()
{
    // The spellings are the string table's, "Q_FACEDONW_NONE" included.
    static const std::vector<const char*> keys = {
        "Q_RACE_NONE", "Q_CAUC", "Q_AFRO", "Q_ASIAN",
        "Q_GENDER_NONE", "Q_MAN", "Q_WOMAN",
        "Q_HEIGHT_NONE", "Q_HEIGHT_SHORT", "Q_HEIGHT_NORMAL", "Q_HEIGHT_TALL",
        "Q_NOSE_NONE", "Q_NOSE_SMALL", "Q_NOSE_NORMAL", "Q_NOSE_BIG",
        "Q_MOUTH_NONE", "Q_MOUTH_SMALL", "Q_MOUTH_NORMAL", "Q_MOUTH_BIG",
        "Q_HAIR_LEN_NONE", "Q_HAIR_SHORT", "Q_HAIR_NORMAL", "Q_HAIR_LONG", "Q_HAIR_NO",
        "Q_HAIR_TYPE_NONE", "Q_HAIR_STRAIGHT", "Q_HAIR_CURLY",
        "Q_HAIR_NONE", "Q_HAIR_WHITE", "Q_HAIR_BLACK", "Q_HAIR_BLOND", "Q_HAIR_RED", "Q_HAIR_BROWN", "Q_HAIR_GREY",
        "Q_HAT_NONE", "Q_HAT_HAT", "Q_HAT_CAP",
        "Q_FACEUP_NONE", "Q_FACEUP_GLASSES", "Q_FACEUP_SUNGLASSES", "Q_FACEUP_MONOCLE", "Q_FACEUP_EYEBROWS",
        "Q_FACEDONW_NONE", "Q_FACEDOWN_BEARD", "Q_FACEDOWN_CIGARETTE", "Q_FACEDOWN_CIGAR", "Q_FACEDOWN_PIPE",
        "Q_FACEMIDDLE_NONE", "Q_FACEMIDDLE_MUSTACHE", "Q_FACEMIDDLE_FRECKLES", "Q_FACEMIDDLE_SCAR",
    };
    return keys;
}

int suspectFeatureValueCount(int group)
{
    if (group < 0 || group >= kSuspectFeatureCount)
        return 0;
    return kGroupOffsets[group + 1] - kGroupOffsets[group];
}

const char* suspectAnswerKey(int group, int value)
{
    // A group outside the table has a count of 0, so it fails here whatever the value, and
    // kGroupOffsets is not read out of bounds.
    if (value < 0 || value >= suspectFeatureValueCount(group))
        return nullptr;
    return suspectAnswerKeyTable()[static_cast<size_t>(kGroupOffsets[group] + value)];
}

void SuspectAnswerCatalogue::collectAnswerKeys(const SuspectRecord& record)
{
    for (int group = 0; group < kSuspectFeatureCount; ++group) {
        const int value = record.features[static_cast<size_t>(group)];
        const char* key = suspectAnswerKey(group, value);
        // Value 0 means "none" and is left out, so the catalogue counts only real looks.
        if (value <= 0 || !key)
            continue;
        auto found = answerKeys.find(group);
        if (found == answerKeys.end()) {
            answerKeys[group][value] = key;
            yesAnswered[group] = false;
        } else {
            found->second.emplace(value, key);
        }
    }
}

void SuspectAnswerCatalogue::dropUninformativeGroups()
{
    for (int group = 0; group <= kLastAlwaysPrunedGroup; ++group) {
        auto found = answerKeys.find(group);
        // Suspects with hair types 1 and 2 keep group 6; with values 1, 1 and 0 only one key was
        // collected and the group goes.
        if (found != answerKeys.end() && found->second.size() < 2)
            answerKeys.erase(found);
    }
}

bool loadSuspectDefinition(SuspectRecord& record, SuspectAnswerCatalogue& catalogue)
{
    const NpcDefinition* npc = findNpcDefinition(record.npcId);
    if (!npc)
        return record.isCulprit;  // an unknown character has no file to read
    LayeredLayout layout;
    if (!readLayeredLayout(layoutPathInFolder(kSuspectsFolder, npc->layoutFile), layout))
        return record.isCulprit;

    for (int group = 0; group < kSuspectFeatureCount; ++group) {
        const size_t slot = static_cast<size_t>(group);
        // A description shorter than twelve entries leaves the remaining features at 0.
        int value = slot < layout.description.size() ? layout.description[slot] : 0;
        if (value != 0 && !suspectAnswerKey(group, value)) {
            engine::CCLog("Suspect %d (%s): feature %d value %d is outside its group, read as 0", record.npcId,
                          npc->layoutFile.c_str(), group, value);
            value = 0;
        }
        record.features[slot] = value;
    }
    catalogue.collectAnswerKeys(record);

    // Records outlive a line-up, so without this flag a second set-up would append the same layers
    // again. It is set only after a successful read, so a failed one is tried again next time.
    if (!record.layersLoaded) {
        for (const LayoutLayer& layer : placedLayers(layout)) {
            SuspectLayer entry;
            entry.image = layer.image;
            entry.x = layer.placement.x;
            entry.y = layer.placement.y;
            entry.rotation = layer.placement.rotation;
            entry.depth = layer.placement.depth;
            entry.scaleX = layer.placement.scaleX;
            entry.scaleY = layer.placement.scaleY;
            entry.anchorX = layer.placement.anchorX;
            entry.anchorY = layer.placement.anchorY;
            entry.alpha = layer.placement.alpha;
            record.layers.push_back(std::move(entry));
        }
        record.layersLoaded = true;
    }
    return record.isCulprit;
}

SuspectRecord* readLineupDefinitions(const std::vector<SuspectRecord*>& lineup, SuspectAnswerCatalogue& catalogue)
{
    SuspectRecord* culprit = nullptr;
    for (SuspectRecord* record : lineup)
        if (record && loadSuspectDefinition(*record, catalogue))
            culprit = record;
    catalogue.dropUninformativeGroups();
    return culprit;
}
