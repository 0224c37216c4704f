/*
 * Turns sound ids into definitions from the sound table and passes them to the back end. A play or
 * stop request goes through chooseVariant, then the trace, then the back end, which reads the
 * volumes back from this object through its owner pointer. The table has to be loaded before an id
 * can resolve; until then requests by id have no effect. The facade owns the definitions, and the
 * back end only borrows them.
 */
#include "game/foundation/AudioManager.h"

#include "game/foundation/AudioManagerImpl.h"
#include "game/foundation/AudioManagerImpliOS.h"
#include "platform/IOSWrapper.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/PlayerProfile.h"

#include <cstdlib>

namespace {

// These ids cycle through their variants in turn instead of drawing one.
bool isRoundRobin(int soundId)
{
    switch (soundId) {
    case 42: case 43: case 44: case 45: case 46:
    case 125: case 126: case 136: case 137: case 138:
        return true;
    default:
        return false;
    }
}

const unsigned kNoHandle = static_cast<unsigned>(-1);

} // namespace

AudioManager* AudioManager::getInstance()
{
    // The lambda runs once, on the first call. The bridge is created first because the next
    // statement reads the two switches through it.
    static AudioManager* facade = [] {
        IOSWrapper::getInstance();
        return new AudioManager(std::make_unique<AudioManagerImpliOS>(), IOSWrapper::isSoundEnabled(),
                                IOSWrapper::isMusicEnabled());
    }();
    return facade;
}

AudioManager::AudioManager(std::unique_ptr<AudioManagerImpl> impl, bool soundOn, bool musicOn)
    : backEnd(std::move(impl))
{
    // The owner is set before the volumes are applied, since the back end asks its owner for them.
    // For the same reason each volume field is assigned before its apply call, here and in the two
    // switch setters.
    if (backEnd)
        backEnd->setOwner(this);
    effectVolume = soundOn ? 1.0f : 0.0f;
    if (backEnd)
        backEnd->applyEffectsVolume();
    musicVolume = musicOn ? 1.0f : 0.0f;
    if (backEnd)
        backEnd->applyMusicVolume();
}

AudioManager::~AudioManager()
{
    // The back end may still point at definitions: let it go first.
    backEnd.reset();
    for (auto& entry : definitions)
        for (SoundDefinition* definition : entry.second)
            delete definition;
}

void AudioManager::loadSoundTable()
{
    if (loaded)
        return;
    loadSoundTableFrom(getDefinitionsWorkbook());
}

void AudioManager::loadSoundTableFrom(const tinyxml2::XMLDocument* workbook)
{
    if (loaded)
        return;
    // Set before the first row is read, so a table without rows also counts as loaded and is not
    // read again.
    loaded = true;
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "sounds_definitions");
    for (const WorkbookRow& row : sheet.rows()) {
        int id = row.integer(1);
        if (id > kLastSoundId)
            continue;
        SoundDefinition* definition = new SoundDefinition();
        definition->id = id;
        definition->file = row.text(2) + (id == kMp3SoundId ? ".mp3" : ".aac");
        definition->volume = row.real(3);
        definition->loop = row.integer(4) != 0;
        // Rows that repeat an id add to its list and become its variants: three rows with id 42
        // give three files to choose from.
        definitions[id].push_back(definition);
    }
    if (backEnd)
        backEnd->onSoundTableLoaded();
}

const std::vector<SoundDefinition*>* AudioManager::getDefinitions(int soundId) const
{
    auto it = definitions.find(soundId);
    return it == definitions.end() ? nullptr : &it->second;
}

SoundDefinition* AudioManager::chooseVariant(int soundId)
{
    auto it = definitions.find(soundId);
    if (it == definitions.end() || it->second.empty())
        return nullptr;
    // Drawn on every call, round robin or not, so the sequence of draws does not depend on the id.
    unsigned index = static_cast<unsigned>(std::rand());
    if (isRoundRobin(soundId)) {
        auto counter = roundRobinCounters.find(soundId);
        // The first use takes count 0, later ones add 1 and wrap after 49. The modulo below maps
        // the count to a variant, so three variants start off as 0, 1, 2, 0.
        if (counter == roundRobinCounters.end())
            counter = roundRobinCounters.emplace(soundId, 0).first;
        else
            counter->second = (counter->second + 1) % 50;
        index = static_cast<unsigned>(counter->second);
    }
    return it->second[index % it->second.size()];
}

void AudioManager::traceSound(const char* action, const SoundDefinition* definition) const
{
    // Reads the definition without a null test, so callers trace only after a variant has been
    // found.
    if (soundTrace)
        soundTrace(action, definition->id, definition->file);
}

unsigned AudioManager::playEffect(int soundId, bool loop, float unused, float pitch)
{
    // Tested before the choice, so without a back end no random number is drawn and no round robin
    // count moves.
    if (!backEnd)
        return kNoHandle;
    SoundDefinition* definition = chooseVariant(soundId);
    if (!definition)
        return kNoHandle;
    traceSound("effect", definition);
    return backEnd->playEffect(definition, loop, unused, pitch);
}

void AudioManager::playMusic(int soundId)
{
    SoundDefinition* definition = chooseVariant(soundId);
    if (!definition || !backEnd)
        return;
    traceSound("music", definition);
    backEnd->playMusic(definition);
}

void AudioManager::stopEffect(int soundId)
{
    SoundDefinition* definition = chooseVariant(soundId);
    if (!definition || !backEnd)
        return;
    traceSound("stop", definition);
    backEnd->stopEffect(definition);
}

void AudioManager::stopMusic(int soundId)
{
    SoundDefinition* definition = chooseVariant(soundId);
    if (!definition || !backEnd)
        return;
    traceSound("stopmusic", definition);
    backEnd->stopMusic(definition);
}

void AudioManager::stopAllMusic()
{
    if (!backEnd)
        return;
    // No single definition is involved here, so the trace gets id -1 and "-" in place of a file.
    if (soundTrace)
        soundTrace("stopallmusic", -1, "-");
    backEnd->stopAllMusic();
}

void AudioManager::onSceneChange()
{
    if (backEnd)
        backEnd->onSceneChange();
}

void AudioManager::setSoundOn(bool on)
{
    // The switch is expressed as a volume of 0 or 1; isSoundOn derives its answer from the same
    // field, so there is no separate flag to keep in step.
    effectVolume = on ? 1.0f : 0.0f;
    if (backEnd)
        backEnd->applyEffectsVolume();
}

void AudioManager::setMusicOn(bool on)
{
    musicVolume = on ? 1.0f : 0.0f;
    if (backEnd)
        backEnd->applyMusicVolume();
}

int soundIdForPieceKind(int pieceKind)
{
    PlayerProfile* profile = currentPlayerProfile();
    return soundIdForPieceKind(pieceKind, profile ? profile->getInt(ProfileValueSexID) : 0);
}

int soundIdForPieceKind(int pieceKind, int detectiveSex)
{
    // The sex matters for kinds 1, 2 and 5 only: kind 1 gives 2 for a man and 48 otherwise. Kinds
    // without a case of their own, such as 3 and 14, share sound 4.
    bool man = detectiveSex == 1;
    switch (pieceKind) {
    case 1: return man ? 2 : 48;
    case 2: return man ? 3 : 49;
    case 4: return 5;
    case 5: return man ? 6 : 50;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 10;
    case 10: return 11;
    case 11: case 18: case 20: case 21: return 12;
    case 12: case 19: return 13;
    case 13: return 14;
    case 15: return 15;
    case 16: return 16;
    case 17: return 47;
    default: return 4;
    }
}
