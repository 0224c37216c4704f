// The music player: decodes a few short chunks ahead into a queue of OpenAL buffers on a source of its own,
// in a context of its own on the engine's device. Looping rewinds the decoder when the file ends.
#include "host/audio/AudioDevice.h"
#include "host/audio/AudioSession.h"
#include "host/audio/MusicPlayer.h"
#include "host/audio/SoundFileDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace host::audio {
namespace {

// Streams music by keeping a short queue of decoded chunks on one OpenAL source and topping it up
// from update, which the main loop reaches through updateAll. A chunk's buffer moves from the free
// list to the queue when filled and back once the source has played it. The AL objects are made on
// the first prepareToPlay or play and dropped when the device closes, while the file position
// survives, so playback can be prepared again later. AL calls run inside a ContextScope, because
// they act on whichever context is current.
constexpr int kBufferCount = 6;
constexpr int kChunksPerSecond = 4;  // 6 chunks of 0.25 s: 1.5 s queued ahead of the main loop

// Holds the players between construction and destruction without owning them. updateAll walks this
// list and uses it to tell whether a player still exists.
std::vector<MusicPlayer*>& livePlayers() {
    static std::vector<MusicPlayer*> players;
    return players;
}

// Makes a context current for the duration of a few calls and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(void* context) : previous_(alcGetCurrentContext()) {
        auto* c = static_cast<ALCcontext*>(context);
        // Nested scopes on the same context cost nothing: the inner one finds it already current,
        // switches nothing and restores nothing.
        if (c && c != previous_) {
            alcMakeContextCurrent(c);
            switched_ = true;
        }
    }
    ~ContextScope() {
        if (switched_) alcMakeContextCurrent(previous_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* previous_;
    bool switched_ = false;
};

class OpenALMusicPlayer final : public MusicPlayer, public AudioDeviceClient, public AudioInterruptionListener {
public:
    OpenALMusicPlayer(std::string path, std::unique_ptr<SoundFile> file)
        : path_(std::move(path)), file_(std::move(file)), session_(&AudioSession::shared()) {
        rate_ = file_->format().sampleRate;
        channels_ = file_->format().channels;
        livePlayers().push_back(this);
        // Registration with the session brings the interruption callbacks to this object, so the
        // destructor must undo it before anything else is torn down.
        session_->addPlayer(this);
    }
    ~OpenALMusicPlayer() override {
        session_->removePlayer(this);
        auto& live = livePlayers();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        releaseAL();
    }

    const std::string& path() const override { return path_; }
    bool prepareToPlay() override;
    bool play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override { return playing_; }
    bool pausedByInterruption() const override { return pausedByInterruption_; }
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    double duration() const override { return file_->format().durationSeconds; }
    void setVolume(float volume) override;
    float volume() const override { return volume_; }
    // Loops are extra passes: 0 plays once, 2 plays three times, and a negative count never runs
    // down, so it repeats without end. Setting it also restarts the count of loops left.
    void setNumberOfLoops(long long loops) override {
        loops_ = loops;
        loopsLeft_ = loops;
        // A stream prepared to end at the file's end goes on when loops are asked for later.
        if (loops != 0 && fileEnded_ && !file_->failed()) fileEnded_ = false;
    }
    long long numberOfLoops() const override { return loops_; }
    void setDelegate(MusicPlayerDelegate* delegate) override { delegate_ = delegate; }
    void update() override;

    // After this the player has no context but still knows its position, so a later play builds
    // new AL objects on whatever device is active then.
    void audioDeviceClosing() override {
        playing_ = false;
        releaseAL();
    }
    void beginInterruption() override {
        // The state is read first and the flag set last because pause clears both playing_ and
        // pausedByInterruption_.
        bool wasPlaying = playing_;
        if (playing_) pause();
        pausedByInterruption_ = wasPlaying;
        if (delegate_) delegate_->musicPlayerBeginInterruption(*this);
    }
    // Playback is not resumed here; the delegate is told and can call play, which clears the
    // interruption flag.
    void endInterruption() override {
        if (delegate_) delegate_->musicPlayerEndInterruption(*this);
    }

private:
    struct Chunk {
        ALuint buffer;
        // File position of the chunk's first frame, which turns the source's offset within the
        // queue into a time in the file.
        long long startFrame;
    };

    bool ensureAL();
    void releaseAL();
    void fillQueue();
    void dropQueue();
    void moveTo(long long frame);

    std::string path_;
    std::unique_ptr<SoundFile> file_;
    AudioSession* session_;
    int rate_ = 0;
    int channels_ = 0;
    AudioDevice* device_ = nullptr;
    void* context_ = nullptr;
    ALuint source_ = 0;
    // While the AL objects exist, a buffer is either in here or in queue_; allBuffers_ lists them
    // all for resetting and deletion.
    std::vector<ALuint> freeBuffers_;
    std::vector<ALuint> allBuffers_;
    // Oldest chunk first, in the same order as the source's own queue. The two must change
    // together, since update pops the front for each buffer it unqueues.
    std::deque<Chunk> queue_;
    long long decodeFrame_ = 0;  // file position of the next chunk to decode
    float volume_ = 1.0f;
    long long loops_ = 0;
    // Counted down when the decoder wraps, which is up to the queue's length before the listener
    // hears the loop.
    long long loopsLeft_ = 0;
    bool playing_ = false;
    // The decoder has nothing more to give, though queued chunks may still be playing.
    bool fileEnded_ = false;
    bool pausedByInterruption_ = false;
    MusicPlayerDelegate* delegate_ = nullptr;
};

// Creates the context, source and buffers once and returns true at once on later calls. On failure
// context_ is null again, so the next call tries afresh.
bool OpenALMusicPlayer::ensureAL() {
    if (context_) return true;
    AudioDevice* device = AudioDevice::active();
    if (!device || !device->hasContext()) return false;
    void* context = device->createSecondaryContext();
    if (!context) return false;
    device_ = device;
    context_ = context;
    device_->addClient(this);
    ContextScope scope(context_);
    // Clears any older error so that the check after the two generating calls reports on them
    // alone.
    alGetError();
    alGenSources(1, &source_);
    allBuffers_.assign(kBufferCount, 0);
    alGenBuffers(kBufferCount, allBuffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        std::fprintf(stderr, "audio: music player could not make its OpenAL source (%s)\n", path_.c_str());
        releaseAL();
        return false;
    }
    freeBuffers_ = allBuffers_;
    // Music is not placed in space: the source follows the listener.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source_, AL_GAIN, volume_);
    return true;
}

// Gives back all AL objects and leaves the player as if ensureAL had never run; without a context
// it does nothing, so repeated calls are harmless.
void OpenALMusicPlayer::releaseAL() {
    if (!context_) return;
    {
        // The inner block ends the scope before the context is destroyed further down. The source
        // goes first because OpenAL refuses to delete a buffer that is still attached to one.
        ContextScope scope(context_);
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        std::vector<ALuint> buffers;
        for (ALuint b : allBuffers_)
            if (b) buffers.push_back(b);
        if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        alGetError();
    }
    // Whatever was queued is forgotten; decoding resumes from the oldest queued position.
    if (!queue_.empty()) moveTo(queue_.front().startFrame);
    queue_.clear();
    freeBuffers_.clear();
    allBuffers_.clear();
    source_ = 0;
    device_->removeClient(this);
    device_->destroySecondaryContext(context_);
    context_ = nullptr;
    device_ = nullptr;
}

// Moves only the decoder. Chunks already queued keep their old audio, so callers drop or clear the
// queue around this call.
void OpenALMusicPlayer::moveTo(long long frame) {
    if (frame <= 0) {
        file_->rewind();
        frame = 0;
    } else {
        file_->seek(static_cast<double>(frame) / rate_);
    }
    decodeFrame_ = frame;
    fileEnded_ = false;
}

// Decodes until no buffer is free or the file has ended. The caller must have made the context
// current.
void OpenALMusicPlayer::fillQueue() {
    const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // At 44100 Hz a chunk is 11025 frames, or 44100 bytes in 16-bit stereo. The floor of 256 keeps
    // chunks usable at very low rates: 800 Hz would otherwise give 200.
    const size_t chunkFrames = static_cast<size_t>(std::max(rate_ / kChunksPerSecond, 256));
    std::vector<int16_t> pcm(chunkFrames * static_cast<size_t>(channels_));
    int emptyRewinds = 0;
    while (!freeBuffers_.empty() && !fileEnded_) {
        size_t n = file_->readFrames16(pcm.data(), chunkFrames);
        if (n == 0) {
            // End of the file (or a decoding fault, which ends it too): loop or stop.
            if (!file_->failed() && loopsLeft_ != 0 && decodeFrame_ > 0 && emptyRewinds++ == 0) {
                if (loopsLeft_ > 0) --loopsLeft_;
                if (file_->rewind()) {
                    decodeFrame_ = 0;
                    continue;
                }
            }
            fileEnded_ = true;
            break;
        }
        emptyRewinds = 0;
        ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(n * channels_ * sizeof(int16_t)), rate_);
        alSourceQueueBuffers(source_, 1, &buffer);
        // The start is recorded before decodeFrame_ advances. A short last chunk is queued at its
        // true length, so a loop follows it without a gap.
        queue_.push_back({buffer, decodeFrame_});
        decodeFrame_ += static_cast<long long>(n);
    }
}

