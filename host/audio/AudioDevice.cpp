/*
 * Tracks the latest device of the process and has clients drop their OpenAL objects before a
 * device closes. The base destructor repeats notifyClosing, which has no effect if the subclass
 * already called it. open prefers an installed factory over OpenAL.
 */
#include "host/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>

namespace host::audio {
namespace {
AudioDevice::Factory g_factory;
AudioDevice* g_active = nullptr;
} // namespace

AudioDevice::AudioDevice() { g_active = this; }

AudioDevice::~AudioDevice() {
    notifyClosing();
    // A newer device may have become the active one and must stay so.
    if (g_active == this) g_active = nullptr;
}

void AudioDevice::notifyClosing() {
    if (notified_) return;
    notified_ = true;
    // Clients remove themselves while being told; work on a copy.
    std::vector<AudioDeviceClient*> clients = clients_;
    for (AudioDeviceClient* c : clients) {
        // A client removed during an earlier callback is still in the copy and may already be
        // destroyed, so it is skipped.
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) c->audioDeviceClosing();
    }
    clients_.clear();
}

void AudioDevice::addClient(AudioDeviceClient* client) {
    if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void AudioDevice::removeClient(AudioDeviceClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

std::unique_ptr<AudioDevice> AudioDevice::open(float mixerRate) {
    if (g_factory) return g_factory(mixerRate);
    return openOpenALDevice(mixerRate);
}

void AudioDevice::setFactory(Factory factory) { g_factory = std::move(factory); }

AudioDevice* AudioDevice::active() { return g_active; }

bool AudioDevice::anyContextCurrent() { return alcGetCurrentContext() != nullptr; }

void AudioDevice::clearCurrentContext() { alcMakeContextCurrent(nullptr); }

int peakLevel(const std::vector<short>& samples) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 is 32768, one more than a short can hold.
    for (short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace host::audio
