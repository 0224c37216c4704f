/*
 * Builds WAV bytes in memory from 16-bit samples, runs ffmpeg through the shell for compressed
 * formats, and installs a device factory that makes loopback devices. Samples pass through
 * wavDataBytes, and makeWav wraps the result in its header chunks. The factory records its newest
 * device and a running count in two file-level globals. LoopbackDevices resets and reads these, so
 * two of its objects alive at once would share one state.
 */
#include "tests/host/audio/SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace det::test {
namespace {

void put16(std::string& s, uint32_t v, bool be) {
    if (be) {
        s.push_back(static_cast<char>((v >> 8) & 0xff));
        s.push_back(static_cast<char>(v & 0xff));
    } else {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>((v >> 8) & 0xff));
    }
}

// The order of the halves must match the byte order within them: 0x11223344 becomes 11 22 33 44
// big-endian and 44 33 22 11 little-endian.
void put32(std::string& s, uint32_t v, bool be) {
    if (be) {
        put16(s, v >> 16, true);
        put16(s, v & 0xffff, true);
    } else {
        put16(s, v & 0xffff, false);
        put16(s, v >> 16, false);
    }
}

// Not an owner: the factory hands the device out in a unique_ptr, so this may dangle and must be
// compared with the active device before use.
host::audio::LoopbackAudioDevice* g_last = nullptr;
int g_opened = 0;

} // namespace

std::vector<int16_t> sineFrames(int frames, int channels, int amplitude, double hz, int rate) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = v;
    }
    return out;
}

std::string wavDataBytes(const WavSpec& spec, const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t v : samples) {
        if (spec.floatSamples) {
            // Maps -32768 to -1.0 and 32767 to just under 1.0; memcpy then takes the bit pattern
            // without breaking aliasing rules.
            float f = v / 32768.0f;
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(data, bits, spec.bigEndian);
        } else if (spec.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767
            // becomes 255.
            data.push_back(static_cast<char>((v >> 8) + 128));
        } else if (spec.bits == 16) {
            put16(data, static_cast<uint16_t>(v), spec.bigEndian);
        } else if (spec.bits == 24) {
            // The sample fills the upper 16 of 24 bits, and the mask drops the sign extension: -1
            // becomes 0xFFFF00.
            uint32_t w = static_cast<uint32_t>(static_cast<int32_t>(v) * 256) & 0xffffff;
            if (spec.bigEndian) {
                data.push_back(static_cast<char>(w >> 16));
                data.push_back(static_cast<char>((w >> 8) & 0xff));
                data.push_back(static_cast<char>(w & 0xff));
            } else {
                data.push_back(static_cast<char>(w & 0xff));
                data.push_back(static_cast<char>((w >> 8) & 0xff));
                data.push_back(static_cast<char>(w >> 16));
            }
        } else {
            // Any other bit count is written as 32-bit; even -32768 * 65536 just fits an int32_t.
            put32(data, static_cast<uint32_t>(static_cast<int32_t>(v) * 65536), spec.bigEndian);
        }
    }
    return data;
}

std::string makeWav(const WavSpec& spec, const std::vector<int16_t>& samples) {
    const bool be = spec.bigEndian;
    // Float samples are 32 bits wide whatever spec.bits says, matching what wavDataBytes writes.
    const int bits = spec.floatSamples ? 32 : spec.bits;
    std::string data = wavDataBytes(spec, samples);
    std::string fmt;
    put16(fmt, spec.floatSamples ? 3 : 1, be);
    put16(fmt, static_cast<uint32_t>(spec.channels), be);
    put32(fmt, static_cast<uint32_t>(spec.rate), be);
    put32(fmt, static_cast<uint32_t>(spec.rate * spec.channels * bits / 8), be);
    put16(fmt, static_cast<uint32_t>(spec.channels * bits / 8), be);
    put16(fmt, static_cast<uint32_t>(bits), be);
    std::string out = be ? "RIFX" : "RIFF";
    // The size counts what follows this field: "WAVE", two 8-byte chunk headers and both bodies,
    // so 36 plus the data size.
    put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), be);
    out += "WAVE";
    out += "fmt ";
    put32(out, static_cast<uint32_t>(fmt.size()), be);
    out += fmt;
    out += "data";
    put32(out, static_cast<uint32_t>(data.size()), be);
    out += data;
    return out;
}

bool ffmpegAvailable() {
    // The static makes the probe run once per process.
    static const bool available = std::system("ffmpeg -hide_banner -version > /dev/null 2>&1") == 0;
    return available;
}

bool ffmpegEncode(const std::string& wavPath, const std::string& outPath, const std::string& codecArgs) {
    if (!ffmpegAvailable()) return false;
    // codecArgs stays unquoted so that the shell splits it into separate arguments.
    std::string cmd = "ffmpeg -nostdin -v error -y -i '" + wavPath + "' " + codecArgs + " '" + outPath + "' > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

LoopbackDevices::LoopbackDevices() {
    g_last = nullptr;
    g_opened = 0;
    // The lambda captures nothing, so it reports through the globals; the requested float is
    // ignored.
    host::audio::AudioDevice::setFactory([](float) -> std::unique_ptr<host::audio::AudioDevice> {
        auto device = host::audio::LoopbackAudioDevice::create(44100);
        g_last = device.get();
        ++g_opened;
        return device;
    });
}

LoopbackDevices::~LoopbackDevices() {
    host::audio::AudioDevice::setFactory(nullptr);
    g_last = nullptr;
}

host::audio::LoopbackAudioDevice* LoopbackDevices::device() const {
    // The device may have been closed since; only the active one is handed out.
    return host::audio::AudioDevice::active() == g_last ? g_last : nullptr;
}

int LoopbackDevices::renderPeak(int frames) const {
    host::audio::LoopbackAudioDevice* d = device();
    // -1 means that there is no active device to render.
    return d ? host::audio::peakLevel(d->render(frames)) : -1;
}

int LoopbackDevices::opened() const { return g_opened; }

} // namespace det::test