// Stopping marks the buffers of a playing or paused source as processed, which lets them be
// unqueued. A source that was filled but never played keeps them pending, and setting AL_BUFFER to
// 0 detaches those too.
void OpenALMusicPlayer::dropQueue() {
    alSourceStop(source_);
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
    }
    alSourcei(source_, AL_BUFFER, 0);
    queue_.clear();
    freeBuffers_ = allBuffers_;
}

// Fills the queue ahead of time so that play can start without decoding delay; false means no
// context or no audio to queue.
bool OpenALMusicPlayer::prepareToPlay() {
    if (!ensureAL()) return false;
    ContextScope scope(context_);
    fillQueue();
    return !queue_.empty();
}

bool OpenALMusicPlayer::play() {
    pausedByInterruption_ = false;
    if (playing_) return true;
    if (!ensureAL()) return false;
    ContextScope scope(context_);
    // After a pause this only refills buffers that are free, and alSourcePlay then resumes at the
    // paused sample.
    fillQueue();
    if (queue_.empty()) return false;
    alGetError();
    alSourcePlay(source_);
    if (alGetError() != AL_NO_ERROR) return false;
    playing_ = true;
    return true;
}

void OpenALMusicPlayer::pause() {
    pausedByInterruption_ = false;
    if (!playing_) return;
    playing_ = false;
    ContextScope scope(context_);
    alSourcePause(source_);
}

