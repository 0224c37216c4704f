// The game's audio facade: plays sounds by sound id from the sound table ("sounds_definitions"),
// picks a variant for each play and applies the player's sound and music switches. Switched off,
// sounds still play, at volume 0. One instance, made on first use, never destroyed. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "game/foundation/AudioManagerImpl.h"
#include "game/foundation/SoundDefinition.h"

namespace tinyxml2 {
class XMLDocument;
}

class AudioManager {
public:
    // The facade over the platform back end, with the switches of the user defaults.
    static AudioManager* getInstance();

    // A facade over the given back end (tests, tools); both switches as given.
    AudioManager(std::unique_ptr<AudioManagerImpl> backEnd, bool soundOn, bool musicOn);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Reads the sound table from the definitions workbook, once.
    void loadSoundTable();
    // The same from a given document (null reads nothing); also only once.
    void loadSoundTableFrom(const tinyxml2::XMLDocument* workbook);
    bool isSoundTableLoaded() const { return loaded; }

    // -1 (as unsigned) when there is no back end or the id has no definition.
    unsigned playEffect(int soundId, bool loop = false, float unused = 0.0f, float pitch = 1.0f);
    void playMusic(int soundId);
    // Stops the effects of one variant of the id, chosen as for playing.
    void stopEffect(int soundId);
    void stopMusic(int soundId);
    void stopAllMusic();
    void onSceneChange();

    void setSoundOn(bool on);
    void setMusicOn(bool on);
    bool isSoundOn() const { return effectVolume > 0.0f; }
    bool isMusicOn() const { return musicVolume > 0.0f; }
    float getEffectVolume() const { return effectVolume; }
    float getMusicVolume() const { return musicVolume; }

    // The variant to play for the id (null when it has none); draws a random number on every call.
    SoundDefinition* chooseVariant(int soundId);
    // The variants of an id in row order (null when none).
    const std::vector<SoundDefinition*>* getDefinitions(int soundId) const;

    // Observer of what reaches the back end ("effect", "music", "stop", "stopmusic"), with the sound id and
    // the chosen file; the program's --trace writes one line per call. An empty function removes it.
    using SoundTrace = std::function<void(const char* action, int soundId, const std::string& file)>;
    void setSoundTrace(SoundTrace trace) { soundTrace = std::move(trace); }

    // Ids above this are not read from the table.
    static const int kLastSoundId = 156;
    // The one id whose file is an MP3.
    static const int kMp3SoundId = 97;

private:
    std::unique_ptr<AudioManagerImpl> backEnd;
    std::map<int, std::vector<SoundDefinition*>> definitions;
    std::map<int, int> roundRobinCounters;
    bool loaded = false;
    float effectVolume = 1.0f;
    float musicVolume = 1.0f;
    SoundTrace soundTrace;

    void traceSound(const char* action, const SoundDefinition* definition) const;
};

// The sound id of the effect played when a board piece of the kind is collected; some depend on the
// detective's sex (the current profile's value 11: 1 a man, anything else a woman; no profile: a woman).
int soundIdForPieceKind(int pieceKind);
int soundIdForPieceKind(int pieceKind, int detectiveSex);
