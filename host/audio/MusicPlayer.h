// A player for one long sound file (music), in place of the platform's audio player: streamed from the
// file through its own OpenAL source and context, so the effects' master gain does not touch it.
// Main thread only. The main loop calls MusicPlayer::updateAll() once a frame: it refills the stream
// and delivers the finish notice on that thread.
#pragma once
#include <memory>
#include <string>

namespace host::audio {

class MusicPlayer;

// Every operation is optional.
class MusicPlayerDelegate {
public:
    virtual ~MusicPlayerDelegate() = default;
    // Playing reached the end of its last loop; the player may be destroyed from here.
    virtual void musicPlayerDidFinishPlaying(MusicPlayer& player, bool successfully) {
        (void)player;
        (void)successfully;
    }
    // The player paused itself for an interruption.
    virtual void musicPlayerBeginInterruption(MusicPlayer& player) { (void)player; }
    // The interruption is over; the player does not restart by itself.
    virtual void musicPlayerEndInterruption(MusicPlayer& player) { (void)player; }
};

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;

    virtual const std::string& path() const = 0;
    // Decodes the first part of the stream so that play starts at once.
    virtual bool prepareToPlay() = 0;
    // Starts or continues at the current position; false when nothing can play (no device).
    virtual bool play() = 0;
    // Stops and keeps the position.
    virtual void pause() = 0;
    // Stops and drops what was prepared; the position stays where it was.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The last interruption paused it while it played, and nothing has started, paused or stopped it since.
    virtual bool pausedByInterruption() const = 0;
    // Seconds into the file; 0 again once playing has finished.
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual double duration() const = 0;
    // 0 to 1.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    // Plays this many extra times after the first; a negative number loops until stopped.
    virtual void setNumberOfLoops(long long loops) = 0;
    virtual long long numberOfLoops() const = 0;
    // Not owned.
    virtual void setDelegate(MusicPlayerDelegate* delegate) = 0;
    // Refills the stream, restarts it after an underrun and delivers the finish notice.
    virtual void update() = 0;

    // A player on a sound file given by full path; null with a reason when it cannot be opened.
    static std::unique_ptr<MusicPlayer> create(const std::string& path, std::string* error = nullptr);
    // update() on every live player.
    static void updateAll();
};

} // namespace host::audio
