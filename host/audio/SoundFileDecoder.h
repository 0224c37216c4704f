// Sound files for the audio engine, in place of the platform's audio-file services: the stored format,
// the raw audio bytes of linear-PCM files, and any readable file decoded to packed signed 16-bit PCM.
// One decoder is registered per process; files are read on the calling thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host::audio {

// How the audio is stored in the file.
struct SoundFileFormat {
    bool linearPcm = false;     // uncompressed integer or float samples
    bool floatSamples = false;
    bool bigEndian = false;
    int channels = 0;
    int bitsPerChannel = 0;     // 0 for compressed formats
    int sampleRate = 0;         // hertz
    double durationSeconds = 0; // an estimate for some compressed streams; 0 when unknown
};

// Guards against files that claim or expand to huge amounts of audio.
struct SoundFileLimits {
    size_t maxDecodedBytes = 256u * 1024 * 1024;
    int maxChannels = 8;
    int maxSampleRate = 384000;
};

// One opened sound file.
class SoundFile {
public:
    virtual ~SoundFile() = default;
    virtual const SoundFileFormat& format() const = 0;
    // The audio bytes exactly as stored; only linear-PCM files have them.
    virtual bool readAllBytes(std::vector<uint8_t>& out, std::string* why = nullptr) = 0;
    // Decodes up to `frames` frames as interleaved signed 16-bit native-endian samples at the file's rate
    // and channel count; returns the frames written, 0 at the end or on an error (see failed()).
    virtual size_t readFrames16(int16_t* out, size_t frames) = 0;
    // Every remaining frame, as readFrames16 gives them.
    virtual bool readAllFrames16(std::vector<int16_t>& out, std::string* why = nullptr) = 0;
    // Goes back to the start of the audio; false when the file cannot be re-read.
    virtual bool rewind() = 0;
    // Moves to a position (seconds from the start); decoding resumes at or just before it.
    virtual bool seek(double seconds) = 0;
    virtual bool failed() const = 0;
};

class SoundFileDecoder {
public:
    virtual ~SoundFileDecoder() = default;
    // Opens a file by full path; null (and a reason in `why`) when it is missing or not a sound file.
    virtual std::unique_ptr<SoundFile> open(const std::string& path, std::string* why = nullptr) = 0;
    // Opens sound bytes held in memory; `nameHint` (may be empty) helps recognise raw streams.
    virtual std::unique_ptr<SoundFile> openMemory(std::vector<uint8_t> bytes, const std::string& nameHint,
                                                  std::string* why = nullptr) = 0;

    // The process's decoder (FFmpeg unless replaced).
    static SoundFileDecoder& platform();
    // Replaces the process's decoder; null restores the default. The caller keeps ownership.
    static void setPlatform(SoundFileDecoder* decoder);
};

// The FFmpeg-backed decoder (libavformat, libavcodec, libswresample).
std::unique_ptr<SoundFileDecoder> makeFfmpegSoundFileDecoder(SoundFileLimits limits = {});

} // namespace host::audio
