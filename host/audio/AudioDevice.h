// The audio output device and its OpenAL context, in place of the platform's device set-up.
// The sound engine opens one device; the music players add their own contexts on it so that the
// effects' listener gain never reaches the music. All calls are made on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace host::audio {

// Something that holds OpenAL objects on the device and must drop them before it closes.
class AudioDeviceClient {
public:
    virtual ~AudioDeviceClient() = default;
    virtual void audioDeviceClosing() = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice();

    // The device opened and a context was made; a device without a context plays nothing.
    virtual bool hasContext() const = 0;
    // Makes the device's main context the current one.
    virtual bool makeContextCurrent() = 0;
    // Opaque handle of the main context (an ALCcontext*).
    virtual void* context() const = 0;
    // Another context on the same device with a listener of its own; null when none can be made.
    virtual void* createSecondaryContext() = 0;
    virtual void destroySecondaryContext(void* context) = 0;

    void addClient(AudioDeviceClient* client);
    void removeClient(AudioDeviceClient* client);

    // Opens the default output device mixing at `mixerRate` hertz; null when there is no device
    // (no sound card, no driver), which is not an error: the game runs silent.
    static std::unique_ptr<AudioDevice> open(float mixerRate);
    // Tests replace how devices are opened (for example with a loopback device); empty restores it.
    using Factory = std::function<std::unique_ptr<AudioDevice>(float mixerRate)>;
    static void setFactory(Factory factory);
    // The device opened last and not yet destroyed, or null.
    static AudioDevice* active();

    // Whether any OpenAL context is current in the process; making none current (interruptions).
    static bool anyContextCurrent();
    static void clearCurrentContext();

protected:
    AudioDevice();
    // Subclasses call this first in their destructor, while the device is still open.
    void notifyClosing();

private:
    std::vector<AudioDeviceClient*> clients_;
    bool notified_ = false;
};

// OpenAL Soft's default output device.
std::unique_ptr<AudioDevice> openOpenALDevice(float mixerRate);

// A device that renders only when asked: time advances exactly by the frames rendered.
class LoopbackAudioDevice : public AudioDevice {
public:
    // Signed 16-bit stereo at the given rate; null when the OpenAL library lacks loopback support.
    static std::unique_ptr<LoopbackAudioDevice> create(int rate);
    // Mixes the next `frames` frames and returns them interleaved (left, right).
    virtual std::vector<short> render(int frames) = 0;
    virtual int rate() const = 0;
};

// The largest absolute sample in interleaved 16-bit audio.
int peakLevel(const std::vector<short>& samples);

} // namespace host::audio
