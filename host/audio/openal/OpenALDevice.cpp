// OpenAL Soft devices: the default output device, and the loopback device tests render from.
#include "host/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace host::audio {
namespace {

using MixerOutputRateProc = ALvoid (*)(const ALdouble);

// Apple's mixer-rate extension, looked up once; OpenAL Soft has none and takes the rate as a context attribute.
MixerOutputRateProc mixerOutputRateProc() {
    static MixerOutputRateProc proc =
        reinterpret_cast<MixerOutputRateProc>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    return proc;
}

// Holds back what is written to stderr while the output device is looked for. Without a device,
// OpenAL Soft and ALSA below it print a dozen probe failures ("cannot find card '0'", "Unknown PCM
// default", ...) about that one fact; with one, whatever they said is passed on unchanged. (OpenAL
// Soft reads its log level once per process, so lowering it would also hide its later errors.)
class StderrHold {
public:
    StderrHold() {
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (!held_) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0 && ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~StderrHold() { release(true); }
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;

    // Restores stderr and writes what was held to it (pass) or drops it.
    void release(bool pass) {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            if (pass) {
                std::rewind(held_);
                char chunk[4096];
                size_t n;
                while ((n = std::fread(chunk, 1, sizeof chunk, held_)) > 0) std::fwrite(chunk, 1, n, stderr);
                std::fflush(stderr);
            }
        }
        if (held_) std::fclose(held_);
        held_ = nullptr;
    }

private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

// An OpenAL device with its main context and the secondary contexts made on it; `Base` is the
// interface it serves (a plain output device or a loopback device).
template <class Base>
class OpenALContexts : public Base {
public:
    OpenALContexts(ALCdevice* device, std::vector<ALCint> attrs) : device_(device), attrs_(std::move(attrs)) {
        if (attrs_.empty() || attrs_.back() != 0) attrs_.push_back(0);
        context_ = alcCreateContext(device_, attrs_.data());
        if (context_)
            alcMakeContextCurrent(context_);
        else
            std::fprintf(stderr, "audio: the output device opened but no OpenAL context could be made\n");
    }
    ~OpenALContexts() override {
        this->notifyClosing();
        for (ALCcontext* c : secondary_) destroy(c);
        if (context_) destroy(context_);
        alcCloseDevice(device_);
    }
    bool hasContext() const override { return context_ != nullptr; }
    bool makeContextCurrent() override { return context_ && alcMakeContextCurrent(context_) == ALC_TRUE; }
    void* context() const override { return context_; }
    void* createSecondaryContext() override {
        ALCcontext* c = alcCreateContext(device_, attrs_.data());
        if (c) secondary_.push_back(c);
        return c;
    }
    void destroySecondaryContext(void* context) override {
        auto it = std::find(secondary_.begin(), secondary_.end(), static_cast<ALCcontext*>(context));
        if (it == secondary_.end()) return;
        ALCcontext* c = *it;
        secondary_.erase(it);
        destroy(c);
    }

protected:
    static void destroy(ALCcontext* c) {
        if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
        alcDestroyContext(c);
    }

    ALCdevice* device_;
    std::vector<ALCint> attrs_;
    ALCcontext* context_ = nullptr;
    std::vector<ALCcontext*> secondary_;
};

using OpenALOutputDevice = OpenALContexts<AudioDevice>;

class OpenALLoopbackDevice final : public OpenALContexts<LoopbackAudioDevice> {
public:
    OpenALLoopbackDevice(ALCdevice* device, int rate, LPALCRENDERSAMPLESSOFT render)
        : OpenALContexts(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                  ALC_FREQUENCY, rate, 0}),
          rate_(rate), render_(render) {}
    std::vector<short> render(int frames) override {
        std::vector<short> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0);
        if (frames > 0) render_(device_, out.data(), frames);
        return out;
    }
    int rate() const override { return rate_; }

private:
    int rate_;
    LPALCRENDERSAMPLESSOFT render_;
};

} // namespace

std::unique_ptr<AudioDevice> openOpenALDevice(float mixerRate) {
    StderrHold probe;
    if (MixerOutputRateProc proc = mixerOutputRateProc()) proc(mixerRate);
    ALCdevice* device = alcOpenDevice(nullptr);
    probe.release(device != nullptr);
    if (!device) {
        std::fprintf(stderr, "audio: no audio output device; the game runs silent\n");
        return nullptr;
    }
    return std::make_unique<OpenALOutputDevice>(device, std::vector<ALCint>{ALC_FREQUENCY, static_cast<ALCint>(mixerRate), 0});
}

std::unique_ptr<LoopbackAudioDevice> LoopbackAudioDevice::create(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    return std::make_unique<OpenALLoopbackDevice>(device, rate, render);
}

} // namespace host::audio
