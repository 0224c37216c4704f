// Sound fixtures made at test time: WAV files written in code, compressed files through the ffmpeg
// command-line tool when it is installed, and a loopback device that renders on demand.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioDevice.h"

namespace det::test {

struct WavSpec {
    int channels = 1;
    int bits = 16;        // 8, 16, 24 or 32
    int rate = 44100;
    bool bigEndian = false;  // a RIFX file
    bool floatSamples = false;
};

// Interleaved 16-bit sine (amplitude 0..32767) of `frames` frames.
std::vector<int16_t> sineFrames(int frames, int channels, int amplitude = 12000, double hz = 440.0, int rate = 44100);
// A WAV file holding the samples (converted to the requested sample format).
std::string makeWav(const WavSpec& spec, const std::vector<int16_t>& samples);
// The data chunk's bytes of a file made by makeWav.
std::string wavDataBytes(const WavSpec& spec, const std::vector<int16_t>& samples);

bool ffmpegAvailable();
// Encodes a WAV file with ffmpeg (`codecArgs` such as "-c:a aac"); false when it fails.
bool ffmpegEncode(const std::string& wavPath, const std::string& outPath, const std::string& codecArgs);

// Opens a 44.1 kHz loopback device for every audio device the code under test opens.
class LoopbackDevices {
public:
    LoopbackDevices();
    ~LoopbackDevices();
    // The device opened last (null before the first open).
    host::audio::LoopbackAudioDevice* device() const;
    // Renders and returns the peak level of the frames.
    int renderPeak(int frames) const;
    int opened() const;
};

} // namespace det::test