void OpenALMusicPlayer::stop() {
    pausedByInterruption_ = false;
    playing_ = false;
    if (!context_) return;
    // The position must be read before the queue is dropped, since afterwards currentTime would
    // report the decoder's position, up to 1.5 s ahead. With a front chunk at 11025 and an offset
    // of 2205, it is 0.3 s at 44100 Hz, and rounding restores frame 13230. Stop thus keeps the
    // place instead of rewinding.
    long long position = static_cast<long long>(std::llround(currentTime() * rate_));
    ContextScope scope(context_);
    dropQueue();
    moveTo(position);
}

double OpenALMusicPlayer::currentTime() const {
    if (rate_ <= 0) return 0;
    if (queue_.empty() || !context_) return static_cast<double>(decodeFrame_) / rate_;
    ContextScope scope(context_);
    ALint offset = 0;
    // The offset counts from the start of the first buffer still queued, including processed ones,
    // so it belongs to the front chunk even before update has removed it.
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(queue_.front().startFrame + offset) / rate_;
}

void OpenALMusicPlayer::setCurrentTime(double seconds) {
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(seconds > 0)) seconds = 0;
    double d = duration();
    if (d > 0 && seconds > d) seconds = d;
    long long frame = static_cast<long long>(std::llround(seconds * rate_));
    if (!context_) {
        moveTo(frame);
        return;
    }
    bool wasPlaying = playing_;
    ContextScope scope(context_);
    dropQueue();
    moveTo(frame);
    playing_ = false;
    // A paused or stopped player stays silent after a seek, and its queue is filled by the next
    // play.
    if (wasPlaying) {
        fillQueue();
        if (!queue_.empty()) {
            alSourcePlay(source_);
            playing_ = true;
        }
    }
}

void OpenALMusicPlayer::setVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so it is replaced first. Without a context the
    // value waits in volume_ until ensureAL applies it.
    if (std::isnan(volume)) volume = 1.0f;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!context_) return;
    ContextScope scope(context_);
    alSourcef(source_, AL_GAIN, volume_);
}

void OpenALMusicPlayer::update() {
    if (!playing_ || !context_) return;
    bool finished = false;
    {
        ContextScope scope(context_);
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        // Played buffers are freed before refilling, because fillQueue can only use free ones.
        for (ALint i = 0; i < processed && !queue_.empty(); ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            queue_.pop_front();
            freeBuffers_.push_back(b);
        }
        fillQueue();
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            if (!queue_.empty()) {
                alSourcePlay(source_);  // the stream ran dry before the main loop came back
            } else {
                // Nothing is queued and nothing is left to decode: the player returns to the start
                // with its full loop count, ready for another play.
                finished = true;
                playing_ = false;
                dropQueue();
                moveTo(0);
                loopsLeft_ = loops_;
            }
        }
    }
    // Last: the delegate may destroy this player.
    if (finished && delegate_) delegate_->musicPlayerDidFinishPlaying(*this, true);
}

} // namespace

std::unique_ptr<MusicPlayer> MusicPlayer::create(const std::string& path, std::string* error) {
    std::string why;
    std::unique_ptr<SoundFile> file = SoundFileDecoder::platform().open(path, &why);
    if (!file) {
        if (error) *error = why;
        return nullptr;
    }
    // The queue knows only the mono and stereo 16-bit formats.
    if (file->format().channels > 2) {
        if (error) *error = "more than two channels";
        return nullptr;
    }
    return std::make_unique<OpenALMusicPlayer>(path, std::move(file));
}

void MusicPlayer::updateAll() {
    // Works on a copy because a delegate called from update may create or destroy players. The
    // lookup skips those destroyed during this pass, and new ones wait for the next.
    std::vector<MusicPlayer*> players = livePlayers();
    for (MusicPlayer* p : players) {
        auto& live = livePlayers();
        if (std::find(live.begin(), live.end(), p) != live.end()) p->update();
    }
}

} // namespace host::audio
