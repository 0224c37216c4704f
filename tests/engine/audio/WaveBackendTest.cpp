// End to end through OpenAL Soft's real output path: the wave-file backend writes what the mixer
// plays, so a played effect must leave sound in the file and a silenced one must not. The backend
// mixes in real time, so each case waits (bounded) for its short effect to finish.
#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDConfig.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "host/audio/AudioDevice.h"
#include "support/TestFiles.h"
#include "tests/host/audio/SoundFixtures.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

std::string g_waveFile;

// OpenAL Soft reads its configuration once, at its first use in the process: before any test runs.
struct WaveBackendConfig {
    WaveBackendConfig() {
        std::string base = "/tmp/det-audio-wave-" + std::to_string(::getpid());
        g_waveFile = base + ".wav";
        std::string conf = base + ".conf";
        std::ofstream out(conf);
        out << "[general]\nsample-type = int16\nchannels = stereo\nfrequency = 44100\n"
            << "[wave]\nfile = " << g_waveFile << "\n";
        out.close();
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveBackendConfig() {
        std::remove(g_waveFile.c_str());
        std::remove((g_waveFile.substr(0, g_waveFile.size() - 4) + ".conf").c_str());
    }
} g_config;

// Peak level of the 16-bit samples in the data chunk of a wave file; -1 when unreadable.
int wavePeak(const std::string& path) {
    std::string bytes = det::test::readFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return -1;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t size;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        if (bytes.compare(pos, 4, "data") == 0) {
            size_t n = std::min<size_t>(size, bytes.size() - pos - 8) / 2;
            std::vector<short> samples(n);
            std::memcpy(samples.data(), bytes.data() + pos + 8, n * 2);
            return host::audio::peakLevel(samples);
        }
        pos += 8 + size + (size & 1);
    }
    return -1;
}

class WaveBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        click = dir.write("click.wav", det::test::makeWav(det::test::WavSpec{1, 16, 44100}, det::test::sineFrames(4410, 1)));
        sae = engine::SimpleAudioEngine::sharedEngine();
        if (!host::audio::AudioDevice::active()) GTEST_SKIP() << "OpenAL Soft's wave backend did not open";
    }
    void TearDown() override { engine::SimpleAudioEngine::end(); }

    // Plays the click, waits until the mixer has played it through, closes the device; the file's peak.
    int playAndMeasure(float volume) {
        ALuint source = sae->playEffect(click, false, volume, 1.0f);
        EXPECT_NE(source, engine::CDPlayRefused);
        EXPECT_NE(source, engine::CDNoSource);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        ALint state = AL_PLAYING;
        while (state == AL_PLAYING && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            alGetSourcei(source, AL_SOURCE_STATE, &state);
        }
        EXPECT_EQ(state, AL_STOPPED) << "the effect did not finish playing";
        engine::SimpleAudioEngine::end();  // closes the device, which completes the file
        int peak = wavePeak(g_waveFile);
        EXPECT_GE(peak, 0) << "the wave backend wrote no readable file";
        return peak;
    }

    det::test::TempDir dir;
    std::string click;
    engine::SimpleAudioEngine* sae = nullptr;
};

TEST_F(WaveBackendTest, PlayedEffectIsAudible) { EXPECT_GT(playAndMeasure(1.0f), 4000); }

TEST_F(WaveBackendTest, EffectAtVolumeZeroIsSilent) { EXPECT_LE(playAndMeasure(0.0f), 4); }

TEST_F(WaveBackendTest, MutedEffectIsSilent) {
    sae->setMute(true);
    EXPECT_LE(playAndMeasure(1.0f), 4);
}

TEST_F(WaveBackendTest, EffectsVolumeZeroIsSilent) {
    sae->setEffectsVolume(0.0f);
    EXPECT_LE(playAndMeasure(1.0f), 4);
}

} // namespace
